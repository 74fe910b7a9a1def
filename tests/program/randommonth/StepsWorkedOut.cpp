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

// A check voided, and the batch that voided it saved again at once (a bank
// charge split off its bank line, or a reclass added).
void checkVoidedAndItsBatchSavedAgain(Month& m) {
  voidCheck(m);
  const QString voided = m.step;
  if (voided.isEmpty()) return;
  m.step.clear();
  saveVoidingBatchAgain(m);
  m.step = voided + (m.step.isEmpty() ? QString() : QStringLiteral("; ") + m.step);
}

// Part of a supplier invoice that carries VAT moved to a new reference in
// the references window.
void vatInvoiceSplit(Month& m) {
  const auto v = m.oneOf(QStringLiteral("SELECT DISTINCT a.Voucher FROM AP a JOIN INVOICE i ON i.APVoucher = a.Voucher AND "
                                        "i.Source = 'AP' AND COALESCE(i.AmountVAT, 0) <> 0 WHERE a.Cancelled = 0 AND a.Period = ? "
                                        "ORDER BY a.Voucher"),
                         {m.period()});
  if (!v) return;
  const QString voucher = v->at(0).toString().trimmed();
  const QList<payables::StoredReference> loaded = payables::readReferences(m.c(), voucher);
  QList<payables::ReferenceRow> rows;
  int split = -1;
  for (const payables::StoredReference& l : loaded) {
    if (l.vat && split < 0) split = int(rows.size());
    rows << payables::ReferenceRow{qint16(rows.size() + 1), l.seqNo, l.invoice, l.rr, l.po, l.invDate, l.amount};
  }
  if (split < 0) return;
  payables::ReferenceRow& r = rows[split];
  const Currency part = m.partOf(r.amount);
  if (part == r.amount || part <= Currency()) return;
  r.amount -= part;
  rows << payables::ReferenceRow{qint16(rows.size() + 1), 0, QStringLiteral("SI-S%1").arg(m.serial()), QString(), QString(),
                                 r.invDate, part};
  m.is(QStringLiteral("references of voucher %1: %2 of %3 (with VAT) moved to invoice %4")
           .arg(voucher, text(part), r.invoice.trimmed(), rows.last().invoice));
  payables::saveReferences(m.c(), voucher, loaded, rows);
  voucherSavedAgainAsItStands(m, voucher);
}

}  // namespace randommonth
