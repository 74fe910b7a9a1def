/*
 * Runs the stored procedures and shipped layouts behind the period-range dialog against a small
 * set of books and checks their rows and printed pages. RangeFixture writes vouchers, invoices,
 * check vouchers and payments for January to March 2024 and then posts them to the ledger, so
 * posting has to stay behind the inserts. Tests add documents of their own where needed and read
 * back through rows, which gives a procedure's rows as text, or pages, which lays out a report for
 * comparison with a golden file. Amounts and rates come back as integers scaled by 10000, so
 * 112000000 is 11200.00.
 */
#include <QtTest>

#include "AccountRows.h"
#include "GoldenPages.h"
#include "TestDb.h"
#include "TestMain.h"
#include "platform/db/Connection.h"
#include "platform/reports/Layout.h"
#include "platform/reports/Report.h"
#include "platform/runtime/AppError.h"

using namespace orv;

namespace {

const QString kRangeStamp = QStringLiteral("Printed by: MARIA L. SANTOS; Print date: 04/05/2024 17:00; HALVEX 8.0");
const QString kRangeHospital = QStringLiteral("St. Raphael General Hospital");
const QString kRangeAddress = QStringLiteral("1020 Taft Avenue, Manila");

// Three months of a small hospital: AP vouchers (one cancelled, one with a
// printed number), check vouchers paying them (one cancelled, with its
// check), withholding, fixed assets bought through both books, and the AP
// and CD months closed into the ledger.
struct RangeFixture {
  // The constructor fills in the accounts, payees and documents itself, so the expected rows and
  // balances below can be worked out from its calls.
  test::TestDatabase db{test::TestDatabase::Schema};
  db::Connection& c() { return db.conn(); }

  void exec(const char* sql, const db::Params& p = {}) { c().Execute(QString::fromUtf8(sql), p); }
  static QVariant money(const char* amount) { return db::Params::money(Currency::parse(QString::fromLatin1(amount))); }

  // A document's lines "code:dept:debit:credit".
  void lines(const char* table, const char* key, const QString& no, const QString& period, const QStringList& rows) {
    int seq = 0;
    for (const QString& row : rows) {
      // A row needs its first four fields, as f[0] to f[3] are read without a check. An empty
      // department is written as two colons, as in 1300::1200:0. The optional fifth field is the
      // description, and value(4) yields an empty string where it is left out.
      const QStringList f = row.split(u':');
      // Table and column names cannot be bound as parameters, so they are put into the text; they
      // are literals passed by voucher and checkVoucher. The values are bound.
      c().Execute(QStringLiteral("INSERT INTO %1 (%2, SeqNo, Code, Dept, Description, Debit, Credit, Period) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                      .arg(QLatin1String(table), QLatin1String(key)),
                  db::Params{no, ++seq, f[0], f[1], f.value(4), db::Params::money(Currency::parse(f[2])),
                             db::Params::money(Currency::parse(f[3])), period});
    }
  }
  // The period is derived from the date, so 10 January 2024 becomes 202401 on both the header and
  // its lines. A cancelled voucher keeps its lines and differs only in the flag.
  void voucher(const char* no, const char* vendor, const char* payee, const QDate& date, const char* amount,
               const char* particular, const QStringList& rows, bool cancelled = false) {
    const QString period = date.toString(QStringLiteral("yyyyMM"));
    exec("INSERT INTO AP (Voucher, VendorID, Payee, VoucherDate, Amount, Particular, Period, Cancelled) "
         "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
         {QString::fromLatin1(no), QString::fromLatin1(vendor), QString::fromUtf8(payee), date, money(amount),
          QString::fromLatin1(particular), period, cancelled ? 1 : 0});
    lines("APDT", "Voucher", QString::fromLatin1(no), period, rows);
  }
  // Unlike the voucher, an invoice is given its period by the caller, which has to match it to the
  // voucher's month by hand.
  void invoice(const char* voucher, int seq, const char* vendor, const char* invoice, const QDate& date,
               const char* amount, const char* vat, const char* po, const char* rr, const char* period) {
    exec("INSERT INTO INVOICE (APVoucher, Source, SeqNo, VendorID, Invoice, InvDate, Amount, AmountVAT, PO, RR, Period) "
         "VALUES (?, 'AP', ?, ?, ?, ?, ?, ?, ?, ?, ?)",
         {QString::fromLatin1(voucher), seq, QString::fromLatin1(vendor), QString::fromLatin1(invoice), date,
          money(amount), money(vat), QString::fromLatin1(po), QString::fromLatin1(rr), QString::fromLatin1(period)});
  }
  // Writes the voucher, its lines and its check together, with the same period, amount and
  // cancelled flag, so the two books agree. Bank 1 and its ledger account 1010 are fixed here and
  // have to exist in the fixture's tables.
  void checkVoucher(const char* cv, const char* vendor, const char* payee, const QDate& date, const char* amount,
                    const QStringList& rows, const char* check, bool cancelled = false) {
    const QString period = date.toString(QStringLiteral("yyyyMM"));
    exec("INSERT INTO CDB (CVNo, VendorID, Payee, CVDate, CVAmt, Particular, Period, BankID, Cancelled) "
         "VALUES (?, ?, ?, ?, ?, 'Payment', ?, 1, ?)",
         {QString::fromLatin1(cv), QString::fromLatin1(vendor), QString::fromUtf8(payee), date, money(amount), period,
          cancelled ? 1 : 0});
    lines("CDBDT", "CVNo", QString::fromLatin1(cv), period, rows);
    exec("INSERT INTO CHECKS (CVNo, GLBank, CheckNo, ChkDate, Payee, Amount, BankID, Period, Cancelled) "
         "VALUES (?, '1010', ?, ?, ?, ?, 1, ?, ?)",
         {QString::fromLatin1(cv), QString::fromLatin1(check), date, QString::fromUtf8(payee), money(amount), period,
          cancelled ? 1 : 0});
  }
  // Links a check voucher to the A/P voucher it pays. The amount is what is settled on the
  // voucher, which can be more than the check when tax was withheld.
  void pays(const char* cv, const char* voucher, const char* amount) {
    exec("INSERT INTO APCDB (CVNo, CVSeries, APVoucher, Amount, ACCT, SeqNo) VALUES (?, 'CD', ?, ?, '2010', 0)",
         {QString::fromLatin1(cv), QString::fromLatin1(voucher), money(amount)});
  }

  // Accounts, payees, bank and tax code come first, then the periods, then the documents, and the
  // postings last. Changing an amount here moves the golden pages and the balances expected in
  // several tests.
  RangeFixture() {
    test::addAccounts(c(), {"1010|Cash in Bank - Metrobank|AS", "1300|Input VAT|AS", "1500|Hospital Equipment|AS",
                            "1510|Furniture and Fixtures|AS", "2010|Accounts Payable - Trade|LI",
                            "2031|Withholding Tax Payable|LI", "5100|Medical Supplies Expense|EX",
                            "5200|Repairs and Maintenance|EX", "5300|Light and Water|EX"});
    exec("INSERT INTO CSTCTR (CstCtr, Description) VALUES ('OPD', 'Outpatient Department'), ('LAB', 'Laboratory')");
    exec("INSERT INTO VEND (VendorID, Company, TIN) VALUES ('S0001', 'LUZON PHARMA DISTRIBUTORS, INC.', "
         "'123-456-789-000'), ('S0002', 'METRO MEDICAL SUPPLY CORPORATION', '222-333-444-000'), "
         "('S0003', 'O''BRIEN TRADING', '')");
    exec("INSERT INTO BANK (BankID, Description, Acct, Status) VALUES (1, 'Metrobank - Current', '1010', 'A')");
    // The percentage is scaled like the money, so 10000 means 1 percent; the tax row further down
    // withholds 100 on 10000 at that rate.
    exec("INSERT INTO WTAXCODE (TaxCode, TaxDesc, TaxPercent, GLCode) VALUES ('WC158', "
         "'Income payments to suppliers of goods', 10000, '2031')");
    exec("INSERT INTO FACategoryLink (CategoryID, PurchaseCode, AccDepCode) VALUES ('FURN', '1510', '1510')");
    // Account 1500 is named as the fixed asset account here, while 1510 is tied to a category
    // through FACategoryLink, so the data holds asset accounts set up in both ways.
    exec("UPDATE SYS SET FixedAsset = '1500', WTax = '2031', APAcct = '2010'");
    // The last day is found by going one month on and one day back, which gives 29 February in
    // 2024.
    for (int m = 1; m <= 3; ++m) {
      const QDate d(2024, m, 1);
      exec("INSERT INTO PERIODS (Period, PD_Start, PD_END) VALUES (?, ?, ?)",
           {d.toString(QStringLiteral("yyyyMM")), d, d.addMonths(1).addDays(-1)});
    }

    // Debits and credits balance in each document: 10000 of medicines and 1200 of VAT against
    // 11200 payable.
    voucher("2024010001", "S0001", "LUZON PHARMA DISTRIBUTORS, INC.", QDate(2024, 1, 10), "11200",
            "Medicines for the OPD", {"5100:OPD:10000:0", "1300::1200:0", "2010::0:11200"});
    invoice("2024010001", 1, "S0001", "SI-1001", QDate(2024, 1, 8), "11200", "1200", "PO-77", "RR-501", "202401");
    voucher("2024010002", "S0002", "METRO MEDICAL SUPPLY CORPORATION", QDate(2024, 1, 20), "50000",
            "Ultrasound unit", {"1500:LAB:50000:0:Ultrasound unit", "2010::0:50000"});
    invoice("2024010002", 1, "S0002", "SI-2001", QDate(2024, 1, 18), "50000", "0", "PO-80", "RR-510", "202401");
    voucher("2024020001", "S0003", "O'BRIEN TRADING", QDate(2024, 2, 5), "3000", "Aircon repair",
            {"5200:OPD:3000:0", "2010::0:3000"});
    invoice("2024020001", 1, "S0003", "OB-9", QDate(2024, 2, 5), "3000", "0", "", "", "202402");
    // The cancelled voucher has lines and an invoice like the others, so a report that overlooks
    // the flag would show an extra 999.
    voucher("2024020002", "S0001", "LUZON PHARMA DISTRIBUTORS, INC.", QDate(2024, 2, 14), "999", "Entered twice",
            {"5100:OPD:999:0", "2010::0:999"}, true);
    invoice("2024020002", 1, "S0001", "SI-1002", QDate(2024, 2, 14), "999", "0", "", "", "202402");
    // Only 8000 of this voucher is an asset; the 500 for light and water is on an expense account.
    // It has no invoice and stays unpaid.
    voucher("2024030001", "S0002", "METRO MEDICAL SUPPLY CORPORATION", QDate(2024, 3, 2), "8500", "Office chairs",
            {"1510:OPD:8000:0:Office chairs", "5300:LAB:500:0", "2010::0:8500"});
    // Gives the voucher a printed number, which the register then shows in place of 2024030001.
    exec("INSERT INTO AP2 (Voucher, PrintVoucher, Division, APYear, APMonth, APSeries) "
         "VALUES ('2024030001', 'APV-2024-03-001', '', '2024', '03', '001')");

    // The check is 11100 because 100 of the 11200 owed is withheld on account 2031, yet the
    // payment below settles the full 11200 and leaves no balance.
    checkVoucher("0000001", "S0001", "LUZON PHARMA DISTRIBUTORS, INC.", QDate(2024, 2, 10), "11100",
                 {"2010::11200:0", "2031::0:100", "1010::0:11100"}, "000101");
    exec("INSERT INTO WTAX (CVNO, ROWID, GROSS, RATE, WHELD, VENDORID, TaxCODE, VATRATE, VAT) "
         "VALUES ('0000001', 1, ?, 10000, ?, 'S0001', 'WC158', 0, 0)",
         {money("10000"), money("100")});
    pays("0000001", "2024010001", "11200");
    // A part payment: 20000 of the 50000 owed, so the register has to show 30000 still open.
    checkVoucher("0000002", "S0002", "METRO MEDICAL SUPPLY CORPORATION", QDate(2024, 2, 20), "20000",
                 {"2010::20000:0", "1010::0:20000"}, "000102");
    pays("0000002", "2024010002", "20000");
    // The cancelled check voucher keeps its payment row, so the 3000 stays owed only if the report
    // looks at the flag of the check voucher behind the payment.
    checkVoucher("0000003", "S0003", "O'BRIEN TRADING", QDate(2024, 2, 25), "3000",
                 {"2010::3000:0", "1010::0:3000"}, "000103", true);
    pays("0000003", "2024020001", "3000");
    // An asset bought by check without an A/P voucher, so it can reach the asset schedule only
    // through the check book.
    checkVoucher("0000004", "S0002", "METRO MEDICAL SUPPLY CORPORATION", QDate(2024, 3, 5), "5000",
                 {"1510:LAB:5000:0:Filing cabinets", "1010::0:5000"}, "000104");
    exec("INSERT INTO CDB2 (CVNo, PrintCVNo, Division, CVYear, CVMonth, CVSeries) "
         "VALUES ('0000004', 'CV-0004', '', '2024', '03', '004')");

    // The postings read the documents written above. January is left out of the check book's loop,
    // as the first check voucher is dated February.
    for (const char* p : {"202401", "202402", "202403"})
      c().Call(QStringLiteral("sp_PostAPtoGL"), {QString::fromLatin1(p), QStringLiteral("E0001")});
    for (const char* p : {"202402", "202403"})
      c().Call(QStringLiteral("sp_PostCDBtoGL"), {QString::fromLatin1(p), QStringLiteral("E0001")});
  }

  // Every page's text of a shipped layout with its values (by position, or
  // by name where a name is given), with the fixed print stamp.
  QString pages(const QString& file, const QList<QPair<QString, QVariant>>& values) {
    auto report = reports::Report::open(QStringLiteral(ORV_REPORTS_DIR "/") + file);
    // The index counts each entry of the list, named or not, so a list that mixes both forms has
    // to keep its unnamed values at their true positions.
    for (int i = 0; i < values.size(); ++i) {
      if (values[i].first.isEmpty()) report->setParameterValue(i, values[i].second);
      else report->setParameterValue(values[i].first, values[i].second);
    }
    // A stamp made from the clock would differ on each run and no golden page could match it.
    report->setPrintStamp(kRangeStamp);
    return test::pagesText(reports::layoutReport(*report, c()));
  }

  // A procedure's rows, one "a|b|c" text per row.
  QStringList rows(const char* procedure, const QVariantList& args) {
    QStringList out;
    for (auto r = c().Call(QString::fromLatin1(procedure), args); !r.Eof(); r.MoveNext()) {
      QStringList cells;
      for (int i = 0; i < r.FieldCount(); ++i) cells << r.Text(i);
      out << cells.join(u'|');
    }
    return out;
  }
};

// Gives each value an empty name, which tells pages to set it by its position.
QList<QPair<QString, QVariant>> byPosition(const QStringList& values) {
  QList<QPair<QString, QVariant>> out;
  for (const QString& v : values) out.append({QString(), v});
  return out;
}

}  // namespace

class TestRangeReports : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void everyPage();
  void voucherRegisterChoices();
  void rangeAsChosen();
  void accountDetailAcrossTheYearEnd();
  void withholdingAlphalistOnTheBase();
};

// Each layout of the period-range dialog over the three months, every page
// as its golden file holds it; both engines print the same pages.
void TestRangeReports::everyPage() {
  RangeFixture f;
  const QString co = kRangeHospital, ad = kRangeAddress, range = QStringLiteral("From Jan 2024 To Mar 2024");
  // The register is the one case set by name; the others depend on the order of their values.
  // AcctDetail.rpt starts in February rather than January, so its account already has January's
  // postings behind it.
  const struct {
    const char* file;
    QList<QPair<QString, QVariant>> values;
    const char* golden;
  } cases[] = {
      {"APVPerVendor.rpt",
       {{"HospitalName", co}, {"HospAddress", ad}, {"rptRange", range}, {"Heading", ""}, {"@Period1", "202401"},
        {"@Period2", "202403"}, {"@Vendor", ""}, {"@Option", "0"}},
       "APVPerVendor.txt"},
      {"APInvoice.rpt", byPosition({co, ad, range, "202401", "202403", ""}), "APInvoice.txt"},
      {"FixedAsset.rpt", byPosition({co, ad, range, "202401", "202403", "APV"}), "FixedAsset-APV.txt"},
      {"FixedAsset.rpt", byPosition({co, ad, range, "202401", "202403", "CV"}), "FixedAsset-CV.txt"},
      {"FixedAsset_Vendor.rpt", byPosition({co, ad, range, "202401", "202403"}), "FixedAsset_Vendor.txt"},
      {"ChkRegisterVendor.rpt", byPosition({co, ad, range, "", "202401", "202403"}), "ChkRegisterVendor.txt"},
      {"WTaxAlphaList.rpt",
       byPosition({co, ad, "From 01 Jan 2024 To 31 Mar 2024", "202401", "202403", "2031"}), "WTaxAlphaList.txt"},
      {"AcctDetail.rpt", byPosition({"Feb 2024 Through Mar 2024", co, ad, "202402", "202403", "2010"}),
       "AcctDetail.txt"},
      {"GLExpensesReport.rpt", byPosition({co, ad, range, "202401", "202403", ""}), "GLExpensesReport.txt"},
  };
  for (const auto& k : cases) {
    const QString actual = f.pages(QString::fromLatin1(k.file), k.values);
    QCOMPARE(actual, test::goldenText(QString::fromLatin1(k.golden), actual));
  }
}

// The register of one payee or of all, every voucher or only those with a
// balance: a cancelled payment counts nothing, a cancelled voucher and a
// credit memo are not listed.
void TestRangeReports::voucherRegisterChoices() {
  RangeFixture f;
  // The negative amount makes this a credit memo: not cancelled and inside the range, so it has to
  // be left out for its sign or kind and not for its flag or month.
  f.exec("INSERT INTO AP (Voucher, VendorID, Payee, VoucherDate, Amount, Period, Cancelled) "
         "VALUES ('CM000001', 'S0002', 'METRO', ?, ?, '202402', 0)",
         {QDate(2024, 2, 28), RangeFixture::money("-500")});
  // The trailing underscore is needed because register is a C++ keyword.
  const auto register_ = [&](const char* vendor, const char* option) {
    QStringList out;
    for (const QString& row : f.rows("sp_Report_APVRegisterRange",
                                     {"202401", "202403", QString::fromLatin1(vendor), QString::fromLatin1(option)})) {
      const QStringList c = row.split(u'|');
      // Picks the printed number, amount, paid and balance columns by position; a change to the
      // procedure's column order would shift them.
      out << c[3] + u' ' + c[7] + u' ' + c[8] + u' ' + c[9];
    }
    return out;
  };
  // The second entry reads 50000.00 owed, 20000.00 paid and 30000.00 open. The third shows nothing
  // paid, although a cancelled check voucher points at it.
  QCOMPARE(register_("", "0"), (QStringList{"2024010001 112000000 112000000 0", "2024010002 500000000 200000000 300000000",
                                            "2024020001 30000000 0 30000000", "APV-2024-03-001 85000000 0 85000000"}));
  // Option 1 drops the first voucher, whose balance is 0.
  QCOMPARE(register_("", "1"), (QStringList{"2024010002 500000000 200000000 300000000", "2024020001 30000000 0 30000000",
                                            "APV-2024-03-001 85000000 0 85000000"}));
  QCOMPARE(register_("S0002", "1"),
           (QStringList{"2024010002 500000000 200000000 300000000", "APV-2024-03-001 85000000 0 85000000"}));
  // The payee code is passed in lower case and still has to find S0003.
  QCOMPARE(register_("s0003", "0"), (QStringList{"2024020001 30000000 0 30000000"}));
}

// A first month after the last lists nothing; a month that is not one is
// refused.
void TestRangeReports::rangeAsChosen() {
  RangeFixture f;
  QCOMPARE(f.rows("sp_Report_APInvoice", {"202403", "202401", ""}), QStringList());
  QCOMPARE(f.rows("sp_Report_GLExpenses", {"202403", "202401"}), QStringList());
  // February has two invoices, OB-9 and SI-1002, and the second belongs to the cancelled voucher,
  // which leaves one row.
  QCOMPARE(f.rows("sp_Report_APInvoice", {"202402", "202402", ""}).size(), 1);  // the cancelled voucher's left out
  QString refusal;
  // Without an exception the refusal text stays empty and the check for 2024 fails, so the test
  // cannot pass on a silent acceptance.
  try {
    f.rows("sp_Report_FixedAsset", {"2024", "202403", "APV"});
  } catch (const AppError& e) {
    refusal = e.description();
  }
  QVERIFY2(refusal.contains(QLatin1String("2024")), qPrintable(refusal));
  try {
    f.rows("sp_Report_FixedAsset", {"202401", "202403", "XX"});
    // Reached only if nothing was thrown; it wipes the text of the first refusal so that the check
    // for XX cannot rest on an old message.
    refusal.clear();
  } catch (const AppError& e) {
    refusal = e.description();
  }
  QVERIFY2(refusal.contains(QLatin1String("XX")), qPrintable(refusal));
}

// An account's detail from December into January after the year-end close
// and the forwarded balances: January's forwarded line is not counted again
// (the running balance goes on from December's); a range that starts in
// January opens on it.
void TestRangeReports::accountDetailAcrossTheYearEnd() {
  RangeFixture f;
  // The year-end close below is given 3100 as its account, so the account has to exist before that
  // call.
  f.exec("INSERT INTO ACCTCODE (Code, Description, Type, Mast_Dept, GLGroup) VALUES ('3100', 'Retained Earnings', 'EQ', '', 'EQ')");
  f.exec("INSERT INTO PERIODS (Period, PD_Start, PD_END) VALUES ('202312', ?, ?)", {QDate(2023, 12, 1), QDate(2023, 12, 31)});
  // The fixture has already posted January to March 2024. This adds 1000 owed in the December
  // before, which is posted first, then closed, then forwarded as the opening balance of 2024.
  f.voucher("2023120001", "S0001", "LUZON", QDate(2023, 12, 12), "1000", "Gloves", {"5100:OPD:1000:0", "2010::0:1000"});
  f.c().Call(QStringLiteral("sp_PostAPtoGL"), {QStringLiteral("202312"), QStringLiteral("E0001")});
  f.c().Call(QStringLiteral("sp_YearEndClose"), {QStringLiteral("2024"), QStringLiteral("3100")});
  f.c().Call(QStringLiteral("sp_PostForwardedBal"), {QStringLiteral("2024")});
  // Adds up column 10 row by row as the printed report's running balance does, and gives the
  // period, the source column and the balance in whole units, since the division takes off the
  // scale of 10000.
  const auto detail = [&](const char* first, const char* last) {
    QStringList out;
    qint64 balance = 0;
    for (const QString& row : f.rows("sp_Report_AcctDetail", {QString::fromLatin1(first), QString::fromLatin1(last), "2010"})) {
      const QStringList c = row.split(u'|');
      balance += c[10].toLongLong();
      out << c[2] + u' ' + c[4] + u' ' + QString::number(balance / 10000);
    }
    return out;
  };
  // December's 1000 carries straight on: -1000 less 11200 is -12200, and less 50000 is -62200.
  // With the forwarded line counted as well, the range would end at -63200.
  QCOMPARE(detail("202312", "202401"), (QStringList{"202312  0", "202312 AP -1000", "202401 AP -12200", "202401 AP -62200"}));
  // Started in January, the same account opens at 0 and takes up the 1000 from the FB line, so
  // both ranges end on the same balance.
  QCOMPARE(detail("202401", "202401"), (QStringList{"202401  0", "202401 FB -1000", "202401 AP -12200", "202401 AP -62200"}));
  // The first row of a later month carries the balance brought forward, here all of December and
  // January.
  QCOMPARE(detail("202402", "202402").first(), QStringLiteral("202402  -62200"));
}

// The alphalist's income is the base the tax was computed on: a VAT
// invoice of 11,200.00 at 2 % withheld 200.00 on 10,000.00; an applied
// advance (no ATC, no tax) is on no paper.
void TestRangeReports::withholdingAlphalistOnTheBase() {
  RangeFixture f;
  // The 10000 expense and 1200 VAT equal the 200 withheld and the 11000 check.
  f.checkVoucher("0000005", "S0002", "METRO MEDICAL SUPPLY CORPORATION", QDate(2024, 3, 12), "11000",
                 {"5100:OPD:10000:0", "1300::1200:0", "2031::0:200", "1010::0:11000"},
                 "000105");
  // The parameters fill gross, withheld and VAT of the first row, then the gross of the second. In
  // the first row the gross of 11200 includes VAT, so the base is 11200 less 1200; the rates 20000
  // and 120000 stand for 2 and 12 percent. The second row is the applied advance of -500.
  f.exec("INSERT INTO WTAX (CVNO, ROWID, GROSS, RATE, WHELD, VENDORID, TaxCODE, VATRATE, VAT) "
         "VALUES ('0000005', 1, ?, 20000, ?, 'S0002', 'WC158', 120000, ?), "
         "('0000005', 2, ?, 0, 0, 'S0002', '', 0, 0)",
         {RangeFixture::money("11200"), RangeFixture::money("200"), RangeFixture::money("1200"),
          RangeFixture::money("-500")});
  // A single row is expected, with a rate of 2 percent, 10000.00 of income and 200.00 of tax. The
  // fixture's own withholding belongs to February and stays outside this range.
  QCOMPARE(f.rows("sp_Report_WTaxAlphaList", {"202403", "202403", "2031"}),
           QStringList{"S0002|METRO MEDICAL SUPPLY CORPORATION|222-333-444-000|WC158|"
                       "Income payments to suppliers of goods|20000|100000000|2000000"});
}

ORV_TEST_CLASS(TestRangeReports)
#include "tst_rangeReports.moc"
