#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include "FormDriver.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "TestMain.h"
#include "app/FormOpeners.h"
#include "app/clsParameters.h"
#include "app/clsUserAccess.h"
#include "app/frmMain.h"
#include "app/module1.h"
#include "masters/payees/master/Register.h"
#include "masters/payees/master/VendorListModel.h"
#include "masters/payees/master/frmBuildVendors.h"
#include "payables/entry/frmAPVEntry.h"
#include "platform/runtime/Clock.h"

using namespace orv;
using masters::frmBuildVendors;
using test::click;
using test::ScriptedPrompts;

class PayeeFromVoucherTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void f10OpensThePayeeWindowOverTheEntry();
};

namespace {
// Clicks the payee `code` in the payee window's list (which loads it).
void fromVoucherClickPayee(QWidget* w, const QString& code) {
  auto* list = test::find<QTableView>(w, QStringLiteral("lvwVendors"));
  auto* model = static_cast<masters::VendorListModel*>(list->model());
  const QModelIndex at = model->index(model->rowOfCode(code), 0);
  list->scrollTo(at);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(at).center());
}

// Plans the choice of the pick-list line that names `code`.
void fromVoucherPickLine(const QString& code, bool* picked) {
  test::whenModal([code, picked](QWidget* w) {
    auto* grid = w->findChild<QTableView*>(QStringLiteral("grdDispWindow"));
    for (int r = 0; grid && r < grid->model()->rowCount(); ++r)
      for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (grid->model()->index(r, c).data().toString() == code) {
          grid->setCurrentIndex(grid->model()->index(r, 0));
          *picked = true;
        }
    click(w->findChild<QPushButton*>(QString::fromLatin1(*picked ? "cmdSelect" : "cmdCancel")));
  });
}
}  // namespace

// F10 in the payee code of the voucher entry (a modal window, as the A/P
// window opens it) opens the payee window modal over it, where the clerk
// can use it: there the ATC "..." picks a code, asks whether the payee's
// default rate becomes the code's, and the payee is saved with both. The
// payee window chosen from the frame's menu still opens inside the frame.
void PayeeFromVoucherTest::f10OpensThePayeeWindowOverTheEntry() {
  test::TestDatabase db{test::TestDatabase::Demo};
  ScriptedPrompts prompts;
  ScriptedPrompts::Scope scope{prompts};
  db::setDBConnection(&db.conn());
  runtime::setToday(test::TestDatabase::demoDate());
  app::ResetGlobalVariables();
  app::UserCode = QStringLiteral("E0001");
  app::Parameters().LoadParameters();
  app::UserAccess = std::make_unique<app::clsUserAccess>();
  app::UserAccess->LoadSettings(app::UserCode);
  subsystems::register_masters_payees_master();
  auto& main = forms::instance<app::frmMain>();
  auto& payees = forms::instance<frmBuildVendors>();
  struct Restore {
    ~Restore() {
      forms::instance<frmBuildVendors>().Unload();
      forms::instance<app::frmMain>().Unload();
      app::UserAccess.reset();
      runtime::setToday(std::nullopt);
      db::setDBConnection(nullptr);
    }
  } restore;
  main.Show();

  QString title;
  bool overTheEntry = false, picked = false, entryLeftOpen = false;
  QString atc, rate;
  test::whenModal([&](QWidget* entry) {
    auto* code = entry->findChild<QLineEdit*>(QStringLiteral("txtVendorID"));
    code->setFocus();
    test::whenModal([&](QWidget* w) {
      title = w->windowTitle();
      overTheEntry = w != entry && w == payees.window();
      if (!overTheEntry) return;
      fromVoucherClickPayee(w, QStringLiteral("S0001"));
      click(test::find<QPushButton>(w, QStringLiteral("cmdEditVendor")));
      fromVoucherPickLine(QStringLiteral("WC160"), &picked);
      prompts.answer(forms::vbYes);  // the code's rate?
      click(test::find<QPushButton>(w, QStringLiteral("cmdAtc")));
      atc = test::find<QLineEdit>(w, QStringLiteral("txtAtc"))->text();
      rate = test::find<QLineEdit>(w, QStringLiteral("txtWTXRate"))->text();
      prompts.answer(forms::vbOK);  // updated
      click(test::find<QPushButton>(w, QStringLiteral("cmdOpt_0")));      // &Save
      click(test::find<QPushButton>(w, QStringLiteral("cmdOption_0")));  // &Close
    });
    QTest::keyClick(code, Qt::Key_F10);
    entryLeftOpen = entry->isVisible() && !payees.IsLoaded();
    click(entry->findChild<QPushButton*>(QStringLiteral("cmdOption2")));  // &Close
  });
  forms::instance<payables::frmAPVEntry>().ShowModal(main.window());
  QCOMPARE(title, QStringLiteral("Vendors"));
  QVERIFY(overTheEntry);
  QVERIFY(picked);
  QCOMPARE(prompts.messages(), (QStringList{QStringLiteral("Change vendor's default Tax rate to 2?"),
                                            QStringLiteral("Vendor information has been updated.")}));
  ORV_VERIFY_PROMPTS(prompts);
  QCOMPARE(atc, QStringLiteral("WC160"));
  QVERIFY2(Currency::parseLenient(rate) == Currency(2), qPrintable(rate));
  QVERIFY(entryLeftOpen);
  const auto saved = db.conn().OpenRecordset(QStringLiteral("SELECT ATC, WTXRate FROM VEND WHERE VendorID = 'S0001'"));
  QCOMPARE(saved.Text(0).trimmed(), QStringLiteral("WC160"));
  QCOMPARE(saved.Money(1), Currency(2));

  // From the frame's menu: a window of the frame, the program not held.
  QVERIFY(app::openForm(QStringLiteral("frmBuildVendors"), main.window()));
  QVERIFY(payees.IsLoaded());
  QVERIFY(!QApplication::activeModalWidget());
  QVERIFY(main.MdiArea() && main.MdiArea()->isAncestorOf(payees.window()));
}

ORV_TEST_CLASS(PayeeFromVoucherTest)
#include "tst_payeeFromVoucher.moc"
