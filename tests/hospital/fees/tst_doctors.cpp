// The doctors: the look-up by code with the payee from the doctors' links,
// and a doctor's link saved or removed, which the payee's doctors show at
// their next load.
#include <QtTest>

#include "FeesFixture.h"
#include "FormDriver.h"
#include "MainWindowSupport.h"
#include "ScriptedPrompts.h"
#include "SetupWindowDriver.h"
#include "app/clsUserAccess.h"
#include "hospital/fees/doctors/Register.h"
#include "hospital/fees/doctors/frmBuildDoctor.h"
#include "masters/payees/Register.h"
#include "TestMain.h"
#include "hospital/fees/clsDoctor.h"
#include "masters/payees/clsDoctorsHIS.h"

using namespace orv;
using test::FeesFixture;

namespace {

QStringList payeeDoctors(const QString& payee) {
  masters::clsDoctorsHIS d;
  d.LoadVendorLink(payee);
  QStringList out;
  for (int i = 1; i <= d.Count(); ++i) out << d.Item(i)->DoctorID;
  return out;
}

QString linkRefusal(FeesFixture& f, const QVariantList& args) {
  try {
    f.c().Call(QStringLiteral("sp_Update_Vend_Doctor"), args);
  } catch (const AppError& e) {
    return e.description();
  }
  return QString();
}

}  // namespace

class TestDoctors : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    ORV_REQUIRE_ENGINE();
    test::registerFeesDemo();
  }

  void lookUp() {
    FeesFixture f;
    fees::clsDoctor d;
    d.Search(QStringLiteral("DR-0101"));
    QVERIFY(d.Found());
    QCOMPARE(d.Doctor() + u'|' + d.VendorID(), QStringLiteral("VILLANUEVA, RAMON SANTOS|D0001"));
    d.Search(QStringLiteral("DR-0104"));
    QCOMPARE(d.VendorID(), QString());  // no payee
    test::ScriptedPrompts prompts;
    test::ScriptedPrompts::Scope scope(prompts);
    prompts.answer(forms::vbOK);
    QVERIFY(!d.Validate(QStringLiteral("ZZ'Z")));
    QCOMPARE(prompts.messages(), QStringList{QStringLiteral("Item does not exists.")});
    QVERIFY(d.Validate(QStringLiteral("DR-0102")));
    QCOMPARE(d.DoctorID() + u'|' + d.VendorID(), QStringLiteral("DR-0102|D0002"));
  }

  // Linked, relinked, removed: the payee's doctors follow at their next
  // load; an unknown doctor or payee, and a link saved meanwhile, refused.
  void links() {
    FeesFixture f;
    const auto version = [&] {
      return f.rows(QStringLiteral("SELECT RowVersion FROM VENDDOCTOR WHERE DoctorID = 'DR-0104'"));
    };
    QCOMPARE(linkRefusal(f, {QStringLiteral("DR-0104"), QStringLiteral("D0002"), 0}), QString());
    QCOMPARE(version(), QStringLiteral("1"));
    QCOMPARE(payeeDoctors(QStringLiteral("D0002")), QStringList({"DR-0102", "DR-0104"}));
    QCOMPARE(linkRefusal(f, {QStringLiteral("DR-0104"), QStringLiteral("D0003"), 1}), QString());
    QCOMPARE(payeeDoctors(QStringLiteral("D0002")), QStringList({"DR-0102"}));
    QCOMPARE(payeeDoctors(QStringLiteral("D0003")), QStringList({"DR-0103", "DR-0104"}));
    // Another user's save in between.
    QVERIFY(!linkRefusal(f, {QStringLiteral("DR-0104"), QStringLiteral("D0001"), 1}).isEmpty());
    QCOMPARE(linkRefusal(f, {QStringLiteral("DR-0104"), QString(), 2}), QString());
    QCOMPARE(version(), QString());
    QCOMPARE(payeeDoctors(QStringLiteral("D0003")), QStringList({"DR-0103"}));
    QCOMPARE(linkRefusal(f, {QStringLiteral("DR-9999"), QStringLiteral("D0001"), 0}),
             QStringLiteral("Doctor DR-9999 does not exist."));
    QVERIFY(!linkRefusal(f, {QStringLiteral("DR-0104"), QStringLiteral("NOPE"), 0}).isEmpty());
    // A code that cannot be stored is refused by its field, before any look-up.
    const QString nul = QStringLiteral("D00") + QChar(0) + QStringLiteral("1");
    QCOMPARE(linkRefusal(f, {QStringLiteral("DR-0104"), nul, 0}),
             QStringLiteral("Vendor ID holds a character that cannot be stored."));
    QCOMPARE(linkRefusal(f, {QStringLiteral("DR-01") + QChar(0), QStringLiteral("D0001"), 0}),
             QStringLiteral("Code holds a character that cannot be stored."));
    // A payee of another class is accepted.
    QCOMPARE(linkRefusal(f, {QStringLiteral("DR-0104"), QStringLiteral("S0001"), 0}), QString());
    const auto doctors = f.c().Call(QStringLiteral("sp_Load_Doctors"));
    QCOMPARE(doctors.RecordCount(), 7);
  }

  // From File Maintenance › Hospital Links › "D&octors": the marks, a
  // doctor linked to a payee (the payee's doctors show it), the link
  // removed; a code typed after Add must be a doctor of the hospital.
  void doctorsFile() {
    FeesFixture f;
    test::ScriptedPrompts prompts;
    test::ScriptedPrompts::Scope scope(prompts);
    subsystems::register_masters_payees();
    subsystems::register_hospital_fees_doctors();
    f.c().Execute(QStringLiteral("UPDATE BUILD_FILE.tbCoDoctor SET Status = 'I' WHERE DoctorID = 'DR-0103'"));
    f.c().Execute(QStringLiteral("UPDATE VEND SET Active = 0 WHERE VendorID = 'D0002'"));
    app::UserCode = QStringLiteral("E0001");
    app::UserAccess = std::make_unique<app::clsUserAccess>();
    app::UserAccess->LoadSettings(app::UserCode);
    auto& m = forms::instance<app::frmMain>();
    m.Show();
    bool ran = false;
    test::whenModal([&](QWidget*) {
      ran = true;
      test::SetupWindow w(forms::instance<fees::frmBuildDoctor>());
      auto* list = w.get<QTreeWidget>(QStringLiteral("lvwList"));
      QStringList marks;
      for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = list->topLevelItem(i);
        marks << it->text(1) + u'|' + (it->checkState(0) == Qt::Checked ? u'A' : u'-') +
                     (it->font(0).bold() ? QStringLiteral("|bold") : QString());
      }
      // By name; the demo's inactive doctor and its doctor of an inactive payee.
      QCOMPARE(marks, QStringList({"DR-0102|A|bold", "DR-0106|A", "DR-0105|-", "DR-0107|A|bold", "DR-0104|A",
                                   "DR-0103|-", "DR-0101|A"}));
      w.open(QStringLiteral("MERCADO"));
      prompts.answer(forms::vbOK);
      w.enter(QStringLiteral("txtVendorID"), QStringLiteral("D0003"));
      w.save();
      QCOMPARE(prompts.messages().last(), QStringLiteral("Code updated."));
      // The payee's active doctors: DR-0103 was made inactive above.
      QCOMPARE(payeeDoctors(QStringLiteral("D0003")), QStringList({"DR-0104"}));
      w.add();
      prompts.answer(forms::vbOK);
      w.enter(QStringLiteral("txtCode"), QStringLiteral("DR-7777"));
      QCOMPARE(prompts.messages().last(), QStringLiteral("Doctor DR-7777 does not exist."));
      // Add of a listed doctor's code: linked to a payee, the window asks
      // before the doctor's fees go to another payee; Yes links it anew.
      QString name, company;
      for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(1) == QLatin1String("DR-0102")) {
          name = list->topLevelItem(i)->text(0);
          company = list->topLevelItem(i)->text(3);
        }
      prompts.clear();
      prompts.answer(forms::vbYes).answer(forms::vbOK);
      w.enter(QStringLiteral("txtCode"), QStringLiteral("DR-0102"));
      w.enter(QStringLiteral("txtVendorID"), QStringLiteral("D0003"));
      w.save();
      QCOMPARE(prompts.messages(),
               (QStringList{QStringLiteral("Doctor DR-0102 (%1) is linked to payee D0002 (%2). Link the doctor to "
                                           "another payee?")
                                .arg(name, company),
                            QStringLiteral("Code updated.")}));
      QCOMPARE(prompts.seen().first().style, int(forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2));
      QCOMPARE(f.c().Scalar(QStringLiteral("SELECT VendorID FROM VENDDOCTOR WHERE DoctorID = 'DR-0102'")).toString(),
               QStringLiteral("D0003"));
      // A listed doctor without a payee is linked without a word, as by Edit.
      f.c().Execute(QStringLiteral("DELETE FROM VENDDOCTOR WHERE DoctorID = 'DR-0101'"));
      prompts.clear();
      prompts.answer(forms::vbOK);
      w.add();
      w.enter(QStringLiteral("txtCode"), QStringLiteral("DR-0101"));
      w.enter(QStringLiteral("txtVendorID"), QStringLiteral("D0003"));
      w.save();
      QCOMPARE(prompts.messages(), QStringList{QStringLiteral("Code updated.")});
      QCOMPARE(f.c().Scalar(QStringLiteral("SELECT VendorID FROM VENDDOCTOR WHERE DoctorID = 'DR-0101'")).toString(),
               QStringLiteral("D0003"));
      ORV_VERIFY_PROMPTS(prompts);
      forms::instance<fees::frmBuildDoctor>().Unload();
    });
    m.Menu(QStringLiteral("mnuFileDoctors"))->trigger();
    QVERIFY(ran);
    m.Unload();
    app::UserAccess.reset();
  }
};

ORV_TEST_CLASS(TestDoctors)
#include "tst_doctors.moc"
