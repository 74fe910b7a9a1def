// The AP book's posting over a year of 200,000 AP vouchers (five journal
// lines each), 20,000 of them unposted in one month: the posting checklist
// shown with the 20,000 (its list reads at most 5,000), then the 20,000
// posted at once and unposted at once through the checklist's calls
// (postVouchers, unpostVouchers), three rounds. On SQLite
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
#include "payables/processing/VoucherPosting.h"
#include "payables/processing/frmChecklistAP.h"

namespace {

const int kAPPostVouchers = qEnvironmentVariableIsSet("ORV_BENCH_VOUCHERS")
                                ? qEnvironmentVariableIntValue("ORV_BENCH_VOUCHERS")
                                : 200000;
constexpr int kAPPostUnposted = 20000;  // the first ones, all in June 2025
const QString kAPPostPeriod = QStringLiteral("202506");

// Every voucher set-based: the headers from a counter, then their lines.
void apPostFill(orv::db::Connection& c) {
  orv::db::Transaction tx(c);
  const bool pg = c.isPostgres();
  const QString day = pg ? QStringLiteral("CASE WHEN n.i <= %1 THEN DATE '2025-06-01' + n.i % 30 "
                                          "ELSE DATE '2025-01-01' + n.i % 365 END")
                         : QStringLiteral("CASE WHEN n.i <= %1 THEN date('2025-06-01', '+' || (n.i % 30) || ' days') "
                                          "ELSE date('2025-01-01', '+' || (n.i % 365) || ' days') END");
  const QString period = pg ? QStringLiteral("to_char(x.d, 'YYYYMM')") : QStringLiteral("strftime('%Y%m', x.d)");
  c.Execute(QStringLiteral("INSERT INTO AP (Voucher, VendorID, VoucherDate, Amount, Particular, Payee, Period, Acct, "
                           "Trade, FromRR, Cancelled, Posted, PostedBy, RowVersion) "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
                           "SELECT 'B' || CAST(1000000 + x.i AS TEXT), 'S0002', x.d, 10000000, 'Bench supplies', "
                           "'PAYEE', %3, '2010', 1, x.i % 2, 0, CASE WHEN x.i <= %1 THEN 0 ELSE 1 END, "
                           "CASE WHEN x.i <= %1 THEN NULL ELSE 'E0002' END, 1 "
                           "FROM (SELECT n.i, %4 AS d FROM n) x")
                .arg(kAPPostUnposted)
                .arg(kAPPostVouchers)
                .arg(period, day.arg(kAPPostUnposted)));
  c.Execute(QStringLiteral("INSERT INTO APDT (Voucher, SeqNo, Code, Description, Debit, Credit, Period) "
                           "WITH RECURSIVE k(s) AS (SELECT 1 UNION ALL SELECT s + 1 FROM k WHERE s < 5) "
                           "SELECT A.Voucher, k.s, CASE k.s WHEN 5 THEN '2010' ELSE '6150' END, '', "
                           "CASE WHEN k.s < 5 THEN 2500000 ELSE 0 END, CASE k.s WHEN 5 THEN 10000000 ELSE 0 END, "
                           "A.Period FROM AP A, k WHERE A.Voucher LIKE 'B%'"));
  tx.commit();
  if (pg) c.Execute(QStringLiteral("ANALYZE"));
}

double apPostMedian(QList<double> v) {
  std::sort(v.begin(), v.end());
  return v.isEmpty() ? 0 : v[v.size() / 2];
}

void apPostRun(const char* engineName) {
  qputenv("ORVANTA_TEST_ENGINE", engineName);
  if (!orv::test::engineAvailable()) {
    std::printf("%s: no server named by ORVANTA_TEST_PG, skipped\n", engineName);
    return;
  }
  orv::test::TestDatabase db(orv::test::TestDatabase::Demo);
  auto& c = db.conn();
  orv::db::setDBConnection(&c);
  orv::app::ResetGlobalVariables();
  orv::app::Parameters().LoadParameters();
  orv::app::UserCode = QStringLiteral("E0002");
  orv::test::ScriptedPrompts prompts;
  orv::test::ScriptedPrompts::Scope scope(prompts);
  QElapsedTimer load;
  load.start();
  apPostFill(c);
  std::printf("\n%s: %d AP vouchers (%d unposted in %s) loaded in %.1f s\n", engineName, kAPPostVouchers,
              kAPPostUnposted, qPrintable(kAPPostPeriod), load.nsecsElapsed() / 1e9);

  // The checklist in post mode, from the call to the rows shown.
  QList<double> shown;
  int rows = 0;
  for (int run = 0; run < 3; ++run) {
    QElapsedTimer t;
    orv::test::whenModal(
        [&](QWidget* w) {
          QApplication::processEvents();
          shown << t.nsecsElapsed() / 1e6;
          rows = orv::test::find<QTreeWidget>(w, QStringLiteral("lvwList"))->topLevelItemCount();
          orv::test::click(orv::test::find<QPushButton>(w, QStringLiteral("cmdClose")));
        },
        120000);
    t.start();
    orv::forms::instance<orv::payables::frmChecklistAP>().PostBatches();
  }
  std::printf("  checklist of %d vouchers to post shown: median %.1f ms, worst %.1f ms\n", rows,
              apPostMedian(shown), *std::max_element(shown.begin(), shown.end()));

  QStringList keys;
  for (int i = 1; i <= kAPPostUnposted; ++i) keys << QStringLiteral("B%1").arg(1000000 + i);
  for (int round = 1; round <= 3; ++round) {
    QElapsedTimer t;
    t.start();
    const auto posted = orv::payables::postVouchers(c, keys, QStringLiteral("E0002"));
    const double post = t.nsecsElapsed() / 1e6;
    t.restart();
    const auto unposted = orv::payables::unpostVouchers(c, keys, kAPPostPeriod);
    const double unpost = t.nsecsElapsed() / 1e6;
    std::printf("  round %d: post %d in %.1f ms, unpost %d in %.1f ms\n", round, posted.changed, post,
                unposted.changed, unpost);
  }
  orv::db::setDBConnection(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  for (const char* engine : {"sqlite", "postgres"}) apPostRun(engine);
  return 0;
}
