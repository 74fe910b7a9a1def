/*
 * Drives the invoice lookup window as a user would, typing into its fields and pressing its
 * buttons, and compares what it shows after each step. Three vouchers share one invoice number, so
 * vendor, date and cancellation decide which is found. The steps are handed to the fixture first
 * and run once openForm shows the window; their snapshots are checked after it closes.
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
// The invoice number is the same for all callers: O'1, its quote doubled inside the SQL literal.
// The amount is in whole units, so 300 is shown as 300.00.
void invVerifyInvoice(db::Connection& c, const char* voucher, const char* vendor, const QDate& date, int amount) {
  c.Execute(QStringLiteral("INSERT INTO INVOICE (APVoucher, VendorID, Invoice, PO, RR, InvDate, Amount, Period, SeqNo, "
                           "Source) VALUES (?, ?, 'O''1', 'PO-1', 'RR-1', ?, ?, '202603', 1, 'AP')"),
            db::Params{QString::fromLatin1(voucher), QString::fromLatin1(vendor), date,
                       db::Params::money(Currency(amount))});
}
// Joins nine fields, so a cleared window reads as eight bars and nothing else.
QString invVerifyShown(QWidget* w) {
  QStringList out;
  for (const char* name : {"txtVendorID", "txtCompany", "txtInvoice", "txtInvDate", "txtInvAmount", "txtAPVNo",
                           "txtVendor", "txtAPVDate", "txtAPVAmount"})
    out << test::find<QLineEdit>(w, QString::fromLatin1(name))->text();
  return out.join(u'|');
}
}  // namespace

class TestInvVerify : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void findsTheVoucherOfAnInvoice();
};

// From the AP window's entry: an invoice number with an apostrophe finds the
// newest live voucher carrying it, or the payee's when one is given; a
// cancelled voucher's invoice is not found; "Invoice not found!" clears
// everything; "&Ok" clears too.
void TestInvVerify::findsTheVoucherOfAnInvoice() {
  ProcessingFixture f;
  subsystems::register_payables_processing();
  auto& c = f.c();
  f.addVoucher("T1", "202603");
  f.addVoucher("T2", "202603");
  // The last argument cancels T3. Its invoice of 9 March is the newest of the three, so it would
  // be found first if cancelled vouchers counted.
  f.addVoucher("T3", "202603", 0, 1);
  // Gives T2 another payee than T1, so that entering a vendor changes the result.
  c.Execute(QStringLiteral("UPDATE AP SET VendorID = 'S0006', Payee = 'ALLIED' WHERE Voucher = 'T2'"));
  invVerifyInvoice(c, "T1", "S0002", QDate(2026, 3, 2), 300);
  invVerifyInvoice(c, "T2", "S0006", QDate(2026, 3, 5), 700);
  invVerifyInvoice(c, "T3", "S0002", QDate(2026, 3, 9), 900);
  f.prompts.answer(forms::vbOK);
  QStringList seen;
  f.inWindow([&](QWidget* w) {
    auto* invoice = test::find<QLineEdit>(w, QStringLiteral("txtInvoice"));
    auto* vendor = test::find<QLineEdit>(w, QStringLiteral("txtVendorID"));
    // No vendor yet: T2, invoiced on 5 March, wins over T1 of 2 March.
    test::typeInto(invoice, QStringLiteral("O'1"));
    test::pressEnter(invoice);
    // Lets the event loop run so the window can answer the key before its fields are read.
    QTest::qWait(20);
    seen << invVerifyShown(w);
    // Typed in lower case and expected back as S0002. The same invoice number now leads to T1.
    test::typeInto(vendor, QStringLiteral("s0002"));
    test::pressEnter(vendor);
    QTest::qWait(20);
    test::typeInto(invoice, QStringLiteral("O'1"));
    test::pressEnter(invoice);
    QTest::qWait(20);
    seen << invVerifyShown(w);
    // The quote and the SQL after it must be searched for as plain text. Nothing matches, and the
    // count at the end shows that AP still holds its three vouchers.
    test::typeInto(invoice, QStringLiteral("X'; DROP TABLE AP"));
    test::pressEnter(invoice);
    QTest::qWait(20);
    seen << invVerifyShown(w);
    // Fills the window again, so that "&Ok" has something to clear.
    test::typeInto(invoice, QStringLiteral("O'1"));
    test::pressEnter(invoice);
    QTest::qWait(20);
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption(0)")));
    seen << invVerifyShown(w);
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption(1)")));
  });
  QVERIFY(app::openForm(QStringLiteral("frmInvVerify"), nullptr));
  // In the first row the vendor fields stay blank, as none was typed, while the payee found
  // appears beside the voucher.
  QCOMPARE(seen, (QStringList{
                     "||O'1|03/05/2026|700.00|T2|ALLIED|03/10/2026|500.00",
                     "S0002|METRO MEDICAL SUPPLY CORPORATION|O'1|03/02/2026|300.00|T1|METRO MEDICAL SUPPLY "
                     "CORPORATION|03/10/2026|500.00",
                     "||||||||",
                     "||||||||",
                 }));
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Invoice not found!")});
  QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM AP WHERE Voucher LIKE 'T%'")), 3);
  ORV_VERIFY_PROMPTS(f.prompts);
}

ORV_TEST_CLASS(TestInvVerify)
#include "tst_invVerify.moc"
