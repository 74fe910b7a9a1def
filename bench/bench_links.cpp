// The link windows over a large inventory: 60 locations by 400 item
// classifications (24,000 pairs of the matrix, half of them linked), 5,000
// inventory suppliers, 2,000 fixed-asset suppliers and 1,500 accounts, on
// SQLite and, when ORVANTA_TEST_PG names a server, on PostgreSQL:
//   - "Inventory Classification/Locations" chosen in the main window, from
//     the click to the filled list (the target: under 500 ms);
//   - a keystroke in its search box (the list searched to the last
//     location);
//   - a pair's account changed and saved, from the click on "&Save" to the
//     list filled again;
//   - "&Suppliers" chosen, from the click to the filled list;
//   - the matrix report (every pair, about 600 pages) laid out and written
//     to PDF.
// Each timing runs ORV_BENCH_RUNS times (10). Run by hand; see
// bench/README.md.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>
#include <functional>

#include "BenchEngines.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "app/clsParameters.h"
#include "app/clsUserAccess.h"
#include "app/frmMain.h"
#include "app/module1.h"
#include "links/inventory/setup/Register.h"
#include "masters/accounts/Register.h"
#include "masters/payees/Register.h"
#include "platform/db/Connection.h"
#include "platform/forms/Form.h"
#include "platform/reports/Layout.h"
#include "platform/reports/Render.h"
#include "platform/reports/Report.h"

using orv::db::Params;
using namespace orv::bench;

namespace {

// The benchmark drives the real windows of the program rather than calling their code directly.
// main hands runLinks to runEngines, and runLinks fills a demo database through linksBenchFill,
// makes it the program's shared connection, sets up the user and opens the main window.
// menuToWindow then triggers menu entries, times how long their modal windows take to appear and
// lets a callback type and click inside them. Afterwards the matrix report is laid out on the same
// data, and the shared state is cleared before the database goes away.
const int kRuns = envInt("ORV_BENCH_RUNS", 10);
// The search keys typed in runLinks depend on this count: locations start at L100, so the last of
// 60 is L159. Change both together, or the search no longer ends on the last location.
constexpr int kLocations = 60;
constexpr int kClasses = 400;
constexpr int kSuppliers = 5000;
constexpr int kFASuppliers = 2000;
constexpr int kAccounts = 1500;

// Everything set-based from a table of numbers.
void linksBenchFill(orv::db::Connection& c) {
  // The numbers table must hold one row per pair. The insert into tbInvClassLocation_Link has no
  // upper limit and turns every even i into a pair: with 400 classifications, i = 802 gives
  // location L102 (802 / 400 = 2) and classification C1002 (802 % 400 = 2). The other inserts cut
  // the table with i < count, so kSuppliers, kFASuppliers and kAccounts must not exceed this
  // product or fewer rows are made.
  makeNumbers(c, kLocations * kClasses);
  orv::db::Transaction tx(c);
  // These accounts run from B10000 to B11499. The inserts below build account codes by arithmetic
  // instead of looking them up, the highest fixed offset being B10799 for a classification's
  // ExpenseCode, so kAccounts must stay at 800 or more for those codes to exist.
  c.Execute(QStringLiteral("INSERT INTO ACCTCODE (Code, Description, GLGroup, Mast_Dept, Type, Subsidiary) "
                           "SELECT 'B' || CAST(10000 + i AS VARCHAR(10)), 'BENCH ACCOUNT ' || CAST(i AS VARCHAR(10)), "
                           "'INV', '', 'AS', 0 FROM BenchNumbers WHERE i < %1")
                .arg(kAccounts));
  c.Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvLocation (LocationID, Location) "
                           "SELECT 'L' || CAST(100 + i AS VARCHAR(10)), 'LOCATION ' || CAST(100 + i AS VARCHAR(10)) "
                           "FROM BenchNumbers WHERE i < %1")
                .arg(kLocations));
  // The four codes of a location start 100 apart (B10000, B10100, B10200, B10300), so with 60
  // locations no account serves two purposes. More than 100 locations would make the ranges
  // overlap.
  c.Execute(QStringLiteral("INSERT INTO CSTCTRLOCATION (LocationID, CSTCTR, INVCODE, GLCODE, COSTCODE, RetailCode) "
                           "SELECT 'L' || CAST(100 + i AS VARCHAR(10)), 'ADM', 'B' || CAST(10000 + i AS VARCHAR(10)), "
                           "'B' || CAST(10100 + i AS VARCHAR(10)), 'B' || CAST(10200 + i AS VARCHAR(10)), "
                           "'B' || CAST(10300 + i AS VARCHAR(10)) FROM BenchNumbers WHERE i < %1")
                .arg(kLocations));
  c.Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvClassification (ItemClassificationID, ItemClassificationName) "
                           "SELECT 'C' || CAST(1000 + i AS VARCHAR(10)), 'CLASSIFICATION ' || CAST(1000 + i AS VARCHAR(10)) "
                           "FROM BenchNumbers WHERE i < %1")
                .arg(kClasses));
  // QString::arg fills the lowest-numbered marker first, wherever it stands in the text. The first
  // arg, kClasses, therefore goes to the row limit %1, although %2 comes earlier in the statement.
  c.Execute(QStringLiteral("INSERT INTO tbinvclass_Link (ClassID, ClassDesc, PurchaseCode, RetailCode, ExpenseCode, "
                           "CostCode) SELECT 'C' || CAST(1000 + i AS VARCHAR(10)), 'CLASSIFICATION', "
                           "'B' || CAST(10000 + i % %2 AS VARCHAR(10)), '', 'B' || CAST(10400 + i AS VARCHAR(10)), '' "
                           "FROM BenchNumbers WHERE i < %1")
                .arg(kClasses)
                .arg(kAccounts));
  // Half the pairs linked: every other classification of each location.
  c.Execute(QStringLiteral("INSERT INTO tbInvClassLocation_Link (LocationID, ItemClassificationID, PurchaseCode, "
                           "RetailCode, ExpenseCode, CostCode) SELECT 'L' || CAST(100 + i / %1 AS VARCHAR(10)), "
                           "'C' || CAST(1000 + i % %1 AS VARCHAR(10)), 'B' || CAST(10000 + i % %2 AS VARCHAR(10)), "
                           "'B' || CAST(10000 + (i + 7) % %2 AS VARCHAR(10)), '', "
                           "'B' || CAST(10000 + (i + 11) % %2 AS VARCHAR(10)) FROM BenchNumbers WHERE i % 2 = 0")
                .arg(kClasses)
                .arg(kAccounts));
  // One supplier in ten gets status 'I', which makes 500 of the 5,000.
  c.Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvSupplier (SupplierID, SupplierName, TIN, Status) "
                           "SELECT 'BS' || CAST(100000 + i AS VARCHAR(10)), 'BENCH SUPPLIER ' || CAST(100000 + i AS VARCHAR(10)), "
                           "'', CASE WHEN i % 10 = 0 THEN 'I' ELSE 'A' END FROM BenchNumbers WHERE i < %1")
                .arg(kSuppliers));
  // The even-numbered half of the suppliers, 2,500 rows, is linked to one vendor. Every supplier
  // with status 'I' is among them, since multiples of 10 are even. S0005 is not inserted here, so
  // it has to come from the demo data.
  c.Execute(QStringLiteral("INSERT INTO VENDSUPPLIER (SupplierID, VendorID) SELECT 'BS' || CAST(100000 + i AS VARCHAR(10)), "
                           "'S0005' FROM BenchNumbers WHERE i < %1 AND i % 2 = 0")
                .arg(kSuppliers));
  c.Execute(QStringLiteral("INSERT INTO FIXEDASSET.tbFASupplier (SupplierID, SupplierName, Status) "
                           "SELECT 'BF' || CAST(100000 + i AS VARCHAR(10)), 'BENCH FA SUPPLIER ' || CAST(i AS VARCHAR(10)), "
                           "'A' FROM BenchNumbers WHERE i < %1")
                .arg(kFASuppliers));
  tx.commit();
  // Refreshes the statistics the query planner works from, which would otherwise not reflect the
  // bulk load. It runs after the commit and before anything is timed.
  c.Execute(QStringLiteral("ANALYZE"));
}

// Chooses a main-window entry and answers the time from the click to the
// moment the modal window it opens is up (its list filled); `inside` then
// runs on the window before it is closed.
double menuToWindow(orv::app::frmMain& m, const QString& entry, const std::function<void(QWidget*)>& inside = {}) {
  QElapsedTimer t;
  // Stays -1 when no modal window ever appears, so a negative time in the results means the entry
  // did not open one.
  double ms = -1;
  QTimer poll;
  poll.setInterval(0);
  // trigger() below does not return while the modal window is open, so the window can be reached
  // only from its own event loop. A zero-interval timer fires there whenever the loop is idle, and
  // returns without effect until a visible modal window exists.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible()) return;
    ms = t.nsecsElapsed() / 1e6;
    // Stop before running the callback: its key presses and clicks process events too, and a live
    // timer would enter this function again and overwrite the time.
    poll.stop();
    if (inside) inside(w);
    // Closing the window ends its event loop, which lets trigger() return to the caller.
    w->close();
  });
  poll.start();
  t.start();
  m.Menu(entry)->trigger();
  // Needed for the case where no window came up and the timer is still running.
  poll.stop();
  return ms;
}

void runLinks(const char* engine) {
  orv::test::TestDatabase db(orv::test::TestDatabase::Demo);
  QElapsedTimer fillTime;
  fillTime.start();
  linksBenchFill(db.conn());
  std::printf("%s: %d pairs (%d linked), %d suppliers, %d fixed-asset suppliers, %d accounts filled in %.1f s\n", engine,
              kLocations * kClasses, kLocations * kClasses / 2, kSuppliers, kFASuppliers, kAccounts,
              fillTime.elapsed() / 1000.0);
  // The program's own code reaches the database through this shared pointer, so it is set before
  // the parameters and the user's access are loaded.
  orv::db::setDBConnection(&db.conn());
  orv::app::ResetGlobalVariables();
  orv::app::Parameters().LoadParameters();
  orv::app::UserCode = QStringLiteral("E0001");
  orv::app::UserAccess = std::make_unique<orv::app::clsUserAccess>();
  orv::app::UserAccess->LoadSettings(orv::app::UserCode);
  orv::subsystems::register_masters_accounts();
  orv::subsystems::register_masters_payees();
  orv::subsystems::register_links_inventory_setup();
  orv::test::ScriptedPrompts prompts;
  orv::test::ScriptedPrompts::Scope scope(prompts);
  auto& m = orv::forms::instance<orv::app::frmMain>();
  m.Show();

  QList<double> load, open, keys, saves, suppliers;
  // The procedure is timed without a window, so its share of the window's opening time can be told
  // apart from the filling of the list.
  for (int run = 0; run < kRuns; ++run)
    load << timedMs([&] { (void)db.conn().Call(QStringLiteral("sp_Load_InvClassLocation")); });
  int rows = 0;
  for (int run = 0; run < kRuns; ++run) {
    open << menuToWindow(m, QStringLiteral("mnuLinkInvClassificationLocation"), [&](QWidget* w) {
      auto* lvw = w->findChild<QTreeWidget*>(QStringLiteral("lvwList"));
      rows = lvw->topLevelItemCount();
      auto* search = w->findChild<QLineEdit*>(QStringLiteral("txtSearch"));
      search->setFocus();
      // Each key is timed separately, so a run adds four times, for the searches "L", "L1", "L15"
      // and "L159".
      for (const char* key : {"L", "1", "5", "9"})
        keys << timedMs([&] { QTest::keyClicks(search, QString::fromLatin1(key)); });
      // The pair found, opened and its retail account changed.
      auto* tabs = w->findChild<QTabWidget*>(QStringLiteral("tabAcct"));
      tabs->setCurrentIndex(1);
      auto* retail = w->findChild<QLineEdit*>(QStringLiteral("txtRetail"));
      retail->setFocus();
      retail->clear();
      // The account alternates between runs, B10002 on even ones and B10001 on odd ones, so each
      // save replaces the value typed in the run before. Both accounts were made by
      // linksBenchFill.
      QTest::keyClicks(retail, run % 2 ? QStringLiteral("B10001") : QStringLiteral("B10002"));
      // The answer has to be queued before the click, because the save's message is asked for
      // while the click is being handled.
      prompts.answer(orv::forms::vbOK);
      auto* save = w->findChild<QPushButton*>(QStringLiteral("cmdOpt(0)"));
      saves << timedMs([&] { QTest::mouseClick(save, Qt::LeftButton); });
      tabs->setCurrentIndex(0);
    });
    suppliers << menuToWindow(m, QStringLiteral("mnuLinkSupplier"));
  }
  std::printf("%s: the matrix lists %d pairs\n", engine, rows);
  reportMs("sp_Load_InvClassLocation alone (the matrix's rows read)", load);
  reportMs("matrix window, menu click to filled list", open);
  reportMs("search keystroke", keys);
  reportMs("pair saved and list filled again", saves);
  reportMs("suppliers window, menu click to filled list", suppliers);
  const QStringList asked = prompts.messages();
  // Each run saves once and should bring exactly one message. A different count, or the message
  // about a missing item, means the timed saves did not take the expected path, so the texts are
  // printed beside the figures.
  if (asked.size() != kRuns || asked.contains(QStringLiteral("Item does not exists.")))
    std::printf("%s: unexpected messages: %s\n", engine, qPrintable(asked.join(QStringLiteral(" | "))));

  QTemporaryDir dir;
  QList<double> pdf;
  int pages = 0;
  // Capped at three runs however large kRuns is, because the report is long. Each run writes over
  // the same PDF in the temporary directory.
  for (int run = 0; run < std::min(kRuns, 3); ++run) {
    pdf << timedMs([&] {
      auto report = orv::reports::Report::open(QStringLiteral(ORV_REPORTS_DIR "/ReportInvClassLocation.rpt"));
      report->setParameterValue(0, 0);
      const orv::reports::Document doc = orv::reports::layoutReport(*report, db.conn());
      pages = doc.pageCount();
      orv::reports::renderPdf(doc, dir.filePath(QStringLiteral("matrix.pdf")));
    });
  }
  std::printf("%s: the matrix report, %d pages\n", engine, pages);
  reportMs("matrix report laid out and written to PDF", pdf);
  // The window goes first, then the user's access, then the shared pointer. The pointer must be
  // cleared before return, since db is a local object and its connection ends with it.
  m.Unload();
  orv::app::UserAccess.reset();
  orv::db::setDBConnection(nullptr);
}

}  // namespace

int main(int argc, char** argv) { return runEngines(argc, argv, runLinks); }
