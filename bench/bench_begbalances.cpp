// Beginning balances of 5,000 accounts: sp_Load_BegBalance alone, and the
// yearly window loading a year into its grid (the year typed, then Tab),
// alternating between two years of 5,000 balances each. On SQLite and, when
// ORVANTA_TEST_PG names a server, on PostgreSQL. Run by hand; see
// bench/README.md.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <cstdio>

#include "TestDb.h"
#include "app/module1.h"
#include "books/journal/frmBegBalanceYear.h"
#include "platform/db/Connection.h"
#include "platform/forms/Prompts.h"
#include "ui/ctlGrid.h"

using orv::db::Params;

namespace {

// The loop index is added to 10000, so the codes run from 10000 to 14999. All have five digits,
// which keeps text order and numeric order the same.
constexpr int kAccounts = 5000;
// With kYears picked by i % 2, ten repeats give each year five runs.
constexpr int kRepeats = 10;
const QString kYears[] = {QStringLiteral("2026"), QStringLiteral("2027")};

// 5,000 posting accounts and, for each of two years, a balanced set over
// all of them: debits on the first half, credits on the second.
void fill(orv::db::Connection& c) {
  // One transaction covers all 15,000 inserts, 5,000 accounts and 10,000 balances, so the load
  // doesn't pay for a commit per row.
  orv::db::Transaction tx(c);
  orv::db::Statement account(c, QStringLiteral("INSERT INTO ACCTCODE (Code, Description, Mast_Dept) VALUES (?, ?, '')"));
  orv::db::Statement balance(c, QStringLiteral("INSERT INTO BegBalance (Year, Acct, Code, Debit, Credit) VALUES (?, ?, '', ?, ?)"));
  for (int i = 0; i < kAccounts; ++i) {
    const QString code = QStringLiteral("%1").arg(10000 + i);
    account.Execute(Params{code, QStringLiteral("ACCOUNT TITLE NUMBER %1").arg(i)});
    for (const QString& year : kYears) {
      const orv::Currency amount(1000 + i % 97);
      // Each account carries its amount on one side only. For i = 0, code 10000 has a debit of
      // 1000; for i = 2500, code 12500 has a credit of 1075, since 2500 % 97 is 75. Both years get
      // the same figures.
      const bool debit = i < kAccounts / 2;
      balance.Execute(Params{year, code, Params::money(debit ? amount : orv::Currency()),
                             Params::money(debit ? orv::Currency() : amount)});
    }
  }
  tx.commit();
  // Refreshes the planner's statistics once the rows are committed, so that the timed queries are
  // planned for the full tables.
  c.Execute(QStringLiteral("ANALYZE"));
}

// Takes the list by value because it sorts it. For an even count it returns the upper of the two
// middle values: of ten runs, the sixth smallest. An empty list gives 0.
double median(QList<double> v) {
  std::sort(v.begin(), v.end());
  return v.isEmpty() ? 0 : v[v.size() / 2];
}
double worst(const QList<double>& v) { return v.isEmpty() ? 0 : *std::max_element(v.begin(), v.end()); }
void report(const char* what, const QList<double>& ms) {
  std::printf("  %-52s median %7.1f ms, worst %7.1f ms (%lld runs)\n", what, median(ms), worst(ms),
              static_cast<long long>(ms.size()));
}

class Silent : public orv::forms::PromptService {
 public:
  // Yes to every question; the window asks before it closes.
  int messageBox(const orv::forms::PromptRecord& p) override {
    // Any other text is printed but still answered Yes, so an unforeseen message shows in the
    // output without stopping the run.
    if (p.text != QLatin1String("Changes will not be saved! Do you wish to close?"))
      std::printf("  unexpected message: %s\n", qPrintable(p.text));
    return orv::forms::vbYes;
  }
  std::optional<QString> inputBox(const orv::forms::PromptRecord&) override { return std::nullopt; }
  QString saveFileName(const orv::forms::PromptRecord&) override { return {}; }
  QString openFileName(const orv::forms::PromptRecord&) override { return {}; }
  bool choosePrinter(const orv::forms::PromptRecord&, QPrinter&) override { return false; }
};

// The engine name reaches the test helpers only through the environment, so it must be set before
// engineAvailable and TestDatabase are used.
void runEngine(const char* engineName) {
  qputenv("ORVANTA_TEST_ENGINE", engineName);
  if (!orv::test::engineAvailable()) {
    std::printf("%s: no server named by ORVANTA_TEST_PG, skipped\n", engineName);
    return;
  }
  orv::test::TestDatabase db(orv::test::TestDatabase::Schema);
  orv::db::Connection& c = db.conn();
  fill(c);
  std::printf("\n%s: %d accounts, two years of balances\n", engineName, kAccounts);
  orv::db::setDBConnection(&c);
  // EXPLAIN QUERY PLAN is SQLite syntax, hence the guard. The printed plan shows whether the join
  // and the sort are served by indexes.
  if (!c.isPostgres()) {
    orv::db::Recordset rs = c.OpenRecordset(QStringLiteral(
        "EXPLAIN QUERY PLAN SELECT b.Acct, a.Description FROM BegBalance b LEFT JOIN ACCTCODE a ON a.Code = b.Acct "
        "WHERE b.Year = '2026' AND b.Code = '' ORDER BY b.Acct"));
    QStringList lines;
    for (; !rs.Eof(); rs.MoveNext()) lines << rs.Text(QStringLiteral("detail"));
    std::printf("  plan: %s\n", qPrintable(lines.join(QStringLiteral(" / "))));
  }

  QList<double> procedure;
  int rows = 0;
  for (int i = 0; i < kRepeats; ++i) {
    QElapsedTimer t;
    t.start();
    orv::db::Recordset rs = c.Call(QStringLiteral("sp_Load_BegBalance"), {kYears[i % 2], QString()});
    // The clock is read before RecordCount, so counting the rows is not part of the measured time.
    procedure << t.nsecsElapsed() / 1e6;
    rows = rs.RecordCount();
  }
  report("sp_Load_BegBalance", procedure);

  auto& form = orv::forms::instance<orv::books::journal::frmBegBalanceYear>();
  form.Show();
  // Keyboard focus needs an active window, and the Tab below works by moving focus. The result of
  // the wait is dropped, so a timeout doesn't end the run.
  QApplication::setActiveWindow(form.window());
  (void)QTest::qWaitForWindowActive(form.window());
  auto* year = form.control<QLineEdit>(QStringLiteral("txtYear"));
  auto* grid = form.control<orv::ui::ctlGrid>(QStringLiteral("grdAccounts"));
  QList<double> window;
  for (int i = 0; i < kRepeats; ++i) {
    year->setFocus();
    // Focus and text are set before the clock starts, leaving only the Tab and what it sets off in
    // the figure. Alternating the years makes the text differ from the run before.
    year->setText(kYears[i % 2]);
    QElapsedTimer t;
    t.start();
    QTest::keyClick(year, Qt::Key_Tab);
    // Delivers events still queued after the key press, so that work the window has put off is
    // timed too.
    QCoreApplication::processEvents();
    window << t.nsecsElapsed() / 1e6;
  }
  report("frmBegBalanceYear: year typed, Tab, grid filled", window);
  // The two counts stand side by side so that a quick time from an unfilled grid would be noticed.
  // The row count is that of the last procedure run, for 2027.
  std::printf("  %d rows returned, %d grid lines\n", rows, grid->Rows() - 1);
  // The window is unloaded while its connection is still set, and Silent answers its closing
  // question.
  form.Unload();
  // The connection belongs to the local db, which is destroyed on return, so the shared pointer is
  // cleared first.
  orv::db::setDBConnection(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  // Qt picks its platform plugin when QApplication is constructed, so this has to come before it.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  Silent silent;
  orv::forms::setPromptService(&silent);
  runEngine("sqlite");
  runEngine("postgres");
  // The service is a local of main and is unregistered before it goes out of scope.
  orv::forms::setPromptService(nullptr);
  return 0;
}
