/*
 * Drives the chart of accounts window by clicks, keys and menu entries, and checks its tree, its
 * list, the editors it opens and its reports. Each test builds its own demo database first,
 * changes rows there if it needs to, and only then opens the chart, so that the window loads the
 * changed data. A dialog blocks the call that opens it, so the handler that works the dialog and
 * the answers to its prompts are set up before the click, key or trigger. What a handler reads is
 * mostly kept in locals and compared once the dialog has closed.
 */
#include <QHeaderView>
#include <QDialog>
#include <QMdiSubWindow>
#include <QtTest>

#include "ChartSupport.h"
#include "LookupTestSupport.h"
#include "MainWindowSupport.h"
#include "ReportUiSupport.h"
#include "TestMain.h"
#include "masters/accounts/setup/Register.h"
#include "platform/reports/Layout.h"
#include "ui/modReports.h"

using namespace orv;
using namespace orv::test;

namespace {

// Every node key of the tree, depth first.
QStringList keys() {
  QStringList out;
  // The iterator also visits nodes under collapsed parents, so the size of the result counts the
  // whole tree and not just what is on screen.
  for (QTreeWidgetItemIterator it(tree()); *it; ++it) out << masters::frmBuildAcct::keyOf(*it);
  return out;
}

// An empty main makes a top group, placed by type and class; otherwise main is the code of the
// group it hangs under. The tests call this before the chart is shown.
void addGroup(db::Connection& c, const QString& code, const QString& main, const QString& type, const QString& cls) {
  c.Execute(QStringLiteral("INSERT INTO GLGROUP (GLGroup, Description, MainGroup, Type, Class) VALUES (?, ?, ?, ?, ?)"),
            db::Params{code, QStringLiteral("Group ") + code, main, type, cls});
}

}  // namespace

// Qt Test runs the private slots in the order declared, initTestCase first. A new test needs its
// slot here as well as its definition below.
class TestChart : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void demoTree();
  void emptyChartKeepsTheFixedNodes();
  void groupsFindTheirParents();
  void listFollowsTheNode();
  void columnClicksFlipTheOrder();
  void newGroupTakesTheNodesTypeAndClass();
  void editorsRefreshTreeAndList();
  void searchShowsTheAccount();
  void frameKeysGiveWayToTheChart();
  void modalEntryClosesTheFramesCopy();
  void readOnlyWithoutTheRight();
  void reportsOnTheDemo();
  void missingReportKeepsTheWindow();
};

// The fixed nodes in their order, every demo group under its parent, and
// every account in the list.
void TestChart::demoTree() {
  // Declared first, so it is destroyed last: its destructor unloads the chart while the database
  // connection is still there.
  ChartFixture f;
  showChart();
  // 18 fixed nodes and 26 demo groups make 44. Accounts are not nodes; they show only in the list.
  QCOMPARE(keys().size(), 18 + 26);
  QStringList top;
  for (int i = 0; i < tree()->topLevelItemCount(); ++i) top << masters::frmBuildAcct::keyOf(tree()->topLevelItem(i));
  // Seven of the 18 fixed nodes are at the top; the other eleven are the class nodes below AS, LI,
  // IN and EX.
  QCOMPARE(top, QStringList({"AA", "AS", "LI", "IN", "EX", "EQ", "A."}));
  // A group's key is "G-" and its code. COH is a sub-group, so it hangs under G-CASH, while CASH
  // itself hangs under the class node ASC.
  QCOMPARE(parentOf(QStringLiteral("G-CASH")), QStringLiteral("ASC"));
  QCOMPARE(parentOf(QStringLiteral("G-COH")), QStringLiteral("G-CASH"));
  QCOMPARE(parentOf(QStringLiteral("G-PPE")), QStringLiteral("ASO"));
  QCOMPARE(parentOf(QStringLiteral("G-CAP")), QStringLiteral("EQ"));
  QCOMPARE(parentOf(QStringLiteral("G-DISC")), QStringLiteral("EXD"));
  // "A." takes the groups that fit nowhere else; the demo has none.
  QCOMPARE(node(QStringLiteral("A."))->childCount(), 0);
  QCOMPARE(node(QStringLiteral("G-COH"))->text(0), QStringLiteral("[COH] CASH ON HAND"));
  // Until a node is clicked the list holds all accounts, and both "new" entries are greyed because
  // there is no node to create in.
  QCOMPARE(list()->topLevelItemCount(), 77);
  QVERIFY(!menu("mnuNewGroup")->isEnabled());
  QVERIFY(!menu("mnuNewAccount")->isEnabled());
}

void TestChart::emptyChartKeepsTheFixedNodes() {
  ChartFixture f;
  // The groups go before the chart opens, so the tree is built from an empty table and just the 18
  // fixed nodes are left, each class right after its type.
  f.c().Execute(QStringLiteral("DELETE FROM GLGROUP"));
  showChart();
  QCOMPARE(keys(), QStringList({"AA", "AS", "ASC", "ASO", "LI", "LIC", "LIO", "IN", "INR", "INS", "INO", "EX", "EXC",
                                "EXD", "EXP", "EXO", "EQ", "A."}));
}

// Where each kind of group hangs; a sub-group finds its main group whatever
// the codes' order; only orphans, rings and unknown types go to "A.".
void TestChart::groupsFindTheirParents() {
  ChartFixture f;
  db::Connection& c = f.c();
  // Class X is not a known asset class, so X1 falls to ASO; X2 has no class at all and stays
  // directly under AS.
  addGroup(c, QStringLiteral("X1"), QString(), QStringLiteral("AS"), QStringLiteral("X"));
  addGroup(c, QStringLiteral("X2"), QString(), QStringLiteral("AS"), QString());
  // EQ has no class nodes, so a class there does not fit and X3 goes to "A.".
  addGroup(c, QStringLiteral("X3"), QString(), QStringLiteral("EQ"), QStringLiteral("C"));
  addGroup(c, QStringLiteral("X4"), QString(), QStringLiteral("ZZ"), QStringLiteral("C"));
  // The main group named here does not exist. The valid type and class do not rescue X5: a group
  // that names a main group is placed by that name alone.
  addGroup(c, QStringLiteral("X5"), QStringLiteral("NOPE"), QStringLiteral("AS"), QStringLiteral("C"));
  // A0 and X9 have no type or class of their own. The chain places them: A0 under X9, X9 under
  // COH, COH under CASH, CASH under ASC.
  addGroup(c, QStringLiteral("A0"), QStringLiteral("X9"), QString(), QString());  // coded before its main group
  addGroup(c, QStringLiteral("X9"), QStringLiteral("COH"), QString(), QString());
  // R1 and R2 name each other, so following main groups upwards would never reach a top; both must
  // land in "A.".
  addGroup(c, QStringLiteral("R1"), QStringLiteral("R2"), QString(), QString());
  addGroup(c, QStringLiteral("R2"), QStringLiteral("R1"), QString(), QString());
  // Lower case "ex" and "p" still reach EXP, so type and class match without regard to case.
  addGroup(c, QStringLiteral("X6"), QString(), QStringLiteral("ex"), QStringLiteral("p"));
  showChart();
  const QList<QPair<const char*, const char*>> expected = {
      {"G-X1", "ASO"}, {"G-X2", "AS"}, {"G-X3", "A."}, {"G-X4", "A."}, {"G-X5", "A."}, {"G-A0", "G-X9"},
      {"G-X9", "G-COH"}, {"G-R1", "A."}, {"G-R2", "A."}, {"G-X6", "EXP"}};
  for (const auto& [key, parent] : expected) QCOMPARE(parentOf(QString::fromLatin1(key)), QString::fromLatin1(parent));
  // 18 fixed nodes, 26 demo groups and the 10 added make 54: no group is lost, not even one in the
  // ring, and none appears twice.
  QCOMPARE(keys().size(), 18 + 26 + 10);
}

void TestChart::listFollowsTheNode() {
  ChartFixture f;
  // The one asset group without a class. It hangs under AS in the tree, yet the list shows it for
  // AS and for ASO.
  addGroup(f.c(), QStringLiteral("X2"), QString(), QStringLiteral("AS"), QString());
  showChart();
  // A node to click, the "code|type" lines expected (G for a group, A for an account), and whether
  // each "new" entry is enabled.
  struct Case {
    const char* key;
    QStringList entries;
    bool newGroup, newAccount;
  };
  // A new account needs a group to belong to, so it is offered on the "G-" nodes only; a new group
  // is offered on all six.
  const QList<Case> cases = {
      {"ASO", {"PPE|G", "X2|G"}, true, false},  // every class but current, the empty one too
      {"AS", {"X2|G"}, true, false},             // only the type's groups without a class
      {"G-CASH", {"CIB|G", "COH|G"}, true, true},
      {"G-CIB", {"1020|A", "1021|A", "1022|A", "1023|A"}, true, true},
      {"A.", {}, true, false},
      {"EQ", {"CAP|G", "RE|G"}, true, false},
  };
  for (const Case& k : cases) {
    clickNode(QString::fromLatin1(k.key));
    QCOMPARE(listed(), k.entries);
    QCOMPARE(menu("mnuNewGroup")->isEnabled(), k.newGroup);
    QCOMPARE(menu("mnuNewAccount")->isEnabled(), k.newAccount);
  }
  // The loop ended on EQ, so the bank accounts are listed again. 1020 has the "m" picture and 1021
  // the plain one; a sub-group in the list has level3.
  clickNode(QStringLiteral("G-CIB"));
  QCOMPARE(masters::frmBuildAcct::iconOf(list()->topLevelItem(0)), QStringLiteral("level4m"));  // "MAS"
  QCOMPARE(masters::frmBuildAcct::iconOf(list()->topLevelItem(1)), QStringLiteral("level4"));
  clickNode(QStringLiteral("G-CASH"));
  QCOMPARE(masters::frmBuildAcct::iconOf(list()->topLevelItem(0)), QStringLiteral("level3"));
}

// Every header click flips the direction, on the same column or another.
void TestChart::columnClicksFlipTheOrder() {
  ChartFixture f;
  showChart();
  // The list starts ascending by code, 1020 to 1023, so the first click on column 0 must turn it
  // to descending.
  clickNode(QStringLiteral("G-CIB"));
  QHeaderView* header = list()->header();
  auto clickHeader = [&](int column) {
    // The header takes mouse events on its viewport, so the point is in viewport coordinates, 5
    // pixels into the section.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
  };
  clickHeader(0);
  QCOMPARE(listed().first(), QStringLiteral("1023|A"));
  clickHeader(0);
  QCOMPARE(listed().first(), QStringLiteral("1020|A"));
  // The click before left the order ascending. Changing to the title column flips it to descending
  // and does not start again at ascending.
  clickHeader(1);  // by title, descending
  QCOMPARE(list()->topLevelItem(0)->text(1), QStringLiteral("Cash in Banks"));
  clickNode(QStringLiteral("G-CIB"));  // a refreshed list keeps the order
  QCOMPARE(list()->topLevelItem(0)->text(1), QStringLiteral("Cash in Banks"));
}

// "New Group..." on "INR" proposes income / routine, fixed; the new group
// shows in the tree and the list at once.
void TestChart::newGroupTakesTheNodesTypeAndClass() {
  ChartFixture f;
  showChart();
  clickNode(QStringLiteral("INR"));
  // Answers the "file updated" message that the save raises while the dialog is still open.
  f.prompts.answer(forms::vbOK);
  QString type, cls;
  bool fixed = false;
  // The combo boxes are read here, as the dialog is gone by the time trigger() returns.
  whenModal([&](QWidget* w) {
    type = in<QComboBox>(w, "cboType")->currentText();
    cls = in<QComboBox>(w, "cboClass")->currentText();
    fixed = !in<QComboBox>(w, "cboType")->isEnabled() && !in<QComboBox>(w, "cboClass")->isEnabled();
    // Typed in lower case; the row and the node are looked up as REV2, so the code is stored in
    // upper case.
    typeInto(in<QLineEdit>(w, "txtCode"), QStringLiteral("rev2"));
    typeInto(in<QLineEdit>(w, "txtDescription"), QStringLiteral("Rental income"));
    clickIn(w, "cmdOpt_0");
  });
  menu("mnuNewGroup")->trigger();
  QCOMPARE(type, QStringLiteral("INCOME"));
  QCOMPARE(cls, QStringLiteral("ROUTINE"));
  QVERIFY(fixed);
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("GL Group file updated.")});
  // The proposed names INCOME and ROUTINE are stored as the codes IN and R, which put the node
  // under INR.
  QCOMPARE(f.scalar(QStringLiteral("SELECT Type || '/' || Class FROM GLGROUP WHERE GLGroup = 'REV2'")),
           QStringLiteral("IN/R"));
  QCOMPARE(parentOf(QStringLiteral("G-REV2")), QStringLiteral("INR"));
  QCOMPARE(listed(), QStringList({"REV|G", "REV2|G"}));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// F2 on a group makes a new account in it; the saved account is listed and
// a deleted one goes, without a click.
void TestChart::editorsRefreshTreeAndList() {
  ChartFixture f;
  showChart();
  clickNode(QStringLiteral("G-OINC"));
  // The list before the edit is the yardstick, so the test does not depend on which accounts the
  // demo group holds.
  const QStringList before = listed();
  f.prompts.answer(forms::vbOK);
  whenModal([&](QWidget* w) {
    QCOMPARE(in<QLineEdit>(w, "txtGroup")->text(), QStringLiteral("OINC"));
    typeInto(in<QLineEdit>(w, "txtAcctCode"), QStringLiteral("4999"));
    typeInto(in<QLineEdit>(w, "txtDescription"), QStringLiteral("Miscellaneous income"));
    clickIn(w, "cmdOpt_0");
  });
  QTest::keyClick(tree(), Qt::Key_F2);
  // 4999 sorts after the accounts already there, so it is expected at the end.
  QCOMPARE(listed(), before + QStringList{QStringLiteral("4999|A")});
  // Confirms the deletion. The double click below opens the account's editor, where the handler
  // presses Delete.
  f.prompts.answer(forms::vbYes);
  whenModal([&](QWidget* w) { clickIn(w, "cmdDelete"); });
  doubleClickEntry(QStringLiteral("4999"));
  QCOMPARE(listed(), before);
  ORV_VERIFY_PROMPTS(f.prompts);
}

// F3 finds an account through the pick list and shows it in its group; an
// account whose group has no node changes nothing.
void TestChart::searchShowsTheAccount() {
  ChartFixture f;
  // The group GONE is not in GLGROUP, so this account can be found by the search but has no node
  // to be shown under.
  f.c().Execute(QStringLiteral("INSERT INTO ACCTCODE (Code, Description, GLGroup, Mast_Dept, Type, Subsidiary)"
                               " VALUES ('9990', 'Zeta suspense', 'GONE', '', 'AS', 0)"));
  showChart();
  PickListSeen seen;
  auto pick = [&](const QString& text) { answerPickList(seen, PickAnswer::Select, text); };
  pick(QStringLiteral("Cash in Bank - L"));
  QTest::keyClick(tree(), Qt::Key_F3);
  QCOMPARE(masters::frmBuildAcct::keyOf(tree()->currentItem()), QStringLiteral("G-CIB"));
  QCOMPARE(list()->currentItem()->text(0), QStringLiteral("1023"));
  pick(QStringLiteral("Zeta"));
  // The pick list took the focus, so the chart is made active again and the tree focused before F3
  // is sent.
  QApplication::setActiveWindow(tree()->window());
  tree()->setFocus();
  QTest::keyClick(tree(), Qt::Key_F3);
  // Proves that the account was offered. The unchanged node and entry below then come from its
  // missing group, not from a search without a hit.
  QVERIFY(seen.lines.contains(QStringLiteral("Zeta suspense|9990")));
  QCOMPARE(masters::frmBuildAcct::keyOf(tree()->currentItem()), QStringLiteral("G-CIB"));
  QCOMPARE(list()->currentItem()->text(0), QStringLiteral("1023"));
}

// In the frame the chart's F2 and F3 win while it has the focus; F4 stays
// the frame's.
void TestChart::frameKeysGiveWayToTheChart() {
  // The main window's fixture takes the place of ChartFixture, so the scripted prompts are set up
  // by hand and the chart is unloaded by hand at the end.
  MainWindowFixture f;
  ScriptedPrompts prompts;
  ScriptedPrompts::Scope scope(prompts);
  // Registers the chart's openers before the frame's menu entry is used to open it.
  subsystems::register_masters_accounts_setup();
  app::frmMain& m = f.show(QStringLiteral("E0001"));
  m.Menu(QStringLiteral("mnuFileAccounts"))->trigger();
  QCOMPARE(childWindows(m, QStringLiteral("frmBuildAcct")).size(), 1);
  // The first click also activates the window, which shows every account;
  // the node's list comes with the next click.
  clickNode(QStringLiteral("G-COH"));
  QTRY_VERIFY(tree()->hasFocus());
  QTest::qWait(50);
  clickNode(QStringLiteral("G-COH"));
  QVERIFY(menu("mnuNewAccount")->isEnabled());
  QString group, caption;
  // Waits for the account editor by name. The group it shows tells that F2 went to the chart with
  // the clicked node.
  whenModalNamed(QStringLiteral("frmBuildAcct_2"), [&](QWidget* w) {
    group = in<QLineEdit>(w, "txtGroup")->text();
    clickIn(w, "cmdOpt_1");
  });
  QTest::keyClick(tree(), Qt::Key_F2);
  QCOMPARE(group, QStringLiteral("COH"));
  // Back from a dialog the user clicks into the chart again.
  auto focusTree = [&] {
    QApplication::setActiveWindow(m.window());
    tree()->setFocus();
    QTRY_VERIFY(tree()->hasFocus());
  };
  focusTree();
  whenModal([&](QWidget* w) {
    caption = w->windowTitle();
    QTest::keyClick(w, Qt::Key_Escape);
  });
  QTest::keyClick(tree(), Qt::Key_F3);
  QCOMPARE(caption, QStringLiteral("Account Codes"));
  focusTree();
  QTest::keyClick(tree(), Qt::Key_F4);
  // The single name also shows that the earlier F2 and F3 opened none of the forms recorded here.
  QCOMPARE(f.opened, QStringList{QStringLiteral("frmGeneral")});
  chart().Unload();
  ORV_VERIFY_PROMPTS(prompts);
}

// The entry forms' modal chart: the frame's copy closes first.
void TestChart::modalEntryClosesTheFramesCopy() {
  ChartFixture f;
  showChart();
  // A QPointer becomes null when its widget is deleted, so the check below proves that the first
  // window was destroyed and not merely hidden.
  QPointer<QWidget> frameCopy = chart().window();
  bool dialog = false;
  int accounts = 0;
  whenModal([&](QWidget* w) {
    dialog = qobject_cast<QDialog*>(w) != nullptr && w->objectName() == QStringLiteral("frmBuildAcct");
    // list() reaches the chart through its one shared instance, which by now is the modal copy; it
    // again starts with all 77 accounts.
    accounts = list()->topLevelItemCount();
    w->close();
  });
  subsystems::register_masters_accounts_setup();
  QVERIFY(app::openForm(QStringLiteral("frmBuildAcct.Modal"), nullptr));
  QVERIFY(frameCopy.isNull());
  QVERIFY(dialog);
  QCOMPARE(accounts, 77);
  QVERIFY(!chart().IsLoaded());
  // Takes both openers out again so that they do not outlast this test.
  app::unregisterFormOpener(QStringLiteral("frmBuildAcct"));
  app::unregisterFormOpener(QStringLiteral("frmBuildAcct.Modal"));
}

// Without "COA" the chart browses and prints, and edits nothing.
void TestChart::readOnlyWithoutTheRight() {
  ChartFixture f(kClerk);
  QStringList entries;
  QString opened;
  whenModal([&](QWidget* w) {
    clickNode(QStringLiteral("G-COH"));
    entries = listed();
    QVERIFY(!menu("mnuNewGroup")->isEnabled());
    QVERIFY(!menu("mnuNewAccount")->isEnabled());
    // F2, a double click and the menu entry would each open an editor for a user with the right.
    // The chart still being the active modal widget afterwards shows that none did.
    QTest::keyClick(tree(), Qt::Key_F2);
    doubleClickEntry(QStringLiteral("1010"));
    menu("mnuNewGroup")->trigger();
    opened = QApplication::activeModalWidget()->objectName();
    w->close();
  });
  chart().ShowModally();
  QCOMPARE(entries, QStringList({"1010|A", "1015|A"}));
  QCOMPARE(opened, QStringLiteral("frmBuildAcct"));
  QVERIFY(f.prompts.seen().isEmpty());
}

// Each chart report opens on the demo with the three values and shows
// what it is for.
void TestChart::reportsOnTheDemo() {
  ChartFixture f;
  // Serves as the application folder: the reports are looked for in its "Reports" subfolder, where
  // the three files are copied.
  QTemporaryDir dir;
  QDir().mkpath(dir.filePath(QStringLiteral("Reports")));
  for (const char* file : {"AcctCodesList.rpt", "AcctCodes.rpt", "AcctCodesIncome.rpt"})
    QVERIFY(QFile::copy(QStringLiteral(ORV_REPORTS_DIR "/") + QString::fromLatin1(file),
                        dir.filePath(QStringLiteral("Reports/")) + QString::fromLatin1(file)));
  ui::ReportContext context;
  context.applicationFolder = dir.path();
  ui::setReportContext(context);
  showChart();
  // Counted from the demo itself, so the totals expected in the income report follow the data.
  const QString income = f.scalar(QStringLiteral("SELECT COUNT(*) FROM ACCTCODE WHERE Type = 'IN'"));
  const QString expense = f.scalar(QStringLiteral("SELECT COUNT(*) FROM ACCTCODE WHERE Type = 'EX'"));
  struct Case {
    const char* entry;
    QStringList shows;
    QStringList hides;
  };
  const QList<Case> cases = {
      {"mnuPrintList", {"Chart of Accounts", "1010", "Doctors' Fees Payable", "77 accounts"}, {}},
      {"mnuPrint", {"[CASH] CASH AND CASH EQUIVALENTS", "[COH] CASH ON HAND", "26 groups, 77 accounts"}, {}},
      {"mnuPrintIncome", {"INCOME", "EXPENSE", "Room and Board", income + QStringLiteral(" income accounts"),
                          expense + QStringLiteral(" expense accounts")}, {"Cash on Hand - Cashier"}},
  };
  for (const Case& k : cases) {
    QString text, caption;
    QVariantList values;
    whenViewerShown([&](QDialog& v) {
      caption = v.windowTitle();
      reports::Report* r = ui::CurrentReport();
      for (int i = 0; i < r->parameterCount(); ++i) values << r->parameterValue(i);
      // Lays the report out on the test's connection and gathers the text of all pages, so a match
      // may be on any page.
      const reports::Document doc = reports::layoutReport(*r, f.c());
      for (int p = 0; p < doc.pageCount(); ++p) text += doc.pageText(p) + u'\n';
    });
    menu(k.entry)->trigger();
    QCOMPARE(caption, QStringLiteral("Account Codes"));
    QCOMPARE(values, QVariantList({app::Company, app::Address1, QStringLiteral("Acct")}));
    for (const QString& s : k.shows) QVERIFY2(text.contains(s), qPrintable(QString::fromLatin1(k.entry) + u' ' + s));
    for (const QString& s : k.hides) QVERIFY2(!text.contains(s), qPrintable(QString::fromLatin1(k.entry) + u' ' + s));
  }
  // The report is released and the context reset while the folder and the database still exist;
  // neither may be left pointing at them for the next test.
  ui::ReleaseCurrentReport();
  ui::setReportContext(ui::ReportContext());
  ORV_VERIFY_PROMPTS(f.prompts);
}

// The application folder is empty, so each print entry must end in a "File not found" message and
// leave the chart loaded.
void TestChart::missingReportKeepsTheWindow() {
  ChartFixture f;
  QTemporaryDir dir;
  ui::ReportContext context;
  context.applicationFolder = dir.path();
  ui::setReportContext(context);
  showChart();
  for (const char* entry : {"mnuPrintList", "mnuPrint", "mnuPrintIncome"}) {
    // One answer for each entry, as each raises its own message.
    f.prompts.answer(forms::vbOK);
    menu(entry)->trigger();
    QCOMPARE(f.prompts.last().title, QStringLiteral("Application Error"));
    QVERIFY(f.prompts.last().text.startsWith(QStringLiteral("File not found. ")));
    QVERIFY(chart().IsLoaded());
  }
  ui::setReportContext(ui::ReportContext());
  ORV_VERIFY_PROMPTS(f.prompts);
}

// The moc include has to stay below the class, since a Q_OBJECT class declared in a source file
// gets its meta-object code from there.
ORV_TEST_CLASS(TestChart)
#include "tst_chart.moc"
