/*
 * Builds the AP window twice, once with just the entry subsystem registered and once with
 * processing registered too, and compares the state of the same menu and toolbar entries. Each
 * build goes through the main window's AP button with freshly loaded user access. The second half
 * then triggers entries one by one and records which dialog each opens, by object name and title.
 * The posting entries and "mnuInv5" are checked for being enabled but are not triggered.
 */
#include <QtTest>
#include <QtWidgets>

#include "ProcessingSupport.h"
#include "TestMain.h"
#include "app/clsUserAccess.h"
#include "app/frmMain.h"
#include "payables/entry/Register.h"
#include "payables/entry/frmAP.h"
#include "payables/processing/Register.h"

using namespace orv;
using test::ProcessingFixture;

namespace {
const char* const kAPWindowEntries[] = {"mnuInv1", "print",   "mnuInv2", "mnuInvAdjust",    "mnuInv4",
                                        "mnuInv5", "mnuPost", "mnuUnpost", "mnuCreditCancel", "cancel"};

struct APWindowFixture : ProcessingFixture {
  APWindowFixture() { setParameter("ENABLETRANSACTIONPOSTING", "Y"); }
  // The forms are shared instances that outlive a test, so they are unloaded here, while the base
  // fixture still exists: a derived destructor runs before its base's.
  ~APWindowFixture() {
    forms::instance<payables::frmAP>().Unload();
    forms::instance<app::frmMain>().Unload();
    app::UserAccess.reset();
  }
  // Unloads the AP window first, so that the click on "cmdAP" builds a new one that reflects what
  // is registered by now.
  void book() {
    forms::instance<payables::frmAP>().Unload();
    app::UserAccess = std::make_unique<app::clsUserAccess>();
    app::UserAccess->LoadSettings(app::UserCode);
    auto& m = forms::instance<app::frmMain>();
    m.Show();
    QTest::mouseClick(m.Button(QStringLiteral("cmdAP")), Qt::LeftButton);
  }
  // Looked up afresh at each call, because book() unloads the window that held the earlier
  // actions.
  QAction* entry(const char* name) {
    return forms::instance<payables::frmAP>().control<QAction>(QString::fromLatin1(name));
  }
};
}  // namespace

class TestAPWindowEntries : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void entriesLightWhenRegistered();
};

// The AP window's entries of this subsystem stay greyed until it registers
// them; then F4 and the toolbar's "cancel" open the voucher cancellation,
// "Cancel Credit Memo" the memo's, F7 the verification, "Ad&just APVoucher"
// the adjustment, F3 and the toolbar's "print" the printing by range.
void TestAPWindowEntries::entriesLightWhenRegistered() {
  APWindowFixture f;
  subsystems::register_payables_entry();
  f.book();
  for (const char* name : kAPWindowEntries) QVERIFY2(!f.entry(name)->isEnabled(), name);
  subsystems::register_payables_processing();
  f.book();
  for (const char* name : kAPWindowEntries) QVERIFY2(f.entry(name)->isEnabled(), name);
  QCOMPARE(f.entry("mnuInv2")->shortcut(), QKeySequence(Qt::Key_F4));
  QCOMPARE(f.entry("mnuInv4")->shortcut(), QKeySequence(Qt::Key_F7));
  QCOMPARE(f.entry("mnuInv1")->shortcut(), QKeySequence(Qt::Key_F3));
  QStringList opened;
  const auto seeAndClose = [&opened] {
    test::whenModal([&opened](QWidget* w) {
      opened << w->objectName() + u'|' + w->windowTitle();
      w->close();
    });
  };
  for (const char* name : {"mnuInv2", "cancel", "mnuCreditCancel", "mnuInv4", "mnuInvAdjust", "mnuInv1", "print"}) {
    // Armed before the trigger: a modal dialog holds trigger() until it is closed, so nothing
    // after that line could close it.
    seeAndClose();
    f.entry(name)->trigger();
  }
  QCOMPARE(opened, (QStringList{"frmAPVCancel|AP Voucher Cancellation", "frmAPVCancel|AP Voucher Cancellation",
                                "frmAPVCancel|Credit Memo Cancellation", "frmAPVVerify|AP Voucher Verification",
                                "frmAPAdjust|Voucher Adjustment", "frmAPVRange|AP Voucher Range",
                                "frmAPVRange|AP Voucher Range"}));
}

ORV_TEST_CLASS(TestAPWindowEntries)
#include "tst_apWindow.moc"
