// The movements of one voucher's payable ledger other than its "BB" lines,
// derived from the voucher and its live payment links.
#include "payables/data/VoucherBalances.h"

namespace orv::database {

db::Recordset voucherMovements(db::Connection& c, const QString& voucher, const QDate& upTo) {
  const QString sql = QStringLiteral(
      "SELECT * FROM ("
      " SELECT a.VoucherDate AS ReportDate, 'AP' AS Source, a.Voucher AS Document,"
      "  COALESCE(a.Particular, '') AS Particulars,"
      "  CASE WHEN a.Amount < 0 THEN -a.Amount ELSE 0 END AS Debit,"
      "  CASE WHEN a.Amount > 0 THEN a.Amount ELSE 0 END AS Credit, 0 AS Ord, 0 AS SeqNo"
      " FROM AP a WHERE a.Voucher = ? AND a.Amount <> 0"
      "  AND NOT EXISTS (SELECT 1 FROM VouchersPayable bb WHERE bb.Voucher = a.Voucher AND bb.Source = 'BB')"
      " UNION ALL"
      // The paying document's date: joined once, not looked up for the
      // filter and again for the column.
      " SELECT COALESCE(d.CVDate, j.BatchDate, r.BatchDate, b.BatchDate),"
      "  p.CVSeries, p.CVNo, p.CVSeries || ' ' || p.CVNo,"
      "  CASE WHEN p.Amount > 0 THEN p.Amount ELSE 0 END,"
      "  CASE WHEN p.Amount < 0 THEN -p.Amount ELSE 0 END, 1, p.SeqNo"
      " FROM APCDB p"
      " LEFT JOIN CDB d ON p.CVSeries = 'CD' AND d.CVNo = p.CVNo"
      " LEFT JOIN JV j ON p.CVSeries = 'JV' AND j.Batch = p.CVNo"
      " LEFT JOIN AR r ON p.CVSeries = 'AR' AND r.Batch = p.CVNo"
      " LEFT JOIN CRB b ON p.CVSeries NOT IN ('CD', 'JV', 'AR') AND b.Batch = p.CVNo"
      " WHERE p.APVoucher = ? AND %1"
      ") m WHERE m.ReportDate <= ? ORDER BY m.ReportDate, m.Ord, m.Document, m.SeqNo")
                          .arg(liveLinkSql(QStringLiteral("p")));
  return c.OpenRecordset(sql, db::Params{voucher, voucher, upTo});
}

}  // namespace orv::database
