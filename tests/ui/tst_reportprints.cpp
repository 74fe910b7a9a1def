/*
 * Runs the voucher, check and bank reconciliation prints against a temporary report folder and
 * checks what reaches the viewer. Each test first builds a PrintFixture, which sets the
 * process-wide database connection and report context that the prints read, and undoes both when
 * it goes out of scope. A print then runs inside capture(), which copies the caption, file name
 * and parameter values out of the current report while its viewer is up, so the assertions work on
 * a plain Shown value afterwards. Prints expected to fail are caught as AppError, and the tests
 * check both the message and that no viewer appeared.
 */
#include <QtTest>

#include "ReportUiSupport.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "TestMain.h"
#include "platform/runtime/AppError.h"
#include "ui/modReportPrints.h"
#include "ui/modReports.h"

using namespace orv;
using namespace orv::ui;
using orv::test::TestDatabase;

namespace {
// What a viewer showed: its caption, its report's file and values.
struct Shown {
  // Written through the pointer given to whenViewerShown. It stays false if the print throws,
  // because capture() then returns nothing to assign.
  bool shown = false;
  QString caption, file;
  QVariantMap values;
  // Keyed by subreport name, then by parameter name. A report with none of the names capture()
  // tries leaves this empty.
  QMap<QString, QVariantMap> subs;
};

// An application folder holding the layouts the fixed prints open: the
// shipped check print, reconciliation and readers'-fee layouts, and fixtures
// under the names no shipped layout has (a bank's own check print, the
// voucher file the context names); a context with the hospital's settings.
struct PrintFixture {
  // The connection is registered by address, so this object has to outlive every print made in the
  // test.
  TestDatabase db{TestDatabase::Schema};
  QTemporaryDir dir;
  QStringList accountsAsked;
  PrintFixture() {
    db::setDBConnection(&db.conn());
    test::placeReport(dir.path(), QStringLiteral("Reports"), QStringLiteral("Checks.rpt"), QStringLiteral("BPI_Checks.rpt"));
    // The shipped layouts, as the program finds them in its folder.
    for (const char* f : {"ChkPrinting_Bank.rpt", "BankReconReport.rpt", "ReconOutstandingChecks.rpt",
                          "ReconOutstandingChecksByDate.rpt", "ReconClearedBankTransactions.rpt",
                          "ReconDepositInTransitByDate.rpt", "ReportRFVoucherSingle.rpt"})
      QFile::copy(QStringLiteral(ORV_REPORTS_DIR "/") + QLatin1String(f), dir.filePath(QStringLiteral("Reports/") + QLatin1String(f)));
    // Two names for the voucher layout: the context starts with the first, and apVoucher()
    // switches to the second to see whether a changed setting is picked up.
    test::placeReport(dir.path(), QStringLiteral("Reports"), QStringLiteral("APVoucher.rpt"), QStringLiteral("Test_APVoucher.rpt"));
    test::placeReport(dir.path(), QStringLiteral("Reports"), QStringLiteral("APVoucher.rpt"), QStringLiteral("APVoucher_New.rpt"));
    ReportContext c = test::hospitalContext(dir.path());
    c.reportAPVoucher = QStringLiteral("Test_APVoucher.rpt");
    c.client = QStringLiteral("ZUL");
    // The prefix makes the looked-up name differ from the code: "1010" becomes "Cash in Bank -
    // 1010", which shows that a print asked for the name. The lambda holds this, so it must not
    // stay in the context after the fixture is gone.
    c.accountName = [this](const QString& a) {
      accountsAsked << a;
      return QStringLiteral("Cash in Bank - ") + a;
    };
    // Only bank 2 has a layout of its own. The others get an empty name, for which
    // checkPrintingByBank() expects the general ChkPrinting_Bank.rpt.
    c.bankCheckReport = [](int bank) { return bank == 2 ? QStringLiteral("BPI_Checks.rpt") : QString(); };
    setReportContext(c);
  }
  // The body runs before the members are destroyed, so the report is released while its connection
  // and folder still exist. Resetting the context drops the lambda that points at this fixture.
  ~PrintFixture() {
    ReleaseCurrentReport();
    db::setDBConnection(nullptr);
    setReportContext(ReportContext());
  }
};

// The viewer callback is registered before the print starts and fills s by reference, so the
// viewer has to appear before print() returns.
Shown capture(const std::function<void()>& print) {
  Shown s;
  test::whenViewerShown(
      [&](QDialog& v) {
        s.caption = v.windowTitle();
        reports::Report* r = CurrentReport();
        s.file = QFileInfo(r->file()).fileName();
        // Parameters without a valid value are left out, so a test that looks one up gets an
        // invalid QVariant and its comparison fails.
        for (int i = 0; i < r->parameterCount(); ++i)
          if (r->parameterValue(i).isValid()) s.values.insert(r->parameterName(i), r->parameterValue(i));
        // A name the report has no subreport for gives a null pointer and is skipped, so the same
        // loop serves every layout.
        for (const char* name : {"Documents", "Details", "PF", "Invoices"})
          if (reports::Report* sub = r->subreport(QString::fromLatin1(name)))
            for (int i = 0; i < sub->parameterCount(); ++i)
              s.subs[QString::fromLatin1(name)].insert(sub->parameterName(i), sub->parameterValue(i));
      },
      &s.shown);
  print();
  return s;
}
}  // namespace

// The fixed prints: the file each one opens, the values it passes under each
// key or position, and the viewer's caption.
class ReportPrintsTest : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test calls this slot before the others, and a failure or skip here keeps them from running.
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void apVoucher();
  void checkPrintingByBank();
  void bankReconciliationPrints();
  void badPeriodFailsWithLocation();
};

void ReportPrintsTest::apVoucher() {
  PrintFixture f;
  // The blanks around both numbers are deliberate: "  AP-0001 " has to arrive as "AP-0001", in the
  // main report and in each subreport.
  const Shown s = capture([] { rptAPVoucher(QStringLiteral("  AP-0001 "), QStringLiteral(" AP-0009")); });
  QVERIFY(s.shown);
  QCOMPARE(s.caption, QStringLiteral("AP Voucher"));
  QCOMPARE(s.file, QStringLiteral("Test_APVoucher.rpt"));  // the context's; by default the shipped one
  // This is a newly constructed ReportContext, not the live one that reportContext() returns, so
  // it shows the default name untouched by the fixture.
  QCOMPARE(ReportContext().reportAPVoucher, QStringLiteral("ReportAPVoucher.rpt"));
  QCOMPARE(s.values.value(QStringLiteral("HospitalName")), QVariant(QStringLiteral("Saint Luke Hospital")));
  QCOMPARE(s.values.value(QStringLiteral("HospAddress")), QVariant(QStringLiteral("Quezon City")));
  QCOMPARE(s.values.value(QStringLiteral("NotedBy")), QVariant(QStringLiteral("V. Reyes")));
  QCOMPARE(s.values.value(QStringLiteral("@Type")), QVariant(1.0));
  QCOMPARE(s.values.value(QStringLiteral("@Voucher1")), QVariant(QStringLiteral("AP-0001")));
  QCOMPARE(s.values.value(QStringLiteral("@Voucher2")), QVariant(QStringLiteral("AP-0009")));
  const QMap<QString, double> types{{QStringLiteral("Documents"), 3}, {QStringLiteral("Details"), 4},
                                    {QStringLiteral("PF"), 5}, {QStringLiteral("Invoices"), 6}};
  // QMap returns its keys sorted, here Details, Documents, Invoices, PF on both sides, so the
  // order of insertion does not matter. A missing subreport fails here, before its values are
  // looked at.
  QCOMPARE(s.subs.keys(), types.keys());
  for (auto it = types.begin(); it != types.end(); ++it) {
    const QVariantMap& sub = s.subs[it.key()];
    QCOMPARE(sub.value(QStringLiteral("@Type")), QVariant(it.value()));
    QCOMPARE(sub.value(QStringLiteral("@Voucher1")), QVariant(QStringLiteral("AP-0001")));
    QCOMPARE(sub.value(QStringLiteral("@Voucher2")), QVariant(QStringLiteral("AP-0009")));
  }
  // The voucher print reloads the parameters, so a changed voucher-report
  // setting is used at once; no other print reloads them.
  int reloads = 0;
  reportContext().reloadParameters = [&] { ++reloads; };
  // The new name is handed out only once reloads is above zero. A refresh made before the reload
  // would leave the old file in place.
  reportContext().refresh = [&](ReportContext& c) {
    if (reloads > 0) c.reportAPVoucher = QStringLiteral("APVoucher_New.rpt");
  };
  QVERIFY(capture([] { PrintRFVoucher(QStringLiteral("RF-1")); }).shown);
  QVERIFY(capture([] { rptChkPrintingBank(2, QStringLiteral("1"), QStringLiteral("1")); }).shown);
  QVERIFY(capture([] { PrintOutstandingChecks(QStringLiteral("201102"), QStringLiteral("1010"), QString()); }).shown);
  QCOMPARE(reloads, 0);
  // The count was 0 just before this, so getting the new file means this one print reloaded first
  // and refreshed afterwards.
  QCOMPARE(capture([] { rptAPVoucher(QStringLiteral("1"), QStringLiteral("1")); }).file, QStringLiteral("APVoucher_New.rpt"));
  QCOMPARE(reloads, 1);
}

void ReportPrintsTest::checkPrintingByBank() {
  PrintFixture f;
  const Shown own = capture([] { rptChkPrintingBank(2, QStringLiteral("1001"), QStringLiteral("1005")); });
  QCOMPARE(own.caption, QStringLiteral("Check Printing"));
  QCOMPARE(own.file, QStringLiteral("BPI_Checks.rpt"));
  QCOMPARE(own.values.value(QStringLiteral("@BankID")), QVariant(QStringLiteral("2")));
  QCOMPARE(own.values.value(QStringLiteral("@GLBank")), QVariant(QStringLiteral("2")));
  QCOMPARE(own.values.value(QStringLiteral("@Check1")), QVariant(QStringLiteral("1001")));
  QCOMPARE(own.values.value(QStringLiteral("@Check2")), QVariant(QStringLiteral("1005")));
  QCOMPARE(own.values.value(QStringLiteral("PostedBy")), QVariant(QStringLiteral("P. Santos")));
  QCOMPARE(capture([] { rptChkPrintingBank(7, QStringLiteral("1"), QStringLiteral("1")); }).file,
           QStringLiteral("ChkPrinting_Bank.rpt"));
  // A bank's file that names a folder is refused: no layout outside the
  // report folders is ever opened (its SQL would run on the clerk's
  // connection).
  test::placeReport(f.dir.path(), QStringLiteral("outside"), QStringLiteral("Checks.rpt"), QStringLiteral("BPI_Checks.rpt"));
  // A layout really exists in the outside folder, so a refusal cannot be mistaken for a missing
  // file. The names cover a climb with either slash, a full path and a bare "..".
  for (const QString& name : {QStringLiteral("../outside/BPI_Checks.rpt"), QStringLiteral("..\\outside\\BPI_Checks.rpt"),
                             f.dir.filePath(QStringLiteral("outside/BPI_Checks.rpt")), QStringLiteral("..")}) {
    reportContext().bankCheckReport = [name](int) { return name; };
    // Both are fresh for each name. If the print throws, s keeps shown as false; if it does not
    // throw, refusal stays empty and the message comparison fails.
    Shown s;
    QString refusal;
    try {
      s = capture([] { rptChkPrintingBank(3, QStringLiteral("1"), QStringLiteral("1")); });
    } catch (const AppError& e) {
      QVERIFY(e.isRefusal());
      refusal = e.description();
    }
    QVERIFY2(!s.shown, qPrintable(name));
    QCOMPARE(refusal, QStringLiteral("The report file %1 must be a file name alone, without \"/\", \"\\\" or \"..\".")
                          .arg(name));
  }
}

void ReportPrintsTest::bankReconciliationPrints() {
  PrintFixture f;
  const QString cash = QStringLiteral("1010");
  Shown s = capture([&] { PrintBankReconReport(QStringLiteral("201102"), cash); });
  QCOMPARE(s.caption, QStringLiteral("Bank Recon Report"));
  QCOMPARE(s.values.value(QStringLiteral("ReportRange")), QVariant(QStringLiteral("Month Ending February 28, 2011")));
  QCOMPARE(s.values.value(QStringLiteral("AccountName")), QVariant(QStringLiteral("Cash in Bank - 1010")));
  // A month of 31 days, beside February's 28 above, shows that the last day is worked out from the
  // period.
  QCOMPARE(MonthEndingText(QStringLiteral("201103")), QStringLiteral("Month Ending March 31, 2011"));

  // Equal start and end dates collapse to one date in the range text; the next print, with
  // different dates, gives "to" between them.
  s = capture([&] { PrintClearedBankTransactions(QDate(2011, 8, 1), QDate(2011, 8, 1), cash); });
  QCOMPARE(s.caption, QStringLiteral("Cleared Transactions"));
  QCOMPARE(s.values.value(QStringLiteral("ReportRange")), QVariant(QStringLiteral("For August 1, 2011")));
  s = capture([&] { PrintClearedBankTransactions(QDate(2011, 8, 1), QDate(2011, 8, 15), cash); });
  QCOMPARE(s.values.value(QStringLiteral("ReportRange")), QVariant(QStringLiteral("For August 1, 2011 to August 15, 2011")));
  QCOMPARE(s.values.value(QStringLiteral("@ReportDate2")), QVariant(QDate(2011, 8, 15)));
  QCOMPARE(s.values.value(QStringLiteral("HospitalAddress")), QVariant(QStringLiteral("Quezon City")));

  s = capture([&] { ReconDepositInTransitByDate(cash, QDate(2011, 8, 5)); });
  // Checked first because the expected caption is empty, which is also what Shown holds when no
  // viewer came up.
  QVERIFY(s.shown);
  QCOMPARE(s.caption, QString());
  QCOMPARE(s.values.value(QStringLiteral("ReportRange")), QVariant(QStringLiteral("For the period ending August 5, 2011")));
  QCOMPARE(s.values.value(QStringLiteral("@PeriodDate")), QVariant(QDate(2011, 8, 5)));

  s = capture([&] { PrintOutstandingChecks(QStringLiteral("201102"), cash, QString()); });
  QCOMPARE(s.caption, QStringLiteral("Outstanding Checks"));
  QCOMPARE(s.file, QStringLiteral("ReconOutstandingChecks.rpt"));
  QCOMPARE(s.values.value(QStringLiteral("ReportRange")), QVariant(QStringLiteral("Month Ending February 28, 2011")));
  // A date as the third argument selects the by-date layout and becomes the range text, with a
  // two-digit day ("August 05"), while the period is still passed on as 201108.
  s = capture([&] { PrintOutstandingChecks(QStringLiteral("201108"), cash, QStringLiteral("2011-08-05")); });
  QCOMPARE(s.file, QStringLiteral("ReconOutstandingChecksByDate.rpt"));
  QCOMPARE(s.values.value(QStringLiteral("ReportRange")), QVariant(QStringLiteral("August 05, 2011")));
  QCOMPARE(s.values.value(QStringLiteral("@Period")), QVariant(QStringLiteral("201108")));

  s = capture([] { PrintRFVoucher(QStringLiteral("RF-0042")); });
  QCOMPARE(s.caption, QStringLiteral("Voucher"));
  QCOMPARE(s.values.value(QStringLiteral("@Voucher")), QVariant(QStringLiteral("RF-0042")));  // third position
}

void ReportPrintsTest::badPeriodFailsWithLocation() {
  PrintFixture f;
  // Starts as true, so the check at the end passes only if whenViewerShown cleared it and no
  // viewer set it again.
  bool shown = true;
  try {
    test::whenViewerShown([](QDialog&) {}, &shown);
    // "2011-2" has six characters like a good period such as 201102, so its length alone does not
    // give it away.
    PrintBankReconReport(QStringLiteral("2011-2"), QStringLiteral("1010"));
    QFAIL("a bad period printed");
  } catch (const AppError& e) {
    QVERIFY2(e.description().startsWith(QStringLiteral("Period \u00AB2011-2\u00BB is not valid.")), qPrintable(e.description()));
    QVERIFY(e.description().contains(QStringLiteral("in Orvanta.modReports.PrintBankReconReport at line ")));
  }
  // Lets events still queued run first, so a viewer that opens late would be noticed by the check
  // below.
  QCoreApplication::processEvents();
  QVERIFY(!shown);
  // A missing layout fails in the report service with its message.
  QFile::remove(f.dir.filePath(QStringLiteral("Reports/ReconDepositInTransitByDate.rpt")));
  // Only the fixture's own copy in the temporary folder was removed. The account and date are ones
  // that print correctly in bankReconciliationPrints(), which leaves the missing file as the cause
  // of the error.
  try {
    ReconDepositInTransitByDate(QStringLiteral("1010"), QDate(2011, 8, 5));
    QFAIL("a missing layout printed");
  } catch (const AppError& e) {
    QVERIFY(e.description().startsWith(QStringLiteral("File not found: ")));
  }
}

ORV_TEST_CLASS(ReportPrintsTest)
#include "tst_reportprints.moc"
