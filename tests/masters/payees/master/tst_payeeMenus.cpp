#include <QPushButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QtTest>

#include "FormDriver.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "TestMain.h"
#include "app/FormOpeners.h"
#include "app/clsParameters.h"
#include "app/clsUserAccess.h"
#include "app/frmMain.h"
#include "app/modBooks.h"
#include "app/module1.h"
#include "masters/payees/master/Register.h"
#include "masters/payees/master/frmBuildVendors.h"
#include "masters/payees/master/frmVATReport.h"
#include "payables/entry/Register.h"
#include "payables/entry/frmAP.h"

using namespace orv;

namespace {

const char* const kPayeeForms[] = {"frmBuildVendors", "frmRepVend", "frmSelectWTPeriod", "frmVATReport",
                                   "frmVATReportQuarter"};

// The demo hospital with the payee window's and the AP window's own
// openers registered, and the main window of an employee.
struct PayeeMenusFixture {
  test::TestDatabase db{test::TestDatabase::Demo};
  test::ScriptedPrompts prompts;
  test::ScriptedPrompts::Scope scope{prompts};

  PayeeMenusFixture() {
    db::setDBConnection(&db.conn());
    subsystems::register_masters_payees_master();
    subsystems::register_payables_entry();
  }
  ~PayeeMenusFixture() {
    test::ScriptedPrompts closing;
    closing.answer(forms::vbYes);
    {
      test::ScriptedPrompts::Scope answering(closing);
      forms::instance<masters::frmBuildVendors>().Unload();
    }
    forms::instance<payables::frmAP>().Unload();
    forms::instance<app::frmMain>().Unload();
    for (const char* name : kPayeeForms) app::unregisterFormOpener(QString::fromLatin1(name));
    db::setDBConnection(nullptr);
    app::UserAccess.reset();
  }
  app::frmMain& main(const char* employee = "E0001") {
    app::ResetGlobalVariables();
    app::Parameters().LoadParameters();
    app::UserCode = QString::fromLatin1(employee);
    app::UserAccess = std::make_unique<app::clsUserAccess>();
    app::UserAccess->LoadSettings(app::UserCode);
    auto& m = forms::instance<app::frmMain>();
    m.Show();
    return m;
  }
  QAction* apEntry(const char* name) {
    return forms::instance<payables::frmAP>().control<QAction>(QString::fromLatin1(name));
  }
  // Triggers the entry and answers the modal window it shows by closing it
  // (the close box is Cancel); the window's name, "" when none showed.
  QString modalOf(QAction* entry, qint16* option = nullptr, qint16* subOption = nullptr) {
    QString shown;
    test::whenModal(
        [&](QWidget* w) {
          shown = w->objectName();
          if (option) *option = app::FormOption;
          if (subOption) *subOption = app::FormSubOption;
          w->close();
        },
        1000);
    entry->trigger();
    return shown;
  }
};

int childrenNamed(app::frmMain& m, const QString& name) {
  int n = 0;
  for (QMdiSubWindow* sub : m.MdiArea()->subWindowList())
    if (sub->widget() && sub->widget()->objectName() == name) ++n;
  return n;
}

}  // namespace

class PayeeMenusTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void fileMaintenanceOpensThePayeeWindow();
  void apWindowOpensThePayeeForms();
};

// File Maintenance › "&Vendors" shows the payee window inside the frame,
// once however often it is chosen.
void PayeeMenusTest::fileMaintenanceOpensThePayeeWindow() {
  PayeeMenusFixture f;
  auto& m = f.main();
  auto* file = m.window()->findChild<QMenu*>(QStringLiteral("mnuFile"));
  QVERIFY(file);
  QAction* vendors = m.window()->findChild<QAction*>(QStringLiteral("mnuFileVendors"));
  QVERIFY(vendors && file->actions().contains(vendors));
  QCOMPARE(vendors->text(), QStringLiteral("&Vendors"));
  QVERIFY(vendors->isEnabled());
  vendors->trigger();
  vendors->trigger();
  QVERIFY(forms::instance<masters::frmBuildVendors>().IsLoaded());
  QCOMPARE(childrenNamed(m, QStringLiteral("frmBuildVendors")), 1);
  QVERIFY(forms::instance<masters::frmBuildVendors>().window()->isVisible());
  ORV_VERIFY_PROMPTS(f.prompts);
}

// The AP window's payee entries open the payee subsystem's forms: the
// payee window in the frame, the two VAT data files behind their month and
// quarter questions (cancelled: no report window), the withholding-tax
// periods, and the per-payee vouchers after FormOption 8, FormSubOption 1.
void PayeeMenusTest::apWindowOpensThePayeeForms() {
  PayeeMenusFixture f;
  auto& m = f.main();
  QTest::mouseClick(m.Button(QStringLiteral("cmdAP")), Qt::LeftButton);
  QVERIFY(forms::instance<payables::frmAP>().IsLoaded());
  for (const char* name : {"mnuGen1", "mnuVATMonthlyDisk", "mnuVATQuarterDisk", "mnuWTaxRep", "mnuAPVVendor"})
    QVERIFY2(f.apEntry(name)->isEnabled(), name);

  QCOMPARE(f.modalOf(f.apEntry("mnuVATMonthlyDisk")), QStringLiteral("frmSelectPeriod"));
  QCOMPARE(f.modalOf(f.apEntry("mnuVATQuarterDisk")), QStringLiteral("frmSelectQuarter"));
  QVERIFY(!forms::instance<masters::frmVATReport>().IsLoaded());
  QCOMPARE(f.modalOf(f.apEntry("mnuWTaxRep")), QStringLiteral("frmSelectWTPeriod"));

  app::FormOption = 3;
  app::FormSubOption = 0;
  qint16 option = 0, subOption = 0;
  QCOMPARE(f.modalOf(f.apEntry("mnuAPVVendor"), &option, &subOption), QStringLiteral("frmRepVend"));
  QCOMPARE(option, qint16(8));
  QCOMPARE(subOption, qint16(1));

  f.apEntry("mnuGen1")->trigger();
  QVERIFY(forms::instance<masters::frmBuildVendors>().IsLoaded());
  QCOMPARE(childrenNamed(m, QStringLiteral("frmBuildVendors")), 1);
  ORV_VERIFY_PROMPTS(f.prompts);
}

ORV_TEST_CLASS(PayeeMenusTest)
#include "tst_payeeMenus.moc"
