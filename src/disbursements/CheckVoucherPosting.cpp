/*
 * Posts and unposts listed check vouchers by handing the shared listed-key routines the table CDB
 * and its key CVNo; unposting also names the book CD for its month test.
 */
#include "disbursements/CheckVoucherPosting.h"

#include "database/ListedKeys.h"

namespace orv::disbursements {

CheckVoucherPostingResult postCheckVouchers(db::Connection& c, const QStringList& cvNos, const QString& user) {
  return database::postListed(c, QStringLiteral("CDB"), QStringLiteral("CVNo"), cvNos, user);
}

CheckVoucherPostingResult unpostCheckVouchers(db::Connection& c, const QStringList& cvNos, const QString& period) {
  return database::unpostListed(c, QStringLiteral("CDB"), QStringLiteral("CVNo"), QStringLiteral("CD"), cvNos, period);
}

}  // namespace orv::disbursements
