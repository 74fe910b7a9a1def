#include <QGroupBox>
#include <QtTest>
#include <functional>
#include <mutex>
#include <thread>

#include "OtherFixture.h"
#include "TestMain.h"
#include "payables/other/OtherPayablesSave.h"
#include "payables/other/Register.h"
#include "payables/other/frmAPOthers.h"

using namespace orv;
using test::kOtherAcct;

class TestAPOthers : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    ORV_REQUIRE_ENGINE();
    subsystems::register_payables_other();
  }
  void noPairNoEntry();
  void openingAndPayeeDefaults();
  void newVoucherPaysItems();
  void saveChecksInOrder_data();
  void saveChecksInOrder();
  void numberRefusals_data();
  void numberRefusals();
  void editKeepsItsItemsAndAsks();
  void numbersTakenMeanwhile();
  void failedSaveKeepsEntry();
  void ignoreNoKeepsEntry();
  void twoClerksNeverShareNumbers();
};

namespace {

using OthersWindow = test::OtherWindow<payables::frmAPOthers>;

// The demo with three items on the linked account, the pair locked.
struct OthersForm : test::OtherFixture {
  OthersWindow w{prompts};
  OthersForm() {
    item("OA", QDate(2026, 3, 2), "1000");
    item("OB", QDate(2026, 3, 3), "500");
    item("OC", QDate(2026, 3, 4), "300");
    w.open();
  }
  ~OthersForm() { w.close(); }
  void lock() {
    auto* pairs = w.ctl<QComboBox>("cboAccounts");
    pairs->setCurrentIndex(pairs->findText(QStringLiteral("Accrued Expenses"), Qt::MatchStartsWith));
    w.click("cmdLock");
  }
  // A new voucher paying the first item in full and the third, with its
  // default lines, type and terms.
  void enterNew(const QString& number) {
    lock();
    w.fill("txtVoucher", number);
    w.cell("grdVoucher", 1, 5, QString(), 0);  // takes the proposed balance
    w.cell("grdVoucher", 3, 5, QStringLiteral("300"), 0);
    w.ctl<QTabWidget>("tabVoucher")->setCurrentIndex(1);
    w.ctl<QComboBox>("cboType")->setCurrentIndex(1);
    w.ctl<QComboBox>("cboTerms")->setCurrentIndex(1);
    w.ctl("txtDescription")->setFocus();  // the clerk leaves the lines
  }
  int apCount() { return c().Scalar(QStringLiteral("SELECT COUNT(*) FROM AP")).toInt(); }
};

}  // namespace

// "..." without a pair says so; the header stays closed.
void TestAPOthers::noPairNoEntry() {
  OthersForm f;
  f.w.ctl<QComboBox>("cboAccounts")->setCurrentIndex(-1);
  f.prompts.answer(forms::vbOK);
  f.w.click("cmdLock");
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("There is no Account Specified!")});
  QCOMPARE(f.prompts.last().title, QStringLiteral("MESSAGE"));
  QVERIFY(!f.w.ctl("fraInvoice")->isEnabled());
  ORV_VERIFY_PROMPTS(f.prompts);
}

// Opened, the window proposes the next number beside its labelled list of
// pairs; the pair locked, the payee's payable type and terms are taken and
// the due date follows the terms.
void TestAPOthers::openingAndPayeeDefaults() {
  OthersForm f;
  QCOMPARE(f.w.ctl<QLineEdit>("txtVoucher")->text(), test::kFirstNewOther);
  QCOMPARE(f.w.ctl<QLabel>("lblAccounts")->text(), QStringLiteral("Account / Payee :"));
  f.lock();
  QCOMPARE(f.w.ctl<QComboBox>("cboType")->currentText(), QStringLiteral("Medicines"));
  QCOMPARE(f.w.ctl<QComboBox>("cboTerms")->currentText(), QStringLiteral("30 Days"));
  QCOMPARE(f.w.ctl<QDateEdit>("dtpDueDate")->date(), f.w.ctl<QDateEdit>("dtpInvDate")->date().addDays(30));
  // The journal's totals stand in the header, in one frame captioned
  // "Totals", each box after its label.
  auto* totals = qobject_cast<QGroupBox*>(f.w.ctl("txtDebits")->parentWidget());
  QVERIFY(totals);
  QCOMPARE(totals->title(), QStringLiteral("Totals"));
  QVERIFY(f.w.ctl("fraInvoice")->isAncestorOf(totals));
  QVERIFY(totals->isVisibleTo(f.w.ctl("fraInvoice")));
  QStringList inFrame;
  for (int i = 0; i < totals->layout()->count(); ++i) {
    QWidget* child = totals->layout()->itemAt(i)->widget();
    if (auto* l = qobject_cast<QLabel*>(child)) inFrame << l->text();
    else inFrame << child->objectName();
  }
  QCOMPARE(inFrame, (QStringList{"Debits", "txtDebits", "Credits", "txtCredits", "Difference", "txtDifference"}));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// The main path: 123 becomes 000123, the first item's amount defaults to its
// balance, the journal defaults to the total, and the save writes the
// header, the lines by grid row, the paid items by list row (gaps kept) and
// the VAT row; the window is cleared with the next proposal.
void TestAPOthers::newVoucherPaysItems() {
  OthersForm f;
  f.lock();
  QVERIFY(f.w.ctl("fraInvoice")->isEnabled());
  QVERIFY(!f.w.ctl("cboAccounts")->isEnabled());
  QCOMPARE(f.w.ctl<QLineEdit>("txtVendorID")->text(), test::kOtherPayee);
  f.w.fill("txtVoucher", QStringLiteral("123"));
  QCOMPARE(f.w.ctl<QLineEdit>("txtVoucher")->text(), QStringLiteral("000123"));
  QCOMPARE(f.w.ctl<QLabel>("lblTransType")->text(), QStringLiteral("New Voucher"));
  QCOMPARE(f.w.text("grdVoucher", 3, 1), QStringLiteral("JV OC"));
  f.w.cell("grdVoucher", 1, 5, QString(), 0);
  QCOMPARE(f.w.text("grdVoucher", 1, 5), QStringLiteral("1,000.00"));
  QCOMPARE(f.w.text("grdVoucher", 1, 6), QStringLiteral("0.00"));
  f.w.cell("grdVoucher", 3, 5, QStringLiteral("300"), 0);
  QCOMPARE(f.w.ctl<QLineEdit>("txtAmount")->text(), QStringLiteral("1,300.00"));
  QCOMPARE(f.w.ctl<QLabel>("lblTotInvoice")->text(), QStringLiteral("1,300.00"));
  f.w.ctl<QTabWidget>("tabVoucher")->setCurrentIndex(1);
  QCOMPARE(f.w.text("grdAccounts", 1, 1), kOtherAcct);
  QCOMPARE(f.w.text("grdAccounts", 1, 3), QStringLiteral("1,300.00"));
  QCOMPARE(f.w.text("grdAccounts", 2, 1), app::APAcct);
  QCOMPARE(f.w.text("grdAccounts", 2, 4), QStringLiteral("1,300.00"));
  f.w.ctl<QComboBox>("cboType")->setCurrentIndex(1);
  f.w.ctl<QComboBox>("cboTerms")->setCurrentIndex(1);
  f.prompts.answer(forms::vbOK);
  f.w.click("cmdOption0");
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Voucher successfully saved as 000123.")});
  // Owed on the payables account its journal credits (trade), the
  // liability whose items it pays kept beside it.
  QCOMPARE(f.rows(QStringLiteral("SELECT VendorID, Others, Acct, OthersAcct, Trade, Period FROM AP "
                                 "WHERE Voucher = '000123'")),
           QStringList{QStringLiteral("S0001|1|2010|2040|1|202603")});
  QCOMPARE(f.c().OpenRecordset(QStringLiteral("SELECT Amount FROM AP WHERE Voucher = '000123'")).Money(0), Currency(1300));
  QCOMPARE(f.rows(QStringLiteral("SELECT SeqNo, Code FROM APDT WHERE Voucher = '000123' ORDER BY SeqNo")),
           (QStringList{"1|2040", QStringLiteral("2|") + app::APAcct}));
  QCOMPARE(f.rows(QStringLiteral("SELECT SeqNo, Invoice, InvDate, Source FROM INVOICE WHERE APVoucher = '000123' "
                                 "ORDER BY SeqNo")),
           (QStringList{"1|JV OA|2026-03-02|AP", "3|JV OC|2026-03-04|AP"}));
  QCOMPARE(f.rows(QStringLiteral("SELECT SEQNO, ACCT, BATCHTYPE, BATCHNUM, BATCHDATE FROM APOTHERS ORDER BY SEQNO")),
           (QStringList{"1|2040|JV|OA|2026-03-02", "3|2040|JV|OC|2026-03-04"}));
  QCOMPARE(f.rows(QStringLiteral("SELECT VOUCHER, ROWID FROM VAT")), QStringList{QStringLiteral("000123|4")});
  // Cleared, with the proposal and the first page.
  QCOMPARE(f.w.ctl<QLineEdit>("txtVoucher")->text(), test::kFirstNewOther);
  QCOMPARE(f.w.ctl<QTabWidget>("tabVoucher")->currentIndex(), 0);
  QVERIFY(!f.w.ctl("fraInvoice")->isEnabled());
  ORV_VERIFY_PROMPTS(f.prompts);
}

void TestAPOthers::saveChecksInOrder_data() {
  QTest::addColumn<QString>("breakIt");
  QTest::addColumn<QString>("message");
  QTest::newRow("line without account, first") << "orphan amount" << "Please enter an account for line #3.";
  QTest::newRow("blank first line") << "blank line 1"
                                    << "Please check the Voucher Number and Account Entries! Any one of them should not "
                                       "be blank!";
  QTest::newRow("letters") << "number A12" << "Invalid Voucher Number. ";
  QTest::newRow("no amount") << "no amount" << "Please enter Voucher Amount.";
  QTest::newRow("zero amount") << "amount 0" << "Please enter Voucher Amount.";
  QTest::newRow("no payee") << "no payee" << "Please enter vendor code.";
  QTest::newRow("total differs") << "amount 1200" << "The total of invoices must be equal to the amount of the AP Voucher.";
  QTest::newRow("payables line differs") << "credit 1200" << "The Account 2010 must be equal to Voucher Amount.";
  QTest::newRow("no type") << "no type" << "Select the appropriate Payable Type for this voucher.";
  QTest::newRow("no terms") << "no terms" << "Select the Terms for this voucher.";
  QTest::newRow("not tally") << "debit 1200" << "Total Debit and and Total Credit do not tally!";
}

// Each check refuses with its message and writes nothing; an amount on a
// line without an account is refused before the others.
void TestAPOthers::saveChecksInOrder() {
  QFETCH(QString, breakIt);
  QFETCH(QString, message);
  OthersForm f;
  f.enterNew(breakIt == QLatin1String("number A12") ? QStringLiteral("A12") : QStringLiteral("000777"));
  auto* g = f.w.ctl<ui::ctlGrid>("grdAccounts");
  if (breakIt == QLatin1String("orphan amount")) {
    g->SetText(1, 1, QString());  // also the first check's fault: the orphan is told first
    g->SetText(1, 3, QString());
    g->SetText(3, 3, QStringLiteral("5.00"));
  } else if (breakIt == QLatin1String("blank line 1")) {
    g->SetText(1, 1, QString());
    g->SetText(1, 3, QString());
  } else if (breakIt == QLatin1String("no amount")) {
    f.w.ctl<QLineEdit>("txtAmount")->clear();
  } else if (breakIt == QLatin1String("no payee")) {
    f.w.ctl<QLineEdit>("txtVendorID")->clear();
  } else if (breakIt == QLatin1String("amount 0")) {
    f.w.ctl<QLineEdit>("txtAmount")->setText(QStringLiteral("0.00"));
  } else if (breakIt == QLatin1String("amount 1200")) {
    f.w.ctl<QLineEdit>("txtAmount")->setText(QStringLiteral("1,200.00"));
  } else if (breakIt == QLatin1String("credit 1200")) {
    g->SetText(2, 4, QStringLiteral("1,200.00"));
  } else if (breakIt == QLatin1String("no type")) {
    f.w.ctl<QComboBox>("cboType")->setCurrentIndex(0);
  } else if (breakIt == QLatin1String("no terms")) {
    f.w.ctl<QComboBox>("cboTerms")->setCurrentIndex(0);
  } else if (breakIt == QLatin1String("debit 1200")) {
    g->SetText(1, 3, QStringLiteral("1,200.00"));
  }
  const int before = f.apCount();
  f.prompts.answer(forms::vbOK);
  f.w.click("cmdOption0");
  QCOMPARE(f.prompts.messages(), QStringList{message});
  QCOMPARE(f.apCount(), before);
  QCOMPARE(f.c().Scalar(QStringLiteral("SELECT COUNT(*) FROM APOTHERS")).toInt(), 0);
  ORV_VERIFY_PROMPTS(f.prompts);
}

void TestAPOthers::numberRefusals_data() {
  QTest::addColumn<QString>("marks");
  QTest::addColumn<QString>("message");
  QTest::newRow("paid first") << "paid cancelled"
                              << "Check has been prepared for the AP Voucher Number. You can no longer edit it.";
  QTest::newRow("cancelled") << "cancelled posted" << "Voucher number was cancelled! Please enter another.";
  QTest::newRow("posted") << "posted" << "Voucher number was already posted! Please enter another.";
  QTest::newRow("trade") << "trade" << "Voucher was used for Accounts Payable Trade.";
  QTest::newRow("other account") << "2035" << "Voucher was used for 2035 account.";
}

// A stored number is refused in this order, the focus kept and nothing loaded.
void TestAPOthers::numberRefusals() {
  QFETCH(QString, marks);
  QFETCH(QString, message);
  OthersForm f;
  f.voucher(QStringLiteral("VX1"), {}, false, marks == QLatin1String("2035") ? QStringLiteral("2035") : kOtherAcct);
  if (marks.contains(QLatin1String("trade")))
    f.c().Execute(QStringLiteral("UPDATE AP SET Others = 0 WHERE Voucher = 'VX1'"));
  if (marks.contains(QLatin1String("paid"))) {
    f.c().Execute(QStringLiteral("INSERT INTO CDB (CVNo, CVDate, VendorID, Cancelled, Posted) VALUES ('CV9', ?, 'S0001', 0, 0)"),
                  db::Params{QDate(2026, 3, 12)});
    f.c().Execute(QStringLiteral("INSERT INTO APCDB (CVNo, APVoucher, Amount, CVSeries, SeqNo) VALUES ('CV9', 'VX1', ?, 'CD', 1)"),
                  db::Params{db::Params::money(Currency(100))});
  }
  if (marks.contains(QLatin1String("cancelled")))
    f.c().Execute(QStringLiteral("UPDATE AP SET Cancelled = 1 WHERE Voucher = 'VX1'"));
  if (marks.contains(QLatin1String("posted")))
    f.c().Execute(QStringLiteral("UPDATE AP SET Posted = 1 WHERE Voucher = 'VX1'"));
  f.lock();
  f.prompts.answer(forms::vbOK);
  f.w.fill("txtVoucher", QStringLiteral("VX1"));
  QCOMPARE(f.prompts.messages(), QStringList{message});
  QCOMPARE(QApplication::focusWidget(), f.w.ctl("txtVoucher"));
  QVERIFY(f.w.ctl<QLabel>("lblTransType")->text().isEmpty());
  ORV_VERIFY_PROMPTS(f.prompts);
}

// An own voucher asks before it loads (No keeps the number and loads
// nothing); loaded, it shows what it pays, keeps its lines, and its save
// asks to overwrite and rewrites the items. Another user's change since the
// load is refused.
void TestAPOthers::editKeepsItsItemsAndAsks() {
  OthersForm f;
  f.enterNew(QStringLiteral("000555"));
  f.prompts.answer(forms::vbOK);
  f.w.click("cmdOption0");
  f.prompts.clear();
  f.lock();
  f.prompts.answer(forms::vbNo);
  f.w.fill("txtVoucher", QStringLiteral("555"));
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Voucher number already exists. Do you wish to edit?")});
  QCOMPARE(QApplication::focusWidget(), f.w.ctl("txtVoucher"));
  QVERIFY(f.w.text("grdVoucher", 1, 1).isEmpty());
  f.prompts.clear();
  f.prompts.answer(forms::vbYes);
  f.w.fill("txtVoucher", QStringLiteral("555"));
  QCOMPARE(f.w.ctl<QLabel>("lblTransType")->text(), QStringLiteral("Edit Voucher"));
  QCOMPARE(f.w.text("grdVoucher", 1, 5), QStringLiteral("1,000.00"));
  QCOMPARE(f.w.text("grdVoucher", 1, 4), QStringLiteral("1,000.00"));
  QCOMPARE(f.w.text("grdAccounts", 1, 1), kOtherAcct);
  // An edited voucher's lines are never rewritten by the page.
  f.w.ctl<ui::ctlGrid>("grdAccounts")->SetText(1, 2, QStringLiteral("MY TEXT"));
  f.w.ctl<QTabWidget>("tabVoucher")->setCurrentIndex(0);
  f.w.ctl<QTabWidget>("tabVoucher")->setCurrentIndex(1);
  QCOMPARE(f.w.text("grdAccounts", 1, 2), QStringLiteral("MY TEXT"));
  // Another user saved it meanwhile.
  f.c().Execute(QStringLiteral("UPDATE AP SET RowVersion = RowVersion + 1 WHERE Voucher = '000555'"));
  f.prompts.clear();
  f.prompts.answer(forms::vbYes).answer(forms::vbOK);
  f.w.click("cmdOption0");
  QCOMPARE(f.prompts.messages(),
           (QStringList{QStringLiteral("APVoucher already exists! Do you wish to overwrite?"),
                        payables::changedMeanwhileText()}));
  QCOMPARE(f.w.ctl<QLabel>("lblTransType")->text(), QStringLiteral("Edit Voucher"));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// A proposal another clerk took meanwhile is drawn again (the message names
// the number saved); a typed number another clerk took is refused.
void TestAPOthers::numbersTakenMeanwhile() {
  OthersForm f;
  f.w.click("cmdOption1");  // Ignore proposes a number
  const QString proposal = f.w.ctl<QLineEdit>("txtVoucher")->text();
  QCOMPARE(proposal, test::kFirstNewOther);
  f.enterNew(proposal);
  f.voucher(proposal, {});  // another clerk saves it
  f.prompts.answer(forms::vbOK);
  f.w.click("cmdOption0");
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Voucher successfully saved as 2026030005.")});
  QCOMPARE(f.c().Scalar(QStringLiteral("SELECT COUNT(*) FROM APOTHERS WHERE VOUCHER = '2026030005'")).toInt(), 2);

  f.prompts.clear();
  f.item("OD", QDate(2026, 3, 5), "100");
  f.item("OE", QDate(2026, 3, 6), "100");
  f.enterNew(QStringLiteral("000888"));
  f.voucher(QStringLiteral("000888"), {});
  f.prompts.answer(forms::vbOK);
  f.w.click("cmdOption0");
  QCOMPARE(f.prompts.messages(), QStringList{payables::takenMeanwhileText(QStringLiteral("000888"))});
  QCOMPARE(f.c().Scalar(QStringLiteral("SELECT COUNT(*) FROM APDT WHERE Voucher = '000888'")).toInt(), 0);
  QCOMPARE(f.w.ctl<QLineEdit>("txtVoucher")->text(), QStringLiteral("000888"));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// An account another user removed after it was typed makes the third line's
// insert fail: the refusal is told, nothing stays written, the entry stays and the
// program goes on; a "CD" document under the same number is never touched.
void TestAPOthers::failedSaveKeepsEntry() {
  OthersForm f;
  f.c().Execute(QStringLiteral("INSERT INTO INVOICE (APVoucher, Invoice, Amount, SeqNo, Source) "
                               "VALUES ('000999', 'DM-1', 10000, 1, 'CD')"));
  f.enterNew(QStringLiteral("000999"));
  f.w.cell("grdAccounts", 3, 1, QStringLiteral("5010"), 1);
  f.w.cell("grdAccounts", 3, 3, QStringLiteral("10"), 1);
  f.w.cell("grdAccounts", 3, 4, QStringLiteral("10"), 1);
  f.c().Execute(QStringLiteral("DELETE FROM ACCTCODE WHERE Code = '5010'"));
  f.prompts.answer(forms::vbOK);
  f.w.click("cmdOption0");
  // The line writer's refusal, told as a plain message.
  QCOMPARE(f.prompts.messages(), QStringList{QString::fromUtf8("Account «5010» does not exist.")});
  QCOMPARE(f.apCount(), f.c().Scalar(QStringLiteral("SELECT COUNT(*) FROM AP WHERE Voucher <> '000999'")).toInt());
  QCOMPARE(f.c().Scalar(QStringLiteral("SELECT COUNT(*) FROM APOTHERS")).toInt(), 0);
  QCOMPARE(f.rows(QStringLiteral("SELECT Invoice, Source FROM INVOICE WHERE APVoucher = '000999'")),
           QStringList{QStringLiteral("DM-1|CD")});
  QVERIFY(f.w.form().IsLoaded());
  QCOMPARE(f.w.ctl<QLineEdit>("txtVoucher")->text(), QStringLiteral("000999"));
  QCOMPARE(f.w.text("grdAccounts", 3, 1), QStringLiteral("5010"));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// Any edit makes Ignore and Close ask, No being the default; No goes back to
// the entry unchanged.
void TestAPOthers::ignoreNoKeepsEntry() {
  OthersForm f;
  f.lock();
  f.w.fill("txtVoucher", QStringLiteral("000321"));
  f.w.fill("txtDescription", QStringLiteral("O'Neil's accrual"));
  f.prompts.answer(forms::vbNo).answer(forms::vbNo);
  f.w.click("cmdOption1");
  f.w.click("cmdOption2");
  QCOMPARE(f.prompts.messages(), (QStringList{QStringLiteral("Changes will be ignored! Do you wish to proceed?"),
                                              QStringLiteral("Changes will be ignored! Do you wish to proceed?")}));
  for (const forms::PromptRecord& p : f.prompts.seen())  // Esc then Enter keeps the entry
    QCOMPARE(p.style, forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2);
  QVERIFY(f.w.form().IsLoaded());
  QCOMPARE(f.w.ctl<QLineEdit>("txtDescription")->text(), QStringLiteral("O'Neil's accrual"));
  QCOMPARE(f.w.ctl<QLineEdit>("txtVoucher")->text(), QStringLiteral("000321"));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// Two clerks each save 100 new vouchers at once from their proposals: no
// number is given twice and none is lost.
void TestAPOthers::twoClerksNeverShareNumbers() {
  constexpr int kEach = 100;
  test::OtherFixture f;
  f.item("OA", QDate(2026, 3, 2), "100000");
  std::mutex m;
  QStringList failures;
  auto clerk = [&](db::Connection& own) {
    for (int i = 0; i < kEach; ++i) {
      payables::OtherVoucherEntry e;
      e.voucher = app::GetNewAPNoByDate(QDate(2026, 3, 10), own);
      e.proposed = true;
      e.voucherDate = QDate(2026, 3, 10);
      e.dueDate = e.voucherDate;
      e.vendorID = test::kOtherPayee;
      e.payee = QStringLiteral("LUZON");
      e.amount = Currency(1);
      e.account = kOtherAcct;
      e.lines = {{1, kOtherAcct, QStringLiteral("x"), Currency(1), Currency()},
                 {2, QStringLiteral("2010"), QStringLiteral("y"), Currency(), Currency(1)}};
      e.items = {{1, QStringLiteral("JV OA"), QStringLiteral("JV"), QStringLiteral("OA"), QDate(2026, 3, 2), Currency(1)}};
      try {
        payables::saveOtherVoucher(own, e);
      } catch (const payables::VoucherRefusal& r) {
        std::lock_guard<std::mutex> lock(m);
        failures << r.text;
      } catch (const AppError& err) {
        std::lock_guard<std::mutex> lock(m);
        failures << err.description();
      }
    }
  };
  std::thread other([&] {
    auto b = f.db.openAnother();
    clerk(*b);
  });
  clerk(f.c());
  other.join();
  QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
  const auto n = f.c().OpenRecordset(
      QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT VOUCHER) FROM APOTHERS WHERE BATCHNUM = 'OA'"));
  QCOMPARE(n.Value(0).toInt(), 2 * kEach);
  QCOMPARE(n.Value(1).toInt(), 2 * kEach);
  QCOMPARE(f.call("sp_Load_AP_Others", {QStringLiteral("NEW"), kOtherAcct}).size(), 1);
}

ORV_TEST_CLASS(TestAPOthers)
#include "tst_frmAPOthers.moc"
