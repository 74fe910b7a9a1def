// The upload window driven as the accountant does, from the Hospital
// button: the kinds listed by the settings, the buttons through a
// retrieval and a posting, and the day-by-day runs.
#include <QFileInfo>
#include <QtTest>

#include "ReportUiSupport.h"
#include "TestMain.h"
#include "UploadFixture.h"
#include "platform/reports/Report.h"
#include "platform/reports/ReportView.h"

using namespace orv;
using hospital::upload::frmDataImport;
using test::UploadFixture;

namespace {

QStringList listed(frmDataImport& form) {
  QStringList out;
  auto* list = UploadFixture::on<QComboBox>(form, "cmbParameters");
  for (int i = 0; i < list->count(); ++i) out << list->itemText(i) + u'=' + list->itemData(i).toString();
  return out;
}

// Retrieve, Post, Print, Print Details enabled (1/0), then Check missing GL
// codes and Check for incomplete data shown (1/0).
QString buttons(frmDataImport& form) {
  QString s;
  for (const char* b : {"cmdUpload_0", "cmdUpload_1", "cmdUpload_3", "cmdUpload_4"})
    s += UploadFixture::on<QPushButton>(form, b)->isEnabled() ? u'1' : u'0';
  s += u' ';
  for (const char* b : {"cmdCheck", "cmdCheckIncomplete"})
    s += UploadFixture::on<QPushButton>(form, b)->isVisibleTo(form.window()) ? u'1' : u'0';
  return s;
}

QString totals(frmDataImport& form) {
  return QStringLiteral("%1|%2|%3")
      .arg(UploadFixture::on<QLineEdit>(form, "txtDebit")->text(), UploadFixture::on<QLineEdit>(form, "txtCredit")->text(),
           UploadFixture::on<QLineEdit>(form, "txtDifference")->text());
}

const QString kSwitches[] = {"ENABLEREVENUEUPLOAD", "ENABLEREVENUEGROUPUPLOAD", "ENABLECOLLECTIONUPLOAD",
                             "ENABLECOLLECTIONGROUPUPLOAD", "ENABLEPHARMACYCOLLECTIONUPLOAD"};

}  // namespace

class TestUploadWindow : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }

  // The list by the switches: all off and no depreciation account, the
  // defaults, everything on.
  void kindsBySwitches_data() {
    QTest::addColumn<QString>("switches");
    QTest::addColumn<QString>("depreciation");
    QTest::addColumn<QStringList>("kinds");
    const QStringList seven{"Discharged Patient=K2", "Bank Deposit=K12", "Inventory Stock Issuance (Retail)=K13",
                            "Inventory Stock Issuance (Consumption)=K14", "Cost of Sales=K11", "Payroll=K10",
                            "Readers Fee=K21"};
    QStringList nine = seven;
    nine.insert(0, "Daily Charges=K1");
    nine.insert(2, "Cashier Collection=K4");
    QStringList thirteen = nine;
    thirteen.insert(1, "Daily Charges (Grouped by Revenue)=K19");
    thirteen.insert(4, "Cashier Collection (Grouped by Revenue)=K20");
    thirteen.insert(5, "Pharmacy Cash Collection=K15");
    thirteen << "Depreciation=K25";
    QTest::newRow("all off") << "NNNNN" << "" << seven;
    QTest::newRow("defaults") << "" << "" << nine;
    QTest::newRow("all on") << "YYYYY" << "6510" << thirteen;
  }
  void kindsBySwitches() {
    QFETCH(QString, switches);
    QFETCH(QString, depreciation);
    QFETCH(QStringList, kinds);
    UploadFixture f;
    for (int i = 0; i < 5; ++i)
      f.setting(kSwitches[i], switches.isEmpty() ? QString() : QString(switches[i]));
    f.setting("DEPRECIATIONCODE", depreciation);
    f.fromHospitalButton([&](frmDataImport& form) {
      QCOMPARE(listed(form), kinds);
      QCOMPARE(UploadFixture::on<QComboBox>(form, "cmbParameters")->currentIndex(), -1);
      QCOMPARE(form.window()->windowTitle(), QString("Hospital Links - from Hospital System"));
    });
  }

  // Batch Posting: shown by its switch or for the client FAJ; Depreciation
  // clears and disables it; the end date shows while it is ticked.
  void batchPostingBox() {
    UploadFixture f;
    f.setting("ENABLEHOSPITALBATCHUPLOAD", "N");
    f.setting("DEPRECIATIONCODE", "6510");
    f.fromHospitalButton([&](frmDataImport& form) {
      QVERIFY(!UploadFixture::on<QCheckBox>(form, "chkBatchPosting")->isVisibleTo(form.window()));
    });
    f.c().Execute(QStringLiteral("UPDATE SYS SET Client = 'FAJ'"));
    f.fromHospitalButton([&](frmDataImport& form) {
      auto* batch = UploadFixture::on<QCheckBox>(form, "chkBatchPosting");
      QVERIFY(batch->isVisibleTo(form.window()));
      UploadFixture::choose(form, "Payroll");
      batch->setChecked(true);
      QCOMPARE(UploadFixture::on<QLabel>(form, "lblReportDate1")->text(), QString("Start Date:"));
      QVERIFY(UploadFixture::on<QDateEdit>(form, "dtpReportDate2")->isVisibleTo(form.window()));
      UploadFixture::choose(form, "Depreciation");
      QVERIFY(!batch->isChecked());
      QVERIFY(!batch->isEnabled());
      QVERIFY(!UploadFixture::on<QDateEdit>(form, "dtpReportDate2")->isVisibleTo(form.window()));
      UploadFixture::choose(form, "Payroll");
      QVERIFY(batch->isEnabled());
    });
  }

  // The six buttons through the window's events, as one table.
  void buttonStates() {
    UploadFixture f;
    f.charge("CS1", 1, "9001", "LB", "LB030", "100.00");
    f.charge("CS1", 2, "9001", "RB", "", "333.33");
    const QDate unlinked = f.day.addDays(1), empty = f.day.addDays(2);
    f.charge("CS2", 1, "OPD-9", "VC", "", "80.00", unlinked);
    QStringList seen;
    f.fromHospitalButton([&](frmDataImport& form) {
      auto* date = UploadFixture::on<QDateEdit>(form, "dtpReportDate1");
      seen << "loaded " + buttons(form);
      UploadFixture::choose(form, "Daily Charges");
      seen << "kind " + buttons(form);
      date->setDate(f.day);
      UploadFixture::press(form, "cmdUpload_0");
      seen << "found " + buttons(form) + " " + totals(form);
      QCOMPARE(UploadFixture::on<QTableWidget>(form, "mshList_1")->item(0, 3)->text(), QString("433.33"));
      date->setDate(unlinked);
      seen << "date " + buttons(form) + " " + totals(form);
      UploadFixture::press(form, "cmdUpload_0");
      seen << "missing " + buttons(form);
      f.prompts.answer(forms::vbOK);
      date->setDate(empty);
      UploadFixture::press(form, "cmdUpload_0");
      seen << "none " + buttons(form) + " " + totals(form);
      date->setDate(f.day);
      UploadFixture::press(form, "cmdUpload_0");
      f.prompts.answer(forms::vbOK);
      UploadFixture::press(form, "cmdUpload_1");
      seen << "posted " + buttons(form);
    });
    QCOMPARE(seen, (QStringList{"loaded 1000 10", "kind 1000 10", "found 0111 00 433.33|433.33|0.00",
                                "date 1000 00 ||", "missing 0011 10", "none 1101 00 0.00|0.00|0.00",
                                "posted 0001 00"}));
    QCOMPARE(f.prompts.messages(), (QStringList{"There is no data to upload on this date.",
                                                "Files were successfully saved."}));
    QCOMPARE(f.one("SELECT COUNT(*) FROM AR WHERE BatchDate = ? AND BatchType = '1'", {f.day}), QString("1"));
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // Retrieving a day posted before asks first; No ends the retrieval with
  // Post to Book disabled and the staged rows untouched.
  void logQuestion() {
    UploadFixture f;
    f.charge("CS1", 1, "9001", "LB", "", "10.00");
    f.post(1);
    f.c().Execute(QStringLiteral("UPDATE tbUploadData SET CostingCode = 'KEPT' WHERE UploadKind = '1'"));
    f.prompts.answer(forms::vbNo);
    f.fromHospitalButton([&](frmDataImport& form) {
      UploadFixture::choose(form, "Daily Charges");
      UploadFixture::on<QDateEdit>(form, "dtpReportDate1")->setDate(f.day);
      UploadFixture::press(form, "cmdUpload_0");
      QCOMPARE(buttons(form), QString("1000 10"));
    });
    QVERIFY(f.prompts.seen().first().text.startsWith("A FILE for the set parameters has been generated last "));
    QVERIFY(f.prompts.seen().first().text.endsWith("\n by CARMEN VILLANUEVA. Do you wish to continue?"));
    QCOMPARE(f.prompts.seen().first().title, QString("Warning!"));
    QCOMPARE(f.one("SELECT MIN(CostingCode) FROM tbUploadData WHERE UploadKind = '1'"), QString("KEPT"));
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // A non-number in the debit column counts nothing and keeps its text; a
  // day whose credits exceed its debits shows a negative difference.
  void grandTotal() {
    UploadFixture f;
    f.charge("CS1", 1, "9001", "LB", "", "1234.50");
    QString before, after;
    f.fromHospitalButton([&](frmDataImport& form) {
      UploadFixture::choose(form, "Daily Charges");
      UploadFixture::on<QDateEdit>(form, "dtpReportDate1")->setDate(f.day);
      UploadFixture::press(form, "cmdUpload_0");
      auto* grid = UploadFixture::on<QTableWidget>(form, "mshList_1");
      before = grid->item(0, 3)->text() + " " + totals(form);
      grid->item(0, 3)->setText("n/a");
      grid->item(1, 4)->setText("2000");
      form.ComputeGrandTotal();
      after = grid->item(0, 3)->text() + " " + grid->item(1, 4)->text() + " " + totals(form);
    });
    QCOMPARE(before, QString("1,234.50 1,234.50|1,234.50|0.00"));
    QCOMPARE(after, QString("n/a 2,000.00 0.00|2,000.00|-2,000.00"));
  }

  // Check missing GL codes before any retrieval prints MissingGL.rpt.
  void missingCodesBeforeRetrieval() {
    UploadFixture f;
    test::UploadReportFolder folder;
    bool shown = false;
    QString report;
    bool tree = true;
    f.fromHospitalButton([&](frmDataImport& form) {
      test::whenViewerShown(
          [&](QDialog& v) {
            report = QFileInfo(ui::CurrentReport()->file()).fileName();
            tree = v.findChild<reports::ReportView*>()->groupTreeVisible();
          },
          &shown);
      UploadFixture::press(form, "cmdCheck");
    });
    QVERIFY(shown);
    QCOMPARE(report, QString("MissingGL.rpt"));
    QVERIFY(!tree);
  }

  // The day-by-day run: posted days skipped with a message each, an empty
  // day goes on, the run's success message; then a run that stops at a day
  // with a missing code, the days before it posted; an end before the start.
  void dayByDay() {
    UploadFixture f;
    f.setting("ENABLEHOSPITALBATCHUPLOAD", "Y");
    const QDate d1 = f.day, d2 = f.day.addDays(1), d3 = f.day.addDays(2), d4 = f.day.addDays(3);
    f.charge("CS1", 1, "9001", "LB", "", "10.00", d1);
    f.charge("CS3", 1, "9001", "LB", "", "30.00", d3);
    f.charge("CS4", 1, "OPD-9", "VC", "", "40.00", d4);
    const QString posted = f.post(1, true, d1).batch;
    f.c().Execute(QStringLiteral("UPDATE AR SET Posted = 1 WHERE Batch = ?"), {posted});
    const auto text = [](const QDate& d) { return dates::format(d, QStringLiteral("d MMM yyyy")); };
    f.prompts.answer(forms::vbOK).answer(forms::vbOK).answer(forms::vbOK).answer(forms::vbOK).answer(forms::vbOK);
    f.fromHospitalButton([&](frmDataImport& form) {
      UploadFixture::choose(form, "Daily Charges");
      UploadFixture::on<QCheckBox>(form, "chkBatchPosting")->setChecked(true);
      UploadFixture::on<QDateEdit>(form, "dtpReportDate1")->setDate(d1);
      UploadFixture::on<QDateEdit>(form, "dtpReportDate2")->setDate(d3);
      UploadFixture::press(form, "cmdUpload_0");
      QCOMPARE(UploadFixture::on<QLabel>(form, "lblStatus")->text(), QString());
      UploadFixture::on<QDateEdit>(form, "dtpReportDate2")->setDate(d4);
      UploadFixture::press(form, "cmdUpload_0");
      UploadFixture::on<QDateEdit>(form, "dtpReportDate2")->setDate(d1.addDays(-1));
      UploadFixture::press(form, "cmdUpload_0");
    });
    QCOMPARE(f.prompts.messages(),
             (QStringList{QStringLiteral("Data for %1 is already posted. This will not be re-uploaded.").arg(text(d1)),
                          QStringLiteral("Data from %1 to %2 is successfully uploaded.").arg(text(d1), text(d3)),
                          QStringLiteral("Data for %1 is already posted. This will not be re-uploaded.").arg(text(d1)),
                          QStringLiteral("There is an issue uploading data for %1. Please review.").arg(text(d4)),
                          QString("The end date is before the start date.")}));
    // d2 had nothing: logged, no batch; d3 posted by the first run and
    // refused as posted? No: unposted, so the second run replaced it.
    QCOMPARE(f.rows("SELECT BatchDate FROM AR WHERE BatchType = '1' AND BatchDate >= ? ORDER BY 1", {d1}),
             (QStringList{dates::isoDate(d1), dates::isoDate(d3)}));
    QCOMPARE(f.one("SELECT COUNT(*) FROM Reports.tbUploadLog WHERE UploadKind = '1' AND ReportDate = ?", {d2}),
             QString("2"));
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // No to the payroll-date question ends a day-by-day run without posting
  // and without the success message.
  void payrollQuestionEndsTheRun() {
    UploadFixture f;
    f.setting("ENABLEHOSPITALBATCHUPLOAD", "Y");
    const QDate tenth(f.day.year(), f.day.month(), 10);
    f.prompts.answer(forms::vbNo);
    f.fromHospitalButton([&](frmDataImport& form) {
      UploadFixture::choose(form, "Payroll");
      UploadFixture::on<QCheckBox>(form, "chkBatchPosting")->setChecked(true);
      UploadFixture::on<QDateEdit>(form, "dtpReportDate1")->setDate(tenth);
      UploadFixture::on<QDateEdit>(form, "dtpReportDate2")->setDate(tenth.addDays(1));
      UploadFixture::press(form, "cmdUpload_0");
    });
    QCOMPARE(f.prompts.messages(), QStringList{"The usual payroll date is the 15th and end of the month. Are you sure "
                                               "the payroll date you entered is correct?"});
    QCOMPARE(f.prompts.seen().first().style, int(forms::vbYesNo | forms::vbInformation | forms::vbDefaultButton2));
    QCOMPARE(f.one("SELECT COUNT(*) FROM JV WHERE BatchType = '10'"), QString("0"));
    ORV_VERIFY_PROMPTS(f.prompts);
  }
};

ORV_TEST_CLASS(TestUploadWindow)
#include "tst_window.moc"
