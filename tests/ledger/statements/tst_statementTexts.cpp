/*
 * Checks the texts and values that the ledger statements hand to their printed reports, under a
 * German default locale. The month derivations, headings and range labels are tested first, each
 * against literal text. The report tests then fill a StatementInputs for March 2024, look an entry
 * up with statementReport, pass the inputs to its build or first function and compare what comes
 * back. Since those functions see only the inputs given to them, a case is set up by changing
 * fields, and the months field has to be derived again whenever the period or the compare switch
 * changes.
 */
#include <QLocale>
#include <QtTest>

#include "TestMain.h"
#include "ledger/statements/StatementPeriods.h"
#include "ledger/statements/StatementReports.h"
#include "platform/runtime/AppError.h"

using namespace orv;
using namespace orv::ledger::statements;

// Qt Test runs the private slots in the order declared, except for the names it reserves:
// initTestCase and cleanupTestCase wrap the whole run, and monthsAndHeadings_data is found by its
// suffix and supplies the rows for monthsAndHeadings. Renaming one of that pair alone breaks the
// link.
class TestStatementTexts : public QObject {
  Q_OBJECT
 private slots:
  // German is chosen because it differs visibly from the expected output: text formatted through a
  // default-constructed QLocale would give "März" or "1.000.000", where the tests want "March" and
  // "1,000,000".
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::German)); }
  // The default locale belongs to the whole process, so it is put back once the last test has run.
  void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }
  void monthsAndHeadings_data();
  void monthsAndHeadings();
  void badMonthsAreRefused();
  void rangeTexts();
  void everyEntryHandsItsReportItsValues();
  void equityValuesStartAtZero();
};

void TestStatementTexts::monthsAndHeadings_data() {
  // Rows must stream their values in this column order. All columns are QString because the rows
  // stream plain string literals, which Qt Test stores as QString; dates are therefore compared as
  // ISO text.
  QTest::addColumn<QString>("P");
  QTest::addColumn<QString>("sw");
  QTest::addColumn<QString>("E");
  QTest::addColumn<QString>("C");
  QTest::addColumn<QString>("compare");
  QTest::addColumn<QString>("F");
  QTest::addColumn<QString>("L");
  QTest::addColumn<QString>("B");
  QTest::addColumn<QString>("heading");
  // January has to step back over the year boundary: from 202401 the month before is 202312, and
  // its first and last days are 2023-12-01 and 2023-12-31.
  QTest::newRow("January") << "202401" << "0" << "2024-01-31" << "202312" << "202312" << "2023-12-01" << "202301"
                           << "2023-12-31" << "FOR THE FIRST MONTH ENDED JANUARY, 2024";
  // Only the switch differs from the row above. With "0" the compare month is the month before,
  // 202312; with "1" it is the same month a year earlier, 202301. Nothing else moves.
  QTest::newRow("January, a year before") << "202401" << "1" << "2024-01-31" << "202312" << "202301" << "2023-12-01"
                                          << "202301" << "2023-12-31" << "FOR THE FIRST MONTH ENDED JANUARY, 2024";
  // Month ends must come from the calendar: 2024 is a leap year, so February ends on the 29th. The
  // March row meets the same date as the end of its previous month.
  QTest::newRow("February, leap year") << "202402" << "0" << "2024-02-29" << "202401" << "202401" << "2024-01-01"
                                       << "202302" << "2024-01-31" << "FOR THE SECOND MONTH ENDED FEBRUARY, 2024";
  QTest::newRow("March") << "202403" << "0" << "2024-03-31" << "202402" << "202402" << "2024-02-01" << "202303"
                         << "2024-02-29" << "FOR THE THIRD MONTH ENDED MARCH, 2024";
  // Headings are compared letter for letter, so the wording here and in the code that builds it
  // can only change together.
  QTest::newRow("April keeps FORTH") << "202404" << "0" << "2024-04-30" << "202403" << "202403" << "2024-03-01"
                                     << "202304" << "2024-03-31" << "FOR THE FORTH MONTH ENDED APRIL, 2024";
  QTest::newRow("August keeps EIGTH") << "202408" << "1" << "2024-08-31" << "202407" << "202308" << "2024-07-01"
                                      << "202308" << "2024-07-31" << "FOR THE EIGTH MONTH ENDED AUGUST, 2024";
  // December, the year's last month, has its line too.
  QTest::newRow("December") << "202412" << "0" << "2024-12-31" << "202411" << "202411" << "2024-11-01" << "202312"
                            << "2024-11-30" << "FOR THE YEAR ENDED DECEMBER 31, 2024";
  // The December heading names the year and the full closing date instead of a numbered month,
  // whatever the switch says.
  QTest::newRow("December, a year before") << "202412" << "1" << "2024-12-31" << "202411" << "202312"
                                           << "2024-11-01" << "202312" << "2024-11-30"
                                           << "FOR THE YEAR ENDED DECEMBER 31, 2024";
}

// The months of each statement and the retained-earnings heading, in
// English under a German default locale.
void TestStatementTexts::monthsAndHeadings() {
  QFETCH(QString, P);
  QFETCH(QString, sw);
  const StatementPeriods s = statementPeriods(P, sw);
  const QString iso = QStringLiteral("yyyy-MM-dd");
  // QTEST compares with the current row's value in the named column, so the quoted names must
  // match those added in the data function.
  QTEST(s.E.toString(iso), "E");
  QTEST(s.C, "C");
  QTEST(s.compare, "compare");
  QTEST(s.F.toString(iso), "F");
  QTEST(s.L, "L");
  QTEST(s.B.toString(iso), "B");
  QTEST(monthEndedHeading(s.E), "heading");
}

void TestStatementTexts::badMonthsAreRefused() {
  // The inputs fail in different ways: nothing at all, a year without a month, month 13, month 00,
  // and a letter where a digit belongs. Six characters alone are thus not enough to pass.
  for (const char* bad : {"", "2024", "202413", "202400", "20240a"}) {
    try {
      statementPeriods(QString::fromLatin1(bad), QStringLiteral("0"), QStringLiteral("BSReport"));
      // Reached only when no exception was thrown. QFAIL records the failure and leaves the
      // function, so the remaining inputs are not tried.
      QFAIL(bad);
    } catch (const AppError& e) {
      // The message must quote the rejected input unchanged. An exception of another type is not
      // caught here and fails the test as well.
      QCOMPARE(e.description(), QStringLiteral("Period «%1» is not valid.").arg(QString::fromLatin1(bad)));
    }
  }
}

void TestStatementTexts::rangeTexts() {
  // rangeLabel joins its two texts with an em dash and no spaces. It works for years and months
  // alike and does not shorten equal ends, unlike the range texts below.
  QCOMPARE(rangeLabel(QStringLiteral("2024"), QStringLiteral("2024")), QStringLiteral("2024\u20142024"));
  QCOMPARE(rangeLabel(QStringLiteral("202401"), QStringLiteral("202403")), QStringLiteral("202401\u2014202403"));
  // The year is written once when both dates share it, a single month is written alone, and a
  // range across New Year carries both years. monthsRangeText gives the same form from yyyymm
  // texts.
  QCOMPARE(accountRangeText(QDate(2024, 1, 1), QDate(2024, 3, 31)), QStringLiteral("Jan to Mar 2024"));
  QCOMPARE(accountRangeText(QDate(2024, 3, 1), QDate(2024, 3, 31)), QStringLiteral("Mar 2024"));
  QCOMPARE(accountRangeText(QDate(2023, 12, 1), QDate(2024, 1, 31)), QStringLiteral("Dec 2023 to Jan 2024"));
  QCOMPARE(monthsRangeText(QStringLiteral("202312"), QStringLiteral("202402")), QStringLiteral("Dec 2023 to Feb 2024"));
}

namespace {

// Shared starting point for the report tests. It is returned by value, so each caller can change
// its copy without affecting the others.
StatementInputs march2024() {
  StatementInputs in;
  in.rptpdEnd = QStringLiteral("202403");
  in.compareSwitch = QStringLiteral("0");
  in.company = QStringLiteral("Saint Luke Hospital");
  in.address = QStringLiteral("Quezon City");
  in.profitLoss = QStringLiteral("3900");
  // Must follow the two assignments it reads. For 202403 with switch "0" the compare month becomes
  // 202402.
  in.months = statementPeriods(in.rptpdEnd, in.compareSwitch);
  return in;
}

}  // namespace

// One row per entry: the file, the values in order (or by name), the
// caption and whether the group tree shows.
void TestStatementTexts::everyEntryHandsItsReportItsValues() {
  const QString H = QStringLiteral("Saint Luke Hospital"), A = QStringLiteral("Quezon City");
  // An empty keys list means the report takes its values by position; otherwise keys and values
  // pair up by index and must be equally long. The periodFound field also decides whether the loop
  // below fills in the period's dates.
  struct Case {
    const char* entry;
    QStringList answers;
    bool periodFound;
    const char* file;
    const char* caption;
    bool tree;
    QStringList keys;
    QVariantList values;
  };
  const QString forMarch = QStringLiteral("For Period Ended March 2024");
  // An entry may have several rows where its result depends on the inputs: mnuTBperBook shows no
  // tree and a month-ending text when the period was found, but a tree and an empty text when not.
  // Answers need not all reach the report: mnuGLDetailed gets four and passes on only 202312,
  // 202402 and 1110, while mnuReport4 passes on ER too.
  const Case cases[] = {
      {"mnuBSOriginal", {}, false, "BS.rpt", " Balance Sheet", true, {},
       {H, A, "As of March 2024", "202403", "3900"}},
      {"mnuReport3", {}, false, "BS_MIRN.rpt", "Balance Sheet", false, {}, {H, A, "March 2024", "As of February 2024"}},
      {"mnuBS3", {}, false, "BS_Detailed.rpt", "Balance Sheet", false, {}, {H, A, "March 2024", "As of February 2024"}},
      {"mnuBS2", {}, false, "BS_TORBA.rpt", "Balance Sheet", true, {}, {H, A, "As of March 2024", "1"}},
      {"mnuNP_FP", {}, false, "ReportStatementFinancialPosition.rpt", "Statement of Financial Position", false,
       {"@Period", "Hospital", "Address", "Range"}, {"202403", H, A, "As of 31 March 2024"}},
      {"mnuNP_BSS", {"CASH"}, false, "ReportBalanceSheetSchedule.rpt", "", true,
       {"@Period", "@GLGroup", "Hospital", "Address", "Range"}, {"202403", "CASH", H, A, "As of 31 March 2024"}},
      {"mnuISRep0", {}, false, "IS_MIRN.rpt", "Income Statement", false,
       {"Hospital", "Address", "ReportDate", "PreviousDate", "@Division", "dEnd", "HospitalName", "HospAddress",
        "@Period", "@LYPeriod", "@Compariod"},
       {H, A, "MAR 31, 2024", "FEB 29, 2024", "", forMarch, H, A, "202403", "202303", "202402"}},
      {"mnuISRep1", {}, false, "ISDeptal.rpt", "Departmental Income Statement", false, {},
       {forMarch, H, A, "202403", "202303", ""}},
      {"mnuISRep2", {"ER"}, false, "ISDeptal.rpt", "Departmental Income Statement", false, {},
       {forMarch, H, A, "202403", "202303", "ER"}},
      {"mnuDep_0", {}, false, "ISIncExp.rpt", "Income / Expense Report", false, {},
       {"For March 2024", H, A, "202403", "202403"}},
      {"mnuDep_1", {}, false, "ISIncExpAsOf.rpt", "Income / Expense Report", false, {},
       {"As of March 2024", H, A, "202403", "202403"}},
      {"mnuISRep4", {}, false, "IncomeSched.rpt", "Departmental Income/Expense Report", false, {},
       {forMarch, H, A, "202403", "202303", "202402"}},
      {"mnuISTORBA", {}, false, "IS_TORBA.rpt", "Statement of Income and Retained Earnings", false, {},
       {"202403", H, "FOR THE THIRD MONTH ENDED MARCH, 2024", "MARCH"}},
      {"mnuISExpTORBA", {}, false, "ISExp_TORBA.rpt", "Schedule of Operational, General and Administrative Expenses",
       false, {}, {"202403", H}},
      {"mnuNP_IEE", {}, false, "ReportStatementIncomeExpensesExpenditures.rpt",
       "Statement of Income, Expenses, and Expenditures", false, {"@Period", "Hospital", "Address", "Range"},
       {"202403", H, A, "As of 31 March 2024"}},
      {"mnuTrialBalance2", {}, false, "TrialBalance_MIRN.rpt", "Trial Balance", false, {},
       {H, A, "MARCH 31, 2024", "MARCH", "FEBRUARY 29, 2024"}},
      {"mnuTBperBook", {}, true, "ReportTrialBalanceBookCrossTab.rpt", "Trial Balance", false, {},
       {H, A, "202403", "For the month ending March 31, 2024"}},
      {"mnuTBperBook", {}, false, "ReportTrialBalanceBookCrossTab.rpt", "Trial Balance", true, {},
       {H, A, "202403", ""}},
      {"mnuTrialBalance3", {"202401", "202403"}, false, "ReportTrialBalancePeriodsCrossTab.rpt", "Trial Balance",
       true, {}, {H, A, "202401\u2014202403", "202401", "202403"}},
      {"mnuTrialBalance4", {"2023", "2024"}, false, "ReportTrialBalanceYearsCrossTab.rpt", "Trial Balance", true, {},
       {H, A, "2023\u20142024", "2023", "2024"}},
      {"mnuGLDetailed", {"202312", "202402", "1110", "ER"}, false, "ReportGLDetailed_Ver2.rpt",
       "General Ledger Detailed Report", false, {"@Code", "Hospital", "Address", "@Period1", "@Period2", "Range"},
       {"1110", H, A, "202312", "202402", "Dec 2023 to Feb 2024"}},
      {"mnuReport4", {"202401", "202403", "5100", "ER"}, false, "AcctDetailDept.rpt", "Account Detail", false, {},
       {"Jan to Mar 2024", H, A, "202401", "202403", "5100", "ER"}},
      {"mnuSL", {"2024-03-01", "2024-03-31"}, false, "ReportSL.rpt", "Subsidiary Ledger", false,
       {"@ReportDate1", "@ReportDate2", "Hospital", "Address"}, {"2024-03-01", "2024-03-31", H, A}},
      {"mnuIncomerep", {"202403"}, true, "Report_Monthly_Income.rpt", "Monthly of Income Report", true, {},
       {"202403", "2", A, "March 2024", H}},
      {"mnuIncomerepDet", {"202403"}, false, "Report_Monthly_Income_Detailed.rpt",
       "Monthly of Income Report - Detailed", true, {}, {"202403", "2", A, "", H}},
      {"mnuPackageRep", {"202403"}, true, "ReportPackageIncome.rpt", "Monthly of Package Income Report", true, {},
       {"202403", A, "March 2024", H}},
      {"mnuCashPayment", {"202403"}, true, "Report_Cash_Payments.rpt", "Cash Payments Report", true, {},
       {"2024-03-01", "2024-03-31", A, H}},
      {"mnuPatientNotDischarged", {"2024-03-01", "2024-03-15"}, false, "Report_PatientsNotDischarged.rpt",
       "Patients Not Discharged Accounts Report.rpt", true, {}, {"2024-03-01", "2024-03-15", H, A}},
      {"mnuReceiptsMonth", {"2024"}, false, "GLReceiptsDisbursement.rpt", "Monthly Receipts and Disbursement", true,
       {}, {H, A, "2024"}},
      {"mnuReport9", {"2024"}, false, "GLMonthlyFlux.rpt", "Monthly Flux Report", true, {}, {H, A, "2024"}},
  };
  // Collects the entries covered by the table, so that the check after the loop fails for a report
  // that was added without a case.
  QSet<QString> seen;
  for (const Case& c : cases) {
    const StatementReport* r = statementReport(QString::fromLatin1(c.entry));
    // Stops at an unknown entry before the pointer is used, with the entry's name as the message.
    QVERIFY2(r, c.entry);
    seen << QString::fromLatin1(c.entry);
    // Fresh inputs for each case, so that answers and dates from one row cannot reach the next.
    StatementInputs in = march2024();
    in.answers = c.answers;
    in.periodFound = c.periodFound;
    if (c.periodFound) {
      in.periodStart = QDate(2024, 3, 1);
      in.periodEnd = QDate(2024, 3, 31);
    }
    if (r->ask == StatementAsk::GLGroup) in.pickedDescription = QStringLiteral("Cash on Hand");
    const StatementRun run = r->build(in);
    QCOMPARE(run.file, QString::fromLatin1(c.file));
    // A report that asks for a GL group takes its caption from the picked description, so the
    // caption in its table row is not looked at.
    QCOMPARE(run.caption, r->ask == StatementAsk::GLGroup ? QStringLiteral("Cash on Hand") : QString::fromLatin1(c.caption));
    QVERIFY2(run.groupTree == c.tree, c.entry);
    QCOMPARE(run.named, !c.keys.isEmpty());
    QCOMPARE(run.keys, c.keys);
    // Both sides are compared as text, so build may hand over a number or a date where the table
    // holds a string: QVariant turns a QDate into ISO form such as 2024-03-01.
    QStringList values;
    for (const QVariant& v : run.values) values << v.toString();
    QStringList expected;
    for (const QVariant& v : c.values) expected << v.toString();
    QCOMPARE(values, expected);
  }
  for (const StatementReport& r : statementReports()) QVERIFY2(seen.contains(QString::fromLatin1(r.entry)), r.entry);

  // What runs first, in order.
  StatementInputs in = march2024();
  // Renders each call as name(arg,arg) so that order and arguments compare in one step. It
  // captures the inputs by reference, so later changes to them show in the next use.
  auto calls = [&](const char* entry) {
    QStringList out;
    for (const StatementCall& call : statementReport(QString::fromLatin1(entry))->first(in)) {
      QStringList args;
      for (const QVariant& a : call.second) args << a.toString();
      out << call.first + u'(' + args.join(u',') + u')';
    }
    return out;
  };
  QCOMPARE(calls("mnuBSOriginal"), (QStringList{"sp_BSTotals()", "sp_BSLYTotals(202402)"}));
  in.compareSwitch = QStringLiteral("1");
  // Changing the switch alone would leave the old months in place. Derived again, the compare
  // month moves from 202402 to 202303, which is the argument expected next.
  in.months = statementPeriods(in.rptpdEnd, in.compareSwitch);
  QCOMPARE(calls("mnuBSOriginal"), (QStringList{"sp_BSTotals()", "sp_BSLYTotals(202303)"}));
  QCOMPARE(calls("mnuBS2"), (QStringList{"sp_BS_TORBA(3,202403)", "sp_BS_TORBA(4,202403)", "sp_BS_TORBA(5,202403)"}));
  // A month without its PERIODS row prints no cash payments report.
  in.answers = {QStringLiteral("209912")};
  // The refusal is reported through the print flag of the returned run, not by an exception.
  QVERIFY(!statementReport(QStringLiteral("mnuCashPayment"))->build(in).print);
}

// The "EQUITY" sub-report: "2", the two years before, seven share counts
// without decimals and six amounts with two; empty sections print zeros.
void TestStatementTexts::equityValuesStartAtZero() {
  StatementInputs in = march2024();
  const StatementReport* r = statementReport(QStringLiteral("mnuBS2"));
  auto texts = [](const QVariantList& list) {
    QStringList out;
    for (const QVariant& v : list) out << v.toString();
    return out;
  };
  // First run with no figures filled in; the second run below reuses the same report with changed
  // inputs.
  StatementRun run = r->build(in);
  QCOMPARE(run.subReport, QStringLiteral("EQUITY"));
  QCOMPARE(texts(run.subValues), (QStringList{"2", "2023", "2022", "0", "0", "0", "0", "0", "0", "0", "0.00", "0.00",
                                              "0.00", "0.00", "0.00", "0.00"}));
  QVERIFY(run.groupTree);
  // The figures cover rounding, grouping and sign: 12500.4 becomes 12,500, 1234567.891 becomes
  // 1,234,567.89 and -50.5 becomes -50.50. Commas must group the thousands despite the German
  // locale. Counts and amounts not set here stay at zero and keep their places in the list.
  in.capitalStock = 1000000;
  in.issued = 12500.4;
  in.issuedLY = -3000;
  in.retainedAmount = Currency::parse(QStringLiteral("1234567.891"));
  in.liabilities = Currency::parse(QStringLiteral("-50.5"));
  in.liabilitiesFound = true;
  run = r->build(in);
  QCOMPARE(texts(run.subValues), (QStringList{"2", "2023", "2022", "1,000,000", "0", "12,500", "-3,000", "0", "0", "0",
                                              "0.00", "0.00", "0.00", "0.00", "1,234,567.89", "-50.50"}));
  // The group tree, shown in the first run, must be gone once the figures and liabilitiesFound are
  // set.
  QVERIFY(!run.groupTree);
}

// The class has Q_OBJECT but lives in a .cpp file, so its generated moc code has to be included
// here, after the class definition.
ORV_TEST_CLASS(TestStatementTexts)
#include "tst_statementTexts.moc"
