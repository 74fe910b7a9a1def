// The hospital upload over a 400-bed hospital's days: 20,000 charge lines a
// day over 1,200 admissions, 400 revenue codes over twenty departments with
// 6,000 items, 2,500 receipts a day, seven days, on SQLite and, when ORVANTA_TEST_PG names a
// server, on PostgreSQL. Through the upload window:
//   - Daily Charges: "&Retrieve Data" from the click to the grid, totals and
//     check shown, and "Post to Book" from the click to the day committed
//     and logged (the targets: under 2 s each), a day each run;
//   - the same day posted again (retrieved again, then posted);
//   - Cashier Collection retrieved and posted;
//   - a seven-day day-by-day run of Daily Charges (the target: under 20 s);
//   - a discharge day whose patients paid deposits on five booked days:
//     its first booking and the day booked again.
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
#include "UploadBenchFill.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "app/clsParameters.h"
#include "app/module1.h"
#include "books/journal/JournalSave.h"
#include "hospital/upload/UploadPosting.h"
#include "hospital/upload/import/frmDataImport.h"
#include "platform/db/Connection.h"
#include "platform/forms/Form.h"
#include "platform/runtime/DateText.h"

using namespace orv::bench;
using orv::hospital::upload::frmDataImport;

namespace {

const int kRuns = envInt("ORV_BENCH_RUNS", 5);

template <class W>
W* control(frmDataImport& f, const char* name) {
  return f.control<W>(QString::fromLatin1(name));
}

// A discharge day whose 40 patients paid a deposit on account on each of
// the five days before it, those collection days booked: the discharge's
// first booking, and the same day booked again, through the upload's
// service (the batch removed in the AR book between runs).
void dischargeAfterDeposits(orv::db::Connection& c, const char* engine) {
  const QDate discharge = kFirst.addDays(6);
  QStringList patients;
  for (int n = 0; n < 40; ++n) patients << QStringLiteral("B%1").arg(100100 + n);
  for (const QString& id : patients) {
    c.Execute(QStringLiteral("UPDATE BILLING.tbPatient SET DcrDate = ? WHERE IDNum = ?"),
              {QDateTime(discharge, QTime(12, 0)), id});
    for (int d = 1; d <= 5; ++d)
      c.Execute(QStringLiteral("INSERT INTO BILLING.tbCashReceipt (ORNo, TransDate, Status, PaymentFor, IDNum, "
                               "CashAmount, Amount) VALUES (?, ?, 'A', 'HOSP', ?, 1000000, 1000000)"),
                {QStringLiteral("DEP-%1-%2").arg(d).arg(id), QDateTime(kFirst.addDays(d), QTime(10, 0)), id});
    c.Call(QStringLiteral("BILLING..sp_VUNO_RecomputeOutPatient"), {id});
  }
  const auto post = [&c](int kind, const QDate& day) {
    orv::hospital::upload::UploadDay u;
    u.kind = kind;
    u.date = day;
    u.mode = QStringLiteral("1");
    u.user = QStringLiteral("E0001");
    u.extract = true;
    return orv::hospital::upload::postUploadDay(c, u).batch;
  };
  for (int d = 1; d <= 5; ++d) post(4, kFirst.addDays(d));
  logSlowPlans(c);
  QList<double> first, again;
  for (int run = 0; run < kRuns; ++run) {
    QString batch;
    first << timedMs([&] { batch = post(2, discharge); });
    again << timedMs([&] { batch = post(2, discharge); });
    orv::books::journal::BatchEntry e;
    e.book = QStringLiteral("AR");
    e.batch = batch;
    e.rowVersion = orv::books::journal::currentVersion(c, e.book, e.batch);
    orv::books::journal::removeBatch(c, e);
  }
  std::printf("%s: Discharged Patient after five days of deposits, %d patients\n", engine, int(patients.size()));
  reportMs("Discharged Patient, deposits booked: Post to Book, first booking", first);
  reportMs("Discharged Patient, deposits booked: Post to Book, booked again", again);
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
  logSlowPlans(db.conn());
  traceStatements(true);
  measure(QStringLiteral("Daily Charges"), retrieveCharges, postCharges, false);
  measure(QStringLiteral("Daily Charges"), retrieveAgain, postAgain, true);
  traceStatements(false);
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

  // A day the hospital's system wrote after the server's last analysis, as
  // a clerk finds it on a live server, then the same day analysed: 300,
  // 1,000 and 3,000 lines, one in thirteen of a fraction of a centavo.
  control<QCheckBox>(form, "chkBatchPosting")->setChecked(false);
  kind->setCurrentIndex(kind->findText(QStringLiteral("Daily Charges")));
  int offset = kDays + 2;
  for (const int lines : {300, 1000, 3000}) {
    const QDate day = kFirst.addDays(offset++);
    db->Execute(QStringLiteral("INSERT INTO BILLING.tbCharges (ChargeSlip, LineNo, ChargeDate, IDNum, RevenueID, "
                               "ItemID, NetAmount) SELECT 'T%1-' || CAST(i / 4 AS VARCHAR(10)), i % 4 + 1, ?, 'B' || "
                               "CAST(100000 + i % %2 AS VARCHAR(10)), 'R' || CAST(100 + i % %3 AS VARCHAR(10)), '', "
                               "1000000 + (i % 97) * 2500 + CASE WHEN i % 13 = 0 THEN 25 ELSE 0 END FROM "
                               "(SELECT ROW_NUMBER() OVER (ORDER BY c.LineNo, c.ChargeSlip) - 1 AS i FROM "
                               "BILLING.tbCharges c WHERE c.ChargeDate >= ? AND c.ChargeDate < ?) n WHERE i < %4")
                    .arg(lines)
                    .arg(kAdmissions)
                    .arg(kCodes)
                    .arg(lines),
                {day, kFirst, kFirst.addDays(1)});
    for (const bool analysed : {false, true}) {
      if (analysed && db->isPostgres()) db->Execute(QStringLiteral("ANALYZE BILLING.tbCharges"));
      QList<double> r;
      for (int run = 0; run < kRuns; ++run) {
        date->setDate(kFirst.addDays(kDays));
        date->setDate(day);
        r << timedMs([&] { QTest::mouseClick(retrieve, Qt::LeftButton); });
      }
      reportMs(qPrintable(QStringLiteral("Daily Charges of %1 lines, Retrieve Data: %2")
                              .arg(lines)
                              .arg(analysed ? QStringLiteral("analysed") : QStringLiteral("newer than the statistics"))),
               r);
    }
  }
  form.Unload();
  dischargeAfterDeposits(db.conn(), engine);
  orv::db::setDBConnection(nullptr);
}

}  // namespace

int main(int argc, char** argv) { return runEngines(argc, argv, runUpload); }
