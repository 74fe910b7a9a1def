#pragma once
#include <QString>
#include <memory>

#include "payables/purchases/clsRR.h"

namespace orv::purchases {

// The documents waiting for a supplier voucher, each list a new collection
// of pending-document rows keyed "PU", "RS" or "FA" + the record number, in
// the order the procedures give them. Pending: posted and unstamped (a
// Null and an empty stamp alike).
class clsInventory {
 public:
  // The pending receipts whose supplier name, RR or document number begins
  // with the text; all of them for "".
  std::shared_ptr<clsRRs> GetPendingRR(const QString& text);
  std::shared_ptr<clsRRs> GetPendingRrBySupplier(const QString& supplierID);
  // A supplier's pending returns; their totals negative.
  std::shared_ptr<clsRRs> GetPendingReturnsBySupplier(const QString& supplierID);
  std::shared_ptr<clsRRs> GetPendingRrFromFixedAssetBySupplier(const QString& supplierID);
};

}  // namespace orv::purchases
