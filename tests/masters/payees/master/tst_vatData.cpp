/*
 * Checks the VAT purchase data on its way from supplier documents to the finished text file. The
 * plain tests call the cleaning, date, refusal and file name functions directly. The database
 * tests start from a TestDatabase of their own, insert documents, run spLoad_VATMonthly or
 * spLoad_VATQuarterly for an employee and read the result back through preparedRows. The load has
 * to come before the read, because the prepared rows are stored per employee and stay there until
 * that employee's next load. BuildDataText then turns such rows and the hospital's registration
 * into the file's text and a list of problems.
 */
#include <QtTest>

#include "AccountRows.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VendorFixture.h"
#include "masters/payees/master/VATData.h"
#include "platform/runtime/AppError.h"

using namespace orv;
using namespace orv::masters::vat;

namespace {

// Reads what the last load prepared for this employee. An employee without prepared rows gives an
// empty list, which the tests use to see that a load cleared old data.
QList<PayeeRow> preparedRows(db::Connection& c, const QString& employee) {
  QList<PayeeRow> rows;
  // Columns are taken by position: 1 to 7 are text, 8 and 9 money, and column 0 is skipped. Their
  // order has to match the field order of PayeeRow, since the row is built as an aggregate.
  for (db::Recordset rs = c.Call(QStringLiteral("spReport_VAT"), {employee}); !rs.Eof(); rs.MoveNext())
    rows << PayeeRow{rs.Text(1), rs.Text(2), rs.Text(3), rs.Text(4), rs.Text(5), rs.Text(6), rs.Text(7), rs.Money(8), rs.Money(9)};
  return rows;
}

// Takes the first row without testing for one, so the registration has to be seeded before the
// call, as monthAndQuarterFiles does.
Registration registration(db::Connection& c) {
  const db::Recordset rs = c.OpenRecordset(QStringLiteral("SELECT * FROM tbBIRRegistration"));
  auto t = [&](const char* f) { return rs.Text(QString::fromLatin1(f)); };
  // The values fill Registration by position, so this order has to follow the struct's fields even
  // though the columns are read by name.
  return Registration{t("TIN"), t("RegisteredName"), t("LastName"), t("FirstName"), t("MiddleName"),
                      t("TradeName"), t("Address1"), t("Address2"), t("RDOCode")};
}

// A file that can't be opened gives a message with its name instead of empty bytes, so the failed
// comparison shows which golden file was not found.
QByteArray golden(const QString& name) {
  QFile f(QStringLiteral(ORV_GOLDEN_DIR "/") + name);
  if (!f.open(QIODevice::ReadOnly)) return QByteArray("(missing golden file ") + name.toLatin1() + ')';
  return f.readAll();
}

}  // namespace

// Qt Test runs the private slots in the order they are declared, initTestCase first. It pairs
// cleaning_data with cleaning by name and runs cleaning once for each row of the table.
class VATDataTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void cleaning_data();
  void cleaning();
  void quarterDates();
  void monthAndQuarterFiles();
  void preparationReplacesOnlyItsEmployee();
  void inputTaxFollowsTheLedger();
  void supplierVouchersAtTheVATTheyBooked();
  void refusalsAndFileName();
};

// The length applies to CleanName alone; CleanTIN gets the text without it. Expected values
// include the surrounding quotes, which are part of what both functions return.
void VATDataTest::cleaning_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("length");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("tin");
  // Punctuation is removed, not replaced: the blanks on both sides of the ampersand stay, hence
  // two blanks between INC and SONS. A text without digits gives a TIN of just two quotes.
  QTest::newRow("punctuation") << QStringLiteral("Acme, Inc. & \"Sons\" O'Hara") << 50
                               << QStringLiteral("\"ACME INC  SONS OHARA\"") << QStringLiteral("\"\"");
  QTest::newRow("accents kept") << QString::fromUtf8("dela Peña, José") << 50 << QString::fromUtf8("\"DELA PEÑA JOSÉ\"")
                                << QStringLiteral("\"\"");
  // The sharp s stays one character instead of growing to SS. The y with diaeresis, whose capital
  // lies outside Latin-1, and the two signs disappear, and the three blanks between them remain.
  QTest::newRow("sharp s and y") << QString::fromUtf8("Straße ÿ × ÷") << 50 << QString::fromUtf8("\"STRAßE   \"")
                                 << QStringLiteral("\"\"");
  // Letters and digits outside Latin-1 are dropped, including the Arabic digits, which therefore
  // do not count towards the TIN either.
  QTest::newRow("other scripts") << QString::fromUtf8("Ωmega ١٢ Ⅻ ｆ") << 50 << QStringLiteral("\"MEGA   \"")
                                 << QStringLiteral("\"\"");
  // CR LF together becomes one blank, not two; a tab or a lone LF also becomes one.
  QTest::newRow("line breaks and tabs: a space") << QStringLiteral("dela Cruz\r\nJuan\tJr\nIII") << 50
                                               << QStringLiteral("\"DELA CRUZ JUAN JR III\"") << QStringLiteral("\"\"");
  // The cut counts the characters between the quotes: a length of 4 leaves ABCD, and the result
  // with its quotes is six characters long.
  QTest::newRow("cut") << QStringLiteral("abcdefghij") << 4 << QStringLiteral("\"ABCD\"") << QStringLiteral("\"\"");
  // The same text gives two results: the name loses its dashes but keeps the blank, while the TIN
  // keeps digits alone, here twelve of them.
  QTest::newRow("tin dashes") << QStringLiteral("123-456 789-000") << 30 << QStringLiteral("\"123456 789000\"")
                              << QStringLiteral("\"123456789000\"");
  QTest::newRow("empty") << QString() << 30 << QStringLiteral("\"\"") << QStringLiteral("\"\"");
}

// The names fetched here have to match the column names in cleaning_data, as Qt Test finds the
// values by name.
void VATDataTest::cleaning() {
  QFETCH(QString, text);
  QFETCH(int, length);
  QFETCH(QString, name);
  QFETCH(QString, tin);
  QCOMPARE(CleanName(text, length), name);
  QCOMPARE(CleanTIN(text), tin);
}

// The date is the last day of the quarter's last month as MM/DD/YYYY, so quarter 2 gives 06/30.
// The year is padded to four digits: 987 becomes 0987.
void VATDataTest::quarterDates() {
  QCOMPARE(QuarterReportDate(1, 2024), QStringLiteral("03/31/2024"));
  QCOMPARE(QuarterReportDate(2, 2024), QStringLiteral("06/30/2024"));
  QCOMPARE(QuarterReportDate(3, 987), QStringLiteral("09/30/0987"));
  QCOMPARE(QuarterReportDate(4, 2025), QStringLiteral("12/31/2025"));
}

// The whole file of a month and of a quarter, byte for byte, on both
// engines: prepared by the database, then written as the window writes it.
void VATDataTest::monthAndQuarterFiles() {
  test::TestDatabase db;
  auto& c = db.conn();
  test::seedVendorDocuments(c);
  test::seedRegistration(c);
  const Registration hospital = registration(c);

  // The month is passed as one YYYYMM text, while the quarterly load further down takes year and
  // quarter as two numbers.
  c.Call(QStringLiteral("spLoad_VATMonthly"), {QStringLiteral("E0002"), QStringLiteral("202401"), QString()});
  // The report date goes in as text in two forms: year first for the month, and the MM/DD/YYYY of
  // QuarterReportDate for the quarter.
  DataText month = BuildDataText(hospital, preparedRows(c, QStringLiteral("E0002")), QStringLiteral("2024-01-31"));
  QCOMPARE(month.text.toLatin1(), golden(QStringLiteral("month-202401.DAT")));
  // A problem is reported beside the text and does not hold it back: the file above is complete
  // although one TIN is too long.
  QCOMPARE(month.problems, QStringList{QString::fromUtf8("TIN of \"JOSÉ PEPE DELA PEÑA  CO\" has greater than 9 digits.")});

  // The quarter is prepared for the same employee straight after the month, so month rows left
  // behind would change the text and fail the byte comparison.
  c.Call(QStringLiteral("spLoad_VATQuarterly"), {QStringLiteral("E0002"), 2024, 1, QString()});
  DataText quarter = BuildDataText(hospital, preparedRows(c, QStringLiteral("E0002")), QuarterReportDate(1, 2024));
  QCOMPARE(quarter.text.toLatin1(), golden(QStringLiteral("quarter-2024Q1.DAT")));
  QCOMPARE(quarter.problems,
           (QStringList{QString::fromUtf8("TIN of \"JOSÉ PEPE DELA PEÑA  CO\" has greater than 9 digits."),
                        QStringLiteral("\"NO TIN SUPPLY\" does not have a TIN."),
                        QStringLiteral("Address of \"NO TIN SUPPLY\" is required.")}));
  // The header's totals are the sums of the amounts the lines show.
  Currency lines1, lines2;
  // Amounts must already be whole centavos. If a row carried a further fraction, the sum of the
  // rounded lines could differ from the rounded total in the header.
  for (const PayeeRow& r : preparedRows(c, QStringLiteral("E0002"))) {
    QCOMPARE(r.Amount1, r.Amount1.round2());
    lines1 += r.Amount1;
    lines2 += r.Amount2;
  }
  // Looks at the header, the text before the first CR LF. With sums of 1000.00 and 120.00 it would
  // have to contain ",1000.00,120.00,120.00,0.00,": the second sum stands there twice.
  QVERIFY(quarter.text.section(QStringLiteral("\r\n"), 0, 0).contains(
      QStringLiteral(",%1,%2,%2,0.00,").arg(lines1.format(), lines2.format())));
}

// Two employees prepare data side by side, and a load may replace the rows of its own employee but
// not touch the other's.
void VATDataTest::preparationReplacesOnlyItsEmployee() {
  test::TestDatabase db;
  auto& c = db.conn();
  test::seedVendorDocuments(c);
  c.Call(QStringLiteral("spLoad_VATQuarterly"), {QStringLiteral("E0001"), 2024, 1, QString()});
  c.Call(QStringLiteral("spLoad_VATMonthly"), {QStringLiteral("E0002"), QStringLiteral("202401"), QString()});
  // The same load runs a second time on purpose. If it added to the earlier rows, the line count
  // checked below would be 8 instead of 4.
  c.Call(QStringLiteral("spLoad_VATMonthly"), {QStringLiteral("E0002"), QStringLiteral("202401"), QString()});
  QCOMPARE(preparedRows(c, QStringLiteral("E0001")).size(), 4);
  QCOMPARE(preparedRows(c, QStringLiteral("E0002")).size(), 2);
  QCOMPARE(c.Scalar(QStringLiteral("SELECT COUNT(*) FROM tbVATPurchaseLines WHERE EmployeeID = 'E0002'")).toInt(), 4);
  // A month without documents still clears what the employee had prepared before, so the report
  // can't show the previous month's figures.
  c.Call(QStringLiteral("spLoad_VATMonthly"), {QStringLiteral("E0002"), QStringLiteral("202405"), QString()});
  QCOMPARE(preparedRows(c, QStringLiteral("E0002")).size(), 0);
  // A quarter of 5 and a year that is not a number both have to raise an AppError instead of
  // preparing an empty result.
  for (const QVariantList& bad : {QVariantList{QStringLiteral("E0002"), 2024, 5, QString()},
                                  QVariantList{QStringLiteral("E0002"), QStringLiteral("x"), 1, QString()}}) {
    QVERIFY_THROWS_EXCEPTION(AppError, c.Call(QStringLiteral("spLoad_VATQuarterly"), bad));
  }
  QVERIFY_THROWS_EXCEPTION(AppError, c.Call(QStringLiteral("spLoad_VATMonthly"), {QStringLiteral("E0002"), QStringLiteral("202413")}));
  // The first employee's four rows have survived the other employee's loads and the refused calls.
  QCOMPARE(preparedRows(c, QStringLiteral("E0001")).size(), 4);
}

// The month's input tax is what the ledger's input VAT account took from
// the payables and disbursement books: a voucher's VAT, less each credit
// memo's VAT as its journal reversed it, whether the memo's document carries
// no VAT (the manual memo window has no VAT column: its VAT is a journal
// line) or carries it (a return's memo); a cancelled memo and a memo that
// reverses no VAT change nothing. A check voucher or debit memo counts by
// its journal under its own payee: an expense check voucher's VAT, a debit
// memo's typed VAT line; a check voucher that only pays a voucher adds
// nothing (the voucher counts once) and a cancelled one nothing. The
// prepared purchases are net of that VAT, and of payables, withholding and
// cash.
void VATDataTest::inputTaxFollowsTheLedger() {
  test::TestDatabase db;
  auto& c = db.conn();
  // Amounts are written as text and parsed into Currency, so they reach the database without
  // passing through floating point.
  const auto money = [](const char* amount) { return db::Params::money(Currency::parse(QString::fromLatin1(amount))); };
  test::addAccounts(c, {"1010|Cash in Bank|AS", "1050|Medicines|AS", "1060|Input VAT|AS", "2010|Accounts Payable - Trade|LI",
                        "2110|Withholding Tax Payable|LI", "5100|Supplies Expense|EX"});
  // These settings name the payables, input VAT and withholding accounts. The journals below use
  // the same codes, which is how a VAT line can be told from a purchase line.
  c.Execute(QStringLiteral("UPDATE SYS SET APAcct = '2010', VATCode = '1060', WTax = '2110'"));
  c.Execute(QStringLiteral("INSERT INTO BANK (BankID, Description, Acct) VALUES (1, 'CITY BANK', '1010')"));
  c.Execute(QStringLiteral("INSERT INTO PERIODS (Period, PD_Start, PD_END) VALUES ('202603', ?, ?)"),
            {QDate(2026, 3, 1), QDate(2026, 3, 31)});
  c.Execute(QStringLiteral("INSERT INTO VEND (VendorID, Company, TIN, ADDR1, Active) VALUES "
                           "('S0001', 'LUZON PHARMA DISTRIBUTORS, INC.', '123-456-789-000', 'Manila', 1),"
                           " ('S0002', 'VISAYAS OFFICE SUPPLY', '222-333-444-000', 'Cebu', 1)"));
  // Voucher or memo: its amount (a memo's negative), one document (amount,
  // VAT) and its journal "code:debit:credit".
  const auto document = [&](const char* no, const char* amount, const char* docAmount, const char* docVat,
                            const QStringList& journal, bool cancelled = false) {
    c.Execute(QStringLiteral("INSERT INTO AP (Voucher, VendorID, Payee, VoucherDate, Amount, Particular, Period, Cancelled) "
                             "VALUES (?, 'S0001', 'LUZON PHARMA', ?, ?, '', '202603', ?)"),
              {QString::fromLatin1(no), QDate(2026, 3, 10), money(amount), cancelled ? 1 : 0});
    // The invoice number is built from the voucher number, for example SI-CM000001, so the lines
    // read back at the end can be matched to their memo.
    c.Execute(QStringLiteral("INSERT INTO INVOICE (APVoucher, Source, SeqNo, VendorID, Invoice, InvDate, Amount, AmountVAT, "
                             "Period) VALUES (?, 'AP', 1, 'S0001', ?, ?, ?, ?, '202603')"),
              {QString::fromLatin1(no), QStringLiteral("SI-") + QString::fromLatin1(no), QDate(2026, 3, 2), money(docAmount),
               money(docVat)});
    int seq = 0;
    // A line such as "1060:1200:0" splits at the colons into account 1060, debit 1200 and credit
    // 0. The sequence number is raised before use and so starts at 1.
    for (const QString& line : journal)
      c.Execute(QStringLiteral("INSERT INTO APDT (Voucher, SeqNo, Code, Dept, Description, Debit, Credit, Period) "
                               "VALUES (?, ?, ?, '', '', ?, ?, '202603')"),
                {QString::fromLatin1(no), ++seq, line.section(u':', 0, 0),
                 db::Params::money(Currency::parse(line.section(u':', 1, 1))),
                 db::Params::money(Currency::parse(line.section(u':', 2, 2)))});
  };
  // The payee S0001 ends with 1200 - 120 - 60 = 1020 of input tax and 10000 - 1000 - 500 = 8500 of
  // purchases. The cancelled memo CM000003 and CM000004, which has no 1060 line, leave both
  // figures alone.
  document("2026030001", "11200", "11200", "1200", {"1050:10000:0", "1060:1200:0", "2010:0:11200"});
  document("CM000001", "-1120", "1120", "0", {"2010:1120:0", "1050:0:1000", "1060:0:120"});
  document("CM000002", "-560", "500", "60", {"2010:560:0", "1050:0:500", "1060:0:60"});
  document("CM000003", "-2240", "2240", "240", {"2010:2240:0", "1050:0:2000", "1060:0:240"}, true);
  document("CM000004", "-300", "300", "0", {"2010:300:0", "1050:0:300"});
  // A check voucher or debit memo of the payee, its journal and the
  // vouchers it pays "voucher:amount".
  const auto disbursement = [&](const char* no, const char* vendor, const QStringList& journal,
                                const QStringList& pays = {}, bool cancelled = false) {
    // CVAmt is stored as 0, yet purchases of 9000 are expected below for this payee, so the
    // amounts have to come from the journal lines.
    c.Execute(QStringLiteral("INSERT INTO CDB (CVNo, CVDate, CVAmt, VendorID, Payee, Period, Cancelled) "
                             "VALUES (?, ?, 0, ?, 'PAYEE', '202603', ?)"),
              {QString::fromLatin1(no), QDate(2026, 3, 20), QString::fromLatin1(vendor), cancelled ? 1 : 0});
    int seq = 0;
    for (const QString& line : journal)
      c.Execute(QStringLiteral("INSERT INTO CDBDT (CVNo, SeqNo, Code, Debit, Credit) VALUES (?, ?, ?, ?, ?)"),
                {QString::fromLatin1(no), ++seq, line.section(u':', 0, 0),
                 db::Params::money(Currency::parse(line.section(u':', 1, 1))),
                 db::Params::money(Currency::parse(line.section(u':', 2, 2)))});
    for (const QString& link : pays)
      c.Execute(QStringLiteral("INSERT INTO APCDB (CVNo, CVSeries, APVoucher, Amount, SeqNo) VALUES (?, 'CD', ?, ?, 1)"),
                {QString::fromLatin1(no), link.section(u':', 0, 0), db::Params::money(Currency::parse(link.section(u':', 1, 1)))});
  };
  // For S0002 the check voucher brings 10000 and 1200 of VAT, and the debit memo takes back 1000
  // and 120, leaving 9000 and 1080. CV000002 has no 1060 line and settles a voucher already
  // counted, and CV000003 is cancelled.
  disbursement("CV000001", "S0002", {"5100:10000:0", "1060:1200:0", "2110:0:100", "1010:0:11100"});
  disbursement("DM000001", "S0002", {"2010:1120:0", "5100:0:1000", "1060:0:120"});
  disbursement("CV000002", "S0001", {"2010:11200:0", "2110:0:100", "1010:0:11100"}, {"2026030001:11200"});
  disbursement("CV000003", "S0002", {"5100:1000:0", "1060:120:0", "1010:0:1120"}, {}, true);
  // Both books are posted first, because the figure to compare with is read from GL and not from
  // the journals inserted above.
  c.Call(QStringLiteral("sp_PostAPtoGL"), {QStringLiteral("202603"), QStringLiteral("E0001")});
  c.Call(QStringLiteral("sp_PostCDBtoGL"), {QStringLiteral("202603")});
  const Currency ledger =
      c.OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(Debit - Credit), 0) FROM GL WHERE Code = '1060' AND "
                                     "Period = '202603' AND BatchType IN ('AP', 'CD')"))
          .Money(0);
  // 1020 from the payables book and 1080 from disbursements. Had the two cancelled documents been
  // posted, it would be 2100 - 240 + 120 = 1980.
  QCOMPARE(ledger, Currency(2100));

  // March 2026 lies in the first quarter and there are no other documents, so the monthly and the
  // quarterly load must give the same rows.
  for (const QVariantList& load : {QVariantList{QStringLiteral("spLoad_VATMonthly"), QStringLiteral("202603")},
                                   QVariantList{QStringLiteral("spLoad_VATQuarterly"), 2026, 1}}) {
    QVariantList args{QStringLiteral("E0002")};
    // mid(1) is a list, so its items are appended one after the other: one value for the month,
    // two for the quarter, followed by the empty text.
    args << load.mid(1) << QString();
    c.Call(load[0].toString(), args);
    const QList<PayeeRow> rows = preparedRows(c, QStringLiteral("E0002"));
    QCOMPARE(rows.size(), 2);
    // The Currency values are compared directly, without formatting, so a difference below a
    // centavo would also fail.
    QCOMPARE(rows[0].Amount2 + rows[1].Amount2, ledger);
    QCOMPARE(QStringList({rows[0].TIN, rows[0].Amount1.format(), rows[0].Amount2.format()}),
             QStringList({"123-456-789-000", "8500.00", "1020.00"}));
    QCOMPARE(QStringList({rows[1].TIN, rows[1].Amount1.format(), rows[1].Amount2.format()}),
             QStringList({"222-333-444-000", "9000.00", "1080.00"}));
  }
  // These lines come from the last load of the loop, the quarterly one. CM000003 and CM000004 have
  // no line at all, and the two others are negative and net of VAT whichever way the memo recorded
  // it.
  QStringList memos;
  for (auto rs = c.OpenRecordset(QStringLiteral("SELECT APVoucher, Invoice, PurchaseAmount, InputTax FROM tbVATPurchaseLines "
                                                "WHERE EmployeeID = 'E0002' AND APVoucher LIKE 'CM%' ORDER BY APVoucher"));
       !rs.Eof(); rs.MoveNext())
    memos << rs.Text(0) + u' ' + rs.Text(1) + u' ' + rs.Money(2).format() + u' ' + rs.Money(3).format();
  QCOMPARE(memos, (QStringList{"CM000001 SI-CM000001 -1000.00 -120.00", "CM000002 SI-CM000002 -500.00 -60.00"}));
}

// Supplier vouchers keep their documents' VAT to the ten-thousandth while
// each voucher's journal takes its VAT to the centavo: three vouchers of
// 10.0050 (one of them over two invoices of 5.0025) book 10.00 each, so
// the payee's input tax is the 30.00 the input VAT account holds, not the
// 30.02 its documents add up to; and each voucher's invoices add up to
// what it booked.
void VATDataTest::supplierVouchersAtTheVATTheyBooked() {
  test::TestDatabase db;
  auto& c = db.conn();
  const auto money = [](const char* amount) { return db::Params::money(Currency::parse(QString::fromLatin1(amount))); };
  test::addAccounts(c, {"1050|Medicines|AS", "1060|Input VAT|AS", "2010|Accounts Payable - Trade|LI"});
  c.Execute(QStringLiteral("UPDATE SYS SET APAcct = '2010', VATCode = '1060'"));
  c.Execute(QStringLiteral("INSERT INTO VEND (VendorID, Company, TIN, ADDR1, Active) VALUES "
                           "('S0001', 'LUZON PHARMA DISTRIBUTORS, INC.', '123-456-789-000', 'Manila', 1)"));
  // Each pair is one invoice. The third voucher splits the same 93.4050 and 10.0050 evenly over
  // two invoices, so rounding has to work out across several documents.
  const struct {
    const char* voucher;
    QList<std::pair<const char*, const char*>> invoices;  // amount with VAT, VAT
  } vouchers[] = {{"2026030001", {{"93.4050", "10.0050"}}},
                  {"2026030002", {{"93.4050", "10.0050"}}},
                  {"2026030003", {{"46.7025", "5.0025"}, {"46.7025", "5.0025"}}}};
  for (const auto& v : vouchers) {
    const QString no = QString::fromLatin1(v.voucher);
    c.Execute(QStringLiteral("INSERT INTO AP (Voucher, VendorID, Payee, VoucherDate, Amount, Particular, Period, FromRR, "
                             "Cancelled) VALUES (?, 'S0001', 'LUZON PHARMA', ?, ?, '', '202603', 1, 0)"),
              {no, QDate(2026, 3, 10), money("93.41")});
    int seq = 0;
    for (const auto& [amount, vat] : v.invoices)
      c.Execute(QStringLiteral("INSERT INTO INVOICE (APVoucher, Source, SeqNo, VendorID, Invoice, InvDate, Amount, "
                               "AmountVAT, Period) VALUES (?, 'AP', ?, 'S0001', ?, ?, ?, ?, '202603')"),
                {no, ++seq, QStringLiteral("SI-%1-%2").arg(no).arg(seq), QDate(2026, 3, 2), money(amount), money(vat)});
    // The three vouchers get the same journal: 83.41 + 10.00 = 93.41. The VAT line is 10.00
    // although the documents say 10.0050.
    int line = 0;
    for (const auto& [code, debit, credit] :
         {std::tuple{"1050", "83.41", "0"}, std::tuple{"1060", "10.00", "0"}, std::tuple{"2010", "0", "93.41"}})
      c.Execute(QStringLiteral("INSERT INTO APDT (Voucher, SeqNo, Code, Dept, Description, Debit, Credit, Period) "
                               "VALUES (?, ?, ?, '', '', ?, ?, '202603')"),
                {no, ++line, QString::fromLatin1(code), money(debit), money(credit)});
  }
  // Summed straight from the voucher journals, as nothing is posted to GL in this test: three
  // times 10.00.
  const Currency booked =
      c.OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(Debit - Credit), 0) FROM APDT WHERE Code = '1060'")).Money(0);
  c.Call(QStringLiteral("spLoad_VATMonthly"), {QStringLiteral("E0002"), QStringLiteral("202603"), QString()});
  const QList<PayeeRow> rows = preparedRows(c, QStringLiteral("E0002"));
  QCOMPARE(rows.size(), 1);
  QCOMPARE(rows[0].Amount2.format(), booked.format());
  QStringList perVoucher;
  // The total alone could be right with the centavos on the wrong voucher, so the lines are also
  // added up by voucher. The two invoices of the third must come to 10.00 together.
  for (auto rs = c.OpenRecordset(QStringLiteral("SELECT APVoucher, SUM(InputTax) FROM tbVATPurchaseLines WHERE "
                                                "EmployeeID = 'E0002' GROUP BY APVoucher ORDER BY APVoucher"));
       !rs.Eof(); rs.MoveNext())
    perVoucher << rs.Text(0) + u' ' + rs.Money(1).format();
  QCOMPARE(perVoucher, (QStringList{"2026030001 10.00", "2026030002 10.00", "2026030003 10.00"}));
}

// One registration is corrected step by step, so each check sees the next refusal: missing, then
// the TIN, then the RDO code. An empty result means there is nothing to refuse.
void VATDataTest::refusalsAndFileName() {
  Registration h;
  QCOMPARE(RegistrationProblem(false, h),
           QStringLiteral("The hospital's BIR registration is missing. Enter it in Program Settings first."));
  // Eight digits once the dashes are left out, one fewer than needed.
  h.TIN = QStringLiteral("123-456-78");
  QCOMPARE(RegistrationProblem(true, h),
           QStringLiteral("The hospital's TIN has fewer than nine digits. Correct it in Program Settings first."));
  h.TIN = QStringLiteral("123-456-789-000");
  h.RDOCode = QStringLiteral("03 9");
  QCOMPARE(RegistrationProblem(true, h),
           QStringLiteral("The RDO code may hold only letters and digits. Correct it in Program Settings first."));
  h.RDOCode = QStringLiteral("039A");
  QCOMPARE(RegistrationProblem(true, h), QString());
  // The name is made of the TIN's first nine digits, the letter P, and the month and year of the
  // date. The last three digits, 000, are left out.
  QCOMPARE(DataFileName(h, QDate(2024, 3, 31)), QStringLiteral("123456789P032024.DAT"));
}

// The .moc include that follows brings in the meta-object code Q_OBJECT needs for a class declared
// in a .cpp file.
ORV_TEST_CLASS(VATDataTest)
#include "tst_vatData.moc"
