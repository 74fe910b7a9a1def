// The withholding events and their sums per payee, ATC, rate and day.
#include "disbursements/data/Withholding.h"

#include "database/WithholdingBase.h"

namespace orv::database {

namespace {

// A text column of VEND as text, "" for Null (PostgreSQL: citext cast, so
// that the CASE branches below share one type).
QString withholdingVendText(const char* column) {
  // The column name is pasted into the SQL, so pass fixed names only. The query around it must
  // join VEND as v; a payee without a VEND row then reads as ''.
  return QStringLiteral("TRIM(COALESCE(CAST(v.%1 AS TEXT), ''))").arg(QLatin1String(column));
}

}  // namespace

// Builds the SQL from the inside out: the raw rows of the sources, then the ATC they are filed
// under, then payee and ATC texts. The placeholders of the inner row queries stay in the result,
// so the caller must bind the range before any value of its own.
QString withholdingEventsSql(WithholdingRange range) {
  const bool byCv = range == WithholdingRange::ByCheckVoucher;
  // The test is on non-zero, not positive, amounts, so the negated rows of voided checks stay in.
  // NULLIF turns a blank VENDORID into Null, which lets COALESCE go on to the document's payee.
  QString events = QStringLiteral(
                       "SELECT 'CD' AS Source, h.CVNo AS Document, w.EventDate AS EventDate,"
                       " COALESCE(NULLIF(w.VENDORID, ''), h.VendorID, '') AS VendorID,"
                       " TRIM(COALESCE(CAST(w.TaxCODE AS TEXT), '')) AS OwnCode, COALESCE(w.RATE, 0) AS Rate,"
                       " %1 AS Base, COALESCE(w.WHELD, 0) AS Withheld, COALESCE(CAST(h.Payee AS TEXT), '') AS DocPayee"
                       " FROM %2 w JOIN CDB h ON h.CVNo = w.CVNO"
                       " WHERE COALESCE(w.WHELD, 0) <> 0")
                       .arg(cdWithholdingBaseSql(QStringLiteral("w")),
                            cdWithholdingRowsSql(byCv ? WithholdingSpan::CheckVouchers : WithholdingSpan::Dates));
  // UNION ALL keeps two equal rows as two withholdings, where UNION would merge them. Columns
  // match the first SELECT by position. Fee rows give '' as their own code, so they are filed
  // under the payee's ATC.
  if (!byCv)
    events += QStringLiteral(
                  " UNION ALL SELECT 'AP', x.Voucher, x.EventDate, COALESCE(x.VendorID, ''),"
                  " TRIM(COALESCE(CAST(x.TaxCode AS TEXT), '')), COALESCE(x.TaxRate, 0), x.Base, COALESCE(x.Amount, 0),"
                  " COALESCE(CAST(x.Payee AS TEXT), '') FROM %1 x WHERE COALESCE(x.Amount, 0) <> 0"
                  " UNION ALL SELECT 'AP', f.Voucher, f.EventDate, COALESCE(f.VendorID, ''), '', f.Rate, f.Base,"
                  " f.Withheld, COALESCE(CAST(f.Payee AS TEXT), '') FROM %2 f")
                  .arg(apWithholdingRowsSql(WithholdingSpan::Dates), feeWithholdingRowsSql(WithholdingSpan::Dates));
  // The ATC an event is filed under: its own, else its payee's.
  const QString filed = QStringLiteral(
      "SELECT r.*, CASE WHEN r.OwnCode <> '' THEN r.OwnCode ELSE TRIM(COALESCE(CAST(p.ATC AS TEXT), '')) END AS TaxCode"
      " FROM (%1) r LEFT JOIN VEND p ON p.VendorID = r.VendorID").arg(events);
  const QString last = withholdingVendText("LastName"), firstName = withholdingVendText("FirstName"),
                middle = withholdingVendText("MiddleName"), company = withholdingVendText("Company"),
                addr1 = withholdingVendText("ADDR1"), addr2 = withholdingVendText("ADDR2");
  // The inner TRIM drops the blank a missing middle name leaves: LAST, FIRST and '' give "LAST,
  // FIRST".
  const QString name = QStringLiteral(
                           "CASE WHEN %1 <> '' THEN %1 || ', ' || TRIM(%2 || ' ' || %3)"
                           " WHEN %4 <> '' THEN %4 ELSE TRIM(e.DocPayee) END")
                           .arg(last, firstName, middle, company);
  // The separator appears only between two filled lines; with both empty the first branch gives
  // ''.
  const QString address =
      QStringLiteral("CASE WHEN %2 = '' THEN %1 WHEN %1 = '' THEN %2 ELSE %1 || ', ' || %2 END").arg(addr1, addr2);
  // The left joins keep an event whose payee or ATC has no master row. The last WHERE drops events
  // for which neither the row nor the payee gave an ATC.
  return QStringLiteral(
             "(SELECT e.Source, e.Document, e.EventDate, e.VendorID, e.TaxCode,"
             " COALESCE(CAST(t.TaxDesc AS TEXT), '') AS TaxDesc, e.Rate, e.Base, e.Withheld,"
             " %1 AS PayeeName, %2 AS PayeeTIN, %3 AS PayeeAddress, %4 AS PayeeZip, %5 AS PayeeClass"
             " FROM (%6) e LEFT JOIN VEND v ON v.VendorID = e.VendorID"
             " LEFT JOIN WTAXCODE t ON t.TaxCode = e.TaxCode WHERE e.TaxCode <> '')")
      .arg(name, withholdingVendText("TIN"), address, withholdingVendText("ZIP"), withholdingVendText("Class"),
           filed);
}

// Groups by PayeeName as well as VendorID, so documents without a vendor stay apart by their own
// payee. A reversal on another day than its event comes back as a separate negative row. No order
// is set, so callers must sort.
QList<WithholdingDay> withholdingDays(db::Connection& c, WithholdingRange range, const QString& first,
                                      const QString& last, const QString& payeeClass) {
  // Values are bound by position: the range comes first because its placeholders stand in FROM,
  // ahead of the class test in WHERE.
  db::Params params;
  if (range == WithholdingRange::ByDate) {
    // Sixteen pairs make 32 values. The count must follow the placeholders of the row queries, so
    // a change there needs the same change here.
    const QDate from = QDate::fromString(first, Qt::ISODate), to = QDate::fromString(last, Qt::ISODate);
    // The check vouchers', the vouchers' and the two kinds of fee vouchers'.
    for (int i = 0; i < 16; ++i) params.add(from).add(to);
  } else {
    params = db::Params{first, last};
  }
  // Bound twice, for the two placeholders of the class test; '' makes its first half true for any
  // payee.
  params.add(payeeClass);
  params.add(payeeClass);
  // MIN and MAX take one value per group for columns that are not grouped by; MIN(Document)
  // becomes firstDocument.
  const db::Recordset rs = c.OpenRecordset(
      QStringLiteral("SELECT e.VendorID, e.PayeeName, e.TaxCode, e.Rate, e.EventDate, SUM(e.Base), SUM(e.Withheld),"
                     " MIN(e.Document), MAX(e.PayeeTIN), MAX(e.PayeeAddress), MAX(e.PayeeZip), MAX(e.PayeeClass),"
                     " MAX(e.TaxDesc) FROM %1 e WHERE (? = '' OR e.PayeeClass = ?)"
                     " GROUP BY e.VendorID, e.PayeeName, e.TaxCode, e.Rate, e.EventDate")
          .arg(withholdingEventsSql(range)),
      params);
  QList<WithholdingDay> days;
  days.reserve(rs.RecordCount());
  for (db::Recordset r = rs; !r.Eof(); r.MoveNext()) {
    WithholdingDay d;
    d.vendorId = r.Text(0).trimmed();
    d.payeeName = r.Text(1);
    d.taxCode = r.Text(2).trimmed();
    // A whole number of ten-thousandths of a percent: 2 percent is 20000.
    d.rate = r.Int(3);
    d.day = r.Date(4);
    d.base = r.Money(5);
    d.withheld = r.Money(6);
    d.firstDocument = r.Text(7);
    d.payeeTin = r.Text(8);
    d.payeeAddress = r.Text(9);
    d.payeeZip = r.Text(10);
    d.payeeClass = r.Text(11);
    d.taxDesc = r.Text(12);
    days << d;
  }
  return days;
}

}  // namespace orv::database
