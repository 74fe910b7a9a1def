// The chart of accounts over a large chart, on SQLite and, when
// ORVANTA_TEST_PG names a server, on PostgreSQL. Run by hand; see
// bench/README.md.
//   - the chart window over 5,000 accounts in 300 groups: opening it (tree
//     and "All Accounts" list painted) and a click on a group node;
//   - the account pick list over 20,000 accounts: keystroke to refilled
//     list, with the plan of the statement the search procedure runs.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>

#include "TestDb.h"
#include "masters/accounts/setup/frmBuildAcct.h"
#include "platform/db/Connection.h"
#include "platform/forms/Form.h"
#include "ui/frmSearch.h"

using orv::db::Params;

namespace {

constexpr int kMainGroups = 30;
// Has to be nine times kMainGroups: fillChart divides the two to number the sub-groups 0 to 8, but
// works out an account's sub-group with a literal 9.
constexpr int kSubGroups = 270;

const char* const kWords[] = {"Cash",     "Receivable", "Inventory", "Prepaid",  "Equipment", "Payable",
                              "Accrued",  "Loan",       "Revenue",   "Fees",     "Supplies",  "Salaries",
                              "Utilities", "Repairs",   "Rent",      "Interest", "Discount",  "Reserve"};

// 30 main groups over the types and classes, 9 sub-groups each; accounts
// spread over the sub-groups, their codes and titles varied.
void fillChart(orv::db::Connection& c, int from, int to) {
  // Ten pairs of type and class, taken by the main group's number modulo 10, so each pair serves
  // three of the 30 groups: M00, M10 and M20 share the first.
  const char* const types[][2] = {{"AS", "C"}, {"AS", "O"}, {"LI", "C"}, {"LI", "O"}, {"IN", "R"},
                                  {"IN", "O"}, {"EX", "C"}, {"EX", "P"}, {"EX", "O"}, {"EQ", ""}};
  orv::db::Transaction tx(c);
  // The groups go in with the first batch. A later call, such as 5000 to 20000, adds accounts
  // under the groups already there.
  if (from == 0) {
    orv::db::Statement group(c, QStringLiteral(
        "INSERT INTO GLGROUP (GLGroup, Description, MainGroup, Type, Class) VALUES (?, ?, ?, ?, ?)"));
    for (int m = 0; m < kMainGroups; ++m) {
      const auto& t = types[m % 10];
      group.Execute(Params{QStringLiteral("M%1").arg(m, 2, 10, QLatin1Char('0')),
                           QStringLiteral("MAIN GROUP %1").arg(m), QString(), QString::fromLatin1(t[0]),
                           QString::fromLatin1(t[1])});
      for (int s = 0; s < kSubGroups / kMainGroups; ++s)
        group.Execute(Params{QStringLiteral("M%1S%2").arg(m, 2, 10, QLatin1Char('0')).arg(s),
                             QStringLiteral("SUB GROUP %1-%2").arg(m).arg(s),
                             QStringLiteral("M%1").arg(m, 2, 10, QLatin1Char('0')), QString::fromLatin1(t[0]),
                             QString::fromLatin1(t[1])});
    }
  }
  orv::db::Statement account(c, QStringLiteral(
      "INSERT INTO ACCTCODE (Code, Description, GLGroup, Mast_Dept, Type, Subsidiary) VALUES (?, ?, ?, ?, ?, 0)"));
  const int words = int(sizeof kWords / sizeof *kWords);
  // An account follows from i alone. For 5000, sub is 5000 % 270 = 140 and main 140 / 9 = 15, so
  // the group is M15S5, the code 45000-05000 and the title "Rent Loan 5000". The i at the end of
  // the code keeps codes unique.
  for (int i = from; i < to; ++i) {
    const int sub = i % kSubGroups;
    const int main = sub / (kSubGroups / kMainGroups);
    account.Execute(Params{QStringLiteral("%1-%2").arg(10000 + i * 7 % 90000).arg(i, 5, 10, QLatin1Char('0')),
                           QStringLiteral("%1 %2 %3").arg(QString::fromLatin1(kWords[i % words]),
                                                          QString::fromLatin1(kWords[(i / words) % words]))
                               .arg(i),
                           QStringLiteral("M%1S%2").arg(main, 2, 10, QLatin1Char('0')).arg(sub % 9),
                           i % 50 == 0 ? QStringLiteral("MAS") : QString(), QString::fromLatin1(types[main % 10][0])});
  }
  tx.commit();
  c.Execute(QStringLiteral("ANALYZE"));
}

// Sorts a copy, so the caller's list keeps its order. For an even count it takes the upper of the
// two middle values, index 15 of 30 clicks; an empty list gives 0.
double median(QList<double> v) {
  std::sort(v.begin(), v.end());
  return v.isEmpty() ? 0 : v[v.size() / 2];
}

double ms(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

void chartWindow(orv::db::Connection& c) {
  auto& chart = orv::forms::instance<orv::masters::frmBuildAcct>();
  QList<double> opens, clicks;
  // The window is unloaded at the end of each round, so that the next open is timed as a fresh
  // load. Six clicks a round give 30 in all.
  for (int round = 0; round < 5; ++round) {
    QElapsedTimer t;
    t.start();
    chart.ShowInFrame(nullptr);
    // Lets the pending paint run, so that the time ends with the window drawn.
    QCoreApplication::processEvents();
    opens << ms(t);
    auto* tree = chart.control<QTreeWidget>(QStringLiteral("tvwChart"));
    for (int g = 0; g < 6; ++g) {
      // Takes a sub-group from every fifth main group, G-M00S0, G-M05S1 and on to G-M25S5, each of
      // them made by fillChart.
      const QString key = QStringLiteral("G-M%1S%2").arg(g * 5 % kMainGroups, 2, 10, QLatin1Char('0')).arg(g);
      QTreeWidgetItem* node = nullptr;
      for (QTreeWidgetItemIterator it(tree); *it && !node; ++it)
        if (orv::masters::frmBuildAcct::keyOf(*it) == key) node = *it;
      // Scrolled into view and drawn before the clock starts: the click needs a visible row to
      // land on, and the scrolling is not part of the figure.
      tree->scrollToItem(node);
      QCoreApplication::processEvents();
      QElapsedTimer click;
      click.start();
      // visualItemRect answers in viewport coordinates, so the click goes to the viewport and not
      // to the tree widget.
      QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
      QCoreApplication::processEvents();
      clicks << ms(click);
    }
    chart.Unload();
    QCoreApplication::processEvents();
  }
  const int accounts = c.Scalar(QStringLiteral("SELECT COUNT(*) FROM ACCTCODE")).toInt();
  std::printf("  chart window, %d accounts in %d groups: open median %.1f ms (worst %.1f), group click median %.1f ms"
              " (worst %.1f)\n",
              accounts, kMainGroups + kSubGroups, median(opens), *std::max_element(opens.begin(), opens.end()),
              median(clicks), *std::max_element(clicks.begin(), clicks.end()));
}

// The statement sp_Search_Acct runs for the pick list (mode 0), for the plan.
QString searchPlan(orv::db::Connection& c, const QString& text) {
  const orv::db::Dialect& d = c.dialect();
  // This text is a copy and has to be kept in step with the procedure by hand. EXPLAIN QUERY PLAN
  // and its detail column belong to SQLite, so pickList asks for the plan on that engine alone.
  const QString sql = QStringLiteral(
      "EXPLAIN QUERY PLAN SELECT a.Description, a.Code, a.GLGroup FROM ACCTCODE a"
      " LEFT JOIN GLGROUP g ON g.GLGroup = a.GLGroup LEFT JOIN GLGROUP m ON m.GLGroup = g.MainGroup"
      " WHERE (%1 OR %2) ORDER BY a.Description, a.Code")
                          .arg(d.startsWith(QStringLiteral("a.Code")), d.startsWith(QStringLiteral("a.Description")));
  const QString p = orv::db::Dialect::startsWithPattern(text);
  orv::db::Recordset rs = c.OpenRecordset(sql, Params{p, p});
  QStringList lines;
  for (; !rs.Eof(); rs.MoveNext()) lines << rs.Text(QStringLiteral("detail"));
  return lines.join(QStringLiteral(" / "));
}

QString indexScans(orv::db::Connection& c) {
  // PostgreSQL publishes its usage counts with a delay, so the wait comes first, and clearing the
  // snapshot makes the next query read current figures. The counts are cumulative, so earlier
  // scans of the table, such as the chart window's, are in them too.
  QThread::msleep(1100);
  c.Execute(QStringLiteral("SELECT pg_stat_clear_snapshot()"));
  orv::db::Recordset rs = c.OpenRecordset(QStringLiteral(
      "SELECT indexrelname, idx_scan FROM pg_stat_user_indexes WHERE relname = 'acctcode' AND idx_scan > 0"
      " ORDER BY indexrelname"));
  QStringList lines;
  for (; !rs.Eof(); rs.MoveNext()) lines << QStringLiteral("%1 %2 scans").arg(rs.Text(0), rs.Text(1));
  return lines.join(QStringLiteral(", "));
}

void pickList(orv::db::Connection& c) {
  if (!c.isPostgres()) std::printf("  plan for 'Cash R': %s\n", qPrintable(searchPlan(c, QStringLiteral("Cash R"))));
  orv::ui::frmSearch f;
  f.setConnection(&c);
  f.SearchCaption(QStringLiteral("Account Codes"));
  f.Criteria(QStringLiteral("ZZZ"));
  f.Query(QStringLiteral("sp_Search_Acct '0','##','ALL'"));
  f.Show();
  if (!f.window() || !QTest::qWaitForWindowExposed(f.window())) std::printf("  (window not exposed)\n");
  auto* box = f.control<QLineEdit>(QStringLiteral("txtSearchStr"));
  auto* list = f.control<QTableView>(QStringLiteral("grdDispWindow"));
  QList<double> times;
  int most = 0;
  // Beginnings of titles ("Cash Re") and of codes ("1234"), 48 characters together, so three
  // rounds make 144 keystrokes.
  const QStringList words{"Cash Re", "Fees Ca", "Rent Su", "1234", "Loan In", "Payable", "Accrued", "55"};
  for (int round = 0; round < 3; ++round)
    for (const QString& w : words) {
      // Emptying the box is not timed; then each character is typed and timed by itself, with the
      // list refilled and painted before the next.
      box->clear();
      for (int i = 0; i < w.size(); ++i) {
        QElapsedTimer t;
        t.start();
        QTest::keyClicks(box, w.mid(i, 1));
        QCoreApplication::processEvents();
        times << ms(t);
        most = qMax(most, list->model()->rowCount());
      }
    }
  std::printf("  account pick list, %d keystrokes: median %.1f ms, worst %.1f ms, up to %d rows listed\n",
              int(times.size()), median(times), *std::max_element(times.begin(), times.end()), most);
  f.Unload();
  if (c.isPostgres()) std::printf("  index use: %s\n", qPrintable(indexScans(c)));
}

void runEngine(const char* engineName) {
  qputenv("ORVANTA_TEST_ENGINE", engineName);
  if (!orv::test::engineAvailable()) {
    std::printf("%s: no server named by ORVANTA_TEST_PG, skipped\n", engineName);
    return;
  }
  orv::test::TestDatabase db(orv::test::TestDatabase::Schema);
  orv::db::setDBConnection(&db.conn());
  std::printf("\n%s\n", engineName);
  // The order sets what the figures mean: the chart window is measured with 5,000 accounts, and
  // 15,000 more are added before the pick list is.
  fillChart(db.conn(), 0, 5000);
  chartWindow(db.conn());
  fillChart(db.conn(), 5000, 20000);
  pickList(db.conn());
  orv::db::setDBConnection(nullptr);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  // A platform already chosen in the environment is kept, so the windows can also be shown on a
  // real screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  for (const char* engine : {"sqlite", "postgres"}) runEngine(engine);
  return 0;
}
