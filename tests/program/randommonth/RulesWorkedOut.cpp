#include "RandomMonth.h"

namespace randommonth {

// Each fee a live PF voucher takes handling on gives the hospital 1 % of
// what reaches the doctor before tax: the fee less its bank charge, to the
// centavo.
Verdict feeHandlingOnTheFeeLessItsBankCharge(Month& m) {
  for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT d.PFVoucher, d.ReceiptNum, d.Amount, COALESCE(d.BankCharge, 0), "
                                                 "d.HandlingAmount FROM PFVoucherDetails d JOIN AP a ON a.Voucher = d.PFVoucher "
                                                 "WHERE a.Cancelled = 0 AND COALESCE(d.HandlingAmount, 0) <> 0 "
                                                 "ORDER BY d.PFVoucher, d.ReceiptNum"));
       !r.Eof(); r.MoveNext()) {
    const QList<qint64> handling = toCentavos(__int128((r.Money(2) - r.Money(3)).raw()) * 10000, 1000000);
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

}  // namespace randommonth
