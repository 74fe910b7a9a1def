/*
 * Fills the tables set-based from a temporary table of the numbers 0 to 19,999: most statements
 * select from it and derive keys, accounts and amounts from i by division and remainder, so the
 * rows come out the same on each run. Those formulas also join the tables, as 'R' with 100 + i
 * names a revenue code in the links, items, charges and receipts alike, so a change to one must
 * reach the others. Codes, links and patients go in first, then charges and receipts day by day,
 * then the other sources and the parameters, in one transaction. The tables must already exist.
 */
#pragma once
// The hospital upload's benchmark day (header only): seven days of a
// 400-bed hospital beside the demo, from the 20th of its month: 20,000
// charge lines a day over 1,200 admissions, 400 revenue codes over twenty
// departments with 6,000 items (a third of them without links of their
// own, falling back to their code's), 2,500 receipts a day; on the first
// day the other kinds' sources. bench_upload and bench_upload_reports both
// run over it.
#include <QDate>
#include <QDateTime>

#include "BenchEngines.h"
#include "platform/db/Connection.h"
#include "platform/runtime/DateText.h"

namespace orv::bench {

constexpr int kDays = 7;
// Also the size of BenchNumbers, so no other count may exceed it: the 6,000 items and 5,000
// receipt lines fit, but a larger limit in a WHERE would quietly give fewer rows.
constexpr int kCharges = 20000;
// Keep this at 400 or more: the readings below use the first 400 patient numbers and the
// discharges the first 80, whatever this says.
constexpr int kAdmissions = 1200;
constexpr int kCodes = 400;
constexpr int kItemsPerCode = 15;
constexpr int kDepartments = 20;
constexpr int kReceipts = 2500;
// The seven days end on 26 March, so the whole fill stays within the one month whose period the
// depreciation rows carry.
const QDate kFirst(2026, 3, 20);  // days the demo leaves empty

// In the SQL below, a percent sign followed by a space is the remainder operator, while %1 and its
// like are places for arg(), filled by number and not by position. Without the space, a remainder
// by 4 would read as place 4.
inline void uploadBenchFill(orv::db::Connection& c) {
  makeNumbers(c, kCharges);
  orv::db::Transaction tx(c);
  c.Execute(QStringLiteral(
      "INSERT INTO BUILD_FILE.tbCoRevenueCode (RevenueID, Description, WithItems, Status) "
      "SELECT 'R' || CAST(100 + i AS VARCHAR(10)), 'REVENUE ' || CAST(i AS VARCHAR(10)), 'Y', 'A' FROM BenchNumbers "
      "WHERE i < %1").arg(kCodes));
  // Twenty departments; the codes' own rows spread over the revenue
  // accounts and the departments; the items named in the hospital's file,
  // two in three with accounts and a department of their own.
  c.Execute(QStringLiteral("INSERT INTO CSTCTR (CstCtr, Description) SELECT 'BD' || CAST(10 + i AS VARCHAR(10)), "
                           "'BENCH DEPARTMENT' FROM BenchNumbers WHERE i < %1")
                .arg(kDepartments));
  // An empty ItemID marks the code's own row. As 4 divides the 20 departments, the codes of one
  // department share one ChargeInAcct: R100, R120 and R140 all get 4030 and BD10.
  c.Execute(QStringLiteral(
      "INSERT INTO RevenueCode (RevenueID, ItemID, ChargeInAcct, ChargeOutAcct, CashAcct, Dept) "
      "SELECT 'R' || CAST(100 + i AS VARCHAR(10)), '', CASE i % 4 WHEN 0 THEN '4030' WHEN 1 THEN '4040' WHEN 2 "
      "THEN '4050' ELSE '4060' END, '4080', '4020', 'BD' || CAST(10 + i % %2 AS VARCHAR(10)) "
      "FROM BenchNumbers WHERE i < %1").arg(kCodes).arg(kDepartments));
  // The quotient picks the code and the remainder the item within it: number 37 becomes item I7 of
  // R102. Each code thus has I0 to I14.
  c.Execute(QStringLiteral(
      "INSERT INTO BUILD_FILE.tbCoRevenueItem (RevenueID, ItemID, Description, Status) "
      "SELECT 'R' || CAST(100 + i / %1 AS VARCHAR(10)), 'I' || CAST(i % %1 AS VARCHAR(10)), "
      "'ITEM ' || CAST(i AS VARCHAR(10)), 'A' FROM BenchNumbers WHERE i < %2")
                .arg(kItemsPerCode)
                .arg(kCodes * kItemsPerCode));
  // Numbered as the items above, so each item gets its link row. Since 15 is a multiple of 3, the
  // blank rows fall on the same five items of every code: I0, I3, I6, I9 and I12.
  c.Execute(QStringLiteral(
      "INSERT INTO RevenueCode (RevenueID, ItemID, ChargeInAcct, ChargeOutAcct, CashAcct, Dept) "
      "SELECT 'R' || CAST(100 + i / %1 AS VARCHAR(10)), 'I' || CAST(i % %1 AS VARCHAR(10)), "
      "CASE WHEN i % 3 = 0 THEN '' ELSE '4070' END, CASE WHEN i % 3 = 0 THEN '' ELSE '4070' END, '', "
      "CASE WHEN i % 3 = 0 THEN '' ELSE 'BD' || CAST(10 + i % %3 AS VARCHAR(10)) END FROM BenchNumbers WHERE i < %2")
                .arg(kItemsPerCode)
                .arg(kCodes * kItemsPerCode)
                .arg(kDepartments));
  c.Execute(QStringLiteral(
      "INSERT INTO BILLING.tbPatient (IDNum, LastName, FirstName, PatientType) "
      "SELECT 'B' || CAST(100000 + i AS VARCHAR(10)), 'PATIENT', CAST(i AS VARCHAR(10)), "
      "CASE WHEN i % 3 = 0 THEN 'O' ELSE 'I' END FROM BenchNumbers WHERE i < %1").arg(kAdmissions));
  for (int d = 0; d < kDays; ++d) {
    const QDate day = kFirst.addDays(d);
    c.Execute(QStringLiteral(
                  "INSERT INTO BILLING.tbCharges (ChargeSlip, LineNo, ChargeDate, IDNum, RevenueID, ItemID, "
                  "NetAmount) SELECT 'S%1-' || CAST(i / 4 AS VARCHAR(10)), i % 4 + 1, ?, "
                  "'B' || CAST(100000 + i % %2 AS VARCHAR(10)), 'R' || CAST(100 + i % %3 AS VARCHAR(10)), "
                  "CASE WHEN i % 7 = 0 THEN '' ELSE 'I' || CAST(i % %4 AS VARCHAR(10)) END, "
                  "1000000 + (i % 97) * 2500 FROM BenchNumbers WHERE i < %5")
                  .arg(d)
                  .arg(kAdmissions)
                  .arg(kCodes)
                  .arg(kItemsPerCode)
                  .arg(kCharges),
              {day});
    // Every third receipt is paid wholly by card, the others wholly in cash, so the parts add up
    // to Amount either way.
    c.Execute(QStringLiteral(
                  "INSERT INTO BILLING.tbCashReceipt (ORNo, TransDate, Status, PaymentFor, IDNum, CashAmount, "
                  "CheckAmount, CardAmount, CardID, Amount) SELECT 'O%1-' || CAST(i AS VARCHAR(10)), ?, 'A', 'HOSP', "
                  "'B' || CAST(100000 + i % %2 AS VARCHAR(10)), CASE WHEN i % 3 = 0 THEN 0 ELSE 5000000 END, 0, "
                  "CASE WHEN i % 3 = 0 THEN 5000000 ELSE 0 END, CASE WHEN i % 3 = 0 THEN 'VISA' ELSE NULL END, "
                  "5000000 FROM BenchNumbers WHERE i < %3")
                  .arg(d)
                  .arg(kAdmissions)
                  .arg(kReceipts),
              {day});
    c.Execute(QStringLiteral(
                  "INSERT INTO BILLING.tbCashReceiptDetail (ORNo, LineNo, RevenueID, ItemID, NetAmount) "
                  "SELECT 'O%1-' || CAST(i / 2 AS VARCHAR(10)), i % 2 + 1, 'R' || CAST(100 + i % %2 AS VARCHAR(10)), "
                  "'', 2500000 FROM BenchNumbers WHERE i < %3")
                  .arg(d)
                  .arg(kCodes)
                  .arg(2 * kReceipts));
  }
  // The other kinds, on the first day (the month for depreciation): 6,000
  // issuance lines (1,500 of them sold), 2,400 payroll rows, 400 readings,
  // 80 discharges with 600 bill parts, 3,000 assets' depreciation rows.
  c.Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvIssuance (IssuanceNum, LineNo, IssueDate, LocationID, ItemID, "
                           "Amount, IsRetail, SellingAmount) SELECT 'BI' || CAST(i / 5 AS VARCHAR(10)), i % 5 + 1, ?, "
                           "CASE WHEN i % 2 = 0 THEN 'PHA' ELSE 'CSR' END, CASE WHEN i % 2 = 0 THEN 'MED-001' ELSE "
                           "'SUP-001' END, 1000000 + i, CASE WHEN i % 4 = 0 THEN 1 ELSE 0 END, CASE WHEN i % 4 = 0 "
                           "THEN 1500000 ELSE 0 END FROM BenchNumbers WHERE i < 6000"),
            {kFirst});
  // No WHERE: every class link already there gets these two accounts.
  c.Execute(QStringLiteral("UPDATE tbinvclass_Link SET CostCode = '5010', ExpenseCode = '6310'"));
  c.Execute(QStringLiteral("INSERT INTO PAYROLL.tbPayrollCode (ppCode, pDescription) SELECT 'P' || CAST(i AS "
                           "VARCHAR(10)), 'CODE' FROM BenchNumbers WHERE i < 40"));
  // The split at 30 must match the one in the payroll summary below: P0 to P29 are the positive
  // amounts, P30 to P39 the negative ones.
  c.Execute(QStringLiteral("INSERT INTO Payroll_Codes_Link (ppCode, pDescription, aCode, Subsidiary, DefaultDept) "
                           "SELECT 'P' || CAST(i AS VARCHAR(10)), 'CODE', CASE WHEN i < 30 THEN '6010' ELSE '2035' END, "
                           "CASE WHEN i < 30 THEN 1 ELSE 0 END, '' FROM BenchNumbers WHERE i < 40"));
  c.Execute(QStringLiteral("INSERT INTO Payroll_Dept_Link (pdCode, PDept, aCode) SELECT 'PD' || CAST(i AS VARCHAR(10)), "
                           "'DEPT', 'LAB' FROM BenchNumbers WHERE i < 60"));
  // 60 departments by 40 codes give the 2,400 rows, each pair once. A department nets 30 *
  // 50000000 - 10 * 5000000 = 1450000000.
  c.Execute(QStringLiteral("INSERT INTO PAYROLL.tbPayrollSummary (PayrollDate, pdCode, ppCode, Amount) SELECT ?, "
                           "'PD' || CAST(i / 40 AS VARCHAR(10)), 'P' || CAST(i % 40 AS VARCHAR(10)), CASE WHEN i % 40 < 30 "
                           "THEN 50000000 ELSE -5000000 END FROM BenchNumbers WHERE i < 2400"),
            {kFirst});
  // With 400 codes, each reading has its own patient and its own code. The fee itself is 0; the
  // percentage is set on the codes' rows by the next statement.
  c.Execute(QStringLiteral("INSERT INTO BILLING.tbReadersFee (IDNum, ResultDate, ReaderID, Patient, RefNum, RevenueID, "
                           "ItemID, ReadersFee) SELECT 'B' || CAST(100000 + i AS VARCHAR(10)), ?, 'DR1', 'PATIENT', '', "
                           "'R' || CAST(100 + i % %1 AS VARCHAR(10)), 'I1', 0 FROM BenchNumbers WHERE i < 400")
                .arg(kCodes),
            {kFirst});
  c.Execute(QStringLiteral("UPDATE RevenueCode SET RFAmountPercent = 150000 WHERE ItemID = ''"));
  c.Execute(QStringLiteral("UPDATE BILLING.tbPatient SET DcrDate = ? WHERE IDNum IN (SELECT 'B' || CAST(100000 + i AS "
                           "VARCHAR(10)) FROM BenchNumbers WHERE i < 80)"),
            {QDateTime(kFirst, QTime(12, 0))});
  // Eight parts for each of the 80 patients discharged above, hence the limit of 640. The eighth
  // part has no account; the other seven name CO-B, the company added next.
  c.Execute(QStringLiteral("INSERT INTO BILLING.tbPatientBill (IDNum, LineNo, ARCode, AccountNum, Amount) SELECT "
                           "'B' || CAST(100000 + i / 8 AS VARCHAR(10)), i % 8 + 1, '', CASE WHEN i % 8 = 7 THEN '' "
                           "ELSE 'CO-B' END, 0 FROM BenchNumbers WHERE i < 640"));
  c.Execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoCompany (AccountNum, Company, ARGL, Status) VALUES "
                           "('CO-B', 'BENCH HMO', '1033', 'A')"));
  c.Execute(QStringLiteral("INSERT INTO FIXEDASSET.tbFACategory (CategoryID, Category, MajorCategoryID) SELECT 'FC' || "
                           "CAST(i AS VARCHAR(10)), 'CATEGORY', 'M01' FROM BenchNumbers WHERE i < 30"));
  c.Execute(QStringLiteral("INSERT INTO FADepartmentCstCtr (DeptID, CstCtr) SELECT 'FD' || CAST(i AS VARCHAR(10)), 'ADM' "
                           "FROM BenchNumbers WHERE i < 100"));
  // 30 categories by 100 departments, each pair once: number 37 is FC7 in FD1.
  c.Execute(QStringLiteral("INSERT INTO FIXEDASSET.tbFADepreciation (Period, CategoryID, DeptID, Amount) SELECT ?, "
                           "'FC' || CAST(i % 30 AS VARCHAR(10)), 'FD' || CAST(i / 30 AS VARCHAR(10)), 1000000 "
                           "FROM BenchNumbers WHERE i < 3000"),
            {orv::dates::period(kFirst)});
  // Deleted first, for every client, so that one row per code remains whatever values were there
  // before.
  c.Execute(QStringLiteral("DELETE FROM PARAMETERS WHERE Code IN ('DEPRECIATIONCODE', 'ReadersFeeAPCode', "
                           "'DISCHARGECODE')"));
  c.Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue, Client) VALUES ('DEPRECIATIONCODE', '6510', ''), "
                           "('ReadersFeeAPCode', '2021', ''), ('DISCHARGECODE', '1031', '')"));
  c.Execute(QStringLiteral("DELETE FROM PARAMETERS WHERE Code = 'ENABLEHOSPITALBATCHUPLOAD'"));
  c.Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue, Client) VALUES "
                           "('ENABLEHOSPITALBATCHUPLOAD', 'Y', '')"));
  tx.commit();
  // makeNumbers creates the table without IF NOT EXISTS, so a later call on this connection would
  // fail if it were left behind.
  c.Execute(QStringLiteral("DROP TABLE BenchNumbers"));
  // PostgreSQL plans by table statistics, which a bulk insert does not bring up to date itself;
  // gathering them here keeps the timed queries from being planned on the tables' earlier sizes.
  if (c.isPostgres()) c.Execute(QStringLiteral("ANALYZE"));
}

}  // namespace orv::bench
