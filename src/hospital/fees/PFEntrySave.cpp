#include "hospital/fees/PFEntrySave.h"

#include "hospital/fees/data/FeesData.h"
#include "hospital/upload/data/UploadData.h"
#include "platform/runtime/StoredText.h"

#include <algorithm>

namespace orv::fees {

using payables::VoucherRefusal;

namespace {

// A receipt as a refusal names it: its OR number, else (none, or one that
// cannot be shown) its row.
QString receiptName(const PFEntryRow& r, int row) {
  const QString orNo = r.orNo.trimmed();
  return orNo.isEmpty() || !text::isStorable(orNo) ? QStringLiteral("row %1").arg(row)
                                                   : QStringLiteral("receipt %1").arg(orNo);
}

// Refuses a receipt's text that cannot be stored and an amount past the
// money limit or finer than the centavo, naming the receipt and the column.
void requireStorableReceipt(const PFEntryRow& r, int row) {
  const QString name = receiptName(r, row);
  const struct {
    const char* column;
    const QString& text;
  } texts[] = {{"OR No.", r.orNo}, {"Name of Company", r.company}, {"ID No.", r.idNum}, {"Patient", r.patient}};
  for (const auto& t : texts)
    if (!text::isStorable(t.text))
      throw VoucherRefusal{text::unstorableMessage(QStringLiteral("%1 of %2").arg(QString::fromLatin1(t.column), name))};
  const struct {
    const char* column;
    Currency amount;
  } amounts[] = {{"Amount", r.amount}, {"% Amt.", r.share}, {"W/Tax", r.tax}, {"Net Amt.", r.amount - r.share - r.tax}};
  for (const auto& a : amounts) {
    const QString refused = moneyRefusal(QStringLiteral("%1 of %2").arg(QString::fromLatin1(a.column), name), a.amount);
    if (!refused.isEmpty()) throw VoucherRefusal{refused};
  }
}

// Refuses a receipt of the doctor already on another live voucher,
// hand-entered or of the fees retrieved from the hospital, naming that
// voucher as the clerk sees it (its printed number when it has one).
void requireReceiptsFree(db::Connection& c, const QString& doctor, const QString& voucher, const QList<PFEntryRow>& rows) {
  for (const PFEntryRow& r : rows) {
    const QString orNo = r.orNo.trimmed();
    if (orNo.isEmpty()) continue;
    const auto rs = c.OpenRecordset(
        QStringLiteral("SELECT d.PFVoucher, COALESCE(p.PrintVoucher, '') AS Printed FROM PFVoucherDetails d "
                       "JOIN AP a ON a.Voucher = d.PFVoucher AND COALESCE(a.Cancelled, 0) = 0 "
                       "LEFT JOIN AP2 p ON p.Voucher = d.PFVoucher "
                       "WHERE d.DoctorID = ? AND d.ReceiptNum = ? AND d.PFVoucher <> ? "
                       "ORDER BY d.PFVoucher"),
        db::Params{doctor, orNo, voucher});
    if (rs.Eof()) continue;
    const QString printed = rs.Text(QStringLiteral("Printed")).trimmed();
    throw VoucherRefusal{QStringLiteral("Receipt %1 of doctor %2 is already on voucher %3.")
                             .arg(orNo, doctor,
                                  printed.isEmpty() ? rs.Text(QStringLiteral("PFVoucher")).trimmed() : printed)};
  }
}

}  // namespace

static payables::SavedVoucher savePFEntryVoucherOnce(db::Connection& c, const PFEntryVoucher& e) {
  const QString doctor = e.doctorID.trimmed();
  if (doctor.isEmpty()) throw VoucherRefusal{QStringLiteral("Please select the doctor.")};
  if (!text::isStorable(doctor)) throw VoucherRefusal{text::unstorableMessage(QStringLiteral("Doctor ID"))};
  QList<PFEntryRow> rows;
  Currency amount, tax, share;
  for (int i = 0; i < e.rows.size(); ++i) {
    const PFEntryRow& r = e.rows.at(i);
    if (r.isEmpty()) continue;
    if (!r.orDate.isValid()) throw VoucherRefusal{QStringLiteral("Invalid date!")};
    requireStorableReceipt(r, i + 1);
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

  // Each total is a line of the journal, the net its payable.
  const struct {
    const char* what;
    Currency total;
  } totals[] = {{"The Amount total", amount}, {"The % Amt. total", share}, {"The W/Tax total", tax},
                {"The voucher amount", net}};
  for (const auto& t : totals)
    if (const QString refused = moneyRefusal(QString::fromLatin1(t.what), t.total); !refused.isEmpty())
      throw VoucherRefusal{refused};

  db::Transaction t(c);
  // A voucher saved again may release fees, which rewrites the upload
  // batches that moved them: the upload's lock before any fee's.
  if (!e.voucher.trimmed().isEmpty()) database::lockUploadForFees(c);
  requireFeeVoucherKind(c, e.voucher, database::kFeeKindPE);
  // The receipts draw their days' sequence numbers as a day's retrieval
  // does: each day is held first, in date order, so the two never draw the
  // same number.
  QList<QDate> days;
  for (const PFEntryRow& r : rows)
    if (!days.contains(r.orDate)) days << r.orDate;
  std::sort(days.begin(), days.end());
  for (const QDate& d : days) database::holdFeeRetrieval(c, d.toString(Qt::ISODate));
  // Each receipt is held too (after the days, in OR-number order), so that
  // two saves of one receipt, on different dates or one of them of the
  // retrieved fees, check for it one after the other and the later one sees
  // the earlier.
  QStringList receipts;
  for (const PFEntryRow& r : rows) receipts << r.orNo;
  database::holdFeeReceipts(c, receipts);
  requireReceiptsFree(c, doctor, e.voucher.trimmed(), rows);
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
    QList<QDate> days;
    for (auto d = c.OpenRecordset(QStringLiteral("SELECT DISTINCT ReceiptDate FROM PFVoucherDetails WHERE PFVoucher = ? "
                                                 "AND TransType IS NULL AND ReceiptDate IS NOT NULL"),
                                  db::Params{voucher});
         !d.Eof(); d.MoveNext())
      days << d.Date(0);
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
    // What a day booked again moved back from the account the receipts
    // were paid from before follows what they are paid from now.
    for (const QDate& day : days) c.Call(QStringLiteral("sp_Refresh_PaidFeesMovedBack"), {voucher, day});
  };
  const payables::SavedVoucher saved = saveFeeVoucher(c, v);
  t.commit();
  return saved;
}

payables::SavedVoucher savePFEntryVoucher(db::Connection& c, const PFEntryVoucher& e) {
  return runFeeSave(c, [&] { return savePFEntryVoucherOnce(c, e); });
}

std::optional<PFEntryVoucher> loadPFEntryVoucher(db::Connection& c, const QString& number, bool byPrinted) {
  const auto loaded = payables::loadVoucher(c, number, byPrinted);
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
