#include "bank/data/CheckStates.h"
#include "database/ProcedureSupport.h"
#include "payables/data/Payables.h"
#include "payables/data/VoucherBalances.h"
#include "payables/processing/data/ProcessingData.h"
#include "payables/purchases/data/PurchaseDocuments.h"
#include "database/Periods.h"
#include "platform/runtime/DateText.h"

namespace orv::database {
namespace {

// Cancels a voucher or credit memo: re-checked under the voucher's row lock
// (the lock every payment takes), so that a voucher is never both cancelled
// and paid, nor cancelled while a check stands staled by it; then flagged,
// its receipts, deliveries or return released, and a fee voucher's fees
// left where their day credits them (sp_Refresh_PaidFeesMovedBack).
db::Recordset spAPVCancel(db::Connection& c, const QVariantList& args) {
  const QString key = payables::voucherKey(textArg(args, 0));
  // A doctors' fee voucher's cancel rewrites upload batches: the upload's
  // lock comes before the voucher's, as in a day's post.
  if (db::ProcedureRegistry::find(QStringLiteral("sp_Lock_UploadForFeeVoucher")))
    c.Call(QStringLiteral("sp_Lock_UploadForFeeVoucher"), {key});
  const VoucherState s = lockVoucher(c, key);
  if (!s.exists) refuse("sp_APVCancel", QStringLiteral("Voucher does not exist."), errNotOnFile);
  if (s.cancelled) refuse("sp_APVCancel", QStringLiteral("Voucher was already cancelled."));
  if (s.posted) refuse("sp_APVCancel", QStringLiteral("Voucher was already posted."));
  if (!s.paid.isZero()) refuse("sp_APVCancel", QStringLiteral("Check has been prepared for the APVoucher."));
  const QString batch =
      c.Scalar(QStringLiteral("SELECT BATCH FROM AP WHERE Voucher = ?"), db::Params{s.voucher}).toString().trimmed();
  if (!batch.isEmpty())
    refuse("sp_APVCancel", QStringLiteral("This voucher was already adjusted using JV # %1.").arg(batch));
  const QString staled = bank::adjustedCheckCancelRefusal(c, QStringLiteral("AP"), s.voucher, s.voucher);
  if (!staled.isEmpty()) refuse("sp_APVCancel", staled);
  requireOpenMonth(c, QStringLiteral("sp_APVCancel"), QStringLiteral("AP"), s.period);
  if (c.Execute(QStringLiteral("UPDATE AP SET Cancelled = 1, RowVersion = RowVersion + 1 "
                               "WHERE Voucher = ? AND Cancelled = 0"),
                db::Params{s.voucher}) != 1)
    refuse("sp_APVCancel", QStringLiteral("Voucher was already cancelled."));
  purchases::releasePurchaseDocuments(c, s.voucher);
  // A doctors' fee voucher's fees wait again on the account their day
  // credits, where a day booked again after they were paid from another
  // account moved them from that one.
  if (db::ProcedureRegistry::find(QStringLiteral("sp_Refresh_PaidFeesMovedBack")))
    c.Call(QStringLiteral("sp_Refresh_PaidFeesMovedBack"), {s.voucher});
  return {};
}

// The voucher's payee with the sums of its invoices (advances left out):
// VendorID, Payee, Gross, VAT; no row for a missing voucher.
db::Recordset spLoadAPVendor(db::Connection& c, const QVariantList& args) {
  return c.OpenRecordset(
      QStringLiteral("SELECT a.VendorID AS VendorID, a.Payee AS Payee, "
                     "(SELECT SUM(i.Amount) FROM INVOICE i WHERE i.APVoucher = a.Voucher AND i.Source = 'AP' "
                     "AND COALESCE(i.Invoice, '') <> 'ADVANCES') AS Gross, "
                     "COALESCE((SELECT SUM(i.AmountVAT) FROM INVOICE i WHERE i.APVoucher = a.Voucher "
                     "AND i.Source = 'AP' AND COALESCE(i.Invoice, '') <> 'ADVANCES'), 0) AS VAT "
                     "FROM AP a WHERE a.Voucher = ?"),
      db::Params{payables::voucherKey(textArg(args, 0))});
}

// The voucher's movements by date: its set-up ("AP", the opening as credit:
// its beginning balance when it has one), then each live payment link
// (journal batches with their particulars, check vouchers with their check
// and payee). Credit less debit ends at the voucher's balance.
db::Recordset spLoadVoucherLedger(db::Connection& c, const QVariantList& args) {
  const QString v = payables::voucherKey(textArg(args, 0));
  const QString sql = QStringLiteral(
      "SELECT * FROM ("
      "SELECT 0 AS Seq, 'AP' AS Source, a.VoucherDate AS ReportDate, a.Payee AS Company, '' AS CheckNo, "
      "CAST(NULL AS DATE) AS CHKDATE, a.Payee AS Payee, CAST(0 AS BIGINT) AS Debit, %1 AS Credit, a.Voucher AS DocNo "
      "FROM AP a WHERE a.Voucher = ? "
      "UNION ALL "
      "SELECT 1, p.CVSeries, COALESCE(d.CVDate, j.BatchDate, r.BatchDate, b.BatchDate), "
      "COALESCE(j.Particular, r.Particular, b.Particular, ''), "
      "CASE WHEN p.CVSeries = 'CD' THEN COALESCE((SELECT MIN(ch.CheckNo) FROM CHECKS ch WHERE ch.CVNo = p.CVNo "
      "AND COALESCE(ch.Cancelled, 0) = 0), '') ELSE p.CVNo END, "
      "(SELECT MIN(ch.ChkDate) FROM CHECKS ch WHERE ch.CVNo = p.CVNo AND p.CVSeries = 'CD' "
      "AND COALESCE(ch.Cancelled, 0) = 0), COALESCE(d.Payee, ''), "
      "CAST(CASE WHEN p.Amount > 0 THEN p.Amount ELSE 0 END AS BIGINT), "
      "CAST(CASE WHEN p.Amount < 0 THEN -p.Amount ELSE 0 END AS BIGINT), p.CVNo "
      "FROM APCDB p LEFT JOIN CDB d ON p.CVSeries = 'CD' AND d.CVNo = p.CVNo "
      "LEFT JOIN JV j ON p.CVSeries = 'JV' AND j.Batch = p.CVNo "
      "LEFT JOIN AR r ON p.CVSeries = 'AR' AND r.Batch = p.CVNo "
      "LEFT JOIN CRB b ON p.CVSeries = 'CR' AND b.Batch = p.CVNo "
      "WHERE p.APVoucher = ? AND %2) x "
      "ORDER BY x.Seq, CASE WHEN x.ReportDate IS NULL THEN 0 ELSE 1 END, x.ReportDate, x.DocNo")
                          .arg(openingSql(QStringLiteral("a")), liveLinkSql(QStringLiteral("p")));
  return c.OpenRecordset(sql, db::Params{v, v});
}

// Records that a posted voucher is reversed by a JV batch (batch, period end
// "yyyy-MM-dd", voucher): sets BATCH and Date_Adjusted. The batch's header,
// lines and payables link are the journal's save, in the same transaction.
// Refuses what the adjustment refuses, tested again under the voucher's
// lock (a fee voucher among them: feeVoucherAdjustmentRefusal); the same
// batch again changes nothing further.
db::Recordset spPostAdjustedVoucher(db::Connection& c, const QVariantList& args) {
  const char* name = "sp_PostAdjustedVoucher";
  const QString batch = codeArg(args, 0);
  const QDate periodEnd = dateOrNull(name, db::arg(args, 1));
  const QString key = payables::voucherKey(textArg(args, 2));
  if (batch.isEmpty()) refuse(name, QStringLiteral("The batch number is required."));
  if (!periodEnd.isValid()) refuse(name, QStringLiteral("The period end is required."));
  const VoucherState s = lockVoucher(c, key);
  if (!s.exists) refuse(name, QStringLiteral("Voucher does not exists."), errNotOnFile);
  if (s.cancelled) refuse(name, QStringLiteral("Voucher was already cancelled."));
  if (!s.posted && isMonthOpen(c, QStringLiteral("AP"), s.period))
    refuse(name, QStringLiteral("Voucher is not yet posted."));
  const QString earlier =
      c.Scalar(QStringLiteral("SELECT BATCH FROM AP WHERE Voucher = ?"), db::Params{s.voucher}).toString().trimmed();
  if (!earlier.isEmpty() && earlier != batch)
    refuse(name, QStringLiteral("This voucher was already adjusted using JV # %1").arg(earlier));
  if (const QString fees = feeVoucherAdjustmentRefusal(s); !fees.isEmpty() && earlier.isEmpty()) refuse(name, fees);
  if (!c.Scalar(QStringLiteral("SELECT 1 FROM JV WHERE Batch = ? AND Cancelled = 0"), db::Params{batch}).isValid())
    refuse(name, QStringLiteral("Batch %1 is not on file.").arg(quoted(batch)));
  const auto others = c.OpenRecordset(
      QStringLiteral("SELECT p.CVSeries, p.CVNo FROM APCDB p WHERE p.APVoucher = ? "
                     "AND NOT (p.CVSeries = 'JV' AND p.CVNo = ?) AND %1")
          .arg(liveLinkSql(QStringLiteral("p"))),
      db::Params{s.voucher, batch});
  if (!others.Eof()) refuse(name, QStringLiteral("Check has been prepared for the APVoucher."));
  requireOpenMonth(c, QString::fromLatin1(name), QStringLiteral("JV"), dates::period(periodEnd));
  c.Execute(QStringLiteral("UPDATE AP SET BATCH = ?, Date_Adjusted = ?, RowVersion = RowVersion + 1 WHERE Voucher = ?"),
            db::Params{batch, periodEnd, s.voucher});
  return {};
}

}  // namespace

void registerProcessingProcedures() {
  db::ProcedureRegistry::add(QStringLiteral("sp_PostAdjustedVoucher"), spPostAdjustedVoucher,
                             db::CallAtomicity::RefusesBeforeWriting);
  db::ProcedureRegistry::add(QStringLiteral("sp_APVCancel"), spAPVCancel);
  db::ProcedureRegistry::add(QStringLiteral("sp_Load_APVendor"), spLoadAPVendor, db::CallAtomicity::RefusesBeforeWriting);
  db::ProcedureRegistry::add(QStringLiteral("sp_Load_VoucherLedger"), spLoadVoucherLedger,
                             db::CallAtomicity::RefusesBeforeWriting);
}

}  // namespace orv::database
