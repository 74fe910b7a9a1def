#include "hospital/fees/PFEntrySave.h"

#include "hospital/fees/data/FeesData.h"

namespace orv::fees {

using payables::VoucherRefusal;

payables::SavedVoucher savePFEntryVoucher(db::Connection& c, const PFEntryVoucher& e) {
  const QString doctor = e.doctorID.trimmed();
  if (doctor.isEmpty()) throw VoucherRefusal{QStringLiteral("Please select the doctor.")};
  QList<PFEntryRow> rows;
  Currency amount, tax, share;
  for (const PFEntryRow& r : e.rows) {
    if (r.isEmpty()) continue;
    if (!r.orDate.isValid()) throw VoucherRefusal{QStringLiteral("Invalid date!")};
    rows << r;
    amount += r.amount;
    tax += r.tax;
    share += r.share;
  }
  const Currency net = amount - tax - share;
  if (rows.isEmpty() || net <= Currency())
    throw VoucherRefusal{QStringLiteral("The voucher amount must be greater than zero.")};
  if (e.accounts.payable.trimmed().isEmpty() || e.accounts.tax.trimmed().isEmpty())
    throw VoucherRefusal{QStringLiteral("Please set the account for doctors' payable under Program Settings.")};
  if (!share.isZero() && e.accounts.handling.trimmed().isEmpty())
    throw VoucherRefusal{
        QStringLiteral("Please set the account for professional fee handling under Program Settings.")};

  db::Transaction t(c);
  requireFeeVoucherKind(c, e.voucher, database::kFeeKindPE);
  if (!c.Scalar(QStringLiteral("SELECT 1 FROM BUILD_FILE.tbCoDoctor WHERE DoctorID = ?"), db::Params{doctor}).isValid())
    throw VoucherRefusal{QStringLiteral("Please select the doctor.")};
  const QString vendor = doctorPayeeID(c, doctor);
  const FeePayee payee = feePayee(c, vendor);
  const QString feeAccount =
      c.Scalar(QStringLiteral("SELECT CashAcct FROM RevenueCode WHERE RevenueID = 'MD' AND ItemID = ''")).toString().trimmed();
  if (feeAccount.isEmpty())
    throw VoucherRefusal{QStringLiteral("Please asssign account code for professional fee payments first.")};

  payables::VoucherEntry v = feeVoucherHeader(c, e, payee, QStringLiteral("PROFESSIONAL FEES"), net,
                                              e.accounts.payable, database::kFeeKindPE);
  v.lines << feeAccountLine(c, feeAccount, amount, {});
  if (!tax.isZero()) v.lines << feeAccountLine(c, e.accounts.tax, {}, tax);
  if (!share.isZero()) v.lines << feeAccountLine(c, e.accounts.handling, {}, share);
  v.documents = [&](db::Connection& c, const QString& voucher) {
    c.Call(QStringLiteral("sp_Update_PFVoucher"), {voucher, e.reportDate, e.userCode, database::kFeeKindPE});
    // The receipts replace the voucher's hand-entered ones.
    c.Execute(QStringLiteral("DELETE FROM PFVoucherDetails WHERE PFVoucher = ? AND TransType IS NULL"),
              db::Params{voucher});
    int n = 0;
    for (const PFEntryRow& r : rows)
      c.Execute(QStringLiteral("INSERT INTO PFVoucherDetails (ReceiptDate, SeqNo, RowNo, ReceiptNum, PFVoucher, DoctorID, "
                               "VendorID, Company, IDNum, Patient, Amount, Tax, DrShare, DrCode) "
                               "SELECT ?, COALESCE(MAX(SeqNo), 0) + 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? "
                               "FROM PFVoucherDetails WHERE ReceiptDate = ?"),
                db::Params{r.orDate, ++n, r.orNo.trimmed(), voucher, doctor, vendor, r.company.trimmed(),
                           r.idNum.trimmed(), r.patient.trimmed(), db::Params::money(r.amount),
                           db::Params::money(r.tax), db::Params::money(r.share), feeAccount, r.orDate});
  };
  const payables::SavedVoucher saved = saveFeeVoucher(c, v);
  t.commit();
  return saved;
}

std::optional<PFEntryVoucher> loadPFEntryVoucher(db::Connection& c, const QString& number) {
  const auto loaded = payables::loadVoucher(c, number, false);
  if (!loaded) return std::nullopt;
  if (loaded->state.feeKind != database::kFeeKindPE)
    throw VoucherRefusal{database::feeKindRefusal(loaded->entry.voucher, database::kFeeKindPE)};
  PFEntryVoucher e;
  keepCalledUpKeys(loaded->entry, e);
  const auto rs = c.OpenRecordset(
      QStringLiteral("SELECT ReceiptNum, ReceiptDate, Company, IDNum, Patient, Amount, DrShare, Tax, DoctorID "
                     "FROM PFVoucherDetails WHERE PFVoucher = ? AND TransType IS NULL ORDER BY RowNo, SeqNo"),
      db::Params{e.voucher});
  for (auto r = rs; !r.Eof(); r.MoveNext()) {
    e.doctorID = r.Text(QStringLiteral("DoctorID")).trimmed();
    e.rows << PFEntryRow{r.Text(QStringLiteral("ReceiptNum")), r.Date(QStringLiteral("ReceiptDate")),
                         r.Text(QStringLiteral("Company")),    r.Text(QStringLiteral("IDNum")),
                         r.Text(QStringLiteral("Patient")),    r.Money(QStringLiteral("Amount")),
                         r.Money(QStringLiteral("DrShare")),   r.Money(QStringLiteral("Tax"))};
  }
  return e;
}

}  // namespace orv::fees
