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

  // The account a withholding row was booked on, kept once its tax code's
  // account changes: a row without it is on its code's account (else the
  // settings' withholding account), and a change of that account stamps
  // the rows saved before it with the one their journals credited.
  Step account;
  account.version = 702;
  account.title = QStringLiteral("Withholding rows keep the account they were booked on");
  Column acct;
  acct.name = QStringLiteral("Acct");
  acct.type = Type::Code;
  acct.holds = QStringLiteral("account");
  for (const char* t : {"WTAX", "APWTAX"}) account.addColumns << qMakePair(QString::fromLatin1(t), acct);
  steps << account;
}

}  // namespace orv::schema::detail
