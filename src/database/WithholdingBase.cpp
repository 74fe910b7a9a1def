/*
 * Builds the SQL that withholding papers share; except for keepCreditedWithholdingAccount, which
 * reads and updates rows, the functions only return text. Small fragments for the base, the
 * counting test and the account take a table alias and go into a caller's query. The larger
 * functions return parenthesised derived tables, to which the caller adds an alias and binds the
 * range. Those tables pair each document with the journal batch that undid it, and yield a
 * positive row at the document's date and a negative one at the batch's.
 */
#include "database/WithholdingBase.h"

#include "platform/db/Connection.h"

namespace orv::database {

QString cdWithholdingBaseSql(const QString& w) {
  return QStringLiteral("(COALESCE(%1.GROSS, 0) - COALESCE(%1.VAT, 0))").arg(w);
}

QString apWithholdingBaseSql(const QString& w) {
  // MAX makes the subquery give one value even if several invoice lines match, and the outer
  // COALESCE leaves the gross whole if none does. With gross 1,120, VAT 114 and discount 56 the
  // base is 950; for source type FA only the VAT comes off, giving 1,006.
  return QStringLiteral(
             "(COALESCE(%1.Gross, 0) - COALESCE((SELECT MAX(COALESCE(vi.AmountVAT, 0) + CASE WHEN vi.SourceType = 'FA'"
             " THEN 0 ELSE COALESCE(vi.AmountDiscount, 0) END)"
             " FROM INVOICE vi WHERE vi.APVoucher = %1.Voucher AND vi.Source = 'AP' AND vi.SeqNo = %1.SeqNo), 0))")
      .arg(w);
}

QString cdWithholdingCountsSql(const QString& w) {
  // The amount is tested for being nonzero, not positive, so a row with a negative tax counts even
  // without a code.
  return QStringLiteral("(TRIM(COALESCE(%1.TaxCODE, '')) <> '' OR COALESCE(%1.WHELD, 0) <> 0)").arg(w);
}

QString apWithholdingCountsSql(const QString& w) {
  return QStringLiteral("(TRIM(COALESCE(%1.TaxCode, '')) <> '' OR COALESCE(%1.Amount, 0) <> 0)").arg(w);
}

QString withholdingRowAccountSql(const QString& w, const QString& t) {
  // NULLIF turns an empty account into null so that COALESCE moves on to the next choice. The
  // caller has to left join WTAXCODE under t; an inner join would lose the rows whose code is not
  // there. The last choice is the SYS row with the lowest SysID.
  return QStringLiteral("COALESCE(NULLIF(%1.Acct, ''), NULLIF(%2.GLCode, ''),"
                        " (SELECT ya.WTax FROM SYS ya ORDER BY ya.SysID LIMIT 1))")
      .arg(w, t);
}

QString withholdingAccountsSql() {
  // Meant for IN. Under NOT IN, a null account from SYS would make the test true for no row at
  // all.
  return QStringLiteral(
      "(SELECT g.GLCode FROM WTAXCODE g WHERE g.GLCode IS NOT NULL UNION SELECT y.WTax FROM SYS y"
      " UNION SELECT y.EWTax FROM SYS y UNION SELECT wa.Acct FROM WTAX wa WHERE wa.Acct IS NOT NULL"
      " UNION SELECT aa.Acct FROM APWTAX aa WHERE aa.Acct IS NOT NULL)");
}

QString cdWithholdingVoidsSql() {
  // Grouping by CVNo matters to the joins below: a check voucher with two voided checks would
  // otherwise have its withholding rows counted twice. The EXISTS test leaves out a batch that
  // debits no withholding account, since the tax then still stands.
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
  // From here the range is compared either with months or with days; own is when the voucher
  // counted, undone when its void did.
  const bool months = span == WithholdingSpan::Periods;
  const QString own = months ? QStringLiteral("h.Period") : QStringLiteral("h.CVDate");
  const QString undone = months ? QStringLiteral("vd.VoidPeriod") : QStringLiteral("vd.VoidDate");
  // For a voucher of 202401 voided in 202403, a paper for January gets the first branch's positive
  // row, one for March the second's negative row, and one for January to March neither. The
  // markers run own, undone, undone, own, each as a first and last pair. The second branch needs
  // no column names, as a union takes them from the first.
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

QString apAdjustmentsSql() {
  // Unlike the check voids, this does not look at the batch's lines: a live batch named in
  // AP.BATCH is enough. Nothing is grouped, so one row per voucher depends on Voucher and Batch
  // being unique in AP and JV.
  return QStringLiteral(
      "(SELECT a.Voucher AS Voucher, j.Batch AS AdjustBatch, j.BatchDate AS AdjustDate, j.Period AS AdjustPeriod"
      " FROM AP a JOIN JV j ON j.Batch = a.BATCH"
      " WHERE a.Cancelled = 0 AND COALESCE(a.BATCH, '') <> '' AND j.Cancelled = 0)");
}

namespace {

// The rows a template selects from live AP vouchers (alias a), as the
// withholding account took them over the span: on the voucher's own day or
// month, and negated on the adjusting batch's, both left out where both
// fall in the span. In the template %1 is the sign of the amounts ("" or
// "-"), %2 the event's date and %3 its month; `where` keeps its rows.
QString adjustableVoucherRows(const QString& rowTemplate, const QString& where, WithholdingSpan span) {
  const bool months = span != WithholdingSpan::Dates;
  const QString own = months ? QStringLiteral("a.Period") : QStringLiteral("a.VoucherDate");
  const QString undone = months ? QStringLiteral("ad.AdjustPeriod") : QStringLiteral("ad.AdjustDate");
  // The templates are filled first, each with its own %1 to %3, and the results then go into the
  // outer text in a single arg call, which does not scan inserted text for markers. A template
  // must end in its FROM clause with AP as a, because a join and the WHERE follow directly.
  return QStringLiteral(
             "(%1 LEFT JOIN %3 ad ON ad.Voucher = a.Voucher"
             " WHERE a.Cancelled = 0 AND %6 AND %4 >= ? AND %4 <= ? AND (ad.Voucher IS NULL OR %5 < ? OR %5 > ?)"
             " UNION ALL %2 JOIN %3 ad ON ad.Voucher = a.Voucher"
             " WHERE a.Cancelled = 0 AND %6 AND %5 >= ? AND %5 <= ? AND (%4 < ? OR %4 > ?))")
      .arg(rowTemplate.arg(QString(), QStringLiteral("a.VoucherDate"), QStringLiteral("a.Period")),
           rowTemplate.arg(QStringLiteral("-"), QStringLiteral("ad.AdjustDate"), QStringLiteral("ad.AdjustPeriod")),
           apAdjustmentsSql(), own, undone, where);
}

}  // namespace

QString apVoucherEventsSql(WithholdingSpan span) {
  return adjustableVoucherRows(
      QStringLiteral("SELECT a.Voucher AS Voucher, %1(1) AS Sign, %2 AS EventDate, %3 AS EventPeriod FROM AP a"),
      QStringLiteral("1 = 1"), span);
}

// Gross, Base and Amount each have the sign marker before them; TaxRate has none, so a row that
// counts back keeps a positive rate. A further amount column would need the marker too.
QString apWithholdingRowsSql(WithholdingSpan span) {
  return adjustableVoucherRows(
      QStringLiteral("SELECT w.Voucher, w.SeqNo, a.VendorID, a.Payee, w.TaxCode, w.TaxRate, %1w.Gross AS Gross,"
                     " %1") +
          apWithholdingBaseSql(QStringLiteral("w")) + QStringLiteral(" AS Base, %1w.Amount AS Amount, ") +
          withholdingRowAccountSql(QStringLiteral("w"), QStringLiteral("t")) +
          QStringLiteral(" AS Acct, %2 AS EventDate, %3 AS EventPeriod"
                         " FROM APWTAX w JOIN AP a ON a.Voucher = w.Voucher LEFT JOIN WTAXCODE t ON t.TaxCode = w.TaxCode"),
      QStringLiteral("1 = 1"), span);
}

namespace {

// The rate a fee's tax was taken at, in ten-thousandths of a percent: the
// rate given (the fee's, else its doctor's now) when the base at that rate
// gives the tax to six tenths of a centavo (Round2 adds 0.001 before it
// rounds, so 11,824.34 at 10 % withholds 1,182.44), else the tax over the base, to the
// unit (a readers' fee keeps no rate of its own, and its doctor's may have
// changed since; a hand-entered tax is typed), so that base x rate is the
// tax on every paper.
QString feeRateSql(const QString& rate, const QString& base, const QString& tax) {
  // Amounts and rates are both in ten-thousandths, so 100 percent is 1000000. For 11,824.34 at 10
  // percent taxed 1,182.44, the two products differ by exactly 60000000 and the given rate stands.
  // Otherwise half the divisor is added before dividing, to round to the nearest unit: a tax of
  // 150 on 1,000 gives 150000, or 15 percent. A zero base keeps the given rate, which avoids
  // dividing by zero.
  return QStringLiteral(
             "CASE WHEN %2 = 0 OR ABS(%2 * %1 - %3 * 1000000) <= 60000000 THEN %1"
             " ELSE (2 * ABS(%3) * 1000000 + ABS(%2)) / (2 * ABS(%2)) END")
      .arg(rate, base, tax);
}

}  // namespace

QString feeWithholdingRowsSql(WithholdingSpan span) {
  // The doctors' tax account the fee vouchers credit (their save's setting).
  const QString account = QStringLiteral(
      "(SELECT MIN(TRIM(pa.ParamValue)) FROM PARAMETERS pa WHERE pa.Code = 'DRWTAXCODE' AND pa.Client = '')");
  const QString professionalBase =
      QStringLiteral("(d.Amount - COALESCE(d.BankCharge, 0) - COALESCE(d.VAT, 0))");
  // A zero TaxRate counts as not given and yields to the doctor's. A fee without a PFVoucher row
  // is treated as type PF; type RF is left out here because readers' fees come from the next
  // query.
  const QString professional = adjustableVoucherRows(
      QStringLiteral("SELECT a.Voucher, a.VendorID, a.Payee, ") +
          feeRateSql(QStringLiteral("COALESCE(NULLIF(d.TaxRate, 0), dr.WithholdingTax, 0)"), professionalBase,
                     QStringLiteral("d.Tax")) +
          QStringLiteral(" AS Rate, %1") + professionalBase + QStringLiteral(" AS Base, %1d.Tax AS Withheld, ") +
          account +
          QStringLiteral(" AS Acct, %2 AS EventDate, %3 AS EventPeriod"
                         " FROM PFVoucherDetails d LEFT JOIN PFVoucher k ON k.PFVoucher = d.PFVoucher"
                         " JOIN AP a ON a.Voucher = d.PFVoucher"
                         " LEFT JOIN BUILD_FILE.tbCoDoctor dr ON dr.DoctorID = d.DoctorID"),
      QStringLiteral("COALESCE(d.Tax, 0) <> 0 AND COALESCE(k.VoucherType, 'PF') <> 'RF'"), span);
  // The readers' rows have no rate column, so the doctor's present rate is the one tried, or 0 if
  // the doctor is not found.
  const QString readers = adjustableVoucherRows(
      QStringLiteral("SELECT a.Voucher, a.VendorID, a.Payee, ") +
          feeRateSql(QStringLiteral("COALESCE(dr.WithholdingTax, 0)"), QStringLiteral("r.ReadersFee"),
                     QStringLiteral("r.Tax")) +
          QStringLiteral(" AS Rate, %1r.ReadersFee AS Base, %1r.Tax AS Withheld, ") +
          account +
          QStringLiteral(" AS Acct, %2 AS EventDate, %3 AS EventPeriod"
                         " FROM tbDailyReadersFee r JOIN AP a ON a.Voucher = r.Voucher"
                         " LEFT JOIN BUILD_FILE.tbCoDoctor dr ON dr.DoctorID = r.ReaderID"),
      QStringLiteral("COALESCE(r.Tax, 0) <> 0"), span);
  // The union matches columns by position, so both templates must list them in the same order. The
  // binds are eight for the professional fees followed by eight for the readers' fees: first and
  // last, eight times over.
  return QStringLiteral("(SELECT * FROM %1 pf UNION ALL SELECT * FROM %2 rf)").arg(professional, readers);
}

void keepCreditedWithholdingAccount(db::Connection& c, WithholdingDocument kind, const QString& document) {
  // Table and column names are put into the SQL text from these fixed pairs, while the document
  // number and the account are bound as values.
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
  // With no withholding account credited there is nothing to keep, and with two or more the
  // journal does not tell which row belongs to which.
  if (credited.RecordCount() != 1) return;
  const QString account = credited.Text(0);
  // Rows that already hold an account are not overwritten, and rows whose code or settings lead to
  // the credited account stay empty. If the code names 2105 and the journal credits 2110, the row
  // takes 2110. The fallback order must match withholdingRowAccountSql; its final '' keeps the
  // comparison from turning null when neither account is set.
  c.Execute(QStringLiteral("UPDATE %1 SET Acct = ? WHERE %2 = ? AND COALESCE(Acct, '') = '' AND ? <> "
                           "TRIM(COALESCE((SELECT NULLIF(TRIM(t.GLCode), '') FROM WTAXCODE t WHERE t.TaxCode = %1.%3), "
                           "(SELECT y.WTax FROM SYS y ORDER BY y.SysID LIMIT 1), ''))")
                .arg(rows, key, code),
            db::Params{account, document, account});
}

}  // namespace orv::database
