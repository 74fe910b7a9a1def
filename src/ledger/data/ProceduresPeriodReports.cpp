// The rows of the monthly reports of the books and taxes the period dialog
// prints: the payables schedule, the books of every journal (detailed, by
// document, and summarised by account), the VAT and withholding papers, the
// group schedules and the check lists of a month.
//
// The detailed books' "run first" calls only check their month: the books
// read their lines here when they are laid out. The check lists of a month
// are the one report that reads prepared rows: sp_GetOutCheck (three
// arguments) empties and fills the caller's rows of TempOutstanding, keyed
// by the caller's database session, and the list reads those rows back on
// the same connection, so two users printing at once never see each
// other's checks.
#include "database/TempOutstanding.h"
#include "bank/data/BankRecon.h"
#include "database/Periods.h"
#include "database/WithholdingBase.h"
#include "ledger/data/LedgerData.h"
#include "payables/data/VoucherBalances.h"
#include "platform/db/Procedures.h"

#include <QCoreApplication>

namespace orv::database {
namespace {

using db::Connection;
using db::Params;
using db::Recordset;

QString periodText(const QVariant& v) { return db::Recordset::textOf(v); }
QDate periodFirstDay(const QString& period) { return QDate::fromString(period + QStringLiteral("01"), QStringLiteral("yyyyMMdd")); }

// One book's header and line tables and their columns, so that one SQL
// text lists any book.
struct PeriodBook {
  const char* header;
  const char* lines;
  const char* number;  // the document number, in both tables
  const char* date;
  const char* payee;   // a header column, or '' for the journal books
};

const PeriodBook* periodBook(const char* procedure, const QString& code) {
  static const PeriodBook ap{"AP", "APDT", "Voucher", "VoucherDate", "Payee"};
  static const PeriodBook cd{"CDB", "CDBDT", "CVNo", "CVDate", "Payee"};
  static const PeriodBook jv{"JV", "JVDT", "Batch", "BatchDate", "''"};
  static const PeriodBook cr{"CRB", "CRBDT", "Batch", "BatchDate", "''"};
  static const PeriodBook ar{"AR", "ARDT", "Batch", "BatchDate", "''"};
  const QString c = code.trimmed().toUpper();
  if (c == QLatin1String("AP")) return &ap;
  if (c == QLatin1String("CD")) return &cd;
  if (c == QLatin1String("JV")) return &jv;
  if (c == QLatin1String("CR")) return &cr;
  if (c == QLatin1String("AR")) return &ar;
  refuse(procedure, QStringLiteral("Unknown book %1.").arg(quoted(code)));
}

// A month argument, "yyyyMM", or a day "yyyy-MM-dd" standing for its month
// (the books that receive their month's first and last days).
QString bookPeriodArg(const char* procedure, const QVariantList& args, int i) {
  const QDate day = QDate::fromString(codeArg(args, i), Qt::ISODate);
  if (day.isValid()) return day.toString(QStringLiteral("yyyyMM"));
  return ledgerPeriodArg(procedure, args, i);
}

// sp_Retrieve_APBook(period), sp_Retrieve_CDBook(period): the books read
// their lines when they are laid out; the call checks the month and writes
// nothing.
Recordset spRetrieveAPBook(Connection&, const QVariantList& args) {
  ledgerPeriodArg("sp_Retrieve_APBook", args, 0);
  return {};
}
Recordset spRetrieveCDBook(Connection&, const QVariantList& args) {
  ledgerPeriodArg("sp_Retrieve_CDBook", args, 0);
  return {};
}

// sp_Report_MonthBook(book, period) → DocNo, DocDate, Payee, Particular,
// SeqNo, Code, Title, Dept, Description, Debit, Credit: every line of the
// book's live documents of the month ("AP", "CD", "JV", "CR" or "AR"), by
// document number and line.
Recordset spReportMonthBook(Connection& c, const QVariantList& args) {
  const char* self = "sp_Report_MonthBook";
  const PeriodBook* b = periodBook(self, codeArg(args, 0));
  const QString period = bookPeriodArg(self, args, 1);
  return c.OpenRecordset(
      QStringLiteral("SELECT h.%3 AS DocNo, h.%4 AS DocDate, COALESCE(%5, '') AS Payee,"
                     " COALESCE(h.Particular, '') AS Particular, d.SeqNo AS SeqNo, d.Code AS Code,"
                     " COALESCE(a.Description, '') AS Title, COALESCE(d.Dept, '') AS Dept,"
                     " COALESCE(d.Description, '') AS Description, d.Debit AS Debit, d.Credit AS Credit"
                     " FROM %1 h JOIN %2 d ON d.%3 = h.%3 LEFT JOIN ACCTCODE a ON a.Code = d.Code"
                     " WHERE h.Period = ? AND h.Cancelled = 0 ORDER BY h.%3, d.SeqNo")
          .arg(QLatin1String(b->header), QLatin1String(b->lines), QLatin1String(b->number), QLatin1String(b->date),
               QString::fromLatin1(b->payee).startsWith(u'\'') ? QString::fromLatin1(b->payee)
                                                                 : QStringLiteral("h.") + QLatin1String(b->payee)),
      Params{period});
}

// sp_Report_MonthBookSummary(book, period) → Code, Title, Debit, Credit, IsAP:
// the month's live lines of the book summed by account, by account; IsAP
// marks the settings' payables account.
Recordset spReportMonthBookSummary(Connection& c, const QVariantList& args) {
  const char* self = "sp_Report_MonthBookSummary";
  const PeriodBook* b = periodBook(self, codeArg(args, 0));
  const QString period = bookPeriodArg(self, args, 1);
  return c.OpenRecordset(
      QStringLiteral("SELECT d.Code AS Code, MAX(COALESCE(a.Description, '')) AS Title, SUM(d.Debit) AS Debit,"
                     " SUM(d.Credit) AS Credit, MAX(CASE WHEN d.Code = (SELECT y.APAcct FROM SYS y) THEN 1 ELSE 0 END) AS IsAP"
                     " FROM %1 h JOIN %2 d ON d.%3 = h.%3"
                     " LEFT JOIN ACCTCODE a ON a.Code = d.Code WHERE h.Period = ? AND h.Cancelled = 0"
                     " GROUP BY d.Code ORDER BY d.Code")
          .arg(QLatin1String(b->header), QLatin1String(b->lines), QLatin1String(b->number)),
      Params{period});
}

// sp_Report_APSchedule(period, type) → Account, AccountTitle, VendorID,
// Supplier, Voucher, VoucherDate, Particular, Amount, Paid, Balance, Days,
// Unapplied: the vouchers left unpaid at the month's end (payments dated by
// then), then each payee's payments and credits not applied to a voucher by
// then (unappliedItemsSql: Amount 0, Paid what was paid, the balance also
// in Unapplied), by payables account, payee, the vouchers first, and
// number; an account's rows add up to its balance at the month's end. The
// type "TRADE" keeps the trade vouchers and the other items on the
// settings' payables account, "NON-TRADE" the others, anything else all; a
// payee code (third, optional) keeps that payee's. Days is the item's age
// at the month's end.
Recordset spReportAPSchedule(Connection& c, const QVariantList& args) {
  const char* self = "sp_Report_APSchedule";
  const QString period = ledgerPeriodArg(self, args, 0);
  const QString type = codeArg(args, 1).toUpper();
  const int trade = type == QLatin1String("TRADE") ? 1 : type == QLatin1String("NON-TRADE") ? 0 : -1;
  const QString payee = codeArg(args, 2);
  const QDate end = bank::recon::periodEnd(period);
  // Payments count when their document is dated by the month's end.
  const QString paidBy = paidByItemSql(linkDateSql(QStringLiteral("p")) + QStringLiteral(" <= ?"));
  const auto days = [&c](const QString& date) {
    return c.isPostgres() ? QStringLiteral("(CAST(? AS DATE) - %1)").arg(date)
                          : QStringLiteral("CAST(julianday(?) - julianday(%1) AS INTEGER)").arg(date);
  };
  return c.OpenRecordset(
      QStringLiteral("SELECT x.Account, COALESCE(t.Description, '') AS AccountTitle, x.VendorID, x.Supplier, x.Voucher,"
                     " x.VoucherDate, x.Particular, x.Amount, x.Paid, x.Balance, x.Days,"
                     " CASE WHEN x.Kind = 1 THEN x.Balance ELSE 0 END AS Unapplied FROM ("
                     "SELECT 0 AS Kind, %4 AS Account, COALESCE(a.VendorID, '') AS VendorID,"
                     " COALESCE(v.Company, a.Payee, '') AS Supplier, a.Voucher AS Voucher,"
                     " a.VoucherDate AS VoucherDate, COALESCE(a.Particular, '') AS Particular, %1 AS Amount,"
                     " COALESCE(pd.Paid, 0) AS Paid, %1 - COALESCE(pd.Paid, 0) AS Balance, %3 AS Days"
                     " FROM AP a LEFT JOIN VEND v ON v.VendorID = a.VendorID LEFT JOIN %2 pd ON pd.Item = a.Voucher"
                     " WHERE a.Cancelled = 0 AND a.Period <= ? AND (? < 0 OR a.Trade = ?) AND (? = '' OR a.VendorID = ?)"
                     " UNION ALL SELECT 1, u.Account, u.VendorID, u.Payee, u.Shown, u.ReportDate,"
                     " CASE WHEN u.Particulars <> '' THEN u.Label || ': ' || u.Particulars ELSE u.Label END, 0,"
                     " -u.Balance, u.Balance, %5 FROM %6 u CROSS JOIN SYS y"
                     " WHERE y.SysID = 1 AND (? < 0 OR (CASE WHEN u.Account = y.APAcct THEN 1 ELSE 0 END) = ?)"
                     " AND (? = '' OR u.VendorID = ?)) x LEFT JOIN ACCTCODE t ON t.Code = x.Account"
                     " WHERE x.Balance <> 0 ORDER BY x.Account, x.VendorID, x.Kind, x.Voucher")
          .arg(openingSql(QStringLiteral("a")), paidBy, days(QStringLiteral("a.VoucherDate")),
               voucherAccountSql(QStringLiteral("a")), days(QStringLiteral("u.ReportDate")), unappliedItemsSql()),
      [&] {
        Params p{end, end, period, trade, trade, payee, payee, end};
        for (int i = 0; i < kUnappliedItemsDays; ++i) p.add(end);
        p.add(QVariant(trade)).add(QVariant(trade)).add(payee).add(payee);
        return p;
      }());
}

// sp_Report_AccountMovement(period, pattern) → Book, DocNo, DocDate, Payee,
// Code, Title, Description, Debit, Credit: the month's ledger lines of the
// live documents of every book on the accounts LIKE the pattern ("2101%"),
// by date, book and document. An empty pattern lists nothing.
Recordset spReportAccountMovement(Connection& c, const QVariantList& args) {
  const char* self = "sp_Report_AccountMovement";
  const QString period = ledgerPeriodArg(self, args, 0);
  const QString pattern = textArg(args, 1);
  QStringList parts;
  Params params;
  for (const char* code : {"AP", "CD", "JV", "CR", "AR"}) {
    const PeriodBook* b = periodBook(self, QString::fromLatin1(code));
    const QString payee =
        QString::fromLatin1(b->payee).startsWith(u'\'') ? QStringLiteral("''") : QStringLiteral("h.Payee");
    parts << QStringLiteral("SELECT '%5' AS Book, h.%3 AS DocNo, h.%4 AS DocDate, COALESCE(%6, '') AS Payee,"
                            " d.Code AS Code, COALESCE(a.Description, '') AS Title,"
                            " COALESCE(d.Description, h.Particular, '') AS Description, d.Debit AS Debit,"
                            " d.Credit AS Credit FROM %1 h JOIN %2 d ON d.%3 = h.%3"
                            " LEFT JOIN ACCTCODE a ON a.Code = d.Code"
                            " WHERE h.Period = ? AND h.Cancelled = 0 AND d.Code LIKE ? AND ? <> ''")
                 .arg(QLatin1String(b->header), QLatin1String(b->lines), QLatin1String(b->number),
                      QLatin1String(b->date), QLatin1String(code), payee);
    params.add(period).add(pattern).add(pattern);
  }
  return c.OpenRecordset(QStringLiteral("SELECT * FROM (") + parts.join(QStringLiteral(" UNION ALL ")) +
                             QStringLiteral(") x ORDER BY x.DocDate, x.Book, x.DocNo"),
                         params);
}

// sp_Report_OutputVAT(first day, last day) → Note, Book, DocNo, DocDate,
// Payee, Code, Title, Description, Debit, Credit: the lines of the month on
// the output VAT account the setting OUTPUTVATCODE names. Unset, one row
// that says so and no lines.
Recordset spReportOutputVAT(Connection& c, const QVariantList& args) {
  const QDate first = QDate::fromString(codeArg(args, 0), Qt::ISODate);
  if (!first.isValid()) refuse("sp_Report_OutputVAT", QStringLiteral("The date %1 is not valid.").arg(quoted(codeArg(args, 0))));
  const QString account =
      periodText(c.Scalar(QStringLiteral("SELECT ParamValue FROM PARAMETERS WHERE Code = 'OUTPUTVATCODE'"))).trimmed();
  const QStringList columns = {QStringLiteral("Note"),  QStringLiteral("Book"),        QStringLiteral("DocNo"),
                               QStringLiteral("DocDate"), QStringLiteral("Payee"),     QStringLiteral("Code"),
                               QStringLiteral("Title"), QStringLiteral("Description"), QStringLiteral("Debit"),
                               QStringLiteral("Credit")};
  if (account.isEmpty())
    return Recordset(columns, {db::Row{QStringLiteral("Output VAT account not set (OUTPUTVATCODE)."), QString(),
                                       QString(), QVariant(), QString(), QString(), QString(), QString(), 0, 0}});
  const Recordset lines = spReportAccountMovement(c, {first.toString(QStringLiteral("yyyyMM")), account});
  QVector<db::Row> rows;
  for (const db::Row& r : lines.Rows()) {
    db::Row row{QString()};
    for (int i = 0; i < r.size(); ++i) row << r.value(i);
    rows << row;
  }
  return Recordset(columns, rows);
}

// sp_Report_WTax(period, account, payee, scope) → VendorID, Supplier,
// DocNo, DocDate, Code, Title, Amount: the tax withheld in the month (the
// credits less debits of the month's lines on withholding accounts), by
// payee and document; a voided check's tax counts back in its void's month
// with the void's lines, and one voided in its own month is on neither
// (database/WithholdingBase.h); a voucher reversed by AP Voucher Adjustment
// likewise, with its adjusting batch's lines. The scope "ALL" takes every withholding account the
// payees' tax codes name, else only the account given; a payee code keeps
// that payee's documents.
Recordset spReportWTax(Connection& c, const QVariantList& args) {
  const char* self = "sp_Report_WTax";
  const QString period = ledgerPeriodArg(self, args, 0);
  const QString account = codeArg(args, 1), payee = codeArg(args, 2);
  const bool all = codeArg(args, 3).toUpper() == QLatin1String("ALL");
  QStringList parts;
  Params params;
  for (const char* code : {"AP", "CD"}) {
    const PeriodBook* b = periodBook(self, QString::fromLatin1(code));
    parts << QStringLiteral("SELECT COALESCE(h.VendorID, '') AS VendorID, COALESCE(v.Company, h.Payee, '') AS Supplier,"
                            " h.%3 AS DocNo, h.%4 AS DocDate, d.Code AS Code, COALESCE(a.Description, '') AS Title,"
                            " d.Credit - d.Debit AS Amount FROM %1 h JOIN %2 d ON d.%3 = h.%3"
                            " LEFT JOIN ACCTCODE a ON a.Code = d.Code LEFT JOIN VEND v ON v.VendorID = h.VendorID"
                            " WHERE h.Period = ? AND h.Cancelled = 0 AND (? = '' OR h.VendorID = ?)"
                            " AND (d.Code = ? OR (? = 1 AND d.Code IN %5))")
                 .arg(QLatin1String(b->header), QLatin1String(b->lines), QLatin1String(b->number),
                      QLatin1String(b->date), withholdingAccountsSql());
    params.add(period).add(payee).add(payee).add(account).add(QVariant(all ? 1 : 0));
  }
  // A check voided in its own month is on neither side; one voided in a
  // later month counts back there with its void's lines, under its payee.
  parts[1] += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM %1 vd WHERE vd.CVNo = h.CVNo AND vd.VoidPeriod = h.Period)")
                  .arg(cdWithholdingVoidsSql());
  // The same for a voucher reversed by AP Voucher Adjustment: with its
  // adjusting batch's lines.
  parts[0] += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM %1 ad WHERE ad.Voucher = h.Voucher AND ad.AdjustPeriod = h.Period)")
                  .arg(apAdjustmentsSql());
  parts << QStringLiteral("SELECT COALESCE(h.VendorID, '') AS VendorID, COALESCE(v.Company, h.Payee, '') AS Supplier,"
                          " j.Batch AS DocNo, j.BatchDate AS DocDate, d.Code AS Code, COALESCE(a.Description, '') AS Title,"
                          " d.Credit - d.Debit AS Amount FROM %1 ad JOIN AP h ON h.Voucher = ad.Voucher"
                          " JOIN JV j ON j.Batch = ad.AdjustBatch JOIN JVDT d ON d.Batch = j.Batch"
                          " LEFT JOIN ACCTCODE a ON a.Code = d.Code LEFT JOIN VEND v ON v.VendorID = h.VendorID"
                          " WHERE j.Period = ? AND h.Period <> j.Period AND (? = '' OR h.VendorID = ?)"
                          " AND (d.Code = ? OR (? = 1 AND d.Code IN %2))")
               .arg(apAdjustmentsSql(), withholdingAccountsSql());
  params.add(period).add(payee).add(payee).add(account).add(QVariant(all ? 1 : 0));
  parts << QStringLiteral("SELECT COALESCE(h.VendorID, '') AS VendorID, COALESCE(v.Company, h.Payee, '') AS Supplier,"
                          " j.Batch AS DocNo, j.BatchDate AS DocDate, d.Code AS Code, COALESCE(a.Description, '') AS Title,"
                          " d.Credit - d.Debit AS Amount FROM %1 vd JOIN CDB h ON h.CVNo = vd.CVNo"
                          " JOIN JV j ON j.Batch = vd.VoidBatch JOIN JVDT d ON d.Batch = j.Batch"
                          " LEFT JOIN ACCTCODE a ON a.Code = d.Code LEFT JOIN VEND v ON v.VendorID = h.VendorID"
                          " WHERE j.Period = ? AND h.Period <> j.Period AND h.Cancelled = 0 AND (? = '' OR h.VendorID = ?)"
                          " AND (d.Code = ? OR (? = 1 AND d.Code IN %2))")
               .arg(cdWithholdingVoidsSql(), withholdingAccountsSql());
  params.add(period).add(payee).add(payee).add(account).add(QVariant(all ? 1 : 0));
  return c.OpenRecordset(QStringLiteral("SELECT * FROM (") + parts.join(QStringLiteral(" UNION ALL ")) +
                             QStringLiteral(") x ORDER BY x.VendorID, x.DocDate, x.DocNo"),
                         params);
}

// sp_GetOutCheck(period, period end, kind), the period reports' form: the
// caller's check list of the month in TempOutstanding, emptied first, in
// the call's own short transaction (the table locked on PostgreSQL while
// it is rewritten). Kind "2": checks outstanding at the end (the rule of
// the bank reconciliation, every bank); "3": checks cleared within the
// month; "4": checks staled by the end.
Recordset spGetOutCheckForPeriod(Connection& c, const QVariantList& args) {
  const char* self = "sp_GetOutCheck";
  const QString period = ledgerPeriodArg(self, args, 0);
  const QDate end = QDate::fromString(codeArg(args, 1), Qt::ISODate);
  if (!end.isValid()) refuse(self, QStringLiteral("The date %1 is not valid.").arg(quoted(codeArg(args, 1))));
  const QString kind = codeArg(args, 2);
  if (kind != QLatin1String("2") && kind != QLatin1String("3") && kind != QLatin1String("4"))
    refuse(self, QStringLiteral("Unknown check list %1.").arg(quoted(kind)));
  const QString owner = database::tempOutstandingOwner(c);
  if (c.isPostgres()) c.Execute(QStringLiteral("LOCK TABLE TempOutstanding IN SHARE ROW EXCLUSIVE MODE"));
  c.Execute(QStringLiteral("DELETE FROM TempOutstanding WHERE Owner = ?"), Params{owner});
  const QString insert = QStringLiteral(
      "INSERT INTO TempOutstanding (CHECKNO, PAYEE, Amount, CHKDATE, CVNo, APVOUCHER, Owner) "
      "SELECT K.CheckNo, K.Payee, K.Amount, K.ChkDate, K.CVNo, COALESCE(H.APVoucher, ''), ? FROM CHECKS K "
      "LEFT JOIN CDB H ON H.CVNo = K.CVNo AND K.CVNo <> '' ");
  if (kind == QLatin1String("2")) {
    const Recordset banks =
        c.OpenRecordset(QStringLiteral("SELECT DISTINCT GLBank FROM CHECKS WHERE GLBank IS NOT NULL ORDER BY GLBank"));
    for (const db::Row& r : banks.Rows()) {
      const bank::recon::BankList list = bank::recon::outstandingChecks(periodText(r.value(0)), end);
      Params p{owner};
      for (const QVariant& v : list.params.positional()) p.add(v);
      c.Execute(insert + QStringLiteral("WHERE K.CheckID IN (SELECT o.CheckID FROM (") + list.sql +
                    QStringLiteral(") o)"),
                p);
    }
  } else if (kind == QLatin1String("3")) {
    c.Execute(insert + QStringLiteral("WHERE K.Cancelled = 0 AND K.Date_Cleared >= ? AND K.Date_Cleared <= ?"),
              Params{owner, periodFirstDay(period), end});
  } else {
    c.Execute(insert + QStringLiteral("WHERE K.Cancelled = 0 AND K.AdjustBook = 'AP' AND K.Date_Adjusted <= ?"),
              Params{owner, end});
  }
  return {};
}

// sp_Report_CheckList() → CHECKNO, PAYEE, Amount, CHKDATE, CVNo, APVOUCHER:
// the caller's rows of TempOutstanding (see sp_GetOutCheck), by date (no
// date first, on both engines) and number.
Recordset spReportCheckList(Connection& c, const QVariantList&) {
  return c.OpenRecordset(QStringLiteral("SELECT CHECKNO, PAYEE, Amount, CHKDATE, CVNo, APVOUCHER FROM TempOutstanding "
                                        "WHERE Owner = ? ORDER BY CASE WHEN CHKDATE IS NULL THEN 0 ELSE 1 END, CHKDATE, CHECKNO"),
                         Params{database::tempOutstandingOwner(c)});
}

}  // namespace

void registerPeriodReportProcedures() {
  db::ProcedureRegistry::add(QStringLiteral("sp_Retrieve_APBook"), spRetrieveAPBook,
                             db::CallAtomicity::RefusesBeforeWriting);
  db::ProcedureRegistry::add(QStringLiteral("sp_Retrieve_CDBook"), spRetrieveCDBook,
                             db::CallAtomicity::RefusesBeforeWriting);
  // The checks' own five-argument lists keep the name; this is the form of
  // three arguments.
  db::ProcedureRegistry::addForm(QStringLiteral("sp_GetOutCheck"), 3, spGetOutCheckForPeriod);
  db::ProcedureRegistry::add(QStringLiteral("sp_Report_CheckList"), spReportCheckList);
  db::ProcedureRegistry::add(QStringLiteral("sp_Report_MonthBook"), spReportMonthBook);
  db::ProcedureRegistry::add(QStringLiteral("sp_Report_MonthBookSummary"), spReportMonthBookSummary);
  db::ProcedureRegistry::add(QStringLiteral("sp_Report_APSchedule"), spReportAPSchedule);
  db::ProcedureRegistry::add(QStringLiteral("sp_Report_AccountMovement"), spReportAccountMovement);
  db::ProcedureRegistry::add(QStringLiteral("sp_Report_OutputVAT"), spReportOutputVAT);
  db::ProcedureRegistry::add(QStringLiteral("sp_Report_WTax"), spReportWTax);
}

}  // namespace orv::database
