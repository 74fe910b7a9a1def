/*
 * Merges before deleting, so the records under mergeCode have moved by the time the payee itself
 * is deleted.
 */
#include "masters/payees/PayeeMerge.h"

namespace orv::masters {

void mergePayees(db::Connection& c, const QString& mergeCode, const QString& retainCode) {
  db::Transaction t(c);
  c.Call(QStringLiteral("sp_Maintenance_MergeVendors"), {mergeCode, retainCode});
  c.Call(QStringLiteral("sp_Maintenance_DeleteVendor"), {mergeCode});
  t.commit();
}

}  // namespace orv::masters
