// The schema steps of the other payables.
#include <QHash>

#include "payables/other/data/OtherPayablesData.h"

namespace orv::schema::detail {

namespace {

QString settingsPayables(db::Connection& c) {
  return c.Scalar(QStringLiteral("SELECT COALESCE(APAcct, '') FROM SYS WHERE SysID = 1")).toString().trimmed();
}

// Where a voucher's journal owes the payee: the account it credits ("" when
// it credits none), the account the voucher is owed on (that one, else the
// settings' payables account) and whether that is trade.
struct Owed {
  QString journal, account;
  bool trade = false;
};
Owed owedOn(const QList<database::AccountNet>& journal, Currency amount, const QString& payables) {
  Owed o;
  o.journal = database::otherPayablesOwedAccount(journal, amount);
  o.account = o.journal.isEmpty() ? payables : o.journal;
  o.trade = !payables.isEmpty() && o.account.compare(payables, Qt::CaseInsensitive) == 0;
  return o;
}

}  // namespace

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
    const QString payables = settingsPayables(c);
    for (auto it = journals.cbegin(); it != journals.cend(); ++it) {
      const Owed o = owedOn(it.value(), amounts.value(it.key()), payables);
      c.Execute(QStringLiteral("UPDATE AP SET OthersAcct = ?, Acct = ?, Trade = ?, RowVersion = RowVersion + 1"
                               " WHERE Voucher = ?"),
                db::Params{stored.value(it.key()), o.journal, o.trade ? 1 : 0, it.key()});
    }
  };
  steps << s;

  // What step 1400 left to the accountant, told and put right where it can
  // be: a voucher it moved off its liability that a check had already paid
  // there keeps the check's debit on the liability while the voucher is now
  // owed on its payables account, which a journal voucher corrects (each is
  // named in the log); and a voucher whose journal credited nothing was left
  // with no payables account at all: it gets its own (its journal's, else
  // the settings' payables account).
  Step told;
  told.version = 1401;
  told.title = QStringLiteral("Other-payables vouchers paid on their liability named; their payables account filled");
  told.apply = [](db::Connection& c) {
    for (db::Recordset r = c.OpenRecordset(QStringLiteral(
             "SELECT a.Voucher, p.CVNo, a.OthersAcct, a.Acct, CAST(SUM(p.Amount) AS BIGINT) FROM AP a"
             " JOIN APCDB p ON p.APVoucher = a.Voucher AND p.CVSeries = 'CD'"
             " JOIN CDB k ON k.CVNo = p.CVNo AND COALESCE(k.Cancelled, 0) = 0"
             " WHERE a.Others <> 0 AND COALESCE(a.Cancelled, 0) = 0 AND COALESCE(a.OthersAcct, '') <> ''"
             " AND COALESCE(a.Acct, '') <> '' AND UPPER(TRIM(a.Acct)) <> UPPER(TRIM(a.OthersAcct))"
             " AND UPPER(TRIM(COALESCE(NULLIF(TRIM(p.ACCT), ''), a.OthersAcct))) = UPPER(TRIM(a.OthersAcct))"
             " GROUP BY a.Voucher, p.CVNo, a.OthersAcct, a.Acct ORDER BY a.Voucher, p.CVNo"));
         !r.Eof(); r.MoveNext())
      qWarning().noquote() << QStringLiteral(
                                  "Other-payables voucher %1 is now owed on %2, but check voucher %3 paid %4 of it on "
                                  "%5: correct %5 and %2 by a journal voucher.")
                                  .arg(r.Text(0).trimmed(), r.Text(3).trimmed(), r.Text(1).trimmed(),
                                       r.Money(4).format(QStringLiteral("#,##0.00")), r.Text(2).trimmed());

    QHash<QString, QList<database::AccountNet>> journals;
    QHash<QString, Currency> amounts;
    for (db::Recordset r = c.OpenRecordset(QStringLiteral(
             "SELECT a.Voucher, a.Amount, d.Code, SUM(d.Credit) - SUM(d.Debit) FROM AP a"
             " LEFT JOIN APDT d ON d.Voucher = a.Voucher WHERE a.Others <> 0 AND a.OthersAcct IS NOT NULL"
             " AND COALESCE(TRIM(a.Acct), '') = '' GROUP BY a.Voucher, a.Amount, d.Code ORDER BY a.Voucher, d.Code"));
         !r.Eof(); r.MoveNext()) {
      QList<database::AccountNet>& journal = journals[r.Text(0)];
      amounts[r.Text(0)] = r.Money(1);
      if (!r.IsNull(2)) journal << database::AccountNet{r.Text(2).trimmed(), r.Money(3)};
    }
    const QString payables = settingsPayables(c);
    for (auto it = journals.cbegin(); it != journals.cend(); ++it) {
      const Owed o = owedOn(it.value(), amounts.value(it.key()), payables);
      c.Execute(QStringLiteral("UPDATE AP SET Acct = ?, Trade = ?, RowVersion = RowVersion + 1 WHERE Voucher = ?"),
                db::Params{o.account, o.trade ? 1 : 0, it.key()});
    }
  };
  steps << told;

  // A voucher's supplier document whose amount the references window
  // changes keeps the amount its VAT was computed on, so that the VAT
  // purchases stay those the voucher booked however its references are
  // split (ReferencesSave.cpp); Null while the amount is the booked one.
  Step booked;
  booked.version = 1405;
  booked.title = QStringLiteral("Supplier documents keep the amount their VAT was booked on");
  Column amount;
  amount.name = QStringLiteral("BookedAmount");
  amount.type = Type::Money;
  booked.addColumns << qMakePair(QStringLiteral("INVOICE"), amount);
  steps << booked;
}

}  // namespace orv::schema::detail
