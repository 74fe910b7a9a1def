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
