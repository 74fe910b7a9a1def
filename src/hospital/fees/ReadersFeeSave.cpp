#include "hospital/fees/ReadersFeeSave.h"

#include <QSet>

#include "hospital/fees/data/FeesData.h"
#include "platform/runtime/AppError.h"

namespace orv::fees {

namespace {

QList<ReaderFeeLine> readerFeeLines(const db::Recordset& rs, bool assigned) {
  QList<ReaderFeeLine> out;
  for (auto r = rs; !r.Eof(); r.MoveNext()) {
    ReaderFeeLine l;
    l.seqNo = r.Int(QStringLiteral("SeqNo"));
    l.patient = r.Text(QStringLiteral("Patient"));
    l.resultDate = r.Date(QStringLiteral("ResultDate"));
    l.readerID = r.Text(QStringLiteral("ReaderID")).trimmed();
    l.doctor = r.Text(QStringLiteral("Doctor"));
    l.refNum = r.Text(QStringLiteral("RefNum"));
    l.fee = r.Money(QStringLiteral("ReadersFee"));
    l.voucher = assigned ? r.Text(QStringLiteral("Voucher")).trimmed() : QString();
    l.scPwd = r.Text(QStringLiteral("SC_PWD"));
    l.vatRate = r.Money(QStringLiteral("VatRate"));
    l.tax = r.Money(QStringLiteral("Tax"));
    out << l;
  }
  return out;
}

QString readersAccountTitle(db::Connection& c, const QString& code) {
  const auto rs = c.OpenRecordset(QStringLiteral("SELECT Description FROM ACCTCODE WHERE Code = ?"), db::Params{code});
  return rs.Eof() ? QString() : rs.Text(0);
}

}  // namespace

int markReadersFees(db::Connection& c) {
  db::Transaction t(c);
  // Only patients with a fee still to mark: marking is idempotent, so the
  // marks are those of every patient.
  const auto ids = c.OpenRecordset(QStringLiteral(
      "SELECT DISTINCT IDNum FROM tbDailyReadersFee WHERE COALESCE(Voucher, '') = '' AND ForPayment = 0 "
      "AND (COALESCE(IsCash, 0) = 0 OR COALESCE(IsPHIC, 0) = 0 OR COALESCE(IsHospital, 0) = 0) ORDER BY IDNum"));
  QList<QVariantList> calls;
  for (const db::Row& r : ids.Rows()) calls << QVariantList{r.at(0)};
  c.CallEach(QStringLiteral("sp_Update_DailyReadersFee_ForPayment"), calls);
  t.commit();
  return int(calls.size());
}

QList<ReaderFeeLine> loadPendingReadersFees(db::Connection& c) {
  c.Call(QStringLiteral("sp_Process_PFVoucherDetails"));
  return readerFeeLines(c.Call(QStringLiteral("sp_Load_RFVoucherDetails"), {QStringLiteral("U"), QString()}), false);
}

QList<ReaderFeeLine> loadReadersFeeVoucher(db::Connection& c, const QString& voucher) {
  return readerFeeLines(c.Call(QStringLiteral("sp_Load_RFVoucherDetails"), {QStringLiteral("A"), voucher.trimmed()}),
                        true);
}

Currency readersFeeVat(Currency fee, Currency vatRatePercent) {
  // A ÷ (1 + R/100) = A × 100 ÷ (100 + R), R in ten-thousandths.
  const __int128 num = __int128(fee.raw()) * 1000000;
  const __int128 den = __int128(1000000) + vatRatePercent.raw();
  if (den <= 0) return Currency();
  const bool negative = num < 0;
  const __int128 a = negative ? -num : num;
  __int128 q = a / den;
  const __int128 r = a % den;
  if (2 * r > den || (2 * r == den && (q & 1) != 0)) ++q;
  return fee - Currency::fromRaw(qint64(negative ? -q : q));
}

payables::SavedVoucher saveReadersFeeVoucher(db::Connection& c, const ReadersFeeEntry& e) {
  if (e.checked.isEmpty())
    throw payables::VoucherRefusal{QStringLiteral("Please tick the readers' fees to put on the voucher.")};
  db::Transaction t(c);
  if (!e.voucher.isEmpty()) {
    const auto kind = c.OpenRecordset(QStringLiteral("SELECT COALESCE(VoucherType, '') FROM PFVoucher WHERE PFVoucher = ?"),
                                      db::Params{e.voucher});
    if (kind.Eof() || kind.Text(0).trimmed().toUpper() != database::kFeeKindRF)
      throw payables::VoucherRefusal{database::feeKindRefusal(e.voucher, database::kFeeKindRF)};
  }
  if (e.payableAccount.trimmed().isEmpty() || e.taxAccount.trimmed().isEmpty())
    throw payables::VoucherRefusal{
        QStringLiteral("Please set the readers fee accounts payable code in 'Program Settings'.")};
  // The fees the voucher will hold: those on it now, less the released, and
  // the checked ones; each with its tax (the checked ones at today's rate).
  QSet<qint64> released(e.released.begin(), e.released.end()), checked(e.checked.begin(), e.checked.end());
  QList<ReaderFeeLine> onVoucher = e.voucher.isEmpty() ? QList<ReaderFeeLine>() : loadReadersFeeVoucher(c, e.voucher);
  QList<ReaderFeeLine> pending = readerFeeLines(
      c.Call(QStringLiteral("sp_Load_RFVoucherDetails"), {QStringLiteral("U"), QString()}), false);
  Currency gross, tax;
  QSet<QString> readers;
  QSet<qint64> counted;
  for (const ReaderFeeLine& l : onVoucher)
    if (!released.contains(l.seqNo)) {
      gross += l.fee;
      tax += l.tax;
      readers.insert(l.readerID.toUpper());
      counted.insert(l.seqNo);
    }
  for (const ReaderFeeLine& l : pending)
    if (checked.contains(l.seqNo) && !counted.contains(l.seqNo)) {
      gross += l.fee;
      tax += l.tax;
      readers.insert(l.readerID.toUpper());
      counted.insert(l.seqNo);
    }
  for (qint64 s : e.checked)
    if (!counted.contains(s))
      throw payables::VoucherRefusal{QStringLiteral("Readers' fee %1 is no longer pending.").arg(s)};
  // One payee: the readers', through their links.
  QString vendor;
  for (const QString& reader : readers) {
    const QString payee = c.Scalar(QStringLiteral("SELECT VendorID FROM VENDDOCTOR WHERE DoctorID = ?"),
                                   db::Params{reader}).toString().trimmed();
    if (payee.isEmpty()) throw payables::VoucherRefusal{QStringLiteral("Doctor %1 is not linked to a payee.").arg(reader)};
    if (!vendor.isEmpty() && vendor.compare(payee, Qt::CaseInsensitive) != 0)
      throw payables::VoucherRefusal{QStringLiteral("One payee per voucher.")};
    vendor = payee;
  }
  const auto payee = c.OpenRecordset(QStringLiteral("SELECT VendorID, Company FROM VEND WHERE VendorID = ?"),
                                     db::Params{vendor});
  if (payee.Eof()) throw payables::VoucherRefusal{QStringLiteral("Payee %1 is not on file.").arg(vendor)};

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
  v.particular = QStringLiteral("READERS FEES");
  v.amount = gross - tax;
  v.userCode = e.userCode;
  v.account = e.payableAccount.trimmed();
  v.accountDescription = readersAccountTitle(c, v.account);
  v.payablesCredit = gross - tax;
  payables::VoucherAccountLine debit;
  debit.code = v.account;
  debit.description = v.accountDescription;
  debit.debit = gross;
  v.lines << debit;
  if (!tax.isZero()) {
    payables::VoucherAccountLine credit;
    credit.code = e.taxAccount.trimmed();
    credit.description = readersAccountTitle(c, credit.code);
    credit.credit = tax;
    v.lines << credit;
  }
  v.feeKind = database::kFeeKindRF;
  v.documents = [&e](db::Connection& c, const QString& voucher) {
    c.Call(QStringLiteral("sp_Update_PFVoucher"), {voucher, e.reportDate, e.userCode, database::kFeeKindRF});
    QList<QVariantList> releases, assigns;
    for (qint64 s : e.released) releases << QVariantList{s, QVariant()};
    for (qint64 s : e.checked) assigns << QVariantList{s, voucher};
    c.CallEach(QStringLiteral("sp_Update_RFVoucherDetails"), releases);
    c.CallEach(QStringLiteral("sp_Update_RFVoucherDetails"), assigns);
  };
  payables::SavedVoucher saved;
  try {
    saved = payables::saveVoucher(c, v);
  } catch (const AppError& err) {
    if (!err.isRefusal()) throw;
    throw payables::VoucherRefusal{err.description()};
  }
  t.commit();
  return saved;
}

std::optional<LoadedReadersFeeVoucher> loadReadersFeeVoucherEntry(db::Connection& c, const QString& number) {
  const auto loaded = payables::loadVoucher(c, number, false);
  if (!loaded) return std::nullopt;
  if (loaded->state.feeKind != database::kFeeKindRF)
    throw payables::VoucherRefusal{database::feeKindRefusal(loaded->entry.voucher, database::kFeeKindRF)};
  LoadedReadersFeeVoucher out;
  ReadersFeeEntry& e = out.entry;
  e.voucher = loaded->entry.voucher.trimmed();
  e.rowVersion = loaded->entry.rowVersion;
  e.printed = loaded->entry.printed;
  e.year = loaded->entry.year;
  e.month = loaded->entry.month;
  e.series = loaded->entry.series;
  e.reportDate = loaded->entry.voucherDate;
  out.lines = loadReadersFeeVoucher(c, e.voucher);
  return out;
}

}  // namespace orv::fees
