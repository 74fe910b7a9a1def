// The upload window's reports over bench_upload's day (20,000 charge lines
// over 1,200 admissions, 2,500 receipts), on SQLite and, when
// ORVANTA_TEST_PG names a server, on PostgreSQL:
//   - Print Details › Revenue › by Patient of the Daily Charges, from the
//     click on "by Patient" to the viewer showing its first page (the
//     target: under 2 s);
//   - the same report, laid out whole and written to PDF (under 10 s);
//   - Print Details › Collection › by Account of the Cashier Collection,
//     its viewer's "Export to CSV" from the click to the file written
//     (under 2 s);
//   - the cashiers' deposit of the day, 40 slips and 25 cash-on-hand lines,
//     saved with its kind-12 upload (saveDeposit, one transaction; under
//     500 ms), then saved again (its slips, lines and batch replaced); the
//     same with 3,000 slips (under 1,000 ms).
// Each timing runs ORV_BENCH_RUNS times (5). Run by hand; see bench/README.md.
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

#include "BenchEngines.h"
#include "ReportUiSupport.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "UploadBenchFill.h"
#include "app/clsParameters.h"
#include "app/module1.h"
#include "hospital/upload/DepositSave.h"
#include "hospital/upload/import/frmDataImport.h"
#include "platform/forms/Form.h"
#include "platform/reports/Layout.h"
#include "platform/reports/Render.h"
#include "platform/reports/ReportView.h"
#include "ui/modReports.h"

using namespace orv::bench;
using orv::hospital::upload::frmDataImport;

namespace {

const int kRuns = envInt("ORV_BENCH_RUNS", 5);

template <class W>
W* control(frmDataImport& f, const char* name) {
  return f.control<W>(QString::fromLatin1(name));
}

double worst(const QList<double>& ms) { return ms.isEmpty() ? 0 : *std::max_element(ms.begin(), ms.end()); }

void report(const char* what, const QList<double>& ms) {
  std::printf("  %s: median %.1f ms, worst %.1f ms (%lld runs)\n", what, percentile(ms, 0.5), worst(ms),
              qlonglong(ms.size()));
  std::fflush(stdout);
}

// Clicks an entry of the window's shown pop-up menu.
bool chooseEntry(frmDataImport& form, const char* menuName, const char* entry) {
  auto* menu = form.window()->findChild<QMenu*>(QString::fromLatin1(menuName));
  if (!menu || !menu->isVisible()) return false;
  for (QAction* a : menu->actions())
    if (a->objectName() == QLatin1String(entry)) {
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
      return true;
    }
  return false;
}

// The day's deposit: 25 cashiers' cash-on-hand lines, each depositing its
// collection, the total spread over `slips` slips in two banks.
orv::hospital::upload::DepositEntry dayDeposit(int slips) {
  orv::hospital::upload::DepositEntry e;
  e.date = kFirst;
  e.user = QStringLiteral("E0001");
  orv::Currency total;
  for (int i = 0; i < 25; ++i) {
    orv::hospital::upload::DepositCashEntry h;
    h.cohId = QStringLiteral("BCASH%1").arg(10 + i);
    h.collectionDate = kFirst;
    h.beginning = orv::Currency::fromRaw(qint64(1000 + i * 7) * 10000);
    h.collection = orv::Currency::fromRaw(qint64(90000 + i * 1234) * 10000 + 2500);
    h.deposited = h.collection;
    total += h.deposited;
    e.cash << h;
  }
  const qint64 each = total.raw() / slips / 100 * 100;
  for (int i = 0; i < slips; ++i) {
    orv::hospital::upload::DepositSlipEntry s;
    s.bank = i % 2 ? QStringLiteral("2") : QStringLiteral("1");
    s.reference = QStringLiteral("REF-%1").arg(i + 1);
    s.collectionDate = kFirst;
    s.amount = orv::Currency::fromRaw(i + 1 < slips ? each : total.raw() - each * (slips - 1));
    s.row = i + 1;
    e.slips << s;
  }
  return e;
}

void runReports(const char* engine) {
  orv::test::TestDatabase db(orv::test::TestDatabase::Demo);
  QElapsedTimer fill;
  fill.start();
  uploadBenchFill(db.conn());
  std::printf("%s: %d charge lines and %d receipts a day filled in %.1f s\n", engine, kCharges, kReceipts,
              fill.elapsed() / 1000.0);
  orv::db::setDBConnection(&db.conn());
  orv::app::ResetGlobalVariables();
  orv::app::Parameters().LoadParameters();
  orv::app::UserCode = QStringLiteral("E0001");
  orv::test::ScriptedPrompts prompts;
  orv::test::ScriptedPrompts::Scope scope(prompts);

  // The shipped layouts, where the report service looks for them.
  QTemporaryDir folder;
  QDir().mkpath(folder.filePath(QStringLiteral("Reports")));
  const QDir shipped(QStringLiteral(ORV_REPORTS_DIR));
  for (const QString& name : shipped.entryList({QStringLiteral("Uploaded*.rpt")}))
    QFile::copy(shipped.filePath(name), folder.filePath(QStringLiteral("Reports/") + name));
  orv::ui::ReportContext rc;
  rc.applicationFolder = folder.path();
  rc.client = QStringLiteral("BENCH");
  orv::ui::setReportContext(rc);

  auto& form = orv::forms::instance<frmDataImport>();
  form.Show();
  auto* kind = control<QComboBox>(form, "cmbParameters");
  auto* date = control<QDateEdit>(form, "dtpReportDate1");
  const auto retrieve = [&](const QString& listText) {
    kind->setCurrentIndex(kind->findText(listText));
    date->setDate(kFirst.addDays(1));
    date->setDate(kFirst);
    const double ms = timedMs([&] { QTest::mouseClick(control<QPushButton>(form, "cmdUpload_0"), Qt::LeftButton); });
    std::printf("%s: %s retrieved in %.1f ms, debits %s\n", engine, qPrintable(listText), ms,
                qPrintable(control<QLineEdit>(form, "txtDebit")->text()));
  };

  retrieve(QStringLiteral("Daily Charges"));
  // Revenue › by Patient from the window, first after the retrieval as the
  // accountant prints it: the click on "by Patient" to the viewer showing
  // its first page.
  QList<double> firstPage;
  int pages = 0;
  for (int run = 0; run < kRuns; ++run) {
    QElapsedTimer t;
    bool shown = false;
    orv::test::whenViewerShown(
        [&](QDialog& v) {
          firstPage << t.nsecsElapsed() / 1e6;
          if (auto* view = v.findChild<orv::reports::ReportView*>()) pages = view->pageCount();
        },
        &shown, 600000);
    QTest::mouseClick(control<QPushButton>(form, "cmdUpload_4"), Qt::LeftButton);
    t.start();
    if (!chooseEntry(form, "mnuRevenue", "mnuRevenuePatient") || !shown) {
      std::printf("%s: by Patient did not show: %s\n", engine, qPrintable(prompts.messages().join(" | ")));
      break;
    }
  }
  std::printf("%s: Revenue by Patient, %d pages\n", engine, pages);
  report("Print Details > Revenue > by Patient: click to first page", firstPage);

  // The same report laid out whole and written to PDF.
  QList<double> pdf;
  const QString day = orv::dates::isoDate(kFirst);
  for (int run = 0; run < kRuns; ++run) {
    pdf << timedMs([&] {
      orv::ui::OpenMainReport(orv::ui::ReportPath(QStringLiteral("UploadedDataDetailedDiscount_byPatient.rpt")),
                              {QStringLiteral("1"), day, orv::app::Company, QStringLiteral("Daily Charges"),
                               QStringLiteral("1")});
      const orv::reports::Document doc = orv::reports::layoutReport(*orv::ui::CurrentReport(), db.conn());
      orv::reports::renderPdf(doc, folder.filePath(QStringLiteral("byPatient.pdf")));
    });
    orv::ui::ReleaseCurrentReport();
  }
  std::printf("%s: the PDF holds %lld bytes\n", engine, qlonglong(QFileInfo(folder.filePath("byPatient.pdf")).size()));
  report("Revenue by Patient: whole report to PDF", pdf);

  // Collection › by Account: its viewer's CSV export.
  retrieve(QStringLiteral("Cashier Collection"));
  QList<double> csv;
  const QString file = folder.filePath(QStringLiteral("collections.csv"));
  for (int run = 0; run < kRuns; ++run) {
    QFile::remove(file);
    prompts.saveAs(file).answer(orv::forms::vbOK);
    bool shown = false;
    orv::test::whenViewerShown(
        [&](QDialog& v) {
          for (QAction* a : v.findChildren<QAction*>())
            if (a->objectName() == QLatin1String("mnuCSV")) csv << timedMs([&] { a->trigger(); });
        },
        &shown, 600000);
    QTest::mouseClick(control<QPushButton>(form, "cmdUpload_4"), Qt::LeftButton);
    if (!chooseEntry(form, "mnuCollection", "mnuCollectionAccount") || !shown) {
      std::printf("%s: by Account did not show: %s\n", engine, qPrintable(prompts.messages().join(" | ")));
      break;
    }
  }
  QFile written(file);
  int lines = 0;
  if (written.open(QIODevice::ReadOnly))
    while (!written.atEnd()) lines += written.readLine().isEmpty() ? 0 : 1;
  std::printf("%s: the CSV holds %d lines\n", engine, lines);
  report("Print Details > Collection > by Account: Export to CSV, click to file written", csv);

  form.Unload();

  // The cashiers' deposit of the day, saved with its upload, a first time
  // (a new CR batch) and again (the batch replaced).
  orv::db::Connection& c = db.conn();
  for (int i = 0; i < 25; ++i)
    c.Execute(QStringLiteral("INSERT INTO BILLING.tbCashOnHand (COHID, Description, Status) VALUES (?, ?, 'A')"),
              orv::db::Params{QStringLiteral("BCASH%1").arg(10 + i), QStringLiteral("BENCH CASHIER %1").arg(i)});
  QList<double> firstSave, saveAgain, bigFirst, bigAgain;
  for (const int slips : {40, 3000}) {
    const auto deposit = dayDeposit(slips);
    for (int run = 0; run < kRuns; ++run) {
      c.Execute(QStringLiteral("DELETE FROM CRBDT WHERE Batch IN (SELECT Batch FROM CRB WHERE BatchType = '12' AND "
                               "BatchDate = ?)"),
                orv::db::Params{kFirst});
      c.Execute(QStringLiteral("DELETE FROM CRB WHERE BatchType = '12' AND BatchDate = ?"), orv::db::Params{kFirst});
      (slips == 40 ? firstSave : bigFirst) << timedMs([&] { orv::hospital::upload::saveDeposit(c, deposit); });
      (slips == 40 ? saveAgain : bigAgain) << timedMs([&] { orv::hospital::upload::saveDeposit(c, deposit); });
    }
  }
  std::printf("%s: the deposit's batch holds %s lines\n", engine,
              qPrintable(c.Scalar(QStringLiteral("SELECT COUNT(*) FROM CRBDT d JOIN CRB h ON h.Batch = d.Batch WHERE "
                                                 "h.BatchType = '12' AND h.BatchDate = ?"),
                                  orv::db::Params{kFirst})
                             .toString()));
  report("deposit of 40 slips and 25 cash-on-hand lines saved with its upload (a new batch)", firstSave);
  report("the same deposit saved again (its batch replaced)", saveAgain);
  report("deposit of 3,000 slips and 25 cash-on-hand lines saved with its upload (a new batch)", bigFirst);
  report("the same 3,000 slips saved again (its batch replaced)", bigAgain);

  orv::ui::setReportContext(orv::ui::ReportContext());
  orv::db::setDBConnection(nullptr);
}

}  // namespace

int main(int argc, char** argv) { return runEngines(argc, argv, runReports); }
