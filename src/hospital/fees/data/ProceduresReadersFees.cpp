// The readers' fees: marking a patient's fees payable once the patient's
// account is settled, listing them with the reader's withholding tax, and
// their assignment to a readers'-fee voucher.
#include <QHash>
#include <QSet>
#include <algorithm>

#include "hospital/fees/data/FeesData.h"
#include "hospital/upload/data/UploadData.h"
#include "payables/data/Payables.h"

namespace orv::database {

using db::Connection;
using db::Params;
using db::Recordset;

namespace {

// sp_Update_DailyReadersFee_ForPayment(IDNum): the patient's fees take the
// hospital's settlement marks (cash, PHIC, the hospital); a settled fee is
// marked for payment. Fees on a live voucher are untouched; running it
// again changes nothing. Many patients are marked two thousand a statement,
// each fee's marks read once (m: the most of each mark among the hospital's
// readings of the fee's patient, reader and item; Null where it has none),
// under the readers' fees list's lock (a day's posting rewrites its pending
// fees under it).
void markPatients(Connection& c, const QStringList& ids) {
  lockReadersFeeList(c);
  constexpr int kBatch = 2000;
  const QString pending = readersFeePendingSql(QStringLiteral("tbDailyReadersFee"));
  for (int from = 0; from < ids.size(); from += kBatch) {
    const QStringList batch = ids.mid(from, kBatch);
    Params params;
    for (const QString& id : batch) params.add(QVariant(id));
    const QString in = QStringList(batch.size(), QStringLiteral("?")).join(u',');
    // One write a fee: its marks, and the payment mark once any is set.
    const auto mark = [](const char* m, const char* column) {
      return QStringLiteral("COALESCE(m.%1, tbDailyReadersFee.%2)").arg(QLatin1String(m), QLatin1String(column));
    };
    const QString cash = mark("C", "IsCash"), phic = mark("P", "IsPHIC"), hospital = mark("H", "IsHospital");
    c.Execute(QStringLiteral("UPDATE tbDailyReadersFee SET IsCash = %1, IsPHIC = %2, IsHospital = %3, ForPayment = "
                             "CASE WHEN COALESCE(%1, 0) <> 0 OR COALESCE(%2, 0) <> 0 OR COALESCE(%3, 0) <> 0 THEN 1 "
                             "ELSE tbDailyReadersFee.ForPayment END FROM (SELECT d.SeqNo AS SeqNo, "
                             "MAX(CASE WHEN b.IDNum IS NOT NULL THEN COALESCE(b.IsCash, 0) END) AS C, "
                             "MAX(CASE WHEN b.IDNum IS NOT NULL THEN COALESCE(b.IsPHIC, 0) END) AS P, "
                             "MAX(CASE WHEN b.IDNum IS NOT NULL THEN COALESCE(b.IsHospital, 0) END) AS H FROM tbDailyReadersFee d LEFT JOIN "
                             "BILLING.tbReadersFee b ON b.IDNum = d.IDNum AND b.ReaderID = d.ReaderID AND "
                             "(d.ItemID IS NULL OR b.ItemID = d.ItemID) WHERE d.IDNum IN (%4) AND %5 GROUP BY d.SeqNo) m "
                             "WHERE tbDailyReadersFee.SeqNo = m.SeqNo AND %6")
                  .arg(cash, phic, hospital, in, readersFeePendingSql(QStringLiteral("d")), pending),
              params);
  }
}

Recordset spUpdateDailyReadersFeeForPayment(Connection& c, const QVariantList& args) {
  markPatients(c, {codeArg(args, 0)});
  return {};
}

// The reader's withholding on a fee: the fee × the doctor's percent, exact,
// half-even to two decimals.
Currency readerTax(Currency fee, qint64 percentRaw) {
  const __int128 n = __int128(fee.raw()) * percentRaw;  // ten-thousandths × ten-thousandths of a percent
  const __int128 den = __int128(100) * 10000 * 100;     // to hundredths of a unit (cents) in ten-thousandths
  const bool negative = n < 0;
  const __int128 a = negative ? -n : n;
  __int128 q = a / den;
  const __int128 r = a % den;
  if (2 * r > den || (2 * r == den && (q & 1) != 0)) ++q;
  return Currency::fromRaw(qint64(negative ? -q : q) * 100);
}

// sp_Load_RFVoucherDetails('U', '') | ('A', voucher): the fees marked for
// payment on no live voucher (a cancelled voucher's with an empty voucher),
// each with the tax the reader's rate gives now; or a voucher's fees with the
// tax fixed when they were assigned. Both name sets are answered, and each
// fee's reading (IDNum, ItemID).
Recordset spLoadRFVoucherDetails(Connection& c, const QVariantList& args) {
  const bool assigned = codeArg(args, 0).toUpper() == QLatin1String("A");
  const QString columns = QStringLiteral(
      "SELECT r.Patient, r.SeqNo, r.ResultDate, r.ReaderID, "
      "TRIM(COALESCE(dr.LastName, '') || ', ' || COALESCE(dr.FirstName, '') || ' ' || "
      "COALESCE(dr.MiddleName, '')) AS Doctor, r.RefNum, r.ReadersFee, %1 AS Voucher, r.SC_PWD, "
      "r.VatRate, r.Tax, COALESCE(dr.WithholdingTax, 0) AS Rate, r.IDNum, COALESCE(r.ItemID, '') AS ItemID "
      "FROM tbDailyReadersFee r "
      "LEFT JOIN BUILD_FILE.tbCoDoctor dr ON dr.DoctorID = r.ReaderID ");
  // Pending: two parts, each read through the voucher's index: the fees on
  // no voucher among millions on vouchers, and the fees of cancelled ones.
  const auto rs =
      assigned
          ? c.OpenRecordset(columns.arg(QStringLiteral("r.Voucher")) +
                                QStringLiteral("WHERE r.Voucher = ? ORDER BY r.ResultDate, r.SeqNo"),
                            Params{codeArg(args, 1)})
          : c.OpenRecordset(QStringLiteral("SELECT * FROM (") + columns.arg(QStringLiteral("''")) +
                            QStringLiteral("WHERE (r.Voucher IS NULL OR r.Voucher = '') AND r.ForPayment <> 0 "
                                           "UNION ALL ") +
                            columns.arg(QStringLiteral("''")) +
                            QStringLiteral("JOIN AP a ON a.Voucher = r.Voucher AND a.Cancelled <> 0 "
                                           "WHERE r.ForPayment <> 0) u ORDER BY ResultDate, SeqNo"));
  QVector<db::Row> rows;
  for (const db::Row& r : rs.Rows()) {
    const Currency fee = Currency::fromVariant(r.at(6), true);
    const Currency tax = assigned ? Currency::fromVariant(r.at(10), true) : readerTax(fee, r.at(11).toLongLong());
    rows << db::Row{r.at(0), r.at(1), r.at(2), r.at(3), r.at(4), r.at(5), QVariant::fromValue(fee), r.at(7), r.at(8),
                    r.at(9), QVariant::fromValue(tax), r.at(2), r.at(3), r.at(5), QVariant::fromValue(fee), r.at(7),
                    r.at(12), r.at(13)};
  }
  return Recordset({QStringLiteral("Patient"), QStringLiteral("SeqNo"), QStringLiteral("ResultDate"),
                    QStringLiteral("ReaderID"), QStringLiteral("Doctor"), QStringLiteral("RefNum"),
                    QStringLiteral("ReadersFee"), QStringLiteral("Voucher"), QStringLiteral("SC_PWD"),
                    QStringLiteral("VatRate"), QStringLiteral("Tax"), QStringLiteral("ReceiptDate"),
                    QStringLiteral("DoctorID"), QStringLiteral("ReceiptNum"), QStringLiteral("Amount"),
                    QStringLiteral("PFVoucher"), QStringLiteral("IDNum"), QStringLiteral("ItemID")},
                   rows);
}

// sp_Update_RFVoucherDetails(SeqNo, NULL | voucher[, IDNum, ItemID,
// ReaderID, RefNum[, fee, tax]]): releases a readers' fee or assigns it to a
// readers'-fee voucher, its tax fixed then from the reader's rate. The
// upload numbers a day's pending fees anew, so an assignment that names the
// reading its list showed (patient, item, reader) is refused unless the fee
// of that number is still that reading. An assignment that gives the fee its
// list showed and the tax its voucher books (both needed, and amounts) is
// refused unless the locked fee is still that fee (the upload may change a
// pending fee after the list was loaded, or between the save's reading of it
// and its lock) and its tax at the reader's rate still that tax. Refuses a
// fee not on file, a fee on
// another live voucher (read without its lock: feeVoucherLive), a release from a voucher paid, posted or in a closed month, and a voucher of
// another kind (or a payables voucher that is no fee voucher), paid, posted,
// cancelled or in a closed month; every call is checked, in order, before
// any is written. Many calls read their fees a few hundred a statement, in
// key order and, on PostgreSQL, locked until the transaction ends: two saves
// taking one fee take it one after the other, and the later one sees where
// the earlier put it. The readers' fees list's lock comes first, so a day's
// posting and the assignment take turns.
void updateRFVoucherDetails(Connection& c, const QList<QVariantList>& calls) {
  const char* self = "sp_Update_RFVoucherDetails";
  lockReadersFeeList(c);
  struct Fee {
    QString voucher, refNum;
    Currency fee;
    qint64 rate = 0;
    QString idNum, itemID, readerID;
  };
  QHash<qint64, Fee> fees;
  QList<qint64> seqs;
  for (const QVariantList& a : calls) seqs << intOf(self, db::arg(a, 0));
  QList<qint64> sorted = seqs;
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  constexpr int kBatch = 400;
  for (qsizetype from = 0; from < sorted.size(); from += kBatch) {
    QStringList marks;
    Params params;
    for (qint64 seq : sorted.mid(from, kBatch)) {
      marks << QStringLiteral("?");
      params.add(QVariant(seq));
    }
    const auto rows = c.OpenRecordset(
        QStringLiteral("SELECT r.SeqNo, COALESCE(r.Voucher, ''), r.ReadersFee, COALESCE(dr.WithholdingTax, 0), "
                       "r.RefNum, r.IDNum, COALESCE(r.ItemID, ''), r.ReaderID FROM tbDailyReadersFee r "
                       "LEFT JOIN BUILD_FILE.tbCoDoctor dr ON dr.DoctorID = r.ReaderID "
                       "WHERE r.SeqNo IN (%1) ORDER BY r.SeqNo")
                .arg(marks.join(u',')) +
            lockedRows(c, QStringLiteral("r")),
        params);
    for (const db::Row& r : rows.Rows())
      fees.insert(r.at(0).toLongLong(), Fee{r.at(1).toString().trimmed(), r.at(4).toString().trimmed(),
                                            Currency::fromVariant(r.at(2), true), r.at(3).toLongLong(),
                                            r.at(5).toString().trimmed(), r.at(6).toString().trimmed(),
                                            r.at(7).toString().trimmed()});
  }
  // Each voucher checked once: released from, assigned to, found holding a fee.
  QSet<QString> releasable, assignable;
  QHash<QString, bool> otherLive;
  QHash<qint64, QString> writes;  // the voucher each fee ends on ("" released)
  QList<qint64> order;
  for (int i = 0; i < calls.size(); ++i) {
    const qint64 seq = seqs.at(i);
    const auto fee = fees.find(seq);
    if (calls.at(i).size() > 2) {
      const QVariantList& a = calls.at(i);
      const auto same = [](const QString& x, const QString& y) { return x.compare(y, Qt::CaseInsensitive) == 0; };
      if (fee == fees.end() || !same(fee->idNum, codeArg(a, 2)) || !same(fee->itemID, codeArg(a, 3)) ||
          !same(fee->readerID, codeArg(a, 4)))
        refuse(self, readersFeeMovedRefusal(codeArg(a, 5)));
    }
    if (fee == fees.end()) refuse(self, QStringLiteral("Readers' fee %1 is not on file.").arg(seq), errNotOnFile);
    const QString voucher = codeArg(calls.at(i), 1);
    const QString current = fee->voucher;
    if (calls.at(i).size() > 7) {
      const QString ref = codeArg(calls.at(i), 5).isEmpty() ? fee->refNum : codeArg(calls.at(i), 5);
      const Currency listed = neededMoneyWithinLimit(self, calls.at(i).at(6), QStringLiteral("The fee of %1").arg(ref));
      const Currency tax = neededMoneyWithinLimit(self, calls.at(i).at(7), QStringLiteral("The tax of %1").arg(ref));
      if (current.compare(voucher, Qt::CaseInsensitive) != 0) {
        if (listed != fee->fee) refuse(self, feeChangedRefusal(ref));
        if (tax != readerTax(fee->fee, fee->rate)) refuse(self, readersFeeChangedRefusal(fee->refNum));
      }
    }
    if (voucher.isEmpty()) {
      if (current.isEmpty()) continue;
      if (!releasable.contains(current.toUpper())) requireReleasable(c, self, current);
      releasable.insert(current.toUpper());
    } else {
      if (current.compare(voucher, Qt::CaseInsensitive) == 0) continue;  // already on it, its tax kept
      if (!current.isEmpty()) {
        if (!otherLive.contains(current.toUpper()))
          otherLive.insert(current.toUpper(), feeVoucherLive(c, current, false));
        if (otherLive.value(current.toUpper()))
          refuse(self, QStringLiteral("Readers' fee %1 is already on voucher %2.").arg(fee->refNum, current));
      }
      if (!assignable.contains(voucher.toUpper())) requireFeeVoucher(c, self, voucher, kFeeKindRF);
      assignable.insert(voucher.toUpper());
    }
    fee->voucher = voucher;
    if (!writes.contains(seq)) order << seq;
    writes.insert(seq, voucher);
  }
  QList<qint64> releases;
  for (qint64 seq : order)
    if (writes.value(seq).isEmpty()) releases << seq;
  for (qsizetype from = 0; from < releases.size(); from += kBatch) {
    QStringList marks;
    Params params;
    for (qint64 seq : releases.mid(from, kBatch)) {
      marks << QStringLiteral("?");
      params.add(QVariant(seq));
    }
    c.Execute(QStringLiteral("UPDATE tbDailyReadersFee SET Voucher = NULL WHERE SeqNo IN (%1)").arg(marks.join(u',')),
              params);
  }
  for (qint64 seq : order) {
    const QString& voucher = writes[seq];
    if (voucher.isEmpty()) continue;
    const Fee& fee = fees[seq];
    c.Execute(QStringLiteral("UPDATE tbDailyReadersFee SET Voucher = ?, Tax = ? WHERE SeqNo = ?"),
              Params{voucher, Params::money(readerTax(fee.fee, fee.rate)), seq});
  }
}

Recordset spUpdateRFVoucherDetails(Connection& c, const QVariantList& args) {
  updateRFVoucherDetails(c, {args});
  return {};
}

}  // namespace

Currency readersFeeTax(Currency fee, qint64 percentRaw) { return readerTax(fee, percentRaw); }

QString readersFeeMovedRefusal(const QString& refNum) {
  return QStringLiteral("Readers' fee %1 is no longer where the list shows it: load the pending fees again.").arg(refNum);
}

QString feeChangedRefusal(const QString& ref) {
  return QStringLiteral("The fee of %1 changed since the list was loaded: load the pending fees again.").arg(ref);
}

QString readersFeeChangedRefusal(const QString& refNum) {
  return QStringLiteral("Readers' fee %1 changed while the voucher was being saved; nothing was saved. Save again.")
      .arg(refNum);
}

void registerReadersFeeProcedures() {
  db::ProcedureRegistry::add(QStringLiteral("sp_Update_DailyReadersFee_ForPayment"), spUpdateDailyReadersFeeForPayment);
  db::ProcedureRegistry::addManyRows(QStringLiteral("sp_Update_DailyReadersFee_ForPayment"),
                                     [](Connection& c, const QList<QVariantList>& calls) {
                                       QStringList ids;
                                       for (const QVariantList& a : calls) ids << codeArg(a, 0);
                                       markPatients(c, ids);
                                     });
  db::ProcedureRegistry::add(QStringLiteral("sp_Load_RFVoucherDetails"), spLoadRFVoucherDetails,
                             db::CallAtomicity::RefusesBeforeWriting);
  db::ProcedureRegistry::add(QStringLiteral("sp_Update_RFVoucherDetails"), spUpdateRFVoucherDetails);
  db::ProcedureRegistry::addManyRows(QStringLiteral("sp_Update_RFVoucherDetails"), updateRFVoucherDetails);
}

}  // namespace orv::database
