/*
 * Runs the voucher and withholding report procedures and the shipped report layouts on a seeded
 * database, and compares the results with literal text. Two helpers turn results into strings:
 * rowsOf flattens a recordset, and firstPage lays out a report and returns the text of its first
 * page. Each test builds its own TestDatabase and seeds it before the first query. The expected
 * literals rest on the documents seedVendorDocuments writes, so a change to that fixture has to be
 * followed here.
 */
#include <QtTest>

#include "TestDb.h"
#include "TestMain.h"
#include "VendorFixture.h"
#include "platform/reports/Layout.h"
#include "platform/reports/Report.h"

using namespace orv;

namespace {

// Joins cells with a blank and rows with "; ", so one QCOMPARE covers the values and the row
// order. A recordset without rows gives an empty string, which the "15" rate case expects.
QString rowsOf(db::Connection& c, const QString& proc, const QVariantList& args, const QStringList& fields) {
  QStringList out;
  for (db::Recordset rs = c.Call(proc, args); !rs.Eof(); rs.MoveNext()) {
    QStringList cells;
    for (const QString& f : fields) {
      const QVariant v = rs.Value(f);
      // These columns are read as money, so they print with two decimals: a rate of 1 reads
      // "1.00". A new amount column has to be added here, or it is read as plain text.
      cells << (f == QStringLiteral("Amount") || f == QStringLiteral("Paid") || f == QStringLiteral("Balance") ||
                        f == QStringLiteral("Gross") || f == QStringLiteral("TaxBase") || f == QStringLiteral("Withheld") ||
                        f == QStringLiteral("RatePct")
                    ? rs.Money(f).format()
                    : rs.Text(f));
    }
    out << cells.join(u' ');
  }
  return out.join(QStringLiteral("; "));
}

// The text of the first page of a shipped layout run with the values.
QString firstPage(db::Connection& c, const QString& file, const QVariantList& values) {
  auto r = reports::Report::open(QStringLiteral(ORV_REPORTS_DIR "/") + file);
  // Values are bound by position, so a list must follow the layout's own parameter order.
  for (int i = 0; i < values.size(); ++i) r->setParameterValue(i, values[i]);
  const reports::Document doc = reports::layoutReport(*r, c);
  return doc.pageCount() > 0 ? doc.pageText(0) : QString();
}

}  // namespace

class VendorReportsTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void vouchersOfOnePayee();
  void withholdingByRate_data();
  void withholdingByRate();
  void layoutsRender();
};

// Paid counts only live payments; "1" keeps the vouchers with a balance;
// empty periods are no bounds.
void VendorReportsTest::vouchersOfOnePayee() {
  test::TestDatabase db;
  auto& c = db.conn();
  test::seedVendorDocuments(c);
  const QStringList f{QStringLiteral("Voucher"), QStringLiteral("Invoice"), QStringLiteral("Amount"), QStringLiteral("Paid"),
                      QStringLiteral("Balance")};
  const QString proc = QStringLiteral("sp_Report_APVPerVendor");
  QCOMPARE(rowsOf(c, proc, {QString(), QString(), QStringLiteral("V0001"), QStringLiteral("0")}, f),
           QStringLiteral("APV-0001 SI-101 11200.00 5000.00 6200.00; APV-0003 SI-301 3000.00 0.00 3000.00; "
                          "CM-0001 CM-9 -560.00 0.00 -560.00"));
  // Pays the whole 3000 of APV-0003, so its balance is 0 and the "1" list below drops it. The
  // credit memo at -560 stays: a balance is anything but zero, not only a positive amount. Asking
  // for "v0001" also shows that the payee's case does not matter.
  c.Execute(QStringLiteral("INSERT INTO APCDB (CVNo, CVSeries, APVoucher, Amount, SeqNo) VALUES ('CV-0002', 'CD', 'APV-0003', ?, 2)"),
            db::Params{test::amount("3000")});
  QCOMPARE(rowsOf(c, proc, {QString(), QString(), QStringLiteral("v0001"), QStringLiteral("1")}, f),
           QStringLiteral("APV-0001 SI-101 11200.00 5000.00 6200.00; CM-0001 CM-9 -560.00 0.00 -560.00"));
  // Both periods are the same month, so the bounds must include their own month for APV-0005 to
  // appear.
  QCOMPARE(rowsOf(c, proc, {QStringLiteral("202403"), QStringLiteral("202403"), QStringLiteral("D0001"), QStringLiteral("0")},
                  {QStringLiteral("Voucher")}),
           QStringLiteral("APV-0005"));
}

void VendorReportsTest::withholdingByRate_data() {
  QTest::addColumn<QString>("rate");
  QTest::addColumn<QString>("rows");
  QTest::newRow("1") << QStringLiteral("1") << QStringLiteral("1.00 APV-0001 10000.00 100.00");
  // "1" and "1.00" must pick the same row: the rate is matched as a number, not as text.
  QTest::newRow("1.00") << QStringLiteral("1.00") << QStringLiteral("1.00 APV-0001 10000.00 100.00");
  // 2678.57 at 2.5 percent is 66.964, expected as 66.96.
  QTest::newRow("2.5") << QStringLiteral("2.5") << QStringLiteral("2.50 APV-0003 2678.57 66.96");
  QTest::newRow("15") << QStringLiteral("15") << QString();
  // An empty rate means every rate. APV-0001 then takes two rows, one for each rate withheld on
  // it.
  QTest::newRow("all") << QString()
                       << QStringLiteral("1.00 APV-0001 10000.00 100.00; 2.00 APV-0001 500.00 10.00; "
                                         "2.50 APV-0003 2678.57 66.96");
}

// January's live vouchers only: the cancelled one and February's stay out.
void VendorReportsTest::withholdingByRate() {
  QFETCH(QString, rate);
  QFETCH(QString, rows);
  test::TestDatabase db;
  test::seedVendorDocuments(db.conn());
  QCOMPARE(rowsOf(db.conn(), QStringLiteral("sp_Report_APWTax"), {QStringLiteral("202401"), rate},
                  {QStringLiteral("RatePct"), QStringLiteral("Voucher"), QStringLiteral("TaxBase"), QStringLiteral("Withheld")}),
           rows);
}

// Each layout, run on the fixture with the values its window passes, shows
// what it is for.
void VendorReportsTest::layoutsRender() {
  test::TestDatabase db;
  auto& c = db.conn();
  test::seedVendorDocuments(c);
  // Loads January for E0002 before the two VAT layouts run with that same code. The returned
  // recordset is not needed.
  c.Call(QStringLiteral("spLoad_VATMonthly"), {QStringLiteral("E0002"), QStringLiteral("202401"), QString()});
  const QString hospital = QStringLiteral("St. Raphael General Hospital");
  const QVariantList vat{QStringLiteral("E0002"), hospital, QStringLiteral("Manila"),
                         QStringLiteral("For Month Ending 2024-01-31")};
  // Totals that can be checked by hand: 8,640.00 is 6,200 + 3,000 - 560, the balances of V0001,
  // and 2,061.44 is 1,461.43 + 600.01.
  const struct {
    const char* file;
    QVariantList values;
    QStringList expected;
  } cases[] = {
      {"Vendors.rpt", {hospital, QStringLiteral("Manila"), QStringLiteral("VendorID")},
       {QStringLiteral("List of Vendors"), QStringLiteral("ACME MEDICAL, INC."), QStringLiteral("111-222-333"),
        QStringLiteral("Active")}},
      {"APVPerVendorOnly.rpt",
       {hospital, QStringLiteral("Manila"), QStringLiteral("ACME MEDICAL, INC."), QStringLiteral("V0001"), QStringLiteral("1"),
        QString(), QString()},
       {QStringLiteral("Vouchers with a balance"), QStringLiteral("APV-0001"), QStringLiteral("6,200.00"),
        QStringLiteral("8,640.00")}},
      {"ReportVAT.rpt", vat,
       {QStringLiteral("For Month Ending 2024-01-31"), QStringLiteral("ACME MEDICAL, INC."), QStringLiteral("12,178.57"),
        QStringLiteral("1,461.43"), QStringLiteral("600.01"), QStringLiteral("2,061.44")}},
      {"ReportVAT_PALQU.rpt", vat,
       {QStringLiteral("SI-101"), QStringLiteral("CM-9"), QStringLiteral("OR-55"), QStringLiteral("600.01"),
        QStringLiteral("2,061.44")}},
  };
  for (const auto& k : cases) {
    const QString page = firstPage(c, QString::fromLatin1(k.file), k.values);
    // Each text may stand anywhere on the page. On a failure the message gives the file, the text
    // looked for and the whole page.
    for (const QString& e : k.expected) QVERIFY2(page.contains(e), qPrintable(QString::fromLatin1(k.file) + u':' + e + u'\n' + page));
  }
  // January has nothing withheld at 10 or 15 percent, so those two layouts are only asked for
  // their "Grand total" line: a report without rows must still print a page. The empty rate of the
  // last one takes in all rates, shown by the 2.5 percent base of 2,678.57.
  const struct {
    const char* file;
    const char* title;
    const char* rate;
    const char* line;
  } wtax[] = {
      {"APWTaxPur.rpt", "Withholding Tax (Purchases)", "1", "10,000.00"},
      {"APWTaxSer.rpt", "Withholding Tax (Services)", "2", "500.00"},
      {"APWTaxTen.rpt", "Withholding Tax (Prof. Fee / Honorarium)", "10", "Grand total"},
      {"APWTaxFif.rpt", "Withholding Tax (Prof. Fee)", "15", "Grand total"},
      {"APWTaxRep.rpt", "Withholding Tax", "", "2,678.57"},
  };
  for (const auto& k : wtax) {
    const QString page = firstPage(c, QString::fromLatin1(k.file),
                                   {hospital, QStringLiteral("Manila"), QStringLiteral("202401"), QString::fromLatin1(k.rate)});
    // The period goes in as 202401 and must be printed as 01/2024.
    QVERIFY2(page.contains(QString::fromLatin1(k.title) + QStringLiteral(" for 01/2024")), qPrintable(page));
    QVERIFY2(page.contains(QString::fromLatin1(k.line)), qPrintable(page));
  }
}

// The class carries Q_OBJECT inside a .cpp file, so its moc output has to be included below it.
ORV_TEST_CLASS(VendorReportsTest)
#include "tst_vendorReports.moc"
