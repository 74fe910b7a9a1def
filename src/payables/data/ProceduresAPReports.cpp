// The rows of the payables book's reports: the registers, the cancelled and
// the approved vouchers, the aging, the book as a cross-tab, the analyses per
// account and per payee, and the journal book.
//
// Every procedure takes its dates as the report dialogs hand them
// ("yyyy-MM-dd" or "MM/dd/yyyy"; two dates in either order) and binds them.
// A voucher shows its printed number when it has one. Amounts come back as
// money columns (ten-thousandths); paid and balance follow the one rule of
// VoucherBalances.h.
#include <QDate>

#include "payables/data/PayablesData.h"
#include "payables/data/VoucherBalances.h"
#include "platform/db/Connection.h"
#include "platform/db/Procedures.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/DateText.h"

namespace orv::database {
namespace {

using db::arg;
using db::Connection;
using db::Params;
using db::Recordset;

[[noreturn]] void refuseAP(const char* procedure, const QString& message) {
  throw AppError(kRethrowNumber, AppError::location(QStringLiteral("frmAP"), QString::fromLatin1(procedure)), message);
}

QDate dateOf(const char* procedure, const QVariant& v) {
  if (v.typeId() == QMetaType::QDate) return v.toDate();
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
  const QString t = v.toString().trimmed();
  const QDate d = dates::parseDate(t);
  if (!d.isValid()) refuseAP(procedure, QStringLiteral("\"%1\" is not a date.").arg(t));
  return d;
}

// Two dates of a range, the earlier first.
std::pair<QDate, QDate> rangeOf(const char* procedure, const QVariantList& args) {
  QDate from = dateOf(procedure, arg(args, 0));
  QDate to = dateOf(procedure, arg(args, 1));
  if (to < from) std::swap(from, to);
  return {from, to};
}

QString periodOf(const char* procedure, const QVariant& v) {
  const QString p = v.toString().trimmed();
  if (!dates::isPeriod(p)) refuseAP(procedure, QStringLiteral("\"%1\" is not a period.").arg(p));
  return p;
}

// The number a voucher is known by, and its supplier invoices joined by ", "
// (the advance rows the voucher form writes are not invoices).
const QString kShown = QStringLiteral(
    "CASE WHEN COALESCE(b.PrintVoucher, '') <> '' THEN b.PrintVoucher ELSE a.Voucher END");
QString joinedInvoicesSql(const Connection& c) {
  return c.isPostgres() ? QStringLiteral("string_agg(CAST(i.Invoice AS TEXT), ', ' ORDER BY i.SeqNo)")
                        : QStringLiteral("group_concat(i.Invoice, ', ')");
}
const QString kInvoiceRows = QStringLiteral("i.Source = 'AP' AND i.Invoice <> 'ADVANCES'");
QString invoicesSql(const Connection& c) {
  return QStringLiteral("COALESCE((SELECT %1 FROM INVOICE i WHERE i.APVoucher = a.Voucher AND %2), '')")
      .arg(joinedInvoicesSql(c), kInvoiceRows);
}
// The same for every voucher at once: a derived table of columns Voucher and
// Invoices (no row for a voucher without invoices).
QString invoicesByVoucherSql(const Connection& c) {
  return QStringLiteral("(SELECT i.APVoucher AS Voucher, %1 AS Invoices FROM INVOICE i WHERE %2 GROUP BY i.APVoucher)")
      .arg(joinedInvoicesSql(c), kInvoiceRows);
}

// One line per voucher for the registers: credit memos ("CM…") are left
// out; a cancelled voucher is marked and counts nothing in LiveAmount, which
// the totals add.
QString registerSql(const Connection& c, const QString& where, const QString& order) {
  return QStringLiteral(
             "SELECT a.Voucher AS Voucher, %1 AS VoucherNo, a.VoucherDate AS VoucherDate, a.VendorID AS VendorID,"
             " a.Payee AS Payee, %2 AS Invoices, a.Particular AS Particular, a.Amount AS Amount,"
             " CASE WHEN a.Cancelled <> 0 THEN 0 ELSE a.Amount END AS LiveAmount,"
             " CASE WHEN a.Cancelled <> 0 THEN 'CANCELLED' WHEN a.Posted <> 0 THEN 'POSTED' ELSE '' END AS Status"
             " FROM AP a LEFT JOIN AP2 b ON b.Voucher = a.Voucher"
             " WHERE %3 AND a.Voucher NOT LIKE 'CM%' ORDER BY %4")
      .arg(kShown, invoicesSql(c), where, order);
}

// sp_Report_APVRegister(date from, date to): the vouchers dated in the
// range, by number.
Recordset spReportAPVRegister(Connection& c, const QVariantList& args) {
  const auto [from, to] = rangeOf("sp_Report_APVRegister", args);
  return c.OpenRecordset(registerSql(c, QStringLiteral("a.VoucherDate BETWEEN ? AND ?"), QStringLiteral("a.Voucher")),
                         Params{from, to});
}

// sp_Report_APVRegisterAlpha(period): the vouchers of the month by payee,
// then number.
Recordset spReportAPVRegisterAlpha(Connection& c, const QVariantList& args) {
  const QString period = periodOf("sp_Report_APVRegisterAlpha", arg(args, 0));
  return c.OpenRecordset(registerSql(c, QStringLiteral("a.Period = ?"), QStringLiteral("a.Payee, a.VendorID, a.Voucher")),
                         Params{period});
}

// sp_Report_APCancelled(first period, last period): cancelled vouchers and
// credit memos of the months, by number.
Recordset spReportAPCancelled(Connection& c, const QVariantList& args) {
  QString first = periodOf("sp_Report_APCancelled", arg(args, 0));
  QString last = periodOf("sp_Report_APCancelled", arg(args, 1));
  if (last < first) std::swap(first, last);
  return c.OpenRecordset(
      QStringLiteral("SELECT a.Voucher AS Voucher, %1 AS VoucherNo, a.VoucherDate AS VoucherDate, a.Period AS Period,"
                     " a.VendorID AS VendorID, a.Payee AS Payee, a.Particular AS Particular, a.Amount AS Amount"
                     " FROM AP a LEFT JOIN AP2 b ON b.Voucher = a.Voucher"
                     " WHERE a.Cancelled <> 0 AND a.Period BETWEEN ? AND ? ORDER BY a.Voucher")
          .arg(kShown),
      Params{first, last});
}

// sp_Report_APApproved(date 1, date 2, payee): vouchers approved on those
// days (all payees when the payee is empty), not cancelled, with something
// left to pay; by payee, due date and number.
Recordset spReportAPApproved(Connection& c, const QVariantList& args) {
  const auto [from, to] = rangeOf("sp_Report_APApproved", args);
  const QString vendor = arg(args, 2).toString().trimmed();
  return c.OpenRecordset(
      QStringLiteral("SELECT x.VendorID, x.Payee, x.Voucher, x.VoucherNo, x.VoucherDate, x.Invoices, x.ApprovedDate,"
                     " x.DueDate, x.Amount, x.Paid, x.Amount - x.Paid AS Balance FROM ("
                     "SELECT a.VendorID AS VendorID, a.Payee AS Payee, a.Voucher AS Voucher, %1 AS VoucherNo,"
                     " a.VoucherDate AS VoucherDate, %2 AS Invoices, a.ApprovedDate AS ApprovedDate,"
                     " a.DueDate AS DueDate, %3 AS Amount, %4 AS Paid"
                     " FROM AP a LEFT JOIN AP2 b ON b.Voucher = a.Voucher"
                     " WHERE a.ApprovedDate IS NOT NULL AND a.ApprovedDate >= ? AND a.ApprovedDate < ?"
                     " AND a.Cancelled = 0 AND a.Voucher NOT LIKE 'CM%' AND (? = '' OR a.VendorID = ?)) x"
                     " WHERE x.Amount - x.Paid > 0 ORDER BY x.Payee, x.VendorID, x.DueDate, x.Voucher")
          .arg(kShown, invoicesSql(c), openingSql(QStringLiteral("a")), paidSql(QStringLiteral("a.Voucher"))),
      Params{from.startOfDay(), to.addDays(1).startOfDay(), vendor, vendor});
}

// An ORDER BY key of a case-blind text column, in the same order. PostgreSQL
// compares citext values by folding both at every comparison, which makes
// sorting a year of vouchers take seconds; folded once per row it does not.
QString caseBlindKey(const Connection& c, const QString& column) {
  return c.isPostgres() ? QStringLiteral("lower(CAST(%1 AS TEXT))").arg(column) : column;
}

// sp_Report_APAging(as of): the day, or a month "yyyyMM" standing for its
// last day (the schedule with aging of a month). Every voucher dated up to
// the day that is not cancelled, at its balance on that day (payments dated
// later do not count), spread by days past due (the due date, else the
// voucher date): current (not yet due), 1-30, 31-60, 61-90 and over 90
// days; then each payee's payments and credits not applied to a voucher by
// then (unappliedItemsSql), a line each with its amount in Unapplied. The
// aging columns and Unapplied of a row add up to its balance. Each row names
// its payables account (Account, AccountTitle), so that an account's rows
// add up to its balance in the books on that day. By account, payee (its
// name on file, so that a voucher entered under an older name stays with
// the payee's other items), the vouchers before the other items, then
// number. The payments of every
// voucher are summed in one pass over the links, not voucher by voucher.
Recordset spReportAPAging(Connection& c, const QVariantList& args) {
  const QString month = arg(args, 0).toString().trimmed();
  const QDate monthStart = month.size() == 6 ? QDate::fromString(month + QStringLiteral("01"), QStringLiteral("yyyyMMdd")) : QDate();
  const QDate asOf = monthStart.isValid() ? monthStart.addMonths(1).addDays(-1) : dateOf("sp_Report_APAging", arg(args, 0));
  // PostgreSQL: compiling the statement (its cost is that of a year of
  // vouchers) takes longer than the compiled code saves; the procedure's
  // own transaction ends the setting. OFFSET 0 keeps the vouchers' subquery
  // whole, so that each balance is worked out once, not once per bucket.
  if (c.isPostgres()) c.Execute(QStringLiteral("SET LOCAL jit = off"));
  return c.OpenRecordset(
      QStringLiteral(
          "SELECT x.Account, COALESCE(t.Description, '') AS AccountTitle, x.VendorID, x.Payee, x.Voucher, x.VoucherNo,"
          " x.Invoices, x.VoucherDate, x.DueDate, x.Balance,"
          " CASE WHEN x.Kind = 0 AND x.Due >= ? THEN x.Balance ELSE 0 END AS Current0,"
          " CASE WHEN x.Kind = 0 AND x.Due < ? AND x.Due >= ? THEN x.Balance ELSE 0 END AS Days30,"
          " CASE WHEN x.Kind = 0 AND x.Due < ? AND x.Due >= ? THEN x.Balance ELSE 0 END AS Days60,"
          " CASE WHEN x.Kind = 0 AND x.Due < ? AND x.Due >= ? THEN x.Balance ELSE 0 END AS Days90,"
          " CASE WHEN x.Kind = 0 AND x.Due < ? THEN x.Balance ELSE 0 END AS Over90,"
          " CASE WHEN x.Kind = 1 THEN x.Balance ELSE 0 END AS Unapplied FROM ("
          "SELECT * FROM (SELECT 0 AS Kind, %9 AS Account, a.VendorID AS VendorID, a.Payee AS Payee,"
          " COALESCE(av.Company, a.Payee) AS PayeeKey,"
          " a.Voucher AS Voucher, %1 AS VoucherNo, COALESCE(iv.Invoices, '') AS Invoices,"
          " a.VoucherDate AS VoucherDate, a.DueDate AS DueDate, COALESCE(a.DueDate, a.VoucherDate) AS Due,"
          " %3 - COALESCE(pd.Paid, 0) AS Balance FROM AP a LEFT JOIN AP2 b ON b.Voucher = a.Voucher"
          " LEFT JOIN VEND av ON av.VendorID = a.VendorID"
          " LEFT JOIN %2 iv ON iv.Voucher = a.Voucher LEFT JOIN %4 pd ON pd.Item = a.Voucher"
          " WHERE a.Cancelled = 0 AND a.VoucherDate <= ?%8) xv"
          " UNION ALL SELECT 1, u.Account, u.VendorID, u.Payee, u.Payee, u.Document, u.Shown, u.Label, u.ReportDate,"
          " NULL, u.ReportDate, u.Balance FROM %10 u) x LEFT JOIN ACCTCODE t ON t.Code = x.Account"
          " WHERE x.Balance <> 0 ORDER BY %11, %5, %6, x.Kind, %7")
          .arg(kShown, invoicesByVoucherSql(c), openingSql(QStringLiteral("a")),
               paidByItemSql(linkDateSql(QStringLiteral("p")) + QStringLiteral(" <= ?")),
               caseBlindKey(c, QStringLiteral("x.PayeeKey")), caseBlindKey(c, QStringLiteral("x.VendorID")),
               caseBlindKey(c, QStringLiteral("x.Voucher")), c.isPostgres() ? QStringLiteral(" OFFSET 0") : QString(),
               voucherAccountSql(QStringLiteral("a")))
          .arg(unappliedItemsSql(), caseBlindKey(c, QStringLiteral("x.Account"))),
      [&] {
        Params p{asOf, asOf, asOf.addDays(-30), asOf.addDays(-30), asOf.addDays(-60), asOf.addDays(-60),
                 asOf.addDays(-90), asOf.addDays(-90), asOf, asOf};
        for (int i = 0; i < kUnappliedItemsDays; ++i) p.add(asOf);
        return p;
      }());
}

// The journal lines of the live vouchers dated in a range (credit memos
// included: they are entries of the book).
QString linesSql(const QString& columns, const QString& also, const QString& order) {
  return QStringLiteral("SELECT %1 FROM APDT d JOIN AP a ON a.Voucher = d.Voucher LEFT JOIN AP2 b ON b.Voucher = a.Voucher"
                        " LEFT JOIN ACCTCODE t ON t.Code = d.Code"
                        " WHERE a.Cancelled = 0 AND a.VoucherDate BETWEEN ? AND ?%2 ORDER BY %3")
      .arg(columns, also, order);
}

// sp_Report_APDetailedCrossTab(date from, date to): one value per voucher
// and account side ("1050 Dr", "2010 Cr"), debits positive and credits
// negative, so that every voucher's row and the total row come to zero and
// every line shows on its side: a voucher's debit and credit on one account
// (a fee voucher's on its own payables account) are two columns, not their
// difference. RowKey orders the rows by date, then number.
Recordset spReportAPDetailedCrossTab(Connection& c, const QVariantList& args) {
  const auto [from, to] = rangeOf("sp_Report_APDetailedCrossTab", args);
  const QString day = c.isPostgres() ? QStringLiteral("to_char(a.VoucherDate, 'YYYY-MM-DD')")
                                     : QStringLiteral("a.VoucherDate");
  const QString side = QStringLiteral(
      "SELECT %1 || ' ' || %2 AS RowKey, a.Payee AS Payee, d.Code || '%3' AS Code, %4 AS Amount"
      " FROM APDT d JOIN AP a ON a.Voucher = d.Voucher LEFT JOIN AP2 b ON b.Voucher = a.Voucher"
      " WHERE a.Cancelled = 0 AND a.VoucherDate BETWEEN ? AND ? AND %5 <> 0");
  return c.OpenRecordset(
      QStringLiteral("SELECT x.RowKey, x.Payee, x.Code, SUM(x.Amount) AS Amount FROM (%1 UNION ALL %2) x"
                     " GROUP BY x.RowKey, x.Payee, x.Code ORDER BY 1, 3")
          .arg(side.arg(day, kShown, QStringLiteral(" Dr"), QStringLiteral("d.Debit"), QStringLiteral("d.Debit")),
               side.arg(day, kShown, QStringLiteral(" Cr"), QStringLiteral("-d.Credit"), QStringLiteral("d.Credit"))),
      Params{from, to, from, to});
}

const QString kLineColumns = QStringLiteral(
    "a.VoucherDate AS VoucherDate, a.Voucher AS Voucher, %1 AS VoucherNo, a.VendorID AS VendorID, a.Payee AS Payee,"
    " a.Particular AS Particular, d.SeqNo AS SeqNo, d.Code AS Code, COALESCE(t.Description, '') AS Title,"
    " d.Dept AS Dept, d.Description AS Description, d.Debit AS Debit, d.Credit AS Credit");

// sp_Report_APAnalysisAccount(date 1, date 2, account): the account's lines
// in date order; Net (debit less credit) gives the running balance.
Recordset spReportAPAnalysisAccount(Connection& c, const QVariantList& args) {
  const auto [from, to] = rangeOf("sp_Report_APAnalysisAccount", args);
  return c.OpenRecordset(linesSql(kLineColumns.arg(kShown) + QStringLiteral(", d.Debit - d.Credit AS Net"),
                                  QStringLiteral(" AND d.Code = ?"),
                                  QStringLiteral("a.VoucherDate, a.Voucher, d.SeqNo")),
                         Params{from, to, arg(args, 2).toString().trimmed()});
}

// sp_Report_APAnalysisPayee(date 1, date 2, payee): the payee's vouchers with
// their lines; Side and Amount feed the totals per account.
Recordset spReportAPAnalysisPayee(Connection& c, const QVariantList& args) {
  const auto [from, to] = rangeOf("sp_Report_APAnalysisPayee", args);
  return c.OpenRecordset(
      linesSql(kLineColumns.arg(kShown) +
                   QStringLiteral(", CASE WHEN d.Debit - d.Credit >= 0 THEN 'Debit' ELSE 'Credit' END AS Side,"
                                  " CASE WHEN d.Debit - d.Credit >= 0 THEN d.Debit - d.Credit"
                                  " ELSE d.Credit - d.Debit END AS Amount"),
               QStringLiteral(" AND a.VendorID = ?"), QStringLiteral("a.VoucherDate, a.Voucher, d.SeqNo")),
      Params{from, to, arg(args, 2).toString().trimmed()});
}

// sp_Report_APJournalBook(date from, date to): the book's entries in date
// order, each voucher with its lines.
Recordset spReportAPJournalBook(Connection& c, const QVariantList& args) {
  const auto [from, to] = rangeOf("sp_Report_APJournalBook", args);
  return c.OpenRecordset(linesSql(kLineColumns.arg(kShown), QString(), QStringLiteral("a.VoucherDate, a.Voucher, d.SeqNo")),
                         Params{from, to});
}

}  // namespace

void registerAPReportsProcedures() {
  db::ProcedureRegistry::add(QStringLiteral("sp_Report_APVRegister"), spReportAPVRegister);
  db::ProcedureRegistry::add(QStringLiteral("sp_Report_APVRegisterAlpha"), spReportAPVRegisterAlpha);
  db::ProcedureRegistry::add(QStringLiteral("sp_Report_APCancelled"), spReportAPCancelled);
  db::ProcedureRegistry::add(QStringLiteral("sp_Report_APApproved"), spReportAPApproved);
  db::ProcedureRegistry::add(QStringLiteral("sp_Report_APAging"), spReportAPAging);
  db::ProcedureRegistry::add(QStringLiteral("sp_Report_APDetailedCrossTab"), spReportAPDetailedCrossTab);
  db::ProcedureRegistry::add(QStringLiteral("sp_Report_APAnalysisAccount"), spReportAPAnalysisAccount);
  db::ProcedureRegistry::add(QStringLiteral("sp_Report_APAnalysisPayee"), spReportAPAnalysisPayee);
  db::ProcedureRegistry::add(QStringLiteral("sp_Report_APJournalBook"), spReportAPJournalBook);
}

}  // namespace orv::database
