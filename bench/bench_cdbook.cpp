// The disbursement book's posting over a year of 100,000 check vouchers
// (five journal lines, a check and a withholding row each), 20,000 of them
// unposted in one month: the posting checklist shown with the 20,000, then
// the 20,000 posted at once and unposted at once through the checklist's
// calls (postCheckVouchers, unpostCheckVouchers), three rounds. On SQLite
// and, when ORVANTA_TEST_PG names a server, on PostgreSQL. Run by hand; see
// bench/README.md.
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>

#include "FormDriver.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "app/clsParameters.h"
#include "app/module1.h"
#include "disbursements/CheckVoucherPosting.h"
#include "disbursements/vouchers/frmChecklistCDB.h"

namespace {

// The variable allows a smaller or larger load. Keep it at or above kCDBookUnposted, because the
// key list in cdBookRun names that many vouchers. Text that isn't a number reads as 0.
const int kCDBookVouchers = qEnvironmentVariableIsSet("ORV_BENCH_VOUCHERS")
                                ? qEnvironmentVariableIntValue("ORV_BENCH_VOUCHERS")
                                : 100000;
constexpr int kCDBookUnposted = 20000;  // the first ones, all in June 2025
// Must agree with the June dates written in cdBookFill, as it is the period passed to
// unpostCheckVouchers.
const QString kCDBookPeriod = QStringLiteral("202506");

// Every voucher set-based: the headers from a counter, then their lines,
// checks and withholding rows from the headers.
void cdBookFill(orv::db::Connection& c) {
  orv::db::Transaction tx(c);
  const bool pg = c.isPostgres();
  // The first 20,000 vouchers cycle through 1 to 30 June: i = 1 falls on 2 June and i = 30 on 1
  // June. The rest cycle through all 365 days of 2025, so some posted vouchers lie in June as
  // well. The two engines need different date arithmetic for the same result.
  const QString day = pg ? QStringLiteral("CASE WHEN n.i <= %1 THEN DATE '2025-06-01' + n.i % 30 "
                                          "ELSE DATE '2025-01-01' + n.i % 365 END")
                         : QStringLiteral("CASE WHEN n.i <= %1 THEN date('2025-06-01', '+' || (n.i % 30) || ' days') "
                                          "ELSE date('2025-01-01', '+' || (n.i % 365) || ' days') END");
  const QString period = pg ? QStringLiteral("to_char(x.d, 'YYYYMM')") : QStringLiteral("strftime('%Y%m', x.d)");
  // Numbers start at B1000001. Each single arg call fills the lowest marker left, so %1 becomes
  // the unposted count everywhere and %2 the voucher count. The last call fills %3 and %4 in one
  // pass. The day text has its own %1 filled beforehand, and the %Y%m in the SQLite period is no
  // marker because no digit follows the percent signs.
  c.Execute(QStringLiteral("INSERT INTO CDB (CVNo, CVDate, CVAmt, Particular, VendorID, Payee, Period, BankID, "
                           "Cancelled, Posted, PostedBy, RowVersion) "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
                           "SELECT 'B' || CAST(1000000 + x.i AS TEXT), x.d, 10000000, 'Bench payment', 'S0002', "
                           "'PAYEE', %3, 1, 0, CASE WHEN x.i <= %1 THEN 0 ELSE 1 END, "
                           "CASE WHEN x.i <= %1 THEN NULL ELSE 'E0002' END, 1 "
                           "FROM (SELECT n.i, %4 AS d FROM n) x")
                .arg(kCDBookUnposted)
                .arg(kCDBookVouchers)
                .arg(period, day.arg(kCDBookUnposted)));
  c.Execute(QStringLiteral("INSERT INTO CDBDT (CVNo, SeqNo, Code, Description, Debit, Credit, Period, Posted, Cancelled) "
                           "WITH RECURSIVE k(s) AS (SELECT 1 UNION ALL SELECT s + 1 FROM k WHERE s < 5) "
                           "SELECT A.CVNo, k.s, CASE k.s WHEN 5 THEN '1021' WHEN 4 THEN '2031' ELSE '6310' END, '', "
                           "CASE WHEN k.s < 4 THEN 3366667 ELSE 0 END, "
                           "CASE k.s WHEN 5 THEN 10000000 WHEN 4 THEN 100001 ELSE 0 END, A.Period, 0, 0 "
                           "FROM CDB A, k WHERE A.CVNo LIKE 'B%'"));
  // The check number is the voucher number without its B, so B1000001 gets check 1000001 and no
  // two of these vouchers share one.
  c.Execute(QStringLiteral("INSERT INTO CHECKS (CVNo, GLBank, CheckNo, ChkDate, Payee, Amount, BankID, Period, "
                           "Date_Prepared, Posted, Cancelled, Released) "
                           "SELECT CVNo, '1021', substr(CVNo, 2), CVDate, Payee, CVAmt, 1, Period, CVDate, 0, 0, 0 "
                           "FROM CDB WHERE CVNo LIKE 'B%'"));
  c.Execute(QStringLiteral("INSERT INTO WTAX (CVNO, ROWID, GROSS, RATE, WHELD, VENDORID, TaxCODE, VATRATE, VAT) "
                           "SELECT CVNo, 1, 10100001, 10000, 100001, 'S0002', 'WC158', 0, 0 FROM CDB "
                           "WHERE CVNo LIKE 'B%'"));
  tx.commit();
  if (pg) c.Execute(QStringLiteral("ANALYZE"));
}

double cdBookMedian(QList<double> v) {
  std::sort(v.begin(), v.end());
  return v.isEmpty() ? 0 : v[v.size() / 2];
}

void cdBookRun(const char* engineName) {
  qputenv("ORVANTA_TEST_ENGINE", engineName);
  if (!orv::test::engineAvailable()) {
    std::printf("%s: no server named by ORVANTA_TEST_PG, skipped\n", engineName);
    return;
  }
  orv::test::TestDatabase db(orv::test::TestDatabase::Demo);
  auto& c = db.conn();
  // The connection is set before the parameters are loaded, and the user code after the globals
  // are reset, so that the reset can't undo it.
  orv::db::setDBConnection(&c);
  orv::app::ResetGlobalVariables();
  orv::app::Parameters().LoadParameters();
  orv::app::UserCode = QStringLiteral("E0002");
  orv::test::ScriptedPrompts prompts;
  // Declared after db, so the prompt scope ends before the database is destroyed.
  orv::test::ScriptedPrompts::Scope scope(prompts);
  QElapsedTimer load;
  load.start();
  cdBookFill(c);
  std::printf("\n%s: %d check vouchers (%d unposted in %s) loaded in %.1f s\n", engineName, kCDBookVouchers,
              kCDBookUnposted, qPrintable(kCDBookPeriod), load.nsecsElapsed() / 1e9);

  // The checklist in post mode, from the call to the rows shown.
  QList<double> shown;
  int rows = 0;
  for (int run = 0; run < 3; ++run) {
    QElapsedTimer t;
    // The handler is registered before PostBatches is called, because the checklist is modal and
    // control returns here only once it closes. It holds t by reference, so it reads the clock
    // that is started just before the call.
    orv::test::whenModal(
        [&](QWidget* w) {
          // Pending events are handled before the clock is read, so painting the list counts
          // towards the time.
          QApplication::processEvents();
          shown << t.nsecsElapsed() / 1e6;
          rows = orv::test::find<QTreeWidget>(w, QStringLiteral("lvwList"))->topLevelItemCount();
          // Closing the checklist lets PostBatches return and the next run begin.
          orv::test::click(orv::test::find<QPushButton>(w, QStringLiteral("cmdClose")));
        },
        120000);
    t.start();
    orv::forms::instance<orv::disbursements::frmChecklistCDB>().PostBatches();
  }
  std::printf("  checklist of %d vouchers to post shown: median %.1f ms, worst %.1f ms\n", rows,
              cdBookMedian(shown), *std::max_element(shown.begin(), shown.end()));

  QStringList keys;
  // Rebuilds the numbers cdBookFill gave the unposted vouchers, B1000001 to B1020000, outside the
  // timed part.
  for (int i = 1; i <= kCDBookUnposted; ++i) keys << QStringLiteral("B%1").arg(1000000 + i);
  // Each round posts first and then unposts the same keys, which puts the vouchers back for the
  // next round to post again.
  for (int round = 1; round <= 3; ++round) {
    QElapsedTimer t;
    t.start();
    const auto posted = orv::disbursements::postCheckVouchers(c, keys, QStringLiteral("E0002"));
    const double post = t.nsecsElapsed() / 1e6;
    // Restarting the timer here keeps the posting time out of the unposting figure.
    t.restart();
    const auto unposted = orv::disbursements::unpostCheckVouchers(c, keys, kCDBookPeriod);
    const double unpost = t.nsecsElapsed() / 1e6;
    std::printf("  round %d: post %d in %.1f ms, unpost %d in %.1f ms\n", round, posted.changed, post,
                unposted.changed, unpost);
  }
  // Clears the shared pointer before the local db that owns the connection is destroyed.
  orv::db::setDBConnection(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  // Offscreen is only the default: a platform already set in the environment is kept, so the
  // checklist can be watched on a real display.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // An engine that isn't available is reported and skipped, and the exit code is still 0.
  for (const char* engine : {"sqlite", "postgres"}) cdBookRun(engine);
  return 0;
}
