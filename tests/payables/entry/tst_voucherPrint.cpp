/*
 * Checks the printed accounts payable voucher by laying it out from a database and reading back
 * the text of its pages. Each test opens its own demo database, writes vouchers through the stored
 * procedures with one shared helper, then asks for a range by printed number. One test covers the
 * split into pages and the figures on them, the other the spacing of the invoice table.
 */
#include <QtTest>

#include "APVoucherPrint.h"
#include "RunTogether.h"
#include "TestDb.h"
#include "TestMain.h"

using namespace orv;
using test::TestDatabase;

// QtTest runs initTestCase before the other slots, so the engine requirement is met before a
// database is opened.
class TestVoucherPrint : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void eachVoucherOnItsOwnPage();
  void invoiceColumnsStandApart();
};

namespace {
// A voucher written through the procedures, as the save writes it: an
// invoice line per amount at 12 % VAT and 1 % withholding.
void writeVoucher(db::Connection& c, const QString& voucher, const QString& printed, const QList<int>& amounts) {
  // Running sums over the invoices: total is net of withholding, debit is gross, so debit = total
  // + withheld.
  Currency total, withheld, debit;
  c.Call(QStringLiteral("sp_Update_AP"),
         {QStringLiteral("S0001"), voucher, QDate(2026, 3, 10), 2, QDate(2026, 3, 25), QStringLiteral("Medicines"),
          QStringLiteral("0"), QStringLiteral("LUZON PHARMA DISTRIBUTORS, INC."), QStringLiteral("202603"),
          QStringLiteral("E0002"), 1, 1, 0, QStringLiteral("2010"), 0, QString(), QVariant(), QVariant()});
  // Gives the voucher its printed number, which the tests use to ask for the range.
  c.Call(QStringLiteral("sp_Insert_AP2"), {voucher, printed, QString(), QStringLiteral("2026"), QStringLiteral("03"),
                                          QStringLiteral("1")});
  int seq = 0;
  for (int a : amounts) {
    ++seq;
    const Currency gross(a);
    // The amount includes VAT, so the base is a / 1.12: 1120 gives base 1000 and VAT 120.
    // Withholding is 1 % of that base, 10, not of the gross.
    const Currency vat = (gross - Currency::fromDouble(a / 1.12)).round2();
    const Currency tax = ((gross - vat) * 0.01).round2();
    c.Call(QStringLiteral("sp_Insert_Invoice"),
           {voucher, QStringLiteral("S0001"), QStringLiteral("INV-%1-%2").arg(voucher).arg(seq), QString(), QString(),
            QDate(2026, 3, 1), QVariant::fromValue(gross), QStringLiteral("202603"), seq, QStringLiteral("AP"),
            QVariant(), 0, QVariant(), 0, QVariant::fromValue(vat), 0, 0, QStringLiteral("IN"), 12.0, QString(),
            QString(), QString()});
    // Carries the same seq as the invoice just written, so each invoice has its own withholding
    // row.
    c.Call(QStringLiteral("sp_Insert_APWTax_Ver2"), {voucher, QStringLiteral("WC158"), QVariant::fromValue(gross),
                                                     QStringLiteral("0.01"), QVariant::fromValue(tax), QVariant(),
                                                     QVariant(), seq});
    total += gross - tax;
    withheld += tax;
    debit += gross;
  }
  // The entry balances: for 1120 and 560, debit 1680 against credits of 15 withheld and 1665
  // payable.
  const QVariantList lines[] = {
      {voucher, QString(), QStringLiteral("Medicines"), QVariant::fromValue(debit), QStringLiteral("0"),
       QStringLiteral("202603"), 1, QStringLiteral("1050"), QString()},
      {voucher, QString(), QStringLiteral("Withholding"), QStringLiteral("0"), QVariant::fromValue(withheld),
       QStringLiteral("202603"), 2, QStringLiteral("2031"), QString()},
      {voucher, QString(), QStringLiteral("Accounts Payable - Trade"), QStringLiteral("0"), QVariant::fromValue(total),
       QStringLiteral("202603"), 3, QStringLiteral("2010"), QString()}};
  for (const QVariantList& l : lines) c.Call(QStringLiteral("sp_Insert_APDT"), l);
  // The net total is known only after the loop, so the amount is set last.
  c.Execute(QStringLiteral("UPDATE AP SET Amount = ? WHERE Voucher = ?"), db::Params{db::Params::money(total), voucher});
}
}  // namespace

// Two vouchers in one range, given by their printed numbers: one voucher a
// page, each with its own lines, invoices and withholding only.
void TestVoucherPrint::eachVoucherOnItsOwnPage() {
  TestDatabase db(TestDatabase::Demo);
  auto& c = db.conn();
  writeVoucher(c, QStringLiteral("2026030101"), QStringLiteral("APD03-001-26"), {1120, 560});
  writeVoucher(c, QStringLiteral("2026030102"), QStringLiteral("APD03-002-26"), {224});
  const reports::Document doc = test::layoutAPVouchers(c, QStringLiteral("APD03-001-26"), QStringLiteral("APD03-002-26"));
  // A failed compare leaves the test here, before page 1 is read.
  QCOMPARE(doc.pageCount(), 2);
  const QString first = doc.pageText(0);
  const QString second = doc.pageText(1);
  // 1,665.00 is the net of both invoices (1110 + 555) and 1,680.00 their gross. "Page 1 of 1"
  // holds though the document has two pages: numbering restarts with each voucher.
  for (const char* text : {"ACCOUNTS PAYABLE VOUCHER", "APD03-001-26", "03/10/2026", "15 Days", "03/25/2026",
                           "INV-2026030101-1", "INV-2026030101-2", "1,665.00", "1,680.00", "WC158", "Prepared/Posted by:",
                           "Noted by:", "Approved by:", "Received by:", "MARIA L. SANTOS", "Page 1 of 1"})
    QVERIFY2(first.contains(QLatin1String(text)), qPrintable(QStringLiteral("%1 missing from\n%2").arg(text, first)));
  QVERIFY2(first.contains(QLatin1String("ONE THOUSAND SIX HUNDRED SIXTY-FIVE PESOS AND 00/100")), qPrintable(first));
  // Without the -1 or -2 suffix the text matches any invoice of the other voucher.
  QVERIFY(!first.contains(QLatin1String("INV-2026030102")));
  QVERIFY(second.contains(QLatin1String("APD03-002-26")));
  QVERIFY(second.contains(QLatin1String("INV-2026030102-1")));
  QVERIFY(!second.contains(QLatin1String("INV-2026030101")));
}

// The invoices' headings and figures each stand clear of the next, VAT of
// ATC as much as any: no two read as one ("VAT ATC", "120.00 WC158"); the
// discount stands between the amount and the VAT.
void TestVoucherPrint::invoiceColumnsStandApart() {
  TestDatabase db(TestDatabase::Demo);
  writeVoucher(db.conn(), QStringLiteral("2026030101"), QStringLiteral("APD03-001-26"), {1120});
  const reports::Document doc = test::layoutAPVouchers(db.conn(), QStringLiteral("APD03-001-26"), QStringLiteral("APD03-001-26"));
  const QString page = doc.pageText(0);
  QVERIFY2(page.contains(QLatin1String("Invoices | Amount | Discount | VAT | ATC | Rate | Withheld | Net")), qPrintable(page));
  QVERIFY2(page.contains(QLatin1String("INV-2026030101-1 | 1,120.00 | 0.00 | 120.00 | WC158 |")), qPrintable(page));
  // Looks at page 0 only; the list names the texts found too close, so a failure shows which ones.
  const QStringList joined = test::runTogether(doc, 0, 4.0f);
  QVERIFY2(joined.isEmpty(), qPrintable(joined.join(QStringLiteral(", "))));
}

// The .moc include below is needed because the Q_OBJECT class is declared in this .cpp, not in a
// header.
ORV_TEST_CLASS(TestVoucherPrint)
#include "tst_voucherPrint.moc"
