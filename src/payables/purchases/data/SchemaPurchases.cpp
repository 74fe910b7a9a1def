// The indexes the purchase documents' lists and look-ups read: the
// suppliers by the beginning of their names, the receipts by the
// beginning of their RR and document numbers, and the pending documents of
// a supplier by kind.
#include "payables/purchases/data/PurchasesData.h"

namespace orv::schema::detail {

void appendPurchaseSteps(QList<Step>& steps) {
  Step s;
  s.version = 1300;
  s.title = QStringLiteral("Purchase documents: supplier names and pending documents");
  s.addIndexes << prefixIndex(QStringLiteral("INVENTORY.tbInvSupplier"), QStringLiteral("SupplierName"))
               << prefixIndex(QStringLiteral("FIXEDASSET.tbFASupplier"), QStringLiteral("SupplierName"))
               << prefixIndex(QStringLiteral("FIXEDASSET.tbFASupplier"), QStringLiteral("SupplierID"))
               << prefixIndex(QStringLiteral("INVENTORY.tbInvRRHeader"), QStringLiteral("RRNumber"))
               << prefixIndex(QStringLiteral("INVENTORY.tbInvRRHeader"), QStringLiteral("TransNum"));
  // A supplier's documents of one kind, and the free-goods companion by its
  // document number.
  Index bySupplier;
  bySupplier.columns = QStringList{QStringLiteral("SupplierID"), QStringLiteral("SummaryCode"),
                                   QStringLiteral("TransNum"), QStringLiteral("RecordNumber")};
  s.addIndexes << qMakePair(QStringLiteral("INVENTORY.tbInvRRHeader"), bySupplier);
  // Every pending document: posted, of a kind, unstamped.
  Index pending;
  pending.columns = QStringList{QStringLiteral("Status"), QStringLiteral("SummaryCode"), QStringLiteral("Voucher")};
  s.addIndexes << qMakePair(QStringLiteral("INVENTORY.tbInvRRHeader"), pending);
  Index deliveries;
  deliveries.columns = QStringList{QStringLiteral("Voucher")};
  s.addIndexes << qMakePair(QStringLiteral("FIXEDASSET.tbFACAHeader"), deliveries);
  steps << s;

  // The pending documents alone: the lists of every pending receipt and of
  // a supplier's read only the documents still waiting for a voucher, in
  // record order, however many have been taken up.
  Step p;
  p.version = 1301;
  p.title = QStringLiteral("Purchase documents: pending documents only");
  const QString waiting = QStringLiteral("Status = 'P' AND COALESCE(Voucher, '') = ''");
  Index pendingByKind;
  pendingByKind.columns = QStringList{QStringLiteral("SummaryCode"), QStringLiteral("RecordNumber")};
  pendingByKind.where = waiting;
  Index pendingBySupplier;
  pendingBySupplier.columns =
      QStringList{QStringLiteral("SupplierID"), QStringLiteral("SummaryCode"), QStringLiteral("RecordNumber")};
  pendingBySupplier.where = waiting;
  p.addIndexes << qMakePair(QStringLiteral("INVENTORY.tbInvRRHeader"), pendingByKind)
               << qMakePair(QStringLiteral("INVENTORY.tbInvRRHeader"), pendingBySupplier);
  steps << p;
}

}  // namespace orv::schema::detail
