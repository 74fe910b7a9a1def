// The schema steps of the other payables.
#include <QHash>

#include "payables/other/data/OtherPayablesData.h"

namespace orv::schema::detail {

// An other-payables voucher is owed on the account its journal owes the
// payee on (the settings' payables account, as the window requires), like
// every other voucher; the liability whose items it pays is kept apart in
// AP.OthersAcct, where the other-payables window reads it. Vouchers saved
// before were filed under the liability: their payables account and trade
// flag are worked out again from their journals.
void appendOtherPayablesSteps(QList<Step>& steps) {
  Step s;
  s.version = 1400;
  s.title = QStringLiteral("Other-payables vouchers on the account their journals owe");
  Column liability;
  liability.name = QStringLiteral("OthersAcct");
  liability.type = Type::Code;
  liability.width = 15;
  s.addColumns << qMakePair(QStringLiteral("AP"), liability);
  s.apply = [](db::Connection& c) {
    QHash<QString, QList<database::AccountNet>> journals;
    QHash<QString, Currency> amounts;
    QHash<QString, QString> stored;
    for (db::Recordset r = c.OpenRecordset(QStringLiteral(
             "SELECT a.Voucher, COALESCE(a.Acct, ''), a.Amount, d.Code, SUM(d.Credit) - SUM(d.Debit) FROM AP a"
             " JOIN APDT d ON d.Voucher = a.Voucher WHERE a.Others <> 0 AND a.OthersAcct IS NULL"
             " GROUP BY a.Voucher, a.Acct, a.Amount, d.Code ORDER BY a.Voucher, d.Code"));
         !r.Eof(); r.MoveNext()) {
      const QString voucher = r.Text(0);
      stored[voucher] = r.Text(1).trimmed();
      amounts[voucher] = r.Money(2);
      journals[voucher] << database::AccountNet{r.Text(3).trimmed(), r.Money(4)};
    }
    const QString payables = c.Scalar(QStringLiteral("SELECT COALESCE(APAcct, '') FROM SYS WHERE SysID = 1"))
                                 .toString()
                                 .trimmed();
    for (auto it = journals.cbegin(); it != journals.cend(); ++it) {
      const QString owed = database::otherPayablesOwedAccount(it.value(), amounts.value(it.key()));
      const QString account = owed.isEmpty() ? payables : owed;
      const bool trade = !payables.isEmpty() && account.compare(payables, Qt::CaseInsensitive) == 0;
      c.Execute(QStringLiteral("UPDATE AP SET OthersAcct = ?, Acct = ?, Trade = ?, RowVersion = RowVersion + 1"
                               " WHERE Voucher = ?"),
                db::Params{stored.value(it.key()), owed, trade ? 1 : 0, it.key()});
    }
  };
  steps << s;
}

}  // namespace orv::schema::detail
