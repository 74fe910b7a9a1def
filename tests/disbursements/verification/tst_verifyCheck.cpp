#include <QtTest>

#include <QPointer>
#include <QTabWidget>

#include "PickListDriver.h"
#include "TestMain.h"
#include "VerificationFixture.h"
#include "app/FormOpeners.h"
#include "disbursements/verification/Register.h"

using namespace orv;
using test::VerificationFixture;
using test::VerificationWindow;

namespace {

// "&Verify check" opened as the CD window opens it, the clerk's work
// planned: bank 1 picked from the bank list first.
void verifyChecks(std::function<void(const VerificationWindow&)> act) {
  subsystems::register_disbursements_verification();
  test::whenModal([act = std::move(act)](QWidget* w) {
    const VerificationWindow v{w};
    // The bank list, once it is the modal window on top.
    QVERIFY(v.pickFirst("cmdCashInBank"));
    const QPointer<QWidget> window(w);  // "&Close" deletes it
    act(v);
    if (window && window->isVisible()) v.click("cmdOption2");
  });
  QVERIFY(app::openForm(QStringLiteral("frmChkVoucherVerify1"), nullptr));
}

// Types a check number and presses Enter.
void lookUp(const VerificationWindow& v, const QString& number) {
  auto* box = v.ctl<QLineEdit>("txtCheckNum");
  test::typeInto(box, number);
  QTest::keyClick(box, Qt::Key_Return);
}

}  // namespace

class TestVerifyCheck : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void cleanup() { app::Client.clear(); }
  void showsTheCheckAndWhatItPaid();
  void whichCheckOfANumber_data();
  void whichCheckOfANumber();
  void withholdingPageOffForZul();
  void eachRefusalToldOnce();
};

// The proposal is the bank's first number without a check; a check found
// shows its voucher, payables, withholding, journal and release; a number
// not found (123 looked up as 000123) empties what was shown.
void TestVerifyCheck::showsTheCheckAndWhatItPaid() {
  VerificationFixture f;
  f.saveCV();
  // The counter stands on the number just issued.
  f.c().Execute(QStringLiteral("UPDATE BANK SET CheckNo = 104521 WHERE BankID = 1"));
  f.c().Execute(QStringLiteral("INSERT INTO CheckOR (CVNo, CheckNo, BankID, ORNo, ORDate, Receivedby) "
                               "VALUES ('000123', '104521', 1, 'OR-77', ?, 'J. DELA CRUZ')"),
                db::Params{QDate(2026, 3, 20)});
  f.prompts.answer(forms::vbOK);
  verifyChecks([&](const VerificationWindow& v) {
    QCOMPARE(v.w->windowTitle(), QStringLiteral("Data Entry"));
    QVERIFY(!v.text("txtBank").isEmpty());
    QCOMPARE(v.text("txtCheckNum"), QStringLiteral("104522"));
    lookUp(v, QStringLiteral("104521"));
    QCOMPARE(v.text("lblTransType"), QStringLiteral("Check"));
    QCOMPARE(v.text("txtChkDate"), QStringLiteral("03/13/2026"));
    QCOMPARE(v.text("txtVendorID"), QStringLiteral("S0002"));
    QCOMPARE(v.text("txtCVAmount"), QStringLiteral("1,250.00"));
    QCOMPARE(v.rows("grdVoucher"), (QStringList{"V1|03/02/2026|1,500.00|1,500.00|1,000.00|500.00",
                                                "V2|03/02/2026|250.00|250.00|250.00",
                                                "V3|03/02/2026|800.00|800.00||800.00"}));
    QCOMPARE(v.text("txtTotal"), QStringLiteral("1,250.00"));
    // No withholding: one row of the whole amount to the payee.
    QCOMPARE(v.rows("grdWTax"),
             QStringList{QStringLiteral("S0002|METRO MEDICAL SUPPLY CORPORATION|1,250.00|0.00||||0.00")});
    QCOMPARE(v.text("lblTotgross"), QStringLiteral("1,250.00"));
    QCOMPARE(v.rows("grdAccounts").size(), 3);
    QCOMPARE(v.text("txtDebits"), QStringLiteral("1,250.00"));
    QCOMPARE(v.text("txtDifference"), QStringLiteral("0.00"));
    QCOMPARE(v.ctl<QTabWidget>("tabVoucher")->currentIndex(), 3);
    QCOMPARE(v.text("txtCVNO"), QStringLiteral("000123"));
    QCOMPARE(v.text("txtAPVNo"), QStringLiteral("V1"));
    QCOMPARE(v.text("txtAmount"), QStringLiteral("1,250.00"));
    QCOMPARE(v.text("txtStatus"), QString());
    QCOMPARE(v.text("txtORNo"), QStringLiteral("OR-77"));
    QCOMPARE(v.text("txtORDate"), QStringLiteral("03/20/2026"));
    QCOMPARE(v.text("txtReceivedby"), QStringLiteral("J. DELA CRUZ"));
    QCOMPARE(v.text("txtCleared"), QString());

    lookUp(v, QStringLiteral("123"));
    QCOMPARE(v.text("txtCheckNum"), QStringLiteral("000123"));
    QCOMPARE(v.text("lblTransType"), QString());
    for (const char* box : {"txtVendorID", "txtCVNO", "txtORNo", "txtTotal", "txtChkDate"})
      QVERIFY2(v.text(box).isEmpty(), box);
    QCOMPARE(v.rows("grdVoucher"), QStringList{QString()});
  });
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Check not found.")});
  ORV_VERIFY_PROMPTS(f.prompts);
}

void TestVerifyCheck::whichCheckOfANumber_data() {
  QTest::addColumn<QString>("setup");  // statements, ";" between
  QTest::addColumn<QString>("label");
  QTest::addColumn<QString>("status");
  QTest::addColumn<QString>("cv");
  QTest::newRow("posted") << "UPDATE CHECKS SET Posted = 1" << "Posted Check" << "" << "000123";
  QTest::newRow("cancelled") << "UPDATE CHECKS SET Cancelled = 1" << "Cancelled Check" << "Cancelled" << "000123";
  QTest::newRow("cancelled and posted")
      << "UPDATE CHECKS SET Cancelled = 1, Posted = 1" << "Cancelled Check" << "Cancelled" << "000123";
  // The live reissue of a cancelled number, written after it or before.
  QTest::newRow("cancelled, then reissued")
      << "UPDATE CHECKS SET Cancelled = 1;"
         "INSERT INTO CHECKS (CVNo, CheckNo, BankID, Payee, ChkDate, Amount, Cancelled, Posted) "
         "VALUES ('000777', '104521', 1, 'X', '2026-03-14', 5, 0, 0)"
      << "Check" << "" << "000777";
  QTest::newRow("two cancelled: the latest")
      << "UPDATE CHECKS SET Cancelled = 1;"
         "INSERT INTO CHECKS (CVNo, CheckNo, BankID, Payee, ChkDate, Amount, Cancelled, Posted) "
         "VALUES ('000778', '104521', 1, 'X', '2026-03-14', 5, 1, 0)"
      << "Cancelled Check" << "Cancelled" << "000778";
}

// A number can repeat in a bank: the live check, else the latest cancelled
// one, and its release data by that check.
void TestVerifyCheck::whichCheckOfANumber() {
  QFETCH(QString, setup);
  QFETCH(QString, label);
  QFETCH(QString, status);
  QFETCH(QString, cv);
  VerificationFixture f;
  f.saveCV();
  for (const QString& sql : setup.split(u';', Qt::SkipEmptyParts)) f.c().Execute(sql);
  verifyChecks([&](const VerificationWindow& v) {
    lookUp(v, QStringLiteral("104521"));
    QCOMPARE(v.text("lblTransType"), label);
    QCOMPARE(v.text("txtStatus"), status);
    QCOMPARE(v.text("txtCVNO"), cv);
  });
  ORV_VERIFY_PROMPTS(f.prompts);
}

void TestVerifyCheck::withholdingPageOffForZul() {
  VerificationFixture f;
  for (const char* client : {"ZUL", "ABC"}) {
    app::Client = QString::fromLatin1(client);
    bool enabled = false;
    verifyChecks([&](const VerificationWindow& v) { enabled = v.ctl<QTabWidget>("tabVoucher")->isTabEnabled(1); });
    QCOMPARE(enabled, app::Client != QLatin1String("ZUL"));
  }
}

// A number not on file is told once: by Enter, and leaving the box after it
// with Tab tells nothing more. The bank chosen last, gone since (another
// clerk took it away), is told by the bank look-up when the bank box is
// left, and the box keeps the focus.
void TestVerifyCheck::eachRefusalToldOnce() {
  VerificationFixture f;
  f.prompts.answer(forms::vbOK).answer(forms::vbOK);
  bool bankKept = false;
  verifyChecks([&](const VerificationWindow& v) {
    lookUp(v, QStringLiteral("123"));
    QTest::keyClick(v.ctl<QLineEdit>("txtCheckNum"), Qt::Key_Tab);
    f.c().Execute(QStringLiteral("UPDATE BANK SET BankID = 99 WHERE BankID = 1"));
    auto* bank = v.ctl<QLineEdit>("txtBank");
    bank->setFocus(Qt::BacktabFocusReason);
    QTest::keyClick(bank, Qt::Key_Tab);
    bankKept = bank->hasFocus();
  });
  QCOMPARE(f.prompts.messages(), (QStringList{"Check not found.", "Item does not exists."}));
  QVERIFY(bankKept);
  ORV_VERIFY_PROMPTS(f.prompts);
}

ORV_TEST_CLASS(TestVerifyCheck)
#include "tst_verifyCheck.moc"
