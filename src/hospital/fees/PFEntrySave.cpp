#include "hospital/fees/PFEntrySave.h"

#include "hospital/fees/data/FeesData.h"
#include "platform/runtime/AppError.h"

namespace orv::fees {

namespace {

using payables::VoucherRefusal;

QString entryAccountTitle(db::Connection& c, const QString& code) {
  const auto rs = c.OpenRecordset(QStringLiteral("SELECT Description FROM ACCTCODE WHERE Code = ?"), db::Params{code});
  return rs.Eof() ? QString() : rs.Text(0);
}

payables::VoucherAccountLine entryLine(db::Connection& c, const QString& code, Currency debit, Currency credit) {
  payables::VoucherAccountLine l;
  l.code = code.trimmed();
  l.description = entryAccountTitle(c, l.code);
  l.debit = debit;
  l.credit = credit;
  return l;
}

}  // namespace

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
  if (!e.voucher.isEmpty()) {
    const auto kind = c.OpenRecordset(QStringLiteral("SELECT COALESCE(VoucherType, '') FROM PFVoucher WHERE PFVoucher = ?"),
                                      db::Params{e.voucher});
    if (kind.Eof() || kind.Text(0).trimmed().toUpper() != database::kFeeKindPE)
      throw VoucherRefusal{database::feeKindRefusal(e.voucher, database::kFeeKindPE)};
  }
  if (!c.Scalar(QStringLiteral("SELECT 1 FROM BUILD_FILE.tbCoDoctor WHERE DoctorID = ?"), db::Params{doctor}).isValid())
    throw VoucherRefusal{QStringLiteral("Please select the doctor.")};
  const QString vendor =
      c.Scalar(QStringLiteral("SELECT VendorID FROM VENDDOCTOR WHERE DoctorID = ?"), db::Params{doctor}).toString().trimmed();
  if (vendor.isEmpty()) throw VoucherRefusal{QStringLiteral("Doctor %1 is not linked to a payee.").arg(doctor)};
  const auto payee = c.OpenRecordset(QStringLiteral("SELECT VendorID, Company FROM VEND WHERE VendorID = ?"),
                                     db::Params{vendor});
  if (payee.Eof()) throw VoucherRefusal{QStringLiteral("Payee %1 is not on file.").arg(vendor)};
  const QString feeAccount =
      c.Scalar(QStringLiteral("SELECT CashAcct FROM RevenueCode WHERE RevenueID = 'MD' AND ItemID = ''")).toString().trimmed();
  if (feeAccount.isEmpty())
    throw VoucherRefusal{QStringLiteral("Please asssign account code for professional fee payments first.")};

  payables::VoucherEntry v;
  v.voucher = e.voucher;
  v.rowVersion = e.rowVersion;
  v.printed = e.printed;
  v.year = e.year;
  v.month = e.month;
  v.series = e.series;
  v.voucherDate = e.reportDate;
  v.vendorID = payee.Text(QStringLiteral("VendorID")).trimmed();
  v.payee = payee.Text(QStringLiteral("Company"));
  v.particular = QStringLiteral("PROFESSIONAL FEES");
  v.amount = net;
  v.userCode = e.userCode;
  v.account = e.accounts.payable.trimmed();
  v.accountDescription = entryAccountTitle(c, v.account);
  v.payablesCredit = net;
  v.lines << entryLine(c, feeAccount, amount, {});
  if (!tax.isZero()) v.lines << entryLine(c, e.accounts.tax, {}, tax);
  if (!share.isZero()) v.lines << entryLine(c, e.accounts.handling, {}, share);
  v.feeKind = database::kFeeKindPE;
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
  payables::SavedVoucher saved;
  try {
    saved = payables::saveVoucher(c, v);
  } catch (const AppError& err) {
    if (!err.isRefusal()) throw;
    throw VoucherRefusal{err.description()};
  }
  t.commit();
  return saved;
}

std::optional<PFEntryVoucher> loadPFEntryVoucher(db::Connection& c, const QString& number) {
  const auto loaded = payables::loadVoucher(c, number, false);
  if (!loaded) return std::nullopt;
  if (loaded->state.feeKind != database::kFeeKindPE)
    throw VoucherRefusal{database::feeKindRefusal(loaded->entry.voucher, database::kFeeKindPE)};
  PFEntryVoucher e;
  e.voucher = loaded->entry.voucher.trimmed();
  e.rowVersion = loaded->entry.rowVersion;
  e.printed = loaded->entry.printed;
  e.year = loaded->entry.year;
  e.month = loaded->entry.month;
  e.series = loaded->entry.series;
  e.reportDate = loaded->entry.voucherDate;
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
