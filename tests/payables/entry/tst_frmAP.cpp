#include <QtTest>
#include <QtWidgets>

#include "FormDriver.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "TestMain.h"
#include "app/FormOpeners.h"
#include "app/clsParameters.h"
#include "app/clsUserAccess.h"
#include "app/frmMain.h"
#include "app/module1.h"
#include "payables/entry/Register.h"
#include "payables/entry/frmAP.h"

using namespace orv;

class TestAPWindow : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    ORV_REQUIRE_ENGINE();
    // Registered once for the class; the fixture later unregisters only the names a test recorded
    // itself.
    subsystems::register_payables_entry();
  }
  void opensFromTheMainWindow();
  void switchesAndRights();
  void registeredActionsEnableEntries();
  void enterButton_data();
  void enterButton();
  void functionKeysOnlyInTheWindow();
  void printCreditMemoOpensTheRange();
};

namespace {
struct FrmAPFixture {
  test::TestDatabase db{test::TestDatabase::Demo};
  test::ScriptedPrompts prompts;
  test::ScriptedPrompts::Scope scope{prompts};
  QStringList opened;
  QStringList recorded;
  QStringList recordedActions;

  FrmAPFixture() { db::setDBConnection(&db.conn()); }
  // The book is unloaded before the frame that holds it, and both while the connection is still
  // set.
  ~FrmAPFixture() {
    forms::instance<payables::frmAP>().Unload();
    forms::instance<app::frmMain>().Unload();
    for (const QString& name : recorded) app::unregisterFormOpener(name);
    for (const QString& name : recordedActions) ui::unregisterBookAction(name);
    db::setDBConnection(nullptr);
    app::UserAccess.reset();
  }
  void record(const QString& name) {
    recorded << name;
    app::registerFormOpener(name, [this, name](QWidget*) { opened << name; });
  }
  void recordAction(const QString& name) {
    recordedActions << name;
    ui::registerBookAction(name, [this, name](const ui::BookContext&, QWidget*) { opened << name; });
  }
  // Replaces the row whether or not the demo has one. Call it before main() or book(), which load
  // the parameters.
  void setParameter(const char* code, const char* value) {
    db.conn().Execute(QStringLiteral("DELETE FROM PARAMETERS WHERE Code = ?"), db::Params{QString::fromLatin1(code)});
    db.conn().Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue, Client) VALUES (?, ?, '')"),
                      db::Params{QString::fromLatin1(code), QString::fromLatin1(value)});
  }
  // The globals are reset before the user code is set, so the code given here stays in force, and
  // the rights are loaded for that user before the frame is shown.
  app::frmMain& main(const char* employee = "E0002") {
    app::ResetGlobalVariables();
    app::Parameters().LoadParameters();
    app::UserCode = QString::fromLatin1(employee);
    app::UserAccess = std::make_unique<app::clsUserAccess>();
    app::UserAccess->LoadSettings(app::UserCode);
    auto& m = forms::instance<app::frmMain>();
    m.Show();
    return m;
  }
  // Needs the A/P button enabled for the employee, since a click on a disabled button does
  // nothing.
  payables::frmAP& book(const char* employee = "E0002") {
    QTest::mouseClick(main(employee).Button(QStringLiteral("cmdAP")), Qt::LeftButton);
    return forms::instance<payables::frmAP>();
  }
  // Looks the action up anew at each call, so it also serves after the window was unloaded and
  // loaded again.
  QAction* entry(const char* name) { return forms::instance<payables::frmAP>().control<QAction>(QString::fromLatin1(name)); }
};
}  // namespace

// The A/P button opens the book window inside the frame, once; its
// "&Data/Edit  Entry" opens the voucher entry.
void TestAPWindow::opensFromTheMainWindow() {
  FrmAPFixture f;
  auto& m = f.main();
  QPushButton* ap = m.Button(QStringLiteral("cmdAP"));
  QVERIFY(ap->isEnabled());
  QTest::mouseClick(ap, Qt::LeftButton);
  // The second click must reuse the open window. The count below goes by object name, so other
  // child windows don't disturb it.
  QTest::mouseClick(ap, Qt::LeftButton);
  int children = 0;
  for (QMdiSubWindow* sub : m.MdiArea()->subWindowList())
    if (sub->widget() && sub->widget()->objectName() == QLatin1String("frmAP")) ++children;
  QCOMPARE(children, 1);
  auto& book = forms::instance<payables::frmAP>();
  QCOMPARE(book.window()->windowTitle(), QStringLiteral("Accounts Payable Book"));
  QCOMPARE(f.entry("mnuInv0")->text(), QStringLiteral("&Data/Edit  Entry"));
  QString caption;
  // Set up before the trigger, because the entry runs a modal dialog: trigger() returns only once
  // this callback has closed it.
  test::whenModal([&](QWidget* w) {
    caption = w->windowTitle();
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdOption2")), Qt::LeftButton);
  });
  f.entry("mnuInv0")->trigger();
  QCOMPARE(caption, QStringLiteral("Data Entry"));
}

// Entries follow their switches at each load; design-hidden entries never
// show; the vouchers-payable submenu needs the right "AP7".
void TestAPWindow::switchesAndRights() {
  // Checked in both blocks, to show that neither the switches nor the other employee's rights
  // bring these entries out.
  const char* hidden[] = {"mnuRep14", "mnuVAT1", "mnuAsset1", "mnuWindow", "mnuHelp", "mnuSep7",
                          "mnuReportRepairMaintenance"};
  {
    FrmAPFixture f;
    f.setParameter("ENABLETRANSACTIONPOSTING", "N");
    // The demo turns the other-payables switches on and gives its clerk "AP7".
    f.setParameter("ENABLEAPOTHERSENTRY", "N");
    f.setParameter("ENABLEAPVENTRYREFERENCEFORM", "N");
    f.db.conn().Execute(QStringLiteral("DELETE FROM ACCESS WHERE UserID = 'E0002' AND AccessID = 'AP7'"));
    f.book();
    for (const char* name : {"mnuPost", "mnuUnpost", "mnuInv6", "mnuRep10", "mnuAPOthers", "mnuAPEditingInvoice"})
      QVERIFY2(!f.entry(name)->isVisible(), name);
    for (const char* name : hidden) QVERIFY2(!f.entry(name)->isVisible(), name);
    // A missing right greys the entry but leaves it visible, whereas a switch turned off hides its
    // entries.
    QVERIFY(!f.entry("mnuVP")->isEnabled());
    QVERIFY(f.entry("mnuVP")->isVisible());
  }
  {
    // A second fixture with its own database, so the deleted right and the "N" values above don't
    // carry over.
    FrmAPFixture f;
    f.setParameter("ENABLETRANSACTIONPOSTING", "Y");
    f.setParameter("ENABLEAPDETAILEDSUNDRY", "Y");
    f.setParameter("ENABLEREPORTPHARAMCYINVENTORY", "Y");
    f.book("E0001");
    for (const char* name : {"mnuPost", "mnuUnpost", "mnuInv6", "mnuRep10", "mnuReportPharamcyInventory"})
      QVERIFY2(f.entry(name)->isVisible(), name);
    for (const char* name : hidden) QVERIFY2(!f.entry(name)->isVisible(), name);
    QVERIFY(f.entry("mnuVP")->isEnabled());
  }
}

// An entry whose form or action is not there stays greyed; registering it
// enables the entry and its toolbar button, and runs it. The button "Post"
// closes the month as "&Close Period" does, and its tip says so.
void TestAPWindow::registeredActionsEnableEntries() {
  FrmAPFixture f;
  f.book();
  QVERIFY(!f.entry("mnuInv7")->isEnabled());
  QVERIFY(!f.entry("mnuGen1")->isEnabled());
  QVERIFY(!f.entry("post")->isEnabled());
  QVERIFY(f.entry("close")->isEnabled());
  forms::instance<payables::frmAP>().Unload();
  f.recordAction(payables::frmAP::ActionName(QStringLiteral("mnuInv7")));
  f.record(QStringLiteral("frmBuildVendors"));
  auto& book = f.book();
  QVERIFY(f.entry("mnuInv7")->isEnabled());
  QVERIFY(f.entry("post")->isEnabled());
  QVERIFY(f.entry("mnuGen1")->isEnabled());
  f.entry("mnuInv7")->trigger();
  f.entry("post")->trigger();
  f.entry("mnuGen1")->trigger();
  // The first name appears twice because the menu entry and the "post" button run the same action.
  QCOMPARE(f.opened, (QStringList{"frmAP.mnuInv7", "frmAP.mnuInv7", "frmBuildVendors"}));
  QCOMPARE(f.entry("post")->toolTip(), QStringLiteral("Close Period"));
  f.entry("close")->trigger();
  // Closing unloads the form, but the reference can still be asked for its state.
  QVERIFY(!book.IsLoaded());
}

// The "zul" row differs from "ZUL" only in case and expects the other path, so a comparison that
// ignored case would fail here.
void TestAPWindow::enterButton_data() {
  QTest::addColumn<QString>("client");
  QTest::addColumn<bool>("regular");
  QTest::newRow("ZUL") << "ZUL" << true;
  QTest::newRow("BERO") << "BERO" << true;
  QTest::newRow("zul") << "zul" << false;
  QTest::newRow("SRGH") << "SRGH" << false;
  QTest::newRow("empty") << "" << false;
}

// "enter" opens the regular voucher entry for two clients (exact case),
// the supplier vouchers' receipts for every other.
void TestAPWindow::enterButton() {
  QFETCH(QString, client);
  QFETCH(bool, regular);
  FrmAPFixture f;
  // Written before book(), so the globals and parameters are set up with this client already in
  // place.
  f.db.conn().Execute(QStringLiteral("UPDATE SYS SET Client = ?"), db::Params{client});
  f.record(QStringLiteral("frmRRHeader"));
  f.book();
  QString modal;
  if (regular)
    test::whenModal([&](QWidget* w) {
      modal = w->objectName();
      QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdOption2")), Qt::LeftButton);
    });
  f.entry("enter")->trigger();
  QCOMPARE(modal, regular ? QStringLiteral("frmAPVEntry") : QString());
  QCOMPARE(f.opened, regular ? QStringList() : QStringList{QStringLiteral("frmRRHeader")});
}

// The window's F-keys answer while it is the active child window of the
// frame, and not while another child window is.
void TestAPWindow::functionKeysOnlyInTheWindow() {
  FrmAPFixture f;
  f.record(QStringLiteral("frmAPVVerify"));
  auto& book = f.book();
  auto& m = forms::instance<app::frmMain>();
  // Qt reports a focus widget only inside the active window, so the focus waits below depend on
  // this.
  QApplication::setActiveWindow(m.window());
  QWidget other;
  auto* field = new QLineEdit(&other);
  app::frmMain::AddChild(&other);
  other.show();
  // AddChild wraps the widget in a sub window, which is then its parent.
  auto* otherSub = qobject_cast<QMdiSubWindow*>(other.parentWidget());
  QVERIFY(otherSub);
  m.MdiArea()->setActiveSubWindow(otherSub);
  field->setFocus();
  QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field));
  QTest::keyClick(field, Qt::Key_F7);
  // The key is tried a second time on the sub window itself, so the result doesn't hinge on the
  // line edit swallowing it.
  otherSub->setFocus();
  QTest::keyClick(otherSub, Qt::Key_F7);
  QVERIFY(f.opened.isEmpty());

  auto* sub = qobject_cast<QMdiSubWindow*>(book.window()->parentWidget());
  m.MdiArea()->setActiveSubWindow(sub);
  sub->setFocus();
  // Focus may rest on the sub window or on a widget inside it; either counts as being in the book.
  QTRY_VERIFY(QApplication::focusWidget() == sub || sub->isAncestorOf(QApplication::focusWidget()));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7);
  QCOMPARE(f.opened, QStringList{QStringLiteral("frmAPVVerify")});
  // Detaches the stack widget from the sub window, so Qt's parent ownership no longer reaches it
  // when the frame is unloaded.
  other.setParent(nullptr);
}

// "Print Credit Memo" is enabled and opens the credit memo range dialog
// modal, proposing the last memo issued.
void TestAPWindow::printCreditMemoOpensTheRange() {
  FrmAPFixture f;
  f.book();
  QVERIFY(f.entry("mnuCreditPrint")->isEnabled());
  QStringList shown;
  test::whenModal([&](QWidget* w) {
    shown << w->objectName() << w->windowTitle()
          << w->findChild<QLineEdit*>(QStringLiteral("txtAPV(0)"))->text();
    // Escape ends the modal dialog, which lets the trigger below return.
    QTest::keyClick(w, Qt::Key_Escape);
  });
  f.entry("mnuCreditPrint")->trigger();
  // value() gives an empty string for a missing entry, so if no dialog came up the test fails here
  // instead of reading past the list.
  QCOMPARE(shown.value(0), QStringLiteral("frmVoucherRange"));
  QCOMPARE(shown.value(1), QStringLiteral("Credit Memo Range"));
  // Only the prefix is checked, which leaves the test independent of the number of the demo's last
  // memo; on failure the message shows all three texts.
  QVERIFY2(shown.value(2).startsWith(QStringLiteral("CM")), qPrintable(shown.join(u'|')));
}

ORV_TEST_CLASS(TestAPWindow)
#include "tst_frmAP.moc"
