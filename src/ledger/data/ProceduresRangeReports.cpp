// The rows of the reports printed over a range of whole months: the AP
// voucher register (all payees or one), the supplier invoices, the fixed
// assets bought through vouchers or check vouchers, the check register by
// payee, the withholding alphalist, the account detail and the departmental
// expenses.
//
// Every procedure takes the months as the dialog hands them ("yyyyMM", the
// first then the last) and lists what lies between them as chosen: a first
// month after the last lists nothing. Cancelled documents count nothing.
// Amounts come back as money columns (ten-thousandths); what is paid on a
// voucher follows the one rule of VoucherBalances.h.
#include "database/Periods.h"
#include "database/WithholdingBase.h"
#include "ledger/data/LedgerBalances.h"
#include "ledger/data/LedgerData.h"
#include "payables/data/VoucherBalances.h"
#include "platform/db/Procedures.h"

namespace orv::database {
namespace {

using db::Connection;
using db::Params;
using db::Recordset;


// The number a voucher or check voucher is known by: its printed number
// when it has one.
const QString kRangeReportVoucherNo =
    QStringLiteral("CASE WHEN COALESCE(b.PrintVoucher, '') <> '' THEN b.PrintVoucher ELSE a.Voucher END");
const QString kRangeReportCVNo =
    QStringLiteral("CASE WHEN COALESCE(b.PrintCVNo, '') <> '' THEN b.PrintCVNo ELSE h.CVNo END");

// An ORDER BY key that sorts names alike on both engines (case-blind).
QString rangeReportNameKey(const Connection& c, const QString& column) {
  return c.isPostgres() ? QStringLiteral("lower(CAST(%1 AS TEXT))").arg(column) : QStringLiteral("lower(%1)").arg(column);
}

// sp_Report_APVRegisterRange(first, last, payee, option) → VendorID,
// Supplier, Voucher, VoucherNo, VoucherDate, Invoices, Particular, Amount,
// Paid, Balance: the live vouchers of the months (credit memos left out),
// of every payee or of the one given, by number; option "1" keeps those
// with something left to pay. Amount is the voucher's opening, Paid what
// live payments took off it.
Recordset spReportAPVRegisterRange(Connection& c, const QVariantList& args) {
  const char* self = "sp_Report_APVRegisterRange";
  const QString first = ledgerPeriodArg(self, args, 0), last = ledgerPeriodArg(self, args, 1);
  const QString payee = codeArg(args, 2);
  const bool withBalance = codeArg(args, 3) == QStringLiteral("1");
  return c.OpenRecordset(
      QStringLiteral("SELECT x.* FROM (SELECT a.VendorID AS VendorID, COALESCE(v.Company, a.Payee) AS Supplier,"
                     " a.Voucher AS Voucher, %1 AS VoucherNo, a.VoucherDate AS VoucherDate,"
                     " COALESCE((SELECT MIN(i.Invoice) FROM INVOICE i WHERE i.APVoucher = a.Voucher AND i.Source = 'AP'"
                     " AND i.Invoice <> 'ADVANCES'), '') AS Invoices, a.Particular AS Particular, %2 AS Amount,"
                     " COALESCE(pd.Paid, 0) AS Paid, %2 - COALESCE(pd.Paid, 0) AS Balance"
                     " FROM AP a LEFT JOIN AP2 b ON b.Voucher = a.Voucher LEFT JOIN VEND v ON v.VendorID = a.VendorID"
                     " LEFT JOIN %3 pd ON pd.Item = a.Voucher"
                     " WHERE a.Cancelled = 0 AND a.Voucher NOT LIKE 'CM%' AND a.Period >= ? AND a.Period <= ?"
                     " AND (? = '' OR a.VendorID = ?)) x"
                     " WHERE ? = 0 OR x.Balance <> 0 ORDER BY x.Voucher")
          .arg(kRangeReportVoucherNo, openingSql(QStringLiteral("a")), paidByItemSql()),
      Params{first, last, payee, payee, withBalance ? 1 : 0});
}

// sp_Report_APInvoice(first, last, payee) → VendorID, Supplier, Invoice,
// InvDate, PO, RR, VoucherNo, Amount, AmountVAT: the supplier invoices of
// the live vouchers of the months (every payee when none is given), by
// payee, invoice date and number.
Recordset spReportAPInvoice(Connection& c, const QVariantList& args) {
  const char* self = "sp_Report_APInvoice";
  const QString first = ledgerPeriodArg(self, args, 0), last = ledgerPeriodArg(self, args, 1);
  const QString payee = codeArg(args, 2);
  return c.OpenRecordset(
      QStringLiteral("SELECT a.VendorID AS VendorID, COALESCE(v.Company, a.Payee) AS Supplier, i.Invoice AS Invoice,"
                     " i.InvDate AS InvDate, COALESCE(i.PO, '') AS PO, COALESCE(i.RR, '') AS RR, %1 AS VoucherNo,"
                     " i.Amount AS Amount, COALESCE(i.AmountVAT, 0) AS AmountVAT"
                     " FROM INVOICE i JOIN AP a ON a.Voucher = i.APVoucher LEFT JOIN AP2 b ON b.Voucher = a.Voucher"
                     " LEFT JOIN VEND v ON v.VendorID = a.VendorID"
                     " WHERE i.Source = 'AP' AND i.Invoice <> 'ADVANCES' AND a.Cancelled = 0"
                     " AND a.Period >= ? AND a.Period <= ? AND (? = '' OR a.VendorID = ?)"
                     " ORDER BY a.VendorID, i.InvDate, i.Invoice, a.Voucher, i.SeqNo")
          .arg(kRangeReportVoucherNo),
      Params{first, last, payee, payee});
}

// The accounts of fixed assets: the settings' fixed-asset account and the
// purchase accounts of the asset categories and major categories.
const QString kFixedAssetAccounts = QStringLiteral(
    "(SELECT s.FixedAsset FROM SYS s WHERE COALESCE(s.FixedAsset, '') <> ''"
    " UNION SELECT l.PurchaseCode FROM FACategoryLink l UNION SELECT m.PurchaseCode FROM FAMajorCategoryLink m)");

// sp_Report_FixedAsset(first, last, source[, "VENDOR"]) → Source, DocDate,
// Document, VendorID, Supplier, Description, Code, Title, Dept, Amount: the
// lines on fixed-asset accounts of the live documents of the months: AP
// voucher lines for "APV", check voucher and debit memo lines for "CV",
// both for "". Amount is the line's debit less its credit. By account,
// or with "VENDOR" by payee, then date and document.
Recordset spReportFixedAsset(Connection& c, const QVariantList& args) {
  const char* self = "sp_Report_FixedAsset";
  const QString first = ledgerPeriodArg(self, args, 0), last = ledgerPeriodArg(self, args, 1);
  const QString source = codeArg(args, 2).toUpper();
  if (!source.isEmpty() && source != QStringLiteral("APV") && source != QStringLiteral("CV"))
    refuse(self, QStringLiteral("The fixed-asset schedule lists \"APV\" or \"CV\" lines, not %1.").arg(quoted(source)));
  const bool byVendor = codeArg(args, 3).toUpper() == QStringLiteral("VENDOR");
  const QString apv = QStringLiteral(
      "SELECT 'APV' AS Source, a.VoucherDate AS DocDate, %1 AS Document, a.VendorID AS VendorID,"
      " COALESCE(v.Company, a.Payee) AS Supplier, COALESCE(NULLIF(d.Description, ''), a.Particular) AS Description,"
      " d.Code AS Code, COALESCE(t.Description, '') AS Title, COALESCE(d.Dept, '') AS Dept,"
      " d.Debit - d.Credit AS Amount, d.SeqNo AS SeqNo"
      " FROM APDT d JOIN AP a ON a.Voucher = d.Voucher LEFT JOIN AP2 b ON b.Voucher = a.Voucher"
      " LEFT JOIN VEND v ON v.VendorID = a.VendorID LEFT JOIN ACCTCODE t ON t.Code = d.Code"
      " WHERE a.Cancelled = 0 AND a.Period >= ? AND a.Period <= ? AND d.Code IN %2")
                            .arg(kRangeReportVoucherNo, kFixedAssetAccounts);
  const QString cv = QStringLiteral(
      "SELECT 'CV' AS Source, h.CVDate AS DocDate, %1 AS Document, h.VendorID AS VendorID,"
      " COALESCE(v.Company, h.Payee) AS Supplier, COALESCE(NULLIF(d.Description, ''), h.Particular) AS Description,"
      " d.Code AS Code, COALESCE(t.Description, '') AS Title, COALESCE(d.Dept, '') AS Dept,"
      " d.Debit - d.Credit AS Amount, d.SeqNo AS SeqNo"
      " FROM CDBDT d JOIN CDB h ON h.CVNo = d.CVNo LEFT JOIN CDB2 b ON b.CVNo = h.CVNo"
      " LEFT JOIN VEND v ON v.VendorID = h.VendorID LEFT JOIN ACCTCODE t ON t.Code = d.Code"
      " WHERE h.Cancelled = 0 AND h.Period >= ? AND h.Period <= ? AND d.Code IN %2")
                           .arg(kRangeReportCVNo, kFixedAssetAccounts);
  QStringList parts;
  Params p;
  if (source != QStringLiteral("CV")) {
    parts << apv;
    p.add(first).add(last);
  }
  if (source != QStringLiteral("APV")) {
    parts << cv;
    p.add(first).add(last);
  }
  const QString order = byVendor ? QStringLiteral("VendorID, DocDate, Source, Document, SeqNo")
                                 : QStringLiteral("Code, DocDate, Source, Document, SeqNo");
  return c.OpenRecordset(QStringLiteral("SELECT * FROM (%1) x ORDER BY %2")
                             .arg(parts.join(QStringLiteral(" UNION ALL ")), order),
                         p);
}

// sp_Report_ChkRegisterVendor(payee, first, last) → VendorID, Supplier,
// ChkDate, CheckNo, Bank, CVNo, Amount, Status, LiveAmount: the checks of
// the check vouchers of the months (every payee when none is given), by
// payee, date and number. A cancelled check, or one of a cancelled check
// voucher, is marked "CANCELLED" and counts nothing in LiveAmount.
Recordset spReportChkRegisterVendor(Connection& c, const QVariantList& args) {
  const char* self = "sp_Report_ChkRegisterVendor";
  const QString payee = codeArg(args, 0);
  const QString first = ledgerPeriodArg(self, args, 1), last = ledgerPeriodArg(self, args, 2);
  return c.OpenRecordset(
      QStringLiteral("SELECT h.VendorID AS VendorID, COALESCE(v.Company, h.Payee) AS Supplier, k.ChkDate AS ChkDate,"
                     " k.CheckNo AS CheckNo, COALESCE(n.Description, '') AS Bank, %1 AS CVNo, k.Amount AS Amount,"
                     " CASE WHEN k.Cancelled <> 0 OR h.Cancelled <> 0 THEN 'CANCELLED' ELSE '' END AS Status,"
                     " CASE WHEN k.Cancelled <> 0 OR h.Cancelled <> 0 THEN 0 ELSE k.Amount END AS LiveAmount"
                     " FROM CHECKS k JOIN CDB h ON h.CVNo = k.CVNo LEFT JOIN CDB2 b ON b.CVNo = h.CVNo"
                     " LEFT JOIN VEND v ON v.VendorID = h.VendorID LEFT JOIN BANK n ON n.BankID = k.BankID"
                     " WHERE h.Period >= ? AND h.Period <= ? AND (? = '' OR h.VendorID = ?)"
                     " ORDER BY h.VendorID, COALESCE(k.ChkDate, h.CVDate), k.CheckNo, k.CheckID")
          .arg(kRangeReportCVNo),
      Params{first, last, payee, payee});
}

// sp_Report_WTaxAlphaList(first, last, account) → VendorID, Supplier, TIN,
// ATC, Nature, Rate, Gross, Withheld: the tax withheld by the live check
// vouchers and debit memos of the months, one row per payee, ATC and rate,
// in alphabetical order of the payees; a check voided in a later month
// counts back in the void's month, and one voided within the months on
// neither (database/WithholdingBase.h). Gross is the income the tax was
// computed on (the withholding base every paper takes: the gross less its
// VAT); a row with neither ATC nor tax is on no paper. With an account
// given, only the rows booked on it (the withholding-tax account their
// journal credited, database/WithholdingBase.h) count.
Recordset spReportWTaxAlphaList(Connection& c, const QVariantList& args) {
  const char* self = "sp_Report_WTaxAlphaList";
  const QString first = ledgerPeriodArg(self, args, 0), last = ledgerPeriodArg(self, args, 1);
  const QString account = codeArg(args, 2);
  return c.OpenRecordset(
      QStringLiteral("SELECT x.VendorID, x.Supplier, x.TIN, x.ATC, x.Nature, x.Rate, x.Gross, x.Withheld FROM ("
                     "SELECT COALESCE(NULLIF(w.VENDORID, ''), h.VendorID) AS VendorID,"
                     " MAX(COALESCE(v.Company, h.Payee)) AS Supplier, MAX(COALESCE(v.TIN, '')) AS TIN,"
                     " COALESCE(w.TaxCODE, '') AS ATC, MAX(COALESCE(t.TaxDesc, '')) AS Nature,"
                     " COALESCE(w.RATE, 0) AS Rate, SUM(%2) AS Gross, SUM(w.WHELD) AS Withheld"
                     " FROM %4 w JOIN CDB h ON h.CVNo = w.CVNO"
                     " LEFT JOIN VEND v ON v.VendorID = COALESCE(NULLIF(w.VENDORID, ''), h.VendorID)"
                     " LEFT JOIN WTAXCODE t ON t.TaxCode = w.TaxCODE"
                     " WHERE %3"
                     " AND (? = '' OR %5 = ?)"
                     " GROUP BY COALESCE(NULLIF(w.VENDORID, ''), h.VendorID), COALESCE(w.TaxCODE, ''),"
                     " COALESCE(w.RATE, 0)) x"
                     " ORDER BY %1, x.VendorID, x.ATC, x.Rate")
          .arg(rangeReportNameKey(c, QStringLiteral("x.Supplier")), cdWithholdingBaseSql(QStringLiteral("w")),
               cdWithholdingCountsSql(QStringLiteral("w")), cdWithholdingRowsSql(WithholdingSpan::Periods),
               withholdingRowAccountSql(QStringLiteral("w"), QStringLiteral("t"))),
      Params{first, last, first, last, first, last, first, last, account, account});
}

// sp_Report_AcctDetail(first, last, account) → Code, Title, Period,
// DocDate, BatchType, Batch, Dept, Description, Debit, Credit, Net: the
// account's balance brought into the first month (its fiscal year to date
// before that month, the forwarded balance included, every department),
// then its ledger lines of the months in order: the forwarded and beginning
// balances first, the year-end close last. A later year's forwarded lines
// are left out: they restate the balance the lines before them carry, and
// would count it twice. Net is the debit less the credit, for the running
// balance.
Recordset spReportAcctDetail(Connection& c, const QVariantList& args) {
  const char* self = "sp_Report_AcctDetail";
  const QString first = ledgerPeriodArg(self, args, 0), last = ledgerPeriodArg(self, args, 1);
  const QString account = codeArg(args, 2);
  const QString before = balanceMonthFor(c, previousPeriod(first));
  const QString yearBefore = balanceMonthFor(c, previousPeriod(fiscalYearStart(c, first)));
  qint64 opening = 0;
  for (const auto& [month, sign] : {std::pair{before, 1}, std::pair{yearBefore, -1}}) {
    if (month.isEmpty()) continue;
    opening += sign * c.Scalar(QStringLiteral("SELECT COALESCE(SUM(Debit - Credit), 0) FROM GLBalance"
                                              " WHERE Period = ? AND Code = ?"),
                               Params{month, account})
                          .toLongLong();
  }
  const QString title = c.Scalar(QStringLiteral("SELECT Description FROM ACCTCODE WHERE Code = ?"), Params{account})
                            .toString();
  Recordset lines = c.OpenRecordset(
      QStringLiteral("SELECT g.Code AS Code, COALESCE(t.Description, '') AS Title, g.Period AS Period, g.DocDate AS DocDate,"
                     " g.BatchType AS BatchType, COALESCE(g.Batch, '') AS Batch, COALESCE(g.Dept, '') AS Dept,"
                     " COALESCE(g.Description, '') AS Description, g.Debit AS Debit, g.Credit AS Credit,"
                     " g.Debit - g.Credit AS Net FROM GL g LEFT JOIN ACCTCODE t ON t.Code = g.Code"
                     " WHERE g.Code = ? AND g.Period >= ? AND g.Period <= ? AND (g.Debit <> 0 OR g.Credit <> 0)"
                     " AND (g.BatchType <> 'FB' OR g.Period = ?)"
                     " ORDER BY g.Period, CASE g.BatchType WHEN 'FB' THEN 0 WHEN 'BB' THEN 1 WHEN 'YC' THEN 9 ELSE 5 END,"
                     " g.DocDate, g.BatchType, g.Batch, g.SeqNo, g.GLID"),
      Params{account, first, last, first});
  QVector<db::Row> rows;
  rows.reserve(lines.RecordCount() + 1);
  rows << db::Row{account,
                  title,
                  first,
                  QVariant(),
                  QString(),
                  QString(),
                  QString(),
                  QStringLiteral("Balance forwarded"),
                  QVariant(opening > 0 ? opening : 0),
                  QVariant(opening < 0 ? -opening : 0),
                  QVariant(opening)};
  rows << lines.Rows();
  return Recordset(lines.FieldNames(), rows);
}

// sp_Report_GLExpenses(first, last) → Dept, DeptName, Code, Title, Amount:
// the ledger's expense accounts over the months by department and account
// (the year-end close left out, so that a range with the close still shows
// the year's expenses), debit less credit; pairs that come to nothing are
// left out. Lines group by department as the codes compare (a code stored
// in two cases is one cost center, shown as the cost center spells it).
Recordset spReportGLExpenses(Connection& c, const QVariantList& args) {
  const char* self = "sp_Report_GLExpenses";
  const QString first = ledgerPeriodArg(self, args, 0), last = ledgerPeriodArg(self, args, 1);
  return c.OpenRecordset(
      QStringLiteral("SELECT COALESCE(cc.CstCtr, x.Dept) AS Dept, COALESCE(cc.Description, '') AS DeptName, x.Code,"
                     " COALESCE(t.Description, '') AS Title,"
                     " x.Amount FROM (SELECT g.Dept AS Dept, g.Code AS Code,"
                     " SUM(g.Debit - g.Credit) AS Amount FROM GL g JOIN ACCTCODE a ON a.Code = g.Code"
                     " WHERE a.Type = 'EX' AND g.Period >= ? AND g.Period <= ? AND g.BatchType <> 'YC'"
                     " GROUP BY g.Dept, g.Code) x"
                     " LEFT JOIN CSTCTR cc ON cc.CstCtr = x.Dept LEFT JOIN ACCTCODE t ON t.Code = x.Code"
                     " WHERE x.Amount <> 0 ORDER BY x.Dept, x.Code"),
      Params{first, last});
}

}  // namespace

QString ledgerPeriodArg(const char* procedure, const QVariantList& args, int i) {
  const QString period = codeArg(args, i);
  if (!isValidPeriod(period)) refuse(procedure, invalidPeriodMessage(period));
  return period;
}

void registerRangeReportProcedures() {
  db::ProcedureRegistry::add(QStringLiteral("sp_Report_APVRegisterRange"), spReportAPVRegisterRange);
  db::ProcedureRegistry::add(QStringLiteral("sp_Report_APInvoice"), spReportAPInvoice);
  db::ProcedureRegistry::add(QStringLiteral("sp_Report_FixedAsset"), spReportFixedAsset);
  db::ProcedureRegistry::add(QStringLiteral("sp_Report_ChkRegisterVendor"), spReportChkRegisterVendor);
  db::ProcedureRegistry::add(QStringLiteral("sp_Report_WTaxAlphaList"), spReportWTaxAlphaList);
  db::ProcedureRegistry::add(QStringLiteral("sp_Report_AcctDetail"), spReportAcctDetail);
  db::ProcedureRegistry::add(QStringLiteral("sp_Report_GLExpenses"), spReportGLExpenses);
}

}  // namespace orv::database
