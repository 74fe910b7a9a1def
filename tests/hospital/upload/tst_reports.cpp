// The upload reports as the accountant prints them from the upload window:
// Print and Print Details of every kind (the collections' and revenue's
// pop-up menus), each file with its values, group tree and caption and
// laid out whole, its grand totals those of the window; the "by Account"
// listing's CSV; closing a menu; a missing file; the golden pages of the
// summary and of the charges by patient on a demo day.
#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QMenu>
#include <QTableWidget>
#include <QtTest>

#include "GoldenPages.h"
#include "ReportUiSupport.h"
#include "TestMain.h"
#include "UploadFixture.h"
#include "platform/reports/Layout.h"
#include "platform/reports/Report.h"
#include "platform/reports/ReportView.h"

using namespace orv;
using hospital::upload::frmDataImport;
using test::UploadFixture;

namespace {

QDate uploadDemoDay(int d) {
  const QDate demo = test::TestDatabase::demoDate();
  return QDate(demo.year(), demo.month(), d);
}

// What one print showed.
struct PrintShown {
  bool shown = false;
  QString file, caption, pages;
  QStringList values;
  bool tree = false, csv = false;
  int zoom = 0;
};

void catchPrint(PrintShown& s) {
  test::whenViewerShown(
      [&s](QDialog& v) {
        s.caption = v.windowTitle();
        reports::Report* r = ui::CurrentReport();
        s.file = QFileInfo(r->file()).fileName();
        for (int i = 0; i < r->parameterCount(); ++i) s.values << r->parameterValue(i).toString();
        auto* view = v.findChild<reports::ReportView*>();
        s.tree = view->groupTreeVisible();
        s.zoom = view->zoom();
        if (view->document()) s.pages = test::pagesText(*view->document());
        for (QAction* a : v.findChildren<QAction*>())
          if (a->objectName() == QLatin1String("mnuCSV")) s.csv = a->isVisible();
      },
      &s.shown);
}

// The visible pop-up menu of the window, by name.
QMenu* popup(frmDataImport& form, const char* name) {
  auto* menu = form.window()->findChild<QMenu*>(QString::fromLatin1(name));
  return menu && menu->isVisible() ? menu : nullptr;
}

// Chooses an entry of a shown pop-up menu with the mouse.
void chooseEntry(QMenu* menu, const QString& entry) {
  for (QAction* a : menu->actions())
    if (a->objectName() == entry) {
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
      return;
    }
  QFAIL(qPrintable("no entry " + entry));
}

// The line of the pages that starts with "Grand Total".
QString grandTotalLine(const QString& pages) {
  for (const QString& line : pages.split(u'\n'))
    if (line.startsWith(QLatin1String("Grand Total"))) return line;
  return QString();
}

// A staged day of the discount kind (7), which no list entry retrieves: two
// documents of the fixture's patients, and its retrieval row.
void stageDiscountDay(UploadFixture& f) {
  const struct {
    const char *doc, *patient, *account, *name;
    qint64 debit, credit;
  } lines[] = {{"DS-1", "9001", "4010", "ROOM AND BOARD", 1250000, 0},
               {"DS-1", "9001", "1030", "ACCOUNTS RECEIVABLE - PATIENTS", 0, 1250000},
               {"DS-2", "OPD-9", "4030", "LABORATORY", 45000, 0},
               {"DS-2", "OPD-9", "1030", "ACCOUNTS RECEIVABLE - PATIENTS", 0, 45000}};
  int seq = 0;
  for (const auto& l : lines)
    f.c().Execute(QStringLiteral("INSERT INTO tbUploadData (UploadKind, ReportDate, SeqNo, Tag, AccountCode, "
                                 "AccountName, Debit, Credit, CostingCode, RefNum, IDNum) VALUES ('7', ?, ?, "
                                 "'DISCOUNT', ?, ?, ?, ?, '', ?, ?)"),
                  {f.day, ++seq, QString::fromLatin1(l.account), QString::fromLatin1(l.name), l.debit, l.credit,
                   QString::fromLatin1(l.doc), QString::fromLatin1(l.patient)});
  f.c().Execute(QStringLiteral("INSERT INTO tbUploadRetrieval (UploadKind, ReportDate, EmployeeID) VALUES ('7', ?, "
                               "'E0001')"),
                {f.day});
}

// Retrieves a kind's day in the window; for the discount kind, which the
// list lacks, the entry is put in the list, its retrieval is refused (it
// has no upload) and Print and Print Details are made available over the
// staged fixture.
void retrieve(UploadFixture& f, frmDataImport& form, const QString& kind, const QDate& day) {
  auto* list = UploadFixture::on<QComboBox>(form, "cmbParameters");
  if (kind == QLatin1String("Discount")) list->addItem(kind, QStringLiteral("K7"));
  UploadFixture::choose(form, kind);
  UploadFixture::on<QDateEdit>(form, "dtpReportDate1")->setDate(day);
  if (kind == QLatin1String("Payroll") && day.day() != 15 && day.day() != day.daysInMonth())
    f.prompts.answer(forms::vbYes);
  if (kind == QLatin1String("Discount")) f.prompts.answer(forms::vbOK);
  UploadFixture::press(form, "cmdUpload_0");
  if (kind == QLatin1String("Discount")) {
    QCOMPARE(f.prompts.last().title, QString("Application Error"));
    UploadFixture::on<QPushButton>(form, "cmdUpload_3")->setEnabled(true);
    UploadFixture::on<QPushButton>(form, "cmdUpload_4")->setEnabled(true);
  }
}

}  // namespace

class TestUploadReports : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }

  // Every kind's Print and Print Details (and each pop-up entry) on a demo
  // day: the file, the values in the layout's order, the group tree, the
  // caption, zoom 100 (or, for a page too wide for the screen beside its
  // group tree, the zoom that fits the page's width), the CSV export only for
  // Collection › by Account;
  // every file laid out, its grand totals the window's.
  void printsByKind_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<bool>("tree");
    QTest::addColumn<bool>("csv");
    // In the values: D the day "yyyy-MM-dd", C the hospital, T the list
    // text, P the list text with the day in brackets.
    const QString print = QStringLiteral("cmdUpload_3"), details = QStringLiteral("cmdUpload_4");
    QTest::newRow("charges print") << "Daily Charges" << 2 << print << "" << "UploadedData.rpt"
                                   << QStringList{"1", "P", "C"} << false << false;
    QTest::newRow("grouped charges print") << "Daily Charges (Grouped by Revenue)" << 4 << print << ""
                                           << "UploadedData.rpt" << QStringList{"19", "P", "C"} << false << false;
    QTest::newRow("readers print") << "Readers Fee" << 1 << print << "" << "UploadedData.rpt"
                                   << QStringList{"21", "P", "C"} << false << false;
    QTest::newRow("deposit print") << "Bank Deposit" << 1 << print << "" << "UploadedData.rpt"
                                   << QStringList{"12", "P", "C"} << false << false;
    QTest::newRow("cost of sales print") << "Cost of Sales" << 3 << print << "" << "UploadedDataCOS.rpt"
                                         << QStringList{"P", "C", "D"} << false << false;
    QTest::newRow("discount print") << "Discount" << 20 << print << "" << "UploadedDataDiscount.rpt"
                                    << QStringList{"7", "P", "", "1"} << false << false;
    QTest::newRow("payroll details") << "Payroll" << 15 << details << "" << "UploadedDataDetailed_PAYROLL.rpt"
                                     << QStringList{"D", "C", "T", "10"} << true << false;
    QTest::newRow("collection by receipt")
        << "Cashier Collection" << 2 << details << "mnuCollectionReceipt"
        << "UploadedDataDetailedDiscount_byDocument.rpt" << QStringList{"4", "D", "C", "T", "1"} << false << false;
    QTest::newRow("collection by account (grouped)")
        << "Cashier Collection (Grouped by Revenue)" << 3 << details << "mnuCollectionAccount"
        << "UploadedDataDetailed_Ver4.rpt" << QStringList{"D", "C", "T", "", "20"} << true << true;
    QTest::newRow("pharmacy by receipt")
        << "Pharmacy Cash Collection" << 2 << details << "mnuCollectionReceipt"
        << "UploadedDataDetailedDiscount_byDocument.rpt" << QStringList{"15", "D", "C", "T", "1"} << false << false;
    QTest::newRow("charges by patient")
        << "Daily Charges" << 2 << details << "mnuRevenuePatient" << "UploadedDataDetailedDiscount_byPatient.rpt"
        << QStringList{"1", "D", "C", "T", "1"} << false << false;
    QTest::newRow("charges by account (grouped)")
        << "Daily Charges (Grouped by Revenue)" << 4 << details << "mnuRevenueAccount"
        << "UploadedDataDetailedDiscount_byAccount.rpt" << QStringList{"19", "D", "C", "T", "1"} << true << false;
    QTest::newRow("discharges by patient")
        << "Discharged Patient" << 2 << details << "mnuRevenuePatient" << "UploadedDataDetailedDiscount_byPatient.rpt"
        << QStringList{"2", "D", "C", "T", "1"} << false << false;
    QTest::newRow("cost of sales details") << "Cost of Sales" << 3 << details << "" << "UploadedDataDetailedCOS.rpt"
                                           << QStringList{"D", "C", "T", "", "D"} << true << false;
    QTest::newRow("retail issuances details")
        << "Inventory Stock Issuance (Retail)" << 1 << details << "" << "UploadedDataDetailedStockIssuance.rpt"
        << QStringList{"D", "C", "T", "", "D"} << true << false;
    QTest::newRow("consumption details")
        << "Inventory Stock Issuance (Consumption)" << 2 << details << ""
        << "UploadedDataDetailedStockIssuance.rpt" << QStringList{"D", "C", "T", "", "D"} << true << false;
    QTest::newRow("readers details") << "Readers Fee" << 1 << details << "" << "UploadedDataDetailedReadersFee.rpt"
                                     << QStringList{"D", "C", "T", "1"} << false << false;
    QTest::newRow("discount details") << "Discount" << 20 << details << "" << "UploadedDataDetailedDiscount.rpt"
                                      << QStringList{"7", "D", "C", "T", "1"} << false << false;
  }
  void printsByKind() {
    QFETCH(QString, kind);
    QFETCH(int, day);
    QFETCH(QString, button);
    QFETCH(QString, entry);
    QFETCH(QString, file);
    QFETCH(QStringList, values);
    QFETCH(bool, tree);
    QFETCH(bool, csv);
    UploadFixture f;
    test::UploadReportFolder folder;
    if (kind == QLatin1String("Discount")) stageDiscountDay(f);
    const QDate on = kind == QLatin1String("Discount") ? f.day : uploadDemoDay(day);
    // The cost of sales of a day whose retail issuances are in the book.
    if (kind == QLatin1String("Cost of Sales")) QVERIFY(!f.post(13, true, on).batch.isEmpty());
    PrintShown s;
    QString debit, credit, company;
    bool menuAtMouse = false;
    f.fromHospitalButton([&](frmDataImport& form) {
      retrieve(f, form, kind, on);
      debit = UploadFixture::on<QLineEdit>(form, "txtDebit")->text();
      credit = UploadFixture::on<QLineEdit>(form, "txtCredit")->text();
      company = app::Company;
      QCursor::setPos(form.window()->mapToGlobal(QPoint(40, 60)));
      catchPrint(s);
      UploadFixture::press(form, qPrintable(button));
      if (!entry.isEmpty()) {
        QMenu* menu = popup(form, entry.startsWith(QLatin1String("mnuCollection")) ? "mnuCollection" : "mnuRevenue");
        QVERIFY(menu);
        QVERIFY(!s.shown);
        menuAtMouse = (menu->pos() - QCursor::pos()).manhattanLength() < 40;
        chooseEntry(menu, entry);
      }
    });
    QVERIFY2(s.shown, qPrintable(f.prompts.messages().join(" | ")));
    QCOMPARE(s.file, file);
    const QString d = dates::isoDate(on);
    QStringList expected;
    for (const QString& v : values)
      expected << (v == "D"   ? d
                   : v == "C" ? company
                   : v == "T" ? kind
                   : v == "P" ? QStringLiteral("%1 (%2)").arg(kind, d)
                              : v);
    // The date fields hold the day as a date.
    QStringList got = s.values;
    for (QString& v : got)
      if (QDate::fromString(v, Qt::ISODate).isValid()) v = dates::isoDate(QDate::fromString(v, Qt::ISODate));
    QCOMPARE(got, expected);
    QVERIFY(!company.isEmpty());
    QCOMPARE(s.tree, tree);
    QCOMPARE(s.caption, button == QLatin1String("cmdUpload_3") ? QStringLiteral("%1 (%2)").arg(kind, d) : kind);
    QCOMPARE(s.csv, csv);
    QVERIFY2(s.zoom >= 50 && s.zoom <= 100, qPrintable(QString::number(s.zoom)));
    if (!entry.isEmpty()) QVERIFY(menuAtMouse);
    // Laid out whole, with the window's totals; the kinds that print one
    // side of each line (fees, issuances) show the debits.
    if (values.contains("C")) QVERIFY2(s.pages.contains(company), qPrintable(s.pages.left(400)));
    const QString total = grandTotalLine(s.pages);
    QVERIFY2(total.contains(debit), qPrintable(total + " / " + debit));
    const bool oneSide = file.contains("ReadersFee") || file.contains("DetailedCOS") || file.contains("StockIssuance");
    if (!oneSide) QVERIFY2(total.endsWith(credit), qPrintable(total + " / " + credit));
    QVERIFY(debit != QLatin1String("0.00"));
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // Print Details of Readers Fee shows as each reading's charge its share of
  // the exam's lines its fee was taken of, to the centavo: 133.333 read by
  // two is 66.67 each (10.00 at 15 %), the billing system's fee beside a
  // share of its own; an exam charged the day before its reading; a reading
  // of an exam without a charge, its fee 0.00, listed all the same.
  void readersFeeCharge() {
    UploadFixture f;
    test::UploadReportFolder folder;
    f.readingsOfTwoDays();
    f.c().Execute(QStringLiteral("INSERT INTO BILLING.tbReadersFee (IDNum, ResultDate, ReaderID, Patient, RefNum, "
                                 "RevenueID, ItemID) VALUES ('OPD-9', ?, 'DR3', 'PATIENT', 'RF-US6', 'US', 'US6')"),
                  {f.day});
    PrintShown first, next;
    f.fromHospitalButton([&](frmDataImport& form) {
      for (auto [day, s] : {std::pair{f.day, &first}, std::pair{f.day.addDays(1), &next}}) {
        retrieve(f, form, "Readers Fee", day);
        catchPrint(*s);
        UploadFixture::press(form, "cmdUpload_4");
      }
    });
    QVERIFY(first.shown && next.shown);
    // The cells of a row: its charge, fee and share; a reading of no charge
    // shows its fee alone (blank charge, no share).
    for (const auto& [s, code, cells, count] :
         {std::tuple{&first, "US / US2", " | 66.67 | 10.00 | 15.00 |", 2},
          std::tuple{&first, "US / US4", " | 100.00 | 50.00 | 50.00 |", 1},
          std::tuple{&first, "US / US3", " | -200.00 | -30.00 | 15.00 |", 1},
          std::tuple{&next, "US / US1", " | 500.00 | 75.00 | 15.00 |", 1},
          std::tuple{&first, "US / US6", " | ULTRASOUND | 0.00 | 4040", 1}}) {
      const QStringList rows = s->pages.split(u'\n').filter(QStringLiteral("| %1 |").arg(QLatin1String(code)));
      QVERIFY2(rows.filter(QLatin1String(cells)).size() == count, qPrintable(rows.join(u'\n')));
    }
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // Closing a pop-up menu prints nothing; Print Details puts back the plain
  // list text as the title after Print had put the day in it.
  void closingTheMenu() {
    UploadFixture f;
    test::UploadReportFolder folder;
    PrintShown first, second, third;
    bool closedQuietly = false;
    f.fromHospitalButton([&](frmDataImport& form) {
      retrieve(f, form, "Cashier Collection", uploadDemoDay(2));
      catchPrint(first);
      UploadFixture::press(form, "cmdUpload_4");
      QMenu* menu = popup(form, "mnuCollection");
      QVERIFY(menu);
      QTest::keyClick(menu, Qt::Key_Escape);
      closedQuietly = !menu->isVisible() && !first.shown && !ui::CurrentReport();
      // Print, then Print Details › by Receipt.
      catchPrint(second);
      UploadFixture::press(form, "cmdUpload_3");
      QVERIFY(second.shown);
      QCOMPARE(second.caption, QStringLiteral("Cashier Collection (%1)").arg(dates::isoDate(uploadDemoDay(2))));
      catchPrint(third);
      UploadFixture::press(form, "cmdUpload_4");
      menu = popup(form, "mnuCollection");
      QVERIFY(menu);
      chooseEntry(menu, "mnuCollectionReceipt");
    });
    QVERIFY(closedQuietly);
    QVERIFY(!first.shown);
    QVERIFY(third.shown);
    QCOMPARE(third.caption, QString("Cashier Collection"));
    QCOMPARE(third.values.value(3), QString("Cashier Collection"));
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // A layout missing from the report folders: the report service's message
  // in the "Application Error" box, for the file opened by name and for one
  // opened by position; the window goes on and prints once the file is back.
  void missingFile() {
    UploadFixture f;
    test::UploadReportFolder folder;
    QVERIFY(QFile::remove(folder.file("UploadedData.rpt")));
    QVERIFY(QFile::remove(folder.file("UploadedDataDetailedDiscount_byPatient.rpt")));
    PrintShown s;
    bool windowOn = false;
    f.prompts.answer(forms::vbOK).answer(forms::vbOK);
    f.fromHospitalButton([&](frmDataImport& form) {
      retrieve(f, form, "Daily Charges", uploadDemoDay(2));
      catchPrint(s);
      UploadFixture::press(form, "cmdUpload_3");
      UploadFixture::press(form, "cmdUpload_4");
      chooseEntry(popup(form, "mnuRevenue"), "mnuRevenuePatient");
      windowOn = form.IsLoaded() && !s.shown;
      QFile::copy(QStringLiteral(ORV_REPORTS_DIR "/UploadedData.rpt"), folder.file("UploadedData.rpt"));
      catchPrint(s);
      UploadFixture::press(form, "cmdUpload_3");
    });
    QVERIFY(windowOn);
    QVERIFY(s.shown);
    const QList<forms::PromptRecord>& seen = f.prompts.seen();
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen[0].title, QString("Application Error"));
    QVERIFY2(seen[0].text.startsWith("File not found: " + folder.dir.filePath("UploadedData.rpt") +
                                     ". Contact EDP/IT/Helpdesk to install this file.\r\n"),
             qPrintable(seen[0].text));
    QVERIFY(seen[0].text.contains("\r\nin Orvanta.frmDataImport.cmdUpload_3_Click at line "));
    QVERIFY2(seen[1].text.startsWith("File not found. " + folder.dir.filePath("UploadedDataDetailedDiscount_byPatient.rpt") +
                                     "\r\n"),
             qPrintable(seen[1].text));
    QVERIFY(seen[1].text.contains("\r\nin Orvanta.frmDataImport.mnuRevenuePatient_Click at line "));
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // Collection › by Account exported to CSV from its viewer: the day's
  // lines by account, then receipt (date, receipt, patient or payor,
  // account, title, debit, credit); an apostrophe in a name is data.
  void byAccountCsv() {
    UploadFixture f;
    test::UploadReportFolder folder;
    f.receipt("OR-2", "50.00", "0", "0", QString(), false, "OPD-9");
    f.receiptItem("OR-2", 1, "RB", "", "50.00");
    f.receipt("OR-1", "100.00", "20.50", "0");
    f.receiptItem("OR-1", 1, "LB", "LB030", "120.50");
    const QString csv = folder.dir.filePath("collections.csv");
    f.prompts.saveAs(csv).answer(forms::vbOK);
    PrintShown s;
    f.fromHospitalButton([&](frmDataImport& form) {
      retrieve(f, form, "Cashier Collection", f.day);
      test::whenViewerShown(
          [&](QDialog& v) {
            s.shown = true;
            for (QAction* a : v.findChildren<QAction*>())
              if (a->objectName() == QLatin1String("mnuCSV")) a->trigger();
          });
      UploadFixture::press(form, "cmdUpload_4");
      chooseEntry(popup(form, "mnuCollection"), "mnuCollectionAccount");
    });
    QVERIFY(s.shown);
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString cash = f.one("SELECT CRBAcct FROM SYS");
    const auto title = [&](const QString& code) {
      return f.one("SELECT Description FROM ACCTCODE WHERE Code = ?", {code});
    };
    const QString d = dates::isoDate(f.day);
    const QString line = QStringLiteral("%1,\"%2\",\"%3\",\"%4\",\"%5\",%6,%7\r\n");
    QCOMPARE(QString::fromUtf8(file.readAll()),
             "\"Date\",\"Receipt\",\"Patient\",\"Account\",\"Title\",\"Debit\",\"Credit\"\r\n" +
                 line.arg(d, "OR-1", "DELA CRUZ, JUAN", cash, title(cash), "120.50", "0.00") +
                 line.arg(d, "OR-2", "O'NEIL, ROSE", cash, title(cash), "50.00", "0.00") +
                 line.arg(d, "OR-2", "O'NEIL, ROSE", "4010", title("4010"), "0.00", "50.00") +
                 line.arg(d, "OR-1", "DELA CRUZ, JUAN", "4030", title("4030"), "0.00", "120.50"));
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // The summary and the charges by patient of demo day 2's daily charges,
  // as printed.
  void goldenPages_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("golden");
    QTest::newRow("summary") << "UploadedData.rpt" << "UploadedData.txt";
    QTest::newRow("by patient") << "UploadedDataDetailedDiscount_byPatient.rpt" << "UploadedData_byPatient.txt";
  }
  void goldenPages() {
    QFETCH(QString, file);
    QFETCH(QString, golden);
    UploadFixture f;
    f.extract(1, uploadDemoDay(2));
    const QString company = f.one("SELECT Company FROM SYS");
    const QString d = dates::isoDate(uploadDemoDay(2));
    auto report = reports::Report::open(QStringLiteral(ORV_REPORTS_DIR "/") + file);
    const QVariantList values = file == QLatin1String("UploadedData.rpt")
                                    ? QVariantList{"1", "Daily Charges (" + d + ")", company}
                                    : QVariantList{"1", d, company, "Daily Charges", "1"};
    for (int i = 0; i < values.size(); ++i) report->setParameterValue(i, values[i]);
    report->setPrintStamp(QStringLiteral("Printed by: CARMEN VILLANUEVA; Print date: 3/2/2026 5:00:00 PM; HALVEX 8.0"));
    const QString pages = test::pagesText(reports::layoutReport(*report, f.c()));
    QCOMPARE(pages, test::goldenText(golden, pages));
  }

  // The summary reads the kind's retrieval: another day retrieved since
  // prints that day's lines under that day's heading; the dated layouts
  // print nothing of a day not retrieved.
  void layoutsFollowTheRetrieval() {
    UploadFixture f;
    f.extract(1, uploadDemoDay(2));
    f.extract(1, uploadDemoDay(3));
    auto summary = reports::Report::open(QStringLiteral(ORV_REPORTS_DIR "/UploadedData.rpt"));
    summary->setParameterValue(0, "1");
    summary->setParameterValue(1, "Daily Charges (" + dates::isoDate(uploadDemoDay(2)) + ")");
    const QString pages = test::pagesText(reports::layoutReport(*summary, f.c()));
    QVERIFY2(pages.contains("Entry of the lines retrieved for " + uploadDemoDay(3).toString("MMMM d, yyyy")),
             qPrintable(pages));
    auto byPatient = reports::Report::open(QStringLiteral(ORV_REPORTS_DIR "/UploadedDataDetailedDiscount_byPatient.rpt"));
    const QVariantList values{"1", uploadDemoDay(2), "H", "Daily Charges", "1"};
    for (int i = 0; i < values.size(); ++i) byPatient->setParameterValue(i, values[i]);
    const QString none = test::pagesText(reports::layoutReport(*byPatient, f.c()));
    QVERIFY2(!none.contains("CS02"), qPrintable(none));
    QVERIFY2(!none.contains("CS03"), qPrintable(none));
  }
};

ORV_TEST_CLASS(TestUploadReports)
#include "tst_reports.moc"
