#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QVBoxLayout>
#include <QtTest>

#include "MainWindowSupport.h"
#include "ScriptedPrompts.h"
#include "TestMain.h"
#include "app/frmCenter.h"
#include "platform/forms/Form.h"

using namespace orv;
using namespace orv::app;
using test::MainWindowFixture;
using test::ScriptedPrompts;

namespace {

// Buttons and menu entries whose state depends on the employee's rights. The order counts:
// enabledOf() keeps it, and the results are compared as whole lists.
const QStringList kGoverned = {
    QStringLiteral("cmdAP"),         QStringLiteral("cmdCDB"),          QStringLiteral("cmdAR"),
    QStringLiteral("cmdCRB"),        QStringLiteral("cmdJV"),           QStringLiteral("cmdGL"),
    QStringLiteral("cmdHospital"),   QStringLiteral("mnuAP"),           QStringLiteral("mnuCDB"),
    QStringLiteral("mnuAR"),         QStringLiteral("mnuCRB"),          QStringLiteral("mnuJV"),
    QStringLiteral("mnuGL"),         QStringLiteral("mnuFileAccounts"), QStringLiteral("mnuFilePeriod"),
    QStringLiteral("mnuFileDepartment"), QStringLiteral("mnuFileVendors"), QStringLiteral("mnuFileEquity"),
    QStringLiteral("mnuPayroll"),    QStringLiteral("mnuLinkInvClassification")};

// The prefix picks the lookup: "cmdAP" is asked for as a button, "mnuAP" as a menu entry. The
// result is dereferenced unchecked, so a name must exist in the frame.
bool isEnabled(frmMain& m, const QString& name) {
  if (name.startsWith(QStringLiteral("cmd"))) return m.Button(name)->isEnabled();
  return m.Menu(name)->isEnabled();
}

// Filters without reordering, so an expected list has to name its entries in the order of the
// names passed in.
QStringList enabledOf(frmMain& m, const QStringList& names) {
  QStringList out;
  for (const QString& n : names)
    if (isEnabled(m, n)) out << n;
  return out;
}

// A stand-in book window: a child window of the frame that notes the book
// it was loaded for, as the book windows read the open-book globals.
class StandInBook : public forms::Form {
 public:
  explicit StandInBook(const QString& name) : Form(name) {}
  // One entry per Form_Load, so the length tells a reload from a window that was merely brought
  // forward.
  QStringList loads;

 protected:
  QWidget* createWindow(QWidget*) override {
    auto* w = new QWidget;
    frmMain::AddChild(w);
    return w;
  }
  void buildControls(QWidget*) override {}
  void Form_Load() override {
    // The globals are read at load time only. A caller must set them before opening the window,
    // and a later change shows up only after another load.
    loads << BookCode;
    window()->setWindowTitle(BookTitle);
  }
};

// A stand-in chart of accounts: a child window of the frame with keys of
// its own, F2 (a menu entry's) and F3 (a shortcut's).
class StandInChart : public forms::Form {
 public:
  StandInChart() : Form(QStringLiteral("frmBuildAcct")) {}
  // How often each of the chart's own keys fired. A press that went to the frame instead leaves
  // them unchanged.
  int f2 = 0, f3 = 0;

 protected:
  QWidget* createWindow(QWidget*) override {
    auto* w = new QWidget;
    frmMain::AddChild(w);
    return w;
  }
  void buildControls(QWidget* w) override {
    auto* layout = new QVBoxLayout(w);
    // Gives the window something that can hold the focus, which decides whether the chart or the
    // frame gets a key.
    auto* field = new QLineEdit(w);
    field->setObjectName(QStringLiteral("txtAccount"));
    layout->addWidget(field);
    auto* find = new QAction(QStringLiteral("Find"), w);
    find->setShortcut(QKeySequence(Qt::Key_F2));
    // A QAction's shortcut works only once the action belongs to a widget; without this line F2
    // would never reach the chart.
    w->addAction(find);
    on(find, &QAction::triggered, QStringLiteral("mnuFind_Click"), [this] { ++f2; });
    auto* next = new QShortcut(QKeySequence(Qt::Key_F3), w);
    on(next, &QShortcut::activated, QStringLiteral("mnuNext_Click"), [this] { ++f3; });
  }
};

// Records the keys that reach the frame window.
class KeySpy : public QObject {
 public:
  // The watched widget becomes the parent, so a spy on the stack must be destroyed before that
  // widget, or the widget would delete it too.
  explicit KeySpy(QWidget* w) : QObject(w) { w->installEventFilter(this); }
  QString keys;
  bool eventFilter(QObject*, QEvent* e) override {
    // Only text is gathered, so keys that type nothing, such as F2, add nothing to the string.
    if (e->type() == QEvent::KeyPress) keys += static_cast<QKeyEvent*>(e)->text();
    // False lets the event carry on to the window, so watching does not change what the keys do.
    return false;
  }
};

}  // namespace

// QtTest runs the private slots in the order declared here and feeds a test from the slot of the
// same name ending in _data, once per row.
class TestMainWindow : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void captionsAndTexts();
  void rightsDecideEntries_data();
  void rightsDecideEntries();
  void entryWithoutItsFormIsDisabled();
  void hospitalUploadsFollowsTheButton();
  void entriesByHospitalSettings_data();
  void entriesByHospitalSettings();
  void menuEntriesOpenTheirForms();
  void bookButtonsSetTheGlobalsAndReloadTheSharedWindow();
  void openBookComesToTheFrontRestored();
  void thePictureFollowsTheFrameAndStaysBehind();
  void childWindowKeysComeBeforeTheFrames();
  void buttonRowDropsTheApostrophe();
  void quitAsksFirst();
};

void TestMainWindow::captionsAndTexts() {
  MainWindowFixture f;
  frmMain& m = f.show(QStringLiteral("E0001"));
  QCOMPARE(m.window()->windowTitle(), QStringLiteral("HALVEX Accounting Version: 8.0 rev4.106"));
  // Only the first number stands before "rev", followed by a fixed ".0"; the other two come after
  // it. So 8, 4, 106 gives "8.0 rev4.106", not "8.4".
  QCOMPARE(frmMain::VersionText(8, 4, 106), QStringLiteral("8.0 rev4.106"));
  QCOMPARE(frmMain::VersionText(10, 0, 7), QStringLiteral("10.0 rev0.7"));
  QCOMPARE(m.Panel(3)->text(), QStringLiteral("ACCOUNTING"));
  QCOMPARE(m.Panel(4)->text(), QStringLiteral("8.0 rev4.106"));
  QCOMPARE(m.control<QLabel>(QStringLiteral("lblCompany"))->text(), QStringLiteral("St. Raphael General Hospital"));

  // The rows are in the expected screen order, since the loop below also checks that each button
  // lies to the right of the one before.
  const struct {
    const char *name, *caption, *tooltip;
  } buttons[] = {{"cmdAP", "A/P", "Accounts Payable Book"},   {"cmdCDB", "CDB", "Cash Disbursement Book"},
                 {"cmdAR", "A/R", "Accounts Receivable Book"}, {"cmdCRB", "CRB", "Cash Receipts Book"},
                 {"cmdJV", "JV", "Journal Voucher Book"},      {"cmdHospital", "Hospital", "Hospital Uploads"},
                 {"cmdGL", "GL", "General Ledger"},            {"cmdQuit", "E&xit", "Exit Accounting Program"}};
  // Starts below zero so that a first button at x = 0 still passes the "greater than" check.
  int x = -1;
  for (const auto& b : buttons) {
    QPushButton* button = m.Button(QString::fromLatin1(b.name));
    QVERIFY2(button, b.name);
    QCOMPARE(button->text(), QString::fromLatin1(b.caption));
    QCOMPARE(button->toolTip(), QString::fromLatin1(b.tooltip));
    // All buttons are measured against cmdAP, so changing the size of one means changing the whole
    // row.
    QCOMPARE(button->size(), m.Button(QStringLiteral("cmdAP"))->size());
    QVERIFY(button->x() > x);  // left to right
    x = button->x();
  }

  // Both menus in order, with captions and shortcuts ("-" a separator).
  auto listing = [](QMenu* menu) {
    QStringList out;
    // actions() also returns hidden entries, so the lists below hold whatever the hospital
    // settings show or hide. An entry with a key reads like "Hospital Uploads F7", one without it
    // is the bare caption.
    for (QAction* a : menu->actions())
      out << (a->isSeparator() ? QStringLiteral("-")
                               : a->text() + (a->shortcut().isEmpty() ? QString() : u' ' + a->shortcut().toString()));
    return out;
  };
  // The cast is unchecked and relies on the frame's window being a QMainWindow.
  auto* bar = static_cast<QMainWindow*>(m.window())->menuBar();
  QCOMPARE(bar->actions().at(0)->text(), QStringLiteral("&Books"));
  QCOMPARE(bar->actions().at(1)->text(), QStringLiteral("&File Maintenance"));
  QCOMPARE(listing(m.control<QMenu>(QStringLiteral("mnuBooks"))),
           QStringList({"Accounts &Payable Book F2", "Cash &Disbursement Book F3", "&Cash Receipts Book F4",
                        "Accounts &Receivable Book F5", "&Journal Voucher Book F6", "Hospital Uploads F7", "-",
                        "&General Ledger F8", "-", "&Exit"}));
  QCOMPARE(listing(m.control<QMenu>(QStringLiteral("mnuFile"))),
           QStringList({"Chart of &Accounts", "&Cost Centers", "&Departments", "&Periods", "&Fiscal Years",
                        "&Vendors", "&Terms", "&Payable Type", "&Bank Accounts", "&Equity", "Ta&x Account Codes",
                        "Petty Cash", "-", "Hospital Links", "-", "&Program Settings", "&User Settings"}));
  QCOMPARE(listing(m.control<QMenu>(QStringLiteral("mnuLink"))),
           QStringList({"Payroll Links", "&A.R. Company Codes", "A/R Company &File", "AR &Code File", "&Revenue Codes", "Revenue &Income Codes", "&Suppliers",
                        "Suppliers (Fixed Assets)", "D&octors", "Depository Banks", "Inventory &Locations",
                        "Inventory Classification", "Inventory Classification/Locations", "Fixed Asset Departments",
                        "Fixed Asset Categories", "Charge Slip Suffix", "Cards"}));

  // The picture window inside the frame.
  QCOMPARE(test::childWindows(m, QStringLiteral("frmCenter")).size(), 1);
  QCOMPARE(forms::instance<frmCenter>().control<QLabel>(QStringLiteral("Label1"))->text(),
           QStringLiteral("drovik-HALVEX"));
}

// The enabled column is the complete expected list, so an entry enabled by mistake fails a row
// just as a missing one does.
void TestMainWindow::rightsDecideEntries_data() {
  QTest::addColumn<QString>("employee");
  QTest::addColumn<QStringList>("enabled");
  QTest::newRow("every right") << QStringLiteral("E0001") << kGoverned;
  // One right covers both ways into a book: the button and the menu entry of the same name go
  // together.
  QTest::newRow("payables clerk") << QStringLiteral("E0002")
                                  << QStringList({QStringLiteral("cmdAP"), QStringLiteral("mnuAP")});
  // An employee without any rights rows gets none of the governed entries; absence means disabled.
  QTest::newRow("no rights rows") << QStringLiteral("E0099") << QStringList();
}

// The entries checked after the comparison must be enabled in all three rows, even for E0099, who
// has no rights.
void TestMainWindow::rightsDecideEntries() {
  QFETCH(QString, employee);
  QFETCH(QStringList, enabled);
  MainWindowFixture f;
  frmMain& m = f.show(employee);
  QCOMPARE(enabledOf(m, kGoverned), enabled);
  // Not governed by rights.
  QVERIFY(m.Menu(QStringLiteral("mnuLinkAR"))->isEnabled());
  QVERIFY(m.Menu(QStringLiteral("mnuLinkCompanyAR"))->isEnabled());
  QVERIFY(m.Menu(QStringLiteral("mnuLinkARCode"))->isEnabled());
  QVERIFY(m.Menu(QStringLiteral("mnuLinkRevenue"))->isEnabled());
  QVERIFY(m.Menu(QStringLiteral("mnuUserSettings"))->isEnabled());
  QVERIFY(m.Button(QStringLiteral("cmdQuit"))->isEnabled());
}

// Until a later part of the program registers a form, its entries stay
// disabled, whatever the rights say.
void TestMainWindow::entryWithoutItsFormIsDisabled() {
  MainWindowFixture f;
  // Taken away before the frame is shown. E0001 holds every right, so a disabled entry here can
  // only come from the missing opener.
  unregisterFormOpener(QStringLiteral("frmGL"));
  unregisterFormOpener(QStringLiteral("frmBuildTerms"));
  frmMain& m = f.show(QStringLiteral("E0001"));
  QVERIFY(!m.Button(QStringLiteral("cmdGL"))->isEnabled());
  QVERIFY(!m.Menu(QStringLiteral("mnuGL"))->isEnabled());
  QVERIFY(!m.Menu(QStringLiteral("mnuFileTerms"))->isEnabled());
  QVERIFY(!m.Menu(QStringLiteral("mnuFileSettings"))->isEnabled());  // the settings form is not there yet
  // The counterpart: frmAP still has its opener, so the loss of one form does not touch the
  // entries of another.
  QVERIFY(m.Button(QStringLiteral("cmdAP"))->isEnabled());
}

// The inner block ends the first fixture before the second one starts, so two frames never exist
// side by side.
void TestMainWindow::hospitalUploadsFollowsTheButton() {
  {
    MainWindowFixture f;
    frmMain& m = f.show(QStringLiteral("E0002"));  // no HLINK
    QVERIFY(!m.Button(QStringLiteral("cmdHospital"))->isEnabled());
    QTest::keyClick(m.window(), Qt::Key_F7);
    QTest::keyClick(m.window(), Qt::Key_F8);  // disabled with its button
    QVERIFY(f.opened.isEmpty());
    // Shows that keys do reach the frame. Without this press the empty list above could just mean
    // that no key arrived.
    QTest::keyClick(m.window(), Qt::Key_F2);
    QCOMPARE(f.opened, QStringList({QStringLiteral("frmAP")}));
  }
  MainWindowFixture f;
  frmMain& m = f.show(QStringLiteral("E0001"));
  // Sets the global and keeps a copy in one statement. JV stands for a book already open, so an
  // upload that overwrote the code would be noticed.
  const QString bookCode = BookCode = QStringLiteral("JV");
  QTest::keyClick(m.window(), Qt::Key_F7);
  QCOMPARE(f.opened, QStringList({QStringLiteral("frmDataImport")}));
  QCOMPARE(BookCode, bookCode);  // the upload leaves the open book alone
}

// The first four columns are written to the database, the last four are what the menus should then
// show.
void TestMainWindow::entriesByHospitalSettings_data() {
  QTest::addColumn<QString>("client");
  QTest::addColumn<QString>("yearType");
  QTest::addColumn<bool>("cardLink");
  QTest::addColumn<QString>("apSwitches");
  QTest::addColumn<bool>("departments");
  QTest::addColumn<bool>("fiscalYears");
  QTest::addColumn<bool>("termsAndTypes");
  QTest::addColumn<bool>("incomeCodes");
  // The only row that expects the department, fiscal year, terms and payable type entries to be
  // visible. The year type counts although it is in small letters.
  QTest::newRow("TORBA, fiscal in small letters") << "TORBA" << "fiscal" << true << "Y" << true << true << true << false;
  QTest::newRow("client in small letters, calendar, no CardLink")
      << "torba" << "CALENDAR" << false << "N" << false << false << false << false;
  QTest::newRow("the client edition of the income codes") << "QEV" << "CALENDAR" << true << "N" << false << false << false
                                                           << true;
  // Differs from the row before only in the case of the client code: "QEV" shows the income codes,
  // "qev" does not, so this match is case-sensitive.
  QTest::newRow("its code in small letters") << "qev" << "CALENDAR" << true << "N" << false << false << false << false;
}

void TestMainWindow::entriesByHospitalSettings() {
  QFETCH(QString, client);
  QFETCH(QString, yearType);
  QFETCH(bool, cardLink);
  QFETCH(QString, apSwitches);
  QFETCH(bool, departments);
  QFETCH(bool, fiscalYears);
  QFETCH(bool, termsAndTypes);
  QFETCH(bool, incomeCodes);
  MainWindowFixture f;
  // All of this must be in the tables before show(), as nothing here reloads the parameters
  // afterwards.
  f.db->Execute(QStringLiteral("UPDATE SYS SET Client = ?, YearType = ?"), db::Params{client, yearType});
  // One value sets both switches, which is why a single expected column serves the terms and the
  // payable type entries.
  f.db->Execute(QStringLiteral("UPDATE PARAMETERS SET ParamValue = ? WHERE Code IN ('ENABLETERMSENTRYINAP', "
                               "'ENABLEPAYABLETYPEENTRYINAP')"),
                db::Params{apSwitches});
  // The card entry depends on whether the table exists, not on its rows. The next row expects the
  // entry enabled again, so it relies on a new fixture bringing the table back.
  if (!cardLink) f.db->Execute(QStringLiteral("DROP TABLE CardLink"));
  frmMain& m = f.show(QStringLiteral("E0001"));
  // isVisible() on an action is the entry's own setting, so the menu need not be open for these
  // checks.
  QCOMPARE(m.Menu(QStringLiteral("mnuFileDept"))->isVisible(), departments);
  QCOMPARE(m.Menu(QStringLiteral("mnuFiscalYears"))->isVisible(), fiscalYears);
  QCOMPARE(m.Menu(QStringLiteral("mnuFileTerms"))->isVisible(), termsAndTypes);
  QCOMPARE(m.Menu(QStringLiteral("mnuFilePayable"))->isVisible(), termsAndTypes);
  QVERIFY(m.Menu(QStringLiteral("mnuLinkCards"))->isVisible());  // greyed, not hidden
  QCOMPARE(m.Menu(QStringLiteral("mnuLinkCards"))->isEnabled(), cardLink);
  // The client edition's income codes; the revenue codes for every client.
  QCOMPARE(m.Menu(QStringLiteral("mnuLinkRevenueQEV"))->isVisible(), incomeCodes);
  QVERIFY(m.Menu(QStringLiteral("mnuLinkRevenue"))->isVisible());
  // Both entries are triggered to show that they lead to different forms although their names
  // differ only by the suffix.
  if (incomeCodes) {
    m.Menu(QStringLiteral("mnuLinkRevenueQEV"))->trigger();
    m.Menu(QStringLiteral("mnuLinkRevenue"))->trigger();
    QCOMPARE(f.opened, QStringList({"frmRevenueCodesQEV", "frmRevenueCodes"}));
  }
}

void TestMainWindow::menuEntriesOpenTheirForms() {
  MainWindowFixture f;
  frmMain& m = f.show(QStringLiteral("E0001"));
  m.Menu(QStringLiteral("mnuFileAccounts"))->trigger();
  m.Menu(QStringLiteral("mnuLinkRevenue"))->trigger();
  m.Menu(QStringLiteral("mnuLinkCompanyAR"))->trigger();
  m.Menu(QStringLiteral("mnuLinkARCode"))->trigger();
  m.Menu(QStringLiteral("mnuBuildFixedAssetCategory"))->trigger();  // demo link "CAT": major categories
  f.db->Execute(QStringLiteral("UPDATE PARAMETERS SET ParamValue = 'ACC' WHERE Code = 'FIXEDASSETCODELINK'"));
  // The changed row alone is not enough; the parameters have to be loaded again before the frame
  // sees "ACC".
  Parameters().LoadParameters();
  // The same entry now opens the other form, so the choice is made at each trigger and not once
  // when the frame is shown.
  m.Menu(QStringLiteral("mnuBuildFixedAssetCategory"))->trigger();
  m.Menu(QStringLiteral("mnuFileDept"))->trigger();  // opens nothing
  // Seven triggers but six names: mnuFileDept adds none. The list is in the order of the triggers.
  QCOMPARE(f.opened, QStringList({"frmBuildAcct", "frmRevenueCodes", "frmBuildCompanyAR", "frmBuildAR",
                                  "frmBuildFixedAssetMajorCategory",
                                  "frmBuildFixedAssetCategory"}));
}

// A/R while the CR book is open loads the shared book window again for the
// AR book; A/P while the AP window is open does not load it again.
void TestMainWindow::bookButtonsSetTheGlobalsAndReloadTheSharedWindow() {
  MainWindowFixture f;
  // The openers below hold these by reference, so they must live as long as anything can still
  // open the forms.
  StandInBook general(QStringLiteral("frmGeneral")), ap(QStringLiteral("frmAP"));
  // Registering a name again replaces the fixture's opener, so frmGeneral and frmAP no longer turn
  // up in f.opened; the loads lists are checked instead.
  registerFormOpener(QStringLiteral("frmGeneral"), [&](QWidget* frame) { general.Show(frame); });
  registerFormOpener(QStringLiteral("frmAP"), [&](QWidget* frame) { ap.Show(frame); });
  frmMain& m = f.show(QStringLiteral("E0001"));

  test::click(m.Button(QStringLiteral("cmdCRB")));
  // The book's code and its table are different strings: cmdCRB sets BookCode to "CR" and
  // BookTable to "CRB".
  QCOMPARE(general.loads, QStringList({QStringLiteral("CR")}));
  QCOMPARE(general.window()->windowTitle(), QStringLiteral("Cash Receipts Book"));
  QCOMPARE(BookTable, QStringLiteral("CRB"));

  // Emptied so that the comparison with glperiod below proves that the click filled it in again.
  SelectedPeriod.clear();
  test::click(m.Button(QStringLiteral("cmdAR")));
  // A second load in the same window: the list grows to CR, AR while the count of child windows
  // stays at one.
  QCOMPARE(general.loads, QStringList({QStringLiteral("CR"), QStringLiteral("AR")}));
  QCOMPARE(test::childWindows(m, QStringLiteral("frmGeneral")).size(), 1);
  QCOMPARE(general.window()->windowTitle(), QStringLiteral("Accounts Receivable Book"));
  QCOMPARE(BookTable, QStringLiteral("AR"));
  QCOMPARE(BookDetailTable, QStringLiteral("ARDT"));
  QCOMPARE(BookPeriod, glperiod);
  QCOMPARE(SelectedPeriod, glperiod);

  QTest::keyClick(m.window(), Qt::Key_F6);  // the JV book through its menu entry
  QCOMPARE(general.loads.last(), QStringLiteral("JV"));
  // The global title has the plural "Vouchers", the button's tooltip the singular; the two texts
  // are separate.
  QCOMPARE(BookTitle, QStringLiteral("Journal Vouchers Book"));

  test::click(m.Button(QStringLiteral("cmdAP")));
  // The second click finds the AP window open for the same book, so loads must still hold a single
  // entry.
  test::click(m.Button(QStringLiteral("cmdAP")));
  QCOMPARE(ap.loads, QStringList({QStringLiteral("AP")}));
  QCOMPARE(test::childWindows(m, QStringLiteral("frmAP")).size(), 1);
  QCOMPARE(BookCode, QStringLiteral("AP"));
  QCOMPARE(BookTitle, QStringLiteral("Accounts Payable"));
  QCOMPARE(BookDetailTable, QStringLiteral("APDT"));
  // Payables run on their own period, APPERIOD, where the receivables book above took glperiod.
  QCOMPARE(BookPeriod, APPERIOD);
  QCOMPARE(test::childWindows(m, QStringLiteral("frmGeneral")).size(), 1);  // other books stay open
  // Unloading the frame has to unload the books still open in it, both the shared window and AP.
  m.Unload();
  QVERIFY(!general.IsLoaded());
  QVERIFY(!ap.IsLoaded());
}

// A/P while the AP window is open behind another book, or minimised, makes
// it the active child window again, restored.
void TestMainWindow::openBookComesToTheFrontRestored() {
  MainWindowFixture f;
  StandInBook ap(QStringLiteral("frmAP")), gl(QStringLiteral("frmGL"));
  registerFormOpener(QStringLiteral("frmAP"), [&](QWidget* frame) { ap.Show(frame); });
  registerFormOpener(QStringLiteral("frmGL"), [&](QWidget* frame) { gl.Show(frame); });
  frmMain& m = f.show(QStringLiteral("E0001"));
  QMdiArea* area = m.MdiArea();

  test::click(m.Button(QStringLiteral("cmdAP")));
  // value(0) gives null for an empty list, so a window that did not open fails the next check
  // instead of crashing the test.
  QMdiSubWindow* apWindow = test::childWindows(m, QStringLiteral("frmAP")).value(0);
  QVERIFY(apWindow);
  test::click(m.Button(QStringLiteral("cmdGL")));
  QMdiSubWindow* glWindow = test::childWindows(m, QStringLiteral("frmGL")).value(0);
  QCOMPARE(area->activeSubWindow(), glWindow);

  test::click(m.Button(QStringLiteral("cmdAP")));  // behind the ledger
  QCOMPARE(area->activeSubWindow(), apWindow);
  QVERIFY(!apWindow->isMinimized());

  apWindow->showMinimized();
  // Moves the ledger to the front first, so the F2 that follows has to activate the AP window as
  // well as restore it.
  QTest::keyClick(m.window(), Qt::Key_F8);
  QCOMPARE(area->activeSubWindow(), glWindow);
  QTest::keyClick(m.window(), Qt::Key_F2);  // minimised
  QCOMPARE(area->activeSubWindow(), apWindow);
  QVERIFY(!apWindow->isMinimized());
  QVERIFY(apWindow->isVisible());
  // Three openings of A/P, one load: bringing a window back must not run Form_Load again, which
  // would reset what the user was doing.
  QCOMPARE(ap.loads, QStringList({QStringLiteral("AP")}));
  QCOMPARE(test::childWindows(m, QStringLiteral("frmAP")).size(), 1);
}

// The picture stays centred across the work area when the frame grows (as
// maximising does), and stays behind the book windows when another child
// closes: the window under it becomes the active one again.
void TestMainWindow::thePictureFollowsTheFrameAndStaysBehind() {
  MainWindowFixture f;
  StandInBook ap(QStringLiteral("frmAP")), gl(QStringLiteral("frmGL"));
  registerFormOpener(QStringLiteral("frmAP"), [&](QWidget* frame) { ap.Show(frame); });
  registerFormOpener(QStringLiteral("frmGL"), [&](QWidget* frame) { gl.Show(frame); });
  frmMain& m = f.show(QStringLiteral("E0001"));
  QMdiArea* area = m.MdiArea();
  QMdiSubWindow* picture = test::childWindows(m, QStringLiteral("frmCenter")).value(0);
  QVERIFY(picture);
  // Centred applies across only; vertically the picture just has to fit in the viewport. One pixel
  // is allowed for integer rounding: a picture 400 wide at x = 250 spans 250 to 649, so its centre
  // is 449, while half of a 900 wide viewport is 450.
  const auto centred = [&] {
    return qAbs(picture->geometry().center().x() - area->viewport()->width() / 2) <= 1 && picture->y() >= 0 &&
           picture->geometry().bottom() < area->viewport()->height();
  };
  m.window()->resize(900, 700);
  // Retried, because the new layout may arrive only with later events.
  QTRY_VERIFY(centred());
  m.window()->resize(1400, 1000);
  QTRY_VERIFY(centred());

  test::click(m.Button(QStringLiteral("cmdAP")));
  QMdiSubWindow* apWindow = test::childWindows(m, QStringLiteral("frmAP")).value(0);
  QVERIFY(apWindow);
  // The two must overlap, or it would make no visible difference which one lies in front.
  apWindow->move(picture->pos());  // over the picture
  test::click(m.Button(QStringLiteral("cmdGL")));
  QMdiSubWindow* glWindow = test::childWindows(m, QStringLiteral("frmGL")).value(0);
  QVERIFY(glWindow);
  // Closing the active child makes the MDI area choose another one, the moment at which the
  // picture could come forward.
  glWindow->close();
  QCoreApplication::processEvents();
  QTRY_COMPARE(area->activeSubWindow(), apWindow);
  const auto stacked = [&] { return area->subWindowList(QMdiArea::StackingOrder); };  // painted in this order
  // The stacking list runs from bottom to top, so the smaller index is the window further back.
  QTRY_VERIFY(stacked().indexOf(picture) < stacked().indexOf(apWindow));
}

// F2 to F8 are the frame's keys everywhere, but while the focus is in a
// child window that has a key of its own, that key is the child's (two
// shortcuts for one key would fire neither).
void TestMainWindow::childWindowKeysComeBeforeTheFrames() {
  MainWindowFixture f;
  StandInChart chart;
  registerFormOpener(QStringLiteral("frmBuildAcct"), [&](QWidget* frame) { chart.Show(frame); });
  frmMain& m = f.show(QStringLiteral("E0001"));
  m.Menu(QStringLiteral("mnuFileAccounts"))->trigger();
  QWidget* field = chart.control(QStringLiteral("txtAccount"));
  QVERIFY(field);
  field->setFocus();
  // The frame gives way according to the focus, so no key may be sent before the focus has really
  // arrived.
  QTRY_VERIFY(field->hasFocus());
  QTest::keyClick(field, Qt::Key_F2);
  QTest::keyClick(field, Qt::Key_F3);
  QTest::keyClick(field, Qt::Key_F4);  // not the chart's: the frame's
  QCOMPARE(chart.f2, 1);
  QCOMPARE(chart.f3, 1);
  // F4 opened the receipts book through the frame. F2 and F3 added nothing here, and frmBuildAcct
  // is absent because its opener was replaced.
  QCOMPARE(f.opened, QStringList({QStringLiteral("frmGeneral")}));
  QCOMPARE(m.Menu(QStringLiteral("mnuCRB"))->shortcut(), QKeySequence(Qt::Key_F4));

  // Back in the frame the keys are the frame's again.
  m.control(QStringLiteral("picPicture2"))->setFocus();
  // Same wait in the other direction: while the field still has the focus, F2 and F3 would count
  // for the chart.
  QTRY_VERIFY(!field->hasFocus());
  QTest::keyClick(m.window(), Qt::Key_F2);
  QTest::keyClick(m.window(), Qt::Key_F3);
  // The list goes on from frmGeneral, and the chart's counters stay at 1, so each key fired
  // exactly one of its two owners.
  QCOMPARE(f.opened, QStringList({"frmGeneral", "frmAP", "frmCDB"}));
  QCOMPARE(chart.f2, 1);
  QCOMPARE(chart.f3, 1);
  // The entry has its key back, not just a working F2, so the menu shows it again.
  QCOMPARE(m.Menu(QStringLiteral("mnuAP"))->shortcut(), QKeySequence(Qt::Key_F2));
  // chart is destroyed before f at the end of the test, so its window is closed while the frame
  // still stands.
  chart.Unload();
}

// An apostrophe typed on the button row goes no further; other keys go on
// to the frame as usual.
void TestMainWindow::buttonRowDropsTheApostrophe() {
  MainWindowFixture f;
  frmMain& m = f.show(QStringLiteral("E0001"));
  // Declared after the fixture and so destroyed first, before the window that is its parent.
  KeySpy spy(m.window());
  QWidget* row = m.control(QStringLiteral("picPicture2"));
  row->setFocus();
  // A key the row does not accept travels up through its parents to the window, where the spy sees
  // it. Of the three typed here only "a" and "b" get that far.
  QTest::keyClicks(row, QStringLiteral("a'b"));
  QCOMPARE(spy.keys, QStringLiteral("ab"));
  QVERIFY(row->hasFocus());
}

void TestMainWindow::quitAsksFirst() {
  MainWindowFixture f;
  frmMain& m = f.show(QStringLiteral("E0001"));
  ScriptedPrompts p;
  ScriptedPrompts::Scope scope(p);
  // Answers are used up in order: No for the button, then Yes for the menu entry.
  p.answer(forms::vbNo).answer(forms::vbYes);
  // Enter on the button row moves on.
  QWidget* row = m.control(QStringLiteral("picPicture2"));
  row->setFocus();
  test::pressEnter(row);
  // Enter on the row itself acts like Tab and lands on the first button; it must not press
  // anything.
  QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(m.Button(QStringLiteral("cmdAP"))));
  m.Button(QStringLiteral("cmdQuit"))->setFocus();
  test::pressEnter(m.Button(QStringLiteral("cmdQuit")));  // Enter presses the focused button
  QTRY_COMPARE(p.seen().size(), 1);
  // No has to leave everything as it was: frame loaded, connection open, and the focus back on the
  // button row.
  QVERIFY(m.IsLoaded());
  QVERIFY(db::hasDBConnection());
  QVERIFY(m.control(QStringLiteral("picPicture2"))->hasFocus());
  QCOMPARE(p.seen().size(), 1);
  QCOMPARE(p.last().text, QStringLiteral("Are you sure you want to exit?"));
  QCOMPARE(p.last().title, QStringLiteral("Warning"));
  QCOMPARE(p.last().style, forms::vbYesNo + forms::vbQuestion);
  m.Menu(QStringLiteral("mnuQuit"))->trigger();
  // Checked after the second question, when both scripted answers should have been used.
  ORV_VERIFY_PROMPTS(p);
  QTRY_VERIFY(!m.IsLoaded());
  QVERIFY(!db::hasDBConnection());  // the connection went with the frame
}

// The moc file included below is needed because the Q_OBJECT class is declared in this .cpp and
// not in a header.
ORV_TEST_CLASS(TestMainWindow)
#include "tst_frmMain.moc"
