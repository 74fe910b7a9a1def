#include "database/WithholdingBase.h"

#include "platform/db/Connection.h"

namespace orv::database {

QString cdWithholdingBaseSql(const QString& w) {
  return QStringLiteral("(COALESCE(%1.GROSS, 0) - COALESCE(%1.VAT, 0))").arg(w);
}

QString apWithholdingBaseSql(const QString& w) {
  return QStringLiteral(
             "(COALESCE(%1.Gross, 0) - COALESCE((SELECT MAX(COALESCE(vi.AmountVAT, 0) + CASE WHEN vi.SourceType = 'FA'"
             " THEN 0 ELSE COALESCE(vi.AmountDiscount, 0) END)"
             " FROM INVOICE vi WHERE vi.APVoucher = %1.Voucher AND vi.Source = 'AP' AND vi.SeqNo = %1.SeqNo), 0))")
      .arg(w);
}

QString cdWithholdingCountsSql(const QString& w) {
  return QStringLiteral("(TRIM(COALESCE(%1.TaxCODE, '')) <> '' OR COALESCE(%1.WHELD, 0) <> 0)").arg(w);
}

QString apWithholdingCountsSql(const QString& w) {
  return QStringLiteral("(TRIM(COALESCE(%1.TaxCode, '')) <> '' OR COALESCE(%1.Amount, 0) <> 0)").arg(w);
}

QString withholdingRowAccountSql(const QString& w, const QString& t) {
  return QStringLiteral("COALESCE(NULLIF(%1.Acct, ''), NULLIF(%2.GLCode, ''),"
                        " (SELECT ya.WTax FROM SYS ya ORDER BY ya.SysID LIMIT 1))")
      .arg(w, t);
}

QString withholdingAccountsSql() {
  return QStringLiteral(
      "(SELECT g.GLCode FROM WTAXCODE g WHERE g.GLCode IS NOT NULL UNION SELECT y.WTax FROM SYS y"
      " UNION SELECT y.EWTax FROM SYS y UNION SELECT wa.Acct FROM WTAX wa WHERE wa.Acct IS NOT NULL"
      " UNION SELECT aa.Acct FROM APWTAX aa WHERE aa.Acct IS NOT NULL)");
}

QString cdWithholdingVoidsSql() {
  return QStringLiteral(
      "(SELECT k.CVNo AS CVNo, MIN(j.Batch) AS VoidBatch, MIN(j.BatchDate) AS VoidDate, MIN(j.Period) AS VoidPeriod"
      " FROM CHECKS k JOIN JV j ON j.Batch = k.Batch"
      " WHERE k.AdjustBook = 'JV' AND k.Cancelled = 0 AND COALESCE(k.CVNo, '') <> '' AND j.Cancelled = 0"
      " AND EXISTS (SELECT 1 FROM JVDT vl WHERE vl.Batch = j.Batch AND vl.Debit <> 0 AND vl.Code IN %1)"
      " GROUP BY k.CVNo)").arg(withholdingAccountsSql());
}

QString cdWithholdingRowsSql(WithholdingSpan span) {
  const QString voids = cdWithholdingVoidsSql();
  if (span == WithholdingSpan::CheckVouchers)
    return QStringLiteral(
               "(SELECT w.CVNO, w.ROWID, w.VENDORID, w.TaxCODE, w.RATE, w.VATRATE, w.GROSS, w.VAT, w.WHELD, w.Acct,"
               " h.CVDate AS EventDate, h.Period AS EventPeriod FROM WTAX w JOIN CDB h ON h.CVNo = w.CVNO"
               " WHERE h.Cancelled = 0 AND h.CVNo >= ? AND h.CVNo <= ?"
               " AND NOT EXISTS (SELECT 1 FROM %1 vd WHERE vd.CVNo = h.CVNo))")
        .arg(voids);
  const bool months = span == WithholdingSpan::Periods;
  const QString own = months ? QStringLiteral("h.Period") : QStringLiteral("h.CVDate");
  const QString undone = months ? QStringLiteral("vd.VoidPeriod") : QStringLiteral("vd.VoidDate");
  return QStringLiteral(
             "(SELECT w.CVNO, w.ROWID, w.VENDORID, w.TaxCODE, w.RATE, w.VATRATE, w.GROSS, w.VAT, w.WHELD, w.Acct,"
             " h.CVDate AS EventDate, h.Period AS EventPeriod"
             " FROM WTAX w JOIN CDB h ON h.CVNo = w.CVNO LEFT JOIN %1 vd ON vd.CVNo = h.CVNo"
             " WHERE h.Cancelled = 0 AND %2 >= ? AND %2 <= ? AND (vd.CVNo IS NULL OR %3 < ? OR %3 > ?)"
             " UNION ALL"
             " SELECT w.CVNO, w.ROWID, w.VENDORID, w.TaxCODE, w.RATE, w.VATRATE, -w.GROSS, -w.VAT, -w.WHELD, w.Acct,"
             " vd.VoidDate, vd.VoidPeriod"
             " FROM WTAX w JOIN CDB h ON h.CVNo = w.CVNO JOIN %1 vd ON vd.CVNo = h.CVNo"
             " WHERE h.Cancelled = 0 AND %3 >= ? AND %3 <= ? AND (%2 < ? OR %2 > ?))")
      .arg(voids, own, undone);
}

void keepCreditedWithholdingAccount(db::Connection& c, WithholdingDocument kind, const QString& document) {
  const bool voucher = kind == WithholdingDocument::Voucher;
  const QString rows = voucher ? QStringLiteral("APWTAX") : QStringLiteral("WTAX");
  const QString key = voucher ? QStringLiteral("Voucher") : QStringLiteral("CVNO");
  const QString code = voucher ? QStringLiteral("TaxCode") : QStringLiteral("TaxCODE");
  const QString lines = voucher ? QStringLiteral("APDT") : QStringLiteral("CDBDT");
  const QString lineKey = voucher ? QStringLiteral("Voucher") : QStringLiteral("CVNo");
  const db::Recordset credited = c.OpenRecordset(
      QStringLiteral("SELECT DISTINCT TRIM(l.Code) FROM %1 l WHERE l.%2 = ? AND COALESCE(l.Credit, 0) <> 0 AND "
                     "l.Code IN %3")
          .arg(lines, lineKey, withholdingAccountsSql()),
      db::Params{document});
  if (credited.RecordCount() != 1) return;
  const QString account = credited.Text(0);
  c.Execute(QStringLiteral("UPDATE %1 SET Acct = ? WHERE %2 = ? AND COALESCE(Acct, '') = '' AND ? <> "
                           "TRIM(COALESCE((SELECT NULLIF(TRIM(t.GLCode), '') FROM WTAXCODE t WHERE t.TaxCode = %1.%3), "
                           "(SELECT y.WTax FROM SYS y ORDER BY y.SysID LIMIT 1), ''))")
                .arg(rows, key, code),
            db::Params{account, document, account});
}

}  // namespace orv::database
