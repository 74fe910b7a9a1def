/*
 * Lists vouchers for posting or unposting and hands the chosen ones to the shared postListed and
 * unpostListed, which work on the table and key column named here.
 */
#include "payables/processing/VoucherPosting.h"

#include "database/ListedKeys.h"

namespace orv::payables {
namespace {
const QString kAPPostingTable = QStringLiteral("AP");
const QString kAPPostingKey = QStringLiteral("Voucher");
const QString kAPPostingBook = QStringLiteral("AP");
}  // namespace

QList<PostingListRow> vouchersToPost(db::Connection& c, bool post, const QString& period) {
  // A month's posted vouchers come by IX(Period): SQLite would otherwise walk
  // every posted voucher by the index it keeps for the unposted ones.
  const bool byMonth = !post && !c.isPostgres();
  // The unary plus leaves the value of A.Posted unchanged but keeps SQLite from using an index on
  // that column.
  QString sql = QStringLiteral(
                    "SELECT A.Voucher, A.VoucherDate, A.Payee, A.Amount, A.Particular, A.FromRR, "
                    "COALESCE(NULLIF(B.PrintVoucher, ''), A.Voucher) AS DisplayVoucher "
                    "FROM AP A LEFT JOIN AP2 B ON B.Voucher = A.Voucher WHERE A.Cancelled = 0 AND %1A.Posted = ?")
                    .arg(byMonth ? QStringLiteral("+") : QString());
  // Post mode looks for Posted = 0 and ignores the period; unpost mode looks for 1 and binds the
  // period second, in the order of the placeholders.
  db::Params params{post ? 0 : 1};
  if (!post) {
    sql += QStringLiteral(" AND A.Period = ?");
    params.add(period);
  }
  // The CASE gives undated vouchers 0 and dated ones 1, so they come first whichever way the
  // database sorts nulls.
  sql += QStringLiteral(" ORDER BY CASE WHEN A.VoucherDate IS NULL THEN 0 ELSE 1 END, A.VoucherDate, A.Voucher DESC ") +
         c.dialect().limit(5000);
  QList<PostingListRow> out;
  for (auto rs = c.OpenRecordset(sql, params); !rs.Eof(); rs.MoveNext()) {
    PostingListRow r;
    r.voucher = rs.Text(QStringLiteral("Voucher"));
    r.displayVoucher = rs.Text(QStringLiteral("DisplayVoucher"));
    r.voucherDate = rs.Date(QStringLiteral("VoucherDate"));
    r.payee = rs.Text(QStringLiteral("Payee"));
    // Kept beside the amount so that a missing amount can be told from zero.
    r.amountNull = rs.IsNull(QStringLiteral("Amount"));
    r.amount = rs.Money(QStringLiteral("Amount"));
    r.particular = rs.Text(QStringLiteral("Particular"));
    r.fromRR = rs.Bool(QStringLiteral("FromRR"));
    out << r;
  }
  return out;
}

VoucherPostingResult postVouchers(db::Connection& c, const QStringList& vouchers, const QString& user) {
  return database::postListed(c, kAPPostingTable, kAPPostingKey, vouchers, user);
}

// Unlike posting, this passes the book and period, which the open-month test needs.
VoucherPostingResult unpostVouchers(db::Connection& c, const QStringList& vouchers, const QString& period) {
  return database::unpostListed(c, kAPPostingTable, kAPPostingKey, kAPPostingBook, vouchers, period);
}

}  // namespace orv::payables
