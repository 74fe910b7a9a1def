#include "payables/purchases/data/PurchaseDocuments.h"

#include <algorithm>

#include "payables/purchases/data/PurchasesData.h"
#include "platform/runtime/AppError.h"

namespace orv::purchases {

namespace {

[[noreturn]] void stampRefuse(const QString& message, ErrorNumber number = errRefused) {
  throw AppError(number, AppError::location(QStringLiteral("PurchaseDocuments"), QStringLiteral("stampPurchaseDocuments")),
                 message);
}

// A record number of the inventory system, or -1 when the text is none.
qint64 stampRecordNumber(const QString& text) {
  bool ok = false;
  const qint64 n = text.trimmed().toLongLong(&ok);
  return ok ? n : -1;
}

void stampInventory(db::Connection& c, qint64 record, const QString& voucher) {
  const int changed = c.Execute(QStringLiteral("UPDATE INVENTORY.tbInvRRHeader SET Voucher = ? "
                                               "WHERE RecordNumber = ? AND COALESCE(Voucher, '') = ''"),
                                db::Params{voucher, record});
  if (changed == 1) return;
  const db::Recordset rs = c.OpenRecordset(
      QStringLiteral("SELECT Voucher, SummaryCode FROM INVENTORY.tbInvRRHeader WHERE RecordNumber = ?"),
      db::Params{record});
  if (rs.Eof()) stampRefuse(QStringLiteral("Document %1 is no longer on file.").arg(record), errNotOnFile);
  const QString stamped = rs.Text(QStringLiteral("Voucher")).trimmed();
  if (stamped.compare(voucher.trimmed(), Qt::CaseInsensitive) == 0) return;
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
  if (c.TransactionLevel() == 0)
    stampRefuse(QStringLiteral("Purchase documents are stamped only inside the voucher's save."), errInvalidArgument);
  if (voucher.trimmed().isEmpty()) stampRefuse(QStringLiteral("There is no voucher number to stamp."), errInvalidArgument);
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
    if (n < 0) stampRefuse(QStringLiteral("Document %1 is no longer on file.").arg(r.trimmed()), errNotOnFile);
    numbers << n;
  }
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  for (qint64 n : numbers) stampInventory(c, n, voucher);
}

int releasePurchaseDocuments(db::Connection& c, const QString& voucher, const QStringList& records) {
  const QString v = voucher.trimmed();
  if (v.isEmpty()) return 0;
  if (records.isEmpty())
    return c.Execute(QStringLiteral("UPDATE INVENTORY.tbInvRRHeader SET Voucher = NULL WHERE Voucher = ?"), db::Params{v}) +
           c.Execute(QStringLiteral("UPDATE FIXEDASSET.tbFACAHeader SET Voucher = NULL WHERE Voucher = ?"), db::Params{v});
  int released = 0;
  for (const QString& r : records) {
    const qint64 n = stampRecordNumber(r);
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
  return c
      .Scalar(QStringLiteral("SELECT MIN(RecordNumber) FROM INVENTORY.tbInvRRHeader WHERE SupplierID = ? AND "
                             "SummaryCode = ? AND TransNum = ? AND Status = 'P' AND COALESCE(Voucher, '') = '' "
                             "AND PU_ID = ?"),
              db::Params{supplierID.trimmed(), summaryCode.trimmed(), transNum, database::freeGoodsPurchaseType(c)})
      .toLongLong();
}

}  // namespace orv::purchases
