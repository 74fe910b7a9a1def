// The code link windows over a large hospital system: 5,000 companies, 400
// AR codes, 300 business classes, 200 cards, 500 charge-slip suffixes and
// 200 petty-cash funds, on SQLite and, when ORVANTA_TEST_PG names a server,
// on PostgreSQL:
//   - "A/R Company &File" chosen in the main window, from the click to the
//     window shown with its list painted (target: under 300 ms);
//   - a keystroke in its search box to the row selected and the list
//     painted (under 50 ms);
//   - a company's account changed and saved, from the click on "&Save" to
//     the list filled again (under 300 ms);
//   - the AR code look-up on a description prefix that 300 codes share,
//     from the call to the pick list painted (under 200 ms).
// Each timing runs ORV_BENCH_RUNS times (10). Run by hand; see
// bench/README.md.
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "BenchEngines.h"
#include "HospitalLinksBench.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "hospital/links/clsARCode.h"
#include "hospital/links/codes/Register.h"
#include "masters/accounts/Register.h"

using namespace orv::bench;

namespace {

// The searched company is 10000 + 487 * (run + 1), so the default of 10 runs goes up to 14870,
// still inside the 5,000 companies filled.
const int kRuns = envInt("ORV_BENCH_RUNS", 10);
constexpr int kCompanies = 5000;
constexpr int kARCodes = 400;
// Must stay at or below kARCodes, since these codes are the first part of that fill and not an
// addition to it.
constexpr int kSharedPrefix = 300;  // AR codes whose description begins "BENCH SHARE"
constexpr int kClasses = 300;
constexpr int kCards = 200;
constexpr int kSuffixes = 500;
constexpr int kFunds = 200;

// Everything set-based from a table of numbers.
void codeLinksFill(orv::db::Connection& c) {
  // One table of numbers serves all the inserts. It is sized by kCompanies, the largest of the
  // counts, and each insert takes its share with i < its own count.
  makeNumbers(c, kCompanies);
  orv::db::Transaction tx(c);
  // For i = 487 this gives BC10487, "BENCH COMPANY 10487". Counting from 10000 keeps all names
  // equally long, so no name is the beginning of another. Every fifth company has a blank ARGL and
  // every twentieth is also 'I': i = 5 is blank and 'A', i = 20 blank and 'I'.
  c.Execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoCompany (AccountNum, Company, ARGL, Status) "
                           "SELECT 'BC' || CAST(10000 + i AS VARCHAR(10)), 'BENCH COMPANY ' || CAST(10000 + i AS VARCHAR(10)), "
                           "CASE WHEN i % 5 = 0 THEN '' ELSE '1033' END, CASE WHEN i % 20 = 0 THEN 'I' ELSE 'A' END "
                           "FROM BenchNumbers WHERE i < %1")
                .arg(kCompanies));
  // arg() fills the lowest place marker first, so kARCodes goes to %1 although %2 stands earlier
  // in the text. The space in "i % 2" has to stay, or it would be read as the marker %2. i = 299
  // becomes "BENCH SHARE 1299", i = 300 "OTHER BENCH DISCOUNT 1300".
  c.Execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoARCode (ARCode, ARDescription, DebitCode, CreditCode, Income) "
                           "SELECT 'BA' || CAST(1000 + i AS VARCHAR(10)), CASE WHEN i < %2 THEN 'BENCH SHARE ' "
                           "ELSE 'OTHER BENCH DISCOUNT ' END || CAST(1000 + i AS VARCHAR(10)), '5910', '1030', "
                           "CASE WHEN i % 2 = 0 THEN 'D' ELSE 'I' END FROM BenchNumbers WHERE i < %1")
                .arg(kARCodes)
                .arg(kSharedPrefix));
  c.Execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoBusinessClass (Code, Description, Status) "
                           "SELECT 'BB' || CAST(1000 + i AS VARCHAR(10)), 'BENCH CLASS ' || CAST(1000 + i AS VARCHAR(10)), "
                           "CASE WHEN i % 10 = 0 THEN 0 ELSE 1 END FROM BenchNumbers WHERE i < %1")
                .arg(kClasses));
  // PCode is built by the same expression as the class's Code, so the two match. Multiples of 3
  // are left out, which gives 200 links and leaves the other classes without one.
  c.Execute(QStringLiteral("INSERT INTO tbVUNO_Acct_CodeLink (PCode, ACode) SELECT 'BB' || CAST(1000 + i AS VARCHAR(10)), "
                           "'1033' FROM BenchNumbers WHERE i < %1 AND i % 3 <> 0")
                .arg(kClasses));
  c.Execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoCard (CardID, Card, Status) "
                           "SELECT 'BK' || CAST(1000 + i AS VARCHAR(10)), 'BENCH CARD ' || CAST(1000 + i AS VARCHAR(10)), "
                           "'A' FROM BenchNumbers WHERE i < %1")
                .arg(kCards));
  c.Execute(QStringLiteral("INSERT INTO CardLink (CardID, GLCode) SELECT 'BK' || CAST(1000 + i AS VARCHAR(10)), '1033' "
                           "FROM BenchNumbers WHERE i < %1")
                .arg(kCards));
  c.Execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoChargeSlipSuffix (Suffix, Location, CstCtr) "
                           "SELECT 'S' || CAST(1000 + i AS VARCHAR(10)), 'BENCH LOCATION ' || CAST(1000 + i AS VARCHAR(10)), "
                           "'ADM' FROM BenchNumbers WHERE i < %1")
                .arg(kSuffixes));
  c.Execute(QStringLiteral("INSERT INTO PC_FundCodes (Code, Description, OTaxacct) "
                           "SELECT CAST(100 + i AS VARCHAR(10)), 'BENCH FUND ' || CAST(100 + i AS VARCHAR(10)), '' "
                           "FROM BenchNumbers WHERE i < %1")
                .arg(kFunds));
  tx.commit();
  // Run after the commit, so that the planner's statistics describe the filled tables.
  c.Execute(QStringLiteral("ANALYZE"));
}

void runCodeLinks(const char* engine) {
  orv::test::TestDatabase db(orv::test::TestDatabase::Demo);
  orv::db::Connection& c = db.conn();
  const double fill = timedMs([&] { codeLinksFill(c); });
  const auto count = [&](const char* table) {
    return c.Scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toLongLong();
  };
  std::printf("%s: %lld companies, %lld AR codes, %lld business classes, %lld cards, %lld suffixes, %lld funds; "
              "filled in %.1f s\n",
              engine, count("BUILD_FILE.tbCoCompany"), count("BUILD_FILE.tbCoARCode"), count("BUILD_FILE.tbCoBusinessClass"),
              count("BUILD_FILE.tbCoCard"), count("BUILD_FILE.tbCoChargeSlipSuffix"), count("PC_FundCodes"), fill / 1000);
  std::fflush(stdout);
  // Declared before the window is opened and still in scope when it is closed, so the script
  // covers every message in between.
  orv::test::ScriptedPrompts prompts;
  orv::test::ScriptedPrompts::Scope scope(prompts);
  orv::app::frmMain& m = openMainWindow(c, [] {
    orv::subsystems::register_masters_accounts();
    orv::subsystems::register_hospital_links_codes();
  });

  QList<double> opened, keys, saves, lookups;
  int listed = 0, offered = 0;
  for (int run = 0; run < kRuns; ++run) {
    // The last lambda works on the shown window and adds its own timings to keys and saves.
    opened << untilPainted(
        QStringLiteral("frmBuildCompanyAR"), [&] { m.Menu(QStringLiteral("mnuLinkCompanyAR"))->trigger(); },
        [&](QWidget* w) {
          auto* list = w->findChild<QTreeWidget*>(QStringLiteral("lvwList"));
          listed = list->topLevelItemCount();
          // A company found by its name, a keystroke at a time.
          auto* search = w->findChild<QLineEdit*>(QStringLiteral("txtSearch"));
          search->setFocus();
          const QString name = QStringLiteral("BENCH COMPANY %1").arg(10000 + 487 * (run + 1));
          // Each character is a sample of its own: "BENCH COMPANY 10487" gives 19 per run.
          for (const QChar ch : name)
            keys << timedMs([&] {
              QTest::keyClicks(search, QString(ch));
              // repaint() paints at once, where update() would only queue the painting and leave
              // it out of the timing.
              list->viewport()->repaint();
            });
          // A miss is only reported; the run goes on with whatever row is current.
          if (!list->currentItem() || list->currentItem()->text(0) != name)
            std::printf("%s: the search did not select %s\n", engine, qPrintable(name));
          w->findChild<QTabWidget*>(QStringLiteral("tabAcct"))->setCurrentIndex(1);
          auto* account = w->findChild<QLineEdit*>(QStringLiteral("txtGL"));
          account->setFocus();
          account->clear();
          // Run 0 types 1031, run 1 types 1030. Both differ from the '1033' or blank of the fill,
          // so each save has a real change to write.
          QTest::keyClicks(account, run % 2 ? QStringLiteral("1030") : QStringLiteral("1031"));
          // Tab moves the focus out of the field, so the edit is finished before the timed click.
          QTest::keyClick(account, Qt::Key_Tab);
          // The answer has to be queued first, because the message comes up while the click below
          // is still being handled.
          prompts.answer(orv::forms::vbOK);
          auto* save = w->findChild<QPushButton*>(QStringLiteral("cmdOpt(0)"));
          saves << timedMs([&] { QTest::mouseClick(save, Qt::LeftButton); });
        });
    lookups << untilPainted(
        QStringLiteral("frmSearch"),
        [&] {
          orv::hospital::clsARCode ar;
          ar.Validate(QStringLiteral("BENCH SHARE"));
        },
        [&](QWidget* w) {
          auto* view = w->findChild<QAbstractItemView*>(QStringLiteral("grdDispWindow"));
          // -1 tells a missing grid from a list with no rows.
          offered = view ? view->model()->rowCount() : -1;
          QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
        });
  }
  // Both counts are overwritten in each run, so these are the last run's.
  std::printf("%s: %d companies listed, %d AR codes offered\n", engine, listed, offered);
  reportMedianWorst("A/R Company File, menu click to the painted list", opened);
  reportMedianWorst("search keystroke to the row selected", keys);
  reportMedianWorst("a company's account saved and the list filled again", saves);
  reportMedianWorst("AR code look-up on a shared prefix, call to the painted pick list", lookups);
  const QStringList asked = prompts.messages();
  // Both tests are needed: the size catches extra messages, the count catches another message in
  // place of a confirmation.
  if (asked.size() != kRuns || asked.count(QStringLiteral("Code updated.")) != kRuns)
    std::printf("%s: unexpected messages: %s\n", engine, qPrintable(asked.join(QStringLiteral(" | "))));
  // The window goes before db, which is destroyed on return and owns the connection the window was
  // given.
  closeMainWindow();
}

}  // namespace

// Each call of runCodeLinks creates and fills its own database, so the accounts saved in one do
// not carry over to the next.
int main(int argc, char** argv) { return runEngines(argc, argv, runCodeLinks); }
