// Indexes that let a look-up read one entry where it read every row: a bank's
// checks in the order of their numbers' values, whose last entry is the last
// check issued.
#include "database/CheckNumbers.h"
#include "database/SchemaSteps.h"

namespace orv::schema::detail {

void appendValueOrderSteps(QList<Step>& steps) {
  Step s;
  s.version = 135;
  s.title = QStringLiteral("Checks by the value of their numbers");
  s.apply = [](db::Connection& c) {
    // Cancelled checks stay in (their paper was used); numbers with other
    // characters, and unnumbered checks, are left out.
    c.Execute(QStringLiteral("CREATE INDEX lx_checks_value ON CHECKS (BankID, ") +
              database::checknumbers::valueKeys().join(QStringLiteral(", ")) + QStringLiteral(") WHERE ") +
              database::checknumbers::digitsOnly(c.engine()));
  };
  steps << s;
}

}  // namespace orv::schema::detail
