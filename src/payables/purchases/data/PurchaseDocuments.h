#pragma once
// The voucher stamps on the purchase documents: a receipt or return of the
// inventory system (INVENTORY.tbInvRRHeader, by record number) or a
// delivery of the fixed-asset system (FIXEDASSET.tbFACAHeader, by delivery
// number) counts as taken up once its Voucher column is not empty.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"

namespace orv::purchases {

// Stamps the voucher on each record, inside the caller's open transaction
// (refused outside one). `source` is "IN" (receipts and returns) or "FA"
// (deliveries). The records are stamped in ascending order, so that two
// saves stamping overlapping documents take their locks in one order and
// never deadlock. Each record is stamped by one conditional UPDATE that
// writes only an empty stamp; when it changes no row the stamp is read:
// the same voucher passes (a document ticked twice), another voucher or a
// missing document is refused with its message, and the caller rolls its
// whole save back.
void stampPurchaseDocuments(db::Connection& c, const QString& source, const QStringList& records,
                            const QString& voucher);

// Empties the stamps naming the voucher: on every document, or on the given
// records only. Answers the number of documents released.
int releasePurchaseDocuments(db::Connection& c, const QString& voucher, const QStringList& records = {});

// The free-goods companion of an inventory document: the lowest posted,
// unstamped record of the same supplier, summary code and document number
// whose purchase type is the settings' free-goods type; 0 when none.
qint64 freeGoodsCompanion(db::Connection& c, const QString& summaryCode, const QString& supplierID,
                          const QString& transNum);

// Many record numbers as one bound value, and the condition that matches an
// integer record-number column against it ("H.RecordNumber " +
// recordsInSql(c)), whatever their number.
QVariant recordsParam(const QList<qint64>& records);
QString recordsInSql(const db::Connection& c);

// The headers of many inventory documents (every column), each with its
// free-goods companion as freeGoodsCompanion finds it for its document
// number (column FreeCompanion, Null for none), in one statement.
db::Recordset readInventoryHeaders(db::Connection& c, const QList<qint64>& records);

// What sp_Filter_Inv_Amount and the grouped amounts (by location or by
// classification, as `byLocation` says) answer for each of many inventory
// documents, read in one statement: `total` is RRTotal, `gross` is
// TotalNetCost, `groups` the grouped rows. A record without lines gets
// zeros and no groups.
struct PurchaseDocumentAmounts {
  Currency total, gross;
  db::Recordset groups;
};
QHash<qint64, PurchaseDocumentAmounts> purchaseDocumentAmounts(db::Connection& c, const QList<qint64>& records,
                                                               bool byLocation);

}  // namespace orv::purchases
