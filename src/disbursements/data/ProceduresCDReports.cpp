// The rows of the disbursement book's reports: the check voucher and the
// vouchers it pays, the endorsement, the lists of checks (for release,
// unreleased, released, post-dated, cancelled, cleared and staled), the
// professional- and readers'-fee vouchers and withholding, the book as a
// cross-tab, the analyses per account and per payee, and the journal book.
//
// Dates come as the report dialogs hand them ("yyyy-MM-dd" or "MM/dd/yyyy";
// two dates in either order) and are bound. Amounts come back as money
// columns (ten-thousandths). A check voucher shows its printed number when
// it has one. Nothing here writes.
#include <QDate>

#include "bank/data/CheckStates.h"
#include "database/ProcedureSupport.h"
#include "disbursements/data/DisbursementsData.h"
#include "platform/db/Connection.h"
#include "platform/db/Procedures.h"
#include "platform/runtime/DateText.h"

namespace orv::database {
namespace {

using db::arg;
using db::Connection;
using db::Params;
using db::Recordset;

// A date the report needs: none is refused like a wrong one.
QDate cdReportDate(const char* procedure, const QVariant& v) {
  const QDate d = dateOrNull(procedure, v);
  if (!d.isValid()) refuse(procedure, QStringLiteral("A date is needed."));
  return d;
}

std::pair<QDate, QDate> cdReportRange(const char* procedure, const QVariant& a, const QVariant& b) {
  QDate from = cdReportDate(procedure, a);
  QDate to = cdReportDate(procedure, b);
  if (to < from) std::swap(from, to);
  return {from, to};
}

QString cdReportPeriod(const char* procedure, const QVariant& v) {
  const QString p = v.toString().trimmed();
  if (!dates::isPeriod(p)) refuse(procedure, QStringLiteral("%1 is not a period.").arg(quoted(p)));
  return p;
}

// A bank's numeric code as the dialogs hand it (its decimal text).
int cdReportBank(const char* procedure, const QVariant& v) {
  bool ok = false;
  const int bank = v.toString().trimmed().toInt(&ok);
  if (!ok) refuse(procedure, QStringLiteral("%1 is not a bank code.").arg(quoted(v.toString().trimmed())));
  return bank;
}

const QString kCVShown = QStringLiteral(
    "CASE WHEN COALESCE(n.PrintCVNo, '') <> '' THEN n.PrintCVNo ELSE h.CVNo END");

// The columns of a check with its bank and check voucher (aliases k, b, h).
const QString kCheckColumns = QStringLiteral(
    "k.CheckID AS CheckID, k.BankID AS BankID, COALESCE(b.Description, '') AS BankName, k.GLBank AS GLBank,"
    " k.CheckNo AS CheckNo, k.ChkDate AS ChkDate, k.Payee AS Payee, k.Amount AS Amount, k.CVNo AS CVNo,"
    " COALESCE(h.CVDate, k.Date_Prepared) AS CVDate, k.Date_Cleared AS Date_Cleared,"
    " k.Date_Transfer AS Date_Transfer, k.Date_Adjusted AS Date_Adjusted, k.Batch AS Batch");
const QString kCheckFrom = QStringLiteral(
    " FROM CHECKS k LEFT JOIN BANK b ON b.BankID = k.BankID LEFT JOIN CDB h ON h.CVNo = k.CVNo");

// sp_Report_CheckVoucher(from, to, "CV" | "PRINTED"): each check voucher of
// the range (by number, or by printed number) with its journal lines; the
// check shown is the one the voucher's list shows; Withheld is the total of
// its withholding lines.
Recordset spReportCheckVoucher(Connection& c, const QVariantList& args) {
  QString from = arg(args, 0).toString().trimmed(), to = arg(args, 1).toString().trimmed();
  if (to < from) std::swap(from, to);
  const bool printed = arg(args, 2).toString().trimmed().compare(QLatin1String("PRINTED"), Qt::CaseInsensitive) == 0;
  const QString range = printed ? QStringLiteral("n.PrintCVNo BETWEEN ? AND ?") : QStringLiteral("h.CVNo BETWEEN ? AND ?");
  return c.OpenRecordset(
      QStringLiteral(
          "SELECT h.CVNo AS CVNo, %1 AS CVNoShown, h.CVDate AS CVDate, h.VendorID AS VendorID, h.Payee AS Payee,"
          " h.Particular AS Particular, h.CVAmt AS CVAmt, h.Cancelled AS Cancelled,"
          " COALESCE(b.Description, '') AS BankName, COALESCE(k.CheckNo, '') AS CheckNo, k.ChkDate AS ChkDate,"
          " COALESCE(k.Amount, h.CVAmt) AS CheckAmount,"
          " COALESCE((SELECT SUM(w.WHELD) FROM WTAX w WHERE w.CVNO = h.CVNo), 0) AS Withheld,"
          " d.SeqNo AS SeqNo, d.Code AS Code, COALESCE(t.Description, '') AS Title, d.Dept AS Dept,"
          " d.Description AS Description, COALESCE(d.Debit, 0) AS Debit, COALESCE(d.Credit, 0) AS Credit"
          " FROM CDB h LEFT JOIN CDB2 n ON n.CVNo = h.CVNo"
          " LEFT JOIN CHECKS k ON %2 LEFT JOIN BANK b ON b.BankID = k.BankID"
          " LEFT JOIN CDBDT d ON d.CVNo = h.CVNo LEFT JOIN ACCTCODE t ON t.Code = d.Code"
          " WHERE %3 ORDER BY %4, h.CVNo, d.SeqNo")
          .arg(kCVShown, cvCheckSql(QStringLiteral("k"), QStringLiteral("h.CVNo")), range,
               printed ? QStringLiteral("n.PrintCVNo") : QStringLiteral("h.CVNo")),
      Params{from, to});
}

// sp_Report_CheckVoucherDocs(from, to): the vouchers the check vouchers of
// the range pay, with their invoices and the amount paid on each.
Recordset spReportCheckVoucherDocs(Connection& c, const QVariantList& args) {
  QString from = arg(args, 0).toString().trimmed(), to = arg(args, 1).toString().trimmed();
  if (to < from) std::swap(from, to);
  const QString invoices = c.isPostgres()
                               ? QStringLiteral("string_agg(CAST(i.Invoice AS TEXT), ', ' ORDER BY i.SeqNo)")
                               : QStringLiteral("group_concat(i.Invoice, ', ')");
  return c.OpenRecordset(
      QStringLiteral(
          "SELECT p.CVNo AS CVNo, p.APVoucher AS APVoucher,"
          " CASE WHEN COALESCE(v2.PrintVoucher, '') <> '' THEN v2.PrintVoucher ELSE p.APVoucher END AS VoucherNo,"
          " a.VoucherDate AS VoucherDate, COALESCE(a.Particular, '') AS Particular,"
          " COALESCE((SELECT %1 FROM INVOICE i WHERE i.APVoucher = p.APVoucher AND i.Source = 'AP'"
          " AND i.Invoice <> 'ADVANCES'), '') AS Invoices, a.Amount AS VoucherAmount, p.Amount AS Amount"
          " FROM APCDB p LEFT JOIN AP a ON a.Voucher = p.APVoucher LEFT JOIN AP2 v2 ON v2.Voucher = p.APVoucher"
          " WHERE p.CVSeries = 'CD' AND p.CVNo BETWEEN ? AND ? AND p.Amount <> 0"
          " ORDER BY p.CVNo, p.SeqNo, p.APVoucher")
          .arg(invoices),
      Params{from, to});
}

// sp_Report_CheckEndorsement(first check, last check): the uncancelled
// checks of every bank numbered in the range, each with its bank (check
// numbers repeat across banks).
Recordset spReportCheckEndorsement(Connection& c, const QVariantList& args) {
  QString from = arg(args, 0).toString().trimmed(), to = arg(args, 1).toString().trimmed();
  if (to < from) std::swap(from, to);
  return c.OpenRecordset(QStringLiteral("SELECT %1%2 WHERE k.Cancelled = 0 AND k.CheckNo <> '' AND k.CheckNo BETWEEN ? AND ?"
                                        " ORDER BY k.CheckNo, k.BankID")
                             .arg(kCheckColumns, kCheckFrom),
                         Params{from, to});
}

// sp_Report_ClearedChecks(period, GL account): the account's checks the bank
// cleared in the month, by clearing date and number.
Recordset spReportClearedChecks(Connection& c, const QVariantList& args) {
  const QString period = cdReportPeriod("sp_Report_ClearedChecks", arg(args, 0));
  return c.OpenRecordset(QStringLiteral("SELECT %1%2 WHERE k.GLBank = ? AND k.Cancelled = 0 AND k.Date_Cleared BETWEEN ? AND ?"
                                        " ORDER BY k.Date_Cleared, k.CheckNo")
                             .arg(kCheckColumns, kCheckFrom),
                         Params{arg(args, 1).toString().trimmed(), dates::periodStart(period), dates::periodEnd(period)});
}

// sp_Report_ClearedChecksRange(GL account, first day, last day): the same
// for a range of days.
Recordset spReportClearedChecksRange(Connection& c, const QVariantList& args) {
  const auto [from, to] = cdReportRange("sp_Report_ClearedChecksRange", arg(args, 1), arg(args, 2));
  return c.OpenRecordset(QStringLiteral("SELECT %1%2 WHERE k.GLBank = ? AND k.Cancelled = 0 AND k.Date_Cleared BETWEEN ? AND ?"
                                        " ORDER BY k.Date_Cleared, k.CheckNo")
                             .arg(kCheckColumns, kCheckFrom),
                         Params{arg(args, 0).toString().trimmed(), from, to});
}

// sp_Report_StaledChecks(period, GL account): the account's checks staled
// (taken back through a payables voucher) in the month.
Recordset spReportStaledChecks(Connection& c, const QVariantList& args) {
  const QString period = cdReportPeriod("sp_Report_StaledChecks", arg(args, 0));
  return c.OpenRecordset(
      QStringLiteral("SELECT %1%2 WHERE k.GLBank = ? AND k.AdjustBook = 'AP' AND k.Date_Adjusted BETWEEN ? AND ?"
                     " ORDER BY k.Date_Adjusted, k.CheckNo")
          .arg(kCheckColumns, kCheckFrom),
      Params{arg(args, 1).toString().trimmed(), dates::periodStart(period), dates::periodEnd(period)});
}

// sp_Report_ChecksForRelease(as of, bank): the bank's live checks handed to
// the cashier by the day and not released.
Recordset spReportChecksForRelease(Connection& c, const QVariantList& args) {
  const QDate asOf = cdReportDate("sp_Report_ChecksForRelease", arg(args, 0));
  return c.OpenRecordset(
      QStringLiteral("SELECT %1%2 WHERE k.BankID = ? AND k.Cancelled = 0 AND k.Transfer = 'A' AND k.Released = 0"
                     " AND k.Date_Transfer <= ? ORDER BY k.CheckNo")
          .arg(kCheckColumns, kCheckFrom),
      Params{cdReportBank("sp_Report_ChecksForRelease", arg(args, 1)), asOf});
}

// sp_Report_UnreleasedChecks(bank, as of): the bank's live checks dated by
// the day and not released by then (a manual check counts as released, as
// for the clearing), oldest first.
Recordset spReportUnreleasedChecks(Connection& c, const QVariantList& args) {
  const QDate asOf = cdReportDate("sp_Report_UnreleasedChecks", arg(args, 1));
  return c.OpenRecordset(
      QStringLiteral("SELECT %1%2 WHERE k.BankID = ? AND k.Cancelled = 0 AND k.CheckNo <> '' AND k.ChkDate <= ?"
                     " AND NOT %3 ORDER BY k.ChkDate, k.CheckNo")
          .arg(kCheckColumns, kCheckFrom, bank::checkReleasedSql(QStringLiteral("k"), true)),
      Params{cdReportBank("sp_Report_UnreleasedChecks", arg(args, 0)), asOf, asOf});
}

// sp_Report_ReleasedChecks(bank, first day, last day): the bank's checks
// released in the range, with the receipt and who received them.
Recordset spReportReleasedChecks(Connection& c, const QVariantList& args) {
  const auto [from, to] = cdReportRange("sp_Report_ReleasedChecks", arg(args, 1), arg(args, 2));
  return c.OpenRecordset(
      QStringLiteral("SELECT %1, o.ORNo AS ORNo, o.ORDate AS ORDate, COALESCE(o.Receivedby, '') AS Receivedby%2"
                     " JOIN CheckOR o ON o.CVNo = k.CVNo AND o.CheckNo = k.CheckNo AND o.BankID = k.BankID"
                     " WHERE k.BankID = ? AND o.ORDate BETWEEN ? AND ? ORDER BY o.ORDate, k.CheckNo")
          .arg(kCheckColumns, kCheckFrom),
      Params{cdReportBank("sp_Report_ReleasedChecks", arg(args, 0)), from, to});
}

// sp_Report_PostDatedChecks(bank, as of): the bank's live checks dated after
// the day, by check date.
Recordset spReportPostDatedChecks(Connection& c, const QVariantList& args) {
  const QDate asOf = cdReportDate("sp_Report_PostDatedChecks", arg(args, 1));
  return c.OpenRecordset(
      QStringLiteral("SELECT %1%2 WHERE k.BankID = ? AND k.Cancelled = 0 AND k.ChkDate > ? ORDER BY k.ChkDate, k.CheckNo")
          .arg(kCheckColumns, kCheckFrom),
      Params{cdReportBank("sp_Report_PostDatedChecks", arg(args, 0)), asOf});
}

// sp_Report_CancelledChecks(first day, last day): checks cancelled, voided
// (a journal voucher) or staled (a payables voucher) in the range.
Recordset spReportCancelledChecks(Connection& c, const QVariantList& args) {
  const auto [from, to] = cdReportRange("sp_Report_CancelledChecks", arg(args, 0), arg(args, 1));
  return c.OpenRecordset(
      QStringLiteral(
          "SELECT x.* FROM (SELECT %1, 'CANCELLED' AS Status, %3 AS StatusDate,"
          " COALESCE(k.CancelReason, '') AS Reason%2 WHERE k.Cancelled <> 0 AND k.CancelledDate >= ? AND k.CancelledDate < ?"
          " UNION ALL SELECT %1, CASE WHEN k.AdjustBook = 'AP' THEN 'STALE' ELSE 'VOID' END AS Status,"
          " k.Date_Adjusted AS StatusDate, COALESCE(k.Batch, '') AS Reason%2"
          " WHERE k.Cancelled = 0 AND k.AdjustBook IN ('JV', 'AP') AND k.Date_Adjusted BETWEEN ? AND ?) x"
          " ORDER BY x.StatusDate, x.BankName, x.CheckNo")
          .arg(kCheckColumns, kCheckFrom,
               c.isPostgres() ? QStringLiteral("CAST(k.CancelledDate AS DATE)") : QStringLiteral("date(k.CancelledDate)")),
      Params{from.startOfDay(), to.addDays(1).startOfDay(), from, to});
}

// The journal lines of the live check vouchers dated in a range.
QString cdLinesSql(const QString& columns, const QString& also, const QString& order) {
  return QStringLiteral("SELECT %1 FROM CDBDT d JOIN CDB h ON h.CVNo = d.CVNo LEFT JOIN CDB2 n ON n.CVNo = h.CVNo"
                        " LEFT JOIN ACCTCODE t ON t.Code = d.Code"
                        " WHERE h.Cancelled = 0 AND h.CVDate BETWEEN ? AND ?%2 ORDER BY %3")
      .arg(columns, also, order);
}

const QString kCDLineColumns = QStringLiteral(
    "h.CVDate AS CVDate, h.CVNo AS CVNo, %1 AS CVNoShown, h.VendorID AS VendorID, h.Payee AS Payee,"
    " h.Particular AS Particular, d.SeqNo AS SeqNo, d.Code AS Code, COALESCE(t.Description, '') AS Title,"
    " d.Dept AS Dept, d.Description AS Description, d.Debit AS Debit, d.Credit AS Credit,"
    " (SELECT MIN(k.CheckNo) FROM CHECKS k WHERE k.CVNo = h.CVNo AND k.Cancelled = 0) AS CheckNo");

const QString kCDLineOrder = QStringLiteral("h.CVDate, h.CVNo, d.SeqNo");

// sp_Report_CDAnalysisAccount(date 1, date 2, account): the account's lines
// in date order; Net (debit less credit) gives the running balance.
Recordset spReportCDAnalysisAccount(Connection& c, const QVariantList& args) {
  const auto [from, to] = cdReportRange("sp_Report_CDAnalysisAccount", arg(args, 0), arg(args, 1));
  return c.OpenRecordset(cdLinesSql(kCDLineColumns.arg(kCVShown) + QStringLiteral(", d.Debit - d.Credit AS Net"),
                                    QStringLiteral(" AND d.Code = ?"), kCDLineOrder),
                         Params{from, to, arg(args, 2).toString().trimmed()});
}

// sp_Report_CDAnalysisPayee(date 1, date 2, payee): the payee's check
// vouchers with their lines.
Recordset spReportCDAnalysisPayee(Connection& c, const QVariantList& args) {
  const auto [from, to] = cdReportRange("sp_Report_CDAnalysisPayee", arg(args, 0), arg(args, 1));
  return c.OpenRecordset(cdLinesSql(kCDLineColumns.arg(kCVShown), QStringLiteral(" AND h.VendorID = ?"), kCDLineOrder),
                         Params{from, to, arg(args, 2).toString().trimmed()});
}

// sp_Report_CDJournalBook(date from, date to): the book's entries in date
// order, each check voucher with its lines.
Recordset spReportCDJournalBook(Connection& c, const QVariantList& args) {
  const auto [from, to] = cdReportRange("sp_Report_CDJournalBook", arg(args, 0), arg(args, 1));
  return c.OpenRecordset(cdLinesSql(kCDLineColumns.arg(kCVShown), QString(), kCDLineOrder), Params{from, to});
}

// sp_Report_CDDetailedCrossTab(date from, date to): one value per check
// voucher and account, debits positive and credits negative, so that every
// voucher's row and the total row come to zero. RowKey orders the rows by
// date, then number.
Recordset spReportCDDetailedCrossTab(Connection& c, const QVariantList& args) {
  const auto [from, to] = cdReportRange("sp_Report_CDDetailedCrossTab", arg(args, 0), arg(args, 1));
  const QString day = c.isPostgres() ? QStringLiteral("to_char(h.CVDate, 'YYYY-MM-DD')") : QStringLiteral("h.CVDate");
  return c.OpenRecordset(
      QStringLiteral("SELECT %1 || ' ' || %2 AS RowKey, h.Payee AS Payee, d.Code AS Code,"
                     " SUM(d.Debit - d.Credit) AS Amount"
                     " FROM CDBDT d JOIN CDB h ON h.CVNo = d.CVNo LEFT JOIN CDB2 n ON n.CVNo = h.CVNo"
                     " WHERE h.Cancelled = 0 AND h.CVDate BETWEEN ? AND ?"
                     " GROUP BY h.CVDate, h.CVNo, n.PrintCVNo, h.Payee, d.Code ORDER BY 1, 3")
          .arg(day, kCVShown),
      Params{from, to});
}

// A doctor's name from the doctors' file, else the payee's.
const QString kDoctorName = QStringLiteral(
    "COALESCE(NULLIF(TRIM(COALESCE(dr.LastName, '') || ', ' || COALESCE(dr.FirstName, '') || ' ' ||"
    " COALESCE(dr.MiddleName, '')), ','), p.Company, %1)");

// Whether the fee voucher a column names is live: a cancelled voucher's fees
// keep its number until another voucher takes them, and count on no paper.
QString liveFeeVoucherSql(const QString& voucher) {
  return QStringLiteral("NOT EXISTS (SELECT 1 FROM AP ca WHERE ca.Voucher = %1 AND ca.Cancelled <> 0)").arg(voucher);
}

// sp_Report_PFVoucher(report date): the professional-fee vouchers of the day
// with their transactions, by doctor. A fee's net is what its voucher pays
// for it, so that each row adds up across its columns: the fee less its bank
// charge, tax, handling, house case (the hospital's) and the hospital's share
// of a hand-entered receipt (Share; 0 on the other kinds). The VAT stays in
// the net. Each row carries its voucher's expense lines' total (Expenses)
// and its amount (VoucherAmount: the fees' nets less the expense lines, as
// the voucher's save computes it). A cancelled voucher is left out.
Recordset spReportPFVoucher(Connection& c, const QVariantList& args) {
  const QDate day = cdReportDate("sp_Report_PFVoucher", arg(args, 0));
  const QString share = QStringLiteral("CASE WHEN v.VoucherType = 'PE' THEN COALESCE(%1.DrShare, 0) ELSE 0 END");
  const QString net = QStringLiteral("%1.Amount - %1.BankCharge - %1.Tax - %1.HandlingAmount - %1.HouseCase - ") + share;
  const QString expenses =
      QStringLiteral("COALESCE((SELECT SUM(e.Amount) FROM PFVoucherExpense e WHERE e.PFVoucher = v.PFVoucher), 0)");
  return c.OpenRecordset(
      QStringLiteral(
          "SELECT v.PFVoucher AS PFVoucher, v.ReportDate AS ReportDate, d.DoctorID AS DoctorID, %1 AS DoctorName,"
          " d.ReceiptDate AS ReceiptDate, d.ReceiptNum AS ReceiptNum, d.Patient AS Patient, d.Company AS Company,"
          " d.Amount AS Amount, d.BankCharge AS BankCharge, d.VAT AS VAT, d.Tax AS Tax, d.HandlingAmount AS Handling,"
          " d.HouseCase AS HouseCase, %2 AS Share, %3 AS Net, %4 AS Expenses,"
          " (SELECT SUM(%5) FROM PFVoucherDetails x WHERE x.PFVoucher = v.PFVoucher) - %4 AS VoucherAmount"
          " FROM PFVoucher v JOIN PFVoucherDetails d ON d.PFVoucher = v.PFVoucher"
          " LEFT JOIN BUILD_FILE.tbCoDoctor dr ON dr.DoctorID = d.DoctorID LEFT JOIN VEND p ON p.VendorID = d.VendorID"
          " WHERE v.ReportDate = ? AND COALESCE(v.VoucherType, 'PF') <> 'RF' AND %6"
          " ORDER BY v.PFVoucher, d.ReceiptDate, d.SeqNo")
          .arg(kDoctorName.arg(QStringLiteral("d.DoctorID")),
               share.arg(QStringLiteral("d")), net.arg(QStringLiteral("d")), expenses, net.arg(QStringLiteral("x")),
               liveFeeVoucherSql(QStringLiteral("v.PFVoucher"))),
      Params{day});
}

// sp_Report_PFWithholding(first day, last day): per doctor, the professional
// fees of transactions on live vouchers received in the range and the tax
// withheld, with the fees of each of the range's first three months apart.
Recordset spReportPFWithholding(Connection& c, const QVariantList& args) {
  const auto [from, to] = cdReportRange("sp_Report_PFWithholding", arg(args, 0), arg(args, 1));
  const QDate m2 = QDate(from.year(), from.month(), 1).addMonths(1), m3 = m2.addMonths(1);
  return c.OpenRecordset(
      QStringLiteral(
          "SELECT d.DoctorID AS DoctorID, MAX(%1) AS DoctorName, MAX(COALESCE(dr.TinNum, p.TIN, '')) AS TIN,"
          " SUM(CASE WHEN d.ReceiptDate < ? THEN d.Amount ELSE 0 END) AS Month1,"
          " SUM(CASE WHEN d.ReceiptDate >= ? AND d.ReceiptDate < ? THEN d.Amount ELSE 0 END) AS Month2,"
          " SUM(CASE WHEN d.ReceiptDate >= ? THEN d.Amount ELSE 0 END) AS Month3,"
          " SUM(d.Amount) AS Gross, SUM(d.Tax) AS Tax"
          " FROM PFVoucherDetails d LEFT JOIN BUILD_FILE.tbCoDoctor dr ON dr.DoctorID = d.DoctorID"
          " LEFT JOIN VEND p ON p.VendorID = d.VendorID"
          " WHERE COALESCE(d.PFVoucher, '') <> '' AND %2 AND d.ReceiptDate BETWEEN ? AND ?"
          " GROUP BY d.DoctorID ORDER BY 2, 1")
          .arg(kDoctorName.arg(QStringLiteral("d.DoctorID")), liveFeeVoucherSql(QStringLiteral("d.PFVoucher"))),
      Params{m2, m2, m3, m3, from, to});
}

// The readers' fees of vouchers (r), the voucher's date its payables
// voucher's, else its fee voucher's.
QString rfSql(const QString& where) {
  return QStringLiteral(
             "SELECT r.Voucher AS Voucher, COALESCE(a.VoucherDate, v.ReportDate) AS VoucherDate,"
             " r.ReaderID AS ReaderID, %1 AS ReaderName, r.ResultDate AS ResultDate, r.Patient AS Patient,"
             " r.RefNum AS RefNum, r.ReadersFee AS ReadersFee, r.Tax AS Tax, r.ReadersFee - r.Tax AS Net"
             " FROM tbDailyReadersFee r LEFT JOIN AP a ON a.Voucher = r.Voucher"
             " LEFT JOIN PFVoucher v ON v.PFVoucher = r.Voucher"
             " LEFT JOIN BUILD_FILE.tbCoDoctor dr ON dr.DoctorID = r.ReaderID"
             " LEFT JOIN VEND p ON p.VendorID = r.ReaderID WHERE %2 ORDER BY r.Voucher, r.ResultDate, r.SeqNo")
      .arg(kDoctorName.arg(QStringLiteral("r.ReaderID")), where);
}

// sp_Report_RFVoucher(voucher): one readers'-fee voucher's fees.
Recordset spReportRFVoucher(Connection& c, const QVariantList& args) {
  return c.OpenRecordset(rfSql(QStringLiteral("r.Voucher = ?")), Params{arg(args, 0).toString().trimmed()});
}

// sp_Report_RFVouchers(first day, last day): the live readers'-fee vouchers
// dated in the range.
Recordset spReportRFVouchers(Connection& c, const QVariantList& args) {
  const auto [from, to] = cdReportRange("sp_Report_RFVouchers", arg(args, 0), arg(args, 1));
  return c.OpenRecordset(
      rfSql(QStringLiteral("COALESCE(r.Voucher, '') <> '' AND COALESCE(a.Cancelled, 0) = 0"
                           " AND COALESCE(a.VoucherDate, v.ReportDate) BETWEEN ? AND ?")),
      Params{from, to});
}

}  // namespace

void registerCDReportProcedures() {
  const struct {
    const char* name;
    db::Procedure fn;
  } procedures[] = {
      {"sp_Report_CheckVoucher", spReportCheckVoucher},
      {"sp_Report_CheckVoucherDocs", spReportCheckVoucherDocs},
      {"sp_Report_CheckEndorsement", spReportCheckEndorsement},
      {"sp_Report_ClearedChecks", spReportClearedChecks},
      {"sp_Report_ClearedChecksRange", spReportClearedChecksRange},
      {"sp_Report_StaledChecks", spReportStaledChecks},
      {"sp_Report_ChecksForRelease", spReportChecksForRelease},
      {"sp_Report_UnreleasedChecks", spReportUnreleasedChecks},
      {"sp_Report_ReleasedChecks", spReportReleasedChecks},
      {"sp_Report_PostDatedChecks", spReportPostDatedChecks},
      {"sp_Report_CancelledChecks", spReportCancelledChecks},
      {"sp_Report_CDAnalysisAccount", spReportCDAnalysisAccount},
      {"sp_Report_CDAnalysisPayee", spReportCDAnalysisPayee},
      {"sp_Report_CDJournalBook", spReportCDJournalBook},
      {"sp_Report_CDDetailedCrossTab", spReportCDDetailedCrossTab},
      {"sp_Report_PFVoucher", spReportPFVoucher},
      {"sp_Report_PFWithholding", spReportPFWithholding},
      {"sp_Report_RFVoucher", spReportRFVoucher},
      {"sp_Report_RFVouchers", spReportRFVouchers},
  };
  for (const auto& p : procedures) db::ProcedureRegistry::add(QString::fromLatin1(p.name), p.fn);
}

}  // namespace orv::database
