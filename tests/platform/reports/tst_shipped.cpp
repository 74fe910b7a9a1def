#include <QDir>
#include <QtTest>

#include "TestDb.h"
#include "RunTogether.h"
#include "TestMain.h"
#include "platform/reports/Layout.h"
#include "platform/reports/Render.h"
#include "platform/reports/Report.h"
#include "platform/runtime/AppError.h"

using namespace orv;
using namespace orv::reports;
using orv::test::TestDatabase;

namespace {

// A few documents of January to March 2024 in the demo hospital, for the
// layouts to show: two vouchers (one cancelled) and a credit memo with their
// lines, invoices and withholding, two checks, and ledger rows.
void seedDocuments(db::Connection& c) {
  auto m = [](const char* a) { return db::Params::money(Currency::parse(QString::fromLatin1(a))); };
  const QString payee = QStringLiteral("METRO WATERWORKS SERVICES, INC.");
  c.Execute(QStringLiteral("INSERT INTO AP (Voucher, VendorID, VoucherDate, Particular, Amount, Payee, Period, Cancelled) VALUES "
                           "('APV-0001', 'U0002', ?, ?, ?, ?, '202401', 0), ('APV-0002', 'U0002', ?, 'Water, February', ?, ?, '202402', 1), "
                           "('CM-0001', 'U0002', ?, 'Overbilling', ?, ?, '202403', 0)"),
            db::Params{QDate(2024, 1, 15), QStringLiteral("Water service for January 2024, main building and the annex"), m("15000.50"),
                       payee, QDate(2024, 2, 15), m("14000"), payee, QDate(2024, 3, 5), m("-500"), payee});
  c.Execute(QStringLiteral("INSERT INTO APDT (Voucher, SeqNo, Code, Dept, Description, Debit, Credit, Period) VALUES "
                           "('APV-0001', 1, '1010', '', 'Water expense', ?, 0, '202401'), "
                           "('APV-0001', 2, '1015', '', '', 0, ?, '202401'), ('APV-0001', 3, '1021', '', '', 0, ?, '202401'), "
                           "('APV-0002', 1, '1010', '', '', ?, 0, '202402'), ('APV-0002', 2, '1015', '', '', 0, ?, '202402')"),
            db::Params{m("15000.50"), m("14850.50"), m("150"), m("14000"), m("14000")});
  c.Execute(QStringLiteral("INSERT INTO INVOICE (APVoucher, VendorID, Invoice, PO, RR, InvDate, Amount, Period, SeqNo, Source) VALUES "
                           "('APV-0001', 'U0002', 'SI-1001', '', '', ?, ?, '202401', 1, 'AP'), "
                           "('APV-0001', 'U0002', 'SI-1002', '', '', ?, ?, '202401', 2, 'AP')"),
            db::Params{QDate(2024, 1, 10), m("10000"), QDate(2024, 1, 12), m("5000.50")});
  c.Execute(QStringLiteral("INSERT INTO APWTAX (Voucher, SeqNo, TaxCode, Gross, TaxRate, Amount) VALUES ('APV-0001', 1, 'WC160', ?, ?, ?)"),
            db::Params{m("15000"), db::Params::money(Currency::parse(QStringLiteral("0.01"))), m("150")});
  c.Execute(QStringLiteral("INSERT INTO CHECKS (CVNo, GLBank, CheckNo, ChkDate, Payee, Amount, BankID, Period) VALUES "
                           "('CV-0001', '1022', '000101', ?, ?, ?, 2, '202401'), ('CV-0002', '1022', '000102', ?, ?, ?, 2, '202401')"),
            db::Params{QDate(2024, 1, 20), payee, m("14850.50"), QDate(2024, 9, 30), payee, m("1234567.89")});
  db::Statement gl(c, QStringLiteral("INSERT INTO GL (Period, BatchType, Batch, DocDate, SeqNo, Code, Dept, Description, Debit, Credit) "
                                     "VALUES (?, ?, ?, ?, ?, ?, '', ?, ?, ?)"));
  for (int month = 1; month <= 3; ++month)
    for (int i = 1; i <= 30; ++i) {
      const QString period = QStringLiteral("20240%1").arg(month);
      const QString code = i % 3 == 0 ? QStringLiteral("1010") : i % 3 == 1 ? QStringLiteral("1015") : QStringLiteral("1021");
      const Currency amount = Currency(100 * i + month);
      gl.Execute(db::Params{period, QStringLiteral("JV"), QStringLiteral("JV-%1").arg(i), QDate(2024, month, 1 + i % 28), i, code,
                            QStringLiteral("Entry %1 of the month's journal for the hospital's books").arg(i),
                            db::Params::money(i % 2 ? amount : Currency()), db::Params::money(i % 2 ? Currency() : amount)});
    }
}

// Values as the printing procedures pass them, by parameter name; other
// parameters get a value of their type.
QVariant sampleValue(const QString& name, ParamType type) {
  static const QHash<QString, QString> known{
      {QStringLiteral("@Voucher1"), QStringLiteral("APV-0001")}, {QStringLiteral("@Voucher2"), QStringLiteral("CM-0001")},
      {QStringLiteral("@Check1"), QStringLiteral("000101")},     {QStringLiteral("@Check2"), QStringLiteral("000199")},
      {QStringLiteral("@BankID"), QStringLiteral("2")},          {QStringLiteral("@GLBank"), QStringLiteral("2")},
      {QStringLiteral("@Period1"), QStringLiteral("202401")},    {QStringLiteral("@Period2"), QStringLiteral("202403")},
      {QStringLiteral("@Period"), QStringLiteral("202401")},     {QStringLiteral("@Date1"), QStringLiteral("2024-01-01")},
      {QStringLiteral("@Date2"), QStringLiteral("2024-12-31")},  {QStringLiteral("@ReportDate1"), QStringLiteral("2024-01-01")},
      {QStringLiteral("@ReportDate2"), QStringLiteral("2024-12-31")}, {QStringLiteral("@Type"), QStringLiteral("1")},
      {QStringLiteral("StartPage"), QStringLiteral("3")},           {QStringLiteral("@Source"), QStringLiteral("APV")},
      {QStringLiteral("@Year"), QStringLiteral("2024")},            {QStringLiteral("@Quarter"), QStringLiteral("1")},
      // The statements' headings, which name their month.
      {QStringLiteral("ReportDate"), QStringLiteral("JANUARY 31, 2024")}, {QStringLiteral("MonthEnd"), QStringLiteral("January 2024")},
      {QStringLiteral("AsOfPrevious"), QStringLiteral("As of December 2023")}, {QStringLiteral("AsOf"), QStringLiteral("As of January 2024")},
      {QStringLiteral("@Year1"), QStringLiteral("2023")}, {QStringLiteral("@Year2"), QStringLiteral("2024")},
      {QStringLiteral("@Book"), QStringLiteral("JV")},
      // The hospital upload's kind (Cashier Collection).
      {QStringLiteral("@Kind"), QStringLiteral("4")}};
  if (known.contains(name)) return known.value(name);
  switch (type) {
    case ParamType::Number:
    case ParamType::Currency: return 1;
    case ParamType::Boolean: return false;
    case ParamType::Date:
    case ParamType::DateTime: return QDate(2024, 1, 31);
    case ParamType::Text: break;
  }
  return QStringLiteral("Sample %1").arg(name);
}

struct Layout {
  QString name;  // the file, or the guide's example by its title
  QString text;
};

// Every .rpt of the report folder, and every complete example of its guide
// (an indented block that starts with a "report" line and has bands).
QList<Layout> shippedLayouts() {
  QList<Layout> out;
  const QDir dir(QStringLiteral(ORV_REPORTS_DIR));
  for (const QString& f : dir.entryList({QStringLiteral("*.rpt")}, QDir::Files, QDir::Name)) {
    QFile file(dir.filePath(f));
    if (file.open(QIODevice::ReadOnly)) out << Layout{f, QString::fromUtf8(file.readAll())};
  }
  QFile guide(dir.filePath(QStringLiteral("README.md")));
  if (!guide.open(QIODevice::ReadOnly)) return out;
  const QStringList lines = QString::fromUtf8(guide.readAll()).split(u'\n');
  for (int i = 0; i < lines.size(); ++i) {
    if (!lines[i].startsWith(QLatin1String("    report \""))) continue;
    QStringList block;
    int j = i;
    for (; j < lines.size() && (lines[j].startsWith(QLatin1String("    ")) || lines[j].trimmed().isEmpty()); ++j)
      block << lines[j].mid(4);
    const QString text = block.join(u'\n');
    if (text.contains(QLatin1String("\nband ")))  // a whole file, not a fragment of one
      out << Layout{QStringLiteral("README.md line %1 (%2)").arg(i + 1).arg(lines[i].trimmed()), text};
    i = j - 1;
  }
  return out;
}

// Runs a report's and each sub-report's query once, with the sample values.
void runQueries(db::Connection& c, Report& r) {
  const ReportDefinition& d = r.definition();
  if (d.data.kind == DataDef::Sql) {
    QString sql = d.data.sql;
    sql.replace(QLatin1String("{db}"), schemaOf(c, QStringLiteral("ACCOUNTING")));
    db::Params p;
    for (const QString& n : d.data.sqlParams) p.add(r.parameterValue(n));
    c.ForEachRow(sql, p, [](const QStringList&, const db::Row&) { return false; });
  }
}

void fill(Report& r) {
  for (int i = 0; i < r.parameterCount(); ++i) r.setParameterValue(i, sampleValue(r.parameterName(i), r.parameterType(i)));
}

// A shipped layout read from the report folder.
Report shippedReport(const char* file) {
  QFile f(QStringLiteral(ORV_REPORTS_DIR "/") + QString::fromLatin1(file));
  if (!f.open(QIODevice::ReadOnly)) throw AppError(1, QStringLiteral("test"), QStringLiteral("no %1").arg(f.fileName()));
  return Report(parseReport(QString::fromUtf8(f.readAll()), QString::fromLatin1(file)));
}

// The rows of the bank check layout's query: the check numbers it prints.
QStringList checksPrinted(db::Connection& c, const QString& from, const QString& to) {
  Report r = shippedReport("ChkPrinting_Bank.rpt");
  r.setParameterValue(QStringLiteral("@BankID"), QStringLiteral("5"));
  r.setParameterValue(QStringLiteral("@Check1"), from);
  r.setParameterValue(QStringLiteral("@Check2"), to);
  QString sql = r.definition().data.sql;
  sql.replace(QLatin1String("{db}"), schemaOf(c, QStringLiteral("ACCOUNTING")));
  db::Params p;
  for (const QString& n : r.definition().data.sqlParams) p.add(r.parameterValue(n));
  QStringList out;
  c.ForEachRow(sql, p, [&](const QStringList&, const db::Row& row) {
    out << row.value(0).toString();
    return true;
  });
  return out;
}

}  // namespace

// Every layout shipped in the report folder and every example of its guide:
// read, its queries run against the real tables, laid out on the demo
// hospital and written to PDF, on both engines.
class ShippedLayoutsTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void everyLayoutRuns();
  void checkRangesByValue_data();
  void checkRangesByValue();
  void withholdingTaxBaseIsWithoutVat();
};

void ShippedLayoutsTest::everyLayoutRuns() {
  const QList<Layout> layouts = shippedLayouts();
  QVERIFY(layouts.size() >= 6);  // the check file and the guide's five examples at least
  TestDatabase db(TestDatabase::Demo);
  seedDocuments(db.conn());
  QTemporaryDir dir;
  for (const Layout& l : layouts) {
    try {
      Report r(parseReport(l.text, l.name));
      fill(r);
      r.setPrintStamp(QStringLiteral("Printed by: Ana Cruz; Print date: 3/31/2024 9:15:00 AM; HALVEX 8.0"));
      runQueries(db.conn(), r);
      for (const auto& sub : r.definition().subreports) {
        Report* s = r.openSubreport(sub->name);
        fill(*s);
        runQueries(db.conn(), *s);
      }
      const Document doc = layoutReport(r, db.conn());
      QVERIFY2(doc.pageCount() >= 1, qPrintable(l.name));
      QVERIFY2(!doc.pageText(0).isEmpty(), qPrintable(l.name));
      // No count printed against the word after it ("7lines").
      for (int page = 0; page < doc.pageCount(); ++page) {
        const QStringList joined = test::runTogether(doc, page);
        QVERIFY2(joined.isEmpty(), qPrintable(l.name + QStringLiteral(": ") + joined.join(QStringLiteral(", "))));
      }
      renderPdf(doc, dir.filePath(QStringLiteral("layout.pdf")));
    } catch (const AppError& e) {
      QFAIL(qPrintable(l.name + QStringLiteral(": ") + e.description()));
    }
  }
}

void ShippedLayoutsTest::checkRangesByValue_data() {
  QTest::addColumn<QString>("from");
  QTest::addColumn<QString>("to");
  QTest::addColumn<QStringList>("printed");
  QTest::newRow("998 to 1002") << "998" << "1002" << QStringList{"998", "0999", "1000", "1001", "1002"};
  QTest::newRow("999999 to 1000000") << "999999" << "1000000" << QStringList{"999999", "1000000"};
  QTest::newRow("with leading zeros") << "000998" << "0999" << QStringList{"998", "0999"};
  QTest::newRow("one number") << "1000001" << "1000001" << QStringList{"1000001"};
  QTest::newRow("reversed") << "1002" << "998" << QStringList{};
}

// The check layout prints the checks whose numbers' values lie in the
// range, in that order, across a change in the count of digits (where the
// texts' order differs), and no number with a letter.
void ShippedLayoutsTest::checkRangesByValue() {
  QFETCH(QString, from);
  QFETCH(QString, to);
  QFETCH(QStringList, printed);
  TestDatabase db(TestDatabase::Demo);
  db::Statement insert(db.conn(), QStringLiteral("INSERT INTO CHECKS (CVNo, GLBank, CheckNo, ChkDate, Payee, Amount, "
                                                 "BankID, Period, Cancelled) VALUES (?, '1022', ?, ?, 'P', ?, 5, '202401', ?)"));
  int n = 0;
  for (const char* no : {"997", "998", "0999", "1000", "1001", "1002", "1003", "100A", "999998", "999999", "1000000",
                         "1000001", "9999999"})
    insert.Execute(db::Params{QStringLiteral("CV-%1").arg(++n), QString::fromLatin1(no), QDate(2024, 1, 20),
                              db::Params::money(Currency(100)), 0});
  insert.Execute(db::Params{QStringLiteral("CV-X"), QStringLiteral("1000"), QDate(2024, 1, 20),
                            db::Params::money(Currency(100)), 1});  // cancelled
  QCOMPARE(checksPrinted(db.conn(), from, to), printed);
}

// A voucher line of 1,120.00 with 12 % VAT and 1 % withheld: the tax
// (10.00) is computed on 1,000.00, which every withholding layout shows as
// the tax base, in its lines and its totals.
void ShippedLayoutsTest::withholdingTaxBaseIsWithoutVat() {
  TestDatabase db(TestDatabase::Demo);
  auto& c = db.conn();
  auto m = [](const char* a) { return db::Params::money(Currency::parse(QString::fromLatin1(a))); };
  c.Execute(QStringLiteral("INSERT INTO AP (Voucher, VendorID, VoucherDate, Amount, Period, Cancelled) "
                           "VALUES ('APV-W1', 'S0001', ?, ?, '202405', 0)"),
            db::Params{QDate(2024, 5, 10), m("1110")});
  c.Execute(QStringLiteral("INSERT INTO INVOICE (APVoucher, VendorID, Invoice, PO, RR, InvDate, Amount, AmountVAT, "
                           "Period, SeqNo, Source) VALUES ('APV-W1', 'S0001', 'SI-1', '', '', ?, ?, ?, '202405', 1, 'AP')"),
            db::Params{QDate(2024, 5, 9), m("1120"), m("120")});
  c.Execute(QStringLiteral("INSERT INTO APWTAX (Voucher, SeqNo, TaxCode, Gross, TaxRate, Amount) "
                           "VALUES ('APV-W1', 1, 'WC158', ?, 10000, ?)"),
            db::Params{m("1120"), m("10")});
  for (const char* file : {"APWTaxPur.rpt", "APWTaxRep.rpt"}) {
    Report r = shippedReport(file);
    r.setParameterValue(QStringLiteral("HospitalName"), QStringLiteral("Hospital"));
    r.setParameterValue(QStringLiteral("@Period"), QStringLiteral("202405"));
    r.setParameterValue(QStringLiteral("@Rate"), QStringLiteral("1"));
    const QString page = layoutReport(r, c).pageText(0);
    QVERIFY2(page.count(QStringLiteral("1,000.00")) >= 4, qPrintable(page));  // the line and three totals
    QVERIFY2(page.contains(QStringLiteral("10.00")), qPrintable(page));
    QVERIFY2(!page.contains(QStringLiteral("1,120.00")), qPrintable(page));
  }
}

ORV_TEST_CLASS(ShippedLayoutsTest)
#include "tst_shipped.moc"
