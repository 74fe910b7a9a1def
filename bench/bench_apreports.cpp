// The AP book's reports over a year of 120,000 vouchers (three lines and an
// invoice each, 10,000 a month) with 100,000 payment links: the register of
// one month from its OK to the first page shown in the viewer, then the same
// document to PDF and .xlsx; and the aging as of the year's end. On SQLite
// and, when ORVANTA_TEST_PG names a server, on PostgreSQL. Run by hand; see
// bench/README.md.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "TestDb.h"
#include "app/clsParameters.h"
#include "app/module1.h"
#include "payables/entry/APReports.h"
#include "platform/db/Connection.h"
#include "platform/reports/Export.h"
#include "platform/reports/Layout.h"
#include "platform/reports/Render.h"
#include "ui/modReports.h"

namespace {

using orv::Currency;
using orv::db::Params;

constexpr int kVouchers = 120000;
constexpr int kLinks = 100000;
const char* const kPayees[] = {"LUZON PHARMA DISTRIBUTORS, INC.", "METRO MEDICAL SUPPLY CORPORATION",
                               "PACIFIC DIAGNOSTICS PHILIPPINES, INC.", "VISAYAS IMAGING SUPPLIES CO.",
                               "RIZAL OFFICE SUPPLIES TRADING", "ALLIED BIOMEDICAL ENGINEERING SERVICES"};

QString voucherNo(int i) { return QStringLiteral("2025%1").arg(i + 1, 6, 10, QLatin1Char('0')); }

void fill(orv::db::Connection& c) {
  orv::db::Transaction tx(c);
  orv::db::Statement ap(c, QStringLiteral("INSERT INTO AP (Voucher, VendorID, VoucherDate, DueDate, Particular, Amount,"
                                          " Payee, Period, Trade, Cancelled, ApprovedDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?)"));
  orv::db::Statement ap2(c, QStringLiteral("INSERT INTO AP2 (Voucher, PrintVoucher) VALUES (?, ?)"));
  orv::db::Statement line(c, QStringLiteral("INSERT INTO APDT (Voucher, SeqNo, Code, Description, Debit, Credit, Period)"
                                            " VALUES (?, ?, ?, '', ?, ?, ?)"));
  orv::db::Statement inv(c, QStringLiteral("INSERT INTO INVOICE (APVoucher, VendorID, Invoice, InvDate, Amount, Period,"
                                           " SeqNo, Source) VALUES (?, ?, ?, ?, ?, ?, 1, 'AP')"));
  for (int i = 0; i < kVouchers; ++i) {
    const QDate day = QDate(2025, 1 + i / 10000, 1).addDays((i % 10000) / 360);
    const QString period = day.toString(QStringLiteral("yyyyMM"));
    const int p = i % 6;
    const Currency net = Currency::fromRaw(10000000 + qint64(i % 977) * 1370);
    const Currency vat = (net * 0.12).round2(), tax = (net * 0.01).round2();
    const Currency amount = net + vat - tax;
    const QString v = voucherNo(i);
    ap.Execute(Params{v, QStringLiteral("S000%1").arg(p + 1), day, day.addDays(30), QStringLiteral("Medicines and supplies"),
                      Params::money(amount), QString::fromLatin1(kPayees[p]), period, i % 50 == 7 ? 1 : 0,
                      i % 4 == 0 ? QVariant(day.addDays(3).startOfDay()) : QVariant()});
    ap2.Execute(Params{v, QStringLiteral("APV-%1").arg(i + 1, 6, 10, QLatin1Char('0'))});
    line.Execute(Params{v, 1, QStringLiteral("1050"), Params::money(net), Params::money(Currency()), period});
    line.Execute(Params{v, 2, QStringLiteral("1060"), Params::money(vat), Params::money(Currency()), period});
    line.Execute(Params{v, 3, QStringLiteral("2010"), Params::money(Currency()), Params::money(amount + tax), period});
    inv.Execute(Params{v, QStringLiteral("S000%1").arg(p + 1), QStringLiteral("INV-%1").arg(i + 1), day, Params::money(net + vat),
                       period});
  }
  // Payments: one check voucher for every two links, each link paying part of
  // an older voucher.
  orv::db::Statement cdb(c, QStringLiteral("INSERT INTO CDB (CVNo, CVDate, CVAmt, VendorID, Payee, Period) VALUES (?, ?, ?, ?, ?, ?)"));
  orv::db::Statement link(c, QStringLiteral("INSERT INTO APCDB (CVNo, CVSeries, APVoucher, Amount, ACCT) VALUES (?, 'CD', ?, ?, '2010')"));
  for (int k = 0; k < kLinks; ++k) {
    const int i = (k * 7) % kVouchers;
    const QString cv = QStringLiteral("B%1").arg(k / 2 + 1, 6, 10, QLatin1Char('0'));
    const QDate day = QDate(2025, 1 + i / 10000, 1).addDays(20 + (i % 10000) / 360);
    if (k % 2 == 0)
      cdb.Execute(Params{cv, day, Params::money(Currency(1000)), QStringLiteral("S000%1").arg(i % 6 + 1),
                         QString::fromLatin1(kPayees[i % 6]), day.toString(QStringLiteral("yyyyMM"))});
    link.Execute(Params{cv, voucherNo(i), Params::money(Currency(500))});
  }
  tx.commit();
  c.Execute(c.isPostgres() ? QStringLiteral("ANALYZE") : QStringLiteral("ANALYZE"));
}

// From the OK of the dialog (the report opened with its values) to the
// viewer's first page shown; the viewer then closes.
double toFirstPage(const orv::payables::APReport& report) {
  QElapsedTimer t;
  t.start();
  double shown = 0;
  std::function<void()> poll = [&] {
    auto* v = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!v) {
      QTimer::singleShot(1, poll);
      return;
    }
    QCoreApplication::processEvents();  // painted
    shown = t.nsecsElapsed() / 1e6;
    v->reject();
  };
  QTimer::singleShot(0, poll);
  orv::payables::openAPReport(report);
  orv::payables::showAPReport(report);
  return shown;
}

void runEngine(const char* engineName) {
  qputenv("ORVANTA_TEST_ENGINE", engineName);
  if (!orv::test::engineAvailable()) {
    std::printf("%s: no server named by ORVANTA_TEST_PG, skipped\n", engineName);
    return;
  }
  orv::test::TestDatabase db(orv::test::TestDatabase::Demo);
  auto& c = db.conn();
  orv::db::setDBConnection(&c);
  orv::app::Parameters().LoadParameters();
  QElapsedTimer load;
  load.start();
  fill(c);
  std::printf("\n%s: %d vouchers, %d payment links loaded in %.1f s\n", engineName, kVouchers, kLinks,
              load.elapsed() / 1000.0);

  const auto reg = orv::payables::apReport(QStringLiteral("mnuRegister0"), {"2025-06-01", "2025-06-30"});
  for (int round = 0; round < 3; ++round)
    std::printf("register, June (10,000 vouchers): OK to first page shown %.0f ms\n", toFirstPage(reg));

  QTemporaryDir dir;
  orv::payables::openAPReport(reg);
  QElapsedTimer t;
  t.start();
  const orv::reports::Document doc = orv::reports::layoutReport(*orv::ui::CurrentReport(), c);
  const double layout = t.elapsed();
  t.restart();
  orv::reports::renderPdf(doc, dir.filePath(QStringLiteral("register.pdf")));
  const double pdf = t.elapsed();
  t.restart();
  {
    auto out = orv::reports::xlsxWriter(dir.filePath(QStringLiteral("register.xlsx")));
    orv::reports::exportDocument(doc, *out);
  }
  const double xlsx = t.elapsed();
  std::printf("register: %d pages; rows and layout %.0f ms, PDF %.0f ms, .xlsx %.0f ms\n", doc.pageCount(), layout, pdf, xlsx);
  orv::ui::ReleaseCurrentReport();

  const auto aging = orv::payables::apReport(QStringLiteral("mnuRep3"), {"2025-12-31"});
  t.restart();
  const auto rows = c.Call(QStringLiteral("sp_Report_APAging"), {QStringLiteral("2025-12-31")});
  const double query = t.elapsed();
  orv::payables::openAPReport(aging);
  t.restart();
  const orv::reports::Document agingDoc = orv::reports::layoutReport(*orv::ui::CurrentReport(), c);
  std::printf("aging as of 2025-12-31: %d open vouchers, procedure %.0f ms, rows and layout %.0f ms (%d pages)\n",
              rows.RecordCount(), query, double(t.elapsed()), agingDoc.pageCount());
  orv::ui::ReleaseCurrentReport();
  orv::db::setDBConnection(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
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
