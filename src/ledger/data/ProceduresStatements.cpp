// The rows of the general-ledger window's statements, trial balances and
// ledger reports.
//
// Rules:
// - Statements and trial balances are pre-closing and live: an account's
//   balance through a month is the year to date of the balances by period
//   (the month's row less the one before the fiscal year's first month, the
//   forwarded balances FB included) less the year's closing rows (YC) read
//   from GL by BatchType and Period. A month's movement is the month's row
//   of the balances less its YC rows. They agree with FinancialBalance while
//   the ledger is unchanged, and never need a preparation.
// - Line reports read GL by account and period, YC lines included.
// - Each procedure reads with one statement, so a closing, reopening or
//   preparation committing meanwhile shows wholly or not at all.
// - Amounts come back as money columns (ten-thousandths); debit-positive
//   unless the column says otherwise.
#include <QLocale>

#include "database/Periods.h"
#include "ledger/data/LedgerBalances.h"
#include "ledger/data/LedgerData.h"
#include "ledger/data/StatementRows.h"
#include "platform/db/Procedures.h"

namespace orv::database {
namespace {

using db::Connection;
using db::Params;
using db::Recordset;

// Σ Dr − Cr of figure k, as a money column.
QString statementFigure(int k, const QString& sign = QString()) {
  return QStringLiteral("CAST(%2SUM(CASE WHEN x.K = %1 THEN x.Dr - x.Cr ELSE 0 END) AS bigint)").arg(k).arg(sign);
}

QString statementPeriodOrEmpty(const QVariantList& args, int i) {
  const QString p = codeArg(args, i);
  return isValidPeriod(p) ? p : QString();
}

// The month a trial balance's text names ("MARCH 31, 2024"); "" when none.
QString statementMonthOfText(const QString& text) {
  static const QLocale english(QLocale::English, QLocale::UnitedStates);
  QString t = text.trimmed();
  if (isValidPeriod(t)) return t;
  for (const char* lead : {"As of ", "For Period Ended ", "For "})
    if (t.startsWith(QLatin1String(lead), Qt::CaseInsensitive)) t = t.mid(int(qstrlen(lead))).trimmed();
  for (const char* pattern : {"MMMM dd, yyyy", "MMMM d, yyyy", "MMMM yyyy", "dd MMMM yyyy", "yyyy-MM-dd"}) {
    const QDate d = english.toDate(t, QString::fromLatin1(pattern));
    if (d.isValid()) return d.toString(QStringLiteral("yyyyMM"));
  }
  return QString();
}

// A statement's month given as "yyyyMM" or as the text its heading prints
// ("March 2024", "As of March 2024", "MARCH 31, 2024"); refused otherwise.
QString statementMonthArg(const char* procedure, const QVariantList& args, int i) {
  const QString month = statementMonthOfText(textArg(args, i));
  if (!isValidPeriod(month)) refuse(procedure, invalidPeriodMessage(textArg(args, i)));
  return month;
}

// sp_Report_BalanceSheet(month, compare, group) → Section ("AS", "LI",
// "EQ"), SectionOrder, SectionName, GLGroup, GroupName, Code, Description,
// Amount, CompareAmount, OtherSide, OtherSideCompare: each asset, liability
// and equity account's balance at the month and at the comparison month,
// assets debit-positive, the others credit-positive (OtherSide repeats the
// liabilities' and equity's, zero for assets). Months come as "yyyyMM" or as
// their heading's text ("March 2024", "As of February 2024"); an empty
// comparison is the month before (SYS.sw_Compare "1": a year before), "-"
// none. The income and expense
// accounts come as one equity line, the profit-and-loss account of SYS: the
// year's net income to date. A group other than '' keeps its accounts only.
Recordset spReportBalanceSheet(Connection& c, const QVariantList& args) {
  const char* self = "sp_Report_BalanceSheet";
  const QString month = statementMonthArg(self, args, 0);
  QString compare = textArg(args, 1).trimmed();
  if (compare.isEmpty()) {
    const bool yearBefore =
        c.Scalar(QStringLiteral("SELECT sw_Compare FROM SYS")).toString().trimmed() == QLatin1String("1");
    compare = yearBefore ? QString::number(month.left(4).toInt() - 1) + month.right(2) : previousPeriod(month);
  } else if (compare != QLatin1String("-")) {
    compare = statementMonthArg(self, args, 1);
  } else {
    compare.clear();
  }
  const QString group = codeArg(args, 2);
  StatementRows rows;
  addYearToDate(c, rows, 1, month);
  addYearToDate(c, rows, 2, compare);
  QVariantList params = rows.params;
  params << group << group;
  return c.OpenRecordset(
      QStringLiteral(
          "SELECT y.Section AS Section, CASE y.Section WHEN 'AS' THEN 1 WHEN 'LI' THEN 2 ELSE 3 END AS SectionOrder, "
          "CASE y.Section WHEN 'AS' THEN 'ASSETS' WHEN 'LI' THEN 'LIABILITIES' ELSE 'EQUITY' END AS SectionName, "
          "COALESCE(p.GLGroup, '') AS GLGroup, COALESCE(g.Description, '') AS GroupName, y.Code AS Code, "
          "COALESCE(p.Description, 'Net Income (Loss)') AS Description, "
          "CAST(SUM(CASE WHEN y.K = 1 THEN y.Amt ELSE 0 END) AS bigint) AS Amount, "
          "CAST(SUM(CASE WHEN y.K = 2 THEN y.Amt ELSE 0 END) AS bigint) AS CompareAmount, "
          "CAST(SUM(CASE WHEN y.K = 1 AND y.Section <> 'AS' THEN y.Amt ELSE 0 END) AS bigint) AS OtherSide, "
          "CAST(SUM(CASE WHEN y.K = 2 AND y.Section <> 'AS' THEN y.Amt ELSE 0 END) AS bigint) AS OtherSideCompare FROM ("
          "SELECT CASE WHEN a.Type IN ('IN', 'EX') THEN COALESCE((SELECT MAX(ProfitLoss) FROM SYS), '') ELSE x.Code END "
          "AS Code, CASE WHEN a.Type IN ('IN', 'EX') THEN 'EQ' ELSE a.Type END AS Section, x.K AS K, "
          "CASE WHEN a.Type = 'AS' THEN x.Dr - x.Cr ELSE x.Cr - x.Dr END AS Amt FROM (%1) x "
          "JOIN ACCTCODE a ON a.Code = x.Code WHERE a.Type IN ('AS', 'LI', 'EQ', 'IN', 'EX')) y "
          "LEFT JOIN ACCTCODE p ON p.Code = y.Code LEFT JOIN GLGROUP g ON g.GLGroup = p.GLGroup "
          "WHERE ? = '' OR p.GLGroup = ? "
          "GROUP BY y.Section, y.Code, p.GLGroup, g.Description, p.Description "
          "HAVING SUM(CASE WHEN y.K = 1 THEN y.Amt ELSE 0 END) <> 0 OR SUM(CASE WHEN y.K = 2 THEN y.Amt ELSE 0 END) <> 0 "
          "ORDER BY 2, 4, 6")
          .arg(rows.byAccount()),
      Params(params));
}

// sp_Report_IncomeStatement(period, compare, last year, department, mode) →
// Section ("IN", "EX"), SectionOrder, SectionName, GLGroup, GroupName, Code,
// Description, Dept, DeptName, then five figures, each as shown (income
// credit-positive, expenses debit-positive) and as Net… (credit-positive,
// so that their sum is the net income): MonthAmt (the month), CompareAmt
// (the comparison month), LastYearAmt (the month a year before), YTDAmt (the
// year to date), LastYTDAmt (the year to date a year before). A department
// other than '' keeps its rows only; mode "D" lists each department apart
// (department first), any other mode sums them (Dept ''). For the retained-earnings statement,
// mode "R" adds RetainedStart, RetainedBalance, RetainedOther and
// RetainedEnd to every row: the retained earnings account's forwarded
// balance (credit-positive) at the year's start, its balance through the
// month (year to date, pre-closing), the difference (the year's other
// movements of the account) and that balance plus the year's net income.
Recordset spReportIncomeStatement(Connection& c, const QVariantList& args) {
  const char* self = "sp_Report_IncomeStatement";
  const QString month = ledgerPeriodArg(self, args, 0);
  const QString compare = statementPeriodOrEmpty(args, 1), lastYear = statementPeriodOrEmpty(args, 2);
  const QString dept = codeArg(args, 3), mode = codeArg(args, 4).toUpper();
  StatementRows rows;
  addMonth(rows, 1, month);
  addMonth(rows, 2, compare);
  addMonth(rows, 3, lastYear);
  addYearToDate(c, rows, 4, month);
  addYearToDate(c, rows, 5, lastYear);
  const bool byDept = mode == QLatin1String("D");
  const QString deptKey = byDept ? QStringLiteral("x.Dept") : QStringLiteral("''");
  QString figures;
  static const char* const kNames[] = {"MonthAmt", "CompareAmt", "LastYearAmt", "YTDAmt", "LastYTDAmt"};
  for (int k = 1; k <= 5; ++k) {
    figures += QStringLiteral(", CAST(SUM(CASE WHEN x.K = %1 THEN (x.Dr - x.Cr) * CASE WHEN a.Type = 'IN' THEN -1 ELSE 1 "
                              "END ELSE 0 END) AS bigint) AS %2")
                   .arg(k)
                   .arg(QString::fromLatin1(kNames[k - 1]));
    figures += QStringLiteral(", %1 AS Net%2").arg(statementFigure(k, QStringLiteral("-")), QString::fromLatin1(kNames[k - 1]));
  }
  QString retained;
  QVariantList params = rows.params;
  if (mode == QLatin1String("R")) {
    const QString start = fiscalYearStart(c, month);
    // The account's balance through the month as the balance sheet reads
    // it: the forwarded rows, then every other line of the year but the
    // closing.
    StatementRows year;
    addYearToDate(c, year, 1, month);
    retained = QStringLiteral(
                   ", (SELECT CAST(COALESCE(SUM(b.Credit - b.Debit), 0) AS bigint) FROM GL b WHERE b.BatchType = 'FB' "
                   "AND b.Period = ? AND b.Code = (SELECT MAX(RetainedEarning) FROM SYS)) AS RetainedStart, "
                   "(SELECT CAST(COALESCE(SUM(z.Cr - z.Dr), 0) AS bigint) FROM (%1) z "
                   "WHERE z.Code = (SELECT MAX(RetainedEarning) FROM SYS)) AS RetainedBalance")
                   .arg(year.sql());
    params = QVariantList{start} + year.params + params;  // the sub-selects stand before the rows' union
  }
  params << dept << dept;
  const Recordset rs = c.OpenRecordset(
      QStringLiteral("SELECT a.Type AS Section, CASE a.Type WHEN 'IN' THEN 1 ELSE 2 END AS SectionOrder, "
                     "CASE a.Type WHEN 'IN' THEN 'INCOME' ELSE 'EXPENSES' END AS SectionName, "
                     "COALESCE(a.GLGroup, '') AS GLGroup, COALESCE(g.Description, '') AS GroupName, x.Code AS Code, "
                     "a.Description AS Description, %1 AS Dept, COALESCE(MAX(d.Description), '') AS DeptName%2%3 "
                     "FROM (%4) x JOIN ACCTCODE a ON a.Code = x.Code LEFT JOIN GLGROUP g ON g.GLGroup = a.GLGroup "
                     "LEFT JOIN CSTCTR d ON d.CstCtr = %1 "
                     "WHERE a.Type IN ('IN', 'EX') AND (? = '' OR x.Dept = ?) "
                     "GROUP BY a.Type, a.GLGroup, g.Description, x.Code, a.Description%5 "
                     "HAVING SUM(CASE WHEN x.Dr <> 0 OR x.Cr <> 0 THEN 1 ELSE 0 END) > 0 "
                     "ORDER BY %6")
          .arg(deptKey, figures, retained, rows.sql(), byDept ? QStringLiteral(", x.Dept") : QString(),
               byDept ? QStringLiteral("8, 2, 4, 6") : QStringLiteral("2, 4, 6")),
      Params(params));
  if (mode != QLatin1String("R")) return rs;
  // The year's other movements of the account (adjustments of prior
  // periods, dividends) between the start and the balance; the end is the
  // balance plus the year's net income to date, the balance sheet's
  // retained earnings and net income together.
  QStringList names = rs.FieldNames();
  names << QStringLiteral("RetainedOther") << QStringLiteral("RetainedEnd");
  qint64 net = 0;
  const int ytd = rs.FieldIndex(QStringLiteral("NetYTDAmt"));
  for (const db::Row& r : rs.Rows()) net += r[ytd].toLongLong();
  qint64 start = 0, balance = 0;
  if (!rs.Rows().isEmpty()) {
    start = rs.Rows().first()[rs.FieldIndex(QStringLiteral("RetainedStart"))].toLongLong();
    balance = rs.Rows().first()[rs.FieldIndex(QStringLiteral("RetainedBalance"))].toLongLong();
  }
  QVector<db::Row> out;
  for (db::Row r : rs.Rows()) {
    r << (balance - start) << (balance + net);
    out << r;
  }
  return Recordset(names, out);
}

// sp_Report_GLGroupSchedule(period, group) → Code, Title, Opening, Debit,
// Credit, Balance: each account of the group, debit less credit, every
// department, as the statements read it: Balance is its balance through
// the month (year to date, pre-closing), Debit and Credit the month's own
// lines (the closing and the forwarded rows left out), Opening the balance
// before them (the forwarded balance in the year's first month).
Recordset spReportGLGroupSchedule(Connection& c, const QVariantList& args) {
  const char* self = "sp_Report_GLGroupSchedule";
  const QString period = ledgerPeriodArg(self, args, 0);
  const QString group = codeArg(args, 1);
  StatementRows rows;
  addYearToDate(c, rows, 1, period);
  addMonth(rows, 2, period);
  removeForwarded(rows, 2, period);
  QVariantList params = rows.params;
  params << group;
  return c.OpenRecordset(
      QStringLiteral("SELECT a.Code AS Code, COALESCE(a.Description, '') AS Title, "
                     "CAST(COALESCE(SUM(CASE WHEN x.K = 1 THEN x.Dr - x.Cr ELSE -(x.Dr - x.Cr) END), 0) AS bigint) AS Opening, "
                     "CAST(COALESCE(SUM(CASE WHEN x.K = 2 THEN x.Dr ELSE 0 END), 0) AS bigint) AS Debit, "
                     "CAST(COALESCE(SUM(CASE WHEN x.K = 2 THEN x.Cr ELSE 0 END), 0) AS bigint) AS Credit, "
                     "%1 AS Balance FROM ACCTCODE a LEFT JOIN (%2) x ON x.Code = a.Code "
                     "WHERE a.GLGroup = ? GROUP BY a.Code, a.Description ORDER BY a.Code")
          .arg(statementFigure(1), rows.byAccount()),
      Params(params));
}

// sp_Report_TrialBalance(month text) → Code, Description, Opening,
// MonthDebit, MonthCredit, Ending, EndDebit, EndCredit: each account with a
// figure, for the month the heading's text names ("MARCH 31, 2024", as the
// report prints it): its balance at the month's start and end of the
// fiscal year to date, pre-closing, and the month's movements between them.
// In the year's first month the balances forwarded from the year before are
// the opening, not the month's movements.
Recordset spReportTrialBalance(Connection& c, const QVariantList& args) {
  const char* self = "sp_Report_TrialBalance";
  const QString month = statementMonthOfText(textArg(args, 0));
  if (!isValidPeriod(month)) refuse(self, invalidPeriodMessage(textArg(args, 0)));
  StatementRows rows;
  addYearToDate(c, rows, 1, month);
  addMonth(rows, 2, month);
  removeForwarded(rows, 2, month);
  return c.OpenRecordset(
      QStringLiteral("SELECT t.Code AS Code, COALESCE(a.Description, '') AS Description, t.Ending - t.Movement AS Opening, "
                     "t.MonthDebit AS MonthDebit, t.MonthCredit AS MonthCredit, t.Ending AS Ending, "
                     "CASE WHEN t.Ending > 0 THEN t.Ending ELSE 0 END AS EndDebit, "
                     "CASE WHEN t.Ending < 0 THEN -t.Ending ELSE 0 END AS EndCredit FROM ("
                     "SELECT x.Code AS Code, %1 AS Ending, %2 AS Movement, "
                     "CAST(SUM(CASE WHEN x.K = 2 THEN x.Dr ELSE 0 END) AS bigint) AS MonthDebit, "
                     "CAST(SUM(CASE WHEN x.K = 2 THEN x.Cr ELSE 0 END) AS bigint) AS MonthCredit "
                     "FROM (%3) x GROUP BY x.Code) t LEFT JOIN ACCTCODE a ON a.Code = t.Code "
                     "WHERE t.Ending <> 0 OR t.MonthDebit <> 0 OR t.MonthCredit <> 0 ORDER BY t.Code")
          .arg(statementFigure(1), statementFigure(2), rows.sql()),
      Params(rows.params));
}

// sp_Report_TrialBalanceByBook(period) → Code, Description, Book, Amount:
// for each account, its balance at the month's start ("0 Opening"), the
// month's movement of each book ("1 " and the GL BatchType: "1 AP", "1 BB"
// …, the year's closing left out) and its balance at the month's end
// ("9 Ending"), all debit-positive: the books add up to the ending less the
// opening.
Recordset spReportTrialBalanceByBook(Connection& c, const QVariantList& args) {
  const char* self = "sp_Report_TrialBalanceByBook";
  const QString month = ledgerPeriodArg(self, args, 0);
  StatementRows rows;
  addYearToDate(c, rows, 1, month);
  addMonth(rows, 2, month);
  QVariantList params = rows.params;
  params << month;
  params << rows.params;
  return c.OpenRecordset(
      QStringLiteral("SELECT b.Code AS Code, COALESCE(a.Description, '') AS Description, b.Book AS Book, b.Amount AS Amount "
                     "FROM (SELECT x.Code AS Code, '0 Opening' AS Book, %1 - %2 AS Amount FROM (%3) x GROUP BY x.Code "
                     "UNION ALL SELECT Code, '1 ' || BatchType, CAST(SUM(Debit - Credit) AS bigint) FROM GL "
                     "WHERE Period = ? AND BatchType <> 'YC' AND Code <> '' GROUP BY Code, BatchType "
                     "UNION ALL SELECT x.Code, '9 Ending', %1 FROM (%3) x GROUP BY x.Code) b "
                     "LEFT JOIN ACCTCODE a ON a.Code = b.Code WHERE b.Amount <> 0 ORDER BY b.Code, b.Book")
          .arg(statementFigure(1), statementFigure(2), rows.sql()),
      Params(params));
}

// Argument i as a year of four digits; anything else is refused.
QString statementYearArg(const char* procedure, const QVariantList& args, int i) {
  const QString year = codeArg(args, i);
  if (!isValidPeriod(year + QStringLiteral("01")))
    refuse(procedure, QStringLiteral("%1 is not a valid year.").arg(quoted(year)));
  return year;
}

// Each account's movement (debit-positive, the year's closing left out)
// in the months from first to last, summed by `column` (a month's or a
// year's text) under the name `name`; nothing when the range runs
// backwards.
Recordset trialBalanceMovements(Connection& c, const QString& first, const QString& last, const QString& column,
                                const QString& name) {
  return c.OpenRecordset(
      QStringLiteral("SELECT m.Code AS Code, COALESCE(a.Description, '') AS Description, %1 AS %2, "
                     "CAST(SUM(m.Amount) AS bigint) AS Amount FROM ("
                     "SELECT Code, Period, MonthDebit - MonthCredit AS Amount FROM GLBalance WHERE Period >= ? AND Period <= ? "
                     "UNION ALL SELECT Code, Period, Credit - Debit FROM GL WHERE BatchType = 'YC' AND Period >= ? "
                     "AND Period <= ? AND Code <> '') m LEFT JOIN ACCTCODE a ON a.Code = m.Code "
                     "GROUP BY m.Code, a.Description, %1 HAVING SUM(m.Amount) <> 0 ORDER BY m.Code, 3")
          .arg(column, name),
      Params{first, last, first, last});
}

// sp_Report_TrialBalanceByPeriod(first, last) → Code, Description, Period,
// Amount: a column per month.
Recordset spReportTrialBalanceByPeriod(Connection& c, const QVariantList& args) {
  const char* self = "sp_Report_TrialBalanceByPeriod";
  return trialBalanceMovements(c, ledgerPeriodArg(self, args, 0), ledgerPeriodArg(self, args, 1),
                               QStringLiteral("m.Period"), QStringLiteral("Period"));
}

// sp_Report_TrialBalanceByYear(first, last) → Code, Description, Year,
// Amount: a column per calendar year.
Recordset spReportTrialBalanceByYear(Connection& c, const QVariantList& args) {
  const char* self = "sp_Report_TrialBalanceByYear";
  const QString first = statementYearArg(self, args, 0), last = statementYearArg(self, args, 1);
  return trialBalanceMovements(c, first + QStringLiteral("01"), last + QStringLiteral("12"),
                               QStringLiteral("substr(m.Period, 1, 4)"), QStringLiteral("Year"));
}

// sp_Report_GLDetailed(account, first, last, department) → Code,
// AcctTitle, Opening, Period, DocDate, BatchType, Batch, Description,
// Payee, Debit, Credit, Balance, Closing: every GL line of the account (''
// every account) and department ('' every one) in the months, the year's
// closing included, by month, date and entry. Opening is the account's
// balance at the first month's start (the fiscal year's, so that a first
// month that begins the year shows its forwarded balances as lines),
// Balance runs from it line by line, Closing is the last Balance.
Recordset spReportGLDetailed(Connection& c, const QVariantList& args) {
  const char* self = "sp_Report_GLDetailed";
  const QString code = codeArg(args, 0), dept = codeArg(args, 3);
  const QString first = ledgerPeriodArg(self, args, 1), last = ledgerPeriodArg(self, args, 2);
  const QString start = fiscalYearStart(c, first);
  const QString before = previousPeriod(first), yearBefore = previousPeriod(start);
  // PostgreSQL compares, hashes and sorts the case-blind codes by their
  // lower-case text (the order and the matches their own comparison gives),
  // worked out once a line instead of once a comparison; SQLite's case-blind
  // columns compare so as they are.
  const auto key = [&](const QString& column) {
    return c.isPostgres() ? QStringLiteral("lower(%1::text)").arg(column) : column;
  };
  // Each account's opening once, joined to its lines.
  const QString opening =
      QStringLiteral("SELECT %2 AS Code, SUM(o.Amt) AS Amt FROM (SELECT Code, Dept, Debit - Credit AS Amt "
                     "FROM GLBalance WHERE Period = %1 UNION ALL SELECT Code, Dept, Credit - Debit FROM GLBalance "
                     "WHERE Period = %1) o WHERE (? = '' OR o.Code = ?) AND (? = '' OR o.Dept = ?) GROUP BY %2")
          .arg(kStatementBalanceMonth, key(QStringLiteral("o.Code")));
  // The lines come sorted by account once; the running and closing
  // balances are added while they are read (window sums over a month's
  // lines cost the engines a sort each).
  const QString order = QStringLiteral("%1, %2, l.DocDate, l.GLID").arg(key(QStringLiteral("l.Code")), key(QStringLiteral("l.Period")));
  const QString sql =
      QStringLiteral(
          "SELECT l.GLID AS GLID, l.Code AS Code, COALESCE(a.Description, '') AS AcctTitle, "
          "CAST(COALESCE(op.Amt, 0) AS bigint) AS Opening, l.Period AS Period, l.DocDate AS DocDate, "
          "l.BatchType AS BatchType, COALESCE(l.Batch, '') AS Batch, COALESCE(l.Description, '') AS Description, "
          "COALESCE(v.Company, '') AS Payee, l.Debit AS Debit, l.Credit AS Credit FROM GL l "
          "LEFT JOIN ACCTCODE a ON %3 = %4 LEFT JOIN VEND v ON v.VendorID = l.SubCode "
          "LEFT JOIN (%1) op ON op.Code = %4 "
          "WHERE (? = '' OR l.Code = ?) AND l.Code <> '' AND l.Period >= ? AND l.Period <= ? AND (? = '' OR l.Dept = ?) "
          "AND (l.Debit <> 0 OR l.Credit <> 0) ORDER BY %2")
          .arg(opening, order, key(QStringLiteral("a.Code")), key(QStringLiteral("l.Code")));
  enum { kCode = 1, kOpening = 3, kDebit = 10, kCredit = 11, kBalance = 12, kClosing = 13 };
  QVector<db::Row> rows;
  qsizetype accountFrom = 0;
  qint64 balance = 0;
  // Closing is the account's last running balance, known at its last line.
  const auto closeAccount = [&] {
    for (qsizetype i = accountFrom; i < rows.size(); ++i) rows[i][kClosing] = QVariant(balance);
  };
  QStringList names;
  c.ForEachRow(sql, Params{before, yearBefore, code, code, dept, dept, code, code, first, last, dept, dept},
               [&](const QStringList& fields, const db::Row& r) {
                 if (names.isEmpty()) names = QStringList(fields) << QStringLiteral("Balance") << QStringLiteral("Closing");
                 if (rows.isEmpty() || rows.constLast()[kCode] != r[kCode]) {
                   if (!rows.isEmpty()) closeAccount();
                   accountFrom = rows.size();
                   balance = Currency::fromVariant(r[kOpening], true).raw();
                 }
                 balance += Currency::fromVariant(r[kDebit], true).raw() - Currency::fromVariant(r[kCredit], true).raw();
                 db::Row row;
                 row.reserve(r.size() + 2);
                 row << r << QVariant(balance) << QVariant();
                 rows.append(std::move(row));
                 return true;
               },
               db::Connection::Fetch::Whole);
  closeAccount();
  if (names.isEmpty()) {
    // No line: the columns still carry their names.
    names = QStringList{QStringLiteral("GLID"), QStringLiteral("Code"), QStringLiteral("AcctTitle"),
                        QStringLiteral("Opening"), QStringLiteral("Period"), QStringLiteral("DocDate"),
                        QStringLiteral("BatchType"), QStringLiteral("Batch"), QStringLiteral("Description"),
                        QStringLiteral("Payee"), QStringLiteral("Debit"), QStringLiteral("Credit"),
                        QStringLiteral("Balance"), QStringLiteral("Closing")};
  }
  return Recordset(names, rows);
}

// sp_Report_SubsidiaryLedger(first day, last day) → Code, AcctTitle,
// SubCode, Payee, Debit, Credit, Balance: for each account, what each payee's
// GL lines dated in the days add up to (lines without a payee left out).
Recordset spReportSubsidiaryLedger(Connection& c, const QVariantList& args) {
  const QDate from = db::arg(args, 0).toDate(), to = db::arg(args, 1).toDate();
  if (!from.isValid() || !to.isValid())
    refuse("sp_Report_SubsidiaryLedger", QStringLiteral("Please enter the first and the last date."));
  return c.OpenRecordset(
      QStringLiteral("SELECT l.Code AS Code, COALESCE(MAX(a.Description), '') AS AcctTitle, l.SubCode AS SubCode, "
                     "COALESCE(MAX(v.Company), '') AS Payee, CAST(SUM(l.Debit) AS bigint) AS Debit, "
                     "CAST(SUM(l.Credit) AS bigint) AS Credit, CAST(SUM(l.Debit - l.Credit) AS bigint) AS Balance "
                     "FROM GL l LEFT JOIN ACCTCODE a ON a.Code = l.Code LEFT JOIN VEND v ON v.VendorID = l.SubCode "
                     "WHERE COALESCE(l.SubCode, '') <> '' AND l.DocDate >= ? AND l.DocDate <= ? "
                     "GROUP BY l.Code, l.SubCode ORDER BY l.Code, l.SubCode"),
      Params{from, to});
}

// ---------------------------------------------------------- hospital reports

// sp_Report_MonthlyIncome(period, level) → RevenueID, Code, Description,
// DocDate, Book, Amount: the month's lines of the receivable (AR) and cash
// receipts (CR) books on income accounts, credit-positive, each under the
// revenue code whose own row charges to the account ('' without one). Level
// "2" takes both books, "1" the receivables alone.
Recordset spReportMonthlyIncome(Connection& c, const QVariantList& args) {
  const char* self = "sp_Report_MonthlyIncome";
  const QString month = ledgerPeriodArg(self, args, 0);
  const QString level = codeArg(args, 1);
  return c.OpenRecordset(
      QStringLiteral("SELECT COALESCE((SELECT MIN(r.RevenueID) FROM RevenueCode r WHERE r.ItemID = '' AND "
                     "(r.ChargeInAcct = l.Code OR r.ChargeOutAcct = l.Code)), '') AS RevenueID, l.Code AS Code, "
                     "COALESCE(MAX(a.Description), '') AS Description, l.DocDate AS DocDate, l.BatchType AS Book, "
                     "CAST(SUM(l.Credit - l.Debit) AS bigint) AS Amount FROM GL l JOIN ACCTCODE a ON a.Code = l.Code "
                     "WHERE l.Period = ? AND a.Type = 'IN' AND (l.BatchType = 'AR' OR (l.BatchType = 'CR' AND ? <> '1')) "
                     "GROUP BY l.Code, l.DocDate, l.BatchType HAVING SUM(l.Credit - l.Debit) <> 0 ORDER BY 1, 2, 4, 5"),
      Params{month, level});
}

// sp_Report_CashPayments(first day, last day) → DocDate, Batch, Receipts:
// what the cash receipts book took in (its debits) each day, by batch.
Recordset spReportCashPayments(Connection& c, const QVariantList& args) {
  const QDate from = db::arg(args, 0).toDate(), to = db::arg(args, 1).toDate();
  return c.OpenRecordset(
      QStringLiteral("SELECT DocDate, COALESCE(Batch, '') AS Batch, CAST(SUM(Debit) AS bigint) AS Receipts FROM GL "
                     "WHERE BatchType = 'CR' AND DocDate >= ? AND DocDate <= ? AND Debit <> 0 "
                     "GROUP BY DocDate, COALESCE(Batch, '') ORDER BY 1, 2"),
      Params{from, to});
}

// sp_Report_ReceiptsDisbursements(year) → Period, Code, Description,
// Receipts, Disbursements, Net: each cash account's debits and credits by
// month of the year, the year's closing left out. The cash accounts are
// those the chart files as cash: every account of the cash-in-bank group
// (the settings' "Cash In Bank"), of the main group it belongs to and of
// that main group's other groups (cash on hand, petty cash funds), and
// besides the settings' cash accounts (the GL bank code and the CR book's
// closing account) and every bank's account.
Recordset spReportReceiptsDisbursements(Connection& c, const QVariantList& args) {
  const char* self = "sp_Report_ReceiptsDisbursements";
  const QString year = statementYearArg(self, args, 0);
  const QString cashInBank =
      Recordset::textOf(c.Scalar(QStringLiteral("SELECT COALESCE(CashInBank, '') FROM SYS"))).trimmed().toUpper();
  QString cashGroup = cashInBank;  // the main group the cash groups are filed under
  if (!cashInBank.isEmpty()) {
    const QString main = Recordset::textOf(c.Scalar(QStringLiteral("SELECT COALESCE(MAX(MainGroup), '') FROM GLGROUP "
                                                                   "WHERE UPPER(TRIM(GLGroup)) = ?"),
                                                    Params{cashInBank}))
                             .trimmed()
                             .toUpper();
    if (!main.isEmpty()) cashGroup = main;
  }
  return c.OpenRecordset(
      QStringLiteral("SELECT l.Period AS Period, l.Code AS Code, COALESCE(MAX(a.Description), '') AS Description, "
                     "CAST(SUM(l.Debit) AS bigint) AS Receipts, CAST(SUM(l.Credit) AS bigint) AS Disbursements, "
                     "CAST(SUM(l.Debit - l.Credit) AS bigint) AS Net FROM GL l LEFT JOIN ACCTCODE a ON a.Code = l.Code "
                     "WHERE l.Period >= ? AND l.Period <= ? AND l.BatchType NOT IN ('YC', 'FB') AND ("
                     "l.Code IN (SELECT CSHAcct FROM SYS) OR l.Code IN (SELECT CRBAcct FROM SYS) OR "
                     "l.Code IN (SELECT Acct FROM BANK) OR "
                     "l.Code IN (SELECT x.Code FROM ACCTCODE x WHERE ? <> '' AND (UPPER(TRIM(x.GLGroup)) IN (?, ?) OR "
                     "UPPER(TRIM(x.GLGroup)) IN (SELECT UPPER(TRIM(g.GLGroup)) FROM GLGROUP g "
                     "WHERE UPPER(TRIM(COALESCE(g.MainGroup, ''))) = ?)))) "
                     "GROUP BY l.Period, l.Code ORDER BY 1, 2"),
      Params{year + QStringLiteral("01"), year + QStringLiteral("12"), cashGroup, cashInBank, cashGroup, cashGroup});
}

// sp_Report_MonthlyFlux(year) → Code, Description, Period, Amount: each
// account's movement in each month of the year, as the trial balance by
// period gives it.
Recordset spReportMonthlyFlux(Connection& c, const QVariantList& args) {
  const char* self = "sp_Report_MonthlyFlux";
  const QString year = statementYearArg(self, args, 0);
  return trialBalanceMovements(c, year + QStringLiteral("01"), year + QStringLiteral("12"), QStringLiteral("m.Period"),
                               QStringLiteral("Period"));
}

// The package income and the patients not discharged have no table of
// theirs in this database yet: their columns, and no rows.
Recordset spReportPackageIncome(Connection&, const QVariantList&) {
  return Recordset({QStringLiteral("PackageCode"), QStringLiteral("PackageName"), QStringLiteral("Patients"),
                    QStringLiteral("Amount")},
                   {});
}
Recordset spReportPatientsNotDischarged(Connection&, const QVariantList&) {
  return Recordset({QStringLiteral("AdmissionDate"), QStringLiteral("PatientNo"), QStringLiteral("PatientName"),
                    QStringLiteral("Room"), QStringLiteral("Balance")},
                   {});
}

}  // namespace

void registerStatementProcedures() {
  using db::CallAtomicity;
  const auto reads = CallAtomicity::RefusesBeforeWriting;
  db::ProcedureRegistry::add(QStringLiteral("sp_Report_BalanceSheet"), spReportBalanceSheet, reads);
  db::ProcedureRegistry::add(QStringLiteral("sp_Report_IncomeStatement"), spReportIncomeStatement, reads);
  db::ProcedureRegistry::add(QStringLiteral("sp_Report_TrialBalance"), spReportTrialBalance, reads);
  db::ProcedureRegistry::add(QStringLiteral("sp_Report_GLGroupSchedule"), spReportGLGroupSchedule, reads);
  db::ProcedureRegistry::add(QStringLiteral("sp_Report_TrialBalanceByBook"), spReportTrialBalanceByBook, reads);
  db::ProcedureRegistry::add(QStringLiteral("sp_Report_TrialBalanceByPeriod"), spReportTrialBalanceByPeriod, reads);
  db::ProcedureRegistry::add(QStringLiteral("sp_Report_TrialBalanceByYear"), spReportTrialBalanceByYear, reads);
  db::ProcedureRegistry::add(QStringLiteral("sp_Report_GLDetailed"), spReportGLDetailed, reads);
  db::ProcedureRegistry::add(QStringLiteral("sp_Report_SubsidiaryLedger"), spReportSubsidiaryLedger, reads);
  db::ProcedureRegistry::add(QStringLiteral("sp_Report_MonthlyIncome"), spReportMonthlyIncome, reads);
  db::ProcedureRegistry::add(QStringLiteral("sp_Report_CashPayments"), spReportCashPayments, reads);
  db::ProcedureRegistry::add(QStringLiteral("sp_Report_ReceiptsDisbursements"), spReportReceiptsDisbursements, reads);
  db::ProcedureRegistry::add(QStringLiteral("sp_Report_MonthlyFlux"), spReportMonthlyFlux, reads);
  db::ProcedureRegistry::add(QStringLiteral("sp_Report_PackageIncome"), spReportPackageIncome, reads);
  db::ProcedureRegistry::add(QStringLiteral("sp_Report_PatientsNotDischarged"), spReportPatientsNotDischarged, reads);
}

}  // namespace orv::database
