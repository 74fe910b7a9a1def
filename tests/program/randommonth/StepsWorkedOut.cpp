#include "RandomMonth.h"

namespace randommonth {

// A doctor's fee the hospital reports with a bank charge (paid by card) and
// its handling: collected, its day put to the book and retrieved, and put
// on a PF voucher of its doctor's payee.
void handledFeeWithABankCharge(Month& m) {
  if (monthClosedIn(m, "CR")) return;
  const QDate on = m.someDay();
  const QString doctor = kDoctors[m.between(0, int(kDoctors.size()) - 1)];
  const Currency fee = m.amount(20000) + Currency(100);
  const qint64 bankRate = m.chance(50) ? 30000 : 25000, vatRate = m.chance(30) ? 120000 : 0;
  const QString orNo = QStringLiteral("OR-RM%1").arg(m.serial());
  m.is(QStringLiteral("the cashiers collect %1's fee of %2 on %3 (%4, bank charge %5 %, VAT %6 %, handling), retrieved and "
                      "put on a PF voucher")
           .arg(doctor, text(fee), day(on), orNo)
           .arg(double(bankRate) / 10000.0)
           .arg(vatRate / 10000));
  writeFeeReceipt(m, orNo, on, fee);
  m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbDoctorsFee (RefNum, TransDate, ORDate, Company, IDNum, Patient, Amount, "
                             "Withheld, DoctorID, TransType, TaxRate, VatRate, SC, Handling, BankChargeRate) VALUES (?, ?, ?, "
                             "'', 'RM-01', 'RANDOM, ONE', ?, 0, ?, 'C', 100000, ?, '', ?, ?)"),
              {orNo, on, on, db::Params::money(fee), doctor, vatRate, db::Params::money(Currency(1)), bankRate});
  m.step += QStringLiteral(" = batch ") + postCollectionDay(m, on);
  fees::retrieveFeeDay(m.c(), on);
  QList<fees::FeeLine> pending = pendingFeesOf(m, QString());
  pending.removeIf([&](const fees::FeeLine& l) { return l.receiptNum != orNo || l.vendorID.isEmpty(); });
  if (pending.isEmpty()) return;
  fees::PFVoucherEntry e;
  e.ticked = pending;
  e.reportDate = on;
  e.userCode = kUser;
  e.accounts = fees::feeAccounts();
  m.step += QStringLiteral(", voucher ") + fees::savePFVoucher(m.c(), e).voucher;
}

}  // namespace randommonth
