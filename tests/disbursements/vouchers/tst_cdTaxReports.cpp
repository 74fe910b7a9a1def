#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <array>
#include <memory>

#include "AccountRows.h"
#include "FormDriver.h"
#include "ReportGolden.h"
#include "ReportUiSupport.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "TestMain.h"
#include "disbursements/vouchers/Register.h"
#include "payables/VoucherLines.h"
#include "ledger/PeriodDialogs.h"
#include "platform/db/Connection.h"
#include "platform/reports/Report.h"
#include "ui/BookContext.h"
#include "ui/FormOpeners.h"
#include "ui/dialogs/frmExport.h"
#include "ui/modReports.h"

using namespace orv;
using test::click;
using test::find;
using test::whenModal;

namespace {

const QString kTaxStamp = QStringLiteral("Printed by: MARIA L. SANTOS; Print date: 04/01/2026 09:00; HALVEX 8.0");
const QString kTaxGolden = QStringLiteral(ORV_GOLDEN_DIR);

QVariant taxMoney(const char* amount) { return db::Params::money(Currency::parse(QString::fromLatin1(amount))); }

// A quarter of withholding: three payees (two suppliers, one of them with
// a quote in its name, and a doctor whose name Windows-1252 writes with
// 0xD1 and 0xC9), check vouchers of February and March with two ATCs, an AP
// voucher with its own withholding, and what no report may count: a
// cancelled check voucher, a cancelled AP voucher, April's voucher, and
// March's rows that withhold nothing (without an ATC, or with one and no
// tax).
struct TaxFixture {
  test::TestDatabase db{test::TestDatabase::Schema};
  test::ScriptedPrompts prompts;
  test::ScriptedPrompts::Scope scope{prompts};
  db::Connection& c() { return db.conn(); }
  void exec(const char* sql, const db::Params& p = {}) { c().Execute(QString::fromUtf8(sql), p); }

  void cv(const char* no, const char* vendor, const QDate& d, bool cancelled = false) {
    exec("INSERT INTO CDB (CVNo, CVDate, CVAmt, VendorID, Payee, Period, Cancelled) VALUES (?, ?, 0, ?, 'PAYEE', ?, ?)",
         {QString::fromLatin1(no), d, QString::fromLatin1(vendor), d.toString(QStringLiteral("yyyyMM")), cancelled ? 1 : 0});
  }
  void wtax(const char* cv, int row, const char* code, const char* gross, int ratePercent, const char* held,
            const char* vendor) {
    exec("INSERT INTO WTAX (CVNO, ROWID, GROSS, RATE, WHELD, VENDORID, TaxCODE) VALUES (?, ?, ?, ?, ?, ?, ?)",
         {QString::fromLatin1(cv), row, taxMoney(gross), ratePercent * 10000, taxMoney(held), QString::fromLatin1(vendor),
          QString::fromLatin1(code)});
  }
  void ap(const char* voucher, const char* vendor, const QDate& d, const char* code, const char* gross, int ratePercent,
          const char* held, bool cancelled = false) {
    exec("INSERT INTO AP (Voucher, VendorID, VoucherDate, Amount, Payee, Period, Cancelled) VALUES (?, ?, ?, 0, 'P', ?, ?)",
         {QString::fromLatin1(voucher), QString::fromLatin1(vendor), d, d.toString(QStringLiteral("yyyyMM")),
          cancelled ? 1 : 0});
    exec("INSERT INTO APWTAX (Voucher, SeqNo, TaxCode, Gross, TaxRate, Amount) VALUES (?, 1, ?, ?, ?, ?)",
         {QString::fromLatin1(voucher), QString::fromLatin1(code), taxMoney(gross), ratePercent * 10000, taxMoney(held)});
  }

  ~TaxFixture() { db::setDBConnection(nullptr); }
  TaxFixture() {
    db::setDBConnection(&c());
    exec("UPDATE tbBIRRegistration SET TIN = '004-123-456-002', RegisteredName = 'ST. RAPHAEL GENERAL HOSPITAL, INC.',"
         " TradeName = 'St. Raphael General Hospital', Address1 = '1207 Rizal Avenue', Address2 = 'Manila',"
         " ZipCode = '1003', RDOCode = '031', Representative = 'DR. ANTONIO M. CRUZ',"
         " RepresentativeTitle = 'Hospital Administrator'");
    exec("INSERT INTO VEND (VendorID, Company, Class, TIN, ADDR1, ADDR2, ZIP) VALUES"
         " ('S0001', 'Luzon Pharma Distributors, Inc.', 'A', '123-456-789-000', '12 Rizal St.', 'Manila', '1000'),"
         " ('S0002', 'Mark \"Ace\" Supply', 'A', '222-333-444-001', 'Pasig', '', '1600')");
    exec("INSERT INTO VEND (VendorID, Company, Class, TIN, LastName, FirstName, MiddleName, ADDR1, ZIP)"
         " VALUES ('D0001', 'Dr. Peña', 'D', '987654321', ?, ?, 'Cruz', 'Makati', '1200')",
         {QStringLiteral("Peña"), QStringLiteral("José")});
    exec("INSERT INTO WTAXCODE (TaxCode, TaxDesc, TaxPercent) VALUES"
         " ('WC158', 'Income payments to suppliers of goods', 10000),"
         " ('WC160', 'Income payments to suppliers of services', 20000),"
         " ('WI010', 'Professional fees - individuals', 100000)");
    cv("0000100", "S0001", QDate(2026, 2, 15));
    wtax("0000100", 1, "WC158", "3000", 1, "30", "S0001");
    cv("0000101", "S0001", QDate(2026, 3, 5));
    wtax("0000101", 1, "WC158", "10000", 1, "100", "");
    cv("0000102", "S0001", QDate(2026, 3, 20));
    wtax("0000102", 1, "WC158", "5000", 1, "50", "S0001");
    wtax("0000102", 2, "WC160", "2000", 2, "40", "S0001");
    // No withholding, on no report and in no file: a "less advance" row
    // without an ATC, a row with an ATC and nothing withheld.
    wtax("0000102", 3, "", "-10000", 0, "0", "S0001");
    wtax("0000102", 4, "WC158", "700", 1, "0", "S0001");
    cv("0000103", "S0002", QDate(2026, 3, 10));  // the doctor's withholding, on a CV to another payee
    wtax("0000103", 1, "WI010", "20000", 10, "2000", "D0001");
    cv("0000104", "S0002", QDate(2026, 3, 11), true);
    wtax("0000104", 1, "WC158", "9999", 1, "99.99", "S0002");
    ap("2026030001", "S0002", QDate(2026, 3, 15), "WC160", "8000", 2, "160");
    ap("2026030002", "S0002", QDate(2026, 3, 16), "WC160", "1", 2, "0.02", true);
    ap("2026030003", "S0002", QDate(2026, 3, 17), "", "-500", 0, "0");
    ap("2026040001", "S0001", QDate(2026, 4, 2), "WC158", "4000", 1, "40");
  }

  // A procedure's rows, one "a|b|c" text each (money as stored).
  QStringList rows(const char* procedure, const QVariantList& args) {
    QStringList out;
    for (auto r = c().Call(QString::fromLatin1(procedure), args); !r.Eof(); r.MoveNext()) {
      QStringList cells;
      for (int i = 0; i < r.FieldCount(); ++i) cells << r.Text(i);
      out << cells.join(u'|');
    }
    return out;
  }
  QStringList printRows(const QString& key) {
    QStringList out;
    for (auto r = c().OpenRecordset(QStringLiteral("SELECT VendorID, TaxCode, PeriodFrom, PeriodTo, Month1Amount, Month2Amount,"
                                                   " Month3Amount, TotalAmount, TaxWithheld FROM PRINT_2307"
                                                   " WHERE BatchKey = ? ORDER BY SeqNo"),
                                    db::Params{key});
         !r.Eof(); r.MoveNext()) {
      QStringList cells;
      for (int i = 0; i < r.FieldCount(); ++i) cells << r.Text(i);
      out << cells.join(u'|');
    }
    return out;
  }
  int printRowCount() { return c().Scalar(QStringLiteral("SELECT COUNT(*) FROM PRINT_2307")).toInt(); }
};

// A month of withholding, booked and closed into the ledger: an AP voucher
// of two VAT invoices withholding 1 % of each net of VAT (one an amount that
// rounds) with an applied advance on its grid; a check voucher withholding
// 2 % of a VAT amount; a debit memo withholding 1 % with no ATC (its grid
// has none) from a payee whose own ATC is WC158; a cancelled check voucher.
// Each row's VAT and tax are what the windows compute.
struct BookedTaxFixture {
  test::TestDatabase db{test::TestDatabase::Schema};
  db::Connection& c() { return db.conn(); }
  void exec(const char* sql, const db::Params& p = {}) { c().Execute(QString::fromUtf8(sql), p); }
  static QVariant money(const Currency& amount) { return db::Params::money(amount); }
  static Currency pesos(const char* amount) { return Currency::parse(QString::fromLatin1(amount)); }

  // A document's lines "code:debit:credit".
  void lines(const char* table, const char* key, const char* no, const QList<QPair<const char*, Currency>>& rows) {
    int seq = 0;
    for (const auto& [code, amount] : rows)
      c().Execute(QStringLiteral("INSERT INTO %1 (%2, SeqNo, Code, Dept, Description, Debit, Credit, Period) "
                                 "VALUES (?, ?, ?, '', '', ?, ?, '202603')")
                      .arg(QLatin1String(table), QLatin1String(key)),
                  db::Params{QString::fromLatin1(no), ++seq, QString::fromLatin1(code),
                             money(amount > Currency() ? amount : Currency()),
                             money(amount < Currency() ? -amount : Currency())});
  }
  void cd(const char* no, const char* vendor, int day, const Currency& amount, bool cancelled = false) {
    exec("INSERT INTO CDB (CVNo, VendorID, Payee, CVDate, CVAmt, Particular, Period, BankID, Cancelled) "
         "VALUES (?, ?, 'PAYEE', ?, ?, 'Payment', '202603', 1, ?)",
         {QString::fromLatin1(no), QString::fromLatin1(vendor), QDate(2026, 3, day), money(amount), cancelled ? 1 : 0});
  }
  void wtax(const char* cv, const char* vendor, const char* code, const Currency& gross, int rate,
            const payables::InvoiceLineAmounts& a) {
    exec("INSERT INTO WTAX (CVNO, ROWID, GROSS, RATE, WHELD, VENDORID, TaxCODE, VATRATE, VAT) "
         "VALUES (?, 1, ?, ?, ?, ?, ?, 120000, ?)",
         {QString::fromLatin1(cv), money(gross), rate * 10000, money(a.withheld), QString::fromLatin1(vendor),
          *code ? QVariant(QString::fromLatin1(code)) : QVariant(), money(a.vat)});
  }

  BookedTaxFixture() {
    test::addAccounts(c(), {"1021|Cash in Bank - BDO|AS", "1060|Input VAT|AS", "1250|Advances to Suppliers|AS",
                            "2010|Accounts Payable - Trade|LI", "2031|Withholding Tax Payable - Expanded|LI",
                            "5100|Medical Supplies|EX", "6150|Repairs and Maintenance|EX"});
    exec("UPDATE SYS SET APAcct = '2010', WTax = '2031', VATCode = '1060'");
    exec("INSERT INTO PERIODS (Period, PD_Start, PD_END) VALUES ('202603', ?, ?)", {QDate(2026, 3, 1), QDate(2026, 3, 31)});
    exec("INSERT INTO BANK (BankID, Description, Acct, Status) VALUES (1, 'BDO - Current', '1021', 'A')");
    exec("INSERT INTO WTAXCODE (TaxCode, TaxDesc, TaxPercent, GLCode) VALUES"
         " ('WC158', 'Income payments to suppliers of goods', 10000, '2031'),"
         " ('WC160', 'Income payments to suppliers of services', 20000, '2031')");
    exec("INSERT INTO VEND (VendorID, Company, Class, TIN, ATC) VALUES"
         " ('S0001', 'LUZON PHARMA DISTRIBUTORS, INC.', 'A', '123-456-789-000', 'WC158'),"
         " ('S0002', 'ALLIED BIOMEDICAL SERVICES', 'A', '222-333-444-000', 'WC160')");

    // The voucher: two invoices, then the advance applied.
    const Currency g1 = pesos("11200"), g2 = pesos("1234.56"), advance = pesos("10000");
    const auto i1 = payables::ComputeInvoiceLine(g1, Currency(12), Currency(1));
    const auto i2 = payables::ComputeInvoiceLine(g2, Currency(12), Currency(1));
    const Currency payable = g1 + g2 - i1.withheld - i2.withheld - advance;
    exec("INSERT INTO AP (Voucher, VendorID, Payee, VoucherDate, Amount, Particular, Period, Cancelled) "
         "VALUES ('2026030001', 'S0001', 'LUZON PHARMA', ?, ?, 'Medicines', '202603', 0)",
         {QDate(2026, 3, 5), money(payable)});
    const struct {
      int seq;
      const char *invoice, *code;
      Currency gross, vat, withheld;
      int rate;
    } rows[] = {{1, "SI-1", "WC158", g1, i1.vat, i1.withheld, 1},
                {2, "SI-2", "WC158", g2, i2.vat, i2.withheld, 1},
                {3, "ADVANCES", "", -advance, Currency(), Currency(), 0}};
    for (const auto& r : rows) {
      exec("INSERT INTO INVOICE (APVoucher, Source, SeqNo, VendorID, Invoice, InvDate, Amount, AmountVAT, Period) "
           "VALUES ('2026030001', 'AP', ?, 'S0001', ?, ?, ?, ?, '202603')",
           {r.seq, QString::fromLatin1(r.invoice), QDate(2026, 3, 5), money(r.gross), money(r.vat)});
      exec("INSERT INTO APWTAX (Voucher, SeqNo, TaxCode, Gross, TaxRate, Amount) VALUES ('2026030001', ?, ?, ?, ?, ?)",
           {r.seq, QString::fromLatin1(r.code), money(r.gross), r.rate * 10000, money(r.withheld)});
    }
    lines("APDT", "Voucher", "2026030001",
          {{"5100", i1.taxable + i2.taxable}, {"1060", i1.vat + i2.vat}, {"1250", -advance},
           {"2031", -(i1.withheld + i2.withheld)}, {"2010", -payable}});

    // The check voucher, the debit memo and a cancelled check voucher.
    const auto s = payables::ComputeInvoiceLine(g1, Currency(12), Currency(2));
    cd("0000001", "S0002", 10, g1 - s.withheld);
    wtax("0000001", "S0002", "WC160", g1, 2, s);
    lines("CDBDT", "CVNo", "0000001", {{"6150", s.taxable}, {"1060", s.vat}, {"2031", -s.withheld}, {"1021", s.withheld - g1}});
    const Currency part = pesos("5600");
    const auto m = payables::ComputeInvoiceLine(part, Currency(12), Currency(1));
    cd("DM000001", "S0001", 12, part - m.withheld);
    wtax("DM000001", "S0001", "", part, 1, m);
    lines("CDBDT", "CVNo", "DM000001", {{"2010", part}, {"2031", -m.withheld}, {"1021", m.withheld - part}});
    cd("0000002", "S0002", 14, g1 - s.withheld, true);
    wtax("0000002", "S0002", "WC160", g1, 2, s);
    lines("CDBDT", "CVNo", "0000002", {{"6150", g1}, {"2031", -s.withheld}, {"1021", s.withheld - g1}});

    c().Call(QStringLiteral("sp_PostAPtoGL"), {QStringLiteral("202603"), QStringLiteral("E0001")});
    c().Call(QStringLiteral("sp_PostCDBtoGL"), {QStringLiteral("202603"), QStringLiteral("E0001")});
  }

  // What the ledger's withholding account took in the month.
  Currency ledgerWithheld() {
    db::Recordset rs = c().OpenRecordset(
        QStringLiteral("SELECT COALESCE(SUM(Credit - Debit), 0) FROM GL WHERE Code = '2031' AND Period = '202603'"));
    return rs.Money(0);
  }
};

// The report service over the shipped layouts (or an empty folder).
struct TaxReportSetup {
  explicit TaxReportSetup(const QString& folder = QStringLiteral(ORV_REPORTS_DIR)) {
    ui::ReportContext c;
    c.applicationFolder = folder;
    c.client = QStringLiteral("TEST");
    c.userName = QStringLiteral("MARIA L. SANTOS");
    ui::setReportContext(c);
  }
  ~TaxReportSetup() {
    ui::ReleaseCurrentReport();
    ui::setReportContext(ui::ReportContext());
  }
};

// What the viewer showed: its caption and the report's values. The state
// outlives the watch: a watch keeps looking for a while after a cancelled
// dialog showed nothing.
struct TaxViewer {
  struct State {
    bool shown = false;
    QString caption;
    QVariantList values;
    QMap<QString, QVariant> named;
    std::function<void()> whileShown;
  };
  std::shared_ptr<State> s = std::make_shared<State>();
  bool shown() const { return s->shown; }
  const QString& caption() const { return s->caption; }
  const QVariantList& values() const { return s->values; }
  QVariant named(const char* name) const { return s->named.value(QString::fromLatin1(name)); }
  // Watches for the next viewer for up to `timeoutMs`.
  void watch(int timeoutMs = test::kModalPatienceMs) {
    s->shown = false;
    auto state = s;
    test::whenViewerShown(
        [state](QDialog& v) {
          state->shown = true;
          state->caption = v.windowTitle();
          state->values.clear();
          state->named.clear();
          for (int i = 0; i < ui::CurrentReport()->parameterCount(); ++i) {
            state->values << ui::CurrentReport()->parameterValue(i);
            state->named.insert(ui::CurrentReport()->parameterName(i), ui::CurrentReport()->parameterValue(i));
          }
          if (state->whileShown) state->whileShown();
        },
        nullptr, timeoutMs);
  }
  // After a cancelled dialog: nothing showed, and no watch is left over.
  bool nothingShown() {
    QTest::qWait(300);
    return !s->shown;
  }
  QStringList texts() const {
    QStringList out;
    for (const QVariant& v : s->values) out << v.toString();
    return out;
  }
};

void runTaxEntry(const char* entry) {
  ui::BookContext book;
  book.code = QStringLiteral("CD");
  QVERIFY2(ui::runBookAction(QStringLiteral("frmCDB.") + QLatin1String(entry), book, nullptr), entry);
}

// A selection dialog's OK (0) or Cancel (1).
QPushButton* taxOption(QWidget* w, int i) {
  if (auto* b = w->findChild<QPushButton*>(QStringLiteral("cmdOption%1").arg(i))) return b;
  return find<QPushButton>(w, QStringLiteral("cmdOption(%1)").arg(i));
}

// The period dialog answers a month, OK; `then` runs on the next window.
void taxAnswerMonth(const QDate& month, std::function<void(QWidget*)> then = {}) {
  whenModal([month, then](QWidget* w) {
    find<QDateEdit>(w, QStringLiteral("dtpReportDate"))->setDate(month);
    if (then) whenModal(then);
    click(taxOption(w, 0));
  });
}

void taxCancelDialog() {
  whenModal([](QWidget* w) { click(taxOption(w, 1)); });
}

QByteArray taxFileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class TestCDTaxReports : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    ORV_REQUIRE_ENGINE();
    subsystems::register_disbursements_vouchers();
  }
  void eachEventOnce();
  void certificateRuns();
  void taxPrints();
  void form2307RowsGo();
  void alphalistFile();
  void alphalistFileRecordsOnOneLine();
  void alphalistFileNames_data();
  void alphalistFileNames();
  void goldenPages();
  void monthReportsGoToThePeriodDialog();
  void papersPrintTheTaxBase();
  void voidedChecksFollowTheAccount_data();
  void voidedChecksFollowTheAccount();
  void codeAccountChangeKeepsPastPapers();
};

// Every report counts each live withholding once, CVs by their date and AP
// vouchers by theirs: one line per payee, ATC and rate, by payee name; a
// class keeps its payees only.
void TestCDTaxReports::eachEventOnce() {
  TaxFixture f;
  const QStringList all = f.rows("sp_Report_Alphalist", {"2026-03-01", "2026-03-31", ""});
  QCOMPARE(all, (QStringList{
                    "1|S0001|123-456-789-000|Luzon Pharma Distributors, Inc.|A|WC158|Income payments to suppliers of "
                    "goods|10000|150000000|1500000",
                    "2|S0001|123-456-789-000|Luzon Pharma Distributors, Inc.|A|WC160|Income payments to suppliers of "
                    "services|20000|20000000|400000",
                    "3|S0002|222-333-444-001|Mark \"Ace\" Supply|A|WC160|Income payments to suppliers of "
                    "services|20000|80000000|1600000",
                    QStringLiteral("4|D0001|987654321|Peña, José Cruz|D|WI010|Professional fees - "
                                   "individuals|100000|200000000|20000000")}));
  const auto payees = [&](const char* cls) {
    QStringList out;
    for (const QString& r : f.rows("sp_Report_Alphalist", {"2026-03-01", "2026-03-31", QString::fromLatin1(cls)}))
      out << r.section(u'|', 1, 1) + u' ' + r.section(u'|', 5, 5);
    return out;
  };
  QCOMPARE(payees("A"), (QStringList{"S0001 WC158", "S0001 WC160", "S0002 WC160"}));
  QCOMPARE(payees("D"), QStringList{"D0001 WI010"});
  // The year: February's voucher joins March's; April's AP voucher too.
  const QStringList year = f.rows("sp_Report_Alphalist_Annual", {"2026", "A"});
  QCOMPARE(year.first().section(u'|', 8, 9), QStringLiteral("220000000|2200000"));
  QVERIFY_THROWS_EXCEPTION(AppError, f.rows("sp_Report_Alphalist", {"2026-03-01", "2026-03-31", "X"}));
  QVERIFY_THROWS_EXCEPTION(AppError, f.rows("sp_Report_Alphalist", {"2026-03-31", "2026-03-01", ""}));
}

// The run by check voucher: one row per payee, quarter and ATC with the
// quarter's months; a run again under its key replaces its rows and leaves
// another key's; a refused run writes nothing. The run by dates takes AP
// vouchers too and cuts the period to the dates.
void TestCDTaxReports::certificateRuns() {
  TaxFixture f;
  f.c().Call(QStringLiteral("sp_Retrieve_Form2307_CheckVoucherRange"), {"0000100", "0000104", "K1"});
  const QStringList k1{
      "S0001|WC158|2026-01-01|2026-03-31|0|30000000|150000000|180000000|1800000",
      "S0001|WC160|2026-01-01|2026-03-31|0|0|20000000|20000000|400000",
      "D0001|WI010|2026-01-01|2026-03-31|0|0|200000000|200000000|20000000",
  };
  QCOMPARE(f.printRows("K1"), k1);
  f.c().Call(QStringLiteral("sp_Retrieve_Form2307_CheckVoucherRange"), {"0000102", "0000102", "K2"});
  QCOMPARE(f.printRows("K2"), (QStringList{"S0001|WC158|2026-01-01|2026-03-31|0|0|50000000|50000000|500000",
                                           "S0001|WC160|2026-01-01|2026-03-31|0|0|20000000|20000000|400000"}));
  f.c().Call(QStringLiteral("sp_Retrieve_Form2307_CheckVoucherRange"), {"0000103", "0000103", "K2"});
  QCOMPARE(f.printRows("K2"), QStringList{"D0001|WI010|2026-01-01|2026-03-31|0|0|200000000|200000000|20000000"});
  QCOMPARE(f.printRows("K1"), k1);
  for (const QVariantList& refused : {QVariantList{"0000100", "0000104", ""}, QVariantList{"0000104", "0000100", "K3"},
                                      QVariantList{"100", "99", "K3"}}) {
    QVERIFY_THROWS_EXCEPTION(AppError, f.c().Call(QStringLiteral("sp_Retrieve_Form2307_CheckVoucherRange"), refused));
  }
  QCOMPARE(f.printRowCount(), 4);

  QStringList dated;
  for (const QString& r : f.rows("sp_Report_2307", {"2026-03-10", "2026-03-31"}))
    dated << r.section(u'|', 2, 2) + u' ' + r.section(u'|', 7, 7) + u' ' + r.section(u'|', 9, 10) + u' ' +
                 r.section(u'|', 13, 15);
  QCOMPARE(dated, (QStringList{"S0001 WC158 2026-03-10|2026-03-31 50000000|50000000|500000",
                               "S0001 WC160 2026-03-10|2026-03-31 20000000|20000000|400000",
                               "S0002 WC160 2026-03-10|2026-03-31 80000000|80000000|1600000",
                               "D0001 WI010 2026-03-10|2026-03-31 200000000|200000000|20000000"}));
  QCOMPARE(f.rows("sp_Report_2307_Quarter", {"2026", "2"}).size(), 1);  // April's AP voucher
}

// The prints as the book window's entries run them: the values each
// report gets (the TIN without dashes on the certificates, as stored on the
// alphalists; a leap February's 29th; the quarter), its caption; Cancel
// prints nothing; without a registration every value is empty.
void TestCDTaxReports::taxPrints() {
  TaxFixture f;
  TaxReportSetup setup;
  TaxViewer v;

  taxAnswerMonth(QDate(2024, 2, 1));
  v.watch();
  runTaxEntry("mnuReportAlphalistMonthly");
  QVERIFY2(v.shown(), qPrintable(f.prompts.messages().join(u'|')));
  QCOMPARE(v.caption(), QStringLiteral("Alphalist - Monthly"));
  QCOMPARE(v.texts(), (QStringList{"2024-02-01", "2024-02-29", "ST. RAPHAEL GENERAL HOSPITAL, INC.",
                                   "St. Raphael General Hospital", "1207 Rizal Avenue, Manila", "004-123-456-002"}));

  whenModal([](QWidget* w) {
    find<QDateEdit>(w, QStringLiteral("dtpStartDate"))->setDate(QDate(2026, 3, 1));
    find<QDateEdit>(w, QStringLiteral("dtpEndDate"))->setDate(QDate(2026, 3, 31));
    click(taxOption(w, 0));
  });
  v.watch();
  runTaxEntry("mnuBIR2307");
  QCOMPARE(v.caption(), QStringLiteral("Form 2307"));
  QCOMPARE(v.named("HospitalTIN").toString(), QStringLiteral("004123456002"));
  QCOMPARE(v.named("Position").toString(), QStringLiteral("Hospital Administrator"));
  QCOMPARE(v.named("@ReportDate2").toDate(), QDate(2026, 3, 31));

  whenModal([](QWidget* w) {
    test::typeInto(find<QLineEdit>(w, QStringLiteral("txtYear")), QStringLiteral("2026"));
    find<QRadioButton>(w, QStringLiteral("optQuarter(0)"))->setChecked(true);
    click(taxOption(w, 0));
  });
  v.watch();
  runTaxEntry("mnuWTax8");
  QCOMPARE(v.texts(), (QStringList{"2026", "1", "ST. RAPHAEL GENERAL HOSPITAL, INC.", "1207 Rizal Avenue, Manila",
                                   "004123456002", "1003", "DR. ANTONIO M. CRUZ", "Hospital Administrator"}));

  // Cancelled dialogs: nothing shows, nothing is asked.
  for (const char* entry : {"mnuReportAlphalistMonthly", "mnuAlphalistDoctors", "mnuBIR2307", "mnuWTax8", "mnuAnnualSup"}) {
    taxCancelDialog();
    v.watch(200);
    runTaxEntry(entry);
    QVERIFY2(v.nothingShown(), entry);
  }

  f.exec("DELETE FROM tbBIRRegistration");
  whenModal([](QWidget* w) {
    test::typeInto(find<QLineEdit>(w, QStringLiteral("txtYear")), QStringLiteral("2026"));
    click(taxOption(w, 0));
  });
  v.watch();
  runTaxEntry("mnuAnnualDoc");
  QCOMPARE(v.caption(), QStringLiteral("Alphalist - Annual(Doctors)"));
  QCOMPARE(v.texts(), (QStringList{"2026", "", "", "", ""}));
  QVERIFY(f.prompts.seen().isEmpty());
}

// Form 2307 by check voucher: the run's rows exist while its viewer is up
// and go when it closes; a second run gets its own key; a missing layout
// shows the error and takes the rows away too; another run's rows stay.
void TestCDTaxReports::form2307RowsGo() {
  TaxFixture f;
  f.exec("INSERT INTO PRINT_2307 (BatchKey, SeqNo, VendorID) VALUES ('ANOTHER RUN', 1, 'S0001')");
  const auto pickRange = [](const char* first, const char* last) {
    whenModal([first, last](QWidget* w) {
      test::typeInto(find<QLineEdit>(w, QStringLiteral("txtAPV(0)")), QString::fromLatin1(first));
      test::typeInto(find<QLineEdit>(w, QStringLiteral("txtAPV(1)")), QString::fromLatin1(last));
      click(taxOption(w, 0));
    });
  };
  QStringList keys;
  int rowsWhileShown = 0;
  {
    TaxReportSetup setup;
    TaxViewer v;
    v.s->whileShown = [&] {
      keys << v.values().value(0).toString();
      rowsWhileShown = f.printRows(keys.last()).size();
    };
    for (const char* last : {"0000103", "0000101"}) {
      pickRange("0000100", last);
      v.watch();
      runTaxEntry("mnuForm2307Voucher");
      QVERIFY(v.shown());
      QCOMPARE(v.caption(), QStringLiteral("Form 2307"));
      QCOMPARE(f.printRowCount(), 1);
    }
    QCOMPARE(rowsWhileShown, 1);  // 0000100 to 0000101: S0001's WC158
    QCOMPARE(keys.size(), 2);
    QVERIFY(keys[0] != keys[1] && !keys[0].isEmpty());

    taxCancelDialog();
    v.watch(200);
    runTaxEntry("mnuForm2307Voucher");
    QVERIFY(v.nothingShown());
  }
  QTemporaryDir empty;
  TaxReportSetup setup(empty.path());
  f.prompts.answer(forms::vbOK);
  pickRange("0000100", "0000103");
  runTaxEntry("mnuForm2307Voucher");
  QCOMPARE(f.prompts.seen().size(), 1);
  QCOMPARE(f.prompts.last().title, QStringLiteral("Application Error"));
  QVERIFY2(f.prompts.last().text.contains(QStringLiteral("Orvanta.frmCDB.Form2307")), qPrintable(f.prompts.last().text));
  QCOMPARE(f.printRowCount(), 1);
  QCOMPARE(f.c().Scalar(QStringLiteral("SELECT BatchKey FROM PRINT_2307")).toString(), QStringLiteral("ANOTHER RUN"));
}

// The monthly alphalist file as the entry writes it: the name proposed on
// the desktop, the bytes of the golden file (CV and AP withholding, two
// ATCs, a quote doubled, "Ñ" as 0xD1, CR LF after the last line); Save As
// cancelled or the overwrite refused write nothing; a character the code
// page lacks stops the save.
void TestCDTaxReports::alphalistFile() {
  TaxFixture f;
  QTemporaryDir dir;
  const QString name = QStringLiteral("004123456002032026") + QStringLiteral("1601E.dat");
  const QString path = dir.filePath(name);
  const auto save = [&](const QDate& month) {
    taxAnswerMonth(month, [](QWidget* w) {
      click(find<QPushButton>(w, QStringLiteral("cmdDownload")));
      click(find<QPushButton>(w, QStringLiteral("cmdClose")));
    });
    runTaxEntry("mnuReportAlphalistMonthlyFile");
  };
  f.prompts.saveAs(path).answer(forms::vbOK);
  save(QDate(2026, 3, 1));
  QVERIFY(f.prompts.seen().first().defaultValue.endsWith(u'/' + name));
  QFile golden(kTaxGolden + u'/' + name);
  QVERIFY(golden.open(QIODevice::ReadOnly));
  QCOMPARE(taxFileBytes(path), golden.readAll());

  // Cancel, then No to the overwrite: the file stays as it was.
  const QByteArray before = taxFileBytes(path);
  f.prompts.clear();
  f.prompts.saveAs(QString());
  save(QDate(2026, 2, 1));
  f.prompts.saveAs(path).answer(forms::vbNo);
  save(QDate(2026, 2, 1));
  QCOMPARE(taxFileBytes(path), before);
  ORV_VERIFY_PROMPTS(f.prompts);

  // A name Windows-1252 cannot write: the export window's message, no file.
  f.exec("UPDATE VEND SET Company = ? WHERE VendorID = 'S0002'", {QStringLiteral("Mark \u0141ukasz Supply")});
  const QString other = dir.filePath(QStringLiteral("other.dat"));
  f.prompts.clear();
  f.prompts.saveAs(other).answer(forms::vbOK);
  save(QDate(2026, 3, 1));
  QVERIFY(f.prompts.messages().value(0).startsWith(QStringLiteral("The character \"\u0141\"")));
  QVERIFY(!QFile::exists(other));
}

// A payee's name with a line break and a tab: its record stays on one
// line, the break and the tab each a space.
void TestCDTaxReports::alphalistFileRecordsOnOneLine() {
  TaxFixture f;
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("breaks.dat"));
  f.exec("UPDATE VEND SET Company = ? WHERE VendorID = 'S0002'",
         {QString::fromUtf8("DELA \"JR\", CRUZ\r\nPE\u00d1A Jos\u00e9\tX")});
  f.prompts.saveAs(path).answer(forms::vbOK);
  taxAnswerMonth(QDate(2026, 3, 1), [](QWidget* w) {
    click(find<QPushButton>(w, QStringLiteral("cmdDownload")));
    click(find<QPushButton>(w, QStringLiteral("cmdClose")));
  });
  runTaxEntry("mnuReportAlphalistMonthlyFile");
  const QStringList lines = QString::fromLatin1(taxFileBytes(path)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  QStringList kinds;
  for (const QString& l : lines) kinds << l.left(6);
  QCOMPARE(kinds, (QStringList{"H1601E", "D1601E", "D1601E", "D1601E", "D1601E", "C1601E"}));
  QVERIFY2(lines.filter(QString::fromUtf8(",\"DELA \"\"JR\"\", CRUZ PE\u00d1A JOS\u00c9 X\",")).size() == 1,
           qPrintable(lines.join(u'\n')));
  for (const QString& l : lines) QVERIFY2(!l.contains(u'\r') && !l.contains(u'\n') && !l.contains(u'\t'), qPrintable(l));
}

void TestCDTaxReports::alphalistFileNames_data() {
  QTest::addColumn<QString>("tin");
  QTest::addColumn<bool>("registered");
  QTest::addColumn<QString>("name");
  QTest::newRow("dashes, branch") << "004-123-456-002" << true << "004123456002032026" "1601E.dat";
  QTest::newRow("nine digits: head office") << "004123456" << true << "004123456000032026" "1601E.dat";
  QTest::newRow("no registration") << "" << false << "032026" "1601E.dat";
  QTest::newRow("slashes and dots: digits only") << "../../tmp/004 123.456" << true << "004123456000032026" "1601E.dat";
  QTest::newRow("a folder and a branch") << "/004/123/456/002" << true << "004123456002032026" "1601E.dat";
}

// The month comes before the year.
void TestCDTaxReports::alphalistFileNames() {
  QFETCH(QString, tin);
  QFETCH(bool, registered);
  QFETCH(QString, name);
  TaxFixture f;
  if (registered) f.exec("UPDATE tbBIRRegistration SET TIN = ?", {tin});
  else f.exec("DELETE FROM tbBIRRegistration");
  f.prompts.saveAs(QString());
  taxAnswerMonth(QDate(2026, 3, 1), [](QWidget* w) {
    click(find<QPushButton>(w, QStringLiteral("cmdDownload")));
    click(find<QPushButton>(w, QStringLiteral("cmdClose")));
  });
  runTaxEntry("mnuReportAlphalistMonthlyFile");
  QCOMPARE(f.prompts.seen().size(), 1);
  QCOMPARE(QFileInfo(f.prompts.seen().first().defaultValue).fileName(), name);
}

// The certificates and the monthly alphalist, every page as its golden
// file holds it; both engines print the same pages.
void TestCDTaxReports::goldenPages() {
  TaxFixture f;
  f.c().Call(QStringLiteral("sp_Retrieve_Form2307_CheckVoucherRange"), {"0000100", "0000104", "RUN-1"});
  const QString reports = QStringLiteral(ORV_REPORTS_DIR "/");
  const QList<QPair<QString, QVariant>> ver2{
      {"Hospital", "ST. RAPHAEL GENERAL HOSPITAL, INC."}, {"Address", "1207 Rizal Avenue, Manila"},
      {"HospitalTIN", "004123456002"},                    {"HospitalZIP", "1003"},
      {"Representative", "DR. ANTONIO M. CRUZ"},          {"Position", "Hospital Administrator"},
      {"@ReportDate1", "2026-03-01"},                     {"@ReportDate2", "2026-03-31"}};
  const struct {
    const char* file;
    QList<QPair<QString, QVariant>> values;
  } cases[] = {
      {"Form2307.rpt", {{QString(), "RUN-1"}}},
      {"2307_Ver2.rpt", ver2},
      {"ReportAlphalistMonthly.rpt",
       {{QString(), "2026-03-01"},
        {QString(), "2026-03-31"},
        {QString(), "ST. RAPHAEL GENERAL HOSPITAL, INC."},
        {QString(), "St. Raphael General Hospital"},
        {QString(), "1207 Rizal Avenue, Manila"},
        {QString(), "004-123-456-002"}}},
  };
  for (const auto& k : cases) {
    const QString file = QString::fromLatin1(k.file);
    const QString actual = test::reportPagesText(f.c(), reports + file, k.values, kTaxStamp);
    QCOMPARE(actual, test::goldenText(kTaxGolden, QFileInfo(file).completeBaseName() + QStringLiteral(".txt"), actual));
  }
}

// The withholding reports of a month are the period dialog's: each entry
// hands over its option with sub-option 0 and no title, and prints nothing
// itself.
void TestCDTaxReports::monthReportsGoToThePeriodDialog() {
  TaxFixture f;
  QStringList opened;
  ledger::setPeriodDialogOpener([&](qint16 option, qint16 sub, const QString& title) {
    opened << QStringLiteral("%1/%2/%3").arg(option).arg(sub).arg(title);
  });
  for (const char* entry : {"mnuWTax0", "mnuWTax1", "mnuWTax2", "mnuWTax3", "mnuWTax4", "mnuWTax5", "mnuWTax6"})
    runTaxEntry(entry);
  ledger::setPeriodDialogOpener({});
  QCOMPARE(opened, (QStringList{"40/0/", "41/0/", "35/0/", "36/0/", "37/0/", "38/0/", "39/0/"}));
  QVERIFY(f.prompts.seen().isEmpty());
}

namespace {

const QString kTaxGroup = QStringLiteral("#,##0.00");

// Base x rate = tax withheld: whether a whole base withholds the tax on a
// line, to the centavo as the document rounded it.
bool withholdsOnBase(const Currency& base, qint64 ratePercentRaw, const Currency& withheld) {
  const __int128 exact = __int128(base.raw()) * ratePercentRaw;  // withheld x 10^6
  const __int128 diff = exact - __int128(withheld.raw()) * 1000000;
  return (diff < 0 ? -diff : diff) <= __int128(50) * 1000000;  // half a centavo
}

}  // namespace

// Every withholding paper prints the amount the tax was computed on (the
// gross less its VAT), so base x rate is the tax on every line; the
// applied advance is on none of them; the debit memo's tax, without an
// ATC, prints last on the working paper under its own heading and reaches
// the certificates, the alphalist and the file under its payee's ATC; and
// each paper's tax is what the ledger's withholding account took.
void TestCDTaxReports::papersPrintTheTaxBase() {
  BookedTaxFixture f;
  const Currency ledger = f.ledgerWithheld();
  QCOMPARE(ledger, Currency::parse(QStringLiteral("361.02")));

  // The working paper: each line, the memo's last.
  QStringList paper;
  Currency paperTax;
  for (auto r = f.c().Call(QStringLiteral("sp_Report_WTaxDetail"), {"202603", "", "", "ALL"}); !r.Eof(); r.MoveNext()) {
    paper << r.Text(QStringLiteral("ATC")) + u' ' + r.Text(QStringLiteral("DocNo")) + u' ' +
                 r.Money(QStringLiteral("Base")).format(kTaxGroup) + u' ' + r.Money(QStringLiteral("Withheld")).format(kTaxGroup);
    QVERIFY2(withholdsOnBase(r.Money(QStringLiteral("Base")), r.Int(QStringLiteral("Rate")), r.Money(QStringLiteral("Withheld"))),
             qPrintable(paper.last()));
    paperTax += r.Money(QStringLiteral("Withheld"));
  }
  QCOMPARE(paper.size(), 4);
  QCOMPARE(paper.last(), QStringLiteral(" DM000001 5,000.00 50.00"));
  QStringList coded = paper.mid(0, 3);
  coded.sort();
  QCOMPARE(coded, (QStringList{"WC158 2026030001 1,102.29 11.02", "WC158 2026030001 10,000.00 100.00",
                               "WC160 0000001 10,000.00 200.00"}));
  QCOMPARE(paperTax, ledger);
  const QString printed = test::reportPagesText(
      f.c(), QStringLiteral(ORV_REPORTS_DIR "/WTax.rpt"),
      {{QString(), "HOSP"}, {QString(), "ADDR"}, {QString(), "March 2026"}, {QString(), "202603"}, {QString(), ""},
       {QString(), ""}, {QString(), "ALL"}},
      kTaxStamp);
  for (const char* line : {"\nDebit memos (no ATC)\n", "\nTotal debit memos (no ATC) | 5,000.00 | 50.00\n",
                           "\nTotal | 26,102.29 | 361.02\n"})
    QVERIFY2(printed.contains(QString::fromLatin1(line)), qPrintable(printed));

  // The AP withholding schedule of every rate: the voucher's two invoices.
  int scheduled = 0;
  for (auto r = f.c().Call(QStringLiteral("sp_Report_APWTax"), {"202603", ""}); !r.Eof(); r.MoveNext(), ++scheduled)
    QVERIFY2(withholdsOnBase(r.Money(QStringLiteral("TaxBase")), r.Int(QStringLiteral("RatePct")),
                             r.Money(QStringLiteral("Withheld"))),
             qPrintable(r.Text(QStringLiteral("Voucher"))));
  QCOMPARE(scheduled, 2);

  // The alphalist and the file: the memo's 5,000.00 under S0001's WC158.
  QStringList alphalist;
  Currency listed;
  for (auto r = f.c().Call(QStringLiteral("sp_Report_Alphalist"), {"2026-03-01", "2026-03-31", ""}); !r.Eof(); r.MoveNext()) {
    alphalist << r.Text(QStringLiteral("VendorID")) + u' ' + r.Text(QStringLiteral("TaxCode")) + u' ' +
                     r.Money(QStringLiteral("Gross")).format(kTaxGroup) + u' ' + r.Money(QStringLiteral("Withheld")).format(kTaxGroup);
    listed += r.Money(QStringLiteral("Withheld"));
  }
  QCOMPARE(alphalist, (QStringList{"S0002 WC160 10,000.00 200.00", "S0001 WC158 16,102.29 161.02"}));
  QCOMPARE(listed, ledger);
  QStringList file;
  for (auto r = f.c().Call(QStringLiteral("sp_Report_Alphalist_Monthly_FILE"), {"2026-03-01", "2026-03-31"}); !r.Eof();
       r.MoveNext())
    if (r.Text(0) != QLatin1String("H1601E"))
      file << (r.Text(0) == QLatin1String("C1601E") ? r.Text(4) + r.Text(5) : r.Text(5) + r.Text(6) + r.Text(7) + r.Text(8));
  QCOMPARE(file, (QStringList{",WC160,2.00,10000.00,200.00", ",WC158,1.00,16102.29,161.02", ",26102.29,361.02"}));

  // The certificates: by check voucher (the memo's and the CV's), by dates.
  f.c().Call(QStringLiteral("sp_Retrieve_Form2307_CheckVoucherRange"), {"0000001", "DM000001", "K1"});
  QStringList certified;
  for (auto r = f.c().OpenRecordset(QStringLiteral("SELECT VendorID, TaxCode, TotalAmount, TaxWithheld FROM PRINT_2307 "
                                                   "WHERE BatchKey = 'K1' ORDER BY VendorID"));
       !r.Eof(); r.MoveNext())
    certified << r.Text(0) + u' ' + r.Text(1) + u' ' + r.Money(2).format(kTaxGroup) + u' ' + r.Money(3).format(kTaxGroup);
  QCOMPARE(certified, (QStringList{"S0001 WC158 5,000.00 50.00", "S0002 WC160 10,000.00 200.00"}));
  Currency certificates, income;
  for (auto r = f.c().Call(QStringLiteral("sp_Report_2307"), {"2026-03-01", "2026-03-31"}); !r.Eof(); r.MoveNext()) {
    certificates += r.Money(QStringLiteral("TaxWithheld"));
    income += r.Money(QStringLiteral("TotalAmount"));
  }
  QCOMPARE(certificates, ledger);
  QCOMPARE(income, Currency::parse(QStringLiteral("26102.29")));
}

namespace {

// A check voucher of 10 March withholding 2 % of 10,000.00 (a service of
// 11,200.00 with its VAT), booked on 2031, its check on the bank; and, when
// asked, the check marked voided by a journal batch of the day given that
// reverses the voucher's lines (or only its bank and expense lines), live
// or cancelled.
struct VoidedTaxFixture {
  test::TestDatabase db{test::TestDatabase::Schema};
  db::Connection& c() { return db.conn(); }
  void exec(const char* sql, const db::Params& p = {}) { c().Execute(QString::fromUtf8(sql), p); }
  static QVariant money(const char* amount) { return taxMoney(amount); }

  VoidedTaxFixture() {
    test::addAccounts(c(), {"1021|Cash in Bank - BDO|AS", "1060|Input VAT|AS", "2031|Withholding Tax Payable - Expanded|LI",
                            "6150|Repairs and Maintenance|EX"});
    exec("UPDATE SYS SET WTax = '2031', VATCode = '1060'");
    exec("INSERT INTO PERIODS (Period, PD_Start, PD_END) VALUES ('202603', ?, ?), ('202604', ?, ?)",
         {QDate(2026, 3, 1), QDate(2026, 3, 31), QDate(2026, 4, 1), QDate(2026, 4, 30)});
    exec("INSERT INTO BANK (BankID, Description, Acct, Status) VALUES (1, 'BDO - Current', '1021', 'A')");
    exec("INSERT INTO WTAXCODE (TaxCode, TaxDesc, TaxPercent, GLCode) VALUES"
         " ('WC160', 'Income payments to suppliers of services', 20000, '2031')");
    exec("INSERT INTO VEND (VendorID, Company, Class, TIN, ATC) VALUES"
         " ('S0002', 'ALLIED BIOMEDICAL SERVICES', 'A', '222-333-444-000', 'WC160')");
    exec("INSERT INTO CDB (CVNo, VendorID, Payee, CVDate, CVAmt, Particular, Period, BankID, Cancelled) "
         "VALUES ('0000001', 'S0002', 'ALLIED', ?, ?, 'Service', '202603', 1, 0)",
         {QDate(2026, 3, 10), money("11000")});
    exec("INSERT INTO WTAX (CVNO, ROWID, GROSS, RATE, WHELD, VENDORID, TaxCODE, VATRATE, VAT) "
         "VALUES ('0000001', 1, ?, 20000, ?, 'S0002', 'WC160', 120000, ?)",
         {money("11200"), money("200"), money("1200")});
    lines("CDBDT", "CVNo", "0000001", QStringLiteral("202603"),
          {{"6150", "10000", "0"}, {"1060", "1200", "0"}, {"2031", "0", "200"}, {"1021", "0", "11000"}});
    exec("INSERT INTO CHECKS (CheckID, CVNo, GLBank, CheckNo, ChkDate, Payee, Amount, BankID, Period, Date_Prepared,"
         " Posted, Cancelled) VALUES (1, '0000001', '1021', '104001', ?, 'ALLIED', ?, 1, '202603', ?, 1, 0)",
         {QDate(2026, 3, 10), money("11000"), QDate(2026, 3, 10)});
  }
  // A document's lines "code, debit, credit".
  void lines(const char* table, const char* key, const char* no, const QString& period,
             const QList<std::array<const char*, 3>>& rows) {
    int seq = 0;
    for (const auto& [code, debit, credit] : rows)
      c().Execute(QStringLiteral("INSERT INTO %1 (%2, SeqNo, Code, Dept, Description, Debit, Credit, Period) "
                                 "VALUES (?, ?, ?, '', '', ?, ?, ?)")
                      .arg(QLatin1String(table), QLatin1String(key)),
                  db::Params{QString::fromLatin1(no), ++seq, QString::fromLatin1(code), money(debit), money(credit), period});
  }
  void voidOn(const QDate& day, bool reversesTax, bool cancelled) {
    const QString period = day.toString(QStringLiteral("yyyyMM"));
    exec("INSERT INTO JV (Batch, BatchDate, BatchType, Debits, Credits, Total, Period, Particular, Posted, Cancelled) "
         "VALUES ('J000001', ?, 'SC', ?, ?, ?, ?, 'Void', 0, ?)",
         {day, money("11200"), money("11200"), money("11200"), period, cancelled ? 1 : 0});
    if (reversesTax)
      lines("JVDT", "Batch", "J000001", period,
            {{"1021", "11000", "0"}, {"2031", "200", "0"}, {"1060", "0", "1200"}, {"6150", "0", "10000"}});
    else
      lines("JVDT", "Batch", "J000001", period, {{"1021", "11000", "0"}, {"6150", "0", "11000"}});
    exec("UPDATE JVDT SET BatchDate = ? WHERE Batch = 'J000001'", {day});
    exec("UPDATE CHECKS SET Batch = 'J000001', AdjustBook = 'JV', Date_Adjusted = ?, AdjustedBy = 'E0001' WHERE CheckID = 1",
         {day});
  }

  // What the live documents of the month moved 2031 by (credit less debit).
  Currency ledgerWithheld(const char* period) {
    return c()
        .OpenRecordset(QStringLiteral(
                           "SELECT (SELECT COALESCE(SUM(d.Credit - d.Debit), 0) FROM CDBDT d JOIN CDB h ON h.CVNo = d.CVNo"
                           " WHERE h.Cancelled = 0 AND h.Period = ? AND d.Code = '2031')"
                           " + (SELECT COALESCE(SUM(d.Credit - d.Debit), 0) FROM JVDT d JOIN JV h ON h.Batch = d.Batch"
                           " WHERE h.Cancelled = 0 AND h.Period = ? AND d.Code = '2031')"),
                       {QString::fromLatin1(period), QString::fromLatin1(period)})
        .Money(0);
  }
  Currency total(const char* procedure, const QVariantList& args, const char* column) {
    Currency sum;
    for (auto r = c().Call(QString::fromLatin1(procedure), args); !r.Eof(); r.MoveNext())
      sum += r.Money(QString::fromLatin1(column));
    return sum;
  }
  Currency filed(const QString& first, const QString& last) {
    Currency tax;
    for (auto r = c().Call(QStringLiteral("sp_Report_Alphalist_Monthly_FILE"), {first, last}); !r.Eof(); r.MoveNext())
      if (r.Text(0) == QLatin1String("C1601E")) tax = Currency::parse(r.Text(5).mid(1));
    return tax;
  }
};

}  // namespace

// The withholding papers follow the withholding account: a voided check's
// tax counts in its check voucher's month and back in its void's month, so
// that a check voided in its own month is on no paper (no line and its
// reversal on the working paper); a void undone, or one that leaves the tax
// booked, takes nothing back. Each paper of each month is what the month's
// documents moved 2031 by.
void TestCDTaxReports::voidedChecksFollowTheAccount_data() {
  QTest::addColumn<QDate>("voided");
  QTest::addColumn<bool>("reversesTax");
  QTest::addColumn<bool>("undone");
  QTest::addColumn<QString>("march");  // the month's tax on every paper
  QTest::addColumn<QString>("april");
  QTest::addColumn<QStringList>("aprilLines");  // the working paper's lines of April
  QTest::newRow("not voided") << QDate() << true << false << "200.00" << "0.00" << QStringList();
  QTest::newRow("voided in its month") << QDate(2026, 3, 25) << true << false << "0.00" << "0.00" << QStringList();
  QTest::newRow("voided the next month") << QDate(2026, 4, 5) << true << false << "200.00" << "-200.00"
                                         << QStringList{"WC160 0000001 2026-04-05 -10,000.00 -200.00"};
  QTest::newRow("void undone") << QDate(2026, 3, 25) << true << true << "200.00" << "0.00" << QStringList();
  QTest::newRow("void leaving the tax booked") << QDate(2026, 4, 5) << false << false << "200.00" << "0.00"
                                               << QStringList();
}

void TestCDTaxReports::voidedChecksFollowTheAccount() {
  QFETCH(QDate, voided);
  QFETCH(bool, reversesTax);
  QFETCH(bool, undone);
  QFETCH(QString, march);
  QFETCH(QString, april);
  QFETCH(QStringList, aprilLines);
  VoidedTaxFixture f;
  if (voided.isValid()) f.voidOn(voided, reversesTax, undone);

  const struct {
    const char* period;
    QString first, last, tax;
  } months[] = {{"202603", "2026-03-01", "2026-03-31", march}, {"202604", "2026-04-01", "2026-04-30", april}};
  for (const auto& m : months) {
    const Currency tax = Currency::parse(m.tax);
    QCOMPARE(f.ledgerWithheld(m.period), tax);
    const QString period = QString::fromLatin1(m.period);
    const struct {
      const char* paper;
      Currency shown;
    } papers[] = {
        {"working paper", f.total("sp_Report_WTaxDetail", {period, "2031", "", "ALL"}, "Withheld")},
        {"ledger withholding", f.total("sp_Report_WTax", {period, "2031", "", "ALL"}, "Amount")},
        {"certificates", f.total("sp_Report_2307", {m.first, m.last}, "TaxWithheld")},
        {"alphalist", f.total("sp_Report_Alphalist", {m.first, m.last, ""}, "Withheld")},
        {"book's alphalist", f.total("sp_Report_WTaxAlphaList", {period, period, ""}, "Withheld")},
        {"1601E file", f.filed(m.first, m.last)},
    };
    for (const auto& p : papers)
      QVERIFY2(p.shown == tax, qPrintable(QStringLiteral("%1 of %2: %3, not %4")
                                              .arg(QLatin1String(p.paper), period, p.shown.format(kTaxGroup), m.tax)));
  }
  // The working paper of April: the reversal alone, base x rate its tax.
  QStringList lines;
  for (auto r = f.c().Call(QStringLiteral("sp_Report_WTaxDetail"), {"202604", "", "", "ALL"}); !r.Eof(); r.MoveNext()) {
    lines << r.Text(QStringLiteral("ATC")) + u' ' + r.Text(QStringLiteral("DocNo")) + u' ' +
                 r.Date(QStringLiteral("DocDate")).toString(Qt::ISODate) + u' ' +
                 r.Money(QStringLiteral("Base")).format(kTaxGroup) + u' ' + r.Money(QStringLiteral("Withheld")).format(kTaxGroup);
    QVERIFY(withholdsOnBase(r.Money(QStringLiteral("Base")), r.Int(QStringLiteral("Rate")), r.Money(QStringLiteral("Withheld"))));
  }
  QCOMPARE(lines, aprilLines);
  // The quarter nets the two months; the run by check voucher leaves a
  // voided check's tax out, as its void takes it all back.
  QCOMPARE(f.total("sp_Report_2307", {"2026-03-01", "2026-04-30"}, "TaxWithheld"),
           Currency::parse(march) + Currency::parse(april));
  f.c().Call(QStringLiteral("sp_Retrieve_Form2307_CheckVoucherRange"), {"0000001", "0000001", "K1"});
  const bool takenBack = Currency::parse(march) + Currency::parse(april) == Currency();
  QCOMPARE(f.c().Scalar(QStringLiteral("SELECT COUNT(*) FROM PRINT_2307 WHERE BatchKey = 'K1'")).toInt(), takenBack ? 0 : 1);
}

// A tax code's account moved under live books (WC160 from 2031 to 2034,
// the settings' withholding accounts elsewhere): the March check voucher's
// tax stays on 2031 where its journal credited it, its check voided in
// April comes back there, and a check voucher saved after the change is on
// 2034. Every paper of each month and account is what the month's journals
// moved that account by.
void TestCDTaxReports::codeAccountChangeKeepsPastPapers() {
  VoidedTaxFixture f;
  test::addAccounts(f.c(), {"2034|Withholding Tax Payable - Services|LI", "2035|Withholding Tax Payable - Others|LI"});
  f.exec("UPDATE SYS SET WTax = '2035', EWTax = '2035'");
  f.voidOn(QDate(2026, 4, 5), true, false);
  f.c().Call(QStringLiteral("sp_Update_TaxAcctCode"),
             {QStringLiteral("WC160"), QStringLiteral("Income payments to suppliers of services"), QStringLiteral("2"),
              QStringLiteral("2034"), 0, QVariant()});
  f.exec("INSERT INTO CDB (CVNo, VendorID, Payee, CVDate, CVAmt, Particular, Period, BankID, Cancelled) "
         "VALUES ('0000002', 'S0002', 'ALLIED', ?, ?, 'Service', '202604', 1, 0)",
         {QDate(2026, 4, 8), f.money("5500")});
  f.exec("INSERT INTO WTAX (CVNO, ROWID, GROSS, RATE, WHELD, VENDORID, TaxCODE, VATRATE, VAT) "
         "VALUES ('0000002', 1, ?, 20000, ?, 'S0002', 'WC160', 120000, ?)",
         {f.money("5600"), f.money("100"), f.money("600")});
  f.lines("CDBDT", "CVNo", "0000002", QStringLiteral("202604"),
          {{"6150", "5000", "0"}, {"1060", "600", "0"}, {"2034", "0", "100"}, {"1021", "0", "5500"}});
  // What the month's live documents moved an account by (credit less debit).
  const auto booked = [&](const QString& period, const QString& account) {
    Currency sum;
    for (const char* sql : {"SELECT COALESCE(SUM(d.Credit - d.Debit), 0) FROM CDBDT d JOIN CDB h ON h.CVNo = d.CVNo"
                            " WHERE h.Cancelled = 0 AND h.Period = ? AND d.Code = ?",
                            "SELECT COALESCE(SUM(d.Credit - d.Debit), 0) FROM JVDT d JOIN JV h ON h.Batch = d.Batch"
                            " WHERE h.Cancelled = 0 AND h.Period = ? AND d.Code = ?"})
      sum += f.c().OpenRecordset(QString::fromLatin1(sql), {period, account}).Money(0);
    return sum;
  };
  const struct {
    const char* period;
    const char* first;
    const char* last;
    const char* byAccount;  // "account=tax" of every account with tax, the books' own figures
  } months[] = {{"202603", "2026-03-01", "2026-03-31", "2031=200.00"},
                {"202604", "2026-04-01", "2026-04-30", "2031=-200.00;2034=100.00"}};
  for (const auto& m : months) {
    const QString period = QString::fromLatin1(m.period);
    QStringList books;
    Currency all;
    for (const char* account : {"2031", "2034", "2035"}) {
      const Currency tax = booked(period, QString::fromLatin1(account));
      all += tax;
      if (!tax.isZero()) books << QString::fromLatin1(account) + u'=' + tax.format(kTaxGroup);
      const struct {
        const char* paper;
        Currency shown;
      } papers[] = {
          {"working paper", f.total("sp_Report_WTaxDetail", {period, account, "", ""}, "Withheld")},
          {"ledger withholding", f.total("sp_Report_WTax", {period, account, "", ""}, "Amount")},
          {"book's alphalist", f.total("sp_Report_WTaxAlphaList", {period, period, account}, "Withheld")},
      };
      for (const auto& p : papers)
        QVERIFY2(p.shown == tax, qPrintable(QStringLiteral("%1 of %2 on %3: %4, not %5")
                                                .arg(QLatin1String(p.paper), period, QLatin1String(account),
                                                     p.shown.format(kTaxGroup), tax.format(kTaxGroup))));
    }
    QCOMPARE(books.join(u';'), QString::fromLatin1(m.byAccount));
    // Every account at once: the ledger paper by account, the papers that
    // know no account in total.
    QMap<QString, Currency> sections;
    for (auto r = f.c().Call(QStringLiteral("sp_Report_WTax"), {period, "", "", "ALL"}); !r.Eof(); r.MoveNext())
      sections[r.Text(QStringLiteral("Code"))] += r.Money(QStringLiteral("Amount"));
    QStringList shown;
    for (auto it = sections.cbegin(); it != sections.cend(); ++it)
      if (!it->isZero()) shown << it.key() + u'=' + it->format(kTaxGroup);
    QCOMPARE(shown.join(u';'), QString::fromLatin1(m.byAccount));
    const QString first = QString::fromLatin1(m.first), last = QString::fromLatin1(m.last);
    QCOMPARE(f.total("sp_Report_WTaxDetail", {period, "", "", "ALL"}, "Withheld"), all);
    QCOMPARE(f.total("sp_Report_2307", {first, last}, "TaxWithheld"), all);
    QCOMPARE(f.total("sp_Report_Alphalist", {first, last, ""}, "Withheld"), all);
    QCOMPARE(f.filed(first, last), all);
  }
}

ORV_TEST_CLASS(TestCDTaxReports)
#include "tst_cdTaxReports.moc"
