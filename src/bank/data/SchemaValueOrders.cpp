// A bank's checks in the order of their numbers' values, whose last entry
// is the last check issued: the look-up reads one entry where it read and
// sorted every check of the bank.
#include "bank/data/BankData.h"

namespace orv::schema::detail {

void appendValueOrderSteps(QList<Step>& steps) {
  Step s;
  s.version = 135;
  s.title = QStringLiteral("Checks by the value of their numbers");
  // Cancelled checks stay in (their paper was used); unnumbered checks and
  // numbers with other characters are left out.
  Index ix;
  ix.columns = QStringList{QStringLiteral("BankID"), QStringLiteral("CheckNo")};
  ix.byValue = true;
  ix.name = indexName(schema::table(QStringLiteral("CHECKS"), ""), ix);
  s.addIndexes << qMakePair(QStringLiteral("CHECKS"), ix);
  steps << s;
}

}  // namespace orv::schema::detail
