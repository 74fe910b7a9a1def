/*
 * Stamps a voucher as approved in one transaction: locks first, then the tests on the locked
 * state, then a guarded UPDATE and the commit, with each refusal thrown before that commit.
 */
#include "payables/processing/VoucherApproval.h"

#include "database/ProcedureSupport.h"
#include "payables/data/Payables.h"
#include "payables/processing/data/ProcessingData.h"

namespace orv::payables {

void approveVoucher(db::Connection& c, const QString& voucher, const QString& user) {
  const QString key = voucherKey(voucher);
  db::Transaction t(c);
  // What other subsystems keep on the voucher is held first, in the order
  // their saves take it, then the voucher.
  database::holdForApproval(c, key);
  const database::VoucherState s = database::lockVoucher(c, key);
  const auto refused = [](const QString& text, ErrorNumber number) {
    throw AppError(number, AppError::location(QStringLiteral("payables"), QStringLiteral("approveVoucher")), text);
  };
  if (!s.exists)
    refused(QStringLiteral("Voucher No. '%1'  is not found on file.").arg(key), errNotOnFile);
  if (s.cancelled) refused(QStringLiteral("AP Voucher was already cancelled!"), errRefused);
  if (const QString refusal = database::approvalRefusal(c, s); !refusal.isEmpty()) refused(refusal, errRefused);
  // The dialect's now() is spliced in as SQL text, not bound, so the database works out the time.
  // RowVersion rises on a repeated approval too.
  const int changed = c.Execute(
      QStringLiteral("UPDATE AP SET ApprovedDate = %1, ApprovedBy = ?, RowVersion = RowVersion + 1 "
                     "WHERE Voucher = ? AND Cancelled = 0")
          .arg(c.dialect().now()),
      db::Params{user, s.voucher});
  // The UPDATE matches no row once Cancelled is set, hence the same text as the test above.
  if (changed != 1) refused(QStringLiteral("AP Voucher was already cancelled!"), errRefused);
  t.commit();
}

}  // namespace orv::payables
