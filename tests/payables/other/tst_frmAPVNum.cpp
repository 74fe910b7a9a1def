#include <QPlainTextEdit>
#include <QtTest>

#include "OtherFixture.h"
#include "TestMain.h"
#include "payables/other/OtherPayablesSave.h"
#include "payables/other/Register.h"
#include "payables/other/frmAPVNum.h"

using namespace orv;

class TestAPVNum : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    ORV_REQUIRE_ENGINE();
    subsystems::register_payables_other();
  }
  void newHeaderSavedWithDefaults();
  void numberRefusals_data();
  void numberRefusals();
  void saveChecksInOrder();
  void editedHeaderAndOthersMeanwhile();
  void accountMustBeLiability();
};

namespace {

using HeaderWindow = test::OtherWindow<payables::frmAPVNum>;

struct HeaderForm : test::OtherFixture {
  HeaderWindow w{prompts};
  HeaderForm() {
    // The month the opening headers are dated in, set up as a hospital
    // sets up its periods: no document is dated in a month without one.
    c().Execute(QStringLiteral("INSERT INTO PERIODS (Period, PD_Start, PD_END) VALUES ('200407', ?, ?)"),
                db::Params{QDate(2004, 7, 1), QDate(2004, 7, 31)});
    w.open();
  }
  ~HeaderForm() { w.close(); }
  void fillNew(const QString& number) {
    w.fill("txtVoucher", number);
    w.fill("txtVendorID", test::kOtherPayee);
    w.ctl<QComboBox>("cboType")->setCurrentIndex(1);
    w.ctl<QComboBox>("cboTerms")->setCurrentIndex(1);
    auto* d = w.ctl<QPlainTextEdit>("txtDescription");
    d->setFocus();
    QTest::keyClicks(d, QStringLiteral("O'Brien's opening"));
  }
};

}  // namespace

// 12 becomes 000012; a new header keeps 1 July 2004, amount 0.00 and the
// payables account, and is saved without a question as an other-payables
// header on that account, without lines.
void TestAPVNum::newHeaderSavedWithDefaults() {
  HeaderForm f;
  QCOMPARE(f.w.ctl<QDateEdit>("dtpInvDate")->date(), QDate(2004, 7, 1));
  QCOMPARE(f.w.ctl<QLineEdit>("txtAmount")->text(), QStringLiteral("0.00"));
  QCOMPARE(f.w.ctl<QLineEdit>("txtAPAcct")->text(), app::APAcct);
  f.w.fill("txtVoucher", QStringLiteral("A12"));
  QCOMPARE(f.w.ctl<QLineEdit>("txtVoucher")->text(), QStringLiteral("A12"));
  f.fillNew(QStringLiteral("12"));
  QCOMPARE(f.w.ctl<QLineEdit>("txtVoucher")->text(), QStringLiteral("000012"));
  QCOMPARE(f.w.ctl<QLabel>("lblTransType")->text(), QStringLiteral("New Voucher"));
  f.w.click("cmdOption0");
  QVERIFY(f.prompts.messages().isEmpty());
  QCOMPARE(f.rows(QStringLiteral("SELECT VendorID, VoucherDate, DueDate, Amount, Others, Trade, Acct, Particular, Period "
                                 "FROM AP WHERE Voucher = '000012'")),
           QStringList{QStringLiteral("S0001|2004-07-01|2004-07-01|0|1|1|2010|O'Brien's opening|200407")});
  QCOMPARE(f.c().Scalar(QStringLiteral("SELECT COUNT(*) FROM APDT WHERE Voucher = '000012'")).toInt(), 0);
  QVERIFY(f.w.ctl<QLineEdit>("txtVoucher")->text().isEmpty());
  ORV_VERIFY_PROMPTS(f.prompts);
}

void TestAPVNum::numberRefusals_data() {
  QTest::addColumn<QString>("number");
  QTest::addColumn<QString>("marks");
  QTest::addColumn<QString>("message");
  QTest::newRow("cancelled first") << "HX1" << "cancelled lines"
                                   << "Voucher number was cancelled! Please enter another.";
  QTest::newRow("posted") << "HX1" << "posted" << "Voucher number was already posted! Please enter another.";
  QTest::newRow("used") << test::kOpen << "" << "Number is already used for a voucher dated 03/02/2026.";
}

// A refused number keeps the focus and disables Save; a fresh number enables
// it again.
void TestAPVNum::numberRefusals() {
  QFETCH(QString, number);
  QFETCH(QString, marks);
  QFETCH(QString, message);
  HeaderForm f;
  f.voucher(QStringLiteral("HX1"), {});
  if (marks.contains(QLatin1String("cancelled")))
    f.c().Execute(QStringLiteral("UPDATE AP SET Cancelled = 1 WHERE Voucher = 'HX1'"));
  if (marks.contains(QLatin1String("posted"))) f.c().Execute(QStringLiteral("UPDATE AP SET Posted = 1 WHERE Voucher = 'HX1'"));
  if (marks.contains(QLatin1String("lines")))
    f.c().Execute(QStringLiteral("INSERT INTO APDT (Voucher, SeqNo, Code, Debit, Credit) VALUES ('HX1', 1, '2040', 0, 0)"));
  f.prompts.answer(forms::vbOK);
  f.w.fill("txtVoucher", number);
  QCOMPARE(f.prompts.messages(), QStringList{message});
  QCOMPARE(QApplication::focusWidget(), f.w.ctl("txtVoucher"));
  QVERIFY(!f.w.ctl("cmdOption0")->isEnabled());
  f.w.fill("txtVoucher", QStringLiteral("777"));
  QVERIFY(f.w.ctl("cmdOption0")->isEnabled());
  ORV_VERIFY_PROMPTS(f.prompts);
}

// An empty number, then the payee, the type and the terms are asked for in
// that order, one message a click; nothing is written.
void TestAPVNum::saveChecksInOrder() {
  HeaderForm f;
  const int before = f.c().Scalar(QStringLiteral("SELECT COUNT(*) FROM AP")).toInt();
  QStringList expected;
  auto saveAndExpect = [&](const char* message) {
    f.prompts.answer(forms::vbOK);
    f.w.click("cmdOption0");
    expected << QString::fromLatin1(message);
    QCOMPARE(f.prompts.messages(), expected);
  };
  saveAndExpect("Please enter the voucher number.");
  f.w.fill("txtVoucher", QStringLiteral("555"));
  saveAndExpect("Please enter vendor code.");
  f.w.fill("txtVendorID", test::kOtherPayee);  // brings the payee's type and terms
  f.w.ctl<QComboBox>("cboType")->setCurrentIndex(0);
  f.w.ctl<QComboBox>("cboTerms")->setCurrentIndex(0);
  f.w.ctl("txtDescription")->setFocus();
  saveAndExpect("Select the appropriate Payable Type for this voucher.");
  f.w.ctl<QComboBox>("cboType")->setCurrentIndex(1);
  saveAndExpect("Select the Terms for this voucher.");
  QCOMPARE(f.c().Scalar(QStringLiteral("SELECT COUNT(*) FROM AP")).toInt(), before);
  ORV_VERIFY_PROMPTS(f.prompts);
}

// An edited header asks before it is overwritten and keeps its account; a
// new number another user saved meanwhile is refused, never overwritten.
void TestAPVNum::editedHeaderAndOthersMeanwhile() {
  HeaderForm f;
  f.voucher(QStringLiteral("HX2"), {}, false, QStringLiteral("2040"));
  f.prompts.answer(forms::vbYes);
  f.w.fill("txtVoucher", QStringLiteral("HX2"));
  QCOMPARE(f.w.ctl<QLabel>("lblTransType")->text(), QStringLiteral("Edit Voucher"));
  QCOMPARE(f.w.ctl<QLineEdit>("txtAPAcct")->text(), QStringLiteral("2040"));
  f.w.ctl<QComboBox>("cboType")->setCurrentIndex(1);
  f.w.ctl<QComboBox>("cboTerms")->setCurrentIndex(1);
  f.prompts.answer(forms::vbYes);
  f.w.click("cmdOption0");
  QCOMPARE(f.prompts.messages().last(), QStringLiteral("APVoucher already exists! Do you wish to overwrite?"));
  QCOMPARE(f.rows(QStringLiteral("SELECT Acct, Others, RowVersion FROM AP WHERE Voucher = 'HX2'")),
           QStringList{QStringLiteral("2040|1|2")});

  f.prompts.clear();
  f.fillNew(QStringLiteral("HX3"));
  f.voucher(QStringLiteral("HX3"), {});  // another user
  f.prompts.answer(forms::vbOK);
  f.w.click("cmdOption0");
  QCOMPARE(f.prompts.messages(), QStringList{payables::takenMeanwhileText(QStringLiteral("HX3"))});
  QCOMPARE(f.rows(QStringLiteral("SELECT Particular FROM AP WHERE Voucher = 'HX3'")), QStringList{QString()});
  ORV_VERIFY_PROMPTS(f.prompts);
}

// A typed asset account is refused and the focus kept; a liability account
// is taken with its title.
void TestAPVNum::accountMustBeLiability() {
  HeaderForm f;
  f.prompts.answer(forms::vbOK);
  f.w.fill("txtAPAcct", QStringLiteral("1010"));
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Only liability accounts can be used for this entry.")});
  QCOMPARE(QApplication::focusWidget(), f.w.ctl("txtAPAcct"));
  f.w.fill("txtAPAcct", QStringLiteral("2040"));
  QCOMPARE(f.w.ctl<QLineEdit>("txtAPAcctDesc")->text(), QStringLiteral("Accrued Expenses Payable"));
  ORV_VERIFY_PROMPTS(f.prompts);
}

ORV_TEST_CLASS(TestAPVNum)
#include "tst_frmAPVNum.moc"
