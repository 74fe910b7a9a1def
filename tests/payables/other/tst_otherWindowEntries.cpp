/*
 * Checks that a menu entry of the payables window is enabled only once its form has an opener, and
 * that triggering it then shows that form. The window is opened twice, before and after the
 * openers are registered, and unloaded in between so that the second opening starts anew. Form
 * instances, openers and user access are shared by the whole process.
 */
#include <QtTest>
#include <QtWidgets>

#include "FormDriver.h"
#include "OtherFixture.h"
#include "TestMain.h"
#include "app/FormOpeners.h"
#include "app/clsParameters.h"
#include "app/clsUserAccess.h"
#include "app/frmMain.h"
#include "payables/entry/Register.h"
#include "payables/entry/frmAP.h"
#include "payables/other/Register.h"

using namespace orv;

class TestOtherWindowEntries : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    ORV_REQUIRE_ENGINE();
    subsystems::register_payables_entry();
  }
  void entriesFollowRegistrationAndOpenTheirForms();
};

namespace {
const char* const kOtherEntries[][2] = {{"mnuAPOthers", "frmAPOthers"},
                                        {"mnuAPEditingInvoice", "frmAPVEntryReference"},
                                        {"mnuVPNum", "frmAPVNum"},
                                        {"mnuVPBegin", "frmVouchersPayableBegin"}};

// The user code is set before LoadSettings, which reads the rights of that employee, and the
// rights are in place before the click opens the payables window.
payables::frmAP& otherOpenBook(const char* employee) {
  app::ResetGlobalVariables();
  app::Parameters().LoadParameters();
  app::UserCode = QString::fromLatin1(employee);
  app::UserAccess = std::make_unique<app::clsUserAccess>();
  app::UserAccess->LoadSettings(app::UserCode);
  auto& m = forms::instance<app::frmMain>();
  m.Show();
  QTest::mouseClick(m.Button(QStringLiteral("cmdAP")), Qt::LeftButton);
  return forms::instance<payables::frmAP>();
}
}  // namespace

// The demo has both switches on and gives its payables clerk the right
// "AP7": the four entries are greyed until their forms are registered; then
// each opens its window.
void TestOtherWindowEntries::entriesFollowRegistrationAndOpenTheirForms() {
  test::OtherFixture f;
  // Openers left by an earlier test would enable the entries too soon.
  for (const auto& e : kOtherEntries) app::unregisterFormOpener(QString::fromLatin1(e[1]));
  auto entry = [](const char* name) {
    return forms::instance<payables::frmAP>().control<QAction>(QString::fromLatin1(name));
  };
  otherOpenBook("E0001");
  for (const auto& e : kOtherEntries) {
    QVERIFY2(entry(e[0])->isVisible(), e[0]);
    QVERIFY2(!entry(e[0])->isEnabled(), e[0]);
  }
  forms::instance<payables::frmAP>().Unload();
  subsystems::register_payables_other();
  otherOpenBook("E0002");
  for (const auto& e : kOtherEntries) {
    QVERIFY2(entry(e[0])->isEnabled(), e[0]);
    QString opened;
    // The handler is set before the trigger, because a modal window holds up the calling code
    // until it closes. If no window appears, opened stays empty and the comparison below fails.
    test::whenModal([&](QWidget* w) {
      opened = w->objectName();
      f.prompts.answer(forms::vbYes);
      w->close();
    });
    entry(e[0])->trigger();
    QCOMPARE(opened, QString::fromLatin1(e[1]));
    f.prompts.clear();
  }
  forms::instance<payables::frmAP>().Unload();
  forms::instance<app::frmMain>().Unload();
  app::UserAccess.reset();
}

ORV_TEST_CLASS(TestOtherWindowEntries)
#include "tst_otherWindowEntries.moc"
