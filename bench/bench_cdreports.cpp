// The check voucher print over a year of 100,000 check vouchers (five lines,
// a check, a withholding row and two paid vouchers each): 100 vouchers from
// the range's rows to the PDF written, and the same from the OK of the range
// to the viewer's first page shown. On SQLite and, when ORVANTA_TEST_PG names
// a server, on PostgreSQL. Run by hand; see bench/README.md.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "TestDb.h"
#include "app/clsParameters.h"
#include "app/module1.h"
#include "disbursements/vouchers/CDReports.h"
#include "platform/db/Connection.h"
#include "platform/reports/Layout.h"
#include "platform/reports/Render.h"
#include "ui/modReports.h"

namespace {

using orv::Currency;
using orv::db::Params;

constexpr int kCheckVouchers = 100000;
const char* const kCDPayees[] = {"LUZON PHARMA DISTRIBUTORS, INC.", "METRO MEDICAL SUPPLY CORPORATION",
                                 "PACIFIC DIAGNOSTICS PHILIPPINES, INC.", "VISAYAS IMAGING SUPPLIES CO."};

// Padding to seven digits makes the numbers sort as text in the order they were made, so a range
// can be given by its two ends: k 0 is 0000001 and k 50000 is 0050001.
QString cvNo(int k) { return QStringLiteral("%1").arg(k + 1, 7, 10, QLatin1Char('0')); }

// Writes ten rows a voucher, a million in all, through statements built once and inside one
// transaction, so that the load does not pay for a commit at every row.
void fill(orv::db::Connection& c) {
  orv::db::Transaction tx(c);
  orv::db::Statement cdb(c, QStringLiteral("INSERT INTO CDB (CVNo, CVDate, CVAmt, Particular, VendorID, Payee, Period, BankID)"
                                           " VALUES (?, ?, ?, 'Payment of supplies, two invoices', ?, ?, ?, 1)"));
  orv::db::Statement line(c, QStringLiteral("INSERT INTO CDBDT (CVNo, SeqNo, Code, Description, Debit, Credit, Period)"
                                            " VALUES (?, ?, ?, ?, ?, ?, ?)"));
  orv::db::Statement check(c, QStringLiteral("INSERT INTO CHECKS (CVNo, GLBank, CheckNo, ChkDate, Payee, Amount, BankID, Period)"
                                             " VALUES (?, '1021', ?, ?, ?, ?, 1, ?)"));
  orv::db::Statement wtax(c, QStringLiteral("INSERT INTO WTAX (CVNO, ROWID, GROSS, RATE, WHELD, VENDORID, TaxCODE)"
                                            " VALUES (?, 1, ?, 2, ?, ?, 'WC160')"));
  orv::db::Statement link(c, QStringLiteral("INSERT INTO APCDB (CVNo, CVSeries, APVoucher, Amount, ACCT, SeqNo)"
                                            " VALUES (?, 'CD', ?, ?, '2010', ?)"));
  const auto m = [](const Currency& a) { return Params::money(a); };
  for (int k = 0; k < kCheckVouchers; ++k) {
    const QString cv = cvNo(k);
    // The 365 days of 2025 repeat, so dates do not rise with the voucher numbers over the whole
    // load: k 364 is December 31 and k 365 is January 1 again.
    const QDate day = QDate(2025, 1, 1).addDays(k % 365);
    const QString period = day.toString(QStringLiteral("yyyyMM"));
    const QString payee = QString::fromLatin1(kCDPayees[k % 4]);
    const QString vendor = QStringLiteral("S000%1").arg(k % 4 + 1);
    // The entry balances for every k: the payable and 250 of services are debited, 5 of
    // withholding (2 % of 250) and the net are credited. With k 0 that is 1,000 + 250 = 5 + 1,245;
    // the VAT line is zero on both sides.
    const Currency ap = Currency::fromUnits(1000 + k % 97), services = Currency::fromUnits(250);
    const Currency withheld = Currency::fromUnits(5), net = ap + services - withheld;
    cdb.Execute(Params{cv, day, m(net), vendor, payee, period});
    line.Execute(Params{cv, 1, QStringLiteral("2010"), QStringLiteral("Accounts payable"), m(ap), m(Currency()), period});
    line.Execute(Params{cv, 2, QStringLiteral("6150"), QStringLiteral("Security services"), m(services), m(Currency()), period});
    line.Execute(Params{cv, 3, QStringLiteral("1060"), QStringLiteral("Input VAT"), m(Currency()), m(Currency()), period});
    line.Execute(Params{cv, 4, QStringLiteral("2031"), QStringLiteral("Withholding tax"), m(Currency()), m(withheld), period});
    line.Execute(Params{cv, 5, QStringLiteral("1021"), QStringLiteral("Cash in bank"), m(Currency()), m(net), period});
    check.Execute(Params{cv, QStringLiteral("%1").arg(500000 + k), day, payee, m(net), period});
    wtax.Execute(Params{cv, m(services), m(withheld), vendor});
    // The two paid vouchers share out the payable, 600 and the remaining 400 to 496, so their sum
    // equals the debit to 2010.
    link.Execute(Params{cv, QStringLiteral("AP%1A").arg(k + 1), m(Currency::fromUnits(600)), 1});
    link.Execute(Params{cv, QStringLiteral("AP%1B").arg(k + 1), m(ap - Currency::fromUnits(600)), 2});
  }
  tx.commit();
  // Refreshes the statistics after the load, so that the timed queries are planned for tables of
  // this size.
  c.Execute(QStringLiteral("ANALYZE"));
}

// From the OK of the range to the viewer's first page shown.
double toFirstPage(const orv::disbursements::CDReport& report) {
  QElapsedTimer t;
  t.start();
  double shown = 0;
  // showCDReport does not return while the modal viewer is open, so this check runs from the
  // viewer's event loop and tries again after a millisecond until it finds the dialog. It refers
  // to locals of this function, itself included, so the dialog has to be closed here before the
  // function returns.
  std::function<void()> poll = [&] {
    auto* v = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!v) {
      QTimer::singleShot(1, poll);
      return;
    }
    QCoreApplication::processEvents();  // painted
    // Taken before the reject, so that closing the viewer is not counted.
    shown = t.nsecsElapsed() / 1e6;
    v->reject();
  };
  // Queued before the report is opened, since nothing after showCDReport runs until the viewer is
  // gone. The clock is already running, so opening the report is part of the figure.
  QTimer::singleShot(0, poll);
  orv::disbursements::openCDReport(report);
  orv::disbursements::showCDReport(report);
  return shown;
}

void runEngine(const char* engineName) {
  // The engine is chosen through the environment, so this must come before engineAvailable and the
  // TestDatabase.
  qputenv("ORVANTA_TEST_ENGINE", engineName);
  if (!orv::test::engineAvailable()) {
    std::printf("%s: no server named by ORVANTA_TEST_PG, skipped\n", engineName);
    return;
  }
  orv::test::TestDatabase db(orv::test::TestDatabase::Demo);
  auto& c = db.conn();
  orv::db::setDBConnection(&c);
  orv::app::Parameters().LoadParameters();
  c.Execute(QStringLiteral("DELETE FROM CHECKS"));
  c.Execute(QStringLiteral("DELETE FROM CDBDT"));
  c.Execute(QStringLiteral("DELETE FROM CDB"));
  QElapsedTimer load;
  load.start();
  fill(c);
  std::printf("\n%s: %d check vouchers loaded in %.1f s\n", engineName, kCheckVouchers, load.elapsed() / 1000.0);

  // The hundred vouchers from the middle of the year.
  const auto report = orv::disbursements::checkVoucherReport(QString(), cvNo(50000), cvNo(50099), QString(), QString());
  QTemporaryDir dir;
  // The report is opened before the clock starts, so the first figure covers reading the rows and
  // laying them out, and the restart gives the PDF a time of its own. The current report is shared
  // state: each round opens one and releases it after use.
  for (int round = 0; round < 3; ++round) {
    orv::disbursements::openCDReport(report);
    QElapsedTimer t;
    t.start();
    const orv::reports::Document doc = orv::reports::layoutReport(*orv::ui::CurrentReport(), c);
    const double layout = t.elapsed();
    t.restart();
    orv::reports::renderPdf(doc, dir.filePath(QStringLiteral("cv.pdf")));
    std::printf("100 check vouchers: %d pages; rows and layout %.0f ms, PDF %.0f ms\n", doc.pageCount(), layout,
                double(t.elapsed()));
    orv::ui::ReleaseCurrentReport();
  }
  for (int round = 0; round < 3; ++round)
    std::printf("100 check vouchers: OK to first page shown %.0f ms\n", toFirstPage(report));
  // Releases what toFirstPage left as the current report while the connection is still set. The
  // global pointer is then cleared before db, a local, is destroyed.
  orv::ui::ReleaseCurrentReport();
  orv::db::setDBConnection(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  // Qt reads the platform name when the QApplication is built, so it is set first; offscreen lets
  // the viewer open and paint without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  orv::ui::ReportContext ctx;
  ctx.applicationFolder = QStringLiteral(ORV_REPORTS_DIR);
  ctx.client = QStringLiteral("BENCH");
  ctx.userName = QStringLiteral("BENCH");
  orv::ui::setReportContext(ctx);
  orv::app::Company = QStringLiteral("St. Raphael General Hospital");
  orv::app::Address1 = QStringLiteral("Manila");
  runEngine("sqlite");
  runEngine("postgres");
  return 0;
}
