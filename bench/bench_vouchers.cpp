// The pending-voucher pick list over 100,000 vouchers, 50,000 of them pending
// supplier vouchers from receipts: time from ListPending(true) to the list
// painted, and one keystroke in it, on SQLite and, when ORVANTA_TEST_PG names
// a server, on PostgreSQL. Run by hand; see bench/README.md.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "TestDb.h"
#include "payables/clsVoucher.h"
#include "payables/frmSearchVoucher.h"
#include "platform/db/Connection.h"

namespace {

// Loads one table of vouchers per engine, then opens the same pick list seven times and prints
// medians and worst times. main runs the engines in turn; each run fills a fresh database, makes
// it the shared connection and times the window from a callback queued before the list opens.
// Because the connection and the window are shared, runs can't overlap.
constexpr int kVouchers = 100000;

void fillVouchers(orv::db::Connection& c) {
  orv::db::Transaction tx(c);
  orv::db::Statement insert(c, QStringLiteral("INSERT INTO AP (Voucher, VendorID, VoucherDate, Amount, Payee, FromRR,"
                                              " Posted, Cancelled) VALUES (?, 'S0001', ?, ?, ?, ?, ?, ?)"));
  const QDate start(2025, 1, 1);
  for (int i = 0; i < kVouchers; ++i) {
    // Every other voucher is a pending supplier voucher; the rest are posted,
    // cancelled or regular vouchers.
    const bool pending = i % 2 == 0;
    // Amounts are raw ten-thousandths of a peso: i = 0 gives 1000000, or 100.00, and each row adds
    // 0.0137. Dates repeat every 700 rows, from 2025-01-01 to 2026-12-01.
    insert.Execute(orv::db::Params{QStringLiteral("%1").arg(i + 1, 7, 10, QLatin1Char('0')), start.addDays(i % 700),
                                   orv::db::Params::money(orv::Currency::fromRaw(1000000 + i * 137)),
                                   QStringLiteral("LUZON PHARMA DISTRIBUTORS, INC."), pending || i % 3 == 0 ? 1 : 0,
                                   pending ? 0 : i % 5 == 1, pending ? 0 : i % 7 == 1});
  }
  tx.commit();
  // Refreshes the planner's statistics after the bulk load, so the timings don't rest on plans
  // made for an empty table.
  c.Execute(c.isPostgres() ? QStringLiteral("ANALYZE AP") : QStringLiteral("ANALYZE"));
}

// Takes a copy, since sorting reorders it. Seven rounds give the fourth value; an even count gives
// the upper middle one.
double median(QList<double> v) {
  std::sort(v.begin(), v.end());
  return v.isEmpty() ? 0 : v[v.size() / 2];
}

void runEngine(const char* engineName) {
  qputenv("ORVANTA_TEST_ENGINE", engineName);
  if (!orv::test::engineAvailable()) {
    std::printf("%s: no server named by ORVANTA_TEST_PG, skipped\n", engineName);
    return;
  }
  orv::test::TestDatabase db(orv::test::TestDatabase::Demo);
  orv::db::setDBConnection(&db.conn());
  QElapsedTimer load;
  load.start();
  fillVouchers(db.conn());
  std::printf("\n%s: %d vouchers loaded in %.1f s\n", engineName, kVouchers, load.elapsed() / 1000.0);
  auto& pick = orv::forms::instance<orv::payables::frmSearchVoucher>();
  QList<double> opens, keys;
  int rows = 0;
  for (int round = 0; round < 7; ++round) {
    QElapsedTimer t;
    t.start();
    // Queued first because ListPending has to run the event loop that fires it. It captures the
    // round's locals by reference, so it must finish before the round ends.
    QTimer::singleShot(0, [&] {
      QWidget* w = pick.window();
      QCoreApplication::processEvents();  // painted
      opens << t.nsecsElapsed() / 1e6;
      auto* list = w->findChild<QTableView*>(QStringLiteral("grdDispWindow"));
      rows = list->model()->rowCount();
      auto* box = w->findChild<QLineEdit*>(QStringLiteral("txtSearchStr"));
      QElapsedTimer k;
      k.start();
      QTest::keyClicks(box, QStringLiteral("0"));
      QCoreApplication::processEvents();
      keys << k.nsecsElapsed() / 1e6;
      // Closes the list so that ListPending can return and the next round can start.
      pick.Unload();
    });
    orv::payables::clsVoucher v;
    v.ListPending(true);
  }
  std::printf("  ListPending(true) to the list painted: median %.1f ms, worst %.1f ms, %d rows\n", median(opens),
              *std::max_element(opens.begin(), opens.end()), rows);
  std::printf("  one keystroke (the list runs again): median %.1f ms, worst %.1f ms\n", median(keys),
              *std::max_element(keys.begin(), keys.end()));
  // The shared pointer refers to the local db, so it is cleared before db is destroyed.
  orv::db::setDBConnection(nullptr);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  // Must precede QApplication, which reads the platform when constructed; a value already set is
  // kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  for (const char* engine : {"sqlite", "postgres"}) runEngine(engine);
  return 0;
}
