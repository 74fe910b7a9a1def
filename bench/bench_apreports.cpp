// The AP book's reports over a year of 120,000 vouchers (three lines and an
// invoice each, 10,000 a month) with 100,000 payment links: the register of
// one month from its OK to the first page shown in the viewer, then the same
// document to PDF and .xlsx; the aging as of the year's end; and the credits
// list of "Update Check Voucher" over 100,000 check vouchers more. On SQLite
// and, when ORVANTA_TEST_PG names a server, on PostgreSQL. Run by hand; see
// bench/README.md (ORV_BENCH_AGING_ONLY leaves out the register).
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "TestDb.h"
#include "app/clsParameters.h"
#include "app/module1.h"
#include "payables/entry/APReports.h"
#include "payables/entry/frmApplyCreditsList.h"
#include "platform/db/Connection.h"
#include "platform/reports/Export.h"
#include "platform/reports/Layout.h"
#include "platform/reports/Render.h"
#include "ui/modReports.h"
#include "payables/data/VoucherBalances.h"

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
  orv::database::refreshAllCDOpenAmounts(c);  // as the writers keep them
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

void runRegister(orv::db::Connection& c);
void runAging(orv::db::Connection& c);
void runCredits(orv::db::Connection& c);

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

  if (!qEnvironmentVariableIsSet("ORV_BENCH_AGING_ONLY")) runRegister(c);
  runAging(c);
  runCredits(c);
  orv::db::setDBConnection(nullptr);
}

// The register of June: OK to the first page shown, three runs; then the
// same document to PDF and .xlsx.
void runRegister(orv::db::Connection& c) {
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
}

// The aging as of the year's end: the procedure three times, then its rows
// laid out. With ORV_BENCH_PLANS on PostgreSQL, the server log gets the
// plan of the procedure's statement (auto_explain).
void runAging(orv::db::Connection& c) {
  if (c.isPostgres() && qEnvironmentVariableIsSet("ORV_BENCH_PLANS")) {
    c.Execute(QStringLiteral("LOAD 'auto_explain'"));
    c.Execute(QStringLiteral("SET auto_explain.log_min_duration = 500"));
    c.Execute(QStringLiteral("SET auto_explain.log_analyze = on"));
  }
  const auto aging = orv::payables::apReport(QStringLiteral("mnuRep3"), {"2025-12-31"});
  QElapsedTimer t;
  orv::db::Recordset rows;
  for (int round = 0; round < 3; ++round) {
    t.restart();
    rows = c.Call(QStringLiteral("sp_Report_APAging"), {QStringLiteral("2025-12-31")});
    std::printf("aging as of 2025-12-31: procedure %.0f ms\n", double(t.elapsed()));
  }
  orv::payables::openAPReport(aging);
  t.restart();
  const orv::reports::Document agingDoc = orv::reports::layoutReport(*orv::ui::CurrentReport(), c);
  std::printf("aging as of 2025-12-31: %d open vouchers, rows and layout %.0f ms (%d pages)\n", rows.RecordCount(),
              double(t.elapsed()), agingDoc.pageCount());
  orv::ui::ReleaseCurrentReport();
}

// 100,000 check vouchers more, each with its check, its lines (the payables
// account against the bank) and a link paying a voucher of the year; one in
// 50 pays more than it links and is left open on the account.
constexpr int kCheckVouchers = 100000;
void fillCheckVouchers(orv::db::Connection& c) {
  orv::db::Transaction tx(c);
  orv::db::Statement cdb(c, QStringLiteral("INSERT INTO CDB (CVNo, CVDate, CVAmt, Particular, VendorID, Payee, Period, BankID,"
                                           " Posted) VALUES (?, ?, ?, 'Payment of supplies', ?, ?, ?, 1, 1)"));
  orv::db::Statement line(c, QStringLiteral("INSERT INTO CDBDT (CVNo, SeqNo, Code, Description, Debit, Credit, Period)"
                                            " VALUES (?, ?, ?, '', ?, ?, ?)"));
  orv::db::Statement check(c, QStringLiteral("INSERT INTO CHECKS (CVNo, GLBank, CheckNo, ChkDate, Payee, Amount, BankID, Period)"
                                             " VALUES (?, '1021', ?, ?, ?, ?, 1, ?)"));
  orv::db::Statement link(c, QStringLiteral("INSERT INTO APCDB (CVNo, CVSeries, APVoucher, Amount, ACCT) VALUES (?, 'CD', ?, ?, '2010')"));
  for (int k = 0; k < kCheckVouchers; ++k) {
    const int i = (k * 11) % kVouchers;
    const QString cv = QStringLiteral("K%1").arg(k + 1, 6, 10, QLatin1Char('0'));
    const QDate day = QDate(2025, 1, 1).addDays(k % 365);
    const QString period = day.toString(QStringLiteral("yyyyMM"));
    const Currency linked = Currency::fromUnits(1000), paid = k % 50 == 0 ? Currency::fromUnits(1500) : linked;
    cdb.Execute(Params{cv, day, Params::money(paid), QStringLiteral("S000%1").arg(i % 6 + 1), QString::fromLatin1(kPayees[i % 6]),
                       period});
    line.Execute(Params{cv, 1, QStringLiteral("2010"), Params::money(paid), Params::money(Currency()), period});
    line.Execute(Params{cv, 2, QStringLiteral("1021"), Params::money(Currency()), Params::money(paid), period});
    check.Execute(Params{cv, QStringLiteral("%1").arg(700000 + k), day, QString::fromLatin1(kPayees[i % 6]),
                         Params::money(paid), period});
    link.Execute(Params{cv, voucherNo(i), Params::money(linked)});
  }
  orv::database::refreshAllCDOpenAmounts(c);  // as the writers keep them
  tx.commit();
  c.Execute(QStringLiteral("ANALYZE"));
}

// The credits list of "Update Check Voucher": the procedure seven times, then
// the window from its opening to the list painted.
void runCredits(orv::db::Connection& c) {
  fillCheckVouchers(c);
  // ORV_BENCH_KEEP=file keeps a copy of the SQLite database, to read the
  // plans of the procedures' statements with the sqlite3 shell.
  const QString keep = qEnvironmentVariable("ORV_BENCH_KEEP");
  if (!c.isPostgres() && !keep.isEmpty()) c.Execute(QStringLiteral("VACUUM INTO ?"), Params{keep});
  orv::app::APAcct = QStringLiteral("2010");
  QList<double> runs;
  int rows = 0;
  for (int round = 0; round < 7; ++round) {
    QElapsedTimer t;
    t.start();
    rows = c.Call(QStringLiteral("sp_List_AP_CreditsToApply"), {orv::app::APAcct}).RecordCount();
    runs << t.nsecsElapsed() / 1e6;
  }
  std::sort(runs.begin(), runs.end());
  std::printf("credits list over %d more check vouchers (%d rows): procedure median %.0f ms, worst %.0f ms\n",
              kCheckVouchers, rows, runs[runs.size() / 2], runs.last());
  QList<double> shown;
  for (int round = 0; round < 3; ++round) {
    QElapsedTimer t;
    t.start();
    std::function<void()> poll = [&] {
      QWidget* w = QApplication::activeModalWidget();
      if (!w) {
        QTimer::singleShot(1, poll);
        return;
      }
      QCoreApplication::processEvents();  // painted
      shown << t.nsecsElapsed() / 1e6;
      w->close();
    };
    QTimer::singleShot(0, poll);
    orv::payables::frmApplyCreditsList list;
    list.ShowModal();
  }
  std::printf("credits list window: opened to painted %.0f / %.0f / %.0f ms\n", shown.value(0), shown.value(1),
              shown.value(2));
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
