// The general ledger's statements over the large ledger of the closing
// benchmark (LedgerFill.h): its open month closed in its three books and
// prepared, then the trial balance, the balance sheet ("Original Format",
// with the two procedures it runs first, and "Format 1"), the consolidated
// income statement, the trial balances by book and by period (12 months),
// each from its data source to the first page laid out, and "&Detailed" of
// the month over every account (about 200,000 lines) to a PDF file, with its
// processor time and the process's peak memory. Prints the plans of the
// statements' two reads. On SQLite and, when ORVANTA_TEST_PG names a server,
// on PostgreSQL; ORV_BENCH_MONTHS, ORV_BENCH_RUNS and ORV_BENCH_ENGINE as for
// bench_closing. Run by hand; see bench/README.md.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

#include "LedgerFill.h"
#include "TestDb.h"
#include "ledger/data/LedgerBalances.h"
#include "platform/reports/Layout.h"
#include "platform/reports/Render.h"
#include "platform/reports/Report.h"
#include "platform/runtime/AppError.h"
#include "BenchEngines.h"

namespace {

// Takes the nearest rank from a sorted copy, leaving the caller's list in run order. With 10
// values the median is index int(0.5 * 9 + 0.5) = 5, the upper of the middle two, and p99 is index
// int(8.91 + 0.5) = 9, the slowest run. An empty list gives 0.
double statementsPercentile(QList<double> v, double p) {
  std::sort(v.begin(), v.end());
  if (v.isEmpty()) return 0;
  return v[std::min<int>(int(v.size()) - 1, int(p * (v.size() - 1) + 0.5))];
}

void statementsReport(const QString& what, const QList<double>& ms) {
  std::printf("  %-52s median %8.1f ms, p99 %8.1f ms (%lld runs)\n", qPrintable(what), statementsPercentile(ms, 0.5),
              statementsPercentile(ms, 0.99), static_cast<long long>(ms.size()));
  std::fflush(stdout);
}

// Wall time of one call in milliseconds, including the release of whatever the function creates
// locally. An exception passes through, and no time is returned.
double statementsTimed(const std::function<void()>& fn) {
  QElapsedTimer t;
  t.start();
  fn();
  return t.nsecsElapsed() / 1e6;
}

// A shipped layout with its values by position (or by name), laid out.
orv::reports::Document statementsLayout(Connection& c, const char* file, const QList<QPair<QString, QVariant>>& values) {
  auto report = orv::reports::Report::open(QStringLiteral(ORV_REPORTS_DIR "/") + QString::fromLatin1(file));
  for (int i = 0; i < values.size(); ++i) {
    // An empty name means "by position", and the position is the entry's index in the whole list,
    // so named entries ahead of it count too.
    if (values[i].first.isEmpty()) report->setParameterValue(i, values[i].second);
    else report->setParameterValue(values[i].first, values[i].second);
  }
  return orv::reports::layoutReport(*report, c);
}

// Gives each value an empty name, the mark by which statementsLayout() sets it by position. The
// order must be that of the parameters in the layout.
QList<QPair<QString, QVariant>> statementsByPosition(const QVariantList& values) {
  QList<QPair<QString, QVariant>> out;
  for (const QVariant& v : values) out << qMakePair(QString(), v);
  return out;
}

// User plus system time of this process, all threads together. SQLite works inside the process and
// is counted; a PostgreSQL server's own work is not.
double statementsCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// On Linux ru_maxrss is in kilobytes and only ever rises. The figure covers the whole life of the
// process, so the second engine's peak includes what the first one reached.
long statementsPeakKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

// Fills and closes the ledger first, then times the statements, then the detailed ledger, and
// prints the plans last. The later steps only read what the first one left, apart from the two
// balance sheet procedures, which are called again in each run.
void statementsEngine(const char* engineName) {
  if (!orv::bench::useEngine(engineName)) return;
  orv::test::TestDatabase db(orv::test::TestDatabase::Schema);
  Connection& c = db.conn();
  QElapsedTimer load;
  load.start();
  closingFillLedger(c);
  // Months count from 0, so index kClosedMonths is the month just after the closed ones, the one
  // still open after the fill.
  const QString period = closingPeriodOf(kClosedMonths), user = QString::fromLatin1(kClosingUser);
  // The three books are posted before sp_PrepareFinance is called for the month, so that it works
  // on a ledger with all the month's entries. This time is part of the "filled in" figure, not of
  // any statement's.
  c.Call(QStringLiteral("sp_PostAPtoGL"), {period, user});
  c.Call(QStringLiteral("sp_PostCDBtoGL"), {period, user});
  c.Call(QStringLiteral("sp_PostGLtoGL"), {period, QStringLiteral("JV"), user});
  // Start and end are both set to the one month, before the preparation and the statements run.
  c.Execute(QStringLiteral("UPDATE SYS SET rptpdEnd = ?, rptpdStart = ?"), Params{period, period});
  c.Call(QStringLiteral("sp_PrepareFinance"), {period});
  // Refreshes the planner's statistics after the bulk load; without it the timings and the plans
  // below could rest on estimates for tables that were nearly empty.
  c.Execute(QStringLiteral("ANALYZE"));
  std::printf("\n%s: %d closed months and %s closed and prepared, %lld GL lines, filled in %.1f s\n", engineName,
              kClosedMonths, qPrintable(period),
              static_cast<long long>(c.Scalar(QStringLiteral("SELECT COUNT(*) FROM GL")).toLongLong()),
              load.nsecsElapsed() / 1e9);
  std::fflush(stdout);

  // Last day of the month: "202403" gives 1 March, a month later is 1 April, and a day back is 31
  // March.
  const QDate end = QDate::fromString(period + QStringLiteral("01"), QStringLiteral("yyyyMMdd")).addMonths(1).addDays(-1);
  // A fixed locale keeps the month names in English whatever the machine's settings.
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  const QString H = QStringLiteral("BENCH HOSPITAL"), A = QStringLiteral("BENCH CITY");
  const QString before = orv::database::previousPeriod(period);
  // Last day of the month before: from 31 March, 30 days back is 1 March, and one more is the end
  // of February.
  const QDate beforeEnd = end.addDays(1 - end.day()).addDays(-1);
  // ORV_BENCH_EXPLAIN=<ms> logs the plans of the statements slower than
  // that, with their timings, to the PostgreSQL server's log (auto_explain).
  if (c.isPostgres() && qEnvironmentVariableIsSet("ORV_BENCH_EXPLAIN")) {
    // LOAD and SET hold for this session, so they cover the timed statements that follow on the
    // same connection. With log_analyze on, every statement is also instrumented, which adds to
    // its time, so such a run is for reading plans rather than comparing figures.
    c.Execute(QStringLiteral("LOAD 'auto_explain'"));
    c.Execute(QStringLiteral("SET auto_explain.log_min_duration = %1").arg(qEnvironmentVariableIntValue("ORV_BENCH_EXPLAIN")));
    c.Execute(QStringLiteral("SET auto_explain.log_analyze = on"));
  }
  // At least 10 runs, even if fewer are asked for, so that the median has something to rest on.
  const int runs = std::max(kRuns, 10);
  struct Timed {
    QString what;
    std::function<void()> run;
  };
  // Shared by the closures below: each run stores its page count here, and the loop reads it after
  // the last run for the label.
  int pages = 0;
  // Returns the work without doing it. The file name and values are captured by copy because they
  // are parameters of a call that has ended by the time the closure runs; the connection and the
  // page count outlive the list and go by reference.
  const auto firstPage = [&](const char* file, const QList<QPair<QString, QVariant>>& values) {
    return [&c, &pages, file, values] { pages = statementsLayout(c, file, values).pageCount(); };
  };
  const QList<Timed> timed = {
      {QStringLiteral("trial balance (TrialBalance_MIRN)"),
       firstPage("TrialBalance_MIRN.rpt",
                 statementsByPosition({H, A, english.toString(end, QStringLiteral("MMMM dd, yyyy")).toUpper(),
                                       english.toString(end, QStringLiteral("MMMM")).toUpper(),
                                       english.toString(beforeEnd, QStringLiteral("MMMM dd, yyyy")).toUpper()}))},
      {QStringLiteral("balance sheet, Original Format (BS, 2 procedures first)"),
       [&] {
         // Both procedures run inside the timed closure, so their time counts in the balance
         // sheet's figure each time. The second is given the month before.
         c.Call(QStringLiteral("sp_BSTotals"));
         c.Call(QStringLiteral("sp_BSLYTotals"), {before});
         pages = statementsLayout(c, "BS.rpt", statementsByPosition({H, A, QStringLiteral("As of ") +
                                                                              english.toString(end, QStringLiteral("MMMM yyyy")),
                                                                    period, QStringLiteral("A0003")}))
                     .pageCount();
       }},
      {QStringLiteral("balance sheet, Format 1 (BS_MIRN)"),
       firstPage("BS_MIRN.rpt", statementsByPosition({H, A, english.toString(end, QStringLiteral("MMMM yyyy")),
                                                      QStringLiteral("As of ") +
                                                          english.toString(beforeEnd, QStringLiteral("MMMM yyyy"))}))},
      {QStringLiteral("income statement (IS_MIRN)"),
       firstPage("IS_MIRN.rpt", {{"Hospital", H}, {"Address", A}, {"ReportDate", ""}, {"PreviousDate", ""},
                                 {"@Division", ""}, {"dEnd", ""}, {"HospitalName", H}, {"HospAddress", A},
                                 {"@Period", period}, {"@LYPeriod", closingPeriodOf(kClosedMonths - 12)},
                                 {"@Compariod", before}})},
      {QStringLiteral("trial balance by book (cross-tab)"),
       firstPage("ReportTrialBalanceBookCrossTab.rpt", statementsByPosition({H, A, period, QString()}))},
      {QStringLiteral("trial balance by period, 12 months (cross-tab)"),
       firstPage("ReportTrialBalancePeriodsCrossTab.rpt",
                 statementsByPosition({H, A, QString(), closingPeriodOf(kClosedMonths - 11), period}))},
  };
  // ORV_BENCH_DETAILED_ONLY=1 leaves the statements out (profiling the
  // detailed ledger alone).
  const bool detailedOnly = qEnvironmentVariableIntValue("ORV_BENCH_DETAILED_ONLY") != 0;
  for (const Timed& t : detailedOnly ? QList<Timed>() : timed) {
    QList<double> ms;
    // No run is thrown away as a warm-up, so the first one, with colder caches, counts in the
    // median and the p99.
    for (int run = 0; run < runs; ++run) ms << statementsTimed(t.run);
    statementsReport(t.what + QStringLiteral(" [%1 pages]").arg(pages), ms);
  }

  // "&Detailed" of the month, every account: its data source alone, then to
  // a PDF file, ORV_BENCH_DETAILED_RUNS times (1 unless set), each run split
  // into its layout (the data source included) and its drawing to the file.
  int detailRows = 0;
  // Keeps just the row count; the result itself is released within the timed call. Set beside the
  // layout time below, this shows how much of it goes to the query.
  const double query = statementsTimed([&] {
    detailRows = c.Call(QStringLiteral("sp_Report_GLDetailed"), {QString(), period, period, QString()}).RecordCount();
  });
  std::printf("  %-52s %8.1f ms (%d rows)\n", "&Detailed of the month, its data source alone", query, detailRows);
  QTemporaryDir dir;
  // Counts the month's lines with an amount on either side, the same condition as in the plan of
  // the detailed ledger below.
  const int lines = c.Scalar(QStringLiteral("SELECT COUNT(*) FROM GL WHERE Period = ? AND (Debit <> 0 OR Credit <> 0)"),
                             Params{period})
                        .toInt();
  QList<double> detailedMs, layoutMs, drawMs, cpuS;
  // Taken after the statements and the bare query, so a rise in the final figure comes from the
  // layout and PDF of the detailed ledger.
  const long peakBefore = statementsPeakKb();
  // At least one run whatever the variable holds, since the PDF copied further down is made here.
  for (int run = 0; run < std::max(1, closingEnv("ORV_BENCH_DETAILED_RUNS", 1)); ++run) {
    const double cpu = statementsCpuSeconds();
    QElapsedTimer t;
    t.start();
    const auto doc = statementsLayout(c, "ReportGLDetailed_Ver2.rpt",
                                      {{"@Code", QString()}, {"Hospital", H}, {"Address", A}, {"@Period1", period},
                                       {"@Period2", period}, {"Range", QString()}});
    // The timer runs on, so the total below includes the layout, and the drawing time is the
    // difference: 5,000 ms in all with 3,800 of layout leaves 1,200.
    const double laidOut = t.nsecsElapsed() / 1e6;
    pages = doc.pageCount();
    orv::reports::renderPdf(doc, dir.filePath(QStringLiteral("detailed.pdf")));
    detailedMs << t.nsecsElapsed() / 1e6;
    layoutMs << laidOut;
    // Relies on this run's total having been appended just above.
    drawMs << detailedMs.last() - laidOut;
    cpuS << statementsCpuSeconds() - cpu;
    std::printf("  %-52s %8.1f ms (layout %.1f, PDF %.1f), processor %.2f s, %d lines, %d pages, %lld bytes\n",
                "&Detailed of the month, every account, to PDF", detailedMs.last(), laidOut, drawMs.last(), cpuS.last(),
                lines, pages, static_cast<long long>(QFileInfo(dir.filePath(QStringLiteral("detailed.pdf"))).size()));
    std::fflush(stdout);
  }
  // With a single run the line already printed says it all.
  if (detailedMs.size() > 1) {
    statementsReport(QStringLiteral("&Detailed to PDF"), detailedMs);
    statementsReport(QStringLiteral("  its layout"), layoutMs);
    statementsReport(QStringLiteral("  its PDF"), drawMs);
    std::printf("  processor median %.2f s\n", statementsPercentile(cpuS, 0.5));
  }
  std::printf("  peak memory %ld MB (before the detailed ledger %ld MB)\n", statementsPeakKb() / 1024, peakBefore / 1024);
  // The temporary directory goes when this function returns, so the copy is made here. QFile::copy
  // does not overwrite: a file already at that path stays as it was.
  if (qEnvironmentVariableIsSet("ORV_BENCH_PDF"))
    QFile::copy(dir.filePath(QStringLiteral("detailed.pdf")), qEnvironmentVariable("ORV_BENCH_PDF"));

  std::printf("    plan of a year to date's balances (the month's row):\n");
  // The inner query finds the latest balance month not after the one asked for, so a month without
  // balances of its own falls back to the last one that has them. The SQL of these plans is
  // written out here, so a change to the statements' reads must be repeated by hand.
  closingPrintPlan(c,
                   QStringLiteral("SELECT Code, Dept, Debit, Credit FROM GLBalance WHERE Period = "
                                  "(SELECT MAX(Period) FROM GLBalance WHERE Period <= ?)"),
                   {period});
  std::printf("    plan of the year's closing lines left out:\n");
  // The range starts at month 0, the first one filled, and ends with the month just closed.
  closingPrintPlan(c,
                   QStringLiteral("SELECT Code, Dept, Debit, Credit FROM GL WHERE BatchType = 'YC' AND Period >= ? "
                                  "AND Period <= ? AND Code <> ''"),
                   {closingPeriodOf(0), period});
  std::printf("    plan of the detailed ledger's lines:\n");
  // The first marker in the text belongs to the opening balances in the subquery, the other two to
  // the range of lines; all three are the same month. The left joins keep lines whose account,
  // vendor or opening balance is not found.
  closingPrintPlan(c,
                   QStringLiteral("SELECT l.GLID, a.Description, op.Amt, v.Company FROM GL l LEFT JOIN ACCTCODE a ON a.Code = "
                                  "l.Code LEFT JOIN VEND v ON v.VendorID = l.SubCode LEFT JOIN (SELECT Code, SUM(Debit - "
                                  "Credit) AS Amt FROM GLBalance WHERE Period = (SELECT MAX(Period) FROM GLBalance WHERE "
                                  "Period <= ?) GROUP BY Code) op ON op.Code = l.Code WHERE l.Code <> '' AND l.Period >= ? "
                                  "AND l.Period <= ? AND (l.Debit <> 0 OR l.Credit <> 0) ORDER BY l.Code, l.Period, "
                                  "l.DocDate, l.GLID"),
                   {period, period, period});
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  // Set just when the caller has not chosen a platform, and before QGuiApplication, which reads it
  // on construction.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  orv::test::registerDataLibraries();
  // When unset or empty, both engines run.
  const QString only = qEnvironmentVariable("ORV_BENCH_ENGINE");
  for (const char* engine : {"sqlite", "postgres"}) {
    if (!only.isEmpty() && only != QLatin1String(engine)) continue;
    // Caught for each engine, so a failure on SQLite is printed and PostgreSQL still runs. The
    // exit code is 0 either way, so a script has to look for "failed" in the output.
    try {
      statementsEngine(engine);
    } catch (const orv::AppError& e) {
      std::printf("%s: failed: %s\n", engine, qPrintable(e.description()));
    }
  }
  return 0;
}
