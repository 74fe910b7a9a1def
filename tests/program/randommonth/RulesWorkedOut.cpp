#include "RandomMonth.h"

namespace randommonth {

// Each fee a live PF voucher takes handling on gives the hospital 1 % of
// what reaches the doctor before tax: the fee less its bank charge,
// through Round2 as the fee worksheet rounds (0.001 added first).
Verdict feeHandlingOnTheFeeLessItsBankCharge(Month& m) {
  for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT d.PFVoucher, d.ReceiptNum, d.Amount, COALESCE(d.BankCharge, 0), "
                                                 "d.HandlingAmount FROM PFVoucherDetails d JOIN AP a ON a.Voucher = d.PFVoucher "
                                                 "WHERE a.Cancelled = 0 AND COALESCE(d.HandlingAmount, 0) <> 0 "
                                                 "ORDER BY d.PFVoucher, d.ReceiptNum"));
       !r.Eof(); r.MoveNext()) {
    const qint64 base = (r.Money(2) - r.Money(3)).raw();
    const QList<qint64> handling = throughRound2(__int128(base) * 10000, 1000000);
    if (!handling.contains(r.Money(4).raw()))
      return Broken{QStringLiteral("fee voucher %1: receipt %2 (fee %3, bank charge %4): its handling / 1 % of the fee less "
                                   "its bank charge")
                        .arg(r.Text(0), r.Text(1), text(r.Money(2)), text(r.Money(3))),
                    text(r.Money(4)), text(Currency::fromRaw(handling.first()))};
  }
  return std::nullopt;
}

// VAT purchases: a check voucher's purchases are what its input tax (12 %)
// was computed on; a centavo allowed for the rounding.
Verdict vatCheckVouchersAreTheirTax(Month& m) {
  m.c().Call(QStringLiteral("spLoad_VATMonthly"), {kUser, m.period(), QString()});
  for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT APVoucher, SUM(PurchaseAmount), SUM(InputTax) FROM tbVATPurchaseLines "
                                                 "WHERE EmployeeID = ? AND Source = 'CD' GROUP BY APVoucher ORDER BY APVoucher"),
                                    {kUser});
       !r.Eof(); r.MoveNext())
    if (qAbs(r.Money(1).raw() * 12 - r.Money(2).raw() * 100) > 150 * 100)
      return Broken{QStringLiteral("VAT purchases of check voucher %1: purchases x 12 % / input tax").arg(r.Text(0)),
                    text(r.Money(1)) + QStringLiteral(" x 12 %"), text(r.Money(2))};
  return std::nullopt;
}

// The ledger's running balances of every month kept: each account and cost
// center's debits and credits up to and including the month are the sums of
// its ledger rows up to then, and the month's own the month's rows.
Verdict ledgerBalancesAreTheLedgerRows(Month& m) {
  for (auto r = m.c().OpenRecordset(QStringLiteral(
           "SELECT b.Period, b.Code, b.Dept, b.Debit, b.Credit, b.MonthDebit, b.MonthCredit, "
           "COALESCE(SUM(g.Debit), 0), COALESCE(SUM(g.Credit), 0), "
           "COALESCE(SUM(CASE WHEN g.Period = b.Period THEN g.Debit ELSE 0 END), 0), "
           "COALESCE(SUM(CASE WHEN g.Period = b.Period THEN g.Credit ELSE 0 END), 0) "
           "FROM GLBalance b LEFT JOIN GL g ON g.Code = b.Code AND COALESCE(g.Dept, '') = b.Dept AND g.Period <= b.Period "
           "GROUP BY b.Period, b.Code, b.Dept, b.Debit, b.Credit, b.MonthDebit, b.MonthCredit ORDER BY b.Period, b.Code, b.Dept"));
       !r.Eof(); r.MoveNext()) {
    const QString where = QStringLiteral("ledger balance of %1 %2 in %3").arg(r.Text(1).trimmed(), r.Text(2).trimmed(), r.Text(0));
    if (auto v = differ(where + QStringLiteral(": debits to date / the ledger's rows"), r.Money(3), r.Money(7))) return v;
    if (auto v = differ(where + QStringLiteral(": credits to date / the ledger's rows"), r.Money(4), r.Money(8))) return v;
    if (auto v = differ(where + QStringLiteral(": the month's debits / the ledger's rows"), r.Money(5), r.Money(9))) return v;
    if (auto v = differ(where + QStringLiteral(": the month's credits / the ledger's rows"), r.Money(6), r.Money(10))) return v;
  }
  return std::nullopt;
}

}  // namespace randommonth
