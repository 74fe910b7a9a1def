// The revenue code and payroll link windows over a large hospital: 300
// revenue codes with 20,000 items (the pharmacy 8,000 of them), 2,000
// payroll codes, 120 payroll departments and 500 payable names, on SQLite
// and, when ORVANTA_TEST_PG names a server, on PostgreSQL:
//   - "&Revenue Codes" chosen in the main window, from the click to the
//     window shown with its list painted (target: under 500 ms);
//   - a code's in-patient account changed and saved, from the click on
//     "&Save" to the list row updated (under 100 ms);
//   - "List &Items" of the pharmacy's 8,000 items, from the click to the
//     items window painted (under 500 ms);
//   - an item's account changed and saved (under 100 ms);
//   - "Payroll Links" chosen, to the window painted with its three lists
//     (under 500 ms);
//   - 50 codes accepted in "Link Details" and saved at once (under 100 ms).
// Each timing runs ORV_BENCH_RUNS times (10). Run by hand; see
// bench/README.md.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "BenchEngines.h"
#include "HospitalLinksBench.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "hospital/links/payroll/Register.h"
#include "hospital/links/payroll/frmBuildPayroll.h"
#include "hospital/links/revenue/Register.h"
#include "masters/accounts/Register.h"

using namespace orv::bench;

namespace {

// Fills a demo hospital with bulk rows, then drives its windows by menu, mouse and keyboard and
// times the steps a user waits for. runHospitalLinks does the work for one engine: fill, open the
// main window, repeat the runs, print the results. The work on an opened window is a function
// handed to untilPainted, so the items window opens from inside the revenue codes window. The runs
// share one database, and each picks other rows than the runs before it. At the end the messages
// and the saved rows are counted, to show that the timed clicks had their effect.
const int kRuns = envInt("ORV_BENCH_RUNS", 10);
constexpr int kCodes = 260;          // beside the demo's 40
constexpr int kPharmacyItems = 8000;
constexpr int kOtherItems = 12000;   // 50 for each of 240 of the codes
constexpr int kPayrollCodes = 2000;
constexpr int kDepartments = 120;
constexpr int kPayables = 500;
// Each run marks its own 50 payroll rows, so the 2,000 bench codes last for 40 runs; a larger
// ORV_BENCH_RUNS needs a larger kPayrollCodes.
constexpr int kMarked = 50;

// Everything set-based from a table of numbers.
void hospitalLinksFill(orv::db::Connection& c) {
  // One table of numbers feeds the inserts below. It is sized for the largest of them, the 12,000
  // other items, and the smaller sets cut it with "i < n". A count raised above kOtherItems would
  // be cut short without an error.
  makeNumbers(c, kOtherItems);
  orv::db::Transaction tx(c);
  // Adding i to 1000 keeps the codes at one width: i = 0 gives B1000 and i = 259 gives B1259. The
  // runs and the closing count rely on these codes beginning with B1.
  c.Execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoRevenueCode (RevenueID, Description, WithItems, Status, GLCode) "
                           "SELECT 'B' || CAST(1000 + i AS VARCHAR(10)), 'BENCH REVENUE ' || CAST(1000 + i AS VARCHAR(10)), "
                           "'Y', 'A', '4590' FROM BenchNumbers WHERE i < %1")
                .arg(kCodes));
  // The row with an empty ItemID holds the accounts of the code itself; rows with an ItemID,
  // inserted further down, hold those of single items.
  c.Execute(QStringLiteral("INSERT INTO RevenueCode (RevenueID, ItemID, ChargeInAcct, ChargeOutAcct, CashAcct, Dept) "
                           "SELECT 'B' || CAST(1000 + i AS VARCHAR(10)), '', '4590', '4590', '4590', 'ADM' "
                           "FROM BenchNumbers WHERE i < %1")
                .arg(kCodes));
  c.Execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoRevenueItem (RevenueID, ItemID, Description, Status, GLCode) "
                           "SELECT 'PH', 'PHB' || CAST(10000 + i AS VARCHAR(10)), 'BENCH MEDICINE ' || CAST(10000 + i AS VARCHAR(10)), "
                           "'A', '4020' FROM BenchNumbers WHERE i < %1")
                .arg(kPharmacyItems));
  // Integer division spreads the items: i = 0 to 49 go to B1000, i = 50 to 99 to B1050 / 50 in the
  // same way, up to i = 11999, which goes to B1239. B1240 to B1259 stay without items.
  c.Execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoRevenueItem (RevenueID, ItemID, Description, Status, GLCode) "
                           "SELECT 'B' || CAST(1000 + i / 50 AS VARCHAR(10)), 'BI' || CAST(100000 + i AS VARCHAR(10)), "
                           "'BENCH ITEM ' || CAST(100000 + i AS VARCHAR(10)), 'A', '' FROM BenchNumbers"));
  // Every other item linked on its own.
  c.Execute(QStringLiteral("INSERT INTO RevenueCode (RevenueID, ItemID, ChargeInAcct, ChargeOutAcct, CashAcct, Dept) "
                           "SELECT 'PH', 'PHB' || CAST(10000 + i AS VARCHAR(10)), '4020', '4020', '4020', 'PHA' "
                           "FROM BenchNumbers WHERE i < %1 AND i % 2 = 0")
                .arg(kPharmacyItems));
  // Even numbers only, so 6,000 of the 12,000 items get accounts of their own and the others have
  // no row here.
  c.Execute(QStringLiteral("INSERT INTO RevenueCode (RevenueID, ItemID, ChargeInAcct, ChargeOutAcct, CashAcct, Dept) "
                           "SELECT 'B' || CAST(1000 + i / 50 AS VARCHAR(10)), 'BI' || CAST(100000 + i AS VARCHAR(10)), "
                           "'4590', '4590', '4590', 'ADM' FROM BenchNumbers WHERE i % 2 = 0"));
  // The two payroll inserts build the code with the same expression, which is what joins a link to
  // its payroll code. For example, i = 4 is P10004 linked to 6010, i = 7 is P10007 linked to 2032,
  // and i = 9 is P10009 with no link, one of 200 such codes.
  c.Execute(QStringLiteral("INSERT INTO PAYROLL.tbPayrollCode (ppCode, pDescription) "
                           "SELECT 'P' || CAST(10000 + i AS VARCHAR(10)), 'BENCH PAYROLL CODE ' || CAST(10000 + i AS VARCHAR(10)) "
                           "FROM BenchNumbers WHERE i < %1")
                .arg(kPayrollCodes));
  // Nine in ten linked: earnings by payroll department, deductions without.
  c.Execute(QStringLiteral("INSERT INTO Payroll_Codes_Link (ppCode, pDescription, aCode, ADescription, Subsidiary, "
                           "DefaultDept) SELECT 'P' || CAST(10000 + i AS VARCHAR(10)), "
                           "'BENCH PAYROLL CODE ' || CAST(10000 + i AS VARCHAR(10)), "
                           "CASE WHEN i % 2 = 0 THEN '6010' ELSE '2032' END, '', CASE WHEN i % 2 = 0 THEN 1 ELSE 0 END, '' "
                           "FROM BenchNumbers WHERE i < %1 AND i % 10 <> 9")
                .arg(kPayrollCodes));
  c.Execute(QStringLiteral("INSERT INTO PAYROLL.tbPayrollDept (pdCode, PDept) "
                           "SELECT 'BD' || CAST(1000 + i AS VARCHAR(10)), 'BENCH DEPARTMENT ' || CAST(1000 + i AS VARCHAR(10)) "
                           "FROM BenchNumbers WHERE i < %1")
                .arg(kDepartments));
  c.Execute(QStringLiteral("INSERT INTO Payroll_Dept_Link (pdCode, PDept, aCode, aDept) "
                           "SELECT 'BD' || CAST(1000 + i AS VARCHAR(10)), 'BENCH DEPARTMENT', 'ADM', 'ADMINISTRATION' "
                           "FROM BenchNumbers WHERE i < %1")
                .arg(kDepartments));
  c.Execute(QStringLiteral("INSERT INTO payroll_payableName (PPNameCode, PPDescription) "
                           "SELECT 'N' || CAST(1000 + i AS VARCHAR(10)), 'BENCH PAYABLE ' || CAST(1000 + i AS VARCHAR(10)) "
                           "FROM BenchNumbers WHERE i < %1")
                .arg(kPayables));
  tx.commit();
  // Run after the commit, so that the planner's statistics describe the filled tables rather than
  // the small demo ones.
  c.Execute(QStringLiteral("ANALYZE"));
}

// Walks the top-level rows and compares the first column exactly. Answers the first match, or null
// when the code is not listed.
QTreeWidgetItem* rowOf(QTreeWidget* list, const QString& code) {
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    if (list->topLevelItem(i)->text(0) == code) return list->topLevelItem(i);
  return nullptr;
}

// Puts the list in the state a user's click would leave: focus, current row and selection. In Qt
// the current item and the selection are separate, so both are set. The item must not be null.
void select(QTreeWidget* list, QTreeWidgetItem* item) {
  list->setFocus(Qt::MouseFocusReason);
  list->setCurrentItem(item);
  item->setSelected(true);
}

// Opens the row in the editor, types the in-patient account and leaves the
// box (its look-up), then answers the time "&Save" takes.
double editAndSave(QWidget* w, QTreeWidget* list, const QString& code, const QString& account) {
  // Finding the row, opening the editor and typing happen before the clock starts. A code that is
  // not listed gives -1 instead of a time, and the count of saved rows at the end then comes out
  // short.
  QTreeWidgetItem* item = rowOf(list, code);
  if (!item) return -1;
  select(list, item);
  // The codes window and the items window use the same object names for their buttons and box,
  // which lets this function serve both.
  QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdEdit")), Qt::LeftButton);
  auto* box = w->findChild<QLineEdit*>(QStringLiteral("txtCode"));
  box->setFocus(Qt::OtherFocusReason);
  // Emptied first, because the typed keys would otherwise be added to the account already shown.
  box->clear();
  QTest::keyClicks(box, account);
  QTest::keyClick(box, Qt::Key_Tab);
  auto* save = w->findChild<QPushButton*>(QStringLiteral("cmdSave"));
  return timedMs([&] { QTest::mouseClick(save, Qt::LeftButton); });
}

void runHospitalLinks(const char* engine) {
  orv::test::TestDatabase db(orv::test::TestDatabase::Demo);
  orv::db::Connection& c = db.conn();
  // The fill is timed in milliseconds and printed in seconds. The counts printed with it are read
  // back from the tables, so they include the demo's own rows.
  const double fill = timedMs([&] { hospitalLinksFill(c); });
  std::printf("%s: %lld revenue codes, %lld items (%lld of the pharmacy), %lld payroll codes, %lld departments, "
              "%lld payable names; filled in %.1f s\n",
              engine, c.Scalar(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE.tbCoRevenueCode")).toLongLong(),
              c.Scalar(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE.tbCoRevenueItem")).toLongLong(),
              c.Scalar(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE.tbCoRevenueItem WHERE RevenueID = 'PH'")).toLongLong(),
              c.Scalar(QStringLiteral("SELECT COUNT(*) FROM PAYROLL.tbPayrollCode")).toLongLong(),
              c.Scalar(QStringLiteral("SELECT COUNT(*) FROM PAYROLL.tbPayrollDept")).toLongLong(),
              c.Scalar(QStringLiteral("SELECT COUNT(*) FROM payroll_payableName")).toLongLong(), fill / 1000);
  std::fflush(stdout);
  orv::test::ScriptedPrompts prompts;
  orv::test::ScriptedPrompts::Scope scope(prompts);
  orv::app::frmMain& m = openMainWindow(c, [] {
    orv::subsystems::register_masters_accounts();
    orv::subsystems::register_hospital_links_revenue();
    orv::subsystems::register_hospital_links_payroll();
  });

  QList<double> codesOpened, codeSaves, itemsOpened, itemSaves, payrollOpened, payrollSaves;
  // Overwritten in each run, so the line printed after the loop shows the sizes of the last run's
  // lists.
  int codes = 0, items = 0, payrollRows = 0;
  for (int run = 0; run < kRuns; ++run) {
    // The fill writes neither account to RevenueCode, only 4590 and 4020, so a bench row holding
    // 4030 or 4040 at the end was saved by a run.
    const QString account = run % 2 ? QStringLiteral("4030") : QStringLiteral("4040");
    codesOpened << untilPainted(
        QStringLiteral("frmRevenueCodes"), [&] { m.Menu(QStringLiteral("mnuLinkRevenue"))->trigger(); },
        [&](QWidget* w) {
          auto* list = w->findChild<QTreeWidget*>(QStringLiteral("lvwCodes"));
          codes = list->topLevelItemCount();
          // A different code in each run: B1000 in run 0, B1009 in run 9. Its accounts start at
          // 4590, so the save has a real change to store.
          codeSaves << editAndSave(w, list, QStringLiteral("B%1").arg(1000 + run), account);
          // The edit above left the run's own code selected, so the pharmacy has to be selected
          // again before "List Items" is clicked.
          select(list, rowOf(list, QStringLiteral("PH")));
          itemsOpened << untilPainted(
              QStringLiteral("frmRevenueItems"),
              [&] { QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdList")), Qt::LeftButton); },
              [&](QWidget* i) {
                auto* itemList = i->findChild<QTreeWidget*>(QStringLiteral("lvwCodes"));
                items = itemList->topLevelItemCount();
                // The step of 7 alternates between items with and without a link row: run 0 edits
                // PHB10001, which is odd and has none, and run 1 edits PHB10008, which is even and
                // has one. Both kinds of save thus enter the figures.
                itemSaves << editAndSave(i, itemList, QStringLiteral("PHB%1").arg(10000 + 7 * run + 1), account);
              });
        });
    payrollOpened << untilPainted(
        QStringLiteral("frmBuildPayroll"), [&] { m.Menu(QStringLiteral("mnuPayroll"))->trigger(); },
        [&](QWidget* w) {
          auto* list = w->findChild<QTreeWidget*>(QStringLiteral("grdPPcode"));
          payrollRows = list->topLevelItemCount();
          // 50 codes accepted unchanged in "Link Details", then saved at once.
          for (int k = 0; k < kMarked; ++k) {
            // Run 0 takes rows 0 to 49, run 1 rows 50 to 99, and so on. The list must hold (run +
            // 1) * 50 rows.
            QTreeWidgetItem* item = list->topLevelItem(run * kMarked + k);
            select(list, item);
            // The signal is emitted directly, so the row need not be scrolled into view for a real
            // double click. The time this call returns is dropped: opening the details is not
            // among the results.
            untilPainted(QStringLiteral("frmBuildPayroll_2"), [&] { emit list->itemDoubleClicked(item, 0); },
                         [](QWidget* d) {
                           QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdAccept")), Qt::LeftButton);
                         });
          }
          // Counts over the whole list, not just this run's rows, so a mark left over from an
          // earlier run shows up as well. A wrong count is printed and the run goes on.
          int marked = 0;
          for (int i = 0; i < list->topLevelItemCount(); ++i)
            marked += orv::hospital::frmBuildPayroll::IsMarked(list->topLevelItem(i)) ? 1 : 0;
          if (marked != kMarked) std::printf("%s: %d codes marked, %d expected\n", engine, marked, kMarked);
          // The answer is set before the click, because the click returns only when the save, with
          // its question, is over.
          prompts.answer(orv::forms::vbOK);
          payrollSaves << timedMs(
              [&] { QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdPsave")), Qt::LeftButton); });
        });
  }
  std::printf("%s: %d codes listed, %d pharmacy items, %d payroll codes\n", engine, codes, items, payrollRows);
  reportMedianWorst("Revenue Codes, menu click to the painted list", codesOpened);
  reportMedianWorst("a code's account saved", codeSaves);
  reportMedianWorst("List Items of the pharmacy, click to the painted list", itemsOpened);
  reportMedianWorst("an item's account saved", itemSaves);
  reportMedianWorst("Payroll Links, menu click to the painted lists", payrollOpened);
  reportMedianWorst("50 marked payroll links saved", payrollSaves);
  const QStringList asked = prompts.messages();
  // The payroll save accounts for one message in each run. Another total, or a message containing
  // "does", means that some step met a prompt the bench did not plan for, and the texts are
  // printed.
  if (asked.size() != kRuns || !asked.filter(QStringLiteral("does")).isEmpty())
    std::printf("%s: unexpected messages: %s\n", engine, qPrintable(asked.join(QStringLiteral(" | "))));
  const qint64 saved = c.Scalar(QStringLiteral("SELECT COUNT(*) FROM RevenueCode WHERE ChargeInAcct IN ('4030', '4040') "
                                               "AND (RevenueID LIKE 'B1%' OR ItemID LIKE 'PHB%')"))
                           .toLongLong();
  // Each run saves one code and one item, so 10 runs must leave 20 rows with the new accounts.
  if (saved != 2 * kRuns) std::printf("%s: %lld saves found, %d expected\n", engine, saved, 2 * kRuns);
  // Closed while db still exists, since the main window was opened on its connection.
  closeMainWindow();
}

}  // namespace

int main(int argc, char** argv) { return runEngines(argc, argv, runHospitalLinks); }
