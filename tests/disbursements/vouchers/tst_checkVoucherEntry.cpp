#include <QtTest>
#include <QTabBar>

#include "CheckVoucherForms.h"
#include "PickListDriver.h"
#include "TestMain.h"
#include "VoucherRows.h"
#include "app/modLookups.h"
#include "platform/forms/modLayout.h"
#include "platform/runtime/DateText.h"

using namespace orv;
using disbursements::frmChkVoucherEntry;
using forms::vbNo;
using forms::vbOK;
using forms::vbYes;
using test::CheckVoucherFormFixture;
using test::CheckVoucherWindow;

namespace {

QStringList entryFormJournal(db::Connection& c, const QString& cv) {
  QStringList out;
  for (auto r = c.OpenRecordset(QStringLiteral("SELECT Code, Dept, Debit, Credit FROM CDBDT WHERE CVNo = ? ORDER BY SeqNo"),
                                db::Params{cv});
       !r.Eof(); r.MoveNext())
    out << QStringLiteral("%1|%2|%3|%4").arg(r.Text(0).trimmed(), r.Text(1).trimmed(), r.Money(2).toString(),
                                             r.Money(3).toString());
  return out;
}

frmChkVoucherEntry& entryForm() { return forms::instance<frmChkVoucherEntry>(); }

}  // namespace

class TestCheckVoucherEntry : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void expenseVoucherSavedAndReopened();
  void payablesToPay();
  void changeAmountToPay_data();
  void changeAmountToPay();
  void changeAmountRightAfterATick();
  void payeeChangeEditsInPlace();
  void typedLinesOnGeneratedAccountsStay();
  void finishedVouchersOpenReadOnly_data();
  void finishedVouchersOpenReadOnly();
  void saveRefusals_data();
  void saveRefusals();
  void pagesAndClosing();
  void refusedCheckDateKeepsItsPage();
  void checkNumbers();
  void taxesOfTwoAccountsBalance();
  void printAfterTheSave();
  void typedCVNumbers();
  void payeeRefused_data();
  void payeeRefused();
  void payeePickedAfterARefusal();
  void creditMemoAwaitingApprovalIsNamed();
  void changedMeanwhile();
  void categoryFromVouchersPaid();
};

// A direct-expense voucher: the withholding row is the one rule of both
// voucher kinds (1,000.00 at 12 % VAT and 2 %: 107.14, 17.86, 982.14), the
// journal credits the tax's account and the bank last; saved, it is
// numbered from the counters; reopened and saved unchanged, it leaves the
// same rows in its six tables.
void TestCheckVoucherEntry::expenseVoucherSavedAndReopened() {
  CheckVoucherFormFixture f;
  auto& c = f.c();
  f.inWindow([&](QWidget* w) {
    const CheckVoucherWindow v{w};
    QCOMPARE(v.text("lblTransType"), QStringLiteral("New Voucher"));
    QCOMPARE(v.text("txtCVNO"), QStringLiteral("NEW"));
    QCOMPARE(v.ctl<QTabWidget>("tabVoucher")->currentIndex(), 1);
    v.enterExpenseVoucher();
    QCOMPARE(v.gridText("grdWTax", 1, 4), QStringLiteral("12"));
    QCOMPARE(v.gridText("grdWTax", 1, 6), QStringLiteral("2"));
    QCOMPARE(v.gridText("grdWTax", 1, 5), QStringLiteral("107.14"));
    QCOMPARE(v.gridText("grdWTax", 1, 7), QStringLiteral("17.86"));
    QCOMPARE(v.gridText("grdWTax", 1, 10), QStringLiteral("982.14"));
    QCOMPARE(v.text("txtGross"), QStringLiteral("1,000.00"));
    QCOMPARE(v.text("txtWheld"), QStringLiteral("17.86"));
    QCOMPARE(v.text("txtCVAmount"), QStringLiteral("982.14"));
    QCOMPARE(v.text("txtCheckNo"), QStringLiteral("104521"));
    // The check date box never had the focus: the save dates the check
    // on the CV date.
    QCOMPARE(v.text("txtCheckDate"), QString());
    QCOMPARE(v.text("txtCheckAmount"), QStringLiteral("982.14"));
    QCOMPARE(v.rows("lvwAccounts").size(), 3);
    f.prompts.answer(vbOK);
    v.click("cmdOption0");
  });
  entryForm().NewEntryExpense();
  QCOMPARE(c.Scalar(QStringLiteral("SELECT ChkDate FROM CHECKS WHERE CVNo = '000005'")).toDate(), QDate(2026, 3, 12));
  QCOMPARE(f.prompts.messages().join(u'\n'), QStringLiteral("Voucher successfully saved as 000005."));
  ORV_VERIFY_PROMPTS(f.prompts);
  QVERIFY(!entryForm().IsLoaded());
  QCOMPARE(entryFormJournal(c, QStringLiteral("000005")),
           (QStringList{"6150|ADM|1000|0", app::WTax + QStringLiteral("||0|17.86"), "1021||0|982.14"}));
  QCOMPARE(test::queryRows(c, {"SELECT CheckNo, Payee FROM CHECKS WHERE CVNo = '000005'"}),
           QStringList{"104521|ALLIED BIOMEDICAL ENGINEERING SERVICES"});
  QCOMPARE(c.Scalar(QStringLiteral("SELECT CheckNo FROM BANK WHERE BankID = 1")).toLongLong(), 104522);
  const QStringList saved = test::checkVoucherRows(c);

  f.prompts.clear();
  f.inWindow([&](QWidget* w) {
    const CheckVoucherWindow v{w};
    QCOMPARE(v.text("lblTransType"), QStringLiteral("Edit Voucher"));
    QCOMPARE(v.text("txtVendorID"), QStringLiteral("S0006"));
    QCOMPARE(v.gridText("grdAccounts", 1, 1), QStringLiteral("6150"));
    QCOMPARE(v.gridText("grdAccounts", 1, 4), QStringLiteral("1,000.00"));
    QCOMPARE(v.ctl<ui::ctlGrid>("grdAccounts")->Rows(), 2);  // the tax and bank lines are not typed ones
    QCOMPARE(v.gridText("grdWTax", 1, 7), QStringLiteral("17.86"));
    QCOMPARE(v.text("txtCheckNo"), QStringLiteral("104521"));
    QCOMPARE(v.text("txtCVAmount"), QStringLiteral("982.14"));
    f.prompts.answer(vbOK);
    v.click("cmdOption0");
  });
  entryForm().EditEntry(QStringLiteral("000005"), 0, false);
  QCOMPARE(f.prompts.messages().join(u'\n'), QStringLiteral("Voucher successfully saved as 000005."));
  ORV_VERIFY_PROMPTS(f.prompts);
  QCOMPARE(test::checkVoucherRows(c), saved);
  QCOMPARE(c.Scalar(QStringLiteral("SELECT CheckNo FROM BANK WHERE BankID = 1")).toLongLong(), 104522);
}

// A voucher paying payables of one payee: ticking takes the balance (and
// offers the due date once), the chain runs payables → particulars →
// expenses → CV amount → check → journal: 1,000.00 + 250.00 − 17.86 →
// 1,232.14; the payables account is debited, withholding and bank credited.
void TestCheckVoucherEntry::payablesToPay() {
  CheckVoucherFormFixture f;
  auto& c = f.c();
  f.setParameter("ALWAYSENABLETAXENTRYINDISBURSEMENT", "Y");
  f.addPayable(QStringLiteral("V1"), Currency(1000));
  f.addPayable(QStringLiteral("V2"), Currency(500));
  f.inWindow([&](QWidget* w) {
    const CheckVoucherWindow v{w};
    QCOMPARE(v.ctl<QTabWidget>("tabVoucher")->currentIndex(), 0);
    v.fill("txtVendorID", QStringLiteral("s0002"));
    QCOMPARE(v.text("txtCVPayee"), QStringLiteral("METRO MEDICAL SUPPLY CORPORATION"));
    QCOMPARE(v.rows("lvwVoucher"),
             (QStringList{"V1||METRO MEDICAL SUPPLY CORPORATION|03/02/2026|03/30/2026|1,000.00|1,000.00|||2010",
                          "V2||METRO MEDICAL SUPPLY CORPORATION|03/02/2026|03/30/2026|500.00|500.00|||2010"}));
    f.prompts.answer(vbNo).answer(vbYes);  // the due date as the CV date? (asked again until Yes)
    v.tick(0);
    QCOMPARE(v.item("lvwVoucher", 0)->text(8), QStringLiteral("1,000.00"));
    QCOMPARE(v.item("lvwVoucher", 0)->text(9), QString());
    v.tick(1);
    QCOMPARE(v.ctl<QDateEdit>("dtpCVDate")->date(), QDate(2026, 3, 30));
    // No is the default: Enter keeps the voucher's own date.
    QCOMPARE(f.prompts.seen().first().text,
             QStringLiteral("Do you want to use the due date 03/30/2026 as the Check Voucher date?"));
    QCOMPARE(f.prompts.seen().first().style, int(forms::vbYesNoCancel + forms::vbQuestion + forms::vbDefaultButton2));
    v.tick(1, false);  // cleared: its balance stays to pay
    QCOMPARE(v.item("lvwVoucher", 1)->text(8), QString());
    QCOMPARE(v.item("lvwVoucher", 1)->text(9), QStringLiteral("500.00"));
    QCOMPARE(v.text("txtAmountAP"), QStringLiteral("1,000.00"));
    QCOMPARE(v.text("txtCVParticular"), QStringLiteral("FULL PAYMENT FOR APV NO. V1."));
    v.cell("grdAccounts", 1, 1, QStringLiteral("6210"));
    v.cell("grdAccounts", 1, 4, QStringLiteral("250"));
    v.cell("grdWTax", 1, 1, QStringLiteral("WC160"));
    QCOMPARE(v.gridText("grdWTax", 1, 4), QStringLiteral("12"));
    v.cell("grdWTax", 1, 3, QStringLiteral("1000"));
    QCOMPARE(v.text("txtCVAmount"), QStringLiteral("1,232.14"));
    v.chooseBank(QStringLiteral("1"));
    QCOMPARE(v.text("txtCheckAmount"), QStringLiteral("1,232.14"));
    QCOMPARE(v.rows("lvwAccounts"),
             (QStringList{"2010||" + app::GetAcctName(QStringLiteral("2010")) + "|1,000.00",
                          "6210||" + app::GetAcctName(QStringLiteral("6210")) + "|250.00||0",
                          app::WTax + "||" + app::GetAcctName(app::WTax) + "||17.86",
                          "1021||" + app::GetAcctName(QStringLiteral("1021")) + "||1,232.14"}));
    v.showPageOf(v.ctl("txtCheckDate"));
    v.ctl("txtCheckDate")->setFocus(Qt::TabFocusReason);  // takes the CV date
    QTest::keyClick(v.ctl("txtCheckDate"), Qt::Key_Tab);
    QCOMPARE(v.text("txtCheckDate"), QStringLiteral("03/30/2026"));
    f.prompts.answer(vbOK);
    v.click("cmdOption0");
  });
  entryForm().NewEntryAP();
  QCOMPARE(f.prompts.messages().last(), QStringLiteral("Voucher successfully saved as 000005."));
  ORV_VERIFY_PROMPTS(f.prompts);
  QCOMPARE(test::queryRows(c, {"SELECT APVoucher, Amount, ACCT FROM APCDB WHERE CVNo = '000005'"}),
           QStringList{"V1|10000000|2010"});
  QCOMPARE(c.Scalar(QStringLiteral("SELECT CVDate FROM CDB WHERE CVNo = '000005'")).toDate(), QDate(2026, 3, 30));
  QCOMPARE(c.Scalar(QStringLiteral("SELECT Particular FROM CDB WHERE CVNo = '000005'")).toString(),
           QStringLiteral("FULL PAYMENT FOR APV NO. V1."));
}

void TestCheckVoucherEntry::changeAmountToPay_data() {
  QTest::addColumn<QVariant>("answer");  // text typed, or none for Cancel
  QTest::addColumn<QString>("message");
  QTest::addColumn<QVariant>("retyped");  // typed in the box opened again with the refused text
  QTest::addColumn<QString>("toPay");
  QTest::addColumn<QString>("cvAmount");
  const QVariant none;
  QTest::newRow("the balance") << QVariant(QStringLiteral("500")) << QString() << none << "500.00" << "1,500.00";
  QTest::newRow("part") << QVariant(QStringLiteral("120.50")) << QString() << none << "120.50" << "1,120.50";
  QTest::newRow("a centavo more") << QVariant(QStringLiteral("500.01"))
                                  << "Amount to Pay should not be greater than APV Balance."
                                  << QVariant(QStringLiteral("120.50")) << "120.50" << "1,120.50";
  QTest::newRow("wrong sign") << QVariant(QStringLiteral("-5"))
                              << "The amount to pay must have the sign of the APV balance."
                              << QVariant(QStringLiteral("120.50")) << "120.50" << "1,120.50";
  QTest::newRow("zero, then cancelled") << QVariant(QStringLiteral("0"))
                                        << "The amount to pay must have the sign of the APV balance." << none
                                        << "500.00" << "1,500.00";
  QTest::newRow("a letter for a digit") << QVariant(QStringLiteral("12,5O0.00"))
                                        << "Amount to pay: 12,5O0.00 is not a number."
                                        << QVariant(QStringLiteral("120.50")) << "120.50" << "1,120.50";
  QTest::newRow("past the centavo") << QVariant(QStringLiteral("120.505"))
                                    << "Amount to pay: 120.505 has more than two decimals; amounts are kept to the "
                                       "centavo."
                                    << QVariant(QStringLiteral("120.50")) << "120.50" << "1,120.50";
  QTest::newRow("past the limit, then cancelled")
      << QVariant(QStringLiteral("1,000,000,000,000"))
      << "Amount to pay: 1,000,000,000,000.00 is more than the largest amount the program takes "
         "(999,999,999,999.99)."
      << QVariant() << "500.00" << "1,500.00";
  QTest::newRow("empty") << QVariant(QString()) << QString() << none << "500.00" << "1,500.00";
  QTest::newRow("cancel") << none << QString() << none << "500.00" << "1,500.00";
}

// "Change amount to pay" on a ticked voucher: of the balance's sign and no
// more than it; Cancel or nothing typed changes nothing. Text that is no
// amount is refused as the amount boxes refuse it, and every refusal opens
// the box again with the text as typed.
void TestCheckVoucherEntry::changeAmountToPay() {
  QFETCH(QVariant, answer);
  QFETCH(QString, message);
  QFETCH(QVariant, retyped);
  QFETCH(QString, toPay);
  QFETCH(QString, cvAmount);
  const bool reopens = !message.isEmpty();
  CheckVoucherFormFixture f;
  f.addPayable(QStringLiteral("V1"), Currency(1000));
  f.addPayable(QStringLiteral("V2"), Currency(500));
  f.inWindow([&](QWidget* w) {
    const CheckVoucherWindow v{w};
    v.fill("txtVendorID", QStringLiteral("S0002"));
    f.prompts.answer(vbNo).answer(vbNo);  // due dates
    v.tick(0);
    v.tick(1);
    v.select("lvwVoucher", 1);
    f.prompts.clear();
    auto typed = [](const QVariant& t) { return t.isValid() ? std::optional<QString>(t.toString()) : std::nullopt; };
    f.prompts.input(typed(answer));
    if (!message.isEmpty()) f.prompts.answer(vbOK);
    if (reopens) f.prompts.input(typed(retyped));
    v.click("cmdChangeAmount");
    QCOMPARE(f.prompts.messages(), message.isEmpty() ? QStringList() : QStringList{message});
    if (reopens) {
      QCOMPARE(f.prompts.seen().size(), 3);
      QCOMPARE(f.prompts.seen().at(2).text, QStringLiteral("Enter amount to pay."));
      QCOMPARE(f.prompts.seen().at(2).defaultValue, answer.toString());
    }
    QCOMPARE(v.item("lvwVoucher", 1)->text(8), toPay);
    for (int c : {6, 7, 8, 9}) QVERIFY(v.item("lvwVoucher", 1)->textAlignment(c) & Qt::AlignRight);  // amounts
    QCOMPARE(v.text("txtCVAmount"), cvAmount);
    QCOMPARE(v.item("lvwVoucher", 1)->checkState(0), Qt::Checked);
    QCOMPARE(v.text("txtCVParticular"),
             toPay == QLatin1String("500.00")
                 ? QStringLiteral("FULL PAYMENT FOR APV NO. V1; FULL PAYMENT FOR APV NO. V2.")
                 : QStringLiteral("FULL PAYMENT FOR APV NO. V1; PARTIAL PAYMENT FOR APV NO. V2."));
    v.closeDropping(f.prompts);
  });
  entryForm().NewEntryAP();
  ORV_VERIFY_PROMPTS(f.prompts);
}

// "Change amount to pay" right after a voucher is ticked by a click on its
// box (another ticked voucher current before) acts on the voucher ticked;
// with no ticked voucher in hand it says which row it needs.
void TestCheckVoucherEntry::changeAmountRightAfterATick() {
  CheckVoucherFormFixture f;
  f.addPayable(QStringLiteral("V1"), Currency(1000));
  f.addPayable(QStringLiteral("V2"), Currency(500));
  f.inWindow([&](QWidget* w) {
    const CheckVoucherWindow v{w};
    v.fill("txtVendorID", QStringLiteral("S0002"));
    auto* list = v.ctl<QTreeWidget>("lvwVoucher");
    f.prompts.answer(vbNo);  // due date
    v.tick(0);
    v.select("lvwVoucher", 0);
    // V2 ticked by a click on its box.
    f.prompts.clear();
    f.prompts.answer(vbNo);
    QTreeWidgetItem* v2 = v.item("lvwVoucher", 1);
    const QRect row = list->visualItemRect(v2);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(row.left() + 10, row.center().y()));
    QCOMPARE(v2->checkState(0), Qt::Checked);
    f.prompts.input(QStringLiteral("200"));
    v.click("cmdChangeAmount");
    QCOMPARE(f.prompts.seen().size(), 2);
    QCOMPARE(v2->text(8), QStringLiteral("200.00"));
    QCOMPARE(v.item("lvwVoucher", 0)->text(8), QStringLiteral("1,000.00"));
    // Nothing ticked: the button says what it needs.
    v.tick(0, false);
    v.tick(1, false);
    f.prompts.clear();
    f.prompts.answer(vbOK);
    v.click("cmdChangeAmount");
    QCOMPARE(f.prompts.messages(), QStringList{"Tick or click the voucher whose amount to pay is to change."});
    v.closeDropping(f.prompts);
  });
  entryForm().NewEntryAP();
  ORV_VERIFY_PROMPTS(f.prompts);
}

// A stored voucher reopened: the vouchers it pays come back ticked. Its
// payee changed (after the question) is the same voucher changed in place:
// one CV, its number kept, paying the new payee's voucher only.
void TestCheckVoucherEntry::payeeChangeEditsInPlace() {
  CheckVoucherFormFixture f;
  auto& c = f.c();
  f.addPayable(QStringLiteral("V1"), Currency(1500));
  f.addPayable(QStringLiteral("V3"), Currency(700), QStringLiteral("S0001"));
  disbursements::saveCheckVoucher(c, test::payment(QStringLiteral("V1")));
  const int vouchers = f.count(QStringLiteral("SELECT count(*) FROM CDB"));
  f.inWindow([&](QWidget* w) {
    const CheckVoucherWindow v{w};
    QCOMPARE(v.item("lvwVoucher", 0)->text(1), QStringLiteral("V1"));
    QCOMPARE(v.item("lvwVoucher", 0)->checkState(0), Qt::Checked);
    QCOMPARE(v.item("lvwVoucher", 0)->text(8), QStringLiteral("1,000.00"));
    QCOMPARE(v.item("lvwVoucher", 0)->text(9), QStringLiteral("500.00"));
    QCOMPARE(v.text("txtCVAmount"), QStringLiteral("1,232.14"));
    // The same payee again changes nothing.
    v.fill("txtVendorID", QStringLiteral("S0002"));
    QCOMPARE(v.item("lvwVoucher", 0)->checkState(0), Qt::Checked);
    f.prompts.answer(vbYes);  // change the Vendor ID?
    v.fill("txtVendorID", QStringLiteral("S0001"));
    QCOMPARE(f.prompts.last().title, QStringLiteral("Warning"));
    QCOMPARE(v.text("lblTransType"), QStringLiteral("Edit Voucher"));
    QCOMPARE(v.rows("lvwVoucher").size(), 1);
    v.tick(0);  // no due-date question for a stored voucher
    v.chooseBank(QStringLiteral("1"));
    v.fill("txtCheckDate", QStringLiteral("03/13/2026"));
    f.prompts.answer(vbOK);
    v.click("cmdOption0");
  });
  entryForm().EditEntry(QStringLiteral("000005"), 1, false);
  QCOMPARE(f.prompts.messages().join(u'/'), QStringLiteral("Do you wish to change the Vendor ID?/Voucher successfully saved as 000005."));
  ORV_VERIFY_PROMPTS(f.prompts);
  QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM CDB")), vouchers);
  QCOMPARE(c.Scalar(QStringLiteral("SELECT VendorID FROM CDB WHERE CVNo = '000005'")).toString(), QStringLiteral("S0001"));
  QCOMPARE(test::queryRows(c, {"SELECT APVoucher, Amount FROM APCDB WHERE CVNo = '000005'"}),
           QStringList{"V3|7000000"});
  QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM CHECKS WHERE CVNo = '000005' AND Cancelled = 0")), 1);
}

// A line typed on the voucher's own payables, tax or bank account is a
// typed line: reopened it is in the expenses, and an unchanged save
// stores the same rows (the CV and check amounts with it).
void TestCheckVoucherEntry::typedLinesOnGeneratedAccountsStay() {
  CheckVoucherFormFixture f;
  auto& c = f.c();
  f.addPayable(QStringLiteral("V1"), Currency(1500));
  disbursements::CheckVoucherEntry e = test::payment(QStringLiteral("V1"));
  e.particular = QStringLiteral("PARTIAL PAYMENT FOR APV NO. V1.");  // as the form words it
  e.lines.insert(2, {QStringLiteral("2010"), QString(), QStringLiteral("Less advance"), {}, Currency(100)});
  e.lines.insert(3, {test::kBDOAccount, QString(), QStringLiteral("Bank charge"), Currency(5), {}});
  e.amount = e.checkAmount = e.lines.last().credit = test::money("1137.14");
  for (const int generated : {0, 4, 5}) e.lines[generated].description = app::GetAcctName(e.lines[generated].code, QString());
  disbursements::saveCheckVoucher(c, e);
  const QStringList saved = test::checkVoucherRows(c);
  f.inWindow([&](QWidget* w) {
    const CheckVoucherWindow v{w};
    QCOMPARE(v.gridText("grdAccounts", 2, 1), QStringLiteral("2010"));
    QCOMPARE(v.gridText("grdAccounts", 2, 4), QStringLiteral("-100.00"));
    QCOMPARE(v.gridText("grdAccounts", 3, 1), test::kBDOAccount);
    QCOMPARE(v.gridText("grdAccounts", 3, 4), QStringLiteral("5.00"));
    QCOMPARE(v.text("txtCVAmount"), QStringLiteral("1,137.14"));
    f.prompts.answer(vbOK);
    v.click("cmdOption0");
  });
  entryForm().EditEntry(QStringLiteral("000005"), 1, false);
  QCOMPARE(f.prompts.messages().join(u'\n'), QStringLiteral("Voucher successfully saved as 000005."));
  ORV_VERIFY_PROMPTS(f.prompts);
  QCOMPARE(test::checkVoucherRows(c), saved);
}

void TestCheckVoucherEntry::finishedVouchersOpenReadOnly_data() {
  QTest::addColumn<QString>("mark");
  QTest::addColumn<QString>("label");
  QTest::newRow("posted") << "UPDATE CDB SET Posted = 1 WHERE CVNo = '000004'" << "View Only: Posted";
  QTest::newRow("cancelled") << "UPDATE CDB SET Cancelled = 1 WHERE CVNo = '000004'" << "View Only: Cancelled";
  QTest::newRow("released") << "UPDATE CHECKS SET Released = 1 WHERE CVNo = '000004'" << "View Only: Check released";
  QTest::newRow("cleared") << "UPDATE CHECKS SET Date_Cleared = Date_Prepared WHERE CVNo = '000004'"
                           << "View Only: Check cleared";
  QTest::newRow("voided or staled") << "UPDATE CHECKS SET Date_Adjusted = Date_Prepared WHERE CVNo = '000004'"
                                    << "View Only: Check voided or staled";
  QTest::newRow("month closed") << "" << "View Only: Month closed";
  QTest::newRow("check cancelled only") << "UPDATE CHECKS SET Cancelled = 1 WHERE CVNo = '000004'"
                                        << "Edit Voucher";
}

// A voucher that may no longer change opens for viewing, with the reason,
// its stored lines shown and nothing to save. A cancelled check alone does
// not lock it: the payment page is empty for a new check.
void TestCheckVoucherEntry::finishedVouchersOpenReadOnly() {
  QFETCH(QString, mark);
  QFETCH(QString, label);
  CheckVoucherFormFixture f;
  auto& c = f.c();
  if (mark.isEmpty()) f.closeMonth();
  else c.Execute(mark);
  const QStringList stored = test::checkVoucherRows(c);
  const bool viewOnly = label.startsWith(QStringLiteral("View Only"));
  f.inWindow([&](QWidget* w) {
    const CheckVoucherWindow v{w};
    QCOMPARE(v.text("lblTransType"), label);
    QCOMPARE(v.ctl("cmdOption0")->isEnabled(), !viewOnly);
    QCOMPARE(v.ctl("cmdOption1")->isEnabled(), !viewOnly);
    QCOMPARE(forms::IsLocked(v.ctl<QLineEdit>("txtVendorID")), viewOnly);
    QCOMPARE(v.text("txtVendorID"), QStringLiteral("S0006"));
    QCOMPARE(v.text("txtBank").isEmpty(), !viewOnly);
    if (viewOnly) {
      QCOMPARE(v.rows("lvwAccounts").size(), 3);
      QCOMPARE(v.text("txtCVAmount"), app::FormatAmount(c.OpenRecordset(QStringLiteral("SELECT CVAmt FROM CDB WHERE CVNo = '000004'")).Money(0)));
    }
    v.click("cmdOption2");  // read-only: nothing to lose
  });
  entryForm().EditEntry(QStringLiteral("000004"), 0, false);
  ORV_VERIFY_PROMPTS(f.prompts);
  QCOMPARE(test::checkVoucherRows(c), stored);
}

void TestCheckVoucherEntry::saveRefusals_data() {
  QTest::addColumn<QString>("fault");
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("title");
  QTest::addColumn<QString>("focus");  // the box the refusal brings forward, where it names one
  const QString app = forms::applicationTitle();
  QTest::newRow("1 month closed") << "closed" << "The CD book is closed for March 2026 (202603)." << app << "";
  QTest::newRow("2 no amount") << "zero" << "The CV amount must be greater than zero." << app << "";
  QTest::newRow("3 no department") << "dept" << "Please select a department for account 6150." << app << "";
  QTest::newRow("4 no bank") << "nobank" << "Please enter an account for line #3." << app << "";
  QTest::newRow("5 no category") << "category" << "Please select a category." << app << "txtCategoryID";
  QTest::newRow("6 check amount") << "check" << "CV amount and total check amount do not tally! Please check."
                                  << "CDB" << "";
  QTest::newRow("7 bank blank") << "bankblank" << "Bank Account is blank." << "CDB" << "";
  QTest::newRow("10 no payee") << "payee" << "Please select the vendor for this voucher." << app << "";
  QTest::newRow("11 tax account") << "taxaccount" << "Tax account is not allowed on the Expenses entry." << app << "";
  QTest::newRow("12 tax payment") << "taxpayment" << "Withhlding tax entry should be empty for tax payments." << app << "";
  QTest::newRow("check date") << "baddate" << "Check Date: Invalid date!" << app << "txtCheckDate";
  QTest::newRow("check number taken meanwhile")
      << "taken" << "Check Number 104521 was already used by CV No. 000005 last 03/13/2026." << app << "";
}

// Each check refuses with its message and title; nothing is written, no
// counter moves, and the entry stays on the form.
void TestCheckVoucherEntry::saveRefusals() {
  QFETCH(QString, fault);
  QFETCH(QString, message);
  QFETCH(QString, title);
  QFETCH(QString, focus);
  CheckVoucherFormFixture f;
  auto& c = f.c();
  if (fault == QLatin1String("category")) f.setParameter("ENABLEPAYABLETYPEENTRYINAP", "Y");
  f.addPayable(QStringLiteral("V1"), Currency(1500));
  QStringList before;
  f.inWindow([&](QWidget* w) {
    const CheckVoucherWindow v{w};
    if (fault != QLatin1String("payee")) v.fill("txtVendorID", QStringLiteral("S0006"));
    v.cell("grdAccounts", 1, 1, QStringLiteral("6150"));
    v.cell("grdAccounts", 1, 2, QStringLiteral("ADM"));
    v.cell("grdAccounts", 1, 4, fault == QLatin1String("zero") ? QStringLiteral("0") : QStringLiteral("1000"));
    if (fault == QLatin1String("taxaccount")) {
      v.ctl<QCheckBox>("chkTaxPayment")->setChecked(true);
      v.cell("grdAccounts", 2, 1, app::WTax);
      v.cell("grdAccounts", 2, 4, QStringLiteral("10"));
      v.ctl<QCheckBox>("chkTaxPayment")->setChecked(false);
    }
    if (fault != QLatin1String("zero")) {
      v.cell("grdWTax", 1, 1, QStringLiteral("WC160"));
      v.cell("grdWTax", 1, 3, QStringLiteral("1000"));
    }
    if (fault != QLatin1String("nobank")) {
      v.chooseBank(QStringLiteral("1"));
      v.fill("txtCheckDate", QStringLiteral("03/13/2026"));
    }
    if (fault == QLatin1String("closed")) f.closeMonth();
    if (fault == QLatin1String("dept")) v.ctl<ui::ctlGrid>("grdAccounts")->SetText(1, 2, QString());
    if (fault == QLatin1String("check")) v.ctl<QLineEdit>("txtCheckAmount")->setText(QStringLiteral("1.00"));
    if (fault == QLatin1String("bankblank")) v.ctl<QLineEdit>("txtBank")->clear();
    if (fault == QLatin1String("taxpayment")) v.ctl<QCheckBox>("chkTaxPayment")->setChecked(true);
    if (fault == QLatin1String("taken")) disbursements::saveCheckVoucher(c, test::payment(QStringLiteral("V1")));
    if (fault == QLatin1String("baddate")) v.ctl<QLineEdit>("txtCheckDate")->setText(QStringLiteral("02/30/2026"));
    // The clerk looks at another page before saving.
    if (!focus.isEmpty()) v.ctl<QTabWidget>("tabVoucher")->setCurrentIndex(1);
    before = test::checkVoucherRows(c) + test::queryRows(c, {"SELECT CVNo, CheckNo FROM SYS", "SELECT CheckNo FROM BANK"});
    f.prompts.clear();
    f.prompts.answer(vbOK);
    v.click("cmdOption0");
    QCOMPARE(f.prompts.messages(), QStringList{message});
    QCOMPARE(f.prompts.last().title, title);
    QVERIFY(w->isVisible());
    if (!focus.isEmpty()) {
      QCOMPARE(QApplication::focusWidget(), v.ctl(qPrintable(focus)));
      QVERIFY(v.ctl(qPrintable(focus))->isVisible());
    }
    if (fault == QLatin1String("taken")) QCOMPARE(v.text("txtCheckNo"), QStringLiteral("104522"));
    else if (fault != QLatin1String("nobank")) QCOMPARE(v.text("txtCheckNo"), QStringLiteral("104521"));
    v.closeDropping(f.prompts);
  });
  entryForm().NewEntryExpense();
  ORV_VERIFY_PROMPTS(f.prompts);
  QCOMPARE(test::checkVoucherRows(c) + test::queryRows(c, {"SELECT CVNo, CheckNo FROM SYS", "SELECT CheckNo FROM BANK"}),
           before);
}

// Next moves to the next usable page: a payables voucher without the
// withholding setting skips that page, "Tax Payment" hides it. The close
// box and "&Close" ask while the voucher is being written, No the default;
// No keeps everything.
void TestCheckVoucherEntry::pagesAndClosing() {
  CheckVoucherFormFixture f;
  f.addPayable(QStringLiteral("V1"), Currency(1500));
  f.inWindow([&](QWidget* w) {
    const CheckVoucherWindow v{w};
    auto* tabs = v.ctl<QTabWidget>("tabVoucher");
    QVERIFY(!tabs->isTabEnabled(2));
    tabs->setCurrentIndex(1);
    v.click("cmdNext2");
    QCOMPARE(tabs->currentIndex(), 3);
    v.click("cmdNext3");
    QCOMPARE(tabs->currentIndex(), 4);
    v.fill("txtVendorID", QStringLiteral("S0002"));
    f.prompts.answer(vbNo);
    w->close();
    QCOMPARE(f.prompts.messages(),
             QStringList{"Changes will not be saved. Do you want to ignore the changes and close this window?"});
    QCOMPARE(f.prompts.last().style, forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2);
    QVERIFY(w->isVisible());
    QCOMPARE(v.text("txtVendorID"), QStringLiteral("S0002"));
    f.prompts.answer(vbNo);
    v.click("cmdOption2");  // "&Close" asks as well
    QVERIFY(w->isVisible());
    QCOMPARE(v.text("txtVendorID"), QStringLiteral("S0002"));
    f.prompts.answer(vbYes);
    v.click("cmdOption2");
  });
  entryForm().NewEntryAP();
  QCOMPARE(f.prompts.messages(),
           QStringList(3, QStringLiteral("Changes will not be saved. Do you want to ignore the changes and close this window?")));
  QVERIFY(!entryForm().IsLoaded());
  ORV_VERIFY_PROMPTS(f.prompts);

  f.prompts.clear();
  f.inWindow([&](QWidget* w) {
    const CheckVoucherWindow v{w};
    auto* tabs = v.ctl<QTabWidget>("tabVoucher");
    QCOMPARE(tabs->currentIndex(), 1);
    v.click("cmdNext2");
    QCOMPARE(tabs->currentIndex(), 2);
    tabs->setCurrentIndex(1);
    v.ctl<QCheckBox>("chkTaxPayment")->setChecked(true);
    QVERIFY(!tabs->isTabVisible(2));
    v.click("cmdNext2");
    QCOMPARE(tabs->currentIndex(), 3);
    v.closeDropping(f.prompts);
  });
  entryForm().NewEntryExpense();
  ORV_VERIFY_PROMPTS(f.prompts);
}

// The bank proposes its next free number (past cancelled checks too); a
// number an uncancelled check of the bank holds, or letters, are refused in
// the field; an undated, unnumbered check is saved without number or date
// and moves no check counter.
void TestCheckVoucherEntry::checkNumbers() {
  CheckVoucherFormFixture f;
  auto& c = f.c();
  f.addPayable(QStringLiteral("V1"), Currency(1500));
  disbursements::saveCheckVoucher(c, test::payment(QStringLiteral("V1")));
  c.Execute(QStringLiteral("UPDATE CHECKS SET Cancelled = 1 WHERE CVNo = '000005'"));
  const QStringList counters = test::queryRows(c, {"SELECT CheckNo FROM SYS", "SELECT CheckNo FROM BANK"});
  f.inWindow([&](QWidget* w) {
    const CheckVoucherWindow v{w};
    v.enterExpenseVoucher();
    QCOMPARE(v.text("txtCheckNo"), QStringLiteral("104522"));
    f.prompts.answer(vbOK);
    v.fill("txtCheckNo", QStringLiteral("abc"));
    QCOMPARE(f.prompts.messages().last(), QStringLiteral("Invalid check number."));
    QCOMPARE(QApplication::focusWidget(), v.ctl("txtCheckNo"));
    f.prompts.answer(vbOK);
    v.fill("txtCheckNo", QStringLiteral("104504"));  // the demo voucher's check
    QCOMPARE(f.prompts.messages().last(), QStringLiteral("Check Number 104504 was already used by CV No. 000004 last %1.")
                                              .arg(dates::shownDate(c.Scalar(QStringLiteral("SELECT ChkDate FROM CHECKS WHERE CheckNo = '104504'")).toDate())));
    QCOMPARE(f.prompts.last().title, QStringLiteral("Disbursement Voucher"));
    f.prompts.answer(vbYes);  // undated, unnumbered?
    v.fill("txtCheckNo", QString());
    f.prompts.answer(vbOK);
    v.click("cmdOption0");
  });
  entryForm().NewEntryExpense();
  QCOMPARE(f.prompts.messages().last(), QStringLiteral("Voucher successfully saved as 000006."));
  ORV_VERIFY_PROMPTS(f.prompts);
  QCOMPARE(test::queryRows(c, {"SELECT CheckNo, ChkDate FROM CHECKS WHERE CVNo = '000006'"}), QStringList{"|"});
  QCOMPARE(test::queryRows(c, {"SELECT CheckNo FROM SYS", "SELECT CheckNo FROM BANK"}), counters);
}

// Two taxes on two accounts, each rounded to the centavo where it is
// computed: 17.86 + 17.86 on 2,000.00 of payables, bank 1,964.28, balanced
// and saved.
void TestCheckVoucherEntry::taxesOfTwoAccountsBalance() {
  CheckVoucherFormFixture f;
  auto& c = f.c();
  f.setParameter("ALWAYSENABLETAXENTRYINDISBURSEMENT", "Y");
  f.setParameter("ENABLEMULTIPLETAXCODES", "Y");
  c.Execute(QStringLiteral("UPDATE WTAXCODE SET GLCode = '2031' WHERE TaxCode = 'WC160'"));
  c.Execute(QStringLiteral("UPDATE WTAXCODE SET GLCode = '2034' WHERE TaxCode = 'WC158'"));
  f.addPayable(QStringLiteral("V1"), Currency(2000));
  f.inWindow([&](QWidget* w) {
    const CheckVoucherWindow v{w};
    v.fill("txtVendorID", QStringLiteral("S0002"));
    f.prompts.answer(vbNo);  // the due date?
    v.tick(0);
    v.cell("grdWTax", 1, 1, QStringLiteral("WC160"));
    v.cell("grdWTax", 1, 3, QStringLiteral("1000"));
    v.cell("grdWTax", 1, 6, QStringLiteral("2"));
    v.cell("grdWTax", 2, 1, QStringLiteral("WC158"));
    v.cell("grdWTax", 2, 3, QStringLiteral("1000"));
    v.cell("grdWTax", 2, 6, QStringLiteral("2"));
    QCOMPARE(v.gridText("grdWTax", 2, 7), QStringLiteral("17.86"));
    QCOMPARE(v.text("txtWheld"), QStringLiteral("35.72"));
    QCOMPARE(v.text("txtCVAmount"), QStringLiteral("1,964.28"));
    v.chooseBank(QStringLiteral("1"));
    v.fill("txtCheckDate", QStringLiteral("03/13/2026"));
    f.prompts.answer(vbOK);
    v.click("cmdOption0");
  });
  entryForm().NewEntryAP();
  QCOMPARE(f.prompts.messages().last(), QStringLiteral("Voucher successfully saved as 000005."));
  ORV_VERIFY_PROMPTS(f.prompts);
  QCOMPARE(entryFormJournal(c, QStringLiteral("000005")),
           (QStringList{"2010||2000|0", "2031||0|17.86", "2034||0|17.86", "1021||0|1964.28"}));
}

// A check date refused as its box is left for the "Journal Entries" tab:
// the message names the box, the page stays, and the correction typed next
// reaches the box; corrected, the click turns the page.
void TestCheckVoucherEntry::refusedCheckDateKeepsItsPage() {
  CheckVoucherFormFixture f;
  f.inWindow([&](QWidget* w) {
    const CheckVoucherWindow v{w};
    v.enterExpenseVoucher();
    auto* tabs = v.ctl<QTabWidget>("tabVoucher");
    auto* date = v.ctl<QLineEdit>("txtCheckDate");
    v.showPageOf(date);
    const int checkPage = tabs->currentIndex();
    int journal = 0;
    while (journal < tabs->count() && tabs->tabText(journal) != QLatin1String("Journal Entries")) ++journal;
    date->setFocus(Qt::OtherFocusReason);
    date->selectAll();
    QTest::keyClicks(date, QStringLiteral("13/45/2026"));
    QTabBar* bar = tabs->tabBar();
    f.prompts.answer(vbOK);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(journal).center());
    QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Check Date: Invalid date!")});
    QCOMPARE(tabs->currentIndex(), checkPage);
    QCOMPARE(QApplication::focusWidget(), date);
    date->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("03/13/2026"));
    QCOMPARE(date->text(), QStringLiteral("03/13/2026"));
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(journal).center());
    QCOMPARE(tabs->currentIndex(), journal);
    v.closeDropping(f.prompts);
  });
  entryForm().NewEntryExpense();
  QVERIFY(!entryForm().IsLoaded());
  ORV_VERIFY_PROMPTS(f.prompts);
}

// "Save && Print": the voucher is committed before the check prints, so a
// print that fails is told and the voucher stays saved; the window closes.
void TestCheckVoucherEntry::printAfterTheSave() {
  CheckVoucherFormFixture f;
  f.inWindow([&](QWidget* w) {
    const CheckVoucherWindow v{w};
    v.enterExpenseVoucher();
    v.fill("txtCheckDate", QStringLiteral("03/13/2026"));
    f.prompts.answer(vbOK).answer(vbOK);
    v.click("cmdOption1");
  });
  entryForm().NewEntryExpense();
  QCOMPARE(f.prompts.messages().size(), 2);
  QCOMPARE(f.prompts.messages().first(), QStringLiteral("Voucher successfully saved as 000005."));
  QVERIFY2(f.prompts.messages().last().contains(QStringLiteral("rptChkPrintingBank")) ||
               f.prompts.messages().last().contains(QStringLiteral("SaveVoucherAndValidate")),
           qPrintable(f.prompts.messages().last()));
  QVERIFY(!entryForm().IsLoaded());
  QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM CHECKS WHERE CVNo = '000005' AND CheckNo = '104521'")), 1);
}

// With manual CV numbers the field proposes the next number and takes a
// typed one in the CV format (45 → 000045); the counter follows a new
// voucher's number; a number another voucher holds is refused as it is left.
void TestCheckVoucherEntry::typedCVNumbers() {
  CheckVoucherFormFixture f;
  auto& c = f.c();
  f.setParameter("ENABLEMANUALENTRYCVNUMBER", "Y");
  f.inWindow([&](QWidget* w) {
    const CheckVoucherWindow v{w};
    QVERIFY(v.ctl("txtCVNO")->isEnabled());
    QCOMPARE(v.text("txtCVNO"), QStringLiteral("000005"));
    v.fill("txtCVNO", QStringLiteral("45"));
    QCOMPARE(v.text("txtCVNO"), QStringLiteral("000045"));
    v.enterExpenseVoucher();
    v.fill("txtCheckDate", QStringLiteral("03/13/2026"));
    f.prompts.answer(vbOK);
    v.click("cmdOption0");
  });
  entryForm().NewEntryExpense();
  QCOMPARE(f.prompts.messages(), QStringList{"Voucher successfully saved as 000045."});
  QCOMPARE(c.Scalar(QStringLiteral("SELECT CVNo FROM SYS WHERE SysID = 1")).toLongLong(), 46);

  f.prompts.clear();
  f.inWindow([&](QWidget* w) {
    const CheckVoucherWindow v{w};
    f.prompts.answer(vbOK);
    v.fill("txtCVNO", QStringLiteral("45"));
    QCOMPARE(QApplication::focusWidget(), v.ctl("txtCVNO"));
    v.closeDropping(f.prompts);
  });
  entryForm().NewEntryExpense();
  QCOMPARE(f.prompts.messages(),
           (QStringList{"The check number 000045 was assigned to ALLIED BIOMEDICAL ENGINEERING SERVICES last "
                        "12 Mar 2026. Please select another.",
                        "Changes will not be saved. Do you want to ignore the changes and close this window?"}));
  QCOMPARE(f.prompts.seen().first().icon(), int(forms::vbInformation));
  ORV_VERIFY_PROMPTS(f.prompts);
}

void TestCheckVoucherEntry::payeeRefused_data() {
  QTest::addColumn<QString>("setup");
  QTest::addColumn<QString>("message");
  QTest::addColumn<int>("icon");
  QTest::newRow("inactive") << "UPDATE VEND SET Active = 0 WHERE VendorID = 'S0002'"
                            << "METRO MEDICAL SUPPLY CORPORATION (Code: S0002) was set as INACTIVE."
                            << int(forms::vbCritical);
  QTest::newRow("nothing to pay") << "DELETE FROM AP WHERE VendorID = 'S0002'"
                                  << "No APVoucher to pay. Please enter another!" << 0;
  // Vouchers that only wait for approval are named, with where to approve
  // them; a cancelled one is not.
  QTest::newRow("not approved yet")
      << "UPDATE AP SET ApprovedDate = NULL WHERE VendorID = 'S0002';"
         "UPDATE AP SET Cancelled = 1 WHERE Voucher = '2026030003'"
      << "No APVoucher to pay. METRO MEDICAL SUPPLY CORPORATION has 2 vouchers not approved yet (V1, 2026030002): "
         "approve them in AP › Verify AP Voucher."
      << 0;
  QTest::newRow("one not approved yet")
      << "UPDATE AP SET ApprovedDate = NULL WHERE Voucher = '2026030002';"
         "UPDATE AP SET Cancelled = 1 WHERE Voucher IN ('V1', '2026030003')"
      << "No APVoucher to pay. METRO MEDICAL SUPPLY CORPORATION has 1 voucher not approved yet (2026030002): "
         "approve it in AP › Verify AP Voucher."
      << 0;
}

// A payee that cannot be paid keeps the focus in the payee box, once: the
// pick list beside it still opens.
void TestCheckVoucherEntry::payeeRefused() {
  QFETCH(QString, setup);
  QFETCH(QString, message);
  QFETCH(int, icon);
  CheckVoucherFormFixture f;
  f.addPayable(QStringLiteral("V1"), Currency(1000));
  for (const QString& statement : setup.split(u';')) f.c().Execute(statement);
  f.inWindow([&](QWidget* w) {
    const CheckVoucherWindow v{w};
    f.prompts.answer(vbOK);
    v.fill("txtVendorID", QStringLiteral("S0002"));
    QCOMPARE(f.prompts.messages(), QStringList{message});
    QCOMPARE(f.prompts.last().icon(), icon);
    QCOMPARE(QApplication::focusWidget(), v.ctl("txtVendorID"));
    QCOMPARE(v.rows("lvwVoucher"), QStringList());
    // The clerk goes on to the pick list: it opens, the refusal not said
    // again; closed without a choice, the code is there to be typed again.
    bool listed = false;
    test::whenModal([&](QWidget* list) {
      listed = true;
      QTest::keyClick(list, Qt::Key_Escape);
    });
    v.click("cmdVendID");
    QVERIFY(listed);
    QCOMPARE(f.prompts.messages(), QStringList{message});
    QCOMPARE(w->focusWidget(), v.ctl("txtVendorID"));
    v.closeDropping(f.prompts);
  });
  entryForm().NewEntryAP();
  ORV_VERIFY_PROMPTS(f.prompts);
}

// After a refused payee code, the payee picked from "..." (its name typed
// in the list's box, Enter) is the voucher's at once: its code, its name,
// its pay list and the note of its credit memo waiting for approval, the
// refused payee's name gone; nothing else is said.
void TestCheckVoucherEntry::payeePickedAfterARefusal() {
  CheckVoucherFormFixture f;
  f.c().Execute(QStringLiteral("UPDATE AP SET Cancelled = 1 WHERE VendorID IN ('S0001', 'S0002')"));
  f.addPayable(QStringLiteral("V1"), Currency(5000));
  f.addPayable(QStringLiteral("CM000901"), Currency(-1200));
  f.c().Execute(QStringLiteral("UPDATE AP SET ApprovedDate = NULL WHERE Voucher = 'CM000901'"));
  QString refusedName;
  QStringList shown, listed;
  f.inWindow([&](QWidget* w) {
    const CheckVoucherWindow v{w};
    f.prompts.answer(vbOK);
    v.fill("txtVendorID", QStringLiteral("S0001"));
    refusedName = v.text("txtCVPayee");
    test::Seen seen;
    test::plan(seen, [](QWidget* list) {
      test::typeInto(test::searchBox(list), QStringLiteral("METRO"));
      test::pressEnter(test::searchBox(list));
    });
    v.click("cmdVendID");
    QTest::qWait(50);
    auto* note = v.ctl<QLabel>("lblAwaitingApproval");
    shown << v.text("txtVendorID") << v.text("txtCVPayee") << (note && !note->isHidden() ? note->text() : QString());
    for (const QString& row : v.rows("lvwVoucher")) listed << row.section(u'|', 0, 0);
    v.closeDropping(f.prompts);
  });
  entryForm().NewEntryAP();
  QVERIFY(!refusedName.isEmpty());
  QCOMPARE(shown, (QStringList{"S0002", "METRO MEDICAL SUPPLY CORPORATION",
                               "METRO MEDICAL SUPPLY CORPORATION has 1 credit memo not approved yet (CM000901 "
                               "(-1,200.00)): not taken off what this check pays until approved in AP \u203A Verify "
                               "AP Voucher."}));
  QCOMPARE(listed, QStringList{"V1"});
  QCOMPARE(f.prompts.messages().size(), 2);  // the refusal, the close question
  ORV_VERIFY_PROMPTS(f.prompts);
}

// A payee's credit memo that waits for approval is named under the pay
// list, though the payee has vouchers to pay; once approved it is listed
// among them and the note goes.
void TestCheckVoucherEntry::creditMemoAwaitingApprovalIsNamed() {
  CheckVoucherFormFixture f;
  f.c().Execute(QStringLiteral("UPDATE AP SET Cancelled = 1 WHERE VendorID = 'S0002'"));
  f.addPayable(QStringLiteral("V1"), Currency(5000));
  f.addPayable(QStringLiteral("CM000901"), Currency(-1200));
  f.c().Execute(QStringLiteral("UPDATE AP SET ApprovedDate = NULL WHERE Voucher = 'CM000901'"));
  const auto payList = [&](QStringList* listed) {
    QString note;
    f.inWindow([&](QWidget* w) {
      const CheckVoucherWindow v{w};
      v.fill("txtVendorID", QStringLiteral("S0002"));
      auto* label = v.ctl<QLabel>("lblAwaitingApproval");
      note = label && !label->isHidden() ? label->text() : QString();
      for (const QString& row : v.rows("lvwVoucher")) *listed << row.section(u'|', 0, 0);
      v.closeDropping(f.prompts);
    });
    entryForm().NewEntryAP();
    return note;
  };
  QStringList listed;
  QCOMPARE(payList(&listed),
           QStringLiteral("METRO MEDICAL SUPPLY CORPORATION has 1 credit memo not approved yet (CM000901 (-1,200.00)): "
                          "not taken off what this check pays until approved in AP \u203A Verify AP Voucher."));
  QCOMPARE(listed, QStringList{"V1"});
  f.c().Execute(QStringLiteral("UPDATE AP SET ApprovedDate = ? WHERE Voucher = 'CM000901'"),
                db::Params{QDate(2026, 3, 4)});
  listed.clear();
  QCOMPARE(payList(&listed), QString());
  QCOMPARE(listed, (QStringList{"CM000901", "V1"}));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// Another user saves the voucher while it is open: the save is refused,
// nothing of the clerk's is written, and the entry stays.
void TestCheckVoucherEntry::changedMeanwhile() {
  CheckVoucherFormFixture f;
  auto& c = f.c();
  f.inWindow([&](QWidget* w) {
    const CheckVoucherWindow v{w};
    const auto other = disbursements::loadCheckVoucher(c, QStringLiteral("000004"));
    disbursements::saveCheckVoucher(c, other->entry);
    const QStringList stored = test::checkVoucherRows(c);
    v.cell("grdAccounts", 1, 4, QStringLiteral("2000"));
    f.prompts.answer(vbOK);
    v.click("cmdOption0");
    QCOMPARE(f.prompts.messages(),
             QStringList{"This voucher was changed by another user. Close it and open it again."});
    QCOMPARE(test::checkVoucherRows(c), stored);
    QVERIFY(w->isVisible());
    QCOMPARE(v.gridText("grdAccounts", 1, 4), QStringLiteral("2,000.00"));
    v.closeDropping(f.prompts);
  });
  entryForm().EditEntry(QStringLiteral("000004"), 0, false);
  ORV_VERIFY_PROMPTS(f.prompts);
}

// With payable types on, ticking vouchers fills "Category" with the
// payable type of the first voucher paid; a voucher without a type leaves
// it empty; a category the clerk chose stays.
void TestCheckVoucherEntry::categoryFromVouchersPaid() {
  CheckVoucherFormFixture f;
  f.setParameter("ENABLEPAYABLETYPEENTRYINAP", "Y");
  f.addPayable(QStringLiteral("V1"), Currency(1000));
  f.addPayable(QStringLiteral("V2"), Currency(500));
  f.c().Execute(QStringLiteral("UPDATE AP SET APType = 2 WHERE Voucher = 'V1'"));
  f.c().Execute(QStringLiteral("UPDATE AP SET APType = 0 WHERE Voucher = 'V2'"));
  QStringList seen;
  f.inWindow([&](QWidget* w) {
    const CheckVoucherWindow v{w};
    v.fill("txtVendorID", QStringLiteral("S0002"));
    const auto category = [&] { return v.text("txtCategoryID") + u'|' + v.text("txtCategory"); };
    f.prompts.answer(vbNo).answer(vbNo).answer(vbNo);  // the due dates as the CV date?
    v.tick(1);
    seen << category();
    v.tick(0);
    seen << category();
    v.tick(0, false);
    seen << category();
    v.fill("txtCategoryID", QStringLiteral("5"));
    seen << category();
    v.tick(0);
    seen << category();
    v.click("cmdOption2");
  });
  entryForm().NewEntryAP();
  QCOMPARE(seen, (QStringList{"|", "2|Medical Supplies", "|", "5|Office Supplies", "5|Office Supplies"}));
}

ORV_TEST_CLASS(TestCheckVoucherEntry)
#include "tst_checkVoucherEntry.moc"
