#include <QLabel>
#include <QtTest>

#include "EntrySupport.h"
#include "VoucherRows.h"
#include "TestMain.h"
#include "payables/data/Payables.h"
#include "ui/AmountEntry.h"

#include <atomic>
#include <thread>

using namespace orv;
using forms::vbNo;
using forms::vbOK;
using forms::vbYes;
using test::EntryFixture;

class TestVoucherEntry : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void saveNewAndReopen();
  void amountsRefused_data();
  void amountsRefused();
  void typedLettersInAmountsAreRefused();
  void storedVoucherRefusals_data();
  void storedVoucherRefusals();
  void withholdingAccountTakesDebitsOnly();
  void numbersUnderContention();
  void approvedVoucherChangedWaitsForApproval();
  void changedInvoiceCarriesItsLines();
};

// An approved voucher reopened with another account on a line: before the
// save the window says the approval goes. No leaves it approved and
// unsaved; Yes saves it, to be approved again.
void TestVoucherEntry::approvedVoucherChangedWaitsForApproval() {
  EntryFixture f;
  f.open();
  f.enterVoucher();
  f.prompts.answer(vbNo);  // print now?
  f.click("cmdOption0");
  auto& c = f.db.conn();
  const QString v = test::kFirstNew;
  c.Execute(QStringLiteral("UPDATE AP SET ApprovedDate = ?, ApprovedBy = 'ADMIN' WHERE Voucher = ?"),
            db::Params{QDateTime(QDate(2026, 3, 11), QTime(9, 30)), v});
  const auto state = [&] {
    return QStringList{
        c.Scalar(QStringLiteral("SELECT ApprovedBy FROM AP WHERE Voucher = ?"), db::Params{v}).toString().trimmed(),
        c.Scalar(QStringLiteral("SELECT Code FROM APDT WHERE Voucher = ? AND SeqNo = 1"), db::Params{v}).toString()};
  };
  f.prompts.clear();
  f.prompts.answer(vbYes);  // edit?
  f.fill("txtVoucher", v);
  f.cell("grdAccounts", 1, 1, QStringLiteral("5010"));
  const QString question =
      QStringLiteral("Voucher %1 was approved for payment on 03/11/2026 by ADMIN.\n\nSaving a new payee, amount or "
                     "account lines takes that approval away: no check pays the voucher until it is approved again "
                     "(AP \u203A Verify AP Voucher).\n\nSave the changes?")
          .arg(v);
  f.prompts.answer(vbYes).answer(vbNo);  // overwrite? approval goes?
  f.click("cmdOption0");
  QCOMPARE(f.prompts.messages().last(), question);
  QCOMPARE(f.prompts.last().buttons(), int(forms::vbYesNo));
  QCOMPARE(state(), (QStringList{"ADMIN", "1050"}));
  f.prompts.answer(vbYes).answer(vbYes).answer(vbNo);  // overwrite? approval goes? print?
  f.click("cmdOption0");
  ORV_VERIFY_PROMPTS(f.prompts);
  QCOMPARE(state(), (QStringList{"", "5010"}));
}

using test::voucherRows;

// A stored voucher's invoice changed: the purchase and VAT lines it proposed,
// its withholding and the payables line follow it, as the voucher amount
// does, and the save takes the voucher as it now stands.
void TestVoucherEntry::changedInvoiceCarriesItsLines() {
  EntryFixture f;
  f.open();
  f.enterVoucher();
  f.prompts.answer(vbNo);  // print now?
  f.click("cmdOption0");
  f.prompts.clear();
  f.prompts.answer(vbYes);  // edit?
  f.fill("txtVoucher", test::kFirstNew);
  f.cell("grdInvoice", 1, 7, QStringLiteral("2240"));
  QCOMPARE(f.text("grdAccounts", 1, 4), QStringLiteral("2,000.00"));
  QCOMPARE(f.text("grdAccounts", 2, 4), QStringLiteral("240.00"));
  QCOMPARE(f.text("grdAccounts2", 1, 5), QStringLiteral("20.00"));
  QCOMPARE(f.ctl<QLineEdit>("txtCredits")->text(), QStringLiteral("2,220.00"));
  QCOMPARE(f.ctl<QLineEdit>("txtAmount")->text(), QStringLiteral("2,220.00"));
  // The references' total is named for what it is: the invoices less the
  // tax withheld.
  QCOMPARE(f.ctl<QLabel>("lblTotInvoice")->text(), QStringLiteral("2,220.00"));
  QStringList captions;
  for (const QLabel* l : f.ctl("tabVoucher")->findChildren<QLabel*>()) captions << l->text().trimmed();
  QVERIFY(captions.contains(QStringLiteral("Invoices Less Tax Withheld")));
  QVERIFY(!captions.contains(QStringLiteral("Total Invoices")));
  // A line the clerk typed over keeps what was typed; the payables line
  // still takes the difference.
  f.cell("grdAccounts", 2, 4, QStringLiteral("200"));
  f.cell("grdInvoice", 1, 7, QStringLiteral("3360"));
  QCOMPARE(f.text("grdAccounts", 1, 4), QStringLiteral("3,000.00"));
  QCOMPARE(f.text("grdAccounts", 2, 4), QStringLiteral("200.00"));
  QCOMPARE(f.ctl<QLineEdit>("txtAmount")->text(), QStringLiteral("3,170.00"));
  f.cell("grdAccounts", 2, 4, QStringLiteral("360"));
  QCOMPARE(f.ctl<QLineEdit>("txtAmount")->text(), QStringLiteral("3,330.00"));
  f.prompts.answer(vbYes).answer(vbNo);  // overwrite? print?
  f.click("cmdOption0");
  QCOMPARE(f.prompts.messages().last(),
           QStringLiteral("Voucher successfully saved as %1.\n\nDo you want to print the voucher now?").arg(test::kFirstNew));
  ORV_VERIFY_PROMPTS(f.prompts);
  const auto apdt = f.db.conn().OpenRecordset(
      QStringLiteral("SELECT Code, Debit, Credit FROM APDT WHERE Voucher = ? ORDER BY SeqNo"), db::Params{test::kFirstNew});
  QStringList lines;
  for (auto r = apdt; !r.Eof(); r.MoveNext())
    lines << r.Text(0) + u' ' + r.Money(1).toString() + u' ' + r.Money(2).toString();
  QCOMPARE(lines, (QStringList{"1050 3000 0", "1060 360 0", "2031 0 30", "2010 0 3330"}));
}

// A new voucher of the demo month is numbered yyyyMM0001, written whole and
// counted; reopened and saved unchanged it leaves the same rows.
void TestVoucherEntry::saveNewAndReopen() {
  EntryFixture f;
  f.open();
  f.enterVoucher();
  QCOMPARE(f.ctl<QLineEdit>("txtAmount")->text(), QStringLiteral("1,110.00"));
  QCOMPARE(f.text("grdInvoice", 1, 9), QStringLiteral("120.00"));
  QCOMPARE(f.text("grdInvoice", 1, 12), QStringLiteral("10.00"));
  QCOMPARE(f.text("grdAccounts2", 1, 1), QStringLiteral("2031"));
  f.prompts.answer(vbNo);  // print now?
  f.click("cmdOption0");
  QCOMPARE(f.prompts.messages(),
           QStringList{QStringLiteral("Voucher successfully saved as %1.\n\nDo you want to print the voucher now?").arg(test::kFirstNew)});
  ORV_VERIFY_PROMPTS(f.prompts);
  auto& c = f.db.conn();
  const QStringList saved = voucherRows(c);
  QCOMPARE(saved.filter(test::kFirstNew + QStringLiteral("|S0001|2026-03-10")).size(), 1);
  const auto apdt = c.OpenRecordset(QStringLiteral("SELECT Code, Debit, Credit FROM APDT WHERE Voucher = ? ORDER BY SeqNo"),
                                   db::Params{test::kFirstNew});
  QStringList lines;
  for (auto r = apdt; !r.Eof(); r.MoveNext())
    lines << r.Text(0) + u' ' + r.Money(1).toString() + u' ' + r.Money(2).toString();
  QCOMPARE(lines, (QStringList{"1050 1000 0", "1060 120 0", "2031 0 10", "2010 0 1110"}));
  QCOMPARE(c.Scalar(QStringLiteral("SELECT Voucher FROM SYS")).toString(), test::kFirstNew);
  QCOMPARE(c.Scalar(QStringLiteral("SELECT APVoucher FROM PERIODS WHERE Period = '202603'")).toLongLong(), test::kFirstNew.toLongLong());
  QCOMPARE(c.Scalar(QStringLiteral("SELECT Particular FROM AP WHERE Voucher = ?"), db::Params{test::kFirstNew}).toString(), QStringLiteral("O'Brien's medicines"));
  QCOMPARE(f.ctl<QLineEdit>("txtVoucher")->text(), QStringLiteral("(AUTOGENERATED)"));

  // Reopen and save unchanged.
  f.prompts.clear();
  f.prompts.answer(vbYes);  // edit?
  f.fill("txtVoucher", test::kFirstNew);
  QCOMPARE(f.ctl<QLabel>("lblTransType")->text(), QStringLiteral("Edit Voucher"));
  QCOMPARE(f.text("grdInvoice", 1, 1), QStringLiteral("INV-1001"));
  QCOMPARE(f.text("grdAccounts", 1, 1), QStringLiteral("1050"));
  QCOMPARE(f.ctl<QLineEdit>("txtCredits")->text(), QStringLiteral("1,110.00"));
  f.prompts.answer(vbYes).answer(vbNo);  // overwrite? print?
  f.click("cmdOption0");
  QCOMPARE(f.prompts.messages().last(),
           QStringLiteral("Voucher successfully saved as %1.\n\nDo you want to print the voucher now?").arg(test::kFirstNew));
  ORV_VERIFY_PROMPTS(f.prompts);
  QCOMPARE(voucherRows(c), saved);
  QCOMPARE(c.Scalar(QStringLiteral("SELECT RowVersion FROM AP WHERE Voucher = ?"), db::Params{test::kFirstNew}).toInt(), 2);
}

void TestVoucherEntry::amountsRefused_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("message");
  QTest::newRow("letters") << "12abc" << "Amount: 12abc is not a number.";
  QTest::newRow("exponent") << "1e9" << "Amount: 1e9 is not a number.";
  QTest::newRow("third decimal")
      << "1.235" << "Amount: 1.235 has more than two decimals; amounts are kept to the centavo.";
  QTest::newRow("past the limit")
      << "1,000,000,000,000"
      << "Amount: 1,000,000,000,000.00 is more than the largest amount the program takes (999,999,999,999.99).";
  QTest::newRow("negative") << "-5" << "Invalid amount.";
}

// The voucher amount keeps the focus on what is no amount (pasted here;
// typed below).
void TestVoucherEntry::amountsRefused() {
  QFETCH(QString, typed);
  QFETCH(QString, message);
  EntryFixture f;
  f.open();
  f.prompts.answer(vbOK);
  auto* box = f.ctl<QLineEdit>("txtAmount");
  box->setFocus(Qt::OtherFocusReason);
  box->selectAll();
  box->insert(typed);
  QTest::keyClick(box, Qt::Key_Tab);
  QCOMPARE(f.prompts.messages(), QStringList{message});
  QCOMPARE(QApplication::focusWidget(), box);
  QCOMPARE(box->text(), typed);
  ORV_VERIFY_PROMPTS(f.prompts);
}

// A letter typed in an amount stays where the clerk sees it and is refused
// on leaving, never taken as another number: "4O5" (letter O) in the
// voucher's amount, "1O000" in an invoice line's. The box or cell keeps the
// typed text and the focus until it is put right.
void TestVoucherEntry::typedLettersInAmountsAreRefused() {
  EntryFixture f;
  f.open();
  auto* box = f.ctl<QLineEdit>("txtAmount");
  box->setFocus(Qt::OtherFocusReason);
  box->selectAll();
  QTest::keyClicks(box, QStringLiteral("4O"));
  QVERIFY(ui::keyRefused(box));
  QTest::keyClicks(box, QStringLiteral("5"));
  QVERIFY(ui::keyRefused(box));
  f.prompts.answer(vbOK);
  QTest::keyClick(box, Qt::Key_Tab);
  QCOMPARE(f.prompts.messages(), QStringList{"Amount: 4O5 is not a number."});
  QCOMPARE(QApplication::focusWidget(), box);
  QCOMPARE(box->text(), QStringLiteral("4O5"));
  box->selectAll();
  QTest::keyClicks(box, QStringLiteral("1,120"));
  QVERIFY(!ui::keyRefused(box));
  QTest::keyClick(box, Qt::Key_Tab);
  QCOMPARE(box->text(), QStringLiteral("1,120.00"));

  f.prompts.clear();
  QString line, typed, refusal;
  f.enterVoucher(QStringLiteral("Medicines"), [&] {
    f.prompts.answer(vbOK);
    f.cell("grdInvoice", 1, 7, QStringLiteral("1O000"));
    auto* entry = f.ctl<ui::ctlGrid>("grdInvoice")->findChild<QLineEdit*>(QStringLiteral("txtEntry"));
    line = f.text("grdInvoice", 1, 7);
    typed = entry->hasFocus() ? entry->text() : QStringLiteral("(left)");
    refusal = f.prompts.messages().value(0);
    entry->selectAll();
    QTest::keyClicks(entry, QStringLiteral("1120"));
    QTest::keyClick(entry, Qt::Key_Return);
  });
  QCOMPARE(refusal, QStringLiteral("Amount: 1O000 is not a number."));
  QCOMPARE(typed, QStringLiteral("1O000"));
  QCOMPARE(line, QStringLiteral("1,120.00"));
  QCOMPARE(f.text("grdInvoice", 1, 7), QStringLiteral("1,120.00"));
  ORV_VERIFY_PROMPTS(f.prompts);
}

void TestVoucherEntry::storedVoucherRefusals_data() {
  QTest::addColumn<bool>("atSave");
  QTest::addColumn<QString>("marks");
  QTest::addColumn<QString>("message");
  const QString changed = QStringLiteral("This voucher was changed by another user. Load it again to see the changes.");
  const QString paid = QStringLiteral("Check has been prepared for the AP Voucher Number. You can no longer edit it.");
  const QString cancelled = QStringLiteral("Voucher number was cancelled! Please enter another.");
  const QString posted = QStringLiteral("Voucher number was already posted! Please enter another.");
  // Marked before the clerk reopens it: refused in this order on reopening.
  QTest::newRow("reopen: paid and cancelled") << false << "paid cancelled" << paid;
  QTest::newRow("reopen: cancelled and posted") << false << "cancelled posted" << cancelled;
  QTest::newRow("reopen: posted") << false << "posted" << posted;
  QTest::newRow("reopen: from receipts") << false << "fromrr" << "Voucher was used for Accounts Payable - Suppliers.";
  QTest::newRow("reopen: other payables") << false << "others" << "Voucher was used for Accounts Payable - Others.";
  // Marked by another user while the clerk has it open: refused by the save.
  QTest::newRow("save: saved by another clerk") << true << "changed" << changed;
  QTest::newRow("save: paid") << true << "paid" << paid;
  QTest::newRow("save: posted") << true << "posted" << posted;
  QTest::newRow("save: cancelled") << true << "cancelled" << cancelled;
  QTest::newRow("save: month closed") << true << "closed" << "The AP book is closed for March 2026 (202603).";
}

// A stored voucher that may no longer change. Marked before it is reopened,
// it is refused and the box returns to a new voucher. Marked by another user
// after clerk A reopened and changed it, A's save is refused inside the save
// with nothing written, and A's entry stays.
void TestVoucherEntry::storedVoucherRefusals() {
  QFETCH(bool, atSave);
  QFETCH(QString, marks);
  QFETCH(QString, message);
  EntryFixture f;
  f.open();
  f.enterVoucher();
  f.prompts.answer(vbNo);
  f.click("cmdOption0");
  f.prompts.clear();
  if (!atSave) {
    test::markVoucher(f.db.conn(), marks, test::kFirstNew);
    f.prompts.answer(vbOK);
    f.fill("txtVoucher", test::kFirstNew);
    QCOMPARE(f.prompts.messages(), QStringList{message});
    QCOMPARE(f.ctl<QLineEdit>("txtVoucher")->text(), QStringLiteral("(AUTOGENERATED)"));
    QCOMPARE(f.ctl<QLabel>("lblTransType")->text(), QStringLiteral("New Voucher"));
    ORV_VERIFY_PROMPTS(f.prompts);
    return;
  }
  f.prompts.answer(vbYes);
  f.fill("txtVoucher", test::kFirstNew);
  f.cell("grdAccounts", 1, 4, QStringLiteral("990"));
  f.cell("grdAccounts", 2, 4, QStringLiteral("130"));
  auto other = f.db.openAnother();
  test::markVoucher(*other, marks, test::kFirstNew);
  const QStringList before = voucherRows(f.db.conn());
  f.prompts.clear();
  // Overwrite? then the refusal; a closed month is refused by the form's own
  // date check, before the question.
  if (marks != QLatin1String("closed")) f.prompts.answer(vbYes);
  f.prompts.answer(vbOK);
  f.click("cmdOption0");
  QCOMPARE(f.prompts.messages().last(), message);
  ORV_VERIFY_PROMPTS(f.prompts);
  QCOMPARE(voucherRows(f.db.conn()), before);
  QCOMPARE(f.text("grdAccounts", 1, 4), QStringLiteral("990.00"));
  QCOMPARE(f.ctl<QLineEdit>("txtVoucher")->text(), test::kFirstNew);
}

// Accepting the withholding-tax account writes no credit (the tax lines
// carry the withholding) and a credit typed on it is refused.
void TestVoucherEntry::withholdingAccountTakesDebitsOnly() {
  EntryFixture f;
  f.open();
  f.enterVoucher();
  f.cell("grdAccounts", 3, 1, QStringLiteral("2031"));
  QCOMPARE(f.text("grdAccounts", 3, 5), QString());
  f.prompts.answer(vbOK);
  f.cell("grdAccounts", 3, 5, QStringLiteral("10"));
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Withholding tax comes from the invoice lines.")});
  QCOMPARE(f.ctl<QLineEdit>("txtAmount")->text(), QStringLiteral("1,110.00"));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// A clerk saves vouchers through the form while another copy, on its own
// connection in its own thread, saves vouchers of the same month: no number
// is given twice and no save fails.
void TestVoucherEntry::numbersUnderContention() {
  EntryFixture f;
  f.open();
  constexpr int kOther = 40, kMine = 6;
  std::atomic<bool> failed{false};
  QString failure;
  std::thread other([&] {
    try {
      auto b = f.db.openAnother();
      for (int i = 0; i < kOther; ++i) {
        db::Transaction t(*b);
        const QString v = app::GetNewAPNoByDate(QDate(2026, 3, 20), *b);
        b->Call(QStringLiteral("sp_Update_AP"),
                {QStringLiteral("S0002"), v, QDate(2026, 3, 20), QVariant(), QVariant(), QStringLiteral("other copy"),
                 QStringLiteral("5.00"), QStringLiteral("METRO"), QStringLiteral("202603"), QStringLiteral("E0001"), 0,
                 0, 0, QStringLiteral("2020"), 0, QString(), QVariant(), QVariant()});
        t.commit();
      }
    } catch (const AppError& e) {
      failure = e.description();
      failed = true;
    }
  });
  QStringList saved;
  for (int i = 0; i < kMine; ++i) {
    f.prompts.clear();
    f.enterVoucher();
    f.prompts.answer(vbNo);
    f.click("cmdOption0");
    saved << f.prompts.messages();
  }
  other.join();
  QVERIFY2(!failed, qPrintable(failure));
  QCOMPARE(saved.filter(QStringLiteral("Voucher successfully saved as 202603")).size(), kMine);
  auto& c = f.db.conn();
  QCOMPARE(c.Scalar(QStringLiteral("SELECT count(*) FROM AP")).toInt(),
           test::kDemoVouchers + test::kDemoHeaders + kOther + kMine);
  QCOMPARE(c.Scalar(QStringLiteral("SELECT count(DISTINCT Voucher) FROM AP")).toInt(),
           test::kDemoVouchers + test::kDemoHeaders + kOther + kMine);
  QCOMPARE(c.Scalar(QStringLiteral("SELECT count(DISTINCT Voucher) FROM APDT")).toInt(), test::kDemoVouchers + kMine);
}

ORV_TEST_CLASS(TestVoucherEntry)
#include "tst_frmAPVEntry.moc"
