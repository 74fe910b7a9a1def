// The demo's payment of doctors' fees brought over from the old books: a
// check voucher of the demo month paying 10,000.00 of DR. RAMON S.
// VILLANUEVA's vouchers-payable header VP-0001 (its beginning balances on
// the Doctors' Fees Payable account), by the next BDO check, written
// through the check voucher's save as a clerk's save writes it. A step of
// the program's demo, registered with the disbursements subsystem, taken
// after the other payables that hold the header.
#include "database/Demo.h"
#include "disbursements/CheckVoucherSave.h"
#include "disbursements/CheckVouchers.h"
#include "disbursements/Register.h"

namespace orv::disbursements {

void fillDemoFeesCheck(db::Connection& c, const QDate& today) {
  const QString voucher = QStringLiteral("VP-0001");
  if (c.Scalar(QStringLiteral("SELECT count(*) FROM AP WHERE Voucher = ?"), db::Params{voucher}).toInt() == 0) return;
  const QString fees = QStringLiteral("2021");
  const QString bankAccount = QStringLiteral("1021");
  const Currency paid(10000);
  CheckVoucherEntry e;
  e.cvDate = QDate(today.year(), today.month(), std::min(today.day(), 11));
  e.vendorID = QStringLiteral("D0001");
  e.payee = QStringLiteral("DR. RAMON S. VILLANUEVA");
  e.particular = QStringLiteral("PARTIAL PAYMENT FOR APV NO. %1.").arg(voucher);
  e.amount = paid;
  e.userCode = QString::fromLatin1(database::demo::kDemoClerkEmployee);
  e.bankID = 1;
  e.bankAccount = bankAccount;
  const qint64 next =
      c.Scalar(QStringLiteral("SELECT CheckNo FROM BANK WHERE BankID = ?"), db::Params{int(e.bankID)}).toLongLong();
  e.checkNo = GetNextCheckNo(c, e.bankID, next, QStringLiteral("000000"));
  e.checkDate = e.cvDate;
  e.checkPayee = e.payee;
  e.checkAmount = paid;
  e.payments = {{voucher, paid, fees}};
  e.lines = {{fees, QString(), QStringLiteral("Doctors' Fees Payable"), paid, {}},
             {bankAccount, QString(), QStringLiteral("Cash in Bank - BDO Current Account"), {}, paid}};
  saveCheckVoucher(c, e);
}

}  // namespace orv::disbursements
