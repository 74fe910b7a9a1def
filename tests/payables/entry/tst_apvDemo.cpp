#include <QtTest>
#include <QtWidgets>

#include "EntrySupport.h"
#include "TestMain.h"
#include "VoucherRows.h"
#include "payables/entry/Register.h"

using namespace orv;
using forms::vbNo;
using forms::vbOK;
using forms::vbYes;
using test::EntryFixture;

using test::kOpen;
using test::kPaid;
using test::kPosted;

class TestPayablesDemo : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    ORV_REQUIRE_ENGINE();
    subsystems::register_payables_entry();
  }
  void booksHangTogether();
  void openVoucherIsWhatTheSaveWrites();
  void refusedVouchers_data();
  void refusedVouchers();
  void typedNumberReplacesTheProposal();
};

// Every demo voucher balances with its payables line equal to its amount;
// the advance and the payment on account keep what was not applied.
void TestPayablesDemo::booksHangTogether() {
  test::TestDatabase db(test::TestDatabase::Demo);
  auto& c = db.conn();
  const auto rs = c.OpenRecordset(QStringLiteral(
      "SELECT a.Voucher, a.Amount, a.Posted, (SELECT sum(Debit) - sum(Credit) FROM APDT d WHERE d.Voucher = a.Voucher) AS Net,"
      " (SELECT Credit FROM APDT d WHERE d.Voucher = a.Voucher AND d.Code = '2010') AS Payable,"
      " (SELECT PrintVoucher FROM AP2 p WHERE p.Voucher = a.Voucher) AS Printed FROM AP a WHERE a.Others = 0"
      " ORDER BY a.Voucher"));
  QStringList rows;
  for (auto r = rs; !r.Eof(); r.MoveNext())
    rows << QStringList{r.Text(0), r.Money(1).toString(), r.Text(2), r.Money(3).toString(), r.Money(4).toString(),
                        r.Text(5)}
                .join(u'|');
  // The supplier voucher built from receipt 1010 is the month's third.
  const QString supplier = QStringLiteral("2026030003");
  const QString films = test::kAdjustable;
  QCOMPARE(rows, (QStringList{kPaid + "|5550|1|0|5550|" + kPaid, films + "|4440|1|0|4440|" + films, kOpen + "|32180|0|0|32180|" + kOpen,
                              kPosted + "|11100|1|0|11100|" + kPosted, supplier + "|3330|0|0|3330|" + supplier}));
  QCOMPARE(c.Scalar(QStringLiteral("SELECT Voucher FROM SYS")).toString(), supplier);
  QCOMPARE(c.Scalar(QStringLiteral("SELECT ParamValue FROM PARAMETERS WHERE Code = 'ADVANCESTOSUPPLIERCODE'")).toString(),
           QStringLiteral("1040"));

  const auto advances = c.Call(QStringLiteral("sp_Load_AdvancesToApply"), {QStringLiteral("S0001"), QString()});
  QStringList left;
  for (auto r = advances; !r.Eof(); r.MoveNext())
    left << r.Text(QStringLiteral("DisplayCVNo")) + u' ' + r.Money(QStringLiteral("Balance")).toString();
  QCOMPARE(left, (QStringList{"CV-0001 10000", "CV-0002 15000"}));

  const auto credits = c.Call(QStringLiteral("sp_List_AP_CreditsToApply"), {QStringLiteral("2010")});
  QStringList open;
  for (auto r = credits; !r.Eof(); r.MoveNext())
    open << r.Text(QStringLiteral("Document")) + u' ' + r.Money(QStringLiteral("Debit")).toString();
  QCOMPARE(open, QStringList{QStringLiteral("000003 24450")});
}

// The clerk reopens the open voucher: its two invoices, its advance row and
// its journal come back; saved unchanged it leaves the same rows, so the
// demo wrote it exactly as the save does.
void TestPayablesDemo::openVoucherIsWhatTheSaveWrites() {
  EntryFixture f;
  auto& c = f.db.conn();
  const QStringList before = test::voucherRows(c);
  f.open();
  f.prompts.answer(vbYes);  // edit?
  f.fill("txtVoucher", kOpen);
  QCOMPARE(f.ctl<QLabel>("lblTransType")->text(), QStringLiteral("Edit Voucher"));
  QCOMPARE(f.ctl<QLineEdit>("txtPayee")->text(), QStringLiteral("LUZON PHARMA DISTRIBUTORS, INC."));
  QCOMPARE(f.ctl<QLineEdit>("txtAmount")->text(), QStringLiteral("32,180.00"));
  QCOMPARE(f.text("grdInvoice", 1, 0), QStringLiteral("*"));
  QCOMPARE(f.text("grdInvoice", 1, 2), QStringLiteral("CV-0001"));
  QCOMPARE(f.text("grdInvoice", 2, 1), QStringLiteral("SI-24117"));
  QCOMPARE(f.text("grdInvoice", 3, 1), QStringLiteral("SI-24132"));
  QCOMPARE(f.ctl<QLineEdit>("txtWheld")->text(), QStringLiteral("380.00"));
  f.prompts.answer(vbYes).answer(vbNo);  // overwrite? print?
  f.click("cmdOption0");
  QCOMPARE(f.prompts.messages().last(),
           QStringLiteral("Voucher successfully saved as 2026030001.\n\nDo you want to print the voucher now?"));
  ORV_VERIFY_PROMPTS(f.prompts);
  QCOMPARE(test::voucherRows(c), before);
  QCOMPARE(c.Scalar(QStringLiteral("SELECT RowVersion FROM AP WHERE Voucher = ?"), db::Params{kOpen}).toInt(), 2);
}

void TestPayablesDemo::refusedVouchers_data() {
  QTest::addColumn<QString>("voucher");
  QTest::addColumn<QString>("message");
  QTest::newRow("posted") << kPosted << "Voucher number was already posted! Please enter another.";
  QTest::newRow("paid") << kPaid << "Check has been prepared for the AP Voucher Number. You can no longer edit it.";
  QTest::newRow("last month's unpaid") << test::kAdjustable
                                       << "Voucher number was already posted! Please enter another.";
}

// The posted vouchers and the one a check voucher pays are refused. The
// number was typed and Enter pressed: after the refusal the box holds
// "(AUTOGENERATED)" selected, open, with the focus, and the clerk types the
// next number over it: the open voucher loads.
void TestPayablesDemo::refusedVouchers() {
  QFETCH(QString, voucher);
  QFETCH(QString, message);
  EntryFixture f;
  f.open();
  auto* box = f.ctl<QLineEdit>("txtVoucher");
  f.prompts.answer(vbOK);
  QTest::keyClicks(box, voucher);
  QTest::keyClick(box, Qt::Key_Return);
  QApplication::processEvents();  // the Tab Enter sends
  QCOMPARE(f.prompts.messages(), QStringList{message});
  QCOMPARE(box->text(), QStringLiteral("(AUTOGENERATED)"));
  QVERIFY(box->hasFocus());
  QCOMPARE(box->selectedText(), QStringLiteral("(AUTOGENERATED)"));
  f.prompts.answer(vbYes);  // edit?
  QTest::keyClicks(box, kOpen);
  QTest::keyClick(box, Qt::Key_Return);
  QApplication::processEvents();  // the Tab Enter sends
  QCOMPARE(f.ctl<QLabel>("lblTransType")->text(), QStringLiteral("Edit Voucher"));
  QCOMPARE(box->text(), kOpen);
  QCOMPARE(f.ctl<QLineEdit>("txtPayee")->text(), QStringLiteral("LUZON PHARMA DISTRIBUTORS, INC."));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// The window opens with the focus in the number box and "(AUTOGENERATED)"
// selected, and so does "&Ignore": the number the clerk types at once
// replaces it, and the voucher loads.
void TestPayablesDemo::typedNumberReplacesTheProposal() {
  EntryFixture f;
  f.open();
  auto* box = f.ctl<QLineEdit>("txtVoucher");
  const auto typeOpenVoucher = [&] {
    QVERIFY(box->hasFocus());
    QCOMPARE(box->selectedText(), QStringLiteral("(AUTOGENERATED)"));
    f.prompts.answer(vbYes);  // edit?
    QTest::keyClicks(QApplication::focusWidget(), kOpen);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();  // the Tab Enter sends
    QCOMPARE(box->text(), kOpen);
    QCOMPARE(f.ctl<QLabel>("lblTransType")->text(), QStringLiteral("Edit Voucher"));
  };
  typeOpenVoucher();
  QTest::mouseClick(f.ctl<QPushButton>("cmdOption1"), Qt::LeftButton);
  QCOMPARE(box->text(), QStringLiteral("(AUTOGENERATED)"));
  typeOpenVoucher();
  ORV_VERIFY_PROMPTS(f.prompts);
}

ORV_TEST_CLASS(TestPayablesDemo)
#include "tst_apvDemo.moc"
