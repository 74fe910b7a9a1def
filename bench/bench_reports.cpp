// Fills a grouped register of 50 lines a page and renders it to PDF, then
// exports it to .xlsx, for 100, 1,000 and 5,000 pages; then 1,000 vouchers
// with two linked sub-reports (5 lines, 2 invoices) one voucher a page, and
// a cross-tab of 500 accounts by 12 months. Prints times and the peak memory
// of each run. Usage: bench_reports [pages...]
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

#include "TestDb.h"
#include "platform/reports/Export.h"
#include "platform/reports/Layout.h"
#include "platform/reports/Render.h"
#include "platform/reports/Report.h"

using namespace orv;

namespace {
// The report text names its parameters in order, and run() sets them by position: 0 is Title, 1 is
// @Rows. The Seq <= {@Rows} filter lets one filled table serve every page count. ORDER BY Dept
// keeps each department's rows together for the group bands; as text, "Dept 10" comes before "Dept
// 2".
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

// Each name in a link must match on both sides: the sub-report's @Voucher takes the outer row's
// Voucher, and the calc "Invoices.Total" reads the sum given name=Total in the sub-report
// Invoices. The two @Voucher parameters are set by position in vouchers(). The range test compares
// text, which follows the numbers because every voucher number has the same length.
const char* kVoucher = R"RPT(report "Benchmark Voucher"
page Letter portrait
margins left=12 top=12 right=12 bottom=12
font default "DejaVu Sans" 9
font bold "DejaVu Sans" 9 bold
param @Voucher1 text
param @Voucher2 text
data sql
  SELECT Voucher, Payee, Amount FROM bVoucher WHERE Voucher BETWEEN {@Voucher1} AND {@Voucher2} ORDER BY Voucher
end
group Voucher newpage
pagenumbers restart=Voucher
band groupheader Voucher 40
  text 0 0 192 7 "ACCOUNTS PAYABLE VOUCHER" style=bold align=center
  field 0 10 120 5 Payee
  field 150 10 42 5 Voucher align=right
  field 150 16 42 5 Amount format=money align=right
  field 0 22 150 5 Amount format=WORDS grow
  subreport 0 30 192 5 Lines link=@Voucher=Voucher
  subreport 0 30 192 5 Invoices link=@Voucher=Voucher hideempty
  text 100 36 50 5 "Invoices:"
  calc 150 36 42 5 "Invoices.Total" format=money align=right
band groupfooter Voucher 20
  text 0 5 60 5 "Prepared by:"
  text 66 5 60 5 "Noted by:"
  text 132 5 60 5 "Approved by:"
band pagefooter 6
  pagenumber 150 0 42 5 "Page {page} of {pages}" align=right
begin subreport Lines
  param @Voucher text
  data sql
    SELECT Code, Description, Debit, Credit FROM bLine WHERE Voucher = {@Voucher} ORDER BY SeqNo
  end
  band detail 5
    field 0 0 25 5 Code
    field 25 0 100 5 Description
    field 126 0 33 5 Debit format=money blankzero align=right
    field 159 0 33 5 Credit format=money blankzero align=right
  band reportfooter 6
    sum 126 1 33 5 Debit format=money
    sum 159 1 33 5 Credit format=money
end
begin subreport Invoices
  param @Voucher text
  data sql
    SELECT Invoice, Amount FROM bInvoice WHERE Voucher = {@Voucher} ORDER BY Invoice
  end
  band detail 5
    field 0 0 50 5 Invoice
    field 150 0 42 5 Amount format=money align=right
  band reportfooter 6
    sum 150 1 42 5 Amount format=money name=Total
end
)RPT";

// The row titles and twelve months take 50 + 12 * 16 = 242 of the 259 available across. The query
// returns one row for each account and month, so a cell holds a single amount.
const char* kCrosstab = R"RPT(report "Benchmark Cross-tab"
page Letter landscape
margins left=10 top=10 right=10 bottom=10
font default "DejaVu Sans" 7
data sql
  SELECT Code, Title, Period, Amount FROM bBalance ORDER BY Code, Period
end
band reportfooter 10
  crosstab 0 0 259 10 row=Code label=Title col=Period value=Amount format=money rowwidth=50 colwidth=16
band pagefooter 6
  pagenumber 150 0 109 5 "Page {page} of {pages}" align=right
)RPT";

// Takes the kernel's high-water mark of resident memory: a line such as "VmHWM:   123456 kB" loses
// its first 6 characters and its padding, and the part before the space gives 123456. Returns 0
// where /proc is not there or has no such line.
long peakKb() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  // Read in one go, since files under /proc report a size of 0 and a loop on atEnd() would stop at
  // once.
  for (const QByteArray& l : f.readAll().split('\n'))
    if (l.startsWith("VmHWM:")) return l.mid(6).trimmed().split(' ').first().toLong();
  return 0;
}
// Processor time of this process: the figure a busy shared machine disturbs least.
double cpuSeconds() { return double(std::clock()) / CLOCKS_PER_SEC; }

// Writing 5 to clear_refs makes Linux lower the high-water mark to the memory resident now, so a
// small run does not show the peak of a larger one before it. Memory still held counts in the next
// figure. If the file cannot be opened, the old mark stays.
void resetPeak() {
  QFile f(QStringLiteral("/proc/self/clear_refs"));
  if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// Times one prepared report, whose parameters the caller has already set. The clock is not
// restarted between layout and drawing, so the second figure includes the first, and the processor
// time covers both. Each call overwrites the same bench.pdf.
void timed(const char* engine, const char* what, reports::Report& r, db::Connection& c, QTemporaryDir& dir) {
  resetPeak();
  QElapsedTimer t;
  t.start();
  const double cpu0 = cpuSeconds();
  const reports::Document doc = reports::layoutReport(r, c);
  const double fill = t.elapsed() / 1000.0;
  reports::renderPdf(doc, dir.filePath(QStringLiteral("bench.pdf")));
  std::printf("%-8s %s: %d pages: fill %.2f s, fill+PDF %.2f s (processor %.2f s), peak %ld MB\n", engine, what,
              doc.pageCount(), fill, t.elapsed() / 1000.0, cpuSeconds() - cpu0, peakKb() / 1024);
  // Flushed after each result so that it shows at once even when the output goes to a file or a
  // pipe.
  std::fflush(stdout);
}

// 1,000 vouchers, each with 5 lines and 2 invoices in linked sub-reports.
void vouchers(db::Connection& c, const char* engine, QTemporaryDir& dir) {
  c.Execute(QStringLiteral("CREATE TABLE bVoucher (Voucher varchar(12) PRIMARY KEY, Payee varchar(60), Amount bigint)"));
  // The primary key starts with Voucher, so its index serves the lookup that the linked sub-report
  // makes once for each voucher.
  c.Execute(QStringLiteral("CREATE TABLE bLine (Voucher varchar(12), SeqNo int, Code varchar(10), Description varchar(60), "
                           "Debit bigint, Credit bigint, PRIMARY KEY (Voucher, SeqNo))"));
  c.Execute(QStringLiteral("CREATE TABLE bInvoice (Voucher varchar(12), Invoice varchar(20), Amount bigint, PRIMARY KEY (Voucher, Invoice))"));
  // Numbers run from 'V100001' for i = 1 to 'V101000' for i = 1000, the same two ends given to the
  // report below.
  const QString no = QStringLiteral("'V' || CAST(100000 + i AS varchar(10))");
  const QString series = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) ");
  // QString::arg has no escape for a percent sign, so the doubled one passes through it and is
  // made single afterwards. The largest amount, 1000 * 1234500 = 1,234,500,000, still fits a
  // 32-bit integer.
  c.Execute(QStringLiteral("INSERT INTO bVoucher %1 SELECT %2, 'Supplier ' || CAST(i %% 97 AS varchar(10)), i * 1234500 FROM n")
                .arg(series, no).replace(QLatin1String("%%"), QLatin1String("%")));
  for (int k = 1; k <= 5; ++k)
    c.Execute(QStringLiteral("INSERT INTO bLine %1 SELECT %2, %3, '50%3', 'Line %3 of the voucher', %4, %5 FROM n")
                  .arg(series, no)
                  .arg(k)
                  .arg(k < 5 ? QStringLiteral("i * 308625") : QStringLiteral("0"), k < 5 ? QStringLiteral("0") : QStringLiteral("i * 1234500")));
  // The two invoices add up to the voucher's amount: 2 * 617250 = 1234500.
  for (int k = 1; k <= 2; ++k)
    c.Execute(QStringLiteral("INSERT INTO bInvoice %1 SELECT %2, 'SI-%3-' || CAST(i AS varchar(10)), i * 617250 FROM n").arg(series, no).arg(k));
  reports::Report r(reports::parseReport(QString::fromLatin1(kVoucher), QStringLiteral("BenchVoucher.rpt")));
  r.setParameterValue(0, QStringLiteral("V100001"));
  r.setParameterValue(1, QStringLiteral("V101000"));
  timed(engine, "1,000 vouchers, 2 linked sub-reports", r, c, dir);
}

// 500 accounts by 12 months.
void crosstab(db::Connection& c, const char* engine, QTemporaryDir& dir) {
  c.Execute(QStringLiteral("CREATE TABLE bBalance (Code varchar(10), Title varchar(60), Period varchar(6), Amount bigint)"));
  // The join without a condition pairs each of 500 accounts with each of 12 months, 6,000 rows.
  // Account 1 in month 1 gets 7919 + 104729 - 10000000 = -9887352.
  c.Execute(QStringLiteral("INSERT INTO bBalance WITH RECURSIVE a(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM a WHERE i < 500), "
                           "m(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM m WHERE j < 12) "
                           "SELECT CAST(10000 + i AS varchar(10)), 'Account title ' || CAST(i AS varchar(10)), "
                           "CAST(202400 + j AS varchar(6)), (i * 7919 + j * 104729) %% 50000000 - 10000000 FROM a, m")
                .replace(QLatin1String("%%"), QLatin1String("%")));
  reports::Report r(reports::parseReport(QString::fromLatin1(kCrosstab), QStringLiteral("BenchCrosstab.rpt")));
  timed(engine, "cross-tab 500 accounts x 12 months", r, c, dir);
}

// Runs everything for one engine, in one database shared by the register, the vouchers and the
// cross-tab. The page counts must not be empty, because the largest is read without a check;
// main() fills in defaults.
void run(const char* engine, const QList<int>& pageCounts) {
  // Set before the two test helpers below, which are given no engine as an argument.
  qputenv("ORVANTA_TEST_ENGINE", engine);
  if (!test::engineAvailable()) return;
  test::TestDatabase db(test::TestDatabase::Empty);
  // The table is filled once for the largest count: 5,000 pages need 250,000 rows.
  const int maxRows = *std::max_element(pageCounts.begin(), pageCounts.end()) * 50;
  db->Execute(QStringLiteral("CREATE TABLE tBench (Seq int PRIMARY KEY, Dept varchar(20), Code varchar(20), DocDate date, "
                             "Description varchar(80), Amount bigint)"));
  QElapsedTimer t;
  t.start();
  // The space after each percent sign matters: arg() would take a percent sign followed directly
  // by a digit for a marker. Whole division by 2400 puts rows 1 to 2399 in 'Dept 0' and the next
  // 2,400 in 'Dept 1'. At 250,000 rows, i * 7919 reaches 1,979,750,000, still within 32 bits.
  db->Execute(QStringLiteral("INSERT INTO tBench WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                             "SELECT i, 'Dept ' || CAST(%1 AS varchar(10)), 'C' || CAST(i AS varchar(10)), ?, "
                             "'Supplies for ward ' || CAST(i % 37 AS varchar(10)), (i * 7919) % 20000000 - 5000000 FROM n")
                  .arg(db->dialect().intDiv(QStringLiteral("i"), QStringLiteral("2400"))),
              db::Params{maxRows, QDate(2024, 3, 15)});
  std::printf("%s: %d rows loaded in %.1f s\n", engine, maxRows, t.elapsed() / 1000.0);
  QTemporaryDir dir;
  for (int pages : pageCounts) {
    // Parsed again for each count, so no run starts from a report already laid out.
    reports::Report r(reports::parseReport(QString::fromLatin1(kLayout), QStringLiteral("Bench.rpt")));
    r.setParameterValue(0, QStringLiteral("Saint Luke Hospital"));
    r.setParameterValue(1, pages * 50);
    resetPeak();
    t.restart();
    const double cpu0 = cpuSeconds();
    const reports::Document doc = reports::layoutReport(r, db.conn());
    const double fill = t.elapsed() / 1000.0;
    reports::renderPdf(doc, dir.filePath(QStringLiteral("bench.pdf")));
    const double pdf = t.elapsed() / 1000.0;
    const double pdfCpu = cpuSeconds() - cpu0;
    // Read before the export starts; the document stays in memory through both, so the final peak
    // covers it together with the writer.
    const long memPdf = peakKb();
    // Restarted so that the export time stands alone, unlike the fill+PDF figure.
    t.restart();
    auto out = reports::xlsxWriter(dir.filePath(QStringLiteral("bench.xlsx")));
    reports::exportDocument(doc, *out);
    const double xlsx = t.elapsed() / 1000.0;
    std::printf("%-8s %6d rows %5d pages: fill %.2f s, fill+PDF %.2f s (processor %.2f s), xlsx %.2f s, peak %ld MB\n", engine,
                pages * 50, doc.pageCount(), fill, pdf, pdfCpu, xlsx, std::max(memPdf, peakKb()) / 1024);
    std::fflush(stdout);
  }
  vouchers(db.conn(), engine, dir);
  crosstab(db.conn(), engine, dir);
}
}  // namespace

int main(int argc, char** argv) {
  // Must come before QApplication, which picks its platform plugin when constructed; no display is
  // needed then.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QList<int> pages;
  for (int i = 1; i < argc; ++i) pages << QByteArray(argv[i]).toInt();
  if (pages.isEmpty()) pages = {100, 1000, 5000};
  run("sqlite", pages);
  run("postgres", pages);
  return 0;
}
