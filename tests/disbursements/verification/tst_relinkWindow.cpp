#include <QtTest>

#include <QPointer>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include "TestMain.h"
#include "VerificationFixture.h"
#include "app/FormOpeners.h"
#include "disbursements/verification/Register.h"
#include "disbursements/verification/frmChkVoucherVP2.h"
#include "payables/entry/Register.h"
#include "payables/entry/frmApplyCreditsList.h"

using namespace orv;
using test::VerificationFixture;
using test::VerificationWindow;

namespace {

// The credits list's hook opened on `cv` with the clerk's work planned;
// whether it answered saved.
bool relinkThroughHook(const QString& cv, std::function<void(const VerificationWindow&)> act) {
  subsystems::register_disbursements_verification();
  test::whenModal([act = std::move(act)](QWidget* w) {
    // A save or "&Close" deletes the window: it is watched, not kept.
    const QPointer<QWidget> window(w);
    act(VerificationWindow{w});
    if (window && window->isVisible()) {
      qWarning("The relinking window stayed open");
      window->close();
    }
  });
  return payables::creditRelinkHook(cv);
}

}  // namespace

class TestRelinkWindow : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void cleanup() { payables::creditRelinkHook = nullptr; }
  void relinksAndBooksTheCredit();
  void amountToPayIsChecked();
  void refusalKeepsTheWindow();
  void readOnlyVouchers_data();
  void readOnlyVouchers();
  void manualMode();
  void f1InManualModeListsThePending();
  void creditsListReloads();
};

// Opened for a voucher: its header, its payables with what it pays, the
// payable on the trade account; moving part of V1's payment to V3 and
// clearing V2 saves those links with the credit of what the trade net
// leaves, and the hook answers saved.
void TestRelinkWindow::relinksAndBooksTheCredit() {
  VerificationFixture f;
  const QString cv = f.saveCV();
  QCOMPARE(cv, QStringLiteral("000123"));
  const bool saved = relinkThroughHook(cv, [&](const VerificationWindow& v) {
    QCOMPARE(v.w->windowTitle(), QStringLiteral("Check Voucher"));
    QCOMPARE(v.text("lblTransType"), QStringLiteral("Edit Voucher"));
    QCOMPARE(v.text("txtCVNO"), QStringLiteral("000123"));
    QVERIFY(v.ctl<QLineEdit>("txtCVNO")->isReadOnly());
    QVERIFY(!v.ctl("cmdOption1")->isVisible());
    QCOMPARE(v.text("txtCVDate"), QStringLiteral("03/12/2026"));
    QCOMPARE(v.text("txtVendorID"), QStringLiteral("S0002"));
    QCOMPARE(v.text("txtCVAmount"), QStringLiteral("1,250.00"));
    QCOMPARE(v.text("txtVPAmount"), QStringLiteral("1,000.00"));
    QCOMPARE(v.text("txtCheck"), QStringLiteral("104521"));
    QCOMPARE(v.text("txtCVParticular"), QStringLiteral("Payment of O'Neil's invoices"));
    // The balance before this voucher: a voucher it pays in full still
    // shows, with what it pays.
    const QStringList rows = v.rows("grdVoucher");
    QVERIFY2(rows.contains(QStringLiteral("T|V1||03/02/2026|1,500.00|1,500.00|1,000.00|500.00|Y|2010")),
             qPrintable(rows.join(u'\n')));
    QVERIFY(rows.contains(QStringLiteral("NT|V2||03/02/2026|250.00|250.00|250.00|0.00|N|2020")));
    QVERIFY(rows.contains(QStringLiteral("T|V3||03/02/2026|800.00|800.00|||Y|2010")));
    QCOMPARE(v.text("txtTotal"), QStringLiteral("1,250.00"));
    QCOMPARE(v.rows("grdAccounts").first(),
             QStringLiteral("2010||Accounts payable - trade|1,000.00|0.00|0|Accounts Payable - Trade"));
    const int v1 = int(rows.indexOf(QRegularExpression(QStringLiteral("^T\\|V1\\|.*")))) + 1;
    const int v2 = int(rows.indexOf(QRegularExpression(QStringLiteral("^NT\\|V2\\|.*")))) + 1;
    const int v3 = int(rows.indexOf(QRegularExpression(QStringLiteral("^T\\|V3\\|.*")))) + 1;
    v.cell("grdVoucher", v1, 7, QStringLiteral("300"));
    v.cell("grdVoucher", v2, 7, QStringLiteral("0"));
    v.cell("grdVoucher", v3, 7, QStringLiteral("500"));
    QCOMPARE(v.rows("grdVoucher").at(v1 - 1), QStringLiteral("T|V1||03/02/2026|1,500.00|1,500.00|300.00|1,200.00|Y|2010"));
    QCOMPARE(v.text("txtTotal"), QStringLiteral("800.00"));
    const QPointer<QWidget> window(v.w);
    v.click("cmdOption0");
    QVERIFY(!window || !window->isVisible());
  });
  QVERIFY(saved);
  QCOMPARE(f.prompts.messages(), QStringList{});
  QCOMPARE(f.relinkRows(), (QStringList{"000123|123CV|2000000|2010", "000123|V1|3000000|2010",
                                        "000123|V3|5000000|2010", "123CV|CD|000123|S0002|2026-03-12",
                                        "000123|S0002|2"}));
}

// Above the balance, or against its sign, the amount is refused and the
// clerk stays in the cell; the row keeps what it had.
void TestRelinkWindow::amountToPayIsChecked() {
  VerificationFixture f;
  const QString cv = f.saveCV();
  f.prompts.answer(forms::vbOK).answer(forms::vbOK);
  const bool saved = relinkThroughHook(cv, [&](const VerificationWindow& v) {
    const QStringList rows = v.rows("grdVoucher");
    const int v3 = int(rows.indexOf(QRegularExpression(QStringLiteral("^T\\|V3\\|.*")))) + 1;
    v.cell("grdVoucher", v3, 7, QStringLiteral("800.01"));
    auto* entry = v.ctl<ui::ctlGrid>("grdVoucher")->findChild<QLineEdit*>(QStringLiteral("txtEntry"));
    QVERIFY(entry->isVisible());
    entry->selectAll();
    QTest::keyClicks(entry, QStringLiteral("-5"));
    QTest::keyClick(entry, Qt::Key_Return);
    QVERIFY(entry->isVisible());
    // Cleared, the row pays nothing.
    entry->selectAll();
    QTest::keyClick(entry, Qt::Key_Delete);
    QTest::keyClick(entry, Qt::Key_Return);
    QCOMPARE(v.rows("grdVoucher").at(v3 - 1), QStringLiteral("T|V3||03/02/2026|800.00|800.00||800.00|Y|2010"));
    QCOMPARE(v.text("txtTotal"), QStringLiteral("1,250.00"));
    v.click("cmdOption2");
  });
  QVERIFY(!saved);
  QCOMPARE(f.prompts.messages(), (QStringList{QStringLiteral("Amount to Pay should not be greater than APV Balance!"),
                                              QStringLiteral("The amount to pay must have the sign of the APV balance.")}));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// A refusal of the relinking (journal lines that no longer tally, another
// user's change, links above what the voucher paid on their account) is a
// message: nothing written, the window stays with what the clerk typed.
void TestRelinkWindow::refusalKeepsTheWindow() {
  VerificationFixture f;
  const QString cv = f.saveCV();
  const QStringList before = f.relinkRows();
  f.prompts.answer(forms::vbYes).answer(forms::vbOK);
  bool saved = relinkThroughHook(cv, [&](const VerificationWindow& v) {
    // A journal line removed: the lines no longer tally.
    v.ctl<QTabWidget>("tabVoucher")->setCurrentIndex(1);
    v.ctl<ui::ctlGrid>("grdAccounts")->Row(1);
    v.click("cmdOption3");
    QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Do you really wish to delete row?")});
    QCOMPARE(v.rows("grdAccounts").size(), 2);
    v.click("cmdOption0");
    QVERIFY(v.w->isVisible());
    v.click("cmdOption2");
  });
  QVERIFY(!saved);
  QCOMPARE(f.prompts.messages(), (QStringList{QStringLiteral("Do you really wish to delete row?"),
                                              QStringLiteral("Total Debit and and Total Credit do not tally!")}));
  QCOMPARE(f.relinkRows(), before);

  f.prompts.answer(forms::vbOK).answer(forms::vbOK);
  saved = relinkThroughHook(cv, [&](const VerificationWindow& v) {
    const QStringList rows = v.rows("grdVoucher");
    const int v3 = int(rows.indexOf(QRegularExpression(QStringLiteral("^T\\|V3\\|.*")))) + 1;
    // The trade links would take 1,010.00 of the 1,000.00 paid on 2010.
    v.cell("grdVoucher", v3, 7, QStringLiteral("10"));
    v.click("cmdOption0");
    QVERIFY(v.w->isVisible());
    // Meanwhile another user changes the voucher.
    f.c().Execute(QStringLiteral("UPDATE CDB SET RowVersion = RowVersion + 1 WHERE CVNo = '000123'"));
    v.cell("grdVoucher", v3, 7, QStringLiteral("0"));
    v.click("cmdOption0");
    QVERIFY(v.w->isVisible());
    QCOMPARE(v.text("txtTotal"), QStringLiteral("1,250.00"));
    v.click("cmdOption2");
  });
  QVERIFY(!saved);
  QCOMPARE(f.prompts.messages().mid(2),
           (QStringList{QStringLiteral("The vouchers take more than this check voucher paid on account 2010."),
                        QStringLiteral("This voucher was changed by another user. Close it and open it again.")}));
  ORV_VERIFY_PROMPTS(f.prompts);
}

void TestRelinkWindow::readOnlyVouchers_data() {
  QTest::addColumn<QString>("setup");
  QTest::addColumn<QString>("label");
  QTest::addColumn<QString>("particular");
  QTest::newRow("posted") << "UPDATE CDB SET Posted = 1" << "View Only: Posted" << "Payment of O'Neil's invoices";
  QTest::newRow("cancelled") << "UPDATE CDB SET Cancelled = 1" << "View Only: Cancelled" << "** CANCELLED **";
  QTest::newRow("check voided") << "UPDATE CHECKS SET Date_Adjusted = '2026-03-20'"
                                << "View Only: Check voided or staled" << "Payment of O'Neil's invoices";
  QTest::newRow("month closed") << "INSERT INTO GL (Period, BatchType, SeqNo, Code, Description, Debit, Credit) "
                                   "VALUES ('202603', 'CD', 0, '', 'MONTH CLOSED', 0, 0)"
                                << "View Only: Month closed" << "Payment of O'Neil's invoices";
}

// A voucher that may no longer change opens with the reason: its payables
// take no amount, the payee no change, and there is no save.
void TestRelinkWindow::readOnlyVouchers() {
  QFETCH(QString, setup);
  QFETCH(QString, label);
  QFETCH(QString, particular);
  VerificationFixture f;
  const QString cv = f.saveCV();
  f.c().Execute(setup);
  const QStringList before = f.relinkRows();
  const bool saved = relinkThroughHook(cv, [&](const VerificationWindow& v) {
    QCOMPARE(v.text("lblTransType"), label);
    QCOMPARE(v.text("txtCVParticular"), particular);
    QVERIFY(!v.ctl("fraVoucher")->isEnabled());
    QVERIFY(!v.ctl("cmdVend")->isEnabled());
    QVERIFY(!v.ctl("cmdOption0")->isEnabled());
    v.click("cmdOption2");
  });
  QVERIFY(!saved);
  QCOMPARE(f.relinkRows(), before);
  ORV_VERIFY_PROMPTS(f.prompts);
}

// Typed numbers: unknown keeps the focus silently, cancelled is told, a
// live one loads; Ignore asks and returns to an empty number box.
void TestRelinkWindow::manualMode() {
  VerificationFixture f;
  const QString cv = f.saveCV();
  f.c().Execute(QStringLiteral("INSERT INTO CDB (CVNo, CVDate, CVAmt, VendorID, Payee, Period, Cancelled) "
                               "VALUES ('000900', ?, 10, 'S0002', 'X', '202603', 1)"),
                db::Params{QDate(2026, 3, 12)});
  f.prompts.answer(forms::vbOK).answer(forms::vbYes);
  auto& form = forms::instance<disbursements::frmChkVoucherVP2>();
  form.IsManualEntry(true);
  test::whenModal([&](QWidget* w) {
    const VerificationWindow v{w};
    auto* number = v.ctl<QLineEdit>("txtCVNO");
    QVERIFY(v.ctl("cmdOption1")->isVisible());
    for (const char* typed : {"999999", "000900"}) {
      test::typeInto(number, QString::fromLatin1(typed));
      QTest::keyClick(number, Qt::Key_Return);
      QCOMPARE(QApplication::focusWidget(), number);
      QCOMPARE(v.text("lblTransType"), QString());
    }
    test::typeInto(number, cv);
    QTest::keyClick(number, Qt::Key_Return);
    QCOMPARE(v.text("lblTransType"), QStringLiteral("Edit Voucher"));
    QCOMPARE(v.text("txtVPAmount"), QStringLiteral("1,000.00"));
    QVERIFY(number->isReadOnly());
    v.click("cmdOption1");
    QCOMPARE(v.text("txtCVNO"), QString());
    QCOMPARE(v.text("txtVendorID"), QString());
    QVERIFY(!number->isReadOnly());
    v.click("cmdOption2");
  });
  form.ShowModal();
  form.IsManualEntry(false);
  QCOMPARE(f.prompts.messages(),
           (QStringList{QStringLiteral("CV Number was cancelled! Please enter another."),
                        QStringLiteral("Changes will not be saved. Do you want to ignore the changes?")}));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// Manual mode, which nothing in the program opens: F1 in the number shows
// the pending check vouchers; Cancel leaves the box as it was, a pick puts
// its number there and Enter loads it. Once loaded, the number stays.
void TestRelinkWindow::f1InManualModeListsThePending() {
  VerificationFixture f;
  const QString cv = f.saveCV();
  auto& form = forms::instance<disbursements::frmChkVoucherVP2>();
  form.IsManualEntry(true);
  QStringList lists;  // the caption of each pick list shown
  // The pick list over the window, when it comes: `user` drives it.
  const auto whenListed = [&](std::function<void(QWidget*)> user) {
    return test::watchModal([](QWidget* w) { return w->objectName() == QLatin1String("frmSearchVoucher"); },
                            [&lists, user = std::move(user)](QWidget* list) {
                              lists << list->windowTitle();
                              user(list);
                            });
  };
  test::whenModal([&](QWidget* w) {
    const VerificationWindow v{w};
    auto* number = v.ctl<QLineEdit>("txtCVNO");
    const auto pressF1 = [&] {
      QApplication::setActiveWindow(w);
      number->setFocus();
      QTest::keyClick(number, Qt::Key_F1);
    };
    whenListed([](QWidget* list) { QTest::keyClick(list, Qt::Key_Escape); });
    pressF1();
    QCOMPARE(number->text(), QString());
    whenListed([&](QWidget* list) {
      const QStringList lines = test::gridLines(list);
      qsizetype row = 0;
      while (row < lines.size() && !lines[row].startsWith(cv + u'|')) ++row;
      QVERIFY2(row < lines.size(), qPrintable(lines.join(u'\n')));
      test::clickRow(list, int(row));
      test::click(list->findChild<QPushButton*>(QStringLiteral("cmdSelect")));
    });
    pressF1();
    QCOMPARE(number->text(), cv);
    QApplication::setActiveWindow(w);
    number->setFocus();
    QTest::keyClick(number, Qt::Key_Return);
    QCOMPARE(v.text("lblTransType"), QStringLiteral("Edit Voucher"));
    const QPointer<QTimer> late = whenListed([](QWidget* list) { QTest::keyClick(list, Qt::Key_Escape); });
    pressF1();
    QTest::qWait(50);
    test::stopWatch(late);
    QCOMPARE(number->text(), cv);
    v.click("cmdOption2");
  });
  form.ShowModal();
  form.IsManualEntry(false);
  QCOMPARE(lists, (QStringList{QStringLiteral("Check Vouchers"), QStringLiteral("Check Vouchers")}));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// From the payables credits list: a double-click on the demo's payment on
// account (24,450.00 of it still open) opens it for relinking; paying a voucher with it reloads the
// list with the smaller credit.
void TestRelinkWindow::creditsListReloads() {
  VerificationFixture f;
  subsystems::register_payables_entry();
  subsystems::register_disbursements_verification();
  f.addPayable(QStringLiteral("V9"), Currency(10000));
  QStringList before, after;
  auto lines = [](QWidget* w) {
    auto* list = w->findChild<QTableWidget*>(QStringLiteral("lvwList"));
    QStringList out;
    for (int r = 0; r < list->rowCount(); ++r)
      out << list->item(r, payables::frmApplyCreditsList::colDocument)->text() + u'|' +
                 (list->item(r, payables::frmApplyCreditsList::colDebit)
                      ? list->item(r, payables::frmApplyCreditsList::colDebit)->text()
                      : QString());
    return out;
  };
  test::whenModal([&](QWidget* w) {
    before = lines(w);
    auto* list = w->findChild<QTableWidget*>(QStringLiteral("lvwList"));
    const int row = int(before.indexOf(QRegularExpression(QStringLiteral("^000003\\|.*"))));
    QVERIFY2(row >= 0, qPrintable(before.join(u'\n')));
    test::whenModal([&](QWidget* relink) {
      const VerificationWindow v{relink};
      QCOMPARE(v.text("txtCVNO"), QStringLiteral("000003"));
      const QStringList rows = v.rows("grdVoucher");
      const int v9 = int(rows.indexOf(QRegularExpression(QStringLiteral("^T\\|V9\\|.*")))) + 1;
      QVERIFY2(v9 > 0, qPrintable(rows.join(u'\n')));
      v.cell("grdVoucher", v9, 7, QStringLiteral("10000"));
      v.click("cmdOption0");
    });
    list->setCurrentCell(row, payables::frmApplyCreditsList::colCheck);
    emit list->cellDoubleClicked(row, payables::frmApplyCreditsList::colCheck);
    after = lines(w);
    w->close();
  });
  auto& credits = forms::instance<payables::frmApplyCreditsList>();
  credits.VendorID(QStringLiteral("S0002"));
  app::APAcct = QStringLiteral("2010");
  QVERIFY(app::openForm(QStringLiteral("frmApplyCreditsList"), nullptr));
  QVERIFY2(before.contains(QStringLiteral("000003|24,450.00")), qPrintable(before.join(u'\n')));
  QVERIFY2(after.contains(QStringLiteral("000003|14,450.00")), qPrintable(after.join(u'\n')));
  ORV_VERIFY_PROMPTS(f.prompts);
}

ORV_TEST_CLASS(TestRelinkWindow)
#include "tst_relinkWindow.moc"
