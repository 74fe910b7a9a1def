#include <QtTest>

#include "GoldenPages.h"
#include "TestDb.h"
#include "TestMain.h"
#include "ledger/data/LedgerBalances.h"
#include "platform/db/Connection.h"
#include "platform/reports/Layout.h"
#include "platform/reports/Report.h"
#include "platform/runtime/Currency.h"

using namespace orv;

namespace {

// A small ledger written by hand on the demo hospital (its own GL emptied):
// a cash, a payables, a capital, the retained earnings (SYS) and the
// profit-and-loss (SYS) account, a revenue and a salaries account, lines in
// two departments. 2023 is forwarded (FB 202301), worked in March and
// December, and closed (YC 202312) into retained earnings; 2024 is
// forwarded (FB 202401) and worked from January to March.
struct StatementLedger {
  test::TestDatabase db{test::TestDatabase::Demo};
  QString deptA, deptB;

  db::Connection& c() { return db.conn(); }

  StatementLedger() {
    c().Execute(QStringLiteral("DELETE FROM GL"));
    c().Execute(QStringLiteral("DELETE FROM GLBalance"));
    c().Execute(QStringLiteral("DELETE FROM FinancialBalance"));
    const auto depts = c().OpenRecordset(QStringLiteral("SELECT CstCtr FROM CSTCTR ORDER BY CstCtr"));
    deptA = depts.Rows().at(0)[0].toString();
    deptB = depts.Rows().at(1)[0].toString();
    const char* const accounts[][3] = {{"T1010", "Cash on hand", "AS"},   {"T2010", "Accounts payable", "LI"},
                                       {"T3010", "Capital", "EQ"},        {"T3020", "Retained earnings", "EQ"},
                                       {"T3900", "Income summary", "EQ"}, {"T4010", "Room revenue", "IN"},
                                       {"T5010", "Salaries and wages of the ward and laboratory staff", "EX"}};
    for (const auto& a : accounts)
      c().Execute(QStringLiteral("INSERT INTO ACCTCODE (Code, Description, GLGroup, Mast_Dept, Type, Subsidiary) "
                                 "VALUES (?, ?, '', '', ?, 0)"),
                  db::Params{QString::fromLatin1(a[0]), QString::fromLatin1(a[1]), QString::fromLatin1(a[2])});
    c().Execute(QStringLiteral("UPDATE SYS SET ProfitLoss = 'T3900', RetainedEarning = 'T3020', YearType = 'CALENDAR'"));

    const QString A = deptA, B = deptB;
    slice("FB", "202301", {{"T1010", "", 5000, 0}, {"T3010", "", 0, 5000}});
    slice("JV", "202303", {{"T1010", "", 1000, 0}, {"T4010", A, 0, 1000}, {"T5010", B, 300, 0}, {"T1010", "", 0, 300}});
    slice("JV", "202312", {{"T1010", "", 2000, 0}, {"T4010", A, 0, 1200}, {"T4010", B, 0, 800},
                           {"T5010", A, 500, 0}, {"T2010", "", 0, 500}});
    slice("YC", "202312", {{"T4010", A, 2200, 0}, {"T4010", B, 800, 0}, {"T5010", A, 0, 500}, {"T5010", B, 0, 300},
                           {"T3020", "", 0, 2200}});
    slice("FB", "202401", {{"T1010", "", 7700, 0}, {"T2010", "", 0, 500}, {"T3010", "", 0, 5000},
                           {"T3020", "", 0, 2200}});
    slice("AP", "202401", {{"T5010", A, 400, 0}, {"T2010", "", 0, 400}});
    slice("CR", "202402", {{"T1010", "", 1500, 0}, {"T4010", B, 0, 1500}});
    slice("JV", "202403", {{"T2010", "", 600, 0}, {"T1010", "", 0, 600}});
    slice("CR", "202403", {{"T1010", "", 700, 0}, {"T4010", A, 0, 700}});
    slice("AP", "202403", {{"T5010", B, 250, 0}, {"T2010", "", 0, 250}});
  }

  struct Line {
    const char* code;
    QString dept;
    int debit, credit;
  };
  void slice(const char* book, const char* period, const QList<Line>& lines) {
    c().BeginTrans();
    const QString p = QString::fromLatin1(period);
    const QDate day = QDate(p.left(4).toInt(), p.right(2).toInt(), 15);
    int seq = 0;
    for (const Line& l : lines)
      c().Execute(QStringLiteral("INSERT INTO GL (Period, BatchType, Batch, DocDate, SeqNo, Code, Dept, Description, "
                                 "Debit, Credit) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  db::Params{p, QString::fromLatin1(book), QString::fromLatin1(book) + p, day, ++seq,
                             QString::fromLatin1(l.code), l.dept, QStringLiteral("line"),
                             db::Params::money(Currency::fromUnits(l.debit)),
                             db::Params::money(Currency::fromUnits(l.credit))});
    database::addLedgerSlice(c(), QString::fromLatin1(book), p);
    c().CommitTrans();
  }

  // Σ debit − credit of the journal's own lines (GL joined to the account
  // as a), in units, where the condition holds.
  qint64 journal(const QString& condition, const db::Params& params = {}) {
    return c().Scalar(QStringLiteral("SELECT COALESCE(SUM(g.Debit - g.Credit), 0) FROM GL g JOIN ACCTCODE a "
                                     "ON a.Code = g.Code WHERE ") +
                          condition,
                      params)
               .toLongLong() /
           Currency::kScale;
  }
  // The same over the months first..last, the year-end close left out: an
  // account's balance as the statements read it, when first begins its
  // fiscal year.
  qint64 yearToDate(const QString& condition, const QString& first, const QString& last, db::Params params = {}) {
    params.add(first).add(last);
    return journal(condition + QStringLiteral(" AND g.BatchType <> 'YC' AND g.Period >= ? AND g.Period <= ?"), params);
  }

  // A money column of the rows, summed where the filter holds.
  static qint64 units(const db::Recordset& rs, const QString& column,
                      const std::function<bool(const db::Recordset&, int)>& keep = {}) {
    qint64 raw = 0;
    const int col = rs.FieldIndex(column);
    for (int i = 0; i < rs.RecordCount(); ++i)
      if (!keep || keep(rs, i)) raw += rs.Rows()[i][col].toLongLong();
    return raw / Currency::kScale;
  }
  static std::function<bool(const db::Recordset&, int)> where(const char* column, const QString& value) {
    const QString name = QString::fromLatin1(column);
    return [name, value](const db::Recordset& rs, int i) {
      return rs.Rows()[i][rs.FieldIndex(name)].toString() == value;
    };
  }
};

}  // namespace

class TestStatementFigures : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void statementsTie();
  void trialBalancesAndLedgerTie();
  void goldenPages();
  void anotherUsersClosingShowsWholly();
  void retainedEarningsEndOnTheBalanceSheet();
  void groupSchedulesAreTheirLinesOfTheJournal();
  void landscapeEquityNoteReadsWhatThePageReads();
  void expensesPerDepartmentGroupCodesAsTheyCompare();
  void receiptsAndDisbursementsCountEveryCashAccount();
};

// The balance sheet balances in both columns with the year's net income as
// the profit-and-loss line; the income statement ends in that same net
// income, by department too; a closed December still shows its year, and
// the retained earnings forwarded grew by it.
void TestStatementFigures::statementsTie() {
  StatementLedger f;
  using F = StatementLedger;
  auto bs = f.c().Call(QStringLiteral("sp_Report_BalanceSheet"), {"202403", "202402", ""});
  for (const char* column : {"Amount", "CompareAmount"}) {
    const QString col = QString::fromLatin1(column);
    const qint64 assets = F::units(bs, col, F::where("Section", "AS"));
    const qint64 others = F::units(bs, col, [](const db::Recordset& rs, int i) {
      return rs.Rows()[i][rs.FieldIndex(QStringLiteral("Section"))].toString() != QLatin1String("AS");
    });
    QCOMPARE(assets, others);
  }
  QCOMPARE(F::units(bs, QStringLiteral("Amount"), F::where("Section", "AS")), 9300);
  QCOMPARE(F::units(bs, QStringLiteral("CompareAmount"), F::where("Section", "AS")), 9200);
  QCOMPARE(F::units(bs, QStringLiteral("Amount"), F::where("Code", "T3900")), 1550);
  QCOMPARE(F::units(bs, QStringLiteral("CompareAmount"), F::where("Code", "T3900")), 1100);
  QCOMPARE(F::units(bs, QStringLiteral("Amount"), F::where("Code", "T3020")), 2200);

  auto is = f.c().Call(QStringLiteral("sp_Report_IncomeStatement"), {"202403", "202402", "202303", "", ""});
  QCOMPARE(F::units(is, QStringLiteral("NetYTDAmt")), 1550);
  QCOMPARE(F::units(is, QStringLiteral("NetMonthAmt")), 700 - 250);
  QCOMPARE(F::units(is, QStringLiteral("NetCompareAmt")), 1500);
  QCOMPARE(F::units(is, QStringLiteral("NetLastYearAmt")), 1000 - 300);
  QCOMPARE(F::units(is, QStringLiteral("NetLastYTDAmt")), 700);
  QCOMPARE(F::units(is, QStringLiteral("YTDAmt"), F::where("Section", "IN")), 2200);
  QCOMPARE(F::units(is, QStringLiteral("YTDAmt"), F::where("Section", "EX")), 650);
  auto byDept = f.c().Call(QStringLiteral("sp_Report_IncomeStatement"), {"202403", "202402", "202303", "", "D"});
  QCOMPARE(F::units(byDept, QStringLiteral("NetYTDAmt"), F::where("Dept", f.deptA)), 700 - 400);
  QCOMPARE(F::units(byDept, QStringLiteral("NetYTDAmt"), F::where("Dept", f.deptB)), 1500 - 250);
  auto oneDept = f.c().Call(QStringLiteral("sp_Report_IncomeStatement"), {"202403", "", "", f.deptB, ""});
  QCOMPARE(F::units(oneDept, QStringLiteral("NetYTDAmt")), 1250);

  // December 2023, closed: its year's income shows, and the balance sheet
  // still balances with it.
  auto dec = f.c().Call(QStringLiteral("sp_Report_IncomeStatement"), {"202312", "202311", "202212", "", ""});
  QCOMPARE(F::units(dec, QStringLiteral("NetYTDAmt")), 2200);
  QCOMPARE(F::units(dec, QStringLiteral("NetMonthAmt")), 2000 - 500);
  auto bsDec = f.c().Call(QStringLiteral("sp_Report_BalanceSheet"), {"202312", "", ""});
  QCOMPARE(F::units(bsDec, QStringLiteral("Amount"), F::where("Code", "T3900")), 2200);
  QCOMPARE(F::units(bsDec, QStringLiteral("Amount"), F::where("Section", "AS")), 7700);
  QCOMPARE(F::units(bsDec, QStringLiteral("Amount"), F::where("Section", "EQ")) +
               F::units(bsDec, QStringLiteral("Amount"), F::where("Section", "LI")),
           7700);
  // The comparative analysis of the departments reads the year before its
  // closing as well.
  auto comparative = f.c().Call(QStringLiteral("sp_Report_CompDeptRevenueExpense"), {"202312", "202212"});
  QCOMPARE(F::units(comparative, QStringLiteral("Net"), F::where("IsTotal", "1")), 2200);
  auto rs = f.c().Call(QStringLiteral("sp_Report_IncomeStatement"), {"202403", "", "", "", "R"});
  QCOMPARE(F::units(rs, QStringLiteral("RetainedStart")) / rs.RecordCount(), 2200);
  const qint64 forwarded2023 = 0;
  QCOMPARE(2200 - forwarded2023, F::units(dec, QStringLiteral("NetYTDAmt")));
  QCOMPARE(F::units(rs, QStringLiteral("RetainedEnd")) / rs.RecordCount(), 2200 + 1550);

  // Another user preparing another month changes nothing: a heading's
  // month is the figures' month.
  f.c().Execute(QStringLiteral("UPDATE SYS SET rptpdEnd = '202312'"));
  auto portrait = f.c().Call(QStringLiteral("sp_Report_BalanceSheet"), {"March 2024", "As of February 2024", ""});
  QCOMPARE(F::units(portrait, QStringLiteral("Amount"), F::where("Section", "AS")), 9300);
  QCOMPARE(F::units(portrait, QStringLiteral("CompareAmount"), F::where("Section", "AS")), 9200);
  auto tbText = f.c().Call(QStringLiteral("sp_Report_TrialBalance"), {"FEBRUARY 29, 2024"});
  QCOMPARE(F::units(tbText, QStringLiteral("Ending"), F::where("Code", "T1010")), 9200);

  // A schedule of one group equals its lines of the statement.
  f.c().Execute(QStringLiteral("UPDATE ACCTCODE SET GLGroup = 'TCASH' WHERE Code = 'T1010'"));
  auto sched = f.c().Call(QStringLiteral("sp_Report_BalanceSheet"), {"202403", "", "TCASH"});
  QCOMPARE(sched.RecordCount(), 1);
  QCOMPARE(F::units(sched, QStringLiteral("Amount")), 9300);
}

// The trial balance's debits equal its credits and each ending is its
// opening plus the month; the books of the month add up to it; the
// detailed ledger ends at the balance sp_TrialBalance gives.
void TestStatementFigures::trialBalancesAndLedgerTie() {
  StatementLedger f;
  using F = StatementLedger;
  auto tb = f.c().Call(QStringLiteral("sp_Report_TrialBalance"), {"MARCH 31, 2024"});
  QCOMPARE(F::units(tb, QStringLiteral("EndDebit")), F::units(tb, QStringLiteral("EndCredit")));
  QCOMPARE(F::units(tb, QStringLiteral("EndDebit")), 9300 + 650);
  for (int i = 0; i < tb.RecordCount(); ++i) {
    const auto& r = tb.Rows()[i];
    auto v = [&](const char* c) { return r[tb.FieldIndex(QString::fromLatin1(c))].toLongLong(); };
    QCOMPARE(v("Ending"), v("Opening") + v("MonthDebit") - v("MonthCredit"));
  }
  QCOMPARE(F::units(tb, QStringLiteral("Opening"), F::where("Code", "T1010")), 9200);
  QCOMPARE(F::units(tb, QStringLiteral("Ending"), F::where("Code", "T5010")), 650);

  // The year's first month after the close and the forwarding: the
  // forwarded balances are the opening, January's own lines its movements.
  auto january = f.c().Call(QStringLiteral("sp_Report_TrialBalance"), {"JANUARY 31, 2024"});
  QStringList rows;
  for (const auto& r : january.Rows())
    rows << QStringLiteral("%1 %2 %3 %4 %5")
                .arg(r[0].toString())
                .arg(r[january.FieldIndex(QStringLiteral("Opening"))].toLongLong() / Currency::kScale)
                .arg(r[january.FieldIndex(QStringLiteral("MonthDebit"))].toLongLong() / Currency::kScale)
                .arg(r[january.FieldIndex(QStringLiteral("MonthCredit"))].toLongLong() / Currency::kScale)
                .arg(r[january.FieldIndex(QStringLiteral("Ending"))].toLongLong() / Currency::kScale);
  QCOMPARE(rows, (QStringList{"T1010 7700 0 0 7700", "T2010 -500 0 400 -900", "T3010 -5000 0 0 -5000",
                              "T3020 -2200 0 0 -2200", "T5010 0 400 0 400"}));

  auto byBook = f.c().Call(QStringLiteral("sp_Report_TrialBalanceByBook"), {"202403"});
  for (const char* code : {"T1010", "T2010", "T4010", "T5010"}) {
    qint64 opening = 0, books = 0, ending = 0;
    for (const auto& r : byBook.Rows()) {
      if (r[0].toString() != QLatin1String(code)) continue;
      const QString book = r[2].toString();
      const qint64 amount = r[3].toLongLong();
      if (book == QLatin1String("0 Opening")) opening += amount;
      else if (book == QLatin1String("9 Ending")) ending += amount;
      else books += amount;
    }
    QVERIFY2(ending == opening + books, code);
  }
  QCOMPARE(F::units(byBook, QStringLiteral("Amount"), F::where("Book", "1 CR")), 0);  // 700 cash in, 700 revenue

  auto periods = f.c().Call(QStringLiteral("sp_Report_TrialBalanceByPeriod"), {"202401", "202403"});
  QCOMPARE(F::units(periods, QStringLiteral("Amount"), F::where("Code", "T4010")), -2200);
  QCOMPARE(f.c().Call(QStringLiteral("sp_Report_TrialBalanceByPeriod"), {"202403", "202401"}).RecordCount(), 0);
  auto years = f.c().Call(QStringLiteral("sp_Report_TrialBalanceByYear"), {"2023", "2023"});
  QCOMPARE(F::units(years, QStringLiteral("Amount"), F::where("Code", "T4010")), -3000);  // the closing left out

  auto detailed = f.c().Call(QStringLiteral("sp_Report_GLDetailed"), {"T1010", "202401", "202403", ""});
  QCOMPARE(detailed.RecordCount(), 4);  // the forwarded balance, February, March's two
  detailed.MoveLast();
  auto trial = f.c().Call(QStringLiteral("sp_TrialBalance"), {"202403"});
  QCOMPARE(detailed.Money(QStringLiteral("Balance")), Currency::fromUnits(9300));
  QCOMPARE(detailed.Money(QStringLiteral("Closing")), Currency::fromUnits(9300));
  qint64 trialCash = 0;
  for (const auto& r : trial.Rows())
    if (r[0].toString() == QLatin1String("T1010")) trialCash += r[trial.FieldIndex(QStringLiteral("Balance"))].toLongLong();
  QCOMPARE(trialCash / Currency::kScale, 9300);
  auto feb = f.c().Call(QStringLiteral("sp_Report_GLDetailed"), {"", "202402", "202403", f.deptB});
  feb.MoveFirst();
  QCOMPARE(feb.Text(QStringLiteral("Code")), QStringLiteral("T4010"));
  QCOMPARE(feb.Money(QStringLiteral("Opening")), Currency::fromUnits(0));
  QCOMPARE(F::units(feb, QStringLiteral("Credit")), 1500 + 0);

  // Every account at once: each line's balance runs on from the one above
  // within its account (from the opening at the first), and every line of
  // an account shows the account's last balance as its closing.
  auto all = f.c().Call(QStringLiteral("sp_Report_GLDetailed"), {"", "202401", "202403", ""});
  QHash<QString, qint64> closing;
  QHash<QString, int> lines;
  QString code;
  qint64 running = 0;
  for (all.MoveFirst(); !all.Eof(); all.MoveNext()) {
    if (all.Text(QStringLiteral("Code")) != code) {
      code = all.Text(QStringLiteral("Code"));
      QVERIFY2(!lines.contains(code), qPrintable(code));  // an account's lines come together
      running = all.Money(QStringLiteral("Opening")).raw();
    }
    running += all.Money(QStringLiteral("Debit")).raw() - all.Money(QStringLiteral("Credit")).raw();
    QCOMPARE(all.Money(QStringLiteral("Balance")).raw(), running);
    closing[code] = running;
    ++lines[code];
  }
  int multiLine = 0;
  for (auto it = lines.constBegin(); it != lines.constEnd(); ++it) multiLine += it.value() > 1;
  QVERIFY(lines.size() >= 3 && multiLine >= 2);
  for (all.MoveFirst(); !all.Eof(); all.MoveNext())
    QCOMPARE(all.Money(QStringLiteral("Closing")).raw(), closing[all.Text(QStringLiteral("Code"))]);
  QCOMPARE(f.c().Call(QStringLiteral("sp_Report_GLDetailed"), {"T1010", "203001", "203001", ""}).FieldNames(),
           all.FieldNames());
}

// The main statements of the hand ledger's March 2024, page by page, with
// the values their menu entries pass.
void TestStatementFigures::goldenPages() {
  StatementLedger f;
  const QString H = QStringLiteral("SAINT LUKE HOSPITAL"), A = QStringLiteral("QUEZON CITY");
  struct Golden {
    const char* file;
    QList<QPair<QString, QVariant>> values;
  };
  auto pos = [](const QVariantList& values) {
    QList<QPair<QString, QVariant>> out;
    for (const QVariant& v : values) out << qMakePair(QString(), v);
    return out;
  };
  const Golden goldens[] = {
      {"BS.rpt", pos({H, A, "As of March 2024", "202403", "T3900"})},
      {"BS_MIRN.rpt", pos({H, A, "March 2024", "As of February 2024"})},
      {"IS_MIRN.rpt",
       {{"Hospital", H}, {"Address", A}, {"ReportDate", "MAR 31, 2024"}, {"PreviousDate", "FEB 29, 2024"},
        {"@Division", ""}, {"dEnd", "For Period Ended March 2024"}, {"HospitalName", H}, {"HospAddress", A},
        {"@Period", "202403"}, {"@LYPeriod", "202303"}, {"@Compariod", "202402"}}},
      {"TrialBalance_MIRN.rpt", pos({H, A, "MARCH 31, 2024", "MARCH", "FEBRUARY 29, 2024"})},
      {"ReportTrialBalanceBookCrossTab.rpt", pos({H, A, "202403", "For the month ending March 31, 2024"})},
      {"ReportGLDetailed_Ver2.rpt",
       {{"@Code", "T1010"}, {"Hospital", H}, {"Address", A}, {"@Period1", "202401"}, {"@Period2", "202403"},
        {"Range", "Jan 2024 to Mar 2024"}}},
  };
  for (const Golden& g : goldens) {
    auto report = reports::Report::open(QStringLiteral(ORV_REPORTS_DIR "/") + QString::fromLatin1(g.file));
    for (int i = 0; i < g.values.size(); ++i) {
      if (g.values[i].first.isEmpty()) report->setParameterValue(i, g.values[i].second);
      else report->setParameterValue(g.values[i].first, g.values[i].second);
    }
    report->setPrintStamp(QStringLiteral("Printed by: Ana Cruz; Print date: 4/2/2024 9:00:00 AM; HALVEX 8.0"));
    const reports::Document doc = reports::layoutReport(*report, f.c());
    const QString actual = test::pagesText(doc);
    const QString golden = QString::fromLatin1(g.file).replace(QStringLiteral(".rpt"), QStringLiteral(".txt"));
    QCOMPARE(actual, test::goldenText(golden, actual));
    // The viewer's group tree names the statement's sections, not their order.
    QStringList sections;
    for (const reports::Document::GroupNode& n : doc.groups)
      if (n.parent < 0) sections << n.label;
    if (QByteArray(g.file).startsWith("BS"))
      QCOMPARE(sections, (QStringList{"ASSETS", "LIABILITIES", "EQUITY"}));
    else if (QByteArray(g.file).startsWith("IS"))
      QCOMPARE(sections, (QStringList{"INCOME", "EXPENSES"}));
  }
}

// A closing that another user has under way shows in no statement; once
// committed it shows whole: the trial balance balances during and after.
void TestStatementFigures::anotherUsersClosingShowsWholly() {
  StatementLedger f;
  using F = StatementLedger;
  auto other = f.db.openAnother();
  other->BeginTrans();
  other->Execute(QStringLiteral("INSERT INTO GL (Period, BatchType, Batch, DocDate, SeqNo, Code, Dept, Description, "
                                "Debit, Credit) VALUES ('202403', 'CD', 'CV1', ?, 1, 'T2010', '', 'paid', ?, 0), "
                                "('202403', 'CD', 'CV1', ?, 2, 'T1010', '', 'paid', 0, ?)"),
                 db::Params{QDate(2024, 3, 20), db::Params::money(Currency::fromUnits(300)), QDate(2024, 3, 20),
                            db::Params::money(Currency::fromUnits(300))});
  database::addLedgerSlice(*other, QStringLiteral("CD"), QStringLiteral("202403"));
  // On SQLite every call waits for the writer (its transactions run one at
  // a time), so only PostgreSQL can read while the closing is under way.
  if (f.c().isPostgres()) {
    auto during = f.c().Call(QStringLiteral("sp_Report_TrialBalance"), {"MARCH 31, 2024"});
    QCOMPARE(F::units(during, QStringLiteral("Ending"), F::where("Code", "T1010")), 9300);
    QCOMPARE(F::units(during, QStringLiteral("EndDebit")), F::units(during, QStringLiteral("EndCredit")));
  }
  other->CommitTrans();
  auto after = f.c().Call(QStringLiteral("sp_Report_TrialBalance"), {"MARCH 31, 2024"});
  QCOMPARE(F::units(after, QStringLiteral("Ending"), F::where("Code", "T1010")), 9000);
  QCOMPARE(F::units(after, QStringLiteral("Ending"), F::where("Code", "T2010")), -250);
  QCOMPARE(F::units(after, QStringLiteral("EndDebit")), F::units(after, QStringLiteral("EndCredit")));
}

// A prior-period adjustment to retained earnings by journal voucher shows
// as its own line of the retained-earnings statement, whose end is then the
// journal's retained earnings and net income of the year, as the balance
// sheet holds them.
void TestStatementFigures::retainedEarningsEndOnTheBalanceSheet() {
  StatementLedger f;
  using F = StatementLedger;
  f.slice("JV", "202402", {{"T3020", "", 100, 0}, {"T1010", "", 0, 100}});
  const QString retained = QStringLiteral("g.Code = 'T3020'"), income = QStringLiteral("a.Type IN ('IN', 'EX')");
  const qint64 start = -f.journal(QStringLiteral("g.Code = 'T3020' AND g.BatchType = 'FB' AND g.Period = '202401'"));
  const qint64 balance = -f.yearToDate(retained, "202401", "202403");
  const qint64 net = -f.yearToDate(income, "202401", "202403");
  QCOMPARE(balance - start, -100);
  auto rs = f.c().Call(QStringLiteral("sp_Report_IncomeStatement"), {"202403", "", "", "", "R"});
  QVERIFY(rs.RecordCount() > 0);
  QVERIFY(rs.FieldIndex(QStringLiteral("RetainedOther")) >= 0);
  QCOMPARE(F::units(rs, QStringLiteral("RetainedStart")) / rs.RecordCount(), start);
  QCOMPARE(F::units(rs, QStringLiteral("RetainedOther")) / rs.RecordCount(), balance - start);
  QCOMPARE(F::units(rs, QStringLiteral("NetYTDAmt")), net);
  QCOMPARE(F::units(rs, QStringLiteral("RetainedEnd")) / rs.RecordCount(), balance + net);
  auto bs = f.c().Call(QStringLiteral("sp_Report_BalanceSheet"), {"202403", "-", ""});
  QCOMPARE(F::units(bs, QStringLiteral("Amount"), F::where("Code", "T3020")) +
               F::units(bs, QStringLiteral("Amount"), F::where("Code", "T3900")),
           balance + net);
  // December, closed: the closing's credit to retained earnings is not
  // counted again.
  auto dec = f.c().Call(QStringLiteral("sp_Report_IncomeStatement"), {"202312", "", "", "", "R"});
  QCOMPARE(F::units(dec, QStringLiteral("RetainedOther")) / dec.RecordCount(), 0);
  QCOMPARE(F::units(dec, QStringLiteral("RetainedEnd")) / dec.RecordCount(),
           -f.yearToDate(retained, "202301", "202312") - f.yearToDate(income, "202301", "202312"));

  // The page prints the line and ends on the same figure.
  auto report = reports::Report::open(QStringLiteral(ORV_REPORTS_DIR "/IS_TORBA.rpt"));
  report->setParameterValue(QStringLiteral("@Period"), QStringLiteral("202403"));
  report->setParameterValue(QStringLiteral("MonthName"), QStringLiteral("March"));
  const QString page = test::pagesText(reports::layoutReport(*report, f.c()));
  const auto amount = [](qint64 units) { return Currency::fromUnits(units).format(QStringLiteral("#,##0.00")); };
  QVERIFY2(page.contains(QLatin1String("Other changes in retained earnings during the year")), qPrintable(page));
  QVERIFY2(page.contains(amount(start - balance)), qPrintable(page));
  QVERIFY2(page.contains(amount(balance + net)), qPrintable(page));
}

// An account group's schedule, every month of both years and of a July
// fiscal year: the month's debits and credits are its own lines (the
// forwarded balances are the first month's opening, the closing left out),
// the balance the year to date, the opening the balance before the month.
void TestStatementFigures::groupSchedulesAreTheirLinesOfTheJournal() {
  StatementLedger f;
  using F = StatementLedger;
  f.c().Execute(QStringLiteral("UPDATE ACCTCODE SET GLGroup = 'TCASH' WHERE Code IN ('T1010', 'T2010')"));
  f.c().Execute(QStringLiteral("UPDATE ACCTCODE SET GLGroup = 'TREV' WHERE Code IN ('T4010', 'T5010')"));
  f.c().Execute(QStringLiteral("UPDATE ACCTCODE SET GLGroup = 'TEQ' WHERE Code IN ('T3010', 'T3020')"));
  QStringList wrong;
  const auto check = [&](const QString& start, const QString& month) {
    for (const char* group : {"TCASH", "TREV", "TEQ"}) {
      auto rs = f.c().Call(QStringLiteral("sp_Report_GLGroupSchedule"), {month, QString::fromLatin1(group)});
      QCOMPARE(rs.RecordCount(), 2);
      for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        const QString code = rs.Text(QStringLiteral("Code"));
        const db::Params byCode{code};
        const qint64 balance = f.yearToDate(QStringLiteral("g.Code = ?"), start, month, byCode);
        const qint64 debit = f.journal(QStringLiteral("g.Code = ? AND g.Period = ? AND g.BatchType NOT IN ('YC', 'FB') "
                                                      "AND g.Debit <> 0"),
                                       {code, month});
        const qint64 credit = -f.journal(QStringLiteral("g.Code = ? AND g.Period = ? AND g.BatchType NOT IN ('YC', 'FB') "
                                                        "AND g.Credit <> 0"),
                                         {code, month});
        const QString expected = QStringLiteral("%1 %2 %3 %4").arg(balance - debit + credit).arg(debit).arg(credit).arg(balance);
        const QString got = QStringLiteral("%1 %2 %3 %4")
                                .arg(rs.Money(QStringLiteral("Opening")).raw() / Currency::kScale)
                                .arg(rs.Money(QStringLiteral("Debit")).raw() / Currency::kScale)
                                .arg(rs.Money(QStringLiteral("Credit")).raw() / Currency::kScale)
                                .arg(rs.Money(QStringLiteral("Balance")).raw() / Currency::kScale);
        if (got != expected) wrong << month + u' ' + code + QStringLiteral(": ") + got + QStringLiteral(" against ") + expected;
      }
    }
  };
  for (int m = 1; m <= 15; ++m) {
    const QDate day = QDate(2023, 1, 1).addMonths(m - 1);
    check(day.toString(QStringLiteral("yyyy")) + QStringLiteral("01"), day.toString(QStringLiteral("yyyyMM")));
  }
  QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
  // January: the forwarded balance is the opening, not the month's debit.
  auto january = f.c().Call(QStringLiteral("sp_Report_GLGroupSchedule"), {"202401", "TCASH"});
  QCOMPARE(F::units(january, QStringLiteral("Opening"), F::where("Code", "T1010")), 7700);
  QCOMPARE(F::units(january, QStringLiteral("Debit"), F::where("Code", "T1010")), 0);

  // A July fiscal year forwarded from the June before.
  f.c().Execute(QStringLiteral("DELETE FROM FiscalYears"));
  f.c().Execute(QStringLiteral("INSERT INTO FiscalYears (FiscalYear, StartDate, EndDate) VALUES ('2024', ?, ?), ('2025', ?, ?)"),
                db::Params{QDate(2023, 7, 1), QDate(2024, 6, 30), QDate(2024, 7, 1), QDate(2025, 6, 30)});
  f.c().Execute(QStringLiteral("UPDATE SYS SET YearType = 'FISCAL'"));
  f.slice("FB", "202407", {{"T1010", "", 9300, 0}, {"T2010", "", 0, 150}, {"T3010", "", 0, 5000},
                           {"T3020", "", 0, 4150}});
  f.slice("CR", "202407", {{"T1010", "", 80, 0}, {"T4010", f.deptA, 0, 80}});
  check(QStringLiteral("202307"), QStringLiteral("202403"));
  check(QStringLiteral("202407"), QStringLiteral("202407"));
  QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
}

// The landscape balance sheet's capital-stock note reads the month the page
// reads, live: a journal voucher added after the month was prepared, and a
// closed December, read as the journal's lines give them.
void TestStatementFigures::landscapeEquityNoteReadsWhatThePageReads() {
  StatementLedger f;
  f.c().Execute(QStringLiteral("UPDATE SYS SET rptpdStart = '202401', rptpdEnd = '202403'"));
  f.c().Execute(QStringLiteral("DELETE FROM PARAMETERS WHERE Code LIKE 'EQUITY%'"));
  f.c().Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue, Client) VALUES ('EQUITYISSUEDCODE', 'T3010', '')"));
  f.c().Call(QStringLiteral("sp_PrepareFinance"), {"202403"});
  f.slice("CD", "202403", {{"T5010", f.deptA, 70, 0}, {"T2010", "", 0, 70}});
  f.slice("JV", "202402", {{"T3020", "", 100, 0}, {"T1010", "", 0, 100}});
  const auto credit = [](const db::Recordset& rs, const char* column) {
    return rs.Money(QString::fromLatin1(column)).raw() / Currency::kScale;
  };
  const QString income = QStringLiteral("a.Type IN ('IN', 'EX')");
  for (const char* month : {"202403", "202312"}) {
    const QString m = QString::fromLatin1(month), start = m.left(4) + QStringLiteral("01");
    const auto equity = f.c().Call(QStringLiteral("sp_BS_TORBA"), {"3", m});
    QCOMPARE(credit(equity, "IssuedAmount"), -f.yearToDate(QStringLiteral("g.Code = 'T3010'"), start, m));
    QCOMPARE(credit(equity, "RetainedAmount"),
             -f.yearToDate(QStringLiteral("(g.Code = 'T3020' OR ") + income + u')', start, m));
    const auto liabilities = f.c().Call(QStringLiteral("sp_BS_TORBA"), {"5", m});
    QCOMPARE(credit(liabilities, "Liabilities"), -f.yearToDate(QStringLiteral("a.Type = 'LI'"), start, m));
  }
  // Without a month the reporting month's.
  QCOMPARE(credit(f.c().Call(QStringLiteral("sp_BS_TORBA"), {"5"}), "Liabilities"),
           -f.yearToDate(QStringLiteral("a.Type = 'LI'"), "202401", "202403"));
}

// A cost center stored in two cases on the lines is one department of the
// expenses report, under the cost center's own code.
void TestStatementFigures::expensesPerDepartmentGroupCodesAsTheyCompare() {
  StatementLedger f;
  const QString other = f.deptA.toLower() == f.deptA ? f.deptA.toUpper() : f.deptA.toLower();
  QVERIFY(other != f.deptA);
  f.slice("AR", "202403", {{"T5010", other, 5, 0}, {"T1010", "", 0, 5}});
  auto rs = f.c().Call(QStringLiteral("sp_Report_GLExpenses"), {"202401", "202403"});
  QStringList rows;
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
    rows << rs.Text(QStringLiteral("Dept")) + u' ' + rs.Text(QStringLiteral("Code")) + u' ' +
                QString::number(rs.Money(QStringLiteral("Amount")).raw() / Currency::kScale);
  const auto expense = [&](const QString& dept) {
    return f.yearToDate(QStringLiteral("g.Code = 'T5010' AND lower(g.Dept) = lower(?)"), "202401", "202403", {dept});
  };
  QCOMPARE(rows, (QStringList{f.deptA + QStringLiteral(" T5010 ") + QString::number(expense(f.deptA)),
                              f.deptB + QStringLiteral(" T5010 ") + QString::number(expense(f.deptB))}));
}

ORV_TEST_CLASS(TestStatementFigures)
#include "tst_statementFigures.moc"

// The monthly receipts and disbursements count every cash account of the
// chart: the cash on hand and the petty cash fund (the cash group beside the
// cash-in-bank group) as well as the banks; a receivable counts nothing.
// Each account's receipts and disbursements are its debits and credits of
// the month, summed here from the journal.
void TestStatementFigures::receiptsAndDisbursementsCountEveryCashAccount() {
  StatementLedger f;
  f.slice("CR", "202503", {{"1010", "", 37750, 0}, {"T4010", f.deptA, 0, 37750}});
  f.slice("JV", "202503", {{"1021", "", 30000, 0}, {"1010", "", 0, 30000}, {"1015", "", 2000, 0}, {"1021", "", 0, 2000}});
  f.slice("CD", "202504", {{"T2010", "", 5000, 0}, {"1021", "", 0, 5000}, {"T5010", f.deptB, 120, 0}, {"1015", "", 0, 120}});
  f.slice("AR", "202504", {{"1030", "", 900, 0}, {"T4010", f.deptA, 0, 900}});
  const auto rs = f.c().Call(QStringLiteral("sp_Report_ReceiptsDisbursements"), {QStringLiteral("2025")});
  QStringList got, expected;
  for (int i = 0; i < rs.RecordCount(); ++i) {
    const db::Row& r = rs.Rows()[i];
    got << QStringLiteral("%1 %2 %3 %4")
               .arg(r[rs.FieldIndex(QStringLiteral("Period"))].toString(), r[rs.FieldIndex(QStringLiteral("Code"))].toString())
               .arg(r[rs.FieldIndex(QStringLiteral("Receipts"))].toLongLong() / Currency::kScale)
               .arg(r[rs.FieldIndex(QStringLiteral("Disbursements"))].toLongLong() / Currency::kScale);
  }
  for (const char* month : {"202503", "202504"})
    for (const char* cash : {"1010", "1015", "1021"}) {
      const db::Params at{QString::fromLatin1(cash), QString::fromLatin1(month)};
      const qint64 in = f.journal(QStringLiteral("g.Code = ? AND g.Period = ? AND g.Debit <> 0"), at);
      const qint64 out = -f.journal(QStringLiteral("g.Code = ? AND g.Period = ? AND g.Credit <> 0"), at);
      if (in || out) expected << QStringLiteral("%1 %2 %3 %4").arg(QLatin1String(month), QLatin1String(cash)).arg(in).arg(out);
    }
  QCOMPARE(got, expected);
}
