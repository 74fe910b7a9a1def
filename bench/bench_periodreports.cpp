// The monthly books on a month of 10,000 AP vouchers (five lines each,
// 2,000 payees) over eleven months of history (2,000 vouchers a month), with
// 5,000 check vouchers and 5,000 JV batches in the month: the detailed AP
// book (option 94, one sheet) from OK to the PDF written, then the AP
// schedule, the CD book summary and the JV book laid out. On SQLite and,
// when ORVANTA_TEST_PG names a server, on PostgreSQL. Run by hand; see
// bench/README.md.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

#include "TestDb.h"
#include "app/clsParameters.h"
#include "platform/db/Connection.h"
#include "platform/reports/Layout.h"
#include "platform/reports/Render.h"
#include "ui/modReports.h"
#include "BenchEngines.h"

namespace {

using orv::Currency;
using orv::db::Params;

constexpr int kMonthVouchers = 10000, kHistoryVouchers = 2000, kPayees = 2000, kCVs = 5000, kBatches = 5000;
// Must name the last month that fill() writes, as yyyyMM: the larger voucher count goes to month
// 12 of 2025, and the reports select their rows by this value.
const QString kMonth = QStringLiteral("202512");

// Writes all rows in one transaction through statements prepared once and run again for each row:
// 32,000 vouchers with 160,000 lines, then the check vouchers and JV batches.
void fill(orv::db::Connection& c) {
  orv::db::Transaction tx(c);
  orv::db::Statement ap(c, QStringLiteral("INSERT INTO AP (Voucher, VendorID, VoucherDate, Particular, Amount, Payee, Period,"
                                          " Trade, Cancelled) VALUES (?, ?, ?, 'Medicines and supplies', ?, ?, ?, 1, 0)"));
  orv::db::Statement line(c, QStringLiteral("INSERT INTO APDT (Voucher, SeqNo, Code, Description, Debit, Credit, Period)"
                                            " VALUES (?, ?, ?, '', ?, ?, ?)"));
  // Runs on across the months, so voucher numbers never repeat: the eleven earlier months take
  // 250000001 to 250022000, and December starts at 250022001.
  int n = 0;
  for (int month = 1; month <= 12; ++month) {
    const int count = month == 12 ? kMonthVouchers : kHistoryVouchers;
    for (int i = 0; i < count; ++i, ++n) {
      // The remainder keeps the day between 1 and 28, which every month has, so no date spills
      // into the next month's period.
      const QDate day = QDate(2025, month, 1).addDays(i % 28);
      const QString period = day.toString(QStringLiteral("yyyyMM"));
      const QString v = QStringLiteral("25%1").arg(n + 1, 7, 10, QLatin1Char('0'));
      // The gross is the sum of four equal nets, so the four debit lines below equal the single
      // credit to 2010. For n = 1 the raw net is 10001370 and the raw gross 40005480.
      const Currency net = Currency::fromRaw(10000000 + qint64(n % 977) * 1370), gross = net + net + net + net;
      // Payees come round every 2,000 vouchers, so each has one voucher in every earlier month and
      // five in December.
      ap.Execute(Params{v, QStringLiteral("P%1").arg(n % kPayees, 4, 10, QLatin1Char('0')), day, Params::money(gross),
                        QStringLiteral("PAYEE %1").arg(n % kPayees), period});
      for (int s = 1; s <= 4; ++s)
        line.Execute(Params{v, s, QStringLiteral("105%1").arg(s), Params::money(net), Params::money(Currency()), period});
      line.Execute(Params{v, 5, QStringLiteral("2010"), Params::money(Currency()), Params::money(gross), period});
    }
  }
  orv::db::Statement cdb(c, QStringLiteral("INSERT INTO CDB (CVNo, CVDate, CVAmt, Payee, Period) VALUES (?, ?, ?, ?, ?)"));
  orv::db::Statement cdl(c, QStringLiteral("INSERT INTO CDBDT (CVNo, SeqNo, Code, Description, Debit, Credit, Period)"
                                           " VALUES (?, ?, ?, '', ?, ?, ?)"));
  orv::db::Statement jv(c, QStringLiteral("INSERT INTO JV (Batch, BatchDate, Period, Particular) VALUES (?, ?, ?, 'Adjustment')"));
  orv::db::Statement jvl(c, QStringLiteral("INSERT INTO JVDT (Batch, SeqNo, Period, Code, Debit, Credit) VALUES (?, ?, ?, ?, ?, ?)"));
  for (int i = 0; i < kCVs; ++i) {
    const QString cv = QStringLiteral("CV%1").arg(i + 1, 6, 10, QLatin1Char('0'));
    const QDate day = QDate(2025, 12, 1).addDays(i % 28);
    // Amounts run from 1000 to 1499 and repeat every 500 vouchers; the debit to 2010 and the
    // credit to 1021 below use the same expression, which keeps each check voucher balanced.
    cdb.Execute(Params{cv, day, Params::money(Currency(1000 + i % 500)), QStringLiteral("PAYEE %1").arg(i % kPayees), kMonth});
    cdl.Execute(Params{cv, 1, QStringLiteral("2010"), Params::money(Currency(1000 + i % 500)), Params::money(Currency()), kMonth});
    cdl.Execute(Params{cv, 2, QStringLiteral("1021"), Params::money(Currency()), Params::money(Currency(1000 + i % 500)), kMonth});
    const QString b = QStringLiteral("JV%1").arg(i + 1, 6, 10, QLatin1Char('0'));
    jv.Execute(Params{b, day, kMonth});
    jvl.Execute(Params{b, 1, kMonth, QStringLiteral("5010"), Params::money(Currency(300)), Params::money(Currency())});
    jvl.Execute(Params{b, 2, kMonth, QStringLiteral("2010"), Params::money(Currency()), Params::money(Currency(300))});
  }
  tx.commit();
  // Gives the query planner statistics that count the rows just loaded; without them it could plan
  // the reports for a nearly empty table.
  c.Execute(QStringLiteral("ANALYZE"));
}

// User plus system time of this process alone. SQLite's work runs inside it, but a PostgreSQL
// server's does not, so the two engines' figures do not cover the same work. Only the difference
// between two calls is of use.
double processorSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Sorts its own copy, leaving the caller's runs in order. The list must not be empty; with five
// runs it takes index 2, with an even count the upper of the middle two.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A layout opened with its values, laid out (and written to PDF when asked).
double print(orv::db::Connection& c, const char* file, const QVariantList& values, const QString& pdf, int* pages) {
  QElapsedTimer t;
  t.start();
  // The opened report is shared state: layoutReport reads it through CurrentReport(), so it has to
  // stay open until the layout is done and is released before the next one is opened.
  orv::ui::OpenMainReport(orv::ui::ReportPath(QString::fromLatin1(file)), values);
  const orv::reports::Document doc = orv::reports::layoutReport(*orv::ui::CurrentReport(), c);
  // An empty path skips the rendering, which is how the same function also times rows and layout
  // alone.
  if (!pdf.isEmpty()) orv::reports::renderPdf(doc, pdf);
  *pages = doc.pageCount();
  orv::ui::ReleaseCurrentReport();
  return t.nsecsElapsed() / 1e6;
}

void runEngine(const char* engineName) {
  if (!orv::bench::useEngine(engineName)) return;
  orv::test::TestDatabase db(orv::test::TestDatabase::Demo);
  auto& c = db.conn();
  // Set before LoadParameters(), which is handed no connection of its own.
  orv::db::setDBConnection(&c);
  orv::app::Parameters().LoadParameters();
  QElapsedTimer load;
  load.start();
  fill(c);
  std::printf("\n%s: loaded in %.1f s\n", engineName, load.elapsed() / 1000.0);
  QTemporaryDir dir;
  const QString mt = QStringLiteral("For the month of December, 2025");
  std::vector<double> runs;
  int pages = 0;
  const double cpu = processorSeconds();
  for (int round = 0; round < 5; ++round) {
    QElapsedTimer t;
    t.start();
    // Timed apart because print() starts its own timer; the two are added to make one run from OK
    // to the PDF.
    c.Call(QStringLiteral("sp_Retrieve_APBook"), {kMonth});
    const double call = t.nsecsElapsed() / 1e6;
    runs.push_back(call + print(c, "ReportAPDetailed.rpt", {"HOSP", "ADDR", mt, 1, kMonth},
                                dir.filePath(QStringLiteral("book.pdf")), &pages));
  }
  // ORV_BENCH_PDF keeps a copy of the book's PDF (to compare its text).
  if (qEnvironmentVariableIsSet("ORV_BENCH_PDF")) {
    // QFile::copy refuses to overwrite, so an earlier copy has to go first. The copy is needed
    // because the temporary directory is deleted with its contents when this function returns.
    QFile::remove(qEnvironmentVariable("ORV_BENCH_PDF"));
    QFile::copy(dir.filePath(QStringLiteral("book.pdf")), qEnvironmentVariable("ORV_BENCH_PDF"));
  }
  // A mean over the five rounds, unlike the median printed for elapsed time.
  const double cpuEach = (processorSeconds() - cpu) / double(runs.size());
  std::printf("AP book, option 94 (10,000 vouchers, 50,000 lines): OK to PDF median %.0f ms, worst %.0f ms, %d pages"
              " (processor %.0f ms a run)\n",
              median(runs), *std::max_element(runs.begin(), runs.end()), pages, cpuEach * 1000);
  std::vector<double> laidOut;
  // Neither the procedure call nor the PDF is repeated here, so the gap to the median above is the
  // cost of those two.
  for (int round = 0; round < 3; ++round)
    laidOut.push_back(print(c, "ReportAPDetailed.rpt", {"HOSP", "ADDR", mt, 1, kMonth}, QString(), &pages));
  std::printf("  of which rows and layout alone: median %.0f ms\n", median(laidOut));
  const struct {
    const char* file;
    QVariantList values;
  } others[] = {
      {"APSchedule.rpt", {"HOSP", "ADDR", "As of December 31, 2025", kMonth, "ALL"}},
      {"CDBSummary.rpt", {"HOSP", "ADDR", mt, 1, kMonth, "VOUCHER PAYABLE"}},
      {"JVDetailed.rpt", {"HOSP", "ADDR", mt, 1, kMonth}},
  };
  // Three rounds each, with no procedure call beforehand; pages keeps the count of the last round.
  for (const auto& o : others) {
    std::vector<double> r;
    for (int round = 0; round < 3; ++round) r.push_back(print(c, o.file, o.values, QString(), &pages));
    std::printf("%s: rows and layout median %.0f ms, worst %.0f ms, %d pages\n", o.file, median(r),
                *std::max_element(r.begin(), r.end()), pages);
  }
  // Cleared while db still exists, so the global pointer never outlives the connection it points
  // to.
  orv::db::setDBConnection(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  // Has to precede QApplication, which picks its platform plugin when constructed; no display is
  // then needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  orv::ui::ReportContext context;
  context.applicationFolder = QStringLiteral(ORV_REPORTS_DIR);
  context.client = QStringLiteral("BENCH");
  // Set before any engine runs, since print() passes ReportPath() only a bare file name.
  orv::ui::setReportContext(context);
  runEngine("sqlite");
  runEngine("postgres");
  return 0;
}
