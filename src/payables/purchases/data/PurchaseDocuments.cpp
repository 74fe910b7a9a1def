/*
 * Marks purchase documents as taken up by a voucher, takes the marks off again, and reads
 * inventory headers in bulk. Stamping goes from stampPurchaseDocuments, which cleans and orders
 * the list, to one helper call per document, and a refusal leaves as an AppError for the caller's
 * transaction to undo. Releasing matches on the voucher text, so it touches only documents that
 * carry that voucher. The bulk read joins recordsInSql, which supplies the condition, with
 * recordsParam, which supplies the one value bound to it; the two must change together.
 */
#include "payables/purchases/data/PurchaseDocuments.h"

#include <algorithm>

#include "payables/purchases/data/PurchasesData.h"
#include "platform/runtime/AppError.h"

namespace orv::purchases {

namespace {

// The error location names stampPurchaseDocuments even when a helper refuses, so a refusal reads
// the same whichever step raised it.
[[noreturn]] void stampRefuse(const QString& message, ErrorNumber number = errRefused) {
  throw AppError(number, AppError::location(QStringLiteral("PurchaseDocuments"), QStringLiteral("stampPurchaseDocuments")),
                 message);
}

// A record number of the inventory system, or -1 when the text is none.
qint64 stampRecordNumber(const QString& text) {
  // The whole trimmed text must be a number: " 1010 " gives 1010, "10A" gives -1. A negative text
  // comes back negative, so callers test for below zero and not for -1 alone.
  bool ok = false;
  const qint64 n = text.trimmed().toLongLong(&ok);
  return ok ? n : -1;
}

void stampInventory(db::Connection& c, qint64 record, const QString& voucher) {
  const int changed = c.Execute(QStringLiteral("UPDATE INVENTORY.tbInvRRHeader SET Voucher = ? "
                                               "WHERE RecordNumber = ? AND COALESCE(Voucher, '') = ''"),
                                db::Params{voucher, record});
  // The UPDATE tests and writes the stamp in one statement, so its row count decides, with no gap
  // between a check and a write. The reads below only find out why nothing changed.
  if (changed == 1) return;
  const db::Recordset rs = c.OpenRecordset(
      QStringLiteral("SELECT Voucher, SummaryCode FROM INVENTORY.tbInvRRHeader WHERE RecordNumber = ?"),
      db::Params{record});
  if (rs.Eof()) stampRefuse(QStringLiteral("Document %1 is no longer on file.").arg(record), errNotOnFile);
  const QString stamped = rs.Text(QStringLiteral("Voucher")).trimmed();
  if (stamped.compare(voucher.trimmed(), Qt::CaseInsensitive) == 0) return;
  // Both branches refuse; the summary code only chooses the wording, credited for a return and
  // processed for an invoice.
  if (rs.Text(QStringLiteral("SummaryCode")).trimmed().compare(QStringLiteral("RS"), Qt::CaseInsensitive) == 0)
    stampRefuse(QStringLiteral("This return (Record Number: %1) was already credited by %2.").arg(record).arg(stamped));
  stampRefuse(QStringLiteral("This invoice (Record Number: %1) was already processed in a previous voucher (%2).")
                  .arg(record)
                  .arg(stamped));
}

void stampDelivery(db::Connection& c, const QString& delivery, const QString& voucher) {
  const int changed = c.Execute(QStringLiteral("UPDATE FIXEDASSET.tbFACAHeader SET Voucher = ? "
                                               "WHERE CANum = ? AND COALESCE(Voucher, '') = ''"),
                                db::Params{voucher, delivery});
  if (changed == 1) return;
  const db::Recordset rs =
      c.OpenRecordset(QStringLiteral("SELECT Voucher FROM FIXEDASSET.tbFACAHeader WHERE CANum = ?"), db::Params{delivery});
  if (rs.Eof()) stampRefuse(QStringLiteral("Document %1 is no longer on file.").arg(delivery), errNotOnFile);
  const QString stamped = rs.Text(QStringLiteral("Voucher")).trimmed();
  if (stamped.compare(voucher.trimmed(), Qt::CaseInsensitive) == 0) return;
  stampRefuse(QStringLiteral("This invoice (Delivery: %1) was already processed in a previous voucher (%2).")
                  .arg(delivery, stamped));
}

}  // namespace

void stampPurchaseDocuments(db::Connection& c, const QString& source, const QStringList& records,
                            const QString& voucher) {
  // Stamps are written one document at a time, so a refusal at the third leaves two already
  // written. Only the caller's rollback takes those back, hence the demand for an open
  // transaction.
  if (c.TransactionLevel() == 0)
    stampRefuse(QStringLiteral("Purchase documents are stamped only inside the voucher's save."), errInvalidArgument);
  if (voucher.trimmed().isEmpty()) stampRefuse(QStringLiteral("There is no voucher number to stamp."), errInvalidArgument);
  // Any source other than "FA" falls through to the inventory branch, where each entry must read
  // as a record number.
  if (source == QLatin1String("FA")) {
    QStringList deliveries;
    for (const QString& r : records)
      if (!r.trimmed().isEmpty()) deliveries << r.trimmed();
    std::sort(deliveries.begin(), deliveries.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    deliveries.removeDuplicates();
    for (const QString& d : deliveries) stampDelivery(c, d, voucher);
    return;
  }
  QList<qint64> numbers;
  for (const QString& r : records) {
    if (r.trimmed().isEmpty()) continue;
    const qint64 n = stampRecordNumber(r);
    // The whole list is read before the first stamp, so an unreadable number is refused with
    // nothing written.
    if (n < 0) stampRefuse(QStringLiteral("Document %1 is no longer on file.").arg(r.trimmed()), errNotOnFile);
    numbers << n;
  }
  // Sorted as numbers, 9 comes before 10, which a text sort would reverse. std::unique drops only
  // neighbouring repeats, so it depends on this sort.
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  for (qint64 n : numbers) stampInventory(c, n, voucher);
}

int releasePurchaseDocuments(db::Connection& c, const QString& voucher, const QStringList& records) {
  const QString v = voucher.trimmed();
  if (v.isEmpty()) return 0;
  // An empty list means every document of the voucher, not none. A caller that has narrowed its
  // list down to nothing must not call this.
  if (records.isEmpty())
    return c.Execute(QStringLiteral("UPDATE INVENTORY.tbInvRRHeader SET Voucher = NULL WHERE Voucher = ?"), db::Params{v}) +
           c.Execute(QStringLiteral("UPDATE FIXEDASSET.tbFACAHeader SET Voucher = NULL WHERE Voucher = ?"), db::Params{v});
  int released = 0;
  for (const QString& r : records) {
    const qint64 n = stampRecordNumber(r);
    // No source is passed, so each entry is tried against both tables: "1010" as a record number
    // and as a delivery number, "CA-7" as a delivery number only. The voucher condition keeps
    // documents of other vouchers untouched.
    if (n >= 0)
      released += c.Execute(
          QStringLiteral("UPDATE INVENTORY.tbInvRRHeader SET Voucher = NULL WHERE Voucher = ? AND RecordNumber = ?"),
          db::Params{v, n});
    released += c.Execute(QStringLiteral("UPDATE FIXEDASSET.tbFACAHeader SET Voucher = NULL WHERE Voucher = ? AND CANum = ?"),
                          db::Params{v, r.trimmed()});
  }
  return released;
}

qint64 freeGoodsCompanion(db::Connection& c, const QString& summaryCode, const QString& supplierID,
                          const QString& transNum) {
  // MIN over no rows still answers one row holding Null, which toLongLong turns into 0.
  return c
      .Scalar(QStringLiteral("SELECT MIN(RecordNumber) FROM INVENTORY.tbInvRRHeader WHERE SupplierID = ? AND "
                             "SummaryCode = ? AND TransNum = ? AND Status = 'P' AND COALESCE(Voucher, '') = '' "
                             "AND PU_ID = ?"),
              db::Params{supplierID.trimmed(), summaryCode.trimmed(), transNum, database::freeGoodsPurchaseType(c)})
      .toLongLong();
}

QVariant recordsParam(const QList<qint64>& records) {
  QStringList keys;
  for (qint64 r : records) keys << QString::number(r);
  // Records 3 and 7 become the text [3,7]; an empty list becomes [], which matches no record.
  return QString(QStringLiteral("[") + keys.join(u',') + u']');
}

QString recordsInSql(const db::Connection& c) {
  return c.isPostgres() ? QStringLiteral("= ANY (ARRAY(SELECT CAST(e.value AS BIGINT) FROM "
                                         "json_array_elements_text(CAST(? AS json)) AS e(value)))")
                        : QStringLiteral("IN (SELECT e.value FROM json_each(?) AS e)");
}

db::Recordset readInventoryHeaders(db::Connection& c, const QList<qint64>& records) {
  // The same trimmed supplier and summary code, compared as the columns
  // compare a bound value.
  const QString same = c.isPostgres() ? QStringLiteral("CAST(TRIM(H.%1) AS citext)") : QStringLiteral("TRIM(H.%1)");
  // The placeholders are bound in the order they stand in the text: the purchase type inside the
  // subquery first, the record list last. No row order is asked for, so callers must find a header
  // by its RecordNumber and not by its place in the list.
  return c.OpenRecordset(
      QStringLiteral("SELECT H.*, (SELECT MIN(F.RecordNumber) FROM INVENTORY.tbInvRRHeader F WHERE F.SupplierID = %1 "
                     "AND F.SummaryCode = %2 AND F.TransNum = H.TransNum AND F.Status = 'P' "
                     "AND COALESCE(F.Voucher, '') = '' AND F.PU_ID = ?) AS FreeCompanion "
                     "FROM INVENTORY.tbInvRRHeader H WHERE H.RecordNumber %3")
          .arg(same.arg(QStringLiteral("SupplierID")), same.arg(QStringLiteral("SummaryCode")), recordsInSql(c)),
      db::Params{database::freeGoodsPurchaseType(c), recordsParam(records)});
}

}  // namespace orv::purchases
