// The hospital upload over a 400-bed hospital's days: 20,000 charge lines a
// day over 1,200 admissions, 150 revenue codes with 3,000 items, 2,500
// receipts a day, seven days, on SQLite and, when ORVANTA_TEST_PG names a
// server, on PostgreSQL. Through the upload window:
//   - Daily Charges: "&Retrieve Data" from the click to the grid, totals and
//     check shown, and "Post to Book" from the click to the day committed
//     and logged (the targets: under 2 s each), a day each run;
//   - the same day posted again (retrieved again, then posted);
//   - Cashier Collection retrieved and posted;
//   - a seven-day day-by-day run of Daily Charges (the target: under 20 s).
// Each timing runs ORV_BENCH_RUNS times (5). Run by hand; see bench/README.md.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdio>

#include "BenchEngines.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "app/clsParameters.h"
#include "app/module1.h"
#include "hospital/upload/import/frmDataImport.h"
#include "platform/db/Connection.h"
#include "platform/forms/Form.h"
#include "platform/runtime/DateText.h"

using namespace orv::bench;
using orv::hospital::upload::frmDataImport;

namespace {

const int kRuns = envInt("ORV_BENCH_RUNS", 5);
constexpr int kDays = 7;
constexpr int kCharges = 20000;
constexpr int kAdmissions = 1200;
constexpr int kCodes = 150;
constexpr int kItemsPerCode = 20;
constexpr int kReceipts = 2500;
const QDate kFirst(2026, 3, 20);  // days the demo leaves empty

void uploadBenchFill(orv::db::Connection& c) {
  makeNumbers(c, kCharges);
  orv::db::Transaction tx(c);
  c.Execute(QStringLiteral(
      "INSERT INTO BUILD_FILE.tbCoRevenueCode (RevenueID, Description, WithItems, Status) "
      "SELECT 'R' || CAST(100 + i AS VARCHAR(10)), 'REVENUE ' || CAST(i AS VARCHAR(10)), 'Y', 'A' FROM BenchNumbers "
      "WHERE i < %1").arg(kCodes));
  // The codes' own rows spread over the revenue accounts, each with its
  // department; half the items have accounts of their own.
  c.Execute(QStringLiteral(
      "INSERT INTO RevenueCode (RevenueID, ItemID, ChargeInAcct, ChargeOutAcct, CashAcct, Dept) "
      "SELECT 'R' || CAST(100 + i AS VARCHAR(10)), '', CASE i % 4 WHEN 0 THEN '4030' WHEN 1 THEN '4040' WHEN 2 "
      "THEN '4050' ELSE '4060' END, '4080', '4020', CASE i % 4 WHEN 0 THEN 'LAB' WHEN 1 THEN 'RAD' WHEN 2 THEN 'OR' "
      "ELSE 'ER' END FROM BenchNumbers WHERE i < %1").arg(kCodes));
  c.Execute(QStringLiteral(
      "INSERT INTO RevenueCode (RevenueID, ItemID, ChargeInAcct, ChargeOutAcct, CashAcct, Dept) "
      "SELECT 'R' || CAST(100 + i / %1 AS VARCHAR(10)), 'I' || CAST(i % %1 AS VARCHAR(10)), "
      "CASE WHEN i % 2 = 0 THEN '4070' ELSE '' END, CASE WHEN i % 2 = 0 THEN '4070' ELSE '' END, '', "
      "CASE WHEN i % 2 = 0 THEN 'ICU' ELSE '' END FROM BenchNumbers WHERE i < %2")
                .arg(kItemsPerCode)
                .arg(kCodes * kItemsPerCode));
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
  c.Execute(QStringLiteral("UPDATE tbinvclass_Link SET CostCode = '5010', ExpenseCode = '6310'"));
  c.Execute(QStringLiteral("INSERT INTO PAYROLL.tbPayrollCode (ppCode, pDescription) SELECT 'P' || CAST(i AS "
                           "VARCHAR(10)), 'CODE' FROM BenchNumbers WHERE i < 40"));
  c.Execute(QStringLiteral("INSERT INTO Payroll_Codes_Link (ppCode, pDescription, aCode, Subsidiary, DefaultDept) "
                           "SELECT 'P' || CAST(i AS VARCHAR(10)), 'CODE', CASE WHEN i < 30 THEN '6010' ELSE '2035' END, "
                           "CASE WHEN i < 30 THEN 1 ELSE 0 END, '' FROM BenchNumbers WHERE i < 40"));
  c.Execute(QStringLiteral("INSERT INTO Payroll_Dept_Link (pdCode, PDept, aCode) SELECT 'PD' || CAST(i AS VARCHAR(10)), "
                           "'DEPT', 'LAB' FROM BenchNumbers WHERE i < 60"));
  c.Execute(QStringLiteral("INSERT INTO PAYROLL.tbPayrollSummary (PayrollDate, pdCode, ppCode, Amount) SELECT ?, "
                           "'PD' || CAST(i / 40 AS VARCHAR(10)), 'P' || CAST(i % 40 AS VARCHAR(10)), CASE WHEN i % 40 < 30 "
                           "THEN 50000000 ELSE -5000000 END FROM BenchNumbers WHERE i < 2400"),
            {kFirst});
  c.Execute(QStringLiteral("INSERT INTO BILLING.tbReadersFee (IDNum, ResultDate, ReaderID, Patient, RefNum, RevenueID, "
                           "ItemID, ReadersFee) SELECT 'B' || CAST(100000 + i AS VARCHAR(10)), ?, 'DR1', 'PATIENT', '', "
                           "'R' || CAST(100 + i % %1 AS VARCHAR(10)), 'I1', 0 FROM BenchNumbers WHERE i < 400")
                .arg(kCodes),
            {kFirst});
  c.Execute(QStringLiteral("UPDATE RevenueCode SET RFAmountPercent = 150000 WHERE ItemID = ''"));
  c.Execute(QStringLiteral("UPDATE BILLING.tbPatient SET DcrDate = ? WHERE IDNum IN (SELECT 'B' || CAST(100000 + i AS "
                           "VARCHAR(10)) FROM BenchNumbers WHERE i < 80)"),
            {QDateTime(kFirst, QTime(12, 0))});
  c.Execute(QStringLiteral("INSERT INTO BILLING.tbPatientBill (IDNum, LineNo, ARCode, AccountNum, Amount) SELECT "
                           "'B' || CAST(100000 + i / 8 AS VARCHAR(10)), i % 8 + 1, '', CASE WHEN i % 8 = 7 THEN '' "
                           "ELSE 'CO-B' END, 0 FROM BenchNumbers WHERE i < 640"));
  c.Execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoCompany (AccountNum, Company, ARGL, Status) VALUES "
                           "('CO-B', 'BENCH HMO', '1033', 'A')"));
  c.Execute(QStringLiteral("INSERT INTO FIXEDASSET.tbFACategory (CategoryID, Category, MajorCategoryID) SELECT 'FC' || "
                           "CAST(i AS VARCHAR(10)), 'CATEGORY', 'M01' FROM BenchNumbers WHERE i < 30"));
  c.Execute(QStringLiteral("INSERT INTO FADepartmentCstCtr (DeptID, CstCtr) SELECT 'FD' || CAST(i AS VARCHAR(10)), 'ADM' "
                           "FROM BenchNumbers WHERE i < 100"));
  c.Execute(QStringLiteral("INSERT INTO FIXEDASSET.tbFADepreciation (Period, CategoryID, DeptID, Amount) SELECT ?, "
                           "'FC' || CAST(i % 30 AS VARCHAR(10)), 'FD' || CAST(i / 30 AS VARCHAR(10)), 1000000 "
                           "FROM BenchNumbers WHERE i < 3000"),
            {orv::dates::period(kFirst)});
  c.Execute(QStringLiteral("DELETE FROM PARAMETERS WHERE Code IN ('DEPRECIATIONCODE', 'ReadersFeeAPCode', "
                           "'DISCHARGECODE')"));
  c.Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue, Client) VALUES ('DEPRECIATIONCODE', '6510', ''), "
                           "('ReadersFeeAPCode', '2021', ''), ('DISCHARGECODE', '1031', '')"));
  c.Execute(QStringLiteral("DELETE FROM PARAMETERS WHERE Code = 'ENABLEHOSPITALBATCHUPLOAD'"));
  c.Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue, Client) VALUES "
                           "('ENABLEHOSPITALBATCHUPLOAD', 'Y', '')"));
  tx.commit();
  c.Execute(QStringLiteral("DROP TABLE BenchNumbers"));
  if (c.isPostgres()) c.Execute(QStringLiteral("ANALYZE"));
}

template <class W>
W* control(frmDataImport& f, const char* name) {
  return f.control<W>(QString::fromLatin1(name));
}

void runUpload(const char* engine) {
  orv::test::TestDatabase db(orv::test::TestDatabase::Demo);
  QElapsedTimer fill;
  fill.start();
  uploadBenchFill(db.conn());
  std::printf("%s: %d days of %d charge lines and %d receipts filled in %.1f s\n", engine, kDays, kCharges, kReceipts,
              fill.elapsed() / 1000.0);
  orv::db::setDBConnection(&db.conn());
  orv::app::ResetGlobalVariables();
  orv::app::Parameters().LoadParameters();
  orv::app::UserCode = QStringLiteral("E0001");
  orv::test::ScriptedPrompts prompts;
  orv::test::ScriptedPrompts::Scope scope(prompts);
  auto& form = orv::forms::instance<frmDataImport>();
  form.Show();
  auto* kind = control<QComboBox>(form, "cmbParameters");
  auto* date = control<QDateEdit>(form, "dtpReportDate1");
  auto* retrieve = control<QPushButton>(form, "cmdUpload_0");
  auto* post = control<QPushButton>(form, "cmdUpload_1");

  const auto measure = [&](const QString& listText, QList<double>& retrieved, QList<double>& posted, bool again) {
    kind->setCurrentIndex(kind->findText(listText));
    for (int run = 0; run < kRuns; ++run) {
      date->setDate(kFirst.addDays(kDays));  // a change of day lets Retrieve Data go again
      date->setDate(kFirst.addDays(again ? 0 : run % kDays));
      if (again) prompts.answer(orv::forms::vbYes);  // posted before: go on
      retrieved << timedMs([&] { QTest::mouseClick(retrieve, Qt::LeftButton); });
      if (!post->isEnabled()) {
        std::printf("%s: %s could not be posted: %s\n", engine, qPrintable(listText),
                    qPrintable(prompts.messages().join(QStringLiteral(" | "))));
        return;
      }
      prompts.answer(orv::forms::vbOK);
      posted << timedMs([&] { QTest::mouseClick(post, Qt::LeftButton); });
    }
  };
  QList<double> retrieveCharges, postCharges, retrieveAgain, postAgain, retrieveCollection, postCollection;
  measure(QStringLiteral("Daily Charges"), retrieveCharges, postCharges, false);
  measure(QStringLiteral("Daily Charges"), retrieveAgain, postAgain, true);
  measure(QStringLiteral("Cashier Collection"), retrieveCollection, postCollection, false);
  std::printf("%s: Daily Charges, %d lines a day, %s lines in the batch\n", engine, kCharges,
              qPrintable(db->Scalar(QStringLiteral("SELECT COUNT(*) FROM ARDT d JOIN AR h ON h.Batch = d.Batch "
                                                   "WHERE h.BatchType = '1' AND h.BatchDate = ?"),
                                    {kFirst})
                             .toString()));
  reportMs("Daily Charges: Retrieve Data, click to grid, totals and check", retrieveCharges);
  reportMs("Daily Charges: Post to Book, click to committed and logged", postCharges);
  reportMs("Daily Charges posted again: Retrieve Data (asks first)", retrieveAgain);
  reportMs("Daily Charges posted again: Post to Book", postAgain);
  reportMs("Cashier Collection: Retrieve Data", retrieveCollection);
  reportMs("Cashier Collection: Post to Book", postCollection);

  // The other kinds, each retrieved and posted (the discharges' bills are
  // recomputed first: their parts come as nothing).
  for (int n = 0; n < 80; ++n)
    db->Call(QStringLiteral("BILLING..sp_VUNO_RecomputeOutPatient"),
             {QStringLiteral("B%1").arg(100000 + n)});
  const QStringList others = {QStringLiteral("Discharged Patient"), QStringLiteral("Inventory Stock Issuance (Retail)"),
                              QStringLiteral("Inventory Stock Issuance (Consumption)"), QStringLiteral("Cost of Sales"),
                              QStringLiteral("Payroll"), QStringLiteral("Readers Fee"), QStringLiteral("Depreciation")};
  for (const QString& other : others) {
    QList<double> r, p;
    QStringList before = prompts.messages();
    kind->setCurrentIndex(kind->findText(other));
    for (int run = 0; run < kRuns; ++run) {
      date->setDate(kFirst.addDays(kDays));
      date->setDate(kFirst);
      if (run > 0) prompts.answer(orv::forms::vbYes);  // posted before: go on
      if (other == QLatin1String("Payroll")) prompts.answer(orv::forms::vbYes);  // not the 15th
      r << timedMs([&] { QTest::mouseClick(retrieve, Qt::LeftButton); });
      if (!post->isEnabled()) {
        std::printf("%s: %s could not be posted: %s\n", engine, qPrintable(other),
                    qPrintable(prompts.messages().mid(before.size()).join(QStringLiteral(" | "))));
        break;
      }
      prompts.answer(orv::forms::vbOK);
      p << timedMs([&] { QTest::mouseClick(post, Qt::LeftButton); });
    }
    for (const QString& said : prompts.messages().mid(before.size()))
      if (!said.startsWith(QLatin1String("Files were")) && !said.startsWith(QLatin1String("A FILE")) &&
          !said.startsWith(QLatin1String("The usual payroll")))
        std::printf("%s: %s said: %s\n", engine, qPrintable(other), qPrintable(said));
    reportMs(qPrintable(other + QStringLiteral(": Retrieve Data")), r);
    reportMs(qPrintable(other + QStringLiteral(": Post to Book")), p);
  }

  // Seven days, day by day: each retrieved and posted again.
  kind->setCurrentIndex(kind->findText(QStringLiteral("Daily Charges")));
  control<QCheckBox>(form, "chkBatchPosting")->setChecked(true);
  date->setDate(kFirst);
  control<QDateEdit>(form, "dtpReportDate2")->setDate(kFirst.addDays(kDays - 1));
  QList<double> week;
  for (int run = 0; run < std::min(kRuns, 3); ++run) {
    prompts.answer(orv::forms::vbOK);
    week << timedMs([&] { QTest::mouseClick(retrieve, Qt::LeftButton); });
  }
  reportMs("Daily Charges, seven days day by day", week);
  if (!prompts.messages().last().startsWith(QLatin1String("Data from ")))
    std::printf("%s: the run ended with: %s\n", engine, qPrintable(prompts.messages().last()));
  form.Unload();
  orv::db::setDBConnection(nullptr);
}

}  // namespace

int main(int argc, char** argv) { return runEngines(argc, argv, runUpload); }
