#include <QTableWidget>
#include <QtTest>

#include <QDateEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTabWidget>

#include "DebitMemoSupport.h"
#include "TestMain.h"
#include "app/FormOpeners.h"
#include "app/clsParameters.h"
#include "disbursements/verification/Register.h"
#include "platform/forms/Prompts.h"

using namespace orv;
using test::memoRows;
using test::VerificationFixture;
using test::VerificationWindow;

namespace {

// The debit memo window opened as CD > "Write debit memo" opens it, with
// the clerk's work planned; a window left up is closed without saving.
void writeDebitMemo(VerificationFixture& f, std::function<void(const VerificationWindow&)> act) {
  subsystems::register_disbursements_verification();
  test::whenModal([&f, act = std::move(act)](QWidget* w) {
    // Closing the window deletes it: it is watched, not kept.
    const QPointer<QWidget> window(w);
    act(VerificationWindow{w});
    if (window && window->isVisible()) {
      f.prompts.answer(forms::vbYes);
      QTest::mouseClick(test::find<QPushButton>(window, QStringLiteral("cmdOption2")), Qt::LeftButton);
    }
  });
  QVERIFY(app::openForm(QStringLiteral("frmDebitMemo"), nullptr));
}

// Types into a header field and leaves it with Tab (its check runs).
void fill(const VerificationWindow& v, const char* name, const QString& typed) {
  auto* e = v.ctl<QLineEdit>(name);
  e->setFocus(Qt::OtherFocusReason);
  e->selectAll();
  if (typed.isEmpty()) QTest::keyClick(e, Qt::Key_Delete);
  QTest::keyClicks(e, typed);
  QTest::keyClick(e, Qt::Key_Tab);
}

QString lastMessage(const VerificationFixture& f) {
  const QStringList all = f.prompts.messages();
  return all.isEmpty() ? QString() : all.last();
}

// A line more at the end of a grid, as Enter past its last cell gives.
void addLine(const VerificationWindow& v, const char* grid) {
  auto* g = v.ctl<ui::ctlGrid>(grid);
  g->Rows(qint16(g->Rows() + 1));
}

void showTab(const VerificationWindow& v, int tab) { v.ctl<QTabWidget>("tabVoucher")->setCurrentIndex(tab); }

// The first bank of the list (BDO, bank 1), picked with "...".
void pickBank(const VerificationWindow& v) { QVERIFY(v.pickFirst("cmdCashInBank")); }

// The row of a voucher in the vouchers grid; 0 when it is not listed.
int voucherRow(const VerificationWindow& v, const QString& voucher) {
  auto* g = v.ctl<ui::ctlGrid>("grdVoucher");
  for (qint16 r = 1; r < g->Rows(); ++r)
    if (g->GetText(r, 2) == voucher) return r;
  return 0;
}

// A new memo for S0002 paying V1 in full and 300.00 of V3, 1 % withheld,
// one invoice, the amount less the tax from the bank; left on "Account
// Entries" with its lines generated.
void enterMemo(const VerificationWindow& v) {
  fill(v, "txtCVNO", QStringLiteral("NEW"));
  fill(v, "txtVendorID", QStringLiteral("s0002"));
  pickBank(v);
  v.cell("grdVoucher", voucherRow(v, QStringLiteral("V1")), 7, QStringLiteral("1500"));
  v.cell("grdVoucher", voucherRow(v, QStringLiteral("V3")), 7, QStringLiteral("300"));
  showTab(v, 1);
  v.cell("grdWTax", 1, 4, QStringLiteral("1"));
  showTab(v, 2);
  v.cell("grdInvoice", 1, 1, QStringLiteral("SI-1001"));
  fill(v, "txtCVAmount", QStringLiteral("1783.93"));
  showTab(v, 3);
}

}  // namespace

class TestDebitMemoWindow : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void newMemoSavedReopenedAndSavedAgain();
  void numberBox();
  void savedMemoWithNothingToPay();
  void saveChecks_data();
  void saveChecks();
  void payeeOfALoadedMemoChangesInPlace();
  void taxRowWithoutATaxAuthority();
  void ignoreAndClose();
  void headerByKeyboard();
  void eachVoucherPaidOnItsAccount();
};

// The clerk's whole path: the payee's vouchers with the balance before the
// memo, the amount and particulars following the amounts to pay, the tax
// row on the tax authority recomputed on the net of VAT, the invoice dated,
// the journal generated; the save numbers the memo and clears the window;
// reopened and saved again, every row stays the same.
void TestDebitMemoWindow::newMemoSavedReopenedAndSavedAgain() {
  VerificationFixture f;
  f.addPayable(QStringLiteral("V1"), Currency(1500));
  f.addPayable(QStringLiteral("V3"), Currency(800));
  QStringList afterFirst;
  writeDebitMemo(f, [&](const VerificationWindow& v) {
    fill(v, "txtCVNO", QStringLiteral("NEW"));
    QCOMPARE(v.text("lblTransType"), QStringLiteral("New Voucher"));
    QVERIFY(!v.ctl("txtCVNO")->isEnabled());
    fill(v, "txtVendorID", QStringLiteral("s0002"));
    QCOMPARE(v.text("txtVendorID"), QStringLiteral("S0002"));
    QCOMPARE(v.text("txtCVPayee"), test::kMemoPayee);
    QVERIFY(voucherRow(v, QStringLiteral("V1")) > 0 && voucherRow(v, QStringLiteral("V3")) > 0);
    pickBank(v);
    QVERIFY(!v.text("txtBank").isEmpty());
    const int v1 = voucherRow(v, QStringLiteral("V1"));
    const int v3 = voucherRow(v, QStringLiteral("V3"));
    v.cell("grdVoucher", v3, 7, QStringLiteral("800.01"));
    QCOMPARE(lastMessage(f), QStringLiteral("Amount to Pay should not be greater than APV Balance!"));
    // The entry stays open on the cell: the clerk types a smaller amount.
    auto* entry = v.ctl<ui::ctlGrid>("grdVoucher")->findChild<QLineEdit*>(QStringLiteral("txtEntry"));
    entry->selectAll();
    QTest::keyClicks(entry, QStringLiteral("300"));
    QTest::keyClick(entry, Qt::Key_Return);
    v.cell("grdVoucher", v1, 7, QStringLiteral("1500"));
    QCOMPARE(v.ctl<ui::ctlGrid>("grdVoucher")->GetText(qint16(v3), 8), QStringLiteral("500.00"));
    // The amounts (original, balance, to pay, after) line up on the right.
    auto* cells = v.ctl<ui::ctlGrid>("grdVoucher")->findChild<QTableWidget*>(QStringLiteral("grdGrid"));
    for (int c : {5, 6, 7, 8})
      for (int r : {v1, v3})
        QVERIFY2(cells->item(r - 1, c - 1) && (cells->item(r - 1, c - 1)->textAlignment() & Qt::AlignRight),
                 qPrintable(QStringLiteral("row %1, column %2").arg(r).arg(c)));
    // A cleared amount shows the voucher's whole balance again.
    auto* grid = v.ctl<ui::ctlGrid>("grdVoucher");
    grid->Row(qint16(v3));
    grid->Col(7);
    grid->ShowEntry();
    entry->selectAll();
    QTest::keyClick(entry, Qt::Key_Delete);
    QTest::keyClick(entry, Qt::Key_Return);
    QCOMPARE(v.ctl<ui::ctlGrid>("grdVoucher")->GetText(qint16(v3), 8), QStringLiteral("800.00"));
    v.cell("grdVoucher", v3, 7, QStringLiteral("300"));
    QCOMPARE(v.text("txtCVAmount"), QStringLiteral("1,800.00"));
    const QString particulars = v.ctl<QPlainTextEdit>("txtCVParticular")->toPlainText();
    QVERIFY2(particulars.endsWith(u'.') && particulars.contains(QLatin1String("V1")) &&
                 particulars.contains(QLatin1String("V3")),
             qPrintable(particulars));
    showTab(v, 1);
    // The tax authority's row, its base the amount to pay, its tax on the net of VAT.
    v.cell("grdWTax", 1, 4, QStringLiteral("1"));
    QCOMPARE(v.rows("grdWTax").first().section(u'|', 0, 4), QStringLiteral("G0001|%1|1,800.00|1.00|16.07")
                                                                  .arg(v.ctl<ui::ctlGrid>("grdWTax")->GetText(1, 2)));
    QCOMPARE(v.text("lblTotgross"), QStringLiteral("16.07"));
    showTab(v, 2);
    QCOMPARE(v.ctl<ui::ctlGrid>("grdInvoice")->GetText(1, 5), QStringLiteral("1,783.93"));
    v.cell("grdInvoice", 1, 1, QStringLiteral("SI-1001"));
    QCOMPARE(v.ctl<ui::ctlGrid>("grdInvoice")->GetText(1, 4), QStringLiteral("03/12/2026"));
    fill(v, "txtCVAmount", QStringLiteral("1783.93"));
    showTab(v, 3);
    QStringList lines;
    for (const QString& r : v.rows("grdAccounts")) lines << r.section(u'|', 0, 0) + u'|' + r.section(u'|', 3, 4);
    QCOMPARE(lines, QStringList({"2010|1,800.00|", "2031||16.07", "1021||1,783.93"}));
    QCOMPARE(v.text("lblDR"), QStringLiteral("1,800.00"));
    QCOMPARE(v.text("lblCR"), QStringLiteral("1,800.00"));
    v.click("cmdOption0");
    QCOMPARE(lastMessage(f), QStringLiteral("Debit memo successfully saved as DM000001."));
    QCOMPARE(v.text("txtCVNO"), QStringLiteral("NEW"));
    QVERIFY(v.ctl("txtCVNO")->isEnabled());
    QCOMPARE(v.text("txtVendorID"), QString());
    afterFirst = memoRows(f.c());

    // Reopened: the same entry on every tab; saved again unchanged.
    fill(v, "txtCVNO", QStringLiteral("DM000001"));
    QCOMPARE(v.text("lblTransType"), QStringLiteral("Edit Voucher"));
    QCOMPARE(v.text("txtCVAmount"), QStringLiteral("1,783.93"));
    QCOMPARE(v.ctl<ui::ctlGrid>("grdVoucher")->GetText(qint16(voucherRow(v, QStringLiteral("V3"))), 7),
             QStringLiteral("300.00"));
    // The voucher it pays in full still shows, with its balance before the memo.
    QCOMPARE(v.ctl<ui::ctlGrid>("grdVoucher")->GetText(qint16(voucherRow(v, QStringLiteral("V1"))), 6),
             QStringLiteral("1,500.00"));
    QCOMPARE(v.ctl<ui::ctlGrid>("grdWTax")->GetText(1, 5), QStringLiteral("16.07"));
    showTab(v, 3);
    QCOMPARE(v.rows("grdAccounts").size(), 3);
    v.click("cmdOption0");
    QCOMPARE(lastMessage(f), QStringLiteral("Debit memo successfully saved as DM000001."));
    QCOMPARE(memoRows(f.c()), afterFirst);
  });
  QCOMPARE(f.c().Scalar(QStringLiteral("SELECT count(*) FROM CDB WHERE CVNo LIKE 'DM%'")).toInt(), 1);
  QVERIFY(!afterFirst.isEmpty());
}

// The pending list offers memos only; only "NEW" starts a memo; a check
// voucher is refused with its message, a number not on file (or "new")
// silently.
void TestDebitMemoWindow::numberBox() {
  VerificationFixture f;
  const QString cv = f.saveCV();
  disbursements::DebitMemoEntry memo = test::memoPaying();
  memo.payments = {{QStringLiteral("V3"), Currency(300), QStringLiteral("2010")}};
  memo.amount = Currency(300);
  memo.lines = {{1, QStringLiteral("2010"), {}, {}, Currency(300), {}}, {2, QStringLiteral("1021"), {}, {}, {}, Currency(300)}};
  memo.wtax.clear();
  QCOMPARE(disbursements::saveDebitMemo(f.c(), memo), QStringLiteral("DM000001"));
  writeDebitMemo(f, [&](const VerificationWindow& v) {
    // "..." lists the pending memos only: the check voucher is not offered.
    QVERIFY(v.pickFirst("cmdVoucher"));
    QCOMPARE(v.text("txtCVNO"), QStringLiteral("DM000001"));
    fill(v, "txtCVNO", cv);
    QCOMPARE(lastMessage(f), disbursements::kNotADebitMemo);
    QCOMPARE(v.text("lblTransType"), QStringLiteral("New Voucher"));
    const int told = int(f.prompts.messages().size());
    for (const QString& typed : {QStringLiteral("new"), QStringLiteral("DM999999"), QStringLiteral("x' OR '1'='1")}) {
      fill(v, "txtCVNO", typed);
      QCOMPARE(QApplication::focusWidget(), v.ctl("txtCVNO"));
      QCOMPARE(v.text("lblTransType"), QStringLiteral("New Voucher"));
    }
    QCOMPARE(int(f.prompts.messages().size()), told);
  });
}

// A saved memo that pays no voucher, for a payee with none to pay: loaded,
// its vouchers list stays shut.
void TestDebitMemoWindow::savedMemoWithNothingToPay() {
  VerificationFixture f;
  disbursements::DebitMemoEntry memo = test::memoPaying();
  memo.payments.clear();
  memo.invoices.clear();
  memo.wtax.clear();
  memo.amount = Currency(300);
  memo.particular = QStringLiteral("BANK CHARGES");
  memo.lines = {{1, QStringLiteral("6150"), QStringLiteral("ADM"), {}, Currency(300), {}},
                {2, QStringLiteral("1021"), {}, {}, {}, Currency(300)}};
  QCOMPARE(disbursements::saveDebitMemo(f.c(), memo), QStringLiteral("DM000001"));
  writeDebitMemo(f, [&](const VerificationWindow& v) {
    fill(v, "txtCVNO", QStringLiteral("DM000001"));
    QCOMPARE(v.text("lblTransType"), QStringLiteral("Edit Voucher"));
    QCOMPARE(v.rows("grdVoucher"), QStringList{QString()});  // one blank row
    QVERIFY(!v.ctl("fraVoucher")->isEnabled());
  });
}

void TestDebitMemoWindow::saveChecks_data() {
  QTest::addColumn<QString>("change");
  QTest::addColumn<QString>("message");  // empty: refused without a word
  QTest::newRow("1 no amount") << "amount 0" << "";
  QTest::newRow("2 no bank") << "nobank" << "Bank Account is blank.";
  QTest::newRow("3 do not tally") << "credit 1021 1783.92" << "Total Debit and and Total Credit do not tally!";
  QTest::newRow("3 amount without account") << "line 4" << "Line 4 has an amount but no account.";
  QTest::newRow("4 trade lines differ") << "trade" << "Total of A/P Trade under vouchers must be equal to Account 2010 under account entries.";
  QTest::newRow("5 non-trade lines differ") << "nontrade" << "Total of A/P Non-trade under vouchers must be equal to Account 2020 under account entries.";
}

// The save's checks in order, each refusing with nothing written and the
// entry kept.
void TestDebitMemoWindow::saveChecks() {
  QFETCH(QString, change);
  QFETCH(QString, message);
  VerificationFixture f;
  f.addPayable(QStringLiteral("V1"), Currency(1500));
  f.addPayable(QStringLiteral("V3"), Currency(800));
  const QStringList before = memoRows(f.c());
  writeDebitMemo(f, [&](const VerificationWindow& v) {
    if (change == QLatin1String("nobank")) {
      fill(v, "txtCVNO", QStringLiteral("NEW"));
      fill(v, "txtVendorID", QStringLiteral("S0002"));
      v.cell("grdVoucher", voucherRow(v, QStringLiteral("V1")), 7, QStringLiteral("1500"));
      showTab(v, 3);
    } else {
      enterMemo(v);
    }
    if (change == QLatin1String("amount 0")) fill(v, "txtCVAmount", QStringLiteral("0"));
    if (change.startsWith(QLatin1String("credit"))) v.cell("grdAccounts", 3, 5, QStringLiteral("1783.92"));
    if (change == QLatin1String("line 4")) {
      addLine(v, "grdAccounts");
      v.cell("grdAccounts", 3, 5, QStringLiteral("1783.92"));
      v.cell("grdAccounts", 4, 5, QStringLiteral("0.01"));
    }
    if (change == QLatin1String("trade")) {
      addLine(v, "grdAccounts");
      v.cell("grdAccounts", 1, 4, QStringLiteral("1799"));
      v.cell("grdAccounts", 4, 1, QStringLiteral("6150"));
      v.cell("grdAccounts", 4, 2, QStringLiteral("ADM"));
      v.cell("grdAccounts", 4, 4, QStringLiteral("1"));
    }
    if (change == QLatin1String("nontrade")) {
      addLine(v, "grdAccounts");
      addLine(v, "grdAccounts");
      v.cell("grdAccounts", 4, 1, QStringLiteral("2020"));
      v.cell("grdAccounts", 4, 4, QStringLiteral("5"));
      v.cell("grdAccounts", 5, 1, QStringLiteral("1021"));
      v.cell("grdAccounts", 5, 5, QStringLiteral("5"));
    }
    const int told = int(f.prompts.messages().size());
    v.click("cmdOption0");
    if (message.isEmpty()) QCOMPARE(int(f.prompts.messages().size()), told);
    else QCOMPARE(lastMessage(f), message);
    QCOMPARE(v.text("txtVendorID"), QStringLiteral("S0002"));  // the entry stays
  });
  QCOMPARE(memoRows(f.c()), before);
}

// A loaded memo given another payee: after Yes it is still that memo, saved
// in place under its number for the new payee; the old payee's vouchers are
// no longer paid.
void TestDebitMemoWindow::payeeOfALoadedMemoChangesInPlace() {
  VerificationFixture f;
  f.addPayable(QStringLiteral("V1"), Currency(1500));
  f.addPayable(QStringLiteral("V3"), Currency(800));
  const QString dm = disbursements::saveDebitMemo(f.c(), test::memoPaying());
  f.c().Execute(QStringLiteral("INSERT INTO AP (Voucher, VendorID, VoucherDate, DueDate, Amount, Payee, Period, Acct, "
                               "Trade, Posted, Cancelled, Paid, ApprovedDate, RowVersion) VALUES ('W1', 'S0005', ?, ?, ?, "
                               "'RIZAL OFFICE SUPPLIES TRADING', '202603', '2010', 1, 0, 0, 0, ?, 1)"),
                db::Params{QDate(2026, 3, 2), QDate(2026, 3, 30), db::Params::money(Currency(700)), QDate(2026, 3, 3)});
  writeDebitMemo(f, [&](const VerificationWindow& v) {
    fill(v, "txtCVNO", dm);
    f.prompts.answer(forms::vbYes);
    fill(v, "txtVendorID", QStringLiteral("S0005"));
    QCOMPARE(f.prompts.last().text, QStringLiteral("Do you wish to change the Vendor ID?"));
    QCOMPARE(v.text("txtCVNO"), dm);
    QCOMPARE(voucherRow(v, QStringLiteral("V1")), 0);
    v.cell("grdVoucher", voucherRow(v, QStringLiteral("W1")), 7, QStringLiteral("700"));
    showTab(v, 1);
    v.cell("grdWTax", 1, 4, QStringLiteral("0"));
    showTab(v, 3);
    v.click("cmdOption0");
    QCOMPARE(lastMessage(f), QStringLiteral("Debit memo successfully saved as %1.").arg(dm));
  });
  QCOMPARE(test::memoQueryRows(f.c(), {"SELECT CVNo, VendorID, CVAmt FROM CDB WHERE CVNo LIKE 'DM%'",
                                       "SELECT APVoucher, Amount FROM APCDB WHERE CVNo LIKE 'DM%'"}),
           QStringList({dm + QStringLiteral("|S0005|700"), QStringLiteral("W1|700")}));
}

// No tax authority in the settings: the tax row stays on the memo's payee,
// with the amount to pay and the payee's rate, its tax worked out.
void TestDebitMemoWindow::taxRowWithoutATaxAuthority() {
  VerificationFixture f;
  f.addPayable(QStringLiteral("V1"), Currency(1500));
  f.c().Execute(QStringLiteral("DELETE FROM PARAMETERS WHERE upper(Code) = 'BIRVENDORID'"));
  app::Parameters().LoadParameters();
  writeDebitMemo(f, [&](const VerificationWindow& v) {
    fill(v, "txtCVNO", QStringLiteral("NEW"));
    fill(v, "txtVendorID", QStringLiteral("S0002"));
    v.cell("grdVoucher", voucherRow(v, QStringLiteral("V1")), 7, QStringLiteral("1120"));
    showTab(v, 1);
    const QStringList row = v.rows("grdWTax").first().split(u'|');
    QCOMPARE(row.mid(0, 3), QStringList({QStringLiteral("S0002"), test::kMemoPayee, QStringLiteral("1,120.00")}));
    QCOMPARE(row.value(4), QStringLiteral("10.00"));  // 1 % of the 1,000.00 net of 12 % VAT
  });
}

// A date in a closed CD month is refused where it is typed; "&Ignore" asks
// first (No keeps the entry, Yes clears it for the next memo); a cleared
// window closes without a question.
void TestDebitMemoWindow::ignoreAndClose() {
  VerificationFixture f;
  f.addPayable(QStringLiteral("V1"), Currency(1500));
  f.c().Execute(QStringLiteral("INSERT INTO GL (Period, BatchType, SeqNo, Code, Description, Debit, Credit) "
                               "VALUES ('202602', 'CD', 0, '', 'MONTH CLOSED', 0, 0)"));
  writeDebitMemo(f, [&](const VerificationWindow& v) {
    fill(v, "txtCVNO", QStringLiteral("NEW"));
    // A date of a closed CD month is refused as the date is left.
    auto* date = v.ctl<QDateEdit>("dtpCVDate");
    date->setFocus(Qt::OtherFocusReason);
    date->setDate(QDate(2026, 2, 27));
    v.ctl("txtVendorID")->setFocus(Qt::OtherFocusReason);
    QCOMPARE(lastMessage(f), QStringLiteral("The CD book is closed for February 2026 (202602)."));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(date));
    date->setDate(QDate(2026, 3, 12));
    fill(v, "txtVendorID", QStringLiteral("S0002"));
    f.prompts.answer(forms::vbNo);
    v.click("cmdOption1");
    QCOMPARE(f.prompts.last().text, QStringLiteral("Changes will not be saved. Do you want to ignore the changes?"));
    QCOMPARE(v.text("txtVendorID"), QStringLiteral("S0002"));
    f.prompts.answer(forms::vbYes);
    v.click("cmdOption1");
    QCOMPARE(v.text("txtVendorID"), QString());
    QCOMPARE(v.text("txtCVNO"), QStringLiteral("NEW"));
    QVERIFY(v.ctl("txtCVNO")->isEnabled());
    const int asked = int(f.prompts.seen().size());
    const QPointer<QWidget> window(v.w);
    v.click("cmdOption2");
    QVERIFY(!window || !window->isVisible());
    QCOMPARE(int(f.prompts.seen().size()), asked);
  });
}

// The header by keyboard alone: Enter moves from the number over "..." to
// the date, from the date to the payee code, from the payee to the bank box;
// leaving the empty bank box offers the bank list; Enter moves on from the
// particulars, which take no line break; Tab stops on each "...".
void TestDebitMemoWindow::headerByKeyboard() {
  VerificationFixture f;
  f.addPayable(QStringLiteral("V1"), Currency(1500));
  QStringList seen;
  writeDebitMemo(f, [&](const VerificationWindow& v) {
    const auto at = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };
    auto* number = v.ctl<QLineEdit>("txtCVNO");
    test::typeInto(number, QStringLiteral("NEW"));
    QTest::keyClick(number, Qt::Key_Return);
    QTRY_COMPARE(at(), QStringLiteral("dtpCVDate"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(at(), QStringLiteral("txtVendorID"));
    test::typeInto(QApplication::focusWidget(), QStringLiteral("s0002"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(at(), QStringLiteral("txtCVPayee"));
    seen << v.text("txtCVPayee");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(at(), QStringLiteral("txtBank"));
    bool offered = false;
    const QPointer<QTimer> watch = test::watchModal([win = v.w](QWidget* list) { return list != win; },
                                                    [&offered](QWidget* list) {
                                                      offered = true;
                                                      const QPointer<QWidget> open(list);
                                                      test::clickRow(list, 0);
                                                      test::click(list->findChild<QPushButton*>(QStringLiteral("cmdSelect")));
                                                      if (open && open->isVisible()) open->close();
                                                    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    test::stopWatch(watch);
    QApplication::setActiveWindow(v.w);
    QVERIFY(QTest::qWaitForWindowActive(v.w));
    QVERIFY(offered);
    seen << v.text("txtBank").left(3);
    QTRY_COMPARE(at(), QStringLiteral("cmdCashInBank"));  // Tab reaches "..."
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(at(), QStringLiteral("txtCVAmount"));
    auto* particulars = v.ctl<QPlainTextEdit>("txtCVParticular");
    particulars->setFocus();
    QTest::keyClicks(particulars, QStringLiteral("Memo for March"));
    QTest::keyClick(particulars, Qt::Key_Return);
    QTRY_VERIFY(!particulars->hasFocus());
    seen << particulars->toPlainText();
  });
  QCOMPARE(seen, (QStringList{test::kMemoPayee, QStringLiteral("BDO"), QStringLiteral("Memo for March")}));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// A memo paying a trade voucher and a doctor's fee voucher owed on the fee
// payable 2021 (not trade): the journal generated debits each voucher's own
// account, the check asks those lines to match, and each link is on it.
void TestDebitMemoWindow::eachVoucherPaidOnItsAccount() {
  VerificationFixture f;
  f.addPayable(QStringLiteral("V1"), Currency(1500));
  f.addPayableOn(QStringLiteral("F1"), Currency(800), QStringLiteral("2021"));
  QStringList generated, refused;
  writeDebitMemo(f, [&](const VerificationWindow& v) {
    fill(v, "txtCVNO", QStringLiteral("NEW"));
    fill(v, "txtVendorID", QStringLiteral("S0002"));
    pickBank(v);
    v.cell("grdVoucher", voucherRow(v, QStringLiteral("V1")), 7, QStringLiteral("1500"));
    v.cell("grdVoucher", voucherRow(v, QStringLiteral("F1")), 7, QStringLiteral("400"));
    fill(v, "txtCVAmount", QStringLiteral("1900"));
    showTab(v, 3);
    for (const QString& r : v.rows("grdAccounts")) generated << r.section(u'|', 0, 0) + u'|' + r.section(u'|', 3, 4);
    // The fee payable's line moved to the non-trade account is refused.
    v.cell("grdAccounts", 2, 1, QStringLiteral("2020"));
    v.click("cmdOption0");
    refused << lastMessage(f);
    v.cell("grdAccounts", 2, 1, QStringLiteral("2021"));
    v.click("cmdOption0");
    refused << lastMessage(f);
  });
  QCOMPARE(generated, QStringList({"2010|1,500.00|", "2021|400.00|", "1021||1,900.00"}));
  QCOMPARE(refused, QStringList({"Total of A/P Non-trade under vouchers must be equal to Account 2020 under account "
                                 "entries.",
                                 "Debit memo successfully saved as DM000001."}));
  QStringList links;
  for (auto r = f.c().OpenRecordset(QStringLiteral("SELECT APVoucher, Amount, ACCT FROM APCDB WHERE CVNo = 'DM000001' "
                                                   "ORDER BY APVoucher"));
       !r.Eof(); r.MoveNext())
    links << r.Text(0) + u'|' + r.Money(1).format() + u'|' + r.Text(2).trimmed();
  QCOMPARE(links, QStringList({"F1|400.00|2021", "V1|1500.00|2010"}));
}

ORV_TEST_CLASS(TestDebitMemoWindow)
#include "tst_debitMemoWindow.moc"
