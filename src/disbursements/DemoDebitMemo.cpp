// The demo's debit memo: a pending memo of the demo month on BDO (bank 1)
// paying METRO MEDICAL's two open vouchers of the month: the supplier
// voucher of the syringes (DR 6188) in full, and part of the posted voucher
// of DR 5521, written through the memo's save as a clerk's save writes it.
// Both vouchers withheld their tax on the whole invoice, so the memo
// withholds nothing more. It is a step of the program's demo (registered
// with the disbursements subsystem), taken after the payables, the check
// vouchers, the bank's month and the supplier voucher.
#include "database/Demo.h"
#include "disbursements/DebitMemoSave.h"
#include "disbursements/Register.h"

namespace orv::disbursements {

void fillDemoDebitMemo(db::Connection& c, const QDate& today) {
  // The posted voucher is paid in part, the unposted supplier voucher in full.
  const auto open = c.OpenRecordset(
      QStringLiteral("SELECT Voucher, Posted, Amount FROM AP WHERE VendorID = 'S0002' AND Cancelled = 0 AND Period = ? "
                     "AND Voucher NOT LIKE 'CM%' ORDER BY Voucher"),
      db::Params{QStringLiteral("%1%2").arg(today.year()).arg(today.month(), 2, 10, QLatin1Char('0'))});
  QString partVoucher, fullVoucher;
  Currency fullAmount;
  for (auto r = open; !r.Eof(); r.MoveNext()) {
    if (r.Value(1).toInt() != 0) {
      if (partVoucher.isEmpty()) partVoucher = r.Text(0).trimmed();
    } else if (fullVoucher.isEmpty()) {
      fullVoucher = r.Text(0).trimmed();
      fullAmount = r.Money(QStringLiteral("Amount"));
    }
  }
  if (partVoucher.isEmpty() || fullVoucher.isEmpty()) return;
  DebitMemoEntry e;
  e.date = QDate(today.year(), today.month(), std::min(today.day(), 12));
  e.vendorID = QStringLiteral("S0002");
  e.payee = QStringLiteral("METRO MEDICAL SUPPLY CORPORATION");
  e.userCode = QStringLiteral("E0002");
  e.bankID = 1;
  e.bankAccount = QStringLiteral("1021");
  const Currency part(5600);
  const Currency paid = part + fullAmount;
  e.amount = paid;
  e.particular = QStringLiteral("PARTIAL PAYMENT FOR APV NO. %1; FULL PAYMENT FOR APV NO. %2.").arg(partVoucher, fullVoucher);
  e.payments = {{partVoucher, part, QStringLiteral("2010")}, {fullVoucher, fullAmount, QStringLiteral("2010")}};
  e.lines = {{1, QStringLiteral("2010"), QString(), QStringLiteral("Accounts Payable - Trade"), paid, {}},
             {2, QStringLiteral("1021"), QString(), QStringLiteral("Cash in Bank - BDO Current Account"), {}, paid}};
  e.invoices = {{1, QStringLiteral("DR-5521"), QString(), QString(), QDate(today.year(), today.month(), 5), part},
                {2, QStringLiteral("DR-6188"), QStringLiteral("RR-1010"), QStringLiteral("PO-0322"),
                 QDate(today.year(), today.month(), 6), fullAmount}};
  saveDebitMemo(c, e);
}

}  // namespace orv::disbursements
