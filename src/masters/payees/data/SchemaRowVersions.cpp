// The change counters of the small master files kept in set-up windows: each
// save through the file's stored procedure adds one, so that a save of a
// record another user changed since it was loaded can be refused.
#include "masters/payees/data/PayeesData.h"

namespace orv::schema::detail {

void appendRowVersionSteps(QList<Step>& steps) {
  Step s;
  s.version = 125;
  s.title = QStringLiteral("Change counters of payable types, terms and tax codes");
  Column rowVersion;
  rowVersion.name = QStringLiteral("RowVersion");
  rowVersion.type = Type::Int;
  rowVersion.notNull = true;
  rowVersion.defaultSql = QStringLiteral("0");
  for (const char* t : {"APTYPE", "TERMS", "WTAXCODE"}) s.addColumns << qMakePair(QString::fromLatin1(t), rowVersion);
  steps << s;
}

}  // namespace orv::schema::detail
