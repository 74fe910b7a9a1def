#include "disbursements/CheckVoucherPosting.h"

#include "database/ListedKeys.h"
#include "database/Periods.h"
#include "platform/runtime/AppError.h"

namespace orv::disbursements {
namespace {
const QString kPostingTable = QStringLiteral("CDB");
const QString kPostingKey = QStringLiteral("CVNo");
const QString kPostingBook = QStringLiteral("CD");
}  // namespace

CheckVoucherPostingResult postCheckVouchers(db::Connection& c, const QStringList& cvNos, const QString& user) {
  CheckVoucherPostingResult result;
  if (cvNos.isEmpty()) return result;
  const QString list = database::jsonList(cvNos);
  db::Transaction t(c);
  database::lockHeaders(c, kPostingTable, kPostingKey, list);
  result.changed = database::updateListed(
      c, kPostingTable, kPostingKey,
      QStringLiteral("Posted = 1, PostedBy = ?, PostedDate = %1, RowVersion = RowVersion + 1").arg(c.dialect().now()),
      QStringLiteral("Posted = 0 AND Cancelled = 0"), {user}, list, {});
  t.commit();
  return result;
}

CheckVoucherPostingResult unpostCheckVouchers(db::Connection& c, const QStringList& cvNos, const QString& period) {
  CheckVoucherPostingResult result;
  if (cvNos.isEmpty()) return result;
  const QString list = database::jsonList(cvNos);
  db::Transaction t(c);
  try {
    database::requireOpenMonth(c, QStringLiteral("UnpostBatches"), kPostingBook, period);
  } catch (const AppError&) {
    if (database::isMonthOpen(c, kPostingBook, period)) throw;
    result.monthClosed = true;
    return result;
  }
  database::lockHeaders(c, kPostingTable, kPostingKey, list);
  result.changed = database::updateListed(c, kPostingTable, kPostingKey,
                                          QStringLiteral("Posted = 0, RowVersion = RowVersion + 1"),
                                          QStringLiteral("Posted = 1 AND Cancelled = 0 AND Period = ?"), {}, list,
                                          {period});
  t.commit();
  return result;
}

}  // namespace orv::disbursements
