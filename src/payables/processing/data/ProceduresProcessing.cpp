#include "database/ProcedureSupport.h"
#include "payables/data/Payables.h"
#include "payables/processing/data/ProcessingData.h"
#include "payables/purchases/data/PurchaseDocuments.h"
#include "database/Periods.h"

namespace orv::database {
namespace {

// Cancels a voucher or credit memo: re-checked under the voucher's row lock
// (the lock every payment takes), so that a voucher is never both cancelled
// and paid; then flagged, its receipts, deliveries or return released.
db::Recordset spAPVCancel(db::Connection& c, const QVariantList& args) {
  const QString key = payables::voucherKey(textArg(args, 0));
  const VoucherState s = lockVoucher(c, key);
  if (!s.exists) refuse("sp_APVCancel", QStringLiteral("Voucher does not exist."), errNotOnFile);
  if (s.cancelled) refuse("sp_APVCancel", QStringLiteral("Voucher was already cancelled."));
  if (s.posted) refuse("sp_APVCancel", QStringLiteral("Voucher was already posted."));
  if (!s.paid.isZero()) refuse("sp_APVCancel", QStringLiteral("Check has been prepared for the APVoucher."));
  const QString batch =
      c.Scalar(QStringLiteral("SELECT BATCH FROM AP WHERE Voucher = ?"), db::Params{s.voucher}).toString().trimmed();
  if (!batch.isEmpty())
    refuse("sp_APVCancel", QStringLiteral("This voucher was already adjusted using JV # %1.").arg(batch));
  requireOpenMonth(c, QStringLiteral("sp_APVCancel"), QStringLiteral("AP"), s.period);
  if (c.Execute(QStringLiteral("UPDATE AP SET Cancelled = 1, RowVersion = RowVersion + 1 "
                               "WHERE Voucher = ? AND Cancelled = 0"),
                db::Params{s.voucher}) != 1)
    refuse("sp_APVCancel", QStringLiteral("Voucher was already cancelled."));
  purchases::releasePurchaseDocuments(c, s.voucher);
  return {};
}

}  // namespace

void registerProcessingProcedures() {
  db::ProcedureRegistry::add(QStringLiteral("sp_APVCancel"), spAPVCancel);
}

}  // namespace orv::database
