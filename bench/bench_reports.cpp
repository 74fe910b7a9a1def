// Fills a grouped register of 50 lines a page and renders it to PDF, then
// exports it to .xlsx, for 100, 1,000 and 5,000 pages; prints times and the
// peak memory of each run. Usage: bench_reports [pages...]
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "TestDb.h"
#include "platform/reports/Export.h"
#include "platform/reports/Layout.h"
#include "platform/reports/Render.h"
#include "platform/reports/Report.h"

using namespace orv;

namespace {
const char* kLayout = R"(report "Benchmark Register"
page 216x300
margins left=10 top=10 right=10 bottom=10
font default "DejaVu Sans" 8
font bold "DejaVu Sans" 8 bold
param Title text
param @Rows number
data sql
  SELECT Dept, Code, DocDate, Description, Amount FROM tBench WHERE Seq <= {@Rows} ORDER BY Dept, Seq
end
group Dept
band reportheader 10
  param 0 0 196 8 Title style=bold align=center
band pageheader 6
  text 0 0 30 5 "Code"
  text 30 0 25 5 "Date"
  text 55 0 100 5 "Description"
  text 156 0 40 5 "Amount" align=right
band groupheader Dept 6
  field 0 0 60 5 Dept style=bold
band detail 5
  field 0 0 30 5 Code
  field 30 0 25 5 DocDate format=date
  field 55 0 100 5 Description
  field 156 0 40 5 Amount format=money align=right
band groupfooter Dept 6
  text 55 0 100 5 "Department total" style=bold
  sum 156 0 40 5 Amount format=money
band pagefooter 6
  pagenumber 150 0 46 5 "Page {page} of {pages}" align=right
band reportfooter 6
  text 55 0 100 5 "Grand total" style=bold
  sum 156 0 40 5 Amount format=money
)";

long peakKb() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& l : f.readAll().split('\n'))
    if (l.startsWith("VmHWM:")) return l.mid(6).trimmed().split(' ').first().toLong();
  return 0;
}
void resetPeak() {
  QFile f(QStringLiteral("/proc/self/clear_refs"));
  if (f.open(QIODevice::WriteOnly)) f.write("5");
}

void run(const char* engine, const QList<int>& pageCounts) {
  qputenv("ORVANTA_TEST_ENGINE", engine);
  if (!test::engineAvailable()) return;
  test::TestDatabase db(test::TestDatabase::Empty);
  const int maxRows = *std::max_element(pageCounts.begin(), pageCounts.end()) * 50;
  db->Execute(QStringLiteral("CREATE TABLE tBench (Seq int PRIMARY KEY, Dept varchar(20), Code varchar(20), DocDate date, "
                             "Description varchar(80), Amount bigint)"));
  QElapsedTimer t;
  t.start();
  db->Execute(QStringLiteral("INSERT INTO tBench WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                             "SELECT i, 'Dept ' || CAST(%1 AS varchar(10)), 'C' || CAST(i AS varchar(10)), ?, "
                             "'Supplies for ward ' || CAST(i % 37 AS varchar(10)), (i * 7919) % 20000000 - 5000000 FROM n")
                  .arg(db->dialect().intDiv(QStringLiteral("i"), QStringLiteral("2400"))),
              db::Params{maxRows, QDate(2024, 3, 15)});
  std::printf("%s: %d rows loaded in %.1f s\n", engine, maxRows, t.elapsed() / 1000.0);
  QTemporaryDir dir;
  for (int pages : pageCounts) {
    reports::Report r(reports::parseReport(QString::fromLatin1(kLayout), QStringLiteral("Bench.rpt")));
    r.setParameterValue(0, QStringLiteral("Saint Luke Hospital"));
    r.setParameterValue(1, pages * 50);
    resetPeak();
    t.restart();
    const reports::Document doc = reports::layoutReport(r, db.conn());
    const double fill = t.elapsed() / 1000.0;
    reports::renderPdf(doc, dir.filePath(QStringLiteral("bench.pdf")));
    const double pdf = t.elapsed() / 1000.0;
    const long memPdf = peakKb();
    t.restart();
    auto out = reports::xlsxWriter(dir.filePath(QStringLiteral("bench.xlsx")));
    reports::exportDocument(doc, *out);
    const double xlsx = t.elapsed() / 1000.0;
    std::printf("%-8s %6d rows %5d pages: fill %.2f s, fill+PDF %.2f s, xlsx %.2f s, peak %ld MB\n", engine, pages * 50,
                doc.pageCount(), fill, pdf, xlsx, std::max(memPdf, peakKb()) / 1024);
    std::fflush(stdout);
  }
}
}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QList<int> pages;
  for (int i = 1; i < argc; ++i) pages << QByteArray(argv[i]).toInt();
  if (pages.isEmpty()) pages = {100, 1000, 5000};
  run("sqlite", pages);
  run("postgres", pages);
  return 0;
}
