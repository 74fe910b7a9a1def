// The disbursement book's prints: what each entry hands its layout (file,
// values, caption), the texts it builds, the endorsement, the lists of
// checks, the golden pages of the check voucher and the endorsement, and the
// entries run from the action registry as the window runs them.
#include <QDialog>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "CheckVoucherSupport.h"
#include "FormDriver.h"
#include "GoldenPages.h"
#include "ReportGolden.h"
#include "ReportUiSupport.h"
#include "ScriptedPrompts.h"
#include "TestMain.h"
#include "disbursements/vouchers/CDReports.h"
#include "disbursements/vouchers/Register.h"
#include "ledger/PeriodDialogs.h"
#include "platform/reports/Report.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/AppError.h"
#include "ui/BookContext.h"
#include "ui/FormOpeners.h"
#include "ui/modReports.h"

using namespace orv;
using disbursements::CDReport;
using test::CheckVoucherFixture;

// The tests go from the plain values to the finished window: the first three look at the CDReport
// an entry builds, the next two at the rows the report procedures return, one at rendered pages,
// and the last runs the menu entries with their dialogs and viewer. The hospital's texts in app::
// are shared by the whole program, so each test that depends on them sets them itself, by
// cdHospital or by building a CDMonth.
class TestCDReports : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    ORV_REQUIRE_ENGINE();
    subsystems::register_disbursements_vouchers();
  }
  void checkVoucherEditions_data();
  void checkVoucherEditions();
  void eachPrintHandsItsValues_data();
  void eachPrintHandsItsValues();
  void endorsementProposalAndHospital();
  void checkListsSelectTheirChecks();
  void voucherAndFeeRows();
  void goldenPages();
  void fromTheActionRegistry();
};

namespace {

// A fixed stamp handed to the page rendering, so that the golden pages do not change with the
// clock or the user.
const QString kCDStamp = QStringLiteral("Printed by: MARIA L. SANTOS; Print date: 03/31/2026 17:00; HALVEX 8.0");

// What a report hands over, as "value" by position or "key=value" by name.
QStringList cdPassed(const CDReport& r) {
  // An unnamed report gives "HOSP", a named one "HospitalName=HOSP". A value without a key shows
  // as "=value", since value(i) past the end of the keys gives an empty text, so a short key list
  // fails the comparison and does not crash.
  QStringList out;
  for (int i = 0; i < r.values.size(); ++i)
    out << (r.named ? r.keys.value(i) + u'=' + r.values[i].toString() : r.values[i].toString());
  return out;
}

// The layout's parameter fields, in order.
QStringList cdDeclared(const QString& file) {
  auto layout = reports::Report::open(QStringLiteral(ORV_REPORTS_DIR "/") + file);
  QStringList out;
  for (int i = 0; i < layout->parameterCount(); ++i) out << layout->parameterName(i);
  return out;
}

// Four distinct short texts, so that a value in the wrong position shows at once in a comparison.
// Nothing puts them back afterwards.
void cdHospital() {
  app::Company = QStringLiteral("HOSP");
  app::Address1 = QStringLiteral("ADDR");
  app::VerifiedBy = QStringLiteral("V. REYES");
  app::ApprovedBy = QStringLiteral("A. LIM");
}

// The rows of a procedure, the named columns of each joined by "|".
QStringList cdRows(db::Connection& c, const char* procedure, const QVariantList& args, const QStringList& columns) {
  // Columns are read by name, so their place in the procedure's result does not matter, but the
  // order of the rows does. Money arrives as a whole number of ten-thousandths: 17.86 reads
  // "178600" and 600.00 reads "6000000". A NULL reads as empty text, and no rows give an empty
  // list.
  QStringList out;
  for (auto rs = c.Call(QString::fromLatin1(procedure), args); !rs.Eof(); rs.MoveNext()) {
    QStringList row;
    for (const QString& col : columns) row << rs.Value(col).toString();
    out << row.join(u'|');
  }
  return out;
}

// A demo month with a check voucher that pays two AP vouchers (600.00 and
// 400.00) and 250.00 of services with 17.86 withheld, by check 104521 of
// the BDO account; and a second bank's check numbered the same.
struct CDMonth : CheckVoucherFixture {
  QString cv;
  CDMonth() {
    c().Execute(QStringLiteral("DELETE FROM CHECKS"));  // only this month's checks
    addPayable(QStringLiteral("2026030101"), Currency(600));
    addPayable(QStringLiteral("2026030102"), Currency(400));
    // The first AP voucher gets an invoice and the second none, so the reports must cope with
    // both: SI-7001 beside one, an empty text beside the other.
    c().Execute(QStringLiteral("INSERT INTO INVOICE (APVoucher, VendorID, Invoice, PO, RR, InvDate, Amount, Period, SeqNo,"
                               " Source) VALUES ('2026030101', 'S0002', 'SI-7001', '', '', ?, ?, '202603', 1, 'AP')"),
                db::Params{QDate(2026, 3, 1), db::Params::money(Currency(600))});
    auto e = test::payment(QStringLiteral("2026030101"));
    e.payments = {{QStringLiteral("2026030101"), Currency(600), QStringLiteral("2010")},
                  {QStringLiteral("2026030102"), Currency(400), QStringLiteral("2010")}};
    // Saved by the program's own call and not by inserts, so the check and the paid vouchers the
    // procedures read are those it really writes.
    cv = disbursements::saveCheckVoucher(c(), e).cvNo;
    // This check has no voucher header behind it, OTHER-CV being a bare key. It shares number
    // 104521 but has bank 2 and account 1022, so a report that matched on the number alone would
    // show it too.
    c().Execute(QStringLiteral("INSERT INTO CHECKS (CVNo, GLBank, CheckNo, ChkDate, Payee, Amount, BankID, Period)"
                               " VALUES ('OTHER-CV', '1022', '104521', ?, 'ANOTHER BANK PAYEE', ?, 2, '202603')"),
                db::Params{QDate(2026, 3, 14), db::Params::money(Currency(75))});
    cdHospital();
  }
};

// The report service on the shipped layouts; put back at the end.
struct CDReportService {
  // The context is one for the whole program, so two of these must not overlap: the destructor of
  // the first would clear what the second had set. A folder other than the default lets a test run
  // without any layout.
  explicit CDReportService(const QString& folder = QStringLiteral(ORV_REPORTS_DIR)) {
    ui::ReportContext c;
    c.applicationFolder = folder;
    c.client = QStringLiteral("TEST");
    c.userName = QStringLiteral("MARIA L. SANTOS");
    ui::setReportContext(c);
  }
  ~CDReportService() {
    ui::ReleaseCurrentReport();
    ui::setReportContext(ui::ReportContext());
  }
};

}  // namespace

// The values go by position, so a row pins their order as well as their content. An edition that
// is empty or not known, such as "x", falls back to ChkVoucher.rpt with four values.
void TestCDReports::checkVoucherEditions_data() {
  QTest::addColumn<QString>("edition");
  QTest::addColumn<int>("kind");
  QTest::addColumn<QString>("file");
  QTest::addColumn<QStringList>("values");
  const QStringList four{"HOSP", "ADDR", "0000010", "0000012"};
  // The two signers stand between the hospital and the range, which moves the range from the third
  // and fourth place to the fifth and sixth.
  const QStringList six{"HOSP", "ADDR", "V. REYES", "A. LIM", "0000010", "0000012"};
  QTest::newRow("empty") << "" << 3 << "ChkVoucher.rpt" << four;
  QTest::newRow("6") << "6" << 3 << "ChkVoucher.rpt" << four;
  QTest::newRow("x") << "x" << 3 << "ChkVoucher.rpt" << four;
  QTest::newRow("2") << "2" << 3 << "ChkVoucher_Ver2.rpt" << six;
  QTest::newRow("3: printed numbers") << "3" << 4 << "ChkVoucher_Ver3.rpt" << six;
  QTest::newRow("4") << "4" << 3 << "ChkVoucher_Ver4.rpt" << six;
  QTest::newRow("5") << "5" << 3 << "ChkVoucher_Ver5.rpt" << six;
  QTest::newRow("7: the user fifth") << "7" << 3 << "ChkVoucher_Ver7.rpt"
                                    << QStringList{"HOSP", "ADDR", "0000010", "0000012", "MARIA L. SANTOS", "V. REYES",
                                                   "R. CRUZ", "A. LIM"};
}

// Each edition: the range kind, the file and its values by position, the
// layout declaring exactly those values, and "Documents" given the range.
void TestCDReports::checkVoucherEditions() {
  QFETCH(QString, edition);
  QFETCH(int, kind);
  QFETCH(QString, file);
  QFETCH(QStringList, values);
  cdHospital();
  QCOMPARE(disbursements::checkVoucherRangeKind(edition), kind);
  // The user and the reviewer are passed for every edition, but in these rows just edition 7 hands
  // them on; the shorter lists prove that the others leave them out.
  const CDReport r = disbursements::checkVoucherReport(edition, QStringLiteral("0000010"), QStringLiteral("0000012"),
                                                       QStringLiteral("MARIA L. SANTOS"), QStringLiteral("R. CRUZ"));
  QCOMPARE(r.file, file);
  QCOMPARE(r.caption, QString());
  QCOMPARE(cdPassed(r), values);
  // With values matched by position, a layout with one parameter more or less would put the texts
  // in the wrong fields, so the counts must agree.
  QCOMPARE(cdDeclared(file).size(), values.size());
  QVERIFY(r.documents);
  QCOMPARE(r.documentValues, (QVariantList{QStringLiteral("0000010"), QStringLiteral("0000012")}));
  auto layout = reports::Report::open(QStringLiteral(ORV_REPORTS_DIR "/") + file);
  reports::Report* docs = layout->openSubreport(QStringLiteral("Documents"));
  QVERIFY(docs);
  QCOMPARE(docs->parameterCount(), 2);
}

// Each row gives the dialog's answers and the values expected from them; the order of the two
// often differs. Rows with "key=value" are handed over by name, the others by position.
void TestCDReports::eachPrintHandsItsValues_data() {
  QTest::addColumn<QString>("entry");
  QTest::addColumn<QStringList>("answers");
  QTest::addColumn<QString>("file");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QStringList>("values");
  const QString co = QStringLiteral("HOSP"), ad = QStringLiteral("ADDR");
  // The month's answer is turned into its last day in words, and 2024 being a leap year 202402
  // ends on the 29th. The account's name is looked up from its code, 1021.
  QTest::newRow("cleared, period") << "mnuRecon4" << QStringList{"202402", "1021"} << "ReconClearedChecks.rpt"
                                   << "Cleared Checks"
                                   << QStringList{co, ad, "202402", "1021", "Cash in Bank - BDO",
                                                  "Month Ending February 29, 2024"};
  QTest::newRow("staled") << "mnuStaledCheck" << QStringList{"202603", "1021"} << "ReconStaledChecks.rpt"
                          << "Staled Checks"
                          << QStringList{co, ad, "202603", "1021", "Cash in Bank - BDO", "Month Ending March 31, 2026"};
  QTest::newRow("cleared, one day") << "mnuClearedCheckDate" << QStringList{"2024-04-05", "2024-04-05", "1021"}
                                    << "ReconClearedChecksDateRange.rpt" << "Cleared Checks"
                                    << QStringList{"HospitalName=HOSP", "HospitalAddress=ADDR", "@GLBank=1021",
                                                   "AccountName=Cash in Bank - BDO", "ReportRange=For April 5, 2024",
                                                   "@ReportDate1=2024-04-05", "@ReportDate2=2024-04-05"};
  // The first date is written without a leading zero and the second with one, April 5 against May
  // 06, and the expected text holds both forms.
  QTest::newRow("cleared, two days") << "mnuClearedCheckDate" << QStringList{"2024-04-05", "2024-05-06", "1021"}
                                     << "ReconClearedChecksDateRange.rpt" << "Cleared Checks"
                                     << QStringList{"HospitalName=HOSP", "HospitalAddress=ADDR", "@GLBank=1021",
                                                    "AccountName=Cash in Bank - BDO",
                                                    "ReportRange=From April 5, 2024 to May 06, 2024",
                                                    "@ReportDate1=2024-04-05", "@ReportDate2=2024-05-06"};
  QTest::newRow("PF vouchers") << "mnuPFV2" << QStringList{"2026-03-12"} << "ReportPFVoucher.rpt" << "PF Vouchers"
                               << QStringList{co, ad, "2026-03-12"};
  QTest::newRow("PF monthly, leap February") << "mnuReportPFMonthly" << QStringList{"202402"} << "ReportPFMonthly.rpt"
                                             << ""
                                             << QStringList{"2024-02-01", "2024-02-29", co, ad, "FOR THE MONTH OF FEBRUARY"};
  // Quarter 2 runs from the first day of month 4 to the last of month 6. The dates are MM/dd/yyyy,
  // unlike the monthly report's, and the quarter is passed before the year although it is answered
  // after it.
  QTest::newRow("PF quarterly") << "mnuReportPFQuarterly" << QStringList{"2025", "2"} << "ReportPFQuarterly.rpt"
                                << "Quarterly Expanded Withholding Tax"
                                << QStringList{"04/01/2025", "06/30/2025", co, ad, "2", "2025"};
  // December is the month whose end could slip into the next year; it must stay at 2026-12-31. The
  // TIN is stored as twelve digits and printed in groups of three.
  QTest::newRow("PF certificate, month") << "mnuReportPFCertificateMonth" << QStringList{"202612"}
                                         << "ReportPFCertificateMonth.rpt" << "Certificate of Creditable Tax Withheld"
                                         << QStringList{"2026-12-01", "2026-12-31", co, ad, "123-456-789-000"};
  QTest::newRow("PF certificate, quarter 4") << "mnuReportPFCertificate" << QStringList{"2025", "4"}
                                             << "ReportPFCertificate.rpt" << "Certificate of Creditable Tax Withheld"
                                             << QStringList{"10/01/2025", "12/31/2025", co, ad, "123-456-789-000"};
  QTest::newRow("RF batch") << "mnuRFV3" << QStringList{"2026-03-01", "2026-03-31"} << "ReportRFVoucher.rpt"
                            << "Readers Fee" << QStringList{co, ad, "2026-03-01", "2026-03-31"};
  QTest::newRow("cross-tab") << "mnurpt3" << QStringList{"2026-03-01", "2026-03-31"} << "ReportCDDetailed_CrossTab.rpt"
                             << "CDB Detailed" << QStringList{co, ad, "2026-03-01", "2026-03-31"};
  QTest::newRow("per account") << "mnuReportAnalysisAccount" << QStringList{"03/01/2026", "03/31/2026", "6150", "Security"}
                               << "ReportAnalysisPerAccountTitleCDB.rpt" << "Analysis per Account Title"
                               << QStringList{co, ad, "03/01/2026", "03/31/2026", "6150", "", "Security"};
  QTest::newRow("per payee") << "mnuReportAnalysisPayee" << QStringList{"03/01/2026", "03/31/2026", "S0002", "METRO"}
                             << "ReportAnalysisPerPayeeCDB.rpt" << "Analysis per Payee"
                             << QStringList{co, ad, "03/01/2026", "03/31/2026", "S0002", "", "METRO"};
  QTest::newRow("journal book") << "mnuReportJournalBook" << QStringList{"2026-03-01", "2026-03-31"}
                                << "ReportJournalBookCDB.rpt" << "Journal Book"
                                << QStringList{co, ad, "2026-03-01", "2026-03-31", "", ""};
  // Answers are day, bank, bank name. This report takes the bank before the day and drops the
  // name, as the unreleased checks do; the checks for release keep all three in the order
  // answered.
  QTest::newRow("post-dated") << "mnuReportSummaryPostDatedChecks" << QStringList{"2026-03-12", "1", "BDO"}
                              << "ReportSummaryPostDatedChecks.rpt" << "" << QStringList{co, ad, "1", "2026-03-12"};
  QTest::newRow("for release") << "mnuReportChecksForRelease" << QStringList{"2026-03-12", "1", "BDO"}
                               << "ReportChecksForRelease.rpt" << "Summary of Checks for Release"
                               << QStringList{co, ad, "2026-03-12", "1", "BDO"};
  QTest::newRow("unreleased") << "mnuReportUnreleasedChecks" << QStringList{"2026-03-12", "1", "BDO"}
                              << "ReportUnreleasedChecks.rpt" << "Summary of Unreleased Checks"
                              << QStringList{co, ad, "1", "2026-03-12"};
  QTest::newRow("released") << "mnuReportReleasedChecks" << QStringList{"2026-03-01", "2026-03-09", "1"}
                            << "ReportReleasedChecks.rpt" << "Summary of Released Checks"
                            << QStringList{co, ad, "From 03/01/2026 To 03/09/2026", "1", "2026-03-01", "2026-03-09"};
  QTest::newRow("cancelled") << "mnuCancelledChecks" << QStringList{"2026-03-01", "2026-03-31"}
                             << "ReportCancelledChecks.rpt" << "Cancelled Checks"
                             << QStringList{"Hospital=HOSP", "Address=ADDR", "@ReportDate1=2026-03-01",
                                            "@ReportDate2=2026-03-31"};
}

// Every other print: file, caption and values from its dialog's answers,
// month names in English whatever the locale; each layout declares exactly
// the values passed (by name: the keys, in order).
void TestCDReports::eachPrintHandsItsValues() {
  QFETCH(QString, entry);
  QFETCH(QStringList, answers);
  QFETCH(QString, file);
  QFETCH(QString, caption);
  QFETCH(QStringList, values);
  test::DemoSaveFixture f;
  f.c().Execute(QStringLiteral("UPDATE tbBIRRegistration SET TIN = '123456789000'"));
  f.c().Execute(QStringLiteral("UPDATE ACCTCODE SET Description = 'Cash in Bank - BDO' WHERE Code = '1021'"));
  cdHospital();
  // German is in force just while the report is built, so a month name taken from the default
  // locale would come out as "März". It is put back before the comparisons, because a failing
  // QCOMPARE leaves the function at once and would carry German into later tests.
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German));
  const CDReport r = disbursements::cdReport(entry, answers);
  QLocale::setDefault(before);
  QCOMPARE(r.file, file);
  QCOMPARE(r.caption, caption);
  QCOMPARE(cdPassed(r), values);
  QCOMPARE(r.groupTree, entry == QLatin1String("mnuClearedCheckDate"));
  const QStringList declared = cdDeclared(file);
  // By position the count is all that can be compared; by name the keys must match the layout's
  // fields in their order too.
  QCOMPARE(declared.size(), values.size());
  if (r.named) QCOMPARE(declared, r.keys);
}

// The endorsement proposes the check before the settings' counter, "000000"
// without one; it is endorsed in the registered name (else the hospital's)
// and city, on the day given.
void TestCDReports::endorsementProposalAndHospital() {
  test::DemoSaveFixture f;
  cdHospital();
  f.c().Execute(QStringLiteral("UPDATE SYS SET CheckNo = NULL"));
  QCOMPARE(disbursements::endorsementProposal(), QStringLiteral("000000"));
  // The proposal is the counter less one, padded to six digits: 1523 gives 001522.
  f.c().Execute(QStringLiteral("UPDATE SYS SET CheckNo = 1523"));
  QCOMPARE(disbursements::endorsementProposal(), QStringLiteral("001522"));

  // With no registered name the third value falls back to the first, HOSP. The city comes from
  // Address2 of the registration and not from the hospital's own address.
  f.c().Execute(QStringLiteral("UPDATE tbBIRRegistration SET RegisteredName = NULL, Address2 = 'Quezon City'"));
  CDReport r = disbursements::endorsementReport(QStringLiteral("001500"), QStringLiteral("001522"), QDate(2026, 3, 5));
  QCOMPARE(r.file, QStringLiteral("ChkEndorsement.rpt"));
  QCOMPARE(r.caption, QStringLiteral("CheckEndorsement"));
  QCOMPARE(cdPassed(r), (QStringList{"HOSP", "ADDR", "HOSP", "Quezon City", "March 05, 2026", "001500", "001522"}));
  QCOMPARE(cdDeclared(r.file).size(), r.values.size());
  f.c().Execute(QStringLiteral("UPDATE tbBIRRegistration SET RegisteredName = 'ST. LUKE''S MEDICAL CENTER, INC.'"));
  r = disbursements::endorsementReport(QStringLiteral("001500"), QStringLiteral("001522"), QDate(2026, 3, 5));
  QCOMPARE(r.values.value(2).toString(), QStringLiteral("ST. LUKE'S MEDICAL CENTER, INC."));
}

// The lists of checks take the bank's checks by their state on the day:
// handed over and not released; issued and not released by the day (a
// manual check is released);
// released in the range; dated after the day; cancelled, voided or staled
// in the range; and the endorsement takes every bank's checks of a number.
void TestCDReports::checkListsSelectTheirChecks() {
  CDMonth m;
  auto& c = m.c();
  const QStringList cols{"CheckNo", "BankName"};
  // The CV's check handed to the cashier on the 14th, released on the 20th.
  c.Execute(QStringLiteral("UPDATE CHECKS SET Transfer = 'A', Date_Transfer = ? WHERE CVNo = ?"),
            db::Params{QDate(2026, 3, 14), m.cv});
  const QString bank1 = c.Scalar(QStringLiteral("SELECT Description FROM BANK WHERE BankID = 1")).toString();
  const QString bdo = QStringLiteral("104521|") + bank1;
  // The check was handed over on the 14th: a report for the 13th must not list it and one for the
  // 14th must, so the day itself counts.
  QCOMPARE(cdRows(c, "sp_Report_ChecksForRelease", {"2026-03-13", "1"}, cols), QStringList{});
  QCOMPARE(cdRows(c, "sp_Report_ChecksForRelease", {"2026-03-14", "1"}, cols), QStringList{bdo});
  // A manual check (no CV, no receipt) counts as released, as the clearing
  // takes it: never on the unreleased list.
  c.Execute(QStringLiteral("INSERT INTO CHECKS (CVNo, GLBank, CheckNo, ChkDate, Payee, Amount, BankID, Period) "
                           "VALUES ('', '1021', '099001', ?, 'MANILA WATER COMPANY', ?, 1, '000000')"),
            db::Params{QDate(2026, 3, 2), db::Params::money(Currency(1500))});
  QCOMPARE(cdRows(c, "sp_Report_UnreleasedChecks", {"1", "2026-03-20"}, cols), QStringList{bdo});
  c.Execute(QStringLiteral("INSERT INTO CheckOR (CVNo, CheckNo, BankID, ORNo, ORDate, Receivedby) VALUES (?, '104521', 1,"
                           " 'OR-88', ?, 'J. DELA CRUZ')"),
            db::Params{m.cv, QDate(2026, 3, 20)});
  // The receipt is dated the 20th. Asked for the 19th the check still counts as unreleased, so the
  // report shows the state of that day and not the latest one; from the 20th it is gone.
  QCOMPARE(cdRows(c, "sp_Report_UnreleasedChecks", {"1", "2026-03-19"}, cols), QStringList{bdo});
  QCOMPARE(cdRows(c, "sp_Report_UnreleasedChecks", {"1", "2026-03-20"}, cols), QStringList{});
  // The range is given with its ends reversed, the 21st before the 20th, and must still find the
  // release of the 20th.
  QCOMPARE(cdRows(c, "sp_Report_ReleasedChecks", {"1", "2026-03-21", "2026-03-20"}, {"CheckNo", "ORNo", "Receivedby"}),
           QStringList{"104521|OR-88|J. DELA CRUZ"});
  // Listed for the 12th but not for the 13th: a check dated on the day asked is no longer
  // post-dated.
  QCOMPARE(cdRows(c, "sp_Report_PostDatedChecks", {"1", "2026-03-12"}, cols), QStringList{bdo});
  QCOMPARE(cdRows(c, "sp_Report_PostDatedChecks", {"1", "2026-03-13"}, cols), QStringList{});
  // Both banks' check 104521, each with its bank; a cancelled one left out.
  const QStringList both = cdRows(c, "sp_Report_CheckEndorsement", {"104521", "104521"}, {"BankID", "Payee"});
  QCOMPARE(both, (QStringList{"1|METRO MEDICAL SUPPLY CORPORATION", "2|ANOTHER BANK PAYEE"}));
  // The time of 16:45 matters: the range ending on the 31st must cover the whole day, where a
  // comparison with its midnight would lose this check.
  c.Execute(QStringLiteral("UPDATE CHECKS SET Cancelled = 1, CancelledDate = ? WHERE CVNo = 'OTHER-CV'"),
            db::Params{QDateTime(QDate(2026, 3, 31), QTime(16, 45))});
  QCOMPARE(cdRows(c, "sp_Report_CheckEndorsement", {"104521", "104521"}, {"BankID"}), QStringList{"1"});
  // Cancelled late on the last day counts in the month; a bad date refuses.
  QCOMPARE(cdRows(c, "sp_Report_CancelledChecks", {"2026-03-01", "2026-03-31"}, {"CheckNo", "Status"}),
           QStringList{"104521|CANCELLED"});
  QCOMPARE(cdRows(c, "sp_Report_CancelledChecks", {"2026-03-01", "2026-03-30"}, {"CheckNo"}), QStringList{});
  QVERIFY_THROWS_EXCEPTION(AppError, c.Call(QStringLiteral("sp_Report_CancelledChecks"), {"2026-13-01", "x"}));
}

// The check voucher's rows by number or by printed number, each CV with its
// own paid vouchers; cleared and staled checks by month and days; the
// doctors' fees split by month of the range, a pending fee left out; the
// readers'-fee vouchers by number and by date.
void TestCDReports::voucherAndFeeRows() {
  CDMonth m;
  auto& c = m.c();
  // CV-B gets a header but no lines, so the check voucher procedure gives one row for it with an
  // empty Code.
  c.Execute(QStringLiteral("INSERT INTO CDB (CVNo, CVDate, CVAmt, VendorID, Payee, Period) VALUES ('CV-B', ?, ?, 'S0001',"
                           " 'LUZON PHARMA', '202603')"),
            db::Params{QDate(2026, 3, 20), db::Params::money(Currency(90))});
  c.Execute(QStringLiteral("INSERT INTO CDB2 (CVNo, PrintCVNo) VALUES ('CV-B', 'ZZ-0001')"));
  c.Execute(QStringLiteral("INSERT INTO APCDB (CVNo, CVSeries, APVoucher, Amount, ACCT) VALUES ('CV-B', 'CD', 'X1', ?, '2010')"),
            db::Params{db::Params::money(Currency(90))});
  const QStringList cvCols{"CVNo", "Code", "Withheld"};
  const QStringList byNumber = cdRows(c, "sp_Report_CheckVoucher", {m.cv, m.cv, "CV"}, cvCols);
  QCOMPARE(byNumber.size(), 4);
  QCOMPARE(byNumber.first(), m.cv + QStringLiteral("|2010|178600"));
  // The third argument chooses what the range is matched against: "CV" the voucher number,
  // "PRINTED" the number in CDB2.
  QCOMPARE(cdRows(c, "sp_Report_CheckVoucher", {"ZZ-0001", "ZZ-0001", "PRINTED"}, {"CVNo", "CVNoShown", "Code"}),
           QStringList{"CV-B|ZZ-0001|"});
  QCOMPARE(cdRows(c, "sp_Report_CheckVoucherDocs", {m.cv, m.cv}, {"APVoucher", "Invoices", "Amount"}),
           (QStringList{"2026030101|SI-7001|6000000", "2026030102||4000000"}));

  c.Execute(QStringLiteral("UPDATE CHECKS SET Date_Cleared = ? WHERE CVNo = ?"), db::Params{QDate(2026, 4, 2), m.cv});
  // The other bank's check is made stale by an adjustment: a book, a date and a batch. It then
  // shows on the staled list and, as STALE, on the cancelled list of the same month.
  c.Execute(QStringLiteral("UPDATE CHECKS SET AdjustBook = 'AP', Date_Adjusted = ?, Batch = 'APV-9' WHERE CVNo = 'OTHER-CV'"),
            db::Params{QDate(2026, 3, 31)});
  QCOMPARE(cdRows(c, "sp_Report_ClearedChecks", {"202604", "1021"}, {"CVNo"}), QStringList{m.cv});
  QCOMPARE(cdRows(c, "sp_Report_ClearedChecks", {"202603", "1021"}, {"CVNo"}), QStringList{});
  QCOMPARE(cdRows(c, "sp_Report_ClearedChecksRange", {"1021", "2026-04-02", "2026-04-01"}, {"CVNo"}), QStringList{m.cv});
  QCOMPARE(cdRows(c, "sp_Report_StaledChecks", {"202603", "1022"}, {"CVNo", "Batch"}), QStringList{"OTHER-CV|APV-9"});
  QCOMPARE(cdRows(c, "sp_Report_CancelledChecks", {"2026-03-01", "2026-03-31"}, {"CVNo", "Status"}),
           QStringList{"OTHER-CV|STALE"});

  c.Execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, TinNum)"
                           " VALUES ('D001', 'SANTOS', 'JOSE', 'M', '111-222-333')"));
  c.Execute(QStringLiteral("INSERT INTO PFVoucher (PFVoucher, ReportDate, VoucherType) VALUES ('PF-1', ?, 'PF'), ('RF-1', ?, 'RF')"),
            db::Params{QDate(2026, 3, 10), QDate(2026, 3, 10)});
  db::Statement fee(c, QStringLiteral("INSERT INTO PFVoucherDetails (ReceiptDate, SeqNo, PFVoucher, DoctorID, Patient, Amount, Tax)"
                                      " VALUES (?, ?, ?, 'D001', 'PATIENT', ?, ?)"));
  // 31 January and 1 February stand on either side of a month's end, so a fee put in the wrong
  // month shows. 31 March is the last day of the range and must count.
  fee.Execute(db::Params{QDate(2026, 1, 31), 1, QStringLiteral("PF-1"), db::Params::money(Currency(1000)),
                         db::Params::money(Currency(100))});
  fee.Execute(db::Params{QDate(2026, 2, 1), 2, QStringLiteral("PF-1"), db::Params::money(Currency(2000)),
                         db::Params::money(Currency(200))});
  // This fee has no voucher yet. Its 5000.00 would raise the gross from 6000.00 to 11000.00 if it
  // were taken in.
  fee.Execute(db::Params{QDate(2026, 2, 2), 3, QVariant(), db::Params::money(Currency(5000)), db::Params::money(Currency(500))});
  fee.Execute(db::Params{QDate(2026, 3, 31), 4, QStringLiteral("PF-1"), db::Params::money(Currency(3000)),
                         db::Params::money(Currency(300))});
  const QStringList pfCols{"DoctorName", "TIN", "Month1", "Month2", "Month3", "Gross", "Tax"};
  // The months hold 1000.00, 2000.00 and 3000.00, which make the gross 6000.00; the tax is 100.00
  // + 200.00 + 300.00 = 600.00, read as 6000000.
  QCOMPARE(cdRows(c, "sp_Report_PFWithholding", {"01/01/2026", "03/31/2026"}, pfCols),
           QStringList{"SANTOS, JOSE M|111-222-333|10000000|20000000|30000000|60000000|6000000"});
  // Month1 is the first month of the range and not January: a range of February alone puts its
  // 2000.00 there. Both ways of writing a date are accepted, 01/01/2026 above and 2026-02-01 here.
  QCOMPARE(cdRows(c, "sp_Report_PFWithholding", {"2026-02-01", "2026-02-28"}, {"Month1", "Gross"}),
           QStringList{"20000000|20000000"});
  QCOMPARE(cdRows(c, "sp_Report_PFVoucher", {"2026-03-10"}, {"PFVoucher", "Amount"}).size(), 3);

  c.Execute(QStringLiteral("INSERT INTO tbDailyReadersFee (SeqNo, ResultDate, ReaderID, Patient, ReadersFee, Tax, Voucher)"
                           " VALUES (1, ?, 'D001', 'PATIENT', ?, ?, 'RF-1'), (2, ?, 'D001', 'PATIENT', ?, 0, NULL)"),
            db::Params{QDate(2026, 3, 9), db::Params::money(Currency(500)), db::Params::money(Currency(50)), QDate(2026, 3, 9),
                       db::Params::money(Currency(70))});
  // Net is the fee less its tax, 500.00 - 50.00 = 450.00. The second fee, with no voucher, is left
  // out.
  QCOMPARE(cdRows(c, "sp_Report_RFVoucher", {"RF-1"}, {"ReaderName", "Net"}), QStringList{"SANTOS, JOSE M|4500000"});
  QCOMPARE(cdRows(c, "sp_Report_RFVouchers", {"2026-03-01", "2026-03-31"}, {"Voucher"}), QStringList{"RF-1"});
  QCOMPARE(cdRows(c, "sp_Report_RFVouchers", {"2026-03-11", "2026-03-31"}, {"Voucher"}), QStringList{});
}

// The pages of a check voucher paying two vouchers with withholding, and of
// the endorsement of both banks' check 104521; both engines print the same.
void TestCDReports::goldenPages() {
  CDMonth m;
  m.c().Execute(QStringLiteral("UPDATE tbBIRRegistration SET RegisteredName = 'ST. RAPHAEL GENERAL HOSPITAL, INC.',"
                               " Address2 = 'Manila'"));
  app::Company = QStringLiteral("St. Raphael General Hospital");
  app::Address1 = QStringLiteral("1020 Taft Avenue, Manila");
  const QString dir = QStringLiteral(ORV_GOLDEN_DIR);
  // An empty edition selects ChkVoucher.rpt, the layout named below. Its values go by position, so
  // each is paired with an empty name.
  const CDReport cv = disbursements::checkVoucherReport(QString(), m.cv, m.cv, QString(), QString());
  QList<QPair<QString, QVariant>> values;
  for (const QVariant& v : cv.values) values.append({QString(), v});
  QString actual = test::reportPagesText(m.c(), QStringLiteral(ORV_REPORTS_DIR "/ChkVoucher.rpt"), values, kCDStamp);
  // The invoice is looked for apart from the golden page, so a page without its data fails even
  // where the golden file has the same gap.
  QVERIFY2(actual.contains(QStringLiteral("SI-7001")), qPrintable(actual));
  QCOMPARE(actual, test::goldenText(dir, QStringLiteral("ChkVoucher.txt"), actual));
  const CDReport e = disbursements::endorsementReport(QStringLiteral("104521"), QStringLiteral("104521"), QDate(2026, 3, 16));
  values.clear();
  for (const QVariant& v : e.values) values.append({QString(), v});
  actual = test::reportPagesText(m.c(), QStringLiteral(ORV_REPORTS_DIR "/ChkEndorsement.rpt"), values, kCDStamp);
  QCOMPARE(actual, test::goldenText(dir, QStringLiteral("ChkEndorsement.txt"), actual));
}

// As the window runs them: the check voucher print asks its range and shows
// the viewer with the edition's values and an empty caption; a cancelled
// dialog shows nothing; the single readers'-fee voucher asks its number and
// an empty answer prints nothing; a missing layout shows the service's
// message naming the procedure.
void TestCDReports::fromTheActionRegistry() {
  CDMonth m;
  test::ScriptedPrompts prompts;
  test::ScriptedPrompts::Scope scope(prompts);
  const ui::BookContext book;
  // Edition 7 has the longest list of values and takes in both the user and the reviewer, so the
  // run shows that these settings reach the report.
  m.setParameter("CHKVOUCHERVERSION", "7");
  m.setParameter("REVIEWNAME", "R. CRUZ");
  QVERIFY(ui::hasBookAction(QStringLiteral("frmCDB.mnuReportJournalBook")));

  // Sets up the answer to the next modal dialog and returns, so it has to be called before the
  // action that opens the dialog. The texts are captured by copy since they are used after this
  // call has ended. cmdOption(0) accepts and cmdOption(1) cancels.
  auto pickRange = [](const QString& from, const QString& to, bool ok) {
    test::whenModal([=](QWidget* w) {
      test::find<QLineEdit>(w, QStringLiteral("txtAPV(0)"))->setText(from);
      test::find<QLineEdit>(w, QStringLiteral("txtAPV(1)"))->setText(to);
      test::click(test::find<QPushButton>(w, ok ? QStringLiteral("cmdOption(0)") : QStringLiteral("cmdOption(1)")));
    });
  };
  bool shown = false;
  QString caption;
  QVariantList values;
  // Called anew before each action whose viewer is checked, so that shown speaks for that action.
  // The values are copied while the viewer is open, since they belong to the report then current.
  auto watch = [&] {
    test::whenViewerShown(
        [&](QDialog& v) {
          caption = v.windowTitle();
          values.clear();
          for (int i = 0; i < ui::CurrentReport()->parameterCount(); ++i) values << ui::CurrentReport()->parameterValue(i);
        },
        &shown);
  };
  {
    // The block ends this service before the one on the empty folder is made further down.
    CDReportService service;
    pickRange(m.cv, m.cv, true);
    watch();
    QVERIFY(ui::runBookAction(QStringLiteral("frmCDB.mnuChk6"), book, nullptr));
    QVERIFY(shown);
    QCOMPARE(values.size(), 8);
    QCOMPARE(values.value(2).toString(), m.cv);
    QCOMPARE(values.value(6).toString(), QStringLiteral("R. CRUZ"));
    QCOMPARE(values.value(7).toString(), QStringLiteral("A. LIM"));

    pickRange(m.cv, m.cv, false);
    watch();
    ui::runBookAction(QStringLiteral("frmCDB.mnuChk6"), book, nullptr);
    QVERIFY(!shown);

    prompts.input(QString());
    watch();
    ui::runBookAction(QStringLiteral("frmCDB.mnuRFV2"), book, nullptr);
    QVERIFY(!shown);
    QCOMPARE(prompts.last().text, QStringLiteral("Enter voucher to print"));
    QCOMPARE(prompts.last().title, QStringLiteral("Voucher"));

    // The endorsement: both ends proposed at the check before the counter,
    // then the range chosen; the server's day in words.
    m.c().Execute(QStringLiteral("UPDATE SYS SET CheckNo = 104522"));
    // Read before the button is pressed: with the counter at 104522 both ends must stand at
    // 104521.
    QString proposed;
    test::whenModal([&](QWidget* w) {
      proposed = test::find<QLineEdit>(w, QStringLiteral("txtAPV(0)"))->text() + u'-' +
                 test::find<QLineEdit>(w, QStringLiteral("txtAPV(1)"))->text();
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption(0)")));
    });
    watch();
    ui::runBookAction(QStringLiteral("frmCDB.mnuCheckEndorsement"), book, nullptr);
    QCOMPARE(proposed, QStringLiteral("104521-104521"));
    QVERIFY(shown);
    QCOMPARE(caption, QStringLiteral("CheckEndorsement"));
    // The day is the server's and not this machine's, so the expected text is built from the same
    // source.
    QCOMPARE(values.value(4).toString(), dates::format(app::ServerDate().date(), QStringLiteral("MMMM dd, yyyy")));

    // The quarterly report: the quarter's dialog read after it closes, its
    // dates "MM/dd/yyyy", the quarter a number.
    test::whenModal([](QWidget* w) { test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption(0)"))); });
    watch();
    ui::runBookAction(QStringLiteral("frmCDB.mnuReportPFQuarterly"), book, nullptr);
    QVERIFY(shown);
    QCOMPARE(caption, QStringLiteral("Quarterly Expanded Withholding Tax"));
    // The dialog is accepted without a choice, so the test does not fix the quarter: the first day
    // of any of the four passes.
    static const QRegularExpression usDate(QStringLiteral("^(01/01|04/01|07/01|10/01)/\\d{4}$"));
    QVERIFY2(usDate.match(values.value(0).toString()).hasMatch(), qPrintable(values.value(0).toString()));
    QVERIFY(values.value(4).toInt() >= 1 && values.value(4).toInt() <= 4);

    // "CDB &Detailed": the sundry book's period dialog, else the cross-tab's
    // dates (Cancel: nothing).
    QList<int> options;
    // The opener is replaced by one that notes its arguments, so no ledger dialog opens. It refers
    // to the local list and is therefore taken out again before the list goes.
    ledger::setPeriodDialogOpener([&](qint16 option, qint16 sub, const QString&) { options << option << sub; });
    m.setParameter("ENABLECDBDETAILEDSUNDRY", "Y");
    ui::runBookAction(QStringLiteral("frmCDB.mnurpt3"), book, nullptr);
    QCOMPARE(options, (QList<int>{90, 0}));
    m.setParameter("ENABLECDBDETAILEDSUNDRY", "N");
    QString dialog;
    // With the setting off the same entry asks for dates. The steps press cmdOption1, the Cancel
    // button, so no viewer may follow.
    test::whenModal([&](QWidget* w) {
      dialog = w->objectName();
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption1")));
    });
    watch();
    ui::runBookAction(QStringLiteral("frmCDB.mnurpt3"), book, nullptr);
    ledger::setPeriodDialogOpener({});
    QCOMPARE(dialog, QStringLiteral("frmSelectDate"));
    QVERIFY(!shown);
    QCOMPARE(options.size(), 2);
  }
  // No layout anywhere: the service's message, the procedure named.
  QTemporaryDir empty;
  CDReportService service(empty.path());
  // Earlier messages are dropped so that the count below takes in this run alone, and one answer
  // is laid ready for the message expected.
  prompts.clear();
  prompts.answer(forms::vbOK);
  pickRange(m.cv, m.cv, true);
  watch();
  ui::runBookAction(QStringLiteral("frmCDB.mnuChk6"), book, nullptr);
  QVERIFY(!shown);
  QCOMPARE(prompts.messages().size(), 1);
  QVERIFY2(prompts.messages().first().startsWith(QStringLiteral("File not found. ")), qPrintable(prompts.messages().first()));
  QVERIFY(prompts.messages().first().contains(QStringLiteral("ChkVoucher_Ver7.rpt")));
  QVERIFY(prompts.messages().first().contains(QStringLiteral("frmCDB.mnuChk6_Click")));
}

ORV_TEST_CLASS(TestCDReports)
#include "tst_cdReports.moc"
