#include "hospital/fees/ReadersFeeSave.h"

#include <QHash>
#include <QSet>

#include "hospital/fees/data/FeesData.h"
#include "hospital/upload/data/UploadData.h"

namespace orv::fees {

namespace {

QList<ReaderFeeLine> readerFeeLines(const db::Recordset& rs, bool assigned) {
  QList<ReaderFeeLine> out;
  for (auto r = rs; !r.Eof(); r.MoveNext()) {
    ReaderFeeLine l;
    l.seqNo = r.Int(QStringLiteral("SeqNo"));
    l.idNum = r.Text(QStringLiteral("IDNum")).trimmed();
    l.itemID = r.Text(QStringLiteral("ItemID")).trimmed();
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

// The checked fees still pending (marked, on no live voucher), each with
// the tax its reader's rate gives now; read by their keys, a few hundred a
// statement, rather than the whole pending list.
QList<ReaderFeeLine> pendingAmong(db::Connection& c, const QList<qint64>& seqNos) {
  QList<ReaderFeeLine> out;
  constexpr int kBatch = 400;
  for (int from = 0; from < seqNos.size(); from += kBatch) {
    const QList<qint64> batch = seqNos.mid(from, kBatch);
    QStringList marks;
    db::Params params;
    for (qint64 s : batch) {
      marks << QStringLiteral("?");
      params.add(QVariant(s));
    }
    const auto rs = c.OpenRecordset(
        QStringLiteral("SELECT r.SeqNo, r.ReaderID, r.ReadersFee, COALESCE(dr.WithholdingTax, 0) AS Rate, "
                       "r.IDNum, COALESCE(r.ItemID, ''), r.ResultDate, r.RefNum FROM "
                       "tbDailyReadersFee r LEFT JOIN BUILD_FILE.tbCoDoctor dr ON dr.DoctorID = r.ReaderID "
                       "LEFT JOIN AP a ON a.Voucher = r.Voucher WHERE r.SeqNo IN (%1) AND r.ForPayment <> 0 "
                       "AND (r.Voucher IS NULL OR r.Voucher = '' OR a.Cancelled <> 0)")
            .arg(marks.join(u',')),
        params);
    for (auto r = rs; !r.Eof(); r.MoveNext()) {
      ReaderFeeLine l;
      l.seqNo = r.Int(0);
      l.readerID = r.Text(1).trimmed();
      l.fee = Currency::fromVariant(r.Value(2), true);
      l.tax = database::readersFeeTax(l.fee, r.Value(3).toLongLong());
      l.idNum = r.Text(4).trimmed();
      l.itemID = r.Text(5).trimmed();
      l.resultDate = r.Date(6);
      l.refNum = r.Text(7).trimmed();
      out << l;
    }
  }
  return out;
}

// Whether a fee read is the reading listed: its patient, item and reader.
bool sameReading(const ReaderFeeLine& read, const ReaderFeeLine& listed) {
  const auto same = [](const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
  };
  return same(read.idNum, listed.idNum) && same(read.itemID, listed.itemID) && same(read.readerID, listed.readerID);
}

QString movedRefusal(const ReaderFeeLine& listed) { return database::readersFeeMovedRefusal(listed.refNum.trimmed()); }

// A checked fee that is no longer pending: where it went, by its reference;
// its number holding another reading (or none), that the list is old.
QString notPendingRefusal(db::Connection& c, const ReaderFeeLine& listed) {
  const auto fee = c.OpenRecordset(QStringLiteral("SELECT RefNum, COALESCE(Voucher, ''), IDNum, COALESCE(ItemID, ''), "
                                                  "ReaderID FROM tbDailyReadersFee WHERE SeqNo = ?"),
                                   db::Params{listed.seqNo});
  ReaderFeeLine read;
  if (!fee.Eof()) {
    read.idNum = fee.Text(2);
    read.itemID = fee.Text(3);
    read.readerID = fee.Text(4);
  }
  if (fee.Eof() || !sameReading(read, listed)) return movedRefusal(listed);
  const QString ref = fee.Text(0).trimmed(), voucher = fee.Text(1).trimmed();
  if (!voucher.isEmpty()) return QStringLiteral("Readers' fee %1 is already on voucher %2.").arg(ref, voucher);
  return QStringLiteral("Readers' fee %1 is no longer pending.").arg(ref);
}

// A fee released from a voucher that does not hold it.
// A voucher pays a reading's fee once it is owed: not when dated before
// the day the reading was made (the day whose batch books the fee).
QString readBeforeRefusal(const ReaderFeeLine& fee, const QDate& voucherDate) {
  if (!fee.resultDate.isValid() || !voucherDate.isValid() || voucherDate >= fee.resultDate) return QString();
  return QStringLiteral("Readers' fee %1 was read on %2: date the voucher on that day or later.")
      .arg(fee.refNum.trimmed(), fee.resultDate.toString(QStringLiteral("MM/dd/yyyy")));
}

QString notOnVoucherRefusal(db::Connection& c, qint64 seqNo) {
  const QString ref = c.Scalar(QStringLiteral("SELECT RefNum FROM tbDailyReadersFee WHERE SeqNo = ?"), db::Params{seqNo})
                          .toString()
                          .trimmed();
  if (ref.isEmpty()) return QStringLiteral("Readers' fee %1 is not on file.").arg(seqNo);
  return QStringLiteral("Readers' fee %1 is not on this voucher.").arg(ref);
}

}  // namespace

int markReadersFees(db::Connection& c, const MarkProgress& progress) {
  db::Transaction t(c);
  // The readers' fees list's lock first, as a day's posting and a voucher's
  // save take it: a posting that rewrites a day's pending fees runs wholly
  // before the marks or after them, and keeps them.
  database::lockReadersFeeList(c);
  // Only patients with a fee still to mark: marking is idempotent, so the
  // marks are those of every patient.
  // The fees on no voucher (through the voucher's index) and a cancelled
  // voucher's (found from the vouchers), read apart: as one condition the
  // engines read every fee ever paid to find them.
  // On PostgreSQL the patients are told apart and ordered by their folded
  // text as bytes, which groups them as the case-blind text does: sorting
  // the case-blind text itself folds both sides of every comparison (90 ms
  // of a day's 20,000 fees).
  const QString unmarked = QStringLiteral(
      "FROM (SELECT r.IDNum, r.ForPayment, r.IsCash, r.IsPHIC, r.IsHospital FROM "
      "tbDailyReadersFee r WHERE r.Voucher IS NULL OR r.Voucher = '' UNION ALL SELECT r.IDNum, r.ForPayment, r.IsCash, "
      "r.IsPHIC, r.IsHospital FROM AP a JOIN tbDailyReadersFee r ON r.Voucher = a.Voucher WHERE a.Cancelled <> 0) u "
      "WHERE u.ForPayment = 0 AND (COALESCE(u.IsCash, 0) = 0 OR COALESCE(u.IsPHIC, 0) = 0 OR "
      "COALESCE(u.IsHospital, 0) = 0) ");
  const auto ids = c.OpenRecordset(
      c.isPostgres() ? QStringLiteral("SELECT MIN(u.IDNum) AS IDNum %1GROUP BY lower(CAST(u.IDNum AS text)) COLLATE \"C\" "
                                      "ORDER BY lower(CAST(u.IDNum AS text)) COLLATE \"C\"")
                           .arg(unmarked)
                     : QStringLiteral("SELECT DISTINCT u.IDNum %1ORDER BY u.IDNum").arg(unmarked));
  QList<QVariantList> calls;
  for (const db::Row& r : ids.Rows()) calls << QVariantList{r.at(0)};
  const int total = int(calls.size());
  // In batches (a statement each), the progress told between them.
  constexpr int kBatch = 2000;
  for (int done = 0; done < total; done += kBatch) {
    const QList<QVariantList> batch = calls.mid(done, kBatch);
    if (progress) progress(done + 1, total, batch.first().first().toString());
    c.CallEach(QStringLiteral("sp_Update_DailyReadersFee_ForPayment"), batch);
  }
  if (progress && total > 0) progress(total, total, calls.last().first().toString());
  t.commit();
  return total;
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

static payables::SavedVoucher saveReadersFeeVoucherOnce(db::Connection& c, const ReadersFeeEntry& e) {
  if (e.checked.isEmpty())
    throw payables::VoucherRefusal{QStringLiteral("Please tick the readers' fees to put on the voucher.")};
  db::Transaction t(c);
  // Before any other lock (the voucher's, its number's): a posting of a
  // fee's day takes it before the day's fees and its batch number.
  database::lockReadersFeeList(c);
  requireFeeVoucherKind(c, e.voucher, database::kFeeKindRF);
  if (e.payableAccount.trimmed().isEmpty() || e.taxAccount.trimmed().isEmpty())
    throw payables::VoucherRefusal{
        QStringLiteral("Please set the readers fee accounts payable code in 'Program Settings'.")};
  // The fees the voucher will hold: those on it now, less the released, and
  // the checked ones; each with its tax (the checked ones at today's rate).
  QSet<qint64> released(e.released.begin(), e.released.end());
  QHash<qint64, ReaderFeeLine> checked;
  QList<qint64> checkedSeqs;
  for (const ReaderFeeLine& l : e.checked) {
    checked.insert(l.seqNo, l);
    checkedSeqs << l.seqNo;
  }
  const QList<ReaderFeeLine> onVoucher = e.voucher.isEmpty() ? QList<ReaderFeeLine>() : loadReadersFeeVoucher(c, e.voucher);
  const QList<ReaderFeeLine> pending = pendingAmong(c, checkedSeqs);
  Currency gross, tax;
  QSet<QString> readers;
  QSet<qint64> counted;
  for (const ReaderFeeLine& l : onVoucher)
    if (!released.contains(l.seqNo)) {
      if (const QString early = readBeforeRefusal(l, e.reportDate); !early.isEmpty())
        throw payables::VoucherRefusal{early};
      gross += l.fee;
      tax += l.tax;
      readers.insert(l.readerID.toUpper());
      counted.insert(l.seqNo);
    }
  QHash<qint64, ReaderFeeLine> booked;  // the checked fees as this voucher books them
  for (const ReaderFeeLine& l : pending)
    if (checked.contains(l.seqNo) && !counted.contains(l.seqNo)) {
      booked.insert(l.seqNo, l);
      const ReaderFeeLine& listed = checked.value(l.seqNo);
      if (!sameReading(l, listed)) throw payables::VoucherRefusal{movedRefusal(listed)};
      // The voucher pays the fee the clerk saw: one the upload has since
      // computed again is listed anew first.
      if (l.fee != listed.fee)
        throw payables::VoucherRefusal{database::feeChangedRefusal(listed.refNum.trimmed())};
      if (const QString early = readBeforeRefusal(l, e.reportDate); !early.isEmpty())
        throw payables::VoucherRefusal{early};
      gross += l.fee;
      tax += l.tax;
      readers.insert(l.readerID.toUpper());
      counted.insert(l.seqNo);
    }
  for (const ReaderFeeLine& l : e.checked)
    if (!counted.contains(l.seqNo)) throw payables::VoucherRefusal{notPendingRefusal(c, l)};
  // One payee: the readers', through their links.
  QString vendor;
  for (const QString& reader : readers) {
    const QString payee = doctorPayeeID(c, reader);
    if (!vendor.isEmpty() && vendor.compare(payee, Qt::CaseInsensitive) != 0)
      throw payables::VoucherRefusal{QStringLiteral("One payee per voucher.")};
    vendor = payee;
  }
  // A voucher of nothing or less pays no one (fees the hospital's
  // reversals took to nothing or below stay pending).
  if (gross - tax <= Currency())
    throw payables::VoucherRefusal{QStringLiteral("The voucher amount must be greater than zero.")};
  payables::VoucherEntry v = feeVoucherHeader(c, e, feePayee(c, vendor), QStringLiteral("READERS FEES"), gross - tax,
                                              e.payableAccount, database::kFeeKindRF);
  v.lines << feeAccountLine(c, v.account, gross, {});
  if (!tax.isZero()) v.lines << feeAccountLine(c, e.taxAccount, {}, tax);
  v.documents = [&e, &onVoucher, &booked](db::Connection& c, const QString& voucher) {
    // Only the voucher's own fees are released from it (checked once the
    // voucher is locked and known unchanged since it was called up).
    QSet<qint64> own;
    for (const ReaderFeeLine& l : onVoucher) own.insert(l.seqNo);
    for (qint64 s : e.released)
      if (!own.contains(s)) throw payables::VoucherRefusal{notOnVoucherRefusal(c, s)};
    c.Call(QStringLiteral("sp_Update_PFVoucher"), {voucher, e.reportDate, e.userCode, database::kFeeKindRF});
    QList<QVariantList> releases, assigns;
    for (qint64 s : e.released) releases << QVariantList{s, QVariant()};
    // Each fee as listed: refused, under its lock, if its number now holds
    // another reading, if its fee is no longer the listed one, or if its tax
    // no longer comes to what the voucher books.
    for (const ReaderFeeLine& l : e.checked) {
      const ReaderFeeLine& b = booked[l.seqNo];
      assigns << QVariantList{l.seqNo, voucher, l.idNum, l.itemID, l.readerID, l.refNum.trimmed(),
                              QVariant::fromValue(l.fee), QVariant::fromValue(b.tax)};
    }
    // One call: the fees locked in one pass, in number order.
    const int total = int(releases.size() + assigns.size());
    if (e.progress) e.progress(0, total);
    c.CallEach(QStringLiteral("sp_Update_RFVoucherDetails"), releases + assigns);
    if (e.progress) e.progress(total, total);
  };
  const payables::SavedVoucher saved = saveFeeVoucher(c, v);
  t.commit();
  return saved;
}

payables::SavedVoucher saveReadersFeeVoucher(db::Connection& c, const ReadersFeeEntry& e) {
  return runFeeSave(c, [&] { return saveReadersFeeVoucherOnce(c, e); });
}

std::optional<LoadedReadersFeeVoucher> loadReadersFeeVoucherEntry(db::Connection& c, const QString& number) {
  const auto loaded = payables::loadVoucher(c, number, false);
  if (!loaded) return std::nullopt;
  if (loaded->state.feeKind != database::kFeeKindRF)
    throw payables::VoucherRefusal{database::feeKindRefusal(loaded->entry.voucher, database::kFeeKindRF)};
  LoadedReadersFeeVoucher out;
  ReadersFeeEntry& e = out.entry;
  keepCalledUpKeys(loaded->entry, e);
  out.lines = loadReadersFeeVoucher(c, e.voucher);
  return out;
}

}  // namespace orv::fees
