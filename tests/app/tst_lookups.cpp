/*
 * Runs the look-up functions for account titles, names, payments, tax accounts and schema objects,
 * and the user access rights, against a seeded test database and compares their answers. The
 * look-up cases are table rows that name a procedure; call() picks the function and turns its
 * result into text, so one expected column fits them all. These rows share one fixture, while the
 * tests that change data or schema build their own. The program connection and WTax are
 * process-wide, so a fixture must be set up before a look-up runs, and its end leaves the
 * connection null.
 */
#include <QtTest>

#include "TestDb.h"
#include "TestMain.h"
#include "app/clsParameters.h"
#include "app/clsUserAccess.h"
#include "app/modLookups.h"
#include "app/module1.h"
#include "platform/runtime/AppError.h"

using namespace orv;
using namespace orv::app;
using db::Params;

namespace {

// A chart, a cost center, payees, users, a tax code and the payments of
// one voucher through every kind of paying document.
struct LookupsFixture {
  // The member shares its name with the namespace, but db::setDBConnection still finds the
  // namespace, because lookup before :: passes over objects.
  test::TestDatabase db{test::TestDatabase::Schema};
  LookupsFixture() {
    db::setDBConnection(&db.conn());
    // 2150 appears in no WTAXCODE row below, so an answer that involves it can come only from this
    // global.
    WTax = QStringLiteral("2150");
    auto& c = db.conn();
    c.Execute(QStringLiteral("INSERT INTO ACCTCODE (Code, Description) VALUES ('5010', 'Salaries and Wages'), "
                             "('2150', 'Withholding Tax Payable')"));
    c.Execute(QStringLiteral("INSERT INTO CSTCTR (CstCtr, Description) VALUES ('ADM', 'Administration')"));
    c.Execute(QStringLiteral("INSERT INTO VEND (VendorID, Company) VALUES ('V001', 'ACME Medical Supply'), "
                             "('V002', NULL)"));
    // The three middle names cover three paths: a real one gives an initial, NULL gives nothing,
    // and a single blank counts as a name.
    c.Execute(QStringLiteral("INSERT INTO PASSWORD.tbPasswordMain (EmployeeID, FirstName, MiddleName, LastName) "
                             "VALUES ('E0001', 'CARMEN', 'reyes', 'VILLANUEVA'), ('E0003', 'JUAN', NULL, 'DELA CRUZ'),"
                             " ('E0004', 'ana', ' ', 'LIM')"));
    // WC158 has an account of its own; the empty GLCode of WC160 forces the fallback to WTax.
    c.Execute(QStringLiteral("INSERT INTO WTAXCODE (TaxCode, TaxDesc, GLCode) VALUES ('WC158', 'Goods', '2160'), "
                             "('WC160', 'Services', '')"));
    c.Execute(QStringLiteral("INSERT INTO CDB (CVNo, Cancelled) VALUES ('CV1', 0), ('CV2', 1)"));
    c.Execute(QStringLiteral("INSERT INTO JV (Batch, Cancelled) VALUES ('B1', 0), ('B2', 1)"));
    c.Execute(QStringLiteral("INSERT INTO AR (Batch) VALUES ('A1')"));
    // The payments that count are 1000.00 + 200.5 + 30.0001 = 1230.5001. CV2 (500.00) and B2
    // (70.00) belong to cancelled documents, and R9 (40.00) has no CRB row.
    const struct {
      const char *cv, *series, *amount;
    } links[] = {{"CV1", "CD", "1000.00"}, {"CV2", "CD", "500.00"}, {"B1", "JV", "200.5"},
                 {"B2", "JV", "70.00"},    {"A1", "AR", "30.0001"}, {"R9", "CR", "40.00"}};
    for (const auto& l : links)
      c.Execute(QStringLiteral("INSERT INTO APCDB (CVNo, CVSeries, APVoucher, Amount) VALUES (?, ?, 'APV-1', ?)"),
                Params{QString::fromLatin1(l.cv), QString::fromLatin1(l.series),
                       Params::money(Currency::parse(QString::fromLatin1(l.amount)))});
  }
  // Runs before the member database is destroyed, so the program connection never points at a
  // closed one. It clears the pointer even when another fixture is still alive.
  ~LookupsFixture() { db::setDBConnection(nullptr); }
};

// Dispatches by name so that a data row can hold plain strings. Procedures with one argument
// ignore b.
QString call(const QString& procedure, const QString& a, const QString& b) {
  if (procedure == QStringLiteral("GetAcctName")) return GetAcctName(a, b);
  if (procedure == QStringLiteral("GetEmployeeName")) return GetEmployeeName(a);
  if (procedure == QStringLiteral("GetVendorName")) return GetVendorName(a);
  if (procedure == QStringLiteral("GetCodeAndDescription")) return GetCodeAndDescription(a, b);
  // Two decimals are fixed and the rest show only when present, so zero reads 0.00 while 1230.5001
  // keeps its four.
  if (procedure == QStringLiteral("GetAPVPaid")) return GetAPVPaid(a).format(QStringLiteral("0.00########"));
  if (procedure == QStringLiteral("IsTaxAccount")) return IsTaxAccount(a) ? QStringLiteral("True") : QStringLiteral("False");
  if (procedure == QStringLiteral("GetGLCodeByTaxCode")) return GetGLCodeByTaxCode(a);
  if (procedure == QStringLiteral("TableExists"))
    return TableExists(DBConnection(), a) ? QStringLiteral("True") : QStringLiteral("False");
  if (procedure == QStringLiteral("ColumnExists"))
    return ColumnExists(DBConnection(), a, b) ? QStringLiteral("True") : QStringLiteral("False");
  // Aborts the run, so a misspelt procedure in a row can't pass as an empty result.
  qFatal("unknown procedure");
}

}  // namespace

class TestLookups : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  // Drops the shared database after the last test function instead of leaving it to the destructor
  // of the test object.
  void cleanupTestCase() { shared_.reset(); }
  void lookups_data();
  void lookups();
  void taxCodeAccountWithSeveralTaxCodes();
  void taxAccountWithoutGLCodeColumn();
  void failingStatementCarriesLocation();
  void userAccessKeepsOrderAndCase();

 private:
  // Made by the first look-up row that runs, so a run of the other tests alone doesn't build it.
  std::unique_ptr<LookupsFixture> shared_;
};

// The column names must match the QFETCH names in lookups(), which finds its values by them.
void TestLookups::lookups_data() {
  QTest::addColumn<QString>("procedure");
  QTest::addColumn<QString>("a");
  QTest::addColumn<QString>("b");
  QTest::addColumn<QString>("expected");
  auto row = [](const char* name, const char* p, const char* a, const char* b, const char* e) {
    QTest::newRow(name) << QString::fromLatin1(p) << QString::fromLatin1(a) << QString::fromLatin1(b)
                        << QString::fromUtf8(e);
  };
  row("title", "GetAcctName", "5010", "", "Salaries and Wages");
  row("title, spaces around the code", "GetAcctName", "  5010 ", "", "Salaries and Wages");
  row("title with cost center", "GetAcctName", "5010", " ADM", "Salaries and Wages - Administration");
  row("title of unknown account", "GetAcctName", "9999", "", "");
  row("employee with middle initial", "GetEmployeeName", "E0001", "", "Carmen R. Villanueva");
  row("employee without middle name", "GetEmployeeName", "E0003", "", "Juan Dela Cruz");
  // The blank stands where the initial would, which gives two spaces before the full stop.
  row("employee with blank middle name", "GetEmployeeName", "E0004", "", "Ana  . Lim");
  row("unknown employee", "GetEmployeeName", "E9999", "", "");
  row("payee", "GetVendorName", " V001 ", "", "ACME Medical Supply");
  row("payee without a name", "GetVendorName", "V002", "", "");
  // An unknown payee comes back as a message in the result, not as an empty string; a blank ID and
  // a payee with a NULL name give the empty string.
  row("unknown payee", "GetVendorName", "V999", "", "Vendor ID not found!");
  row("no payee typed", "GetVendorName", "  ", "", "");
  row("code and title, kind in small letters", "GetCodeAndDescription", "5010", "acct",
      "5010 - Salaries and Wages");
  row("other kind", "GetCodeAndDescription", "5010", "ACCOUNT", "");
  // Live check voucher, JV and AR batch count; a cancelled CV or JV and a
  // CR batch that does not exist do not.
  row("paid through live documents only", "GetAPVPaid", "APV-1", "", "1230.5001");
  row("trailing blanks cut", "GetAPVPaid", "APV-1   ", "", "1230.5001");
  row("nothing paid", "GetAPVPaid", "APV-2", "", "0.00");
  row("withholding-tax account", "IsTaxAccount", "2150", "", "True");
  // 2160 is not WTax; it counts because WC158 names it as its GLCode.
  row("account of a tax code", "IsTaxAccount", "2160", "", "True");
  row("other account", "IsTaxAccount", "5010", "", "False");
  // WC158 has 2160 of its own, yet without ENABLEMULTIPLETAXCODES the answer is WTax.
  row("tax code, one tax code in use", "GetGLCodeByTaxCode", "WC158", "", "2150");
  row("unlisted tax code", "GetGLCodeByTaxCode", "XX", "", "2150");
  row("table", "TableExists", "CardLink", "", "True");
  row("view", "TableExists", "vwVENDOR", "", "True");
  row("sibling table", "TableExists", "PASSWORD.tbPasswordMain", "", "True");
  row("no such table", "TableExists", "NoSuchTable", "", "False");
  row("column", "ColumnExists", "WTAXCODE", "GLCODE", "True");
  row("no such column", "ColumnExists", "WTAXCODE", "NoSuchColumn", "False");
}

// The look-ups only read: one database serves every case.
void TestLookups::lookups() {
  QFETCH(QString, procedure);
  QFETCH(QString, a);
  QFETCH(QString, b);
  QFETCH(QString, expected);
  if (!shared_) shared_ = std::make_unique<LookupsFixture>();
  // Set again for each row, since both values are process-wide and the end of any other fixture
  // leaves the connection null.
  db::setDBConnection(&shared_->db.conn());
  WTax = QStringLiteral("2150");
  QCOMPARE(call(procedure, a, b), expected);
}

void TestLookups::taxCodeAccountWithSeveralTaxCodes() {
  LookupsFixture f;
  f.db->Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue, Client) VALUES ('ENABLEMULTIPLETAXCODES', 'Y', '')"));
  // Settings are read from the table into memory, so the row has to be there before this call.
  Parameters().LoadParameters();
  QCOMPARE(GetGLCodeByTaxCode(QStringLiteral("WC158")), QStringLiteral("2160"));
  QCOMPARE(GetGLCodeByTaxCode(QStringLiteral("WC160")), QStringLiteral("2150"));  // none of its own
  // The loaded settings outlive the fixture. The table is emptied and read again while the
  // connection still stands, so that later tests don't see several tax codes enabled.
  f.db->Execute(QStringLiteral("DELETE FROM PARAMETERS"));
  Parameters().LoadParameters();
}

// Without the column IsTaxAccount must fall back on WTax alone and raise no error: 2160, a tax
// account in the shared rows, no longer is one.
void TestLookups::taxAccountWithoutGLCodeColumn() {
  LookupsFixture f;
  f.db->Execute(QStringLiteral("ALTER TABLE WTAXCODE DROP COLUMN GLCode"));
  QVERIFY(IsTaxAccount(QStringLiteral("2150")));
  QVERIFY(!IsTaxAccount(QStringLiteral("2160")));
}

void TestLookups::failingStatementCarriesLocation() {
  LookupsFixture f;
  f.db->Execute(QStringLiteral("DROP VIEW vwVENDOR"));
  f.db->Execute(QStringLiteral("DROP TABLE VEND"));
  try {
    GetVendorName(QStringLiteral("V001"));
    // QFAIL returns from the function and throws nothing, so the handler below sees only errors
    // from the look-up.
    QFAIL("no error raised");
  } catch (const AppError& e) {
    // The error arrives with the common rethrow number, the procedure as its source and the place
    // added to its text. The line number itself is left out of the comparison, so edits to the
    // procedure don't break the test.
    QCOMPARE(e.number(), kRethrowNumber);
    QCOMPARE(e.source(), QStringLiteral("Orvanta.module1.GetVendorName"));
    QVERIFY(e.description().contains(QStringLiteral("\r\nin Orvanta.module1.GetVendorName at line ")));
  }
}

// Rights come back in the list's order; the first row of an id decides;
// ids compare with case.
void TestLookups::userAccessKeepsOrderAndCase() {
  LookupsFixture f;
  clsUserAccess access;
  QVERIFY(!access.CanAccess(QStringLiteral("AP")));  // before any load
  access.LoadSettings(QStringLiteral("E0001"));
  QVERIFY(access.Rights().isEmpty());
  // The rows go in as GL, AP, OLD but are expected back as AP, GL, OLD, so insertion order doesn't
  // decide. The E0002 row must stay out of the three rights of E0001.
  f.db->Execute(QStringLiteral("INSERT INTO ACCESS (UserID, AccessID, CanAccess) VALUES "
                               "('E0001', 'GL', 0), ('E0001', 'AP', 1), ('E0001', 'OLD', 1), ('E0002', 'GL', 1)"));
  access.LoadSettings(QStringLiteral("E0001"));
  QCOMPARE(access.Rights().size(), 3);
  QCOMPARE(access.Rights().at(0).first, QStringLiteral("AP"));
  QCOMPARE(access.Rights().at(1).first, QStringLiteral("GL"));
  QCOMPARE(access.Rights().at(2).first, QStringLiteral("OLD"));  // not in the list: last
  QVERIFY(access.CanAccess(QStringLiteral("AP")));
  QVERIFY(!access.CanAccess(QStringLiteral("ap")));
  // GL is held with CanAccess 0 and CDB has no row at all; both mean no access.
  QVERIFY(!access.CanAccess(QStringLiteral("GL")));
  QVERIFY(!access.CanAccess(QStringLiteral("CDB")));
  access.LoadSettings(QStringLiteral("E0002"));  // replaces what was held
  QVERIFY(!access.CanAccess(QStringLiteral("AP")));
  QVERIFY(access.CanAccess(QStringLiteral("GL")));
}

ORV_TEST_CLASS(TestLookups)
#include "tst_lookups.moc"
