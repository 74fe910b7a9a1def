// The upload window driven as the accountant does, from the Hospital
// button: the kinds listed by the settings, the buttons through a
// retrieval and a posting, and the day-by-day runs.
#include <QFileInfo>
#include <QtTest>

#include <QHeaderView>
#include <QTableWidget>

#include "ReportUiSupport.h"
#include "TestMain.h"
#include "UploadFixture.h"
#include "platform/reports/Report.h"
#include "platform/reports/ReportView.h"
#include "hospital/upload/data/UploadData.h"
#include "platform/db/Procedures.h"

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

// The grid's headings drawn narrower than their text.
QStringList cutHeadings(frmDataImport& form) {
  auto* grid = UploadFixture::on<QTableWidget>(form, "mshList_1");
  QStringList out;
  for (int c = 0; c < grid->columnCount(); ++c) {
    const QString heading = grid->model()->headerData(c, Qt::Horizontal).toString();
    if (grid->horizontalHeader()->fontMetrics().horizontalAdvance(heading) + 8 > grid->columnWidth(c))
      out << heading.trimmed();
  }
  return out;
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
    QCOMPARE(f.prompts.messages(),
             (QStringList{"There is no data to upload on this date.",
                          QStringLiteral("Files were successfully saved. Posted to the AR book as batch %1, dated %2.")
                              .arg(f.one("SELECT Batch FROM AR WHERE BatchDate = ? AND BatchType = '1'", {f.day}),
                                   dates::format(f.day, QStringLiteral("d MMM yyyy")))}));
    QCOMPARE(f.one("SELECT COUNT(*) FROM AR WHERE BatchDate = ? AND BatchType = '1'", {f.day}), QString("1"));
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // Retrieving a day while another program holds the database's write lock
  // (SQLite), the wait cancelled: the clerk reads what to do, not an
  // "Application Error", and the same press works once the lock is gone.
  void lockedDatabaseOnRetrieveIsAPlainMessage() {
    if (test::engine() != db::Engine::SQLite) QSKIP("another program's lock on an SQLite file");
    UploadFixture f;
    f.charge("CS1", 1, "9001", "LB", "LB030", "100.00");
    auto other = f.db.openAnother();
    db::setLockWaiter([](const db::ConnectionInfo&, int) { return false; });
    const auto noWaits = qScopeGuard([] { db::setLockWaiter(nullptr); });
    f.prompts.answer(forms::vbOK);
    QString found;
    f.fromHospitalButton([&](frmDataImport& form) {
      UploadFixture::choose(form, "Daily Charges");
      UploadFixture::on<QDateEdit>(form, "dtpReportDate1")->setDate(f.day);
      other->BeginTrans();
      other->Execute(QStringLiteral("UPDATE SYS SET Company = Company"));
      UploadFixture::press(form, "cmdUpload_0");
      other->RollbackTrans();
      UploadFixture::press(form, "cmdUpload_0");
      found = UploadFixture::on<QTableWidget>(form, "mshList_1")->item(0, 3)->text();
    });
    ORV_VERIFY_PROMPTS(f.prompts);
    QCOMPARE(f.prompts.messages(),
             QStringList{QStringLiteral("Another program has the database %1 open for writing: nothing was saved. "
                                        "Close it and save again.")
                             .arg(f.db.info().file)});
    QCOMPARE(f.prompts.last().title, QStringLiteral("Orvanta"));
    QCOMPARE(found, QString("100.00"));
  }

  // A charge past what the books hold: "Retrieve Data" shows the refusal
  // naming the slip, its line and the patient, in the window's error box,
  // and leaves "Post to Book" greyed.
  void amountPastTheLimitOnRetrieve() {
    UploadFixture f;
    f.charge("CS1", 1, "9001", "LB", "LB030", "5000000000000.00");
    f.prompts.answer(forms::vbOK);
    bool postable = true;
    f.fromHospitalButton([&](frmDataImport& form) {
      UploadFixture::choose(form, "Daily Charges");
      UploadFixture::on<QDateEdit>(form, "dtpReportDate1")->setDate(f.day);
      UploadFixture::press(form, "cmdUpload_0");
      postable = UploadFixture::on<QPushButton>(form, "cmdUpload_1")->isEnabled();
    });
    ORV_VERIFY_PROMPTS(f.prompts);
    QVERIFY2(f.prompts.last().text.startsWith(
                 "Charge slip CS1, line 1 (DELA CRUZ, JUAN, admission 9001): 5,000,000,000,000.00 is more than the "
                 "largest amount the program takes (999,999,999,999.99). Have the hospital correct it, then retrieve "
                 "the day again."),
             qPrintable(f.prompts.last().text));
    QCOMPARE(f.prompts.last().title, QStringLiteral("Application Error"));
    QVERIFY(!postable);
  }

  // After a post the focus is on the first date, so that the next Enter
  // goes nowhere near Exit; the empty grid's headings are whole before a
  // retrieval and after the post; a new date enables Retrieve Data.
  void afterAPostTheDateTakesTheFocus() {
    UploadFixture f;
    f.charge("CS1", 1, "9001", "LB", "LB030", "100.00");
    QStringList cut;
    f.fromHospitalButton([&](frmDataImport& form) {
      QWidget* w = form.window();
      QApplication::setActiveWindow(w);
      QVERIFY(QTest::qWaitForWindowActive(w));
      cut << cutHeadings(form);
      UploadFixture::choose(form, "Daily Charges");
      auto* date = UploadFixture::on<QDateEdit>(form, "dtpReportDate1");
      date->setDate(f.day);
      UploadFixture::press(form, "cmdUpload_0");
      f.prompts.answer(forms::vbOK);
      UploadFixture::press(form, "cmdUpload_1");
      cut << cutHeadings(form);
      QCOMPARE(buttons(form), QString("0001 00"));
      QWidget* focus = QApplication::focusWidget();
      QVERIFY2(focus && (focus == date || date->isAncestorOf(focus)),
               focus ? qPrintable(focus->objectName()) : "nothing has the focus");
      QTest::keyClick(focus, Qt::Key_Up);
      QCOMPARE(buttons(form), QString("1000 00"));
      QTest::keyClick(focus, Qt::Key_Return);
      QVERIFY2(form.IsLoaded() && w->isVisible(), "Enter after the post closed the window");
    });
    QCOMPARE(cut, QStringList());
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
    QString vcLacks;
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
      // Stopped at d4 by its code without an account: the window is as a
      // retrieval of d4 leaves it, d4's lines staged and shown, nothing of
      // d4 booked.
      QCOMPARE(UploadFixture::on<QDateEdit>(form, "dtpReportDate1")->date(), d4);
      QCOMPARE(buttons(form), QString("0011 10"));
      QCOMPARE(totals(form), QString("40.00|40.00|0.00"));
      QCOMPARE(UploadFixture::on<QLabel>(form, "lblStatus")->text(),
               QString("1 code has no account: Check missing GL codes lists it."));
      QCOMPARE(f.rows("SELECT DISTINCT RefNum FROM tbUploadData WHERE UploadKind = '1'"), QStringList{"CS4"});
      QCOMPARE(database::retrievedDay(f.c(), 1), d4);
      vcLacks = f.one("SELECT MIN(LinkNote) FROM tbUploadData WHERE UploadKind = '1' AND LinkCode = 'VC'");
      UploadFixture::on<QDateEdit>(form, "dtpReportDate1")->setDate(d1);
      UploadFixture::on<QDateEdit>(form, "dtpReportDate2")->setDate(d1.addDays(-1));
      UploadFixture::press(form, "cmdUpload_0");
    });
    QCOMPARE(f.prompts.messages(),
             (QStringList{QStringLiteral("Data for %1 is already posted. This will not be re-uploaded.").arg(text(d1)),
                          QStringLiteral("Data from %1 to %2 is successfully uploaded.").arg(text(d1), text(d3)),
                          QStringLiteral("Data for %1 is already posted. This will not be re-uploaded.").arg(text(d1)),
                          QStringLiteral("There is an issue uploading data for %1. Please review: Hospital code VC "
                                         "has no account link: %2. Link it, then retrieve the day again.")
                              .arg(text(d4), vcLacks),
                          QString("The end date is before the start date.")}));
    // d2 had nothing: logged, no batch; d3 posted by the first run and
    // refused as posted? No: unposted, so the second run replaced it.
    QCOMPARE(f.rows("SELECT BatchDate FROM AR WHERE BatchType = '1' AND BatchDate >= ? ORDER BY 1", {d1}),
             (QStringList{dates::isoDate(d1), dates::isoDate(d3)}));
    QCOMPARE(f.one("SELECT COUNT(*) FROM Reports.tbUploadLog WHERE UploadKind = '1' AND ReportDate = ?", {d4}),
             QString("0"));
    QCOMPARE(f.one("SELECT COUNT(*) FROM Reports.tbUploadLog WHERE UploadKind = '1' AND ReportDate = ?", {d2}),
             QString("2"));
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // Enter on "&Retrieve Data", then Enter again: the day is shown with the
  // focus on "Post to Book", so the second Enter posts it (never Exit), and
  // the message names the book and the batch.
  void enterRetrievesThenPosts() {
    UploadFixture f;
    f.charge("CS1", 1, "9001", "LB", "LB030", "100.00");
    bool open = false;
    f.prompts.answer(forms::vbOK);
    f.fromHospitalButton([&](frmDataImport& form) {
      UploadFixture::choose(form, "Daily Charges");
      UploadFixture::on<QDateEdit>(form, "dtpReportDate1")->setDate(f.day);
      auto* retrieve = UploadFixture::on<QPushButton>(form, "cmdUpload_0");
      retrieve->setFocus();
      QTest::keyClick(retrieve, Qt::Key_Return);
      QTRY_VERIFY(!retrieve->isEnabled());
      QWidget* focused = form.window()->focusWidget();
      QCOMPARE(focused, UploadFixture::on<QWidget>(form, "cmdUpload_1"));
      QTest::keyClick(focused, Qt::Key_Return);
      QTRY_COMPARE(f.prompts.messages().size(), 1);
      open = form.IsLoaded() && form.window()->isVisible();
    });
    QVERIFY(open);
    const QString batch = f.one("SELECT Batch FROM AR WHERE BatchDate = ? AND BatchType = '1'", {f.day});
    QVERIFY(!batch.isEmpty());
    QCOMPARE(f.prompts.messages(),
             QStringList{QStringLiteral("Files were successfully saved. Posted to the AR book as batch %1, dated %2.")
                             .arg(batch, dates::format(f.day, QStringLiteral("d MMM yyyy")))});
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // The demo's discharges of day 2, one bill 500.00 short: Enter on
  // "&Retrieve Data" leaves the focus on the grid, not on "Post to Book",
  // and the status line says why; a second Enter posts nothing.
  void unbalancedDayFocusesTheGrid() {
    UploadFixture f;
    const QDate second(f.day.year(), f.day.month(), 2);
    f.bookCharges({second});
    QString status;
    f.fromHospitalButton([&](frmDataImport& form) {
      UploadFixture::choose(form, "Discharged Patient");
      UploadFixture::on<QDateEdit>(form, "dtpReportDate1")->setDate(second);
      auto* retrieve = UploadFixture::on<QPushButton>(form, "cmdUpload_0");
      retrieve->setFocus();
      QTest::keyClick(retrieve, Qt::Key_Return);
      QTRY_VERIFY(!retrieve->isEnabled());
      QCOMPARE(UploadFixture::on<QLineEdit>(form, "txtDifference")->text(), QString("-500.00"));
      QWidget* focused = form.window()->focusWidget();
      QCOMPARE(focused, UploadFixture::on<QWidget>(form, "mshList_1"));
      status = UploadFixture::on<QLabel>(form, "lblStatus")->text();
      QTest::keyClick(focused, Qt::Key_Return);
    });
    QCOMPARE(status, QString("Debits and credits differ by 500.00: Check for incomplete data... lists the patients "
                             "whose bills do not add up."));
    QCOMPARE(f.one("SELECT COUNT(*) FROM AR WHERE BatchType = '2'"), QString("0"));
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // Tab from the report date reaches Retrieve Data first; every Tab stop
  // shows where the focus is: the read-only totals are no stops, and the
  // list is one only while it holds rows, its current row then shown.
  void tabFromTheReportDate() {
    UploadFixture f;
    const QDate second(f.day.year(), f.day.month(), 2);
    QStringList stops;
    QString listed;
    f.fromHospitalButton([&](frmDataImport& form) {
      UploadFixture::choose(form, "Discharged Patient");
      auto* date = UploadFixture::on<QDateEdit>(form, "dtpReportDate1");
      date->setDate(second);
      QApplication::setActiveWindow(form.window());
      const auto cycle = [&] {
        QStringList out;
        date->setFocus();
        for (int i = 0; i < 40 && out.size() < 12; ++i) {
          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
          QWidget* at = QApplication::focusWidget();
          while (at && at->objectName().isEmpty()) at = at->parentWidget();
          if (!at || at == date || (!out.isEmpty() && out.last() == at->objectName())) continue;
          if (at->objectName() == QLatin1String("dtpReportDate1")) break;
          QString stop = at->objectName();
          if (auto* box = qobject_cast<QLineEdit*>(at); box && box->isReadOnly()) stop += QStringLiteral(" (read-only)");
          if (auto* view = qobject_cast<QAbstractItemView*>(at); view && !view->currentIndex().isValid())
            stop += QStringLiteral(" (no current row)");
          out << stop;
        }
        return out;
      };
      stops = cycle();
      auto* retrieve = UploadFixture::on<QPushButton>(form, "cmdUpload_0");
      retrieve->setFocus();
      QTest::keyClick(retrieve, Qt::Key_Return);
      QTRY_VERIFY(!retrieve->isEnabled());
      // The first column keeps its heading after the retrieval.
      QCOMPARE(UploadFixture::on<QTableWidget>(form, "mshList_1")->horizontalHeaderItem(0)->text().trimmed(),
               QString("Tag"));
      listed = cycle().join(u' ');
    });
    QVERIFY(!stops.isEmpty());
    QCOMPARE(stops.first(), QString("cmdUpload_0"));
    QVERIFY2(!stops.join(u' ').contains(QStringLiteral("txt")), qPrintable(stops.join(u' ')));
    QVERIFY2(!stops.contains(QStringLiteral("mshList_1")), qPrintable(stops.join(u' ')));
    QVERIFY2(listed.contains(QStringLiteral("mshList_1")) && !listed.contains(QStringLiteral("(")), qPrintable(listed));
  }

  // What the status line says of a retrieved day: its codes without an
  // account, the charges left out (no net) or guessed (patient not on
  // file); a closed month greys Post to Book and leaves the printing.
  void dayNotes() {
    UploadFixture f;
    const QDate other = f.day.addDays(1);
    f.charge("CS1", 1, "OPD-9", "VC", "", "80.00");
    f.charge("CS1", 2, "9001", "ZZ", "", "5.00");
    f.charge("CS2", 1, "GHOST", "LB", "LB030", "20.00");
    f.charge("CS2", 2, "GHOST", "LB", "LB030", "30.00");
    f.charge("CS3", 1, "9001", "LB", "LB030", "10.00", other);
    f.charge("CS4", 1, "GHOST", "LB", "LB030", "10.00", other);
    for (int line : {3, 4, 5})
      f.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCharges (ChargeSlip, LineNo, ChargeDate, IDNum, RevenueID, "
                                   "ItemID, NetAmount) VALUES ('CS2', ?, ?, '9001', 'LB', 'LB030', NULL)"),
                    db::Params{line, f.day});
    QStringList seen;
    f.fromHospitalButton([&](frmDataImport& form) {
      auto* status = UploadFixture::on<QLabel>(form, "lblStatus");
      auto* date = UploadFixture::on<QDateEdit>(form, "dtpReportDate1");
      UploadFixture::choose(form, "Daily Charges");
      date->setDate(f.day);
      UploadFixture::press(form, "cmdUpload_0");
      seen << buttons(form) + " " + status->text();
      date->setDate(other);
      seen << "date " + status->text();
      UploadFixture::press(form, "cmdUpload_0");
      seen << buttons(form) + " " + status->text();
      f.c().Execute(QStringLiteral("INSERT INTO GL (Period, BatchType, Description) VALUES (?, 'AR', 'MONTH CLOSED')"),
                    {dates::period(other)});
      date->setDate(f.day);
      date->setDate(other);
      UploadFixture::press(form, "cmdUpload_0");
      seen << buttons(form) + " " + status->text();
      QCOMPARE(form.window()->focusWidget(), UploadFixture::on<QWidget>(form, "mshList_1"));
    });
    const QString closed = QStringLiteral("The AR book is closed for %1 (%2).")
                               .arg(dates::format(other, QStringLiteral("MMMM yyyy")), dates::period(other));
    QCOMPARE(seen, (QStringList{"0011 10 2 codes have no account: Check missing GL codes lists them.  3 charges have "
                                "no net amount and are left out; 2 charges of patients not on file are booked as "
                                "in-patient.",
                                "date ",
                                "0111 00 1 charge of a patient not on file is booked as in-patient.",
                                "0011 00 " + closed + "  1 charge of a patient not on file is booked as in-patient."}));
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // From the window: a consumption day retrieved with an unlinked
  // classification greys "Post to Book" for that day only; the retail
  // issuances retrieved next, of the same day or another, post.
  void issuanceKindsApart_data() {
    QTest::addColumn<int>("consumptionDay");
    QTest::newRow("same day") << 0;
    QTest::newRow("another day") << 1;
  }
  void issuanceKindsApart() {
    QFETCH(int, consumptionDay);
    UploadFixture f;
    f.retailIssuance(1250000, f.day);
    f.c().Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvItem (ItemID, ItemName, ItemClassificationID) VALUES "
                                 "('IT3', 'ODD', 'NOPE')"));
    f.c().Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvIssuance (IssuanceNum, LineNo, IssueDate, LocationID, ItemID, "
                                 "Amount, IsRetail, SellingAmount) VALUES ('IS3', 1, ?, 'WARD', 'IT3', 100000, 0, 0)"),
                  {f.day.addDays(consumptionDay)});
    QStringList seen;
    f.fromHospitalButton([&](frmDataImport& form) {
      auto* date = UploadFixture::on<QDateEdit>(form, "dtpReportDate1");
      UploadFixture::choose(form, "Inventory Stock Issuance (Consumption)");
      date->setDate(f.day.addDays(consumptionDay));
      UploadFixture::press(form, "cmdUpload_0");
      seen << buttons(form);
      UploadFixture::choose(form, "Inventory Stock Issuance (Retail)");
      date->setDate(f.day);
      UploadFixture::press(form, "cmdUpload_0");
      seen << buttons(form);
      f.prompts.answer(forms::vbOK);  // saved
      UploadFixture::press(form, "cmdUpload_1");
    });
    QCOMPARE(seen, (QStringList{"0011 10", "0111 00"}));
    QCOMPARE(f.one("SELECT COUNT(*) FROM JV WHERE BatchType = '13' AND BatchDate = ? AND Cancelled = 0", {f.day}),
             QString("1"));
  }

  // "Daily Charges (Grouped by Revenue)": each line shows its revenue code;
  // headings and titles whole, amounts right-aligned with thousands
  // separators; the kind list is as wide as its longest entry.
  void groupedGrid() {
    UploadFixture f;
    f.setting("ENABLEREVENUEGROUPUPLOAD", "Y");
    f.setting("ENABLECOLLECTIONGROUPUPLOAD", "Y");
    f.charge("CS1", 1, "9001", "LB", "LB030", "1234.50");
    f.charge("CS1", 2, "9001", "RB", "", "333.33");
    QStringList lines;
    f.fromHospitalButton([&](frmDataImport& form) {
      auto* list = UploadFixture::on<QComboBox>(form, "cmbParameters");
      int longest = 0;
      for (int i = 0; i < list->count(); ++i)
        longest = std::max(longest, list->fontMetrics().horizontalAdvance(list->itemText(i)));
      QVERIFY2(list->width() >= longest + 20, qPrintable(QString::number(list->width())));
      QVERIFY(!list->geometry().intersects(UploadFixture::on<QCheckBox>(form, "chkBatchPosting")->geometry()));
      UploadFixture::choose(form, "Daily Charges (Grouped by Revenue)");
      UploadFixture::on<QDateEdit>(form, "dtpReportDate1")->setDate(f.day);
      UploadFixture::press(form, "cmdUpload_0");
      auto* grid = UploadFixture::on<QTableWidget>(form, "mshList_1");
      const int revenue = grid->columnCount() - 1;
      QCOMPARE(grid->horizontalHeaderItem(revenue)->text(), QString("RevenueCode"));
      for (int col = 1; col < grid->columnCount(); ++col) {
        const QString heading = grid->horizontalHeaderItem(col)->text();
        QVERIFY2(grid->columnWidth(col) >= grid->horizontalHeader()->fontMetrics().horizontalAdvance(heading),
                 qPrintable(heading));
        for (int row = 0; row < grid->rowCount(); ++row)
          if (QTableWidgetItem* cell = grid->item(row, col))
            QVERIFY2(grid->columnWidth(col) >= grid->fontMetrics().horizontalAdvance(cell->text()),
                     qPrintable(cell->text()));
      }
      for (int row = 0; row < grid->rowCount(); ++row) {
        for (int col : {3, 4})
          QCOMPARE(grid->item(row, col)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
        lines << QStringLiteral("%1|%2|%3").arg(grid->item(row, revenue)->text(), grid->item(row, 3)->text(),
                                                 grid->item(row, 4)->text());
      }
    });
    QCOMPARE(lines, (QStringList{"LB|1,234.50|0.00", "RB|333.33|0.00", "LB|0.00|1,234.50", "RB|0.00|333.33"}));
  }

  // A day-by-day run of a kind grouped by revenue skips a day uploaded
  // under its pair, with the pair's message, and goes on. An error that is
  // no refusal ends the run without leaving "Saving…" on the status line.
  void dayByDayPairAndError() {
    UploadFixture f;
    f.setting("ENABLEHOSPITALBATCHUPLOAD", "Y");
    f.setting("ENABLEREVENUEGROUPUPLOAD", "Y");
    const QDate d1 = f.day, d2 = f.day.addDays(1), d3 = f.day.addDays(2);
    f.charge("CS1", 1, "9001", "LB", "LB030", "10.00", d1);
    f.charge("CS2", 1, "9001", "LB", "LB030", "20.00", d2);
    f.charge("CS3", 1, "9001", "LB", "LB030", "30.00", d3);
    f.post(1, true, d1);
    const auto text = [](const QDate& d) { return dates::format(d, QStringLiteral("d MMM yyyy")); };
    const QString logCall = QStringLiteral("Reports..spUpload_SaveLogFile");
    const db::Procedure logging = *db::ProcedureRegistry::find(logCall);
    const db::CallAtomicity atomicity = db::ProcedureRegistry::atomicity(logCall);
    QString status;
    f.prompts.answer(forms::vbOK).answer(forms::vbOK).answer(forms::vbOK);
    f.fromHospitalButton([&](frmDataImport& form) {
      UploadFixture::choose(form, "Daily Charges (Grouped by Revenue)");
      UploadFixture::on<QCheckBox>(form, "chkBatchPosting")->setChecked(true);
      UploadFixture::on<QDateEdit>(form, "dtpReportDate1")->setDate(d1);
      UploadFixture::on<QDateEdit>(form, "dtpReportDate2")->setDate(d2);
      UploadFixture::press(form, "cmdUpload_0");
      db::ProcedureRegistry::add(
          logCall, [](db::Connection&, const QVariantList&) -> db::Recordset {
            throw AppError(5, QStringLiteral("Reports"), QStringLiteral("The log is full."));
          });
      UploadFixture::on<QDateEdit>(form, "dtpReportDate1")->setDate(d3);
      UploadFixture::on<QDateEdit>(form, "dtpReportDate2")->setDate(d3);
      UploadFixture::press(form, "cmdUpload_0");
      db::ProcedureRegistry::add(logCall, logging, atomicity);
      status = UploadFixture::on<QLabel>(form, "lblStatus")->text();
    });
    db::ProcedureRegistry::add(logCall, logging, atomicity);
    const QStringList messages = f.prompts.messages();
    QCOMPARE(messages.mid(0, 2),
             (QStringList{QStringLiteral("Data for %1 is already uploaded as Daily Charges.").arg(text(d1)),
                          QStringLiteral("Data from %1 to %2 is successfully uploaded.").arg(text(d1), text(d2))}));
    QVERIFY2(messages.value(2).contains("The log is full."), qPrintable(messages.value(2)));
    QCOMPARE(f.prompts.seen().value(2).title, QString("Application Error"));
    QCOMPARE(status, QString());
    QCOMPARE(f.rows("SELECT BatchType, BatchDate FROM AR WHERE BatchDate >= ? ORDER BY BatchDate", {d1}),
             (QStringList{"1|" + dates::isoDate(d1), "19|" + dates::isoDate(d2)}));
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
