/*
 * Tests the voucher verification window, frmAPVVerify, by driving it as a user would against a
 * voucher planted in the database. A helper writes voucher T1 with its lines, invoices,
 * withholding, payment and journal through the fixture's connection, and three small helpers load
 * a number and read grids and boxes back as text. Each test queues its prompt answers and its
 * window steps first, then opens the form. What the steps saw is gathered in local lists and
 * compared after the window has closed, along with the prompts raised.
 */
#include <QtTest>
#include <QtWidgets>

#include "ProcessingSupport.h"
#include "TestMain.h"
#include "app/FormOpeners.h"
#include "payables/processing/Register.h"

using namespace orv;
using test::ProcessingFixture;

namespace {

// T1 (500.00) with two lines, two invoices (one without a number), a
// withholding row of 11,200.00 (VAT within) at 0.01 that withheld 100.00
// (the tax on the gross less its VAT), a check payment of 100.00 and a
// journal batch of 50.00: its balance is 350.00.
void apvVerifyVoucher(ProcessingFixture& f) {
  auto& c = f.c();
  f.addVoucher("T1", "202603");
  const auto m = [](int v) { return db::Params::money(Currency(v)); };
  c.Execute(QStringLiteral("INSERT INTO APDT (Voucher, SeqNo, Code, Description, Debit, Credit, Period) VALUES "
                           "('T1', 1, '6150', 'Supplies', ?, 0, '202603'), ('T1', 2, '2010', 'Payable', 0, ?, '202603')"),
            db::Params{m(500), m(500)});
  // The two amounts add up to the voucher's 500.00, and only the first carries VAT, so the
  // payables grid is expected to show 500.00 with 40.00.
  c.Execute(QStringLiteral("INSERT INTO INVOICE (APVoucher, VendorID, Invoice, PO, RR, InvDate, Amount, AmountVAT, "
                           "Period, SeqNo, Source) VALUES ('T1', 'S0002', 'SI-1', 'PO-1', 'RR-1', ?, ?, ?, '202603', 1, "
                           "'AP'), ('T1', 'S0002', '', '', '', ?, ?, 0, '202603', 2, 'AP')"),
            db::Params{QDate(2026, 3, 1), m(400), m(40), QDate(2026, 3, 1), m(100)});
  // Through the voucher save's own writer: 1 % goes in as the fraction.
  c.Call(QStringLiteral("sp_Insert_APWTax_Ver2"),
         {QStringLiteral("T1"), QStringLiteral("WC158"), m(11200), QStringLiteral("0.010000"), m(100), QVariant(),
          m(1500), 1});
  // The payment date (20 March) differs from the check date (21 March), and the payee from the
  // particular, so the ledger row shows which field fills which column.
  c.Execute(QStringLiteral("INSERT INTO CDB (CVNo, CVDate, CVAmt, Particular, VendorID, Payee, Period, Posted, "
                           "Cancelled, RowVersion) VALUES ('TCV1', ?, ?, 'Payment', 'S0002', 'METRO PAID', '202603', 0, "
                           "0, 1)"),
            db::Params{QDate(2026, 3, 20), m(100)});
  c.Execute(QStringLiteral("INSERT INTO CHECKS (CVNo, GLBank, CheckNo, ChkDate, Payee, Amount, BankID, Period) "
                           "VALUES ('TCV1', '1021', '104999', ?, 'METRO PAID', ?, 1, '202603')"),
            db::Params{QDate(2026, 3, 21), m(100)});
  // Dated between the voucher's set-up and the check but inserted after the check, so the ledger
  // gets its order from the dates and not from the order of insertion.
  c.Execute(QStringLiteral("INSERT INTO JV (Batch, BatchDate, BatchType, Period, Particular, Posted, Cancelled) "
                           "VALUES ('TJV1', ?, 'JV', '202603', 'Offset', 0, 0)"),
            db::Params{QDate(2026, 3, 15)});
  // These rows tie the payment and the journal to T1 and carry the amounts applied; the journal
  // row above holds no amount of its own.
  c.Execute(QStringLiteral("INSERT INTO APCDB (CVNo, CVSeries, APVoucher, Amount, ACCT, SeqNo) VALUES "
                           "('TCV1', 'CD', 'T1', ?, '2010', 0), ('TJV1', 'JV', 'T1', ?, '2010', 1)"),
            db::Params{m(100), m(50)});
}

// Gives one string per row with the cells joined by a bar, so the size of the list is also the row
// count.
QStringList apvVerifyGrid(QWidget* w, const char* name) {
  auto* g = test::find<QTableWidget>(w, QString::fromLatin1(name));
  QStringList out;
  for (int r = 0; r < g->rowCount(); ++r) {
    QStringList cells;
    // A cell without an item reads as an empty string, the same as an item with empty text.
    for (int col = 0; col < g->columnCount(); ++col) cells << (g->item(r, col) ? g->item(r, col)->text() : QString());
    out << cells.join(u'|');
  }
  return out;
}
// Tries a line edit of that name first and falls back to a label, so callers need not know which
// kind holds the value.
QString apvVerifyText(QWidget* w, const char* name) {
  if (auto* e = w->findChild<QLineEdit*>(QString::fromLatin1(name))) return e->text();
  return test::find<QLabel>(w, QString::fromLatin1(name))->text();
}
void apvVerifyLoad(QWidget* w, const QString& number) {
  auto* box = test::find<QLineEdit>(w, QStringLiteral("txtVoucher"));
  test::typeInto(box, number);
  test::pressEnter(box);
  // Lets the event loop run for a moment, so that work queued by Enter can finish before the
  // caller reads the window.
  QTest::qWait(20);
}

}  // namespace

class TestAPVVerify : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void loadsEveryListAndApproves();
  void refusalsLeaveNothingOfThePreviousVoucher();
};

// From the AP window's entry, a number with blanks loads every list; the
// ledger runs credit less debit to the voucher's balance; the withholding
// shown is what the voucher withheld, every amount formatted; No writes nothing; Yes stamps and clears the window.
void TestAPVVerify::loadsEveryListAndApproves() {
  ProcessingFixture f;
  f.setParameter("ENABLEWTAXENTRYINAP", "Y");
  subsystems::register_payables_processing();
  apvVerifyVoucher(f);
  // One answer per prompt, in order: No to the first approval click, Yes to the second, OK to the
  // confirmation.
  f.prompts.answer(forms::vbNo).answer(forms::vbYes).answer(forms::vbOK);
  QMap<QString, QStringList> grids;
  QStringList totals, after;
  // Both flags start opposite to what is expected, so the checks fail if the window steps never
  // run.
  bool approveOn = false, approveAfter = true;
  f.inWindow([&](QWidget* w) {
    // The number is in lower case too, while the prompts are expected to name it T1.
    apvVerifyLoad(w, QStringLiteral(" t1 "));
    for (const char* g : {"grdInvoice", "grdPayables", "grdAccounts", "grdLedger", "grdWTax"})
      grids[QString::fromLatin1(g)] = apvVerifyGrid(w, g);
    // cmdOk is a button, which apvVerifyText cannot read, so its caption is fetched separately.
    for (const char* t : {"txtPayee", "txtAmount", "txtPayableType", "lblTotInvoice", "lblTotPayables", "lblWTax", "cmdOk"})
      totals << (QByteArray(t) == "cmdOk" ? test::find<QPushButton>(w, QStringLiteral("cmdOk"))->text()
                                          : apvVerifyText(w, t));
    auto* approve = test::find<QPushButton>(w, QStringLiteral("cmdApproveForPayment"));
    approveOn = approve->isEnabled();
    test::click(approve);  // No: the window is cleared
    apvVerifyLoad(w, QStringLiteral("T1"));
    test::click(approve);  // Yes
    approveAfter = approve->isEnabled();
    after << apvVerifyText(w, "txtVoucher") << QString::number(apvVerifyGrid(w, "grdAccounts").size());
    // Loading T1 again shows the stored approval: the button stays off and the approval date is
    // filled.
    apvVerifyLoad(w, QStringLiteral("T1"));
    after << QString::number(approve->isEnabled()) << QString::number(!apvVerifyText(w, "txtApprovedDate").isEmpty());
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdExit")));
  });
  QVERIFY(app::openForm(QStringLiteral("frmAPVVerify"), nullptr));
  // The description is read from the table, so the expected row does not depend on its wording.
  const QString wc158 =
      f.c().Scalar(QStringLiteral("SELECT TaxDesc FROM WTAXCODE WHERE TaxCode = 'WC158'")).toString();
  QCOMPARE(grids["grdInvoice"], (QStringList{"SI-1|RR-1|PO-1|03/01/2026|400.00", "|||03/01/2026|100.00"}));
  QCOMPARE(grids["grdPayables"], QStringList{"S0002|METRO MEDICAL SUPPLY CORPORATION|500.00|40.00"});
  QCOMPARE(grids["grdAccounts"], (QStringList{"6150|Supplies|500.00|0.00", "2010|Payable|0.00|500.00"}));
  // The last column runs 500.00, then 500.00 - 50.00 = 450.00, then 450.00 - 100.00 = 350.00.
  QCOMPARE(grids["grdLedger"], (QStringList{"03/10/2026|||SET UP - METRO MEDICAL SUPPLY CORPORATION|0.00|500.00|500.00",
                                            "03/15/2026|TJV1||JV - Offset|50.00|0.00|450.00",
                                            "03/20/2026|104999|03/21/2026|METRO PAID|100.00|0.00|350.00"}));
  QCOMPARE(grids["grdWTax"], QStringList{"WC158|" + wc158 + "|11,200.00|0.01|100.00||1,500.00"});
  // A voucher of no payable type (0) names none.
  QCOMPARE(totals, (QStringList{"METRO MEDICAL SUPPLY CORPORATION", "500.00", "", "400.00", "500.00", "100.00", "&Next"}));
  QVERIFY(approveOn);
  QVERIFY(!approveAfter);
  // In order: number box empty and no account rows after approval, then button off and date
  // present after the reload.
  QCOMPARE(after, (QStringList{"", "0", "0", "1"}));
  QCOMPARE(f.prompts.messages(), (QStringList{"Do you want to approve voucher #T1 for payment?",
                                              "Do you want to approve voucher #T1 for payment?",
                                              "Voucher is now approved for payment."}));
  QCOMPARE(f.c().Scalar(QStringLiteral("SELECT ApprovedBy FROM AP WHERE Voucher = 'T1'")).toString(),
           QStringLiteral("E0002"));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// A number not on file keeps the focus and says so (an apostrophe is data);
// a voucher cancelled after another was loaded shows its header only, with
// every list of the previous voucher emptied.
void TestAPVVerify::refusalsLeaveNothingOfThePreviousVoucher() {
  ProcessingFixture f;
  subsystems::register_payables_processing();
  apvVerifyVoucher(f);
  f.addVoucher("T2", "202603", 0, 1);
  f.prompts.answer(forms::vbOK).answer(forms::vbOK);
  QStringList seen;
  f.inWindow([&](QWidget* w) {
    apvVerifyLoad(w, QStringLiteral("T1"));
    // Two rows here prove the lists were filled, which gives the zero counts after T2 their
    // meaning.
    seen << QString::number(apvVerifyGrid(w, "grdAccounts").size());
    // The references' total says what it is: the invoices less the advances
    // applied (their rows are negative).
    QStringList captions;
    for (const QLabel* l : w->findChildren<QLabel*>()) captions << l->text();
    QVERIFY(captions.contains(QStringLiteral("Invoices Less Advances")));
    QVERIFY(!captions.contains(QStringLiteral("Total Invoices")));
    apvVerifyLoad(w, QStringLiteral("O'1"));
    seen << QString::number(QApplication::focusWidget() == test::find<QLineEdit>(w, QStringLiteral("txtVoucher")));
    apvVerifyLoad(w, QStringLiteral("T2"));
    // The amount comes from T2's header; rows or a total seen here would be left over from T1.
    seen << apvVerifyText(w, "txtAmount") << QString::number(apvVerifyGrid(w, "grdAccounts").size())
         << QString::number(apvVerifyGrid(w, "grdLedger").size()) << apvVerifyText(w, "lblTotInvoice")
         << QString::number(test::find<QPushButton>(w, QStringLiteral("cmdApproveForPayment"))->isEnabled());
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdExit")));
  });
  QVERIFY(app::openForm(QStringLiteral("frmAPVVerify"), nullptr));
  QCOMPARE(seen, (QStringList{"2", "1", "500.00", "0", "0", "", "0"}));
  // The apostrophe appears in the message just as typed, not doubled.
  QCOMPARE(f.prompts.messages(), (QStringList{"Voucher No. 'O'1'  is not found on file.",
                                              "AP Voucher was already cancelled!"}));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// The .moc include after this is needed because a Q_OBJECT class is declared in a .cpp file.
ORV_TEST_CLASS(TestAPVVerify)
#include "tst_apvVerify.moc"
