// The demo's debit memo: a pending memo of the demo month on BDO (bank 1)
// paying part of METRO MEDICAL's posted voucher of the month, with 1 %
// withheld, written through the memo's save as a clerk's save writes it.
// It is a step of the program's demo (registered with the disbursements
// subsystem), taken after the payables, the check vouchers and the bank's
// month.
#include "database/Demo.h"
#include "disbursements/DebitMemoSave.h"
#include "disbursements/Register.h"

namespace orv::disbursements {

void fillDemoDebitMemo(db::Connection& c, const QDate& today) {
  const auto voucher = c.OpenRecordset(QStringLiteral("SELECT Voucher FROM AP WHERE VendorID = 'S0002' AND Posted <> 0 "
                                                      "AND Cancelled = 0 AND Period = ? ORDER BY Voucher"),
                                       db::Params{QStringLiteral("%1%2").arg(today.year()).arg(today.month(), 2, 10,
                                                                                                QLatin1Char('0'))});
  if (voucher.Eof()) return;
  DebitMemoEntry e;
  e.date = QDate(today.year(), today.month(), std::min(today.day(), 12));
  e.vendorID = QStringLiteral("S0002");
  e.payee = QStringLiteral("METRO MEDICAL SUPPLY CORPORATION");
  e.userCode = QStringLiteral("E0002");
  e.bankID = 1;
  e.bankAccount = QStringLiteral("1021");
  const Currency paid(5600);
  // 5,600.00 with VAT: 600.00 of VAT, 1 % of the 5,000.00 net withheld.
  DebitMemoWTax w;
  w.rowId = 1;
  w.vendorID = e.vendorID;
  w.gross = paid;
  w.rate = Currency(1);
  w.vatRate = Currency(12);
  computeDebitMemoWTax(w);
  e.wtax = {w};
  e.amount = paid - w.withheld;
  const QString apv = voucher.Text(0).trimmed();
  e.particular = QStringLiteral("PARTIAL PAYMENT FOR APV NO. %1.").arg(apv);
  e.payments = {{apv, paid, QStringLiteral("2010")}};
  e.lines = {{1, QStringLiteral("2010"), QString(), QStringLiteral("Accounts Payable - Trade"), paid, {}},
             {2, QStringLiteral("2031"), QString(), QStringLiteral("Withholding Tax Payable - Expanded"), {}, w.withheld},
             {3, QStringLiteral("1021"), QString(), QStringLiteral("Cash in Bank - BDO Current Account"), {}, e.amount}};
  e.invoices = {{1, QStringLiteral("DR-5521"), QString(), QString(), QDate(today.year(), today.month(), 5), paid}};
  saveDebitMemo(c, e);
}

}  // namespace orv::disbursements
