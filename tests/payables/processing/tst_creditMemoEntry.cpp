#include <QtTest>
#include <QtWidgets>

#include "CreditMemoWindows.h"
#include "TestMain.h"

using namespace orv;

using test::MemoFormFixture;


class TestCreditMemoEntry : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void newMemoSavedAndReopened();
  void saveChecksInOrder();
  void numberBoxRefusesWhatCannotChange();
  void invoicesOfTheQEVClient();
  void enterAfterTheVendorMovesOn();
};

// From the AP window: 12 is read as 000012 and refused at the save; a CM
// number is saved and confirmed, the form cleared with the next proposal;
// reopened, the memo shows its amount positive and is saved over after
// the question; a payables voucher is not a memo.
void TestCreditMemoEntry::newMemoSavedAndReopened() {
  MemoFormFixture f;
  QVERIFY(f.entry("mnuCreditEdit")->isEnabled());
  QStringList seen;
  f.inMemoWindow([&] {
    seen << f.w.ctl<QLineEdit>("txtVoucher")->text();  // the proposal
    f.enterMemo(QStringLiteral("12"));
    seen << f.w.ctl<QLineEdit>("txtVoucher")->text() << f.w.ctl<QLabel>("lblTransType")->text()
         << f.w.text("grdAccounts", 1, 3) << f.w.text("grdAccounts", 1, 2);
    f.prompts.answer(forms::vbOK);
    f.w.click("cmdOption0");

    // A new number asks for the terms again.
    f.w.fill("txtVoucher", QStringLiteral("CM000301"));
    f.w.ctl<QComboBox>("cboTerms")->setCurrentIndex(1);
    f.prompts.answer(forms::vbOK);
    f.w.click("cmdOption0");
    seen << f.w.ctl<QLineEdit>("txtVoucher")->text() << f.w.ctl<QLineEdit>("txtVendorID")->text();

    f.prompts.answer(forms::vbYes);
    f.w.fill("txtVoucher", QStringLiteral("CM000301"));
    seen << f.w.ctl<QLabel>("lblTransType")->text() << f.w.ctl<QLineEdit>("txtAmount")->text()
         << f.w.text("grdAccounts", 2, 4);
    f.prompts.answer(forms::vbYes).answer(forms::vbOK);
    f.w.click("cmdOption0");

    const QString demoVoucher = f.c().Scalar(QStringLiteral("SELECT Voucher FROM AP WHERE Particular LIKE 'Medicines, SI 24117%'")).toString();
    f.prompts.answer(forms::vbOK);
    f.w.fill("txtVoucher", demoVoucher);
  });
  QCOMPARE(seen, (QStringList{"CM000300", "000012", "New Credit Memo", "250.75", "Accounts Payable - Trade", "CM000302", QString(), "Edit Voucher",
                              "250.75", "250.75"}));
  QCOMPARE(f.prompts.messages(),
           (QStringList{"Credit Memo Number must begin with \"CM\".", "Credit memo successfully saved as CM000301.",
                        "Credit Memo number already exists. Do you wish to edit?",
                        "APVoucher already exists! Do you wish to overwrite?",
                        "Credit memo successfully saved as CM000301.", "Credit Memo Number must begin with \"CM\"."}));
  auto h = f.c().OpenRecordset(QStringLiteral("SELECT Amount, VendorID, Trade FROM AP WHERE Voucher = 'CM000301'"));
  QCOMPARE(h.Money(0), -Currency::parse(QStringLiteral("250.75")));
  QCOMPARE(h.Text(1), QStringLiteral("S0001"));
  QCOMPARE(f.c().Scalar(QStringLiteral("SELECT count(*) FROM APDT WHERE Voucher = 'CM000301'")).toInt(), 2);
  QCOMPARE(f.c().Scalar(QStringLiteral("SELECT CreditMemo FROM SYS")).toInt(), 302);
  ORV_VERIFY_PROMPTS(f.prompts);
}

// The save's checks in their order; each refusal keeps the entry and
// writes nothing.
void TestCreditMemoEntry::saveChecksInOrder() {
  MemoFormFixture f;
  struct Step {
    std::function<void()> undo;  // puts back what the earlier check refused
    QString message;
  };
  f.inMemoWindow([&] {
    f.enterMemo(QStringLiteral("CM000401"));
    f.w.cell("grdAccounts", 2, 4, QStringLiteral("200"), 1);
    f.w.ctl<QComboBox>("cboTerms")->setCurrentIndex(0);
    f.w.ctl<QComboBox>("cboType")->setCurrentIndex(0);
    f.w.fill("txtVendorID", QString());
    f.w.fill("txtVoucher", QStringLiteral("XM1"));
    const Step steps[] = {
        {[&] { f.w.fill("txtVoucher", QStringLiteral("CM000401")); }, "Credit Memo Number must begin with \"CM\"."},
        {[&] {
           f.w.fill("txtVendorID", QStringLiteral("S0001"));  // brings the payee's type and terms
           f.w.ctl<QComboBox>("cboType")->setCurrentIndex(0);
           f.w.ctl<QComboBox>("cboTerms")->setCurrentIndex(0);
         },
         "Please enter vendor code."},
        {[&] { f.w.ctl<QComboBox>("cboType")->setCurrentIndex(1); },
         "Select the appropriate Payable Type for this voucher."},
        {[&] { f.w.ctl<QComboBox>("cboTerms")->setCurrentIndex(1); }, "Select the Terms for this voucher."},
        {[&] { f.w.cell("grdAccounts", 2, 4, QStringLiteral("250.75"), 1); },
         "Total Debit and and Total Credit do not tally!"},
    };
    for (const Step& s : steps) {
      f.prompts.answer(forms::vbOK);
      f.w.click("cmdOption0");
      QCOMPARE(f.prompts.messages().value(f.prompts.messages().size() - 1), s.message);
      QCOMPARE(f.c().Scalar(QStringLiteral("SELECT count(*) FROM AP WHERE Voucher LIKE 'CM%'")).toInt(), 0);
      s.undo();
    }
    f.prompts.answer(forms::vbOK);
    f.w.click("cmdOption0");
  });
  QCOMPARE(f.prompts.messages().last(), QStringLiteral("Credit memo successfully saved as CM000401."));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// Leaving the number box: a memo paid, cancelled (before its posting is
// looked at), posted or made from a return is refused and the focus stays;
// a date in a closed month is refused when left.
void TestCreditMemoEntry::numberBoxRefusesWhatCannotChange() {
  MemoFormFixture f;
  auto& c = f.c();
  const char* const numbers[] = {"CM000501", "CM000502", "CM000503", "CM000504"};
  for (const char* n : numbers) QCOMPARE(test::memoSaveRefusal(c, test::manualMemo(c, QString::fromLatin1(n), Currency(10))), QString());
  c.Execute(QStringLiteral("INSERT INTO APCDB (CVNo, CVSeries, APVoucher, Amount, SeqNo) VALUES ('000003', 'CD', "
                           "'CM000501', 100000, 9)"));
  c.Execute(QStringLiteral("UPDATE AP SET Cancelled = 1, Posted = 1 WHERE Voucher = 'CM000502'"));
  c.Execute(QStringLiteral("UPDATE AP SET Posted = 1 WHERE Voucher = 'CM000503'"));
  c.Execute(QStringLiteral("UPDATE INVENTORY.tbInvRRHeader SET Voucher = 'CM000504' WHERE RecordNumber = 1009"));
  f.closeAPMonth(QStringLiteral("202602"));
  QStringList focus;
  f.inMemoWindow([&] {
    // The voucher number takes capitals and no apostrophe, as the memo's.
    auto* reference = f.w.ctl<QLineEdit>("txtReference");
    reference->setFocus();
    QTest::keyClicks(reference, QStringLiteral("ap'0001"));
    focus << reference->text();
    reference->clear();  // no voucher of that number: nothing to look up on leaving
    for (const char* n : numbers) {
      f.prompts.answer(forms::vbOK);
      f.w.fill("txtVoucher", QString::fromLatin1(n));
      focus << QString::fromLatin1(QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toLatin1() : "");
    }
    f.w.fill("txtVoucher", QStringLiteral("CM000600"));
    f.prompts.answer(forms::vbOK);
    f.w.setDate("dtpInvDate", QDate(2026, 2, 20));
    focus << QApplication::focusWidget()->objectName();
  });
  QCOMPARE(f.prompts.messages(),
           (QStringList{"Check has been prepared for the Credit Memo Number. You can no longer edit it.",
                        "Credit Memo number was cancelled! Please enter another.",
                        "Credit Memo number was already posted! Please enter another.",
                        "Credit Memo number was made from a return to supplier. Cancel it and credit the return again "
                        "to change it.",
                        "The AP book is closed for February 2026 (202602)."}));
  QCOMPARE(focus, (QStringList{"AP0001", "txtVoucher", "txtVoucher", "txtVoucher", "txtVoucher", "dtpInvDate"}));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// Only the client "QEV" lists invoices: their total becomes the amount, an
// invoice number gets the memo date, and the invoices are saved with the
// memo.
void TestCreditMemoEntry::invoicesOfTheQEVClient() {
  MemoFormFixture f;
  QStringList seen;
  f.inMemoWindow([&] { seen << (f.w.ctl<QTabWidget>("tabVoucher")->isTabEnabled(0) ? "refs" : "no refs"); });
  app::Client = QStringLiteral("QEV");
  f.inMemoWindow([&] {
    f.w.fill("txtVoucher", QStringLiteral("CM000310"));
    f.w.fill("txtVendorID", QStringLiteral("S0001"));
    f.w.setDate("dtpInvDate", QDate(2026, 3, 1));
    f.w.cell("grdInvoice", 1, 1, QStringLiteral("SI-9001"), 0);
    f.w.cell("grdInvoice", 1, 5, QStringLiteral("100"), 0);
    f.w.cell("grdInvoice", 2, 1, QStringLiteral("SI-9002"), 0);
    f.w.cell("grdInvoice", 2, 5, QStringLiteral("250.50"), 0);
    seen << f.w.text("grdInvoice", 1, 4) << f.w.ctl<QLabel>("lblTotInvoice")->text()
         << f.w.ctl<QLineEdit>("txtAmount")->text();
    f.w.ctl<QComboBox>("cboType")->setCurrentIndex(1);
    f.w.ctl<QComboBox>("cboTerms")->setCurrentIndex(1);
    f.w.cell("grdAccounts", 1, 1, app::APAcct, 1);
    f.w.cell("grdAccounts", 1, 3, QString(), 1);
    f.w.cell("grdAccounts", 2, 1, QStringLiteral("1050"), 1);
    f.w.cell("grdAccounts", 2, 4, QStringLiteral("350.50"), 1);
    f.prompts.answer(forms::vbOK);
    f.w.click("cmdOption0");
  });
  app::Client.clear();
  QCOMPARE(seen, (QStringList{"no refs", "03/01/2026", "350.50", "350.50"}));
  QCOMPARE(f.prompts.messages(), QStringList{"Credit memo successfully saved as CM000310."});
  QCOMPARE(f.c().Scalar(QStringLiteral("SELECT count(*) FROM INVOICE WHERE APVoucher = 'CM000310'")).toInt(), 2);
  ORV_VERIFY_PROMPTS(f.prompts);
}

// Enter after the Vendor ID goes to the particulars, over "..." (which Tab
// still reaches); Tab in the References grid moves cell by cell.
void TestCreditMemoEntry::enterAfterTheVendorMovesOn() {
  MemoFormFixture f;
  QStringList seen;
  f.inMemoWindow([&] {
    const auto at = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };
    auto* vendor = f.w.ctl<QLineEdit>("txtVendorID");
    vendor->setFocus();
    QTest::keyClicks(vendor, QStringLiteral("S0001"));
    QTest::keyClick(vendor, Qt::Key_Return);
    QTRY_COMPARE(at(), QStringLiteral("txtDescription"));
    QTest::qWait(20);
    seen << at() << f.w.ctl<QLineEdit>("txtPayee")->text().left(5);
    vendor->setFocus();
    QTest::keyClick(vendor, Qt::Key_Tab);
    seen << at();
  });
  QCOMPARE(seen, (QStringList{"txtDescription", "LUZON", "cmdVendID"}));
  ORV_VERIFY_PROMPTS(f.prompts);
}

ORV_TEST_CLASS(TestCreditMemoEntry)
#include "tst_creditMemoEntry.moc"
