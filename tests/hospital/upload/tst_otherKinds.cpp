// The discharge, payroll, stock issuance, cost of sales, readers' fee,
// depreciation and bank deposit uploads on small fixtures: where each
// line's account and department come from, what the checks name, and the
// kinds' own rules.
#include <QtTest>

#include "TestMain.h"
#include "UploadFixture.h"
#include "books/journal/JournalSave.h"
#include "database/Schema.h"
#include "hospital/upload/data/UploadData.h"

using namespace orv;
using test::UploadFixture;

namespace {

// The staged lines of a kind: account, department, debit, credit
// (ten-thousandths), in line order.
QStringList lines(UploadFixture& f, const QString& kind) {
  return f.rows(QStringLiteral("SELECT AccountCode, CostingCode, Debit, Credit FROM tbUploadData WHERE UploadKind = ? "
                               "ORDER BY SeqNo"),
                {kind});
}

QStringList missing(UploadFixture& f, int kind, const QDate& day) {
  QStringList out;
  const db::Recordset rs = hospital::upload::missingCodes(f.c(), kind, day);
  for (const db::Row& r : rs.Rows()) out << r[1].toString() + u'|' + r[0].toString();
  return out;
}

void bill(UploadFixture& f, const QString& id, int line, const QString& arCode, const QString& company,
          const QString& amount) {
  f.c().Execute(QStringLiteral("INSERT INTO BILLING.tbPatientBill (IDNum, LineNo, ARCode, AccountNum, Amount) VALUES "
                               "(?, ?, ?, ?, ?)"),
                {id, line, arCode, company, db::Params::money(Currency::parse(amount))});
}

}  // namespace

class TestUploadOtherKinds : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }

  // Discharges: a company's share to its AR account, else its business
  // class's; a discount to its AR code's debit account with that account's
  // default department; the patient's share to the discharge account; an
  // admission whose parts fall short keeps its difference until it is
  // recomputed, and a recompute twice changes nothing.
  void discharges() {
    UploadFixture f;
    f.setting("DISCHARGECODE", "1031");
    f.c().Execute(QStringLiteral("UPDATE ACCTCODE SET DefaultDept = 'BILL' WHERE Code = '5910'"));
    f.c().Execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoCompany (AccountNum, Company, ARGL, Status) VALUES "
                                 "('C1', 'MAXICARE', '1033', 'A'), ('C2', 'INTELLICARE', '', 'A')"));
    f.c().Execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoARCode (ARCode, ARDescription, DebitCode) VALUES "
                                 "('SD', 'SENIOR CITIZEN', '5910'), ('XX', 'UNLINKED', '')"));
    f.c().Execute(QStringLiteral("DELETE FROM tbVUNO_Acct_CodeLink WHERE PCode = 'HMO'"));
    f.c().Execute(QStringLiteral("INSERT INTO tbVUNO_Acct_CodeLink (PCode, ACode) VALUES ('HMO', '1032')"));
    f.c().Execute(QStringLiteral("UPDATE BILLING.tbPatient SET DcrDate = ?, CompanyClassID = 'HMO' WHERE IDNum IN "
                                 "('9001', 'OPD-9')"),
                  {QDateTime(f.day, QTime(15, 30))});
    f.charge("CS1", 1, "9001", "RB", "", "1000.00", f.day.addDays(-2));
    f.charge("CS2", 1, "OPD-9", "LB", "", "800.00", f.day);
    bill(f, "9001", 1, "", "C1", "600.00");
    bill(f, "9001", 2, "SD", "", "100.00");
    bill(f, "9001", 3, "", "", "300.00");
    bill(f, "OPD-9", 1, "", "C2", "500.00");  // class link; 300.00 short
    f.bookCharges({f.day.addDays(-2), f.day});
    f.extract(2);
    QCOMPARE(lines(f, "2"), (QStringList{"1030||0|10000000", "1033||6000000|0", "5910|BILL|1000000|0",
                                         "1031||3000000|0", "1030||0|8000000", "1032||5000000|0"}));
    QVERIFY(missing(f, 2, f.day).isEmpty());
    const db::Recordset incomplete = f.c().Call(QStringLiteral("sp_DischargesUpload_IncompleteData"));
    QCOMPARE(incomplete.RecordCount(), 1);
    QCOMPARE(incomplete.Text(QStringLiteral("IDNum")), QString("OPD-9"));
    QCOMPARE(incomplete.Text(QStringLiteral("PatientName")), QString("O'NEIL, ROSE"));
    for (int twice = 0; twice < 2; ++twice)
      f.c().Call(QStringLiteral("BILLING..sp_VUNO_RecomputeOutPatient"), {QStringLiteral("OPD-9")});
    QCOMPARE(f.rows("SELECT LineNo, Amount FROM BILLING.tbPatientBill WHERE IDNum = 'OPD-9' ORDER BY 1"),
             (QStringList{"1|5000000", "2|3000000"}));
    QVERIFY(UploadFixture::refusal([&] {
              f.c().Call(QStringLiteral("BILLING..sp_VUNO_RecomputeInPatient"), {QStringLiteral("OPD-9")});
            }).contains("not an in-patient admission"));
    f.extract(2);
    QCOMPARE(f.c().Call(QStringLiteral("sp_DischargesUpload_IncompleteData")).RecordCount(), 0);
    // An AR code without its debit account, and a discount account that
    // needs a department and has none, are named.
    f.c().Execute(QStringLiteral("UPDATE ACCTCODE SET DefaultDept = '' WHERE Code = '5910'"));
    bill(f, "9001", 4, "XX", "", "0.01");
    f.extract(2);
    QCOMPARE(missing(f, 2, f.day),
             (QStringList{"5910|Account 5910 (Senior Citizen and PWD Discounts) needs a department and has no default "
                          "department",
                          "XX|AR code XX has no debit account"}));
    QVERIFY(UploadFixture::refusal([&] { f.post(2, false); }).startsWith("Hospital code 5910 has no account link"));
  }

  // A charge slip's lines of the day are rounded as one document (two lines
  // of 26.665: 26.67 and 26.66), and the discharge credits the admission
  // with its slips as the daily charges booked them: slips of 26.665,
  // 26.665 and 2 × 26.665 (106.66 in all) book 106.67 on either side, the
  // patient's share recomputed takes that, and the AR closing account of
  // the day nets to zero.
  void chargeSlipsAsTheDischargeCreditsThem() {
    UploadFixture f;
    f.setting("DISCHARGECODE", "1031");
    f.c().Execute(QStringLiteral("UPDATE BILLING.tbPatient SET DcrDate = ? WHERE IDNum = '9001'"),
                  {QDateTime(f.day, QTime(15, 30))});
    f.charge("CS1", 1, "9001", "RB", "", "26.665");
    f.charge("CS2", 1, "9001", "RB", "", "26.665");
    f.charge("CS3", 1, "9001", "LB", "", "26.665");
    f.charge("CS3", 2, "9001", "LB", "", "26.665");
    bill(f, "9001", 1, "", "", "106.66");
    f.extract(1);
    QCOMPARE(f.rows("SELECT Debit FROM tbUploadData WHERE UploadKind = '1' AND Debit <> 0 ORDER BY SeqNo"),
             (QStringList{"266700", "266700", "266700", "266600"}));
    QVERIFY(!f.post(1, false).batch.isEmpty());
    f.extract(2);
    QCOMPARE(f.c().Call(QStringLiteral("sp_DischargesUpload_IncompleteData")).RecordCount(), 1);
    f.c().Call(QStringLiteral("BILLING..sp_VUNO_RecomputeInPatient"), {QStringLiteral("9001")});
    QCOMPARE(f.one("SELECT Amount FROM BILLING.tbPatientBill WHERE IDNum = '9001'"), QString("1066700"));
    QVERIFY(!f.post(2).batch.isEmpty());
    QCOMPARE(f.one("SELECT CAST(SUM(d.Debit) - SUM(d.Credit) AS BIGINT) FROM ARDT d JOIN AR h ON h.Batch = d.Batch "
                   "WHERE h.BatchDate = ? AND h.Cancelled = 0 AND d.Code = '1030'",
                   {f.day}),
             QString("0"));
  }

  // Only a slip with a fraction of a centavo is rounded along its lines: a
  // slip of whole centavos books each line as it stands, and a whole line
  // after a half centavo takes what the running total leaves (10.005,
  // -20.00, 10.005 book 10.01, -20.01, 10.01), a slip's code one whatever
  // its case.
  void chargeSlipsOfWholeCentavosBesideHalfOnes() {
    UploadFixture f;
    f.charge("CS4", 1, "OPD-9", "LB", "", "10.005");
    f.charge("CS5", 1, "OPD-9", "RB", "", "12.34");
    f.charge("cs4", 2, "OPD-9", "LB", "", "-20.00");
    f.charge("CS4", 3, "OPD-9", "LB", "", "10.005");
    f.charge("CS5", 2, "OPD-9", "RB", "", "0.01");
    f.extract(1);
    QStringList debits = f.rows(
        "SELECT RefNum || ':' || SourcePart || ':' || Debit FROM tbUploadData WHERE UploadKind = '1' AND Tag = 'AR'");
    debits.sort(Qt::CaseInsensitive);
    QCOMPARE(debits, (QStringList{"CS4:1:100100", "cs4:2:-200100", "CS4:3:100100", "CS5:1:123400", "CS5:2:100"}));
    QCOMPARE(UploadFixture::refusal([&] { f.post(1, false); }), QString());
  }

  // A payment on account (a receipt without items) relieves the account
  // that holds what it pays, and a receipt taken back puts it back there: a
  // company's payment its company's account; the patient's, before the
  // discharge day the AR closing account, from it on the discharge account.
  // The discharge moves what the patient paid before it with the patient's
  // share. A receipt with items pays no receivable. Each receivable account
  // is what is owed on it at the end of every day, and "A/R Patients" over
  // the days leaves what the books' receivable lines leave: the test sums
  // the books' lines itself.
  void paymentsOnAccountRelieveTheirReceivable() {
    UploadFixture f;
    f.setting("DISCHARGECODE", "1031");
    f.c().Execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoCompany (AccountNum, Company, ARGL, Status) VALUES "
                                 "('C1', 'MAXICARE', '1033', 'A')"));
    f.c().Execute(QStringLiteral("UPDATE BILLING.tbPatient SET DcrDate = ? WHERE IDNum = '9001'"),
                  {QDateTime(f.day, QTime(15, 30))});
    f.charge("CS1", 1, "9001", "RB", "", "1000.00", f.day.addDays(-2));
    f.c().Execute(QStringLiteral("UPDATE ACCTCODE SET DefaultDept = 'BILL' WHERE Code = '5910'"));
    f.c().Execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoARCode (ARCode, ARDescription, DebitCode) VALUES "
                                 "('SD', 'SENIOR CITIZEN', '5910')"));
    bill(f, "9001", 1, "", "C1", "600.00");
    bill(f, "9001", 2, "SD", "", "100.00");
    bill(f, "9001", 3, "", "", "300.00");
    // Receipts: number, day (from the discharge day), amount, company, with
    // an item.
    const struct {
      const char* no;
      int on;
      const char* amount;
      const char* company;
      bool item;
    } receipts[] = {{"R1", -1, "150.00", "", false},
                    {"R2", 1, "150.00", "", false},
                    {"R3", 1, "600.00", "C1", false},
                    {"R4", 1, "75.00", "", true}};
    for (const auto& r : receipts) {
      const qint64 amount = Currency::parse(QString::fromLatin1(r.amount)).raw();
      f.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCashReceipt (ORNo, TransDate, Status, PaymentFor, IDNum, "
                                   "CashAmount, Amount, AccountNum) VALUES (?, ?, 'A', 'HOSP', '9001', ?, ?, ?)"),
                    {QString::fromLatin1(r.no), f.day.addDays(r.on), amount, amount, QString::fromLatin1(r.company)});
      if (r.item) f.receiptItem(QString::fromLatin1(r.no), 1, "LB", "", QString::fromLatin1(r.amount));
    }
    // Each receivable account's balance (not zero) at the end of a day, of
    // the AR and CR books' lines from the first day on.
    const auto owed = [&](const QDate& d) {
      return f.rows("SELECT Code, CAST(SUM(Debit) - SUM(Credit) AS BIGINT) FROM (SELECT l.Code, l.Debit, l.Credit FROM "
                    "ARDT l JOIN AR h ON h.Batch = l.Batch WHERE h.Cancelled = 0 AND h.BatchDate >= ? AND "
                    "h.BatchDate <= ? UNION ALL SELECT l.Code, l.Debit, l.Credit FROM CRBDT l JOIN CRB h ON h.Batch = "
                    "l.Batch WHERE h.Cancelled = 0 AND h.BatchDate >= ? AND h.BatchDate <= ?) x WHERE Code IN "
                    "('1030', '1031', '1033') GROUP BY Code HAVING SUM(Debit) <> SUM(Credit) ORDER BY Code",
                    {f.day.addDays(-2), d, f.day.addDays(-2), d});
    };
    QVERIFY(!f.post(1, true, f.day.addDays(-2)).batch.isEmpty());
    QCOMPARE(owed(f.day.addDays(-2)), QStringList{"1030|10000000"});
    QVERIFY(!f.post(4, true, f.day.addDays(-1)).batch.isEmpty());
    QCOMPARE(owed(f.day.addDays(-1)), QStringList{"1030|8500000"});
    QVERIFY(!f.post(2).batch.isEmpty());
    QCOMPARE(owed(f.day), (QStringList{"1031|1500000", "1033|6000000"}));
    QVERIFY(!f.post(4, true, f.day.addDays(1)).batch.isEmpty());
    QCOMPARE(owed(f.day.addDays(1)), QStringList{});
    // R2 cancelled the next day: taken back into what the patient owes.
    f.c().Execute(QStringLiteral("UPDATE BILLING.tbCashReceipt SET Status = 'C', CancelDate = ? WHERE ORNo = 'R2'"),
                  {f.day.addDays(2)});
    QVERIFY(!f.post(4, true, f.day.addDays(2)).batch.isEmpty());
    QCOMPARE(owed(f.day.addDays(2)), QStringList{"1031|1500000"});
    const db::Recordset report = f.c().Call(
        QStringLiteral("sp_Report_ARPatients"), {dates::isoDate(f.day.addDays(-2)), dates::isoDate(f.day.addDays(2))});
    qint64 receivable = 0;
    for (const QString& account : owed(f.day.addDays(2))) receivable += account.section(u'|', 1).toLongLong();
    QCOMPARE(report.Text("IDNum") + "|" + report.Money("Payments").format(), QString("9001|750.00"));
    QCOMPARE(report.Money("Balance").raw(), receivable);
  }

  // Payroll: earnings debit, deductions credit, each by its department
  // rule; each department's net pay to the payroll account; a code without
  // a link named; a blank payroll account refused.
  void payroll() {
    UploadFixture f;
    const QDate payday(f.day.year(), f.day.month(), 15);
    f.c().Execute(QStringLiteral("DELETE FROM PAYROLL.tbPayrollSummary"));  // the demo's payrolls
    f.c().Execute(QStringLiteral("INSERT INTO PAYROLL.tbPayrollCode (ppCode, pDescription) VALUES ('XBASIC', 'BASIC "
                                 "PAY'), ('XSSS', 'SSS PREMIUM'), ('XOT', 'OVERTIME'), ('XALLOW', 'ALLOWANCE')"));
    f.c().Execute(QStringLiteral("INSERT INTO Payroll_Codes_Link (ppCode, pDescription, aCode, Subsidiary, DefaultDept) "
                                 "VALUES ('XBASIC', 'BASIC PAY', '6010', 1, ''), ('XSSS', 'SSS PREMIUM', '2035', 0, ''), "
                                 "('XALLOW', 'ALLOWANCE', '6030', 2, 'ADM')"));
    f.c().Execute(QStringLiteral("INSERT INTO Payroll_Dept_Link (pdCode, PDept, aCode, aDept) VALUES ('LABD', 'LAB', "
                                 "'LAB', 'LABORATORY')"));
    f.c().Execute(QStringLiteral("INSERT INTO PAYROLL.tbPayrollSummary (PayrollDate, pdCode, ppCode, Amount) VALUES "
                                 "(?, 'LABD', 'XBASIC', 100000000), (?, 'LABD', 'XSSS', -5000000), "
                                 "(?, 'LABD', 'XALLOW', 20000000)"),
                  {payday, payday, payday});
    f.extract(10, payday);
    QCOMPARE(lines(f, "10"), (QStringList{"6030|ADM|20000000|0", "6010|LAB|100000000|0", "2035||0|5000000",
                                          "2041||0|115000000"}));
    f.c().Execute(QStringLiteral("INSERT INTO PAYROLL.tbPayrollSummary (PayrollDate, pdCode, ppCode, Amount) VALUES "
                                 "(?, 'LABD', 'XOT', 3000000)"),
                  {payday});
    f.extract(10, payday);
    const db::Recordset check = f.c().Call(QStringLiteral("sp_CheckUploadPayroll"));
    QCOMPARE(check.RecordCount(), 1);
    QCOMPARE(check.Text(QStringLiteral("Code")), QString("XOT"));
    QCOMPARE(check.Text(QStringLiteral("Description")), QString("Payroll code XOT (OVERTIME) has no account"));
    f.c().Execute(QStringLiteral("UPDATE SYS SET payAcct = ''"));
    QCOMPARE(UploadFixture::refusal([&] { f.extract(10, payday); }), QString("Payroll account is not yet set."));
  }

  // A code whose department is the payroll department's cost center, paid
  // in a department without that link: the check names the department (and
  // the code that asks for it), not the code's account, and where it is
  // linked.
  void payrollDepartmentWithoutItsLink() {
    UploadFixture f;
    f.c().Execute(QStringLiteral("DELETE FROM PAYROLL.tbPayrollSummary"));
    f.payrollDepartmentWithoutItsLink();
    f.extract(10);
    const db::Recordset check = f.c().Call(QStringLiteral("sp_CheckUploadPayroll"));
    QCOMPARE(check.RecordCount(), 1);
    QCOMPARE(check.Text(QStringLiteral("Code")), QString("NOLNK"));
    QCOMPARE(check.Text(QStringLiteral("ItemName")), QString("NEW WING"));
    QCOMPARE(check.Text(QStringLiteral("Description")),
             QString("Payroll department NOLNK has no cost center link; payroll code XBASIC (BASIC PAY) takes its "
                     "department from it"));
    QCOMPARE(check.Text(QStringLiteral("LinkWindow")),
             QString("File Maintenance > Hospital Links > Payroll Links > Departments"));
    QVERIFY(UploadFixture::refusal([&] { f.post(10, false); }).startsWith("Hospital code NOLNK has no account link"));
  }

  // Whatever the code's rule, a line that gets no department names what is
  // missing and where it is fixed, and never an account as a payroll code:
  // the payroll department's link (rule 1), or the department of the
  // account the code takes it from (rule 0, or rule 2 without a department
  // of its own; 6010 needs one and has no default).
  void payrollCheckNamesWhatIsMissing_data() {
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("row");
    const QString account = QStringLiteral(
        "XBASIC|BASIC PAY|Account 6010 (Salaries and Wages) needs a department and has no default department; payroll "
        "code XBASIC (BASIC PAY) %1|File Maintenance > Chart of Accounts");
    QTest::newRow("0: the account's") << 0 << account.arg("takes its department from the account");
    QTest::newRow("1: the payroll department's")
        << 1
        << QStringLiteral("NOLNK|NEW WING|Payroll department NOLNK has no cost center link; payroll code XBASIC (BASIC "
                          "PAY) takes its department from it|File Maintenance > Hospital Links > Payroll Links > "
                          "Departments");
    QTest::newRow("2: none of its own") << 2 << account.arg("has no department of its own");
  }
  void payrollCheckNamesWhatIsMissing() {
    QFETCH(int, rule);
    QFETCH(QString, row);
    UploadFixture f;
    f.c().Execute(QStringLiteral("DELETE FROM PAYROLL.tbPayrollSummary"));
    f.payrollDepartmentWithoutItsLink();
    f.c().Execute(QStringLiteral("UPDATE Payroll_Codes_Link SET Subsidiary = ? WHERE ppCode = 'XBASIC'"),
                  db::Params{rule});
    f.extract(10);
    QStringList rows;
    for (db::Recordset r = f.c().Call(QStringLiteral("sp_CheckUploadPayroll")); !r.Eof(); r.MoveNext())
      rows << QStringList{r.Text(QStringLiteral("Code")), r.Text(QStringLiteral("ItemName")),
                          r.Text(QStringLiteral("Description")), r.Text(QStringLiteral("LinkWindow"))}
                  .join(u'|');
    QCOMPARE(rows, QStringList{row});
    QCOMPARE(f.one("SELECT COUNT(*) FROM tbUploadData WHERE UploadKind = '10' AND PayrollCode = '6010'"), QString("0"));
  }

  // Stock issuances and cost of sales: retail at cost to the retail
  // account, consumption to the expense account with the location's cost
  // center, inventory credited by the receipts' rule; the cost of sales
  // takes the retail lines' cost from the retail account to the cost
  // account; a pair without accounts named.
  void issuancesAndCostOfSales() {
    UploadFixture f;
    f.c().Execute(QStringLiteral("DELETE FROM PARAMETERS WHERE Code = 'ISINVENTORYBASEDONLOCATION'"));
    f.c().Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvItem (ItemID, ItemName, ItemClassificationID) VALUES "
                                 "('IT1', 'PARACETAMOL', 'MEDX'), ('IT2', 'GLOVES', 'SUPX'), ('IT3', 'ODD', 'NOPE')"));
    f.c().Execute(QStringLiteral("INSERT INTO tbinvclass_Link (ClassID, PurchaseCode, RetailCode, ExpenseCode, CostCode) "
                                 "VALUES ('MEDX', '1050', '1054', '6310', '5010'), ('SUPX', '1051', '', '6310', '5020')"));
    f.c().Execute(QStringLiteral("INSERT INTO CSTCTRLOCATION (LocationID, CSTCTR) VALUES ('WARD', 'NS2')"));
    f.c().Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvIssuance (IssuanceNum, LineNo, IssueDate, LocationID, ItemID, "
                                 "Amount, IsRetail, SellingAmount) VALUES "
                                 "('IS1', 1, ?, 'WARD', 'IT1', 125000, 1, 200000), "
                                 "('IS2', 1, ?, 'WARD', 'IT2', 300000, 0, 0), "
                                 "('IS3', 1, ?, 'WARD', 'IT3', 100000, 0, 0)"),
                  {f.day, f.day, f.day});
    f.extract(13);
    QCOMPARE(lines(f, "13"), (QStringList{"1054||125000|0", "1050||0|125000"}));
    QVERIFY(!f.post(13, false).batch.isEmpty());
    f.extract(14);
    QCOMPARE(lines(f, "14"), (QStringList{"6310|NS2|300000|0", "1051||0|300000", "|NS2|100000|0", "||0|100000"}));
    QCOMPARE(missing(f, 14, f.day).first(), QString("WARD / NOPE|Location and classification WARD / NOPE have no "
                                                    "expense account"));
    f.extract(11);
    QCOMPARE(lines(f, "11"), (QStringList{"5010||125000|0", "1054||0|125000"}));
    f.extract(8);
    QCOMPARE(f.one("SELECT COUNT(*) FROM tbUploadData WHERE UploadKind = '8'"), QString("6"));
  }

  // The retail (13) and the consumption (14) issuances are each checked on
  // their own day's lines: a consumption day retrieved with an unlinked
  // classification, of the same day or another, leaves the retail day free
  // to post, and a retail day's refusal names its own code.
  void issuanceKindsCheckedApart_data() {
    QTest::addColumn<int>("consumptionDay");
    QTest::newRow("same day") << 0;
    QTest::newRow("another day") << 1;
  }
  void issuanceKindsCheckedApart() {
    QFETCH(int, consumptionDay);
    UploadFixture f;
    f.retailIssuance(1250000, f.day);
    const QDate other = f.day.addDays(consumptionDay);
    f.c().Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvItem (ItemID, ItemName, ItemClassificationID) VALUES "
                                 "('IT3', 'ODD', 'NOPE'), ('IT4', 'ODDER', 'NOPE2')"));
    f.c().Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvIssuance (IssuanceNum, LineNo, IssueDate, LocationID, ItemID, "
                                 "Amount, IsRetail, SellingAmount) VALUES ('IS3', 1, ?, 'WARD', 'IT3', 100000, 0, 0)"),
                  {other});
    f.extract(14, other);
    QVERIFY(!missing(f, 14, other).isEmpty());
    QVERIFY(missing(f, 14, other).first().startsWith("WARD / NOPE|"));
    f.extract(13);
    QCOMPARE(missing(f, 13, f.day), QStringList{});
    QVERIFY(!f.post(13, false).batch.isEmpty());
    // A retail line of its own without a link: the refusal names it.
    f.c().Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvIssuance (IssuanceNum, LineNo, IssueDate, LocationID, ItemID, "
                                 "Amount, IsRetail, SellingAmount) VALUES ('IS4', 1, ?, 'SHOP', 'IT4', 100000, 1, 0)"),
                  {f.day.addDays(5)});
    QVERIFY(UploadFixture::refusal([&] { f.post(13, true, f.day.addDays(5)); })
                .startsWith("Hospital code SHOP / NOPE2 has no account link"));
  }

  // Cost of sales takes a day's retail issuances from the retail account
  // their day's retail issuance debited, though the link moved since; it is
  // refused, writing nothing, while that day's retail issuances are not in
  // the book (not posted, or their batch cancelled). The retail batch is
  // not cancelled while the day's cost of sales is in the book.
  void costOfSalesFromTheRetailAccountBooked() {
    UploadFixture f;
    f.retailIssuance(2000000, f.day);
    const auto ledger = [&] {
      return f.rows("SELECT d.Code, CAST(SUM(d.Debit) - SUM(d.Credit) AS BIGINT) FROM JVDT d JOIN JV h ON h.Batch = "
                    "d.Batch WHERE h.BatchDate = ? AND h.Cancelled = 0 GROUP BY d.Code ORDER BY d.Code",
                    {f.day});
    };
    const QString notBooked =
        QStringLiteral("Cost of sales of %1 cannot be uploaded: retail issuance IS1 of that day is not in the book. Post "
                       "the day's Inventory Stock Issuance (Retail) first.")
            .arg(database::uploadDayText(f.day));
    QCOMPARE(UploadFixture::refusal([&] { f.post(11); }), notBooked);
    QCOMPARE(ledger(), QStringList{});
    QVERIFY(!f.post(13).batch.isEmpty());
    f.c().Execute(QStringLiteral("UPDATE tbinvclass_Link SET RetailCode = '1053' WHERE ClassID = 'MEDX'"));
    QVERIFY(!f.post(11).batch.isEmpty());
    QCOMPARE(ledger(), (QStringList{"1050|-2000000", "1054|0", "5010|2000000"}));
    const auto cancel = [&](const char* kind) {
      const db::Recordset h = f.c().OpenRecordset(
          QStringLiteral("SELECT h.Batch, h.RowVersion, COALESCE(NULLIF(p.PrintJVBatch, ''), h.Batch) FROM JV h LEFT "
                         "JOIN JV2 p ON p.Batch = h.Batch WHERE h.BatchType = ? AND h.BatchDate = ? AND h.Cancelled = 0"),
          {QString::fromLatin1(kind), f.day});
      books::journal::BatchEntry e;
      e.book = QStringLiteral("JV");
      e.batch = h.Text(0);
      e.display = h.Text(2);
      e.rowVersion = h.Value(1).toLongLong();
      try {
        books::journal::removeBatch(f.c(), e);
      } catch (const books::journal::BatchRefusal& r) {
        return r.text;
      }
      return QString();
    };
    const QString costBatch =
        f.one("SELECT p.PrintJVBatch FROM JV h JOIN JV2 p ON p.Batch = h.Batch WHERE h.BatchType = '11'").trimmed();
    QCOMPARE(cancel("13"), QStringLiteral("The cost of sales of %1 is in the book (batch %2): cancel it before the "
                                          "day's stock issuances.")
                               .arg(database::uploadDayText(f.day), costBatch));
    QCOMPARE(ledger(), (QStringList{"1050|-2000000", "1054|0", "5010|2000000"}));
    // Staged while the retail batch stood, posted once it is cancelled.
    QCOMPARE(cancel("11"), QString());
    f.extract(11);
    QCOMPARE(cancel("13"), QString());
    QCOMPARE(UploadFixture::refusal([&] { f.post(11, false); }), notBooked);
    QCOMPARE(ledger(), QStringList{});
  }

  // One day's issuances posted under the kinds that stage them: retail
  // (13), consumption (14), or both at once (8), then cost of sales (11).
  // Each line's cost leaves inventory once, the retail lines' cost is the
  // cost of sales once and the consumption's an expense once, whatever the
  // selling amounts; the retail account is left at zero. Once a day is
  // posted under 13 or 14, 8 is refused for it, and the other way round,
  // writing nothing.
  void issuancesPostedUnderEveryKind_data() {
    QTest::addColumn<QList<int>>("posted");
    QTest::addColumn<int>("refused");
    QTest::addColumn<QString>("uploadedAs");
    QTest::addColumn<QStringList>("ledger");
    const QStringList whole{"1050|-1400000", "1054|0", "5010|1000000", "6310|400000"};
    QTest::newRow("retail, consumption, cost of sales; then both")
        << QList<int>{13, 14, 11} << 8 << "Inventory Stock Issuance (Retail)" << whole;
    QTest::newRow("consumption; then both")
        << QList<int>{14} << 8 << "Inventory Stock Issuance (Consumption)"
        << QStringList{"1050|-400000", "6310|400000"};
    QTest::newRow("both, cost of sales; then retail")
        << QList<int>{8, 11} << 13 << "Inventory Stock Issuance (Retail and Consumption)" << whole;
    QTest::newRow("both; then consumption")
        << QList<int>{8} << 14 << "Inventory Stock Issuance (Retail and Consumption)"
        << QStringList{"1050|-1400000", "1054|1000000", "6310|400000"};
  }
  void issuancesPostedUnderEveryKind() {
    QFETCH(QList<int>, posted);
    QFETCH(int, refused);
    QFETCH(QString, uploadedAs);
    QFETCH(QStringList, ledger);
    UploadFixture f;
    f.setting("ISINVENTORYBASEDONLOCATION", "N");
    f.c().Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvItem (ItemID, ItemName, ItemClassificationID) VALUES "
                                 "('IT1', 'PARACETAMOL', 'MEDX'), ('IT2', 'GLOVES', 'SUPX')"));
    f.c().Execute(QStringLiteral("INSERT INTO tbinvclass_Link (ClassID, PurchaseCode, RetailCode, ExpenseCode, CostCode) "
                                 "VALUES ('MEDX', '1050', '1054', '6310', '5010'), ('SUPX', '1050', '1054', '6310', "
                                 "'5010')"));
    f.c().Execute(QStringLiteral("INSERT INTO CSTCTRLOCATION (LocationID, CSTCTR) VALUES ('WARD', 'NS2')"));
    // Retail: cost 100.00, sold for 150.00; consumption: cost 40.00, 60.00.
    f.c().Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvIssuance (IssuanceNum, LineNo, IssueDate, LocationID, ItemID, "
                                 "Amount, IsRetail, SellingAmount) VALUES ('IS1', 1, ?, 'WARD', 'IT1', 1000000, 1, "
                                 "1500000), ('IS1', 2, ?, 'WARD', 'IT2', 400000, 0, 600000)"),
                  {f.day, f.day});
    const auto ledgerNow = [&] {
      return f.rows("SELECT d.Code, CAST(SUM(d.Debit) - SUM(d.Credit) AS BIGINT) FROM JVDT d JOIN JV h ON h.Batch = "
                    "d.Batch WHERE h.BatchDate = ? AND h.Cancelled = 0 GROUP BY d.Code ORDER BY d.Code",
                    {f.day});
    };
    for (int kind : posted) QVERIFY(!f.post(kind).batch.isEmpty());
    QCOMPARE(ledgerNow(), ledger);
    const QString refusal = QStringLiteral("Data for %1 is already uploaded as %2.")
                                .arg(f.day.toString(QStringLiteral("d MMM yyyy")), uploadedAs);
    QCOMPARE(hospital::upload::uploadedAsPair(f.c(), refused, f.day), refusal);
    QCOMPARE(UploadFixture::refusal([&] { f.post(refused); }), refusal);
    QCOMPARE(ledgerNow(), ledger);
  }

  // A receipt at a location, then the issuance of what it brought in (the
  // same day or the next, retail or consumption): the issuance credits the
  // inventory account the receipt debits, at the receipt's cost, so the
  // account is back at zero, under either setting: by classification (the
  // classification's account, else the pair's) or by location (the pair's,
  // else the location's). The three links hold three different accounts.
  void receiptThenIssuance_data() {
    QTest::addColumn<QString>("byLocation");
    QTest::addColumn<QString>("classAccount");
    QTest::addColumn<QString>("pairAccount");
    QTest::addColumn<int>("daysLater");
    QTest::addColumn<bool>("retail");
    QTest::addColumn<QString>("account");
    QTest::newRow("by classification, same day") << "N" << "1050" << "1052" << 0 << true << "1050";
    QTest::newRow("by classification, the pair's, next day") << "N" << "" << "1052" << 1 << false << "1052";
    QTest::newRow("by location, the pair's, same day") << "Y" << "1050" << "1052" << 0 << false << "1052";
    QTest::newRow("by location, the location's, next day") << "Y" << "1050" << "" << 1 << true << "1053";
  }
  void receiptThenIssuance() {
    QFETCH(QString, byLocation);
    QFETCH(QString, classAccount);
    QFETCH(QString, pairAccount);
    QFETCH(int, daysLater);
    QFETCH(bool, retail);
    QFETCH(QString, account);
    UploadFixture f;
    f.setting("ISINVENTORYBASEDONLOCATION", byLocation);
    f.c().Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvItem (ItemID, ItemName, ItemClassificationID) VALUES "
                                 "('RX1', 'AMOXICILLIN', 'RXC')"));
    f.c().Execute(QStringLiteral("INSERT INTO tbinvclass_Link (ClassID, PurchaseCode, RetailCode, ExpenseCode, "
                                 "CostCode) VALUES ('RXC', ?, '1054', '6310', '5010')"),
                  {classAccount});
    f.c().Execute(QStringLiteral("INSERT INTO tbInvClassLocation_Link (LocationID, ItemClassificationID, PurchaseCode, "
                                 "RetailCode, ExpenseCode, CostCode) VALUES ('RXW', 'RXC', ?, '1054', '6310', '5010')"),
                  {pairAccount});
    f.c().Execute(QStringLiteral("INSERT INTO CSTCTRLOCATION (LocationID, CSTCTR, INVCODE, GLCODE, COSTCODE) VALUES "
                                 "('RXW', 'PHA', '1053', '6310', '5010')"));
    // Ten at 25.00, VAT 30.00 on top: 250.00 into inventory.
    f.c().Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvRRHeader (RecordNumber, TransNum, TransDate, LocationID, "
                                 "Status) VALUES (9901, 'RR-9901', ?, 'RXW', 'P')"),
                  {f.day});
    f.c().Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvRRDetails (RecordNumber, LineNo, ItemID, Quantity, ListCost, "
                                 "Discount, VatRate, VAT, TotalNetCost) VALUES (9901, 1, 'RX1', 100000, 250000, 0, "
                                 "120000, 300000, 2800000)"));
    const db::Recordset received = f.c().Call(QStringLiteral("sp_Load_RRDetails"), {9901});
    QCOMPARE(received.Text(QStringLiteral("PurchaseCode")), account);
    const QDate issued = f.day.addDays(daysLater);
    f.c().Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvIssuance (IssuanceNum, LineNo, IssueDate, LocationID, ItemID, "
                                 "Quantity, UnitCost, Amount, IsRetail, SellingAmount) VALUES ('IS-9901', 1, ?, 'RXW', "
                                 "'RX1', 100000, 250000, 2500000, ?, 0)"),
                  {issued, int(retail)});
    const int kind = retail ? 13 : 14;
    f.extract(kind, issued);
    const QStringList staged = lines(f, QString::number(kind));
    QCOMPARE(staged.size(), 2);
    QCOMPARE(staged.last(), account + QStringLiteral("||0|2500000"));
    const Currency left = received.Money(QStringLiteral("TotalNetCost")) -
                          Currency::fromRaw(staged.last().section(u'|', 3).toLongLong());
    QCOMPARE(left, Currency());
    QVERIFY(missing(f, kind, issued).isEmpty());
  }

  // Readers' fees: the billing system's fee, else the fixed amount before
  // the percentage (333.33 at 15 % is 50.00); daily charges and readers'
  // fees together credit the payable once; the readers' fees list is
  // written by the day's Post to Book, not by a retrieval; posting again
  // keeps the readings already on a voucher, booked as they were paid.
  void readersFees() {
    UploadFixture f;
    f.setting("ReadersFeeAPCode", "2021");
    f.c().Execute(QStringLiteral("DELETE FROM RevenueCode WHERE RevenueID = 'US'"));  // the demo's own rows
    f.c().Execute(QStringLiteral("INSERT INTO RevenueCode (RevenueID, ItemID, ChargeInAcct, ChargeOutAcct, Dept, "
                                 "RFAmountPercent, RFAmountFixed) VALUES ('US', '', '4040', '4040', 'RAD', 150000, NULL), "
                                 "('US', 'US2', '4040', '4040', 'RAD', 150000, 250000)"));
    f.charge("CS1", 1, "9001", "US", "US1", "333.33");
    f.charge("CS1", 2, "9001", "US", "US2", "400.00");
    f.c().Execute(QStringLiteral("INSERT INTO BILLING.tbReadersFee (IDNum, ResultDate, ReaderID, Patient, RevenueID, "
                                 "ItemID, ReadersFee) VALUES ('9001', ?, 'DR1', 'DELA CRUZ', 'US', 'US1', NULL), "
                                 "('9001', ?, 'DR1', 'DELA CRUZ', 'US', 'US2', NULL), "
                                 "('OPD-9', ?, 'DR2', 'O''NEIL', 'US', 'US3', 1234500)"),
                  {f.day, f.day, f.day});
    f.extract(21);
    QCOMPARE(lines(f, "21"), (QStringList{"4040|RAD|500000|0", "2021||0|500000", "4040|RAD|250000|0",
                                          "2021||0|250000", "4040|RAD|1234500|0", "2021||0|1234500"}));
    f.extract(1);
    QCOMPARE(f.one("SELECT COUNT(*) FROM tbUploadData WHERE UploadKind = '1' AND AccountCode = '2021'"), QString("0"));
    const QString list = QStringLiteral("SELECT ItemID, ReadersFee, COALESCE(Voucher, '-') FROM tbDailyReadersFee "
                                        "WHERE ResultDate = ? ORDER BY ItemID");
    QCOMPARE(f.rows(list, {f.day}), QStringList{});
    f.post(21, false);
    QCOMPARE(f.rows(list, {f.day}), (QStringList{"US1|500000|-", "US2|250000|-", "US3|1234500|-"}));
    f.c().Execute(QStringLiteral("UPDATE tbDailyReadersFee SET Voucher = 'RF1', ReadersFee = 400000 WHERE ItemID = 'US1'"));
    f.post(21);
    QCOMPARE(f.rows(list, {f.day}), (QStringList{"US1|400000|RF1", "US2|250000|-", "US3|1234500|-"}));
    QCOMPARE(lines(f, "21").first(), QString("4040|RAD|400000|0"));
    // The clerk's mark for payment stays on a reading posted again; a
    // reading gone from the hospital's list goes with its mark.
    f.c().Execute(QStringLiteral("UPDATE tbDailyReadersFee SET ForPayment = 1 WHERE ItemID IN ('US2', 'US3')"));
    f.c().Execute(QStringLiteral("DELETE FROM BILLING.tbReadersFee WHERE ItemID = 'US3'"));
    f.post(21);
    QCOMPARE(f.rows("SELECT ItemID, ForPayment FROM tbDailyReadersFee WHERE ResultDate = ? ORDER BY ItemID", {f.day}),
             (QStringList{"US1|0", "US2|1"}));
  }

  // A reading's share is its item's own (fixed, percentage or both; the
  // fixed amount before the percentage) whenever the item's row gives one,
  // its code's only when it gives none: one reading of a 1,000.00 charge.
  void readersFeeItemShareFirst_data() {
    QTest::addColumn<QString>("code");  // the code's share: "fixed/percent", '' for none
    QTest::addColumn<QString>("item");  // the item's row: "fixed/percent", "-" no row
    QTest::addColumn<QString>("fee");
    QTest::newRow("code's fixed, item's own percentage") << "200/15" << "/10" << "100.00";
    QTest::newRow("code's percentage, item's own percentage") << "/15" << "/10" << "100.00";
    QTest::newRow("code's percentage, item's own fixed") << "/15" << "50/" << "50.00";
    QTest::newRow("item's own fixed and percentage") << "200/15" << "80/10" << "80.00";
    QTest::newRow("item's row without a share") << "200/15" << "/" << "200.00";
    QTest::newRow("no item row, code's fixed") << "200/15" << "-" << "200.00";
    QTest::newRow("no item row, code's percentage") << "/15" << "-" << "150.00";
  }
  void readersFeeItemShareFirst() {
    QFETCH(QString, code);
    QFETCH(QString, item);
    QFETCH(QString, fee);
    UploadFixture f;
    f.setting("ReadersFeeAPCode", "2021");
    f.c().Execute(QStringLiteral("DELETE FROM RevenueCode WHERE RevenueID = 'US'"));
    const auto link = [&](const QString& itemID, const QString& share) {
      const auto part = [](const QString& text) {
        return text.isEmpty() ? QVariant() : db::Params::money(Currency::parse(text));
      };
      f.c().Execute(QStringLiteral("INSERT INTO RevenueCode (RevenueID, ItemID, ChargeInAcct, ChargeOutAcct, Dept, "
                                   "RFAmountFixed, RFAmountPercent) VALUES ('US', ?, '4040', '4040', 'RAD', ?, ?)"),
                    {itemID, part(share.section(u'/', 0, 0)), part(share.section(u'/', 1, 1))});
    };
    link(QString(), code);
    if (item != QLatin1String("-")) link(QStringLiteral("US1"), item);
    f.charge("CS1", 1, "9001", "US", "US1", "1000.00");
    f.c().Execute(QStringLiteral("INSERT INTO BILLING.tbReadersFee (IDNum, ResultDate, ReaderID, Patient, RevenueID, "
                                 "ItemID, ReadersFee) VALUES ('9001', ?, 'DR1', 'DELA CRUZ', 'US', 'US1', NULL)"),
                  {f.day});
    f.post(21);
    QCOMPARE(f.rows("SELECT ReadersFee FROM tbDailyReadersFee WHERE ResultDate = ?", {f.day}),
             QStringList{QString::number(Currency::parse(fee).raw())});
    const QString raw = QString::number(Currency::parse(fee).raw());
    QCOMPARE(lines(f, "21"), (QStringList{"4040|RAD|" + raw + "|0", "2021||0|" + raw}));
  }

  // A reading's percentage is of its patient's charges of the exam dated
  // on the reading's day, on every slip of that day: the same exam charged
  // and read on two days pays each day 15 % of that day's charge.
  void readersFeeOfTheDaysCharge() {
    UploadFixture f;
    f.examReadOnTwoDays();
    f.post(21);
    QCOMPARE(lines(f, "21"), (QStringList{"4040|RAD|1500000|0", "2021||0|1500000"}));
    f.post(21, true, f.day.addDays(1));
    QCOMPARE(lines(f, "21"), (QStringList{"4040|RAD|600000|0", "2021||0|600000"}));
    QCOMPARE(f.rows("SELECT ReaderID, ReadersFee FROM tbDailyReadersFee WHERE IDNum = '9001' ORDER BY ReaderID"),
             (QStringList{"DR1|1500000", "DR2|600000"}));
  }

  // Each charge line of an exam counts once, for the exam's readings of the
  // first result date on or after its charge date, shared equally among
  // that day's readings, each fee rounded on its own (half away from zero):
  // the same fees and ledger whichever day is posted first, or posted again.
  void readersFeeBase() {
    const QStringList fees{
        // the day
        "9001|US2|DR1|100000", "9001|US2|DR2|100000",  // 133.333 read by two: 10.00 each
        "9001|US4|DR1|150000", "9001|US4|DR2|500000",  // the billing's 50.00 keeps its share
        "OPD-9||DR1|150000",                           // 80.00 of the next day not taken
        "OPD-9|US3|DR1|-300000",                       // a return: -30.00
        // the next day
        "9001|US1|DR1|750000",    // charged the day before; the line without a date counts nowhere
        "9001|US2|DR3|60000",     // the 40.00 of its own day only
        "OPD-9|US5|DR2|-500000"};  // -333.33 at 15 %: -50.00
    const QStringList ledger{"0|2021|-700000", "0|4040|700000", "1|2021|-310000", "1|4040|310000"};
    for (const bool dayFirst : {true, false}) {
      UploadFixture f;
      f.readingsOfTwoDays();
      const QDate next = f.day.addDays(1);
      for (const QDate& d : dayFirst ? QList<QDate>{f.day, next} : QList<QDate>{next, f.day})
        QVERIFY(!f.post(21, true, d).batch.isEmpty());
      f.post(21, true, dayFirst ? f.day : next);  // posted again
      QCOMPARE(f.rows("SELECT IDNum, ItemID, ReaderID, ReadersFee FROM tbDailyReadersFee WHERE ResultDate IN (?, ?) "
                      "ORDER BY ResultDate, IDNum, ItemID, ReaderID",
                      {f.day, next}),
               fees);
      QCOMPARE(f.rows("SELECT CASE WHEN h.BatchDate = ? THEN 0 ELSE 1 END, d.Code, CAST(SUM(d.Debit) - "
                      "SUM(d.Credit) AS BIGINT) FROM JVDT d JOIN JV h ON h.Batch = d.Batch WHERE h.BatchType = '21' "
                      "AND h.Cancelled = 0 AND h.BatchDate IN (?, ?) GROUP BY h.BatchDate, d.Code ORDER BY 1, 2",
                      {f.day, f.day, next}),
               ledger);
      if (!dayFirst) continue;
      // The line charged after its exam's last reading waits for the next.
      f.c().Execute(QStringLiteral("INSERT INTO BILLING.tbReadersFee (IDNum, ResultDate, ReaderID, RevenueID, ItemID) "
                                   "VALUES ('OPD-9', ?, 'DR3', 'US', '')"),
                    {f.day.addDays(3)});
      f.extract(21, f.day.addDays(3));
      QCOMPARE(lines(f, "21"), (QStringList{"4040|RAD|120000|0", "2021||0|120000"}));
    }
  }

  // Each charge line booked once whatever order the hospital enters its
  // rows in and the days are put to the book, and each day's list always
  // what its batch books: one X-ray of patient 9001 (US / US1, 15 %),
  // readers R1 and R2, days counted from the fixture's day (0). Every case
  // ends with each day's payable credited with exactly its fee rows.
  void readersFeeWhicheverOrder_data() {
    QTest::addColumn<int>("scenario");
    QTest::addColumn<QStringList>("fees");  // day|reader|fee|voucher, by day and reader
    QTest::newRow("late reading before a day posted in its book") << 0 << QStringList{"-1|R1|0|", "0|R2|300000|"};
    QTest::newRow("late reading before a day only written") << 1 << QStringList{"-1|R1|0|", "0|R2|300000|"};
    QTest::newRow("late reading before a day only retrieved") << 2 << QStringList{"-1|R1|300000|", "0|R2|0|"};
    QTest::newRow("charge entered late before a posted reading day")
        << 3 << QStringList{"0|R2|300000|", "2|R1|150000|"};
    QTest::newRow("the line of a cancelled batch") << 4 << QStringList{"-1|R1|300000|", "0|R2|0|"};
    QTest::newRow("reading added beside a paid one") << 5 << QStringList{"0|R1|0|", "0|R2|300000|RF1"};
    QTest::newRow("a retrieval alone changes nothing") << 6 << QStringList{"0|R2|300000|"};
    QTest::newRow("posted again with its fee paid") << 7 << QStringList{"0|R2|750000|RF1"};
    QTest::newRow("a reading and a charge stamped with a time") << 8 << QStringList{"0|R2|300000|"};
    QTest::newRow("a fee on a cancelled voucher, the charge raised") << 9 << QStringList{"0|R2|1200000|"};
    QTest::newRow("the same with the day's batch cancelled between") << 10 << QStringList{"0|R2|1200000|"};
  }
  void readersFeeWhicheverOrder() {
    QFETCH(int, scenario);
    QFETCH(QStringList, fees);
    UploadFixture f;
    f.ultrasoundReadersShare();
    const auto on = [&](int d) { return f.day.addDays(d); };
    const auto charge = [&](const char* slip, const QVariant& at, const char* net) {
      f.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCharges (ChargeSlip, LineNo, ChargeDate, IDNum, RevenueID, "
                                   "ItemID, NetAmount) VALUES (?, 1, ?, '9001', 'US', 'US1', ?)"),
                    {QString::fromLatin1(slip), at, db::Params::money(Currency::parse(QString::fromLatin1(net)))});
    };
    const auto read = [&](const char* reader, const QVariant& at) {
      f.c().Execute(QStringLiteral("INSERT INTO BILLING.tbReadersFee (IDNum, ResultDate, ReaderID, Patient, RefNum, "
                                   "RevenueID, ItemID) VALUES ('9001', ?, ?, 'DELA CRUZ', 'XR-1', 'US', 'US1')"),
                    {at, QString::fromLatin1(reader)});
    };
    const auto netOf = [&](const char* slip, const char* net) {
      f.c().Execute(QStringLiteral("UPDATE BILLING.tbCharges SET NetAmount = ? WHERE ChargeSlip = ?"),
                    {db::Params::money(Currency::parse(QString::fromLatin1(net))), QString::fromLatin1(slip)});
    };
    const auto post = [&](int d) { QCOMPARE(UploadFixture::refusal([&] { f.post(21, true, on(d)); }), QString()); };
    const auto postInBook = [&](int d) {
      f.c().Execute(QStringLiteral("UPDATE JV SET Posted = 1 WHERE BatchType = '21' AND BatchDate = ? AND Cancelled = 0"),
                    {on(d)});
    };
    const auto pay = [&](const char* reader) {
      f.c().Execute(QStringLiteral("UPDATE tbDailyReadersFee SET Voucher = 'RF1' WHERE ReaderID = ?"),
                    {QString::fromLatin1(reader)});
    };
    // The list's fees of R1 and R2, and whether each day's payable is
    // credited with exactly its fee rows.
    const auto listedFees = [&] {
      QStringList out;
      const db::Recordset list = f.c().OpenRecordset(
          QStringLiteral("SELECT ResultDate, ReaderID, ReadersFee, COALESCE(Voucher, '') FROM tbDailyReadersFee "
                         "WHERE ReaderID IN ('R1', 'R2') ORDER BY 1, 2"));
      for (const db::Row& r : list.Rows())
        out << QStringLiteral("%1|%2|%3|%4")
                   .arg(f.day.daysTo(QDate::fromString(r[0].toString().left(10), Qt::ISODate)))
                   .arg(r[1].toString(), r[2].toString(), r[3].toString());
      return out;
    };
    const auto listEqualsBatches = [&] {
      QMap<QDate, qint64> listed, booked;
      for (const db::Row& r : f.c().OpenRecordset(QStringLiteral("SELECT ResultDate, ReadersFee FROM "
                                                                 "tbDailyReadersFee WHERE ReaderID IN ('R1', 'R2')"))
                                  .Rows())
        listed[QDate::fromString(r[0].toString().left(10), Qt::ISODate)] += r[1].toLongLong();
      for (const db::Row& r :
           f.c().OpenRecordset(QStringLiteral("SELECT h.BatchDate, CAST(SUM(d.Credit) - SUM(d.Debit) AS BIGINT) FROM "
                                              "JVDT d JOIN JV h ON h.Batch = d.Batch WHERE h.BatchType = '21' AND "
                                              "h.Cancelled = 0 AND d.Code = '2021' AND h.BatchDate >= ? AND "
                                              "h.BatchDate <= ? GROUP BY h.BatchDate"),
                               {on(-2), on(2)})
               .Rows())
        booked[r[0].toDate()] += r[1].toLongLong();
      listed.removeIf([](const auto& d) { return d.value() == 0; });
      booked.removeIf([](const auto& d) { return d.value() == 0; });
      return listed == booked;
    };
    // A retrieval alone changes neither the list nor the ledger.
    const auto retrieve = [&](int d) {
      const QStringList before = listedFees();
      f.extract(21, on(d));
      QCOMPARE(listedFees(), before);
      QVERIFY(listEqualsBatches());
    };
    switch (scenario) {
      case 0:
      case 1:  // 200.00 charged on day -2, read by R2 on day 0 and put to the book; R1's reading of day -1 comes late
        charge("CS1", on(-2), "200.00");
        read("R2", on(0));
        post(0);
        if (scenario == 0) postInBook(0);
        read("R1", on(-1));
        post(-1);
        if (scenario == 1) post(0);
        QCOMPARE(UploadFixture::refusal([&] { f.post(21, true, on(0)); }),
                 scenario == 0 ? database::alreadyPostedMessage(on(0)) : QString());
        break;
      case 2:  // day 0 only retrieved when day -1 goes to the book
        charge("CS1", on(-2), "200.00");
        read("R2", on(0));
        retrieve(0);
        read("R1", on(-1));
        post(-1);
        post(0);
        break;
      case 3:  // day 0 posted in its book; a charge of day -1 entered after it goes to day 2
        charge("CS1", on(0), "200.00");
        read("R2", on(0));
        read("R1", on(2));
        post(0);
        postInBook(0);
        charge("CS2", on(-1), "100.00");
        post(2);
        break;
      case 4:  // day 0's batch cancelled: its line is free for day -1
        charge("CS1", on(-2), "200.00");
        read("R2", on(0));
        post(0);
        f.c().Call(QStringLiteral("sp_Cancel_Batch"),
                   {QStringLiteral("JV"), f.one("SELECT Batch FROM JV WHERE BatchType = '21' AND BatchDate = ? AND "
                                                "Cancelled = 0",
                                                {on(0)})});
        read("R1", on(-1));
        post(-1);
        post(0);
        break;
      case 5:  // R2's 30.00 paid, then R1 reads the same exam that day: 45.00 never booked
        charge("CS1", on(0), "200.00");
        read("R2", on(0));
        post(0);
        pay("R2");
        read("R1", on(0));
        post(0);
        break;
      case 6:  // the charge raised and the day retrieved again, not put to the book
        charge("CS1", on(0), "200.00");
        read("R2", on(0));
        post(0);
        netOf("CS1", "800.00");
        retrieve(0);
        break;
      case 7:  // 75.00 paid on 500.00, the charge raised, then lowered, the day put to the book each time
        charge("CS1", on(0), "500.00");
        read("R2", on(0));
        post(0);
        pay("R2");
        netOf("CS1", "800.00");
        post(0);
        QCOMPARE(f.one("SELECT CAST(SUM(Debit) AS BIGINT) FROM tbUploadData WHERE UploadKind = '21'"), QString("750000"));
        netOf("CS1", "200.00");
        post(0);
        break;
      case 9:  // R2's 30.00 on a voucher since cancelled: still to be paid, and taken of the raised charge
      case 10:
        charge("CS1", on(0), "200.00");
        read("R2", on(0));
        post(0);
        pay("R2");
        f.c().Execute(QStringLiteral("INSERT INTO AP (Voucher, Cancelled) VALUES ('RF1', 1)"));
        netOf("CS1", "800.00");
        if (scenario == 10)
          f.c().Call(QStringLiteral("sp_Cancel_Batch"),
                     {QStringLiteral("JV"), f.one("SELECT Batch FROM JV WHERE BatchType = '21' AND BatchDate = ? AND "
                                                  "Cancelled = 0",
                                                  {on(0)})});
        post(0);
        break;
      case 8:  // read at 14:30, charged at 16:00 the same day; put to the book twice
        charge("CS1", QDateTime(on(0), QTime(16, 0)), "200.00");
        read("R2", QDateTime(on(0), QTime(14, 30)));
        post(0);
        post(0);
        break;
    }
    QCOMPARE(listedFees(), fees);
    QVERIFY(listEqualsBatches());
  }

  // A fee paid before fees kept their share (ChargeShare empty, as an older
  // program left it) is given, by the schema step, its equal share of the
  // lines its day counted among the readings its day's batch booked; a
  // reading added that day later shares only what is left, as if this
  // program had booked the day. 200.00 at 15 %: R2 alone paid 30.00; R1 and
  // R2 paid 15.00 each, R2's on a voucher.
  void readersFeePaidBeforeSharesWereKept_data() {
    QTest::addColumn<QStringList>("readers");  // read before the day was first put to the book
    QTest::addColumn<QStringList>("fees");     // reader|fee|voucher, R3 reading later
    QTest::newRow("paid alone") << QStringList{"R2"} << QStringList{"R2|300000|RF1", "R3|0|"};
    QTest::newRow("paid beside another") << QStringList{"R1", "R2"}
                                         << QStringList{"R1|75000|", "R2|150000|RF1", "R3|75000|"};
  }
  void readersFeePaidBeforeSharesWereKept() {
    QFETCH(QStringList, readers);
    QFETCH(QStringList, fees);
    UploadFixture f;
    f.ultrasoundReadersShare();
    f.charge("CS1", 1, "9001", "US", "US1", "200.00");
    const auto read = [&](const QString& reader) {
      f.c().Execute(QStringLiteral("INSERT INTO BILLING.tbReadersFee (IDNum, ResultDate, ReaderID, Patient, RefNum, "
                                   "RevenueID, ItemID) VALUES ('9001', ?, ?, 'DELA CRUZ', ?, 'US', 'US1')"),
                    {f.day, reader, QStringLiteral("XR-") + reader});
    };
    for (const QString& r : readers) read(r);
    f.post(21);
    f.c().Execute(QStringLiteral("UPDATE tbDailyReadersFee SET Voucher = 'RF1', ChargeShare = NULL WHERE ReaderID = 'R2'"));
    const schema::Step* step = nullptr;
    for (const schema::Step& s : schema::steps())
      if (s.version == 1807) step = &s;
    QVERIFY(step && step->apply);
    step->apply(f.c());
    read(QStringLiteral("R3"));
    f.post(21);
    QCOMPARE(f.rows("SELECT ReaderID, ReadersFee, COALESCE(Voucher, '') FROM tbDailyReadersFee WHERE ResultDate = ? "
                    "ORDER BY ReaderID",
                    {f.day}),
             fees);
    QCOMPARE(f.one("SELECT CAST(SUM(d.Credit) - SUM(d.Debit) AS BIGINT) FROM JVDT d JOIN JV h ON h.Batch = d.Batch "
                   "WHERE h.BatchType = '21' AND h.BatchDate = ? AND h.Cancelled = 0 AND d.Code = '2021'",
                   {f.day}),
             QString("300000"));
  }

  // A readers' fees day's batch cancelled in the JV book as the batch window
  // cancels it: refused, nothing changed, while a fee of the day is on a
  // live voucher; once that voucher is cancelled, the day's fees still to be
  // paid go with the batch and its line is free, so the payable holds
  // nothing for the day and no fee can be paid of it; the day put to the
  // book again counts the line again.
  void readersFeeDayCancelled() {
    UploadFixture f;
    f.ultrasoundReadersShare();
    f.charge("CS1", 1, "9001", "US", "US1", "200.00");
    f.c().Execute(QStringLiteral("INSERT INTO BILLING.tbReadersFee (IDNum, ResultDate, ReaderID, Patient, RefNum, "
                                 "RevenueID, ItemID) VALUES ('9001', ?, 'R1', 'DELA CRUZ', 'XR-1', 'US', 'US1'), "
                                 "('9001', ?, 'R2', 'DELA CRUZ', 'XR-2', 'US', 'US1')"),
                  {f.day, f.day});
    QVERIFY(!f.post(21).batch.isEmpty());
    // The day as the list, the payable and the held line show it.
    const auto state = [&] {
      return f.rows("SELECT ReaderID, ReadersFee, COALESCE(Voucher, '') FROM tbDailyReadersFee WHERE ResultDate = ? "
                    "ORDER BY ReaderID",
                    {f.day}) +
             f.rows("SELECT CAST(COALESCE(SUM(d.Credit) - SUM(d.Debit), 0) AS BIGINT) FROM JVDT d JOIN JV h ON "
                    "h.Batch = d.Batch WHERE h.BatchType = '21' AND h.BatchDate = ? AND h.Cancelled = 0 AND "
                    "d.Code = '2021'",
                    {f.day}) +
             f.rows("SELECT ChargeSlip FROM tbReadersFeeCharge WHERE ChargeSlip = 'CS1'");
    };
    const auto cancel = [&] {
      const db::Recordset h = f.c().OpenRecordset(
          QStringLiteral("SELECT Batch, RowVersion FROM JV WHERE BatchType = '21' AND BatchDate = ? AND Cancelled = 0"),
          {f.day});
      books::journal::BatchEntry e;
      e.book = QStringLiteral("JV");
      e.batch = e.display = h.Text(0);
      e.rowVersion = h.Value(1).toLongLong();
      try {
        books::journal::removeBatch(f.c(), e);
      } catch (const books::journal::BatchRefusal& r) {
        return r.text;
      }
      return QString();
    };
    const QStringList booked{"R1|150000|", "R2|150000|RF1", "300000", "CS1"};
    f.c().Execute(QStringLiteral("UPDATE tbDailyReadersFee SET Voucher = 'RF1' WHERE ReaderID = 'R2'"));
    QCOMPARE(state(), booked);
    QCOMPARE(cancel(), QStringLiteral("Readers' fee XR-2 of %1 is on voucher RF1: cancel the voucher before the "
                                      "day's batch.")
                           .arg(f.day.toString(QStringLiteral("MM/dd/yyyy"))));
    QCOMPARE(state(), booked);
    f.c().Execute(QStringLiteral("INSERT INTO AP (Voucher, Cancelled) VALUES ('RF1', 1)"));
    QCOMPARE(cancel(), QString());
    QCOMPARE(state(), (QStringList{"0"}));
    QCOMPARE(f.post(21).batch.isEmpty(), false);
    QCOMPARE(state(), (QStringList{"R1|150000|", "R2|150000|", "300000", "CS1"}));
  }

  // The placeholders "000" and "000-000" in an item's links read as no
  // link, for the readers' fees as for the daily charges: the code's own
  // accounts and department.
  void placeholderAccounts() {
    UploadFixture f;
    f.setting("ReadersFeeAPCode", "2021");
    f.c().Execute(QStringLiteral("DELETE FROM RevenueCode WHERE RevenueID = 'US'"));
    f.c().Execute(QStringLiteral("INSERT INTO RevenueCode (RevenueID, ItemID, ChargeInAcct, ChargeOutAcct, Dept) VALUES "
                                 "('US', '', '4040', '4050', 'RAD'), ('US', 'US4', '000-000', ' 000 ', '000')"));
    f.charge("CS1", 1, "9001", "US", "US4", "100.00");
    f.charge("CS1", 2, "OPD-9", "US", "US4", "50.00");
    f.c().Execute(QStringLiteral("INSERT INTO BILLING.tbReadersFee (IDNum, ResultDate, ReaderID, Patient, RevenueID, "
                                 "ItemID, ReadersFee) VALUES ('9001', ?, 'DR1', 'DELA CRUZ', 'US', 'US4', 1000000), "
                                 "('OPD-9', ?, 'DR2', 'O''NEIL', 'US', 'US4', 500000)"),
                  {f.day, f.day});
    f.extract(21);
    QCOMPARE(lines(f, "21"), (QStringList{"4040|RAD|1000000|0", "2021||0|1000000", "4050|RAD|500000|0", "2021||0|500000"}));
    f.extract(1);
    QCOMPARE(f.rows("SELECT AccountCode, CostingCode FROM tbUploadData WHERE UploadKind = '1' AND Credit <> 0 "
                    "ORDER BY SeqNo"),
             (QStringList{"4040|RAD", "4050|RAD"}));
  }

  // Depreciation: the month on its last day, the department's cost center,
  // the category's or the major category's link by the setting; a
  // department without a cost center named.
  void depreciation() {
    UploadFixture f;
    f.setting("DEPRECIATIONCODE", "6510");
    f.c().Execute(QStringLiteral("DELETE FROM FIXEDASSET.tbFADepreciation"));  // the demo's month
    f.c().Execute(QStringLiteral("INSERT INTO FIXEDASSET.tbFACategory (CategoryID, Category, MajorCategoryID) VALUES "
                                 "('XR', 'X-RAY MACHINES', 'MED')"));
    f.c().Execute(QStringLiteral("INSERT INTO FACategoryLink (CategoryID, PurchaseCode, AccDepCode) VALUES "
                                 "('XR', '1072', '1079')"));
    f.c().Execute(QStringLiteral("INSERT INTO FAMajorCategoryLink (CategoryID, PurchaseCode, AccDepCode) VALUES "
                                 "('MED', '1072', '1039')"));
    f.c().Execute(QStringLiteral("INSERT INTO FADepartmentCstCtr (DeptID, CstCtr) VALUES ('D-RAD', 'RAD')"));
    f.c().Execute(QStringLiteral("INSERT INTO FIXEDASSET.tbFADepreciation (Period, CategoryID, DeptID, Amount) VALUES "
                                 "(?, 'XR', 'D-RAD', 1500000), (?, 'XR', 'D-NONE', 500000)"),
                  {dates::period(f.day), dates::period(f.day)});
    const QDate last(f.day.year(), f.day.month(), f.day.daysInMonth());
    f.setting("FIXEDASSETCODELINK", "ACC");
    f.extract(25, f.day);
    QCOMPARE(f.one("SELECT ReportDate FROM tbUploadRetrieval WHERE UploadKind = '25'"), dates::isoDate(last));
    QCOMPARE(lines(f, "25"), (QStringList{"6510||500000|0", "1079||0|500000", "6510|RAD|1500000|0", "1079||0|1500000"}));
    QCOMPARE(missing(f, 25, last), QStringList{"D-NONE|Department D-NONE () has no cost center"});
    f.setting("FIXEDASSETCODELINK", "CAT");
    f.c().Execute(QStringLiteral("INSERT INTO FADepartmentCstCtr (DeptID, CstCtr) VALUES ('D-NONE', 'ADM')"));
    f.extract(25, f.day);
    QCOMPARE(lines(f, "25"), (QStringList{"6510|ADM|500000|0", "1039||0|500000", "6510|RAD|1500000|0", "1039||0|1500000"}));
    const auto posted = f.post(25, false, last);
    QCOMPARE(f.one("SELECT BatchDate FROM JV WHERE Batch = ?", {posted.batch}), dates::isoDate(last));
  }

  // Bank deposits: each slip to its bank's account, the cash on hand lines
  // deposited to the cash receipts closing account; no slip, no line.
  void bankDeposit() {
    UploadFixture f;
    f.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCashDepositSlips (DepositSlip, DepositDate, BankID, Amount, "
                                 "Sequence) VALUES ('S1', ?, 1, 3000000, 1), ('S2', ?, 2, 2000000, 2)"),
                  {f.day, f.day});
    f.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCashDepositCOH (depdate, COHID, CollectionDate, BegBalance, "
                                 "Collection, Deposited, EndBalance) VALUES (?, 'C1', ?, 0, 4000000, 4000000, 0), "
                                 "(?, 'C2', ?, 0, 1000000, 1000000, 0), (?, 'C3', ?, 0, 500000, 0, 500000)"),
                  {f.day, f.day, f.day, f.day, f.day, f.day});
    f.extract(12);
    QCOMPARE(lines(f, "12"), (QStringList{"1021||3000000|0", "1022||2000000|0", "1010||0|4000000", "1010||0|1000000"}));
    f.extract(12, f.day.addDays(1));
    QCOMPARE(lines(f, "12"), QStringList{});
  }
};

ORV_TEST_CLASS(TestUploadOtherKinds)
#include "tst_otherKinds.moc"
