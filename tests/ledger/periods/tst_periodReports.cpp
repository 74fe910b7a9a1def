/*
 * Checks the month and date-range reports end to end: which layout a choice prints, the values
 * handed to it, and whether the printed figures agree with sums taken directly from the ledger
 * tables. Most slots build a PeriodReportsFixture, which puts a demo database, scripted message
 * boxes and a private report folder behind the program's globals. The dialog slots queue a
 * callback first and then open the dialog, so the callback does the typing and clicking while the
 * dialog is up. The figure slots skip the dialogs, call the stored procedures by name and compare
 * their rows with plain SQL over the same tables. Where a procedure is replaced by a counting
 * wrapper, the real one is registered again before the slot ends.
 */
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include "LateBankCharge.h"
#include "FormDriver.h"
#include "GoldenPages.h"
#include "ReportGolden.h"
#include "ReportUiSupport.h"
#include "ShippedReports.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "TestMain.h"
#include "app/clsParameters.h"
#include "app/modBooks.h"
#include "app/module1.h"
#include "ledger/PeriodDialogs.h"
#include "ledger/periods/PeriodReports.h"
#include "ledger/periods/Register.h"
#include "ledger/periods/frmEntPeriod.h"
#include "ledger/periods/frmRepDate.h"
#include "platform/db/Procedures.h"
#include "platform/reports/ReportView.h"
#include "platform/runtime/Clock.h"
#include "ui/BookContext.h"
#include "ui/FormOpeners.h"
#include "ui/modReports.h"

using namespace orv;
using ledger::periods::PeriodArg;
using ledger::periods::PeriodReportInput;
using ledger::periods::PeriodValue;

namespace {

using Shown = test::ViewerShown;
using test::catchViewer;

// The demo hospital with fixed settings for the values, the shipped
// layouts in a report folder of their own.
struct PeriodReportsFixture {
  // Members are built in this order and destroyed in reverse. The scope takes a reference to
  // prompts, so prompts has to come before it.
  test::TestDatabase db{test::TestDatabase::Demo};
  test::ScriptedPrompts prompts;
  test::ScriptedPrompts::Scope scope{prompts};
  test::ShippedReportFolder folder;

  PeriodReportsFixture() {
    // The clock is pinned for the whole process, not for this object, so the destructor has to
    // release it again.
    runtime::setToday(QDate(2026, 3, 15));
    // The program reaches the database through this global pointer. The destructor's body runs
    // before the members are destroyed, so the pointer is cleared while db still exists.
    db::setDBConnection(&db.conn());
    app::ResetGlobalVariables();
    app::Parameters().LoadParameters();
    // These values are assigned after the reset and the load, so whatever those two put into the
    // globals is replaced. The expected strings further down repeat them: 2010 closes the AP
    // Summary's values, 2101 the VAT schedule's, 2032 is the account of option 35 and 2031 that of
    // options 36 to 39.
    app::Company = QStringLiteral("HOSP");
    app::Address1 = QStringLiteral("ADDR");
    app::APAcct = QStringLiteral("2010");
    app::VATCode = QStringLiteral("2101");
    app::WTax = QStringLiteral("2031");
    app::EWTax = QStringLiteral("2032");
    app::ApprovedBy = QStringLiteral("BOSS");
    app::Client = QStringLiteral("TEST");
  }
  ~PeriodReportsFixture() {
    runtime::setToday(std::nullopt);
    db::setDBConnection(nullptr);
  }
  db::Connection& c() { return db.conn(); }
  // Replaces one setting by delete and insert, so it works whether or not the demo data has the
  // code already. An empty value still leaves a row, holding an empty string.
  void setParameter(const char* code, const QString& value) {
    c().Execute(QStringLiteral("DELETE FROM PARAMETERS WHERE Code = ?"), db::Params{QString::fromLatin1(code)});
    c().Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue) VALUES (?, ?)"),
                db::Params{QString::fromLatin1(code), value});
    // The settings are read into memory by LoadParameters, so a change to the table has to be
    // followed by a new load.
    app::Parameters().LoadParameters();
  }
};

// The dialog's fields as a user leaves them before OK.
struct Fields {
  // The constructor is implicit and has defaults, so the case tables can write {} or {"V1"}. The
  // trade number picks the radio button: 1 prints TRADE, 2 prints NON-TRADE and the default 0
  // prints ALL.
  Fields(const char* e = "", const char* p = "", bool month = false, int t = 0)
      : entity(QString::fromLatin1(e)), page(QString::fromLatin1(p)), forTheMonth(month), trade(t) {}
  QString entity, page;
  bool forTheMonth;
  int trade;
};

// Opens the period dialog for the option on February 2024, fills the
// fields, presses OK once (or as often as asked) and closes it; what each
// viewer showed. Without a viewer expected none is waited for.
QList<Shown> printMonth(qint16 option, qint16 sub, const Fields& f, int presses = 1, bool viewer = true) {
  QList<Shown> shown(presses);
  test::whenModal([&](QWidget* w) {
    test::find<QDateEdit>(w, QStringLiteral("dtpPeriod"))->setDate(QDate(2024, 2, 1));
    test::find<QLineEdit>(w, QStringLiteral("txtEntity"))->setText(f.entity);
    test::find<QLineEdit>(w, QStringLiteral("txtPage"))->setText(f.page);
    test::find<QCheckBox>(w, QStringLiteral("chkForThePeriod"))->setChecked(f.forTheMonth);
    test::find<QRadioButton>(w, QStringLiteral("optTrade(%1)").arg(f.trade))->setChecked(true);
    for (int i = 0; i < presses; ++i) {
      // The catcher is set before the click because the click itself brings up the viewer. It is
      // set anew on every pass, so each press fills its own entry.
      if (viewer) catchViewer(shown[i]);
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption0")));
    }
    QVERIFY(w->isVisible());  // the dialog stays open
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption1")));
  });
  ledger::showPeriodDialog(option, sub, QString());
  return shown;
}

// Empty values stay visible as adjoining bars. "202402|2031||" ends with two empty values after
// the account, so a dropped or an added empty value changes the string.
QString joined(const Shown& s) { return s.values.join(u'|'); }

}  // namespace

// Each slot that needs a database builds its own fixture, so globals, prompts and settings are set
// up afresh and the slots don't rely on the order they run in. Only sharedValues does without one,
// as it computes values from an input struct alone.
class TestPeriodReports : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test runs this once before the other slots, so the period subsystem is registered by the
  // time any of them opens a dialog or calls a procedure.
  void initTestCase() {
    ORV_REQUIRE_ENGINE();
    subsystems::register_ledger_periods();
  }
  void sharedValues();
  void everyMember();
  void memberRules();
  void missingFilesAndErrors();
  void checkListsKeepUsersApart();
  void figures();
  void columnarBooks();
  void columnarBooksShowEveryLineOnItsSide();
  void inventoriesAreTheLocationsAccounts();
  void goldenPages();
  void bankSummaryTakesTheForwardedBalance();
  void dateRangeDialog();
  void wiring();
};

// The values the members share, for February 2024: the starting page and
// the five headings with English month names whatever the locale.
void TestPeriodReports::sharedValues() {
  // With French as the default locale, a month name formatted through the default would come out
  // in French and fail the comparison. The headings have to read "February" all the same.
  QLocale::setDefault(QLocale(QLocale::French));
  PeriodReportInput in;
  in.selectedPeriod = QStringLiteral("202402");
  // February 2024 falls in a leap year, so each end-of-month value has to say the 29th. For the
  // page, blank or spaces give the number 1, while typed text comes back as rounded text: "2.6"
  // becomes "3".
  const struct {
    PeriodValue value;
    const char* page;
    QVariant expected;
  } cases[] = {
      {PeriodValue::StartPage, "", 1},
      {PeriodValue::StartPage, "  ", 1},
      {PeriodValue::StartPage, "7", QStringLiteral("7")},
      {PeriodValue::StartPage, "2.6", QStringLiteral("3")},
      {PeriodValue::MonthText, "", QStringLiteral("For the month of February, 2024")},
      {PeriodValue::TaxMonthText, "", QStringLiteral("For the Month of February 2024")},
      {PeriodValue::ShortMonthText, "", QStringLiteral("For February 2024")},
      {PeriodValue::AsOfMonthText, "", QStringLiteral("As of February 2024")},
      {PeriodValue::AsOfDateText, "", QStringLiteral("As of February 29, 2024")},
      {PeriodValue::ShortDateText, "", QStringLiteral("FOR 02/29/2024")},
      {PeriodValue::PeriodStartIso, "", QStringLiteral("2024-02-01")},
      {PeriodValue::PeriodEndIso, "", QStringLiteral("2024-02-29")},
  };
  for (const auto& k : cases) {
    in.page = QString::fromLatin1(k.page);
    const QVariant v = ledger::periods::periodReportValue(PeriodArg{k.value, ""}, in);
    QCOMPARE(v, k.expected);
    // QVariant treats different numeric types as equal when their values match, so the comparison
    // above would accept 1 held as another integer type. The type is therefore compared
    // separately.
    QCOMPARE(v.typeId(), k.expected.typeId());  // a blank page is the number 1
  }
  QLocale::setDefault(QLocale::c());
}

// Every member from the dialog: option → file, values in the layout's
// order, caption and group tree, against the tables of the members.
void TestPeriodReports::everyMember() {
  PeriodReportsFixture f;
  // The table is emptied first so that the inserted row is the only one and the TIN is known. It
  // comes back as the last value of the two output VAT reports, 8/660 and 8/661.
  f.c().Execute(QStringLiteral("DELETE FROM tbBIRRegistration"));
  f.c().Execute(QStringLiteral("INSERT INTO tbBIRRegistration (RegID, TIN) VALUES (1, '123-456')"));
  // With both settings at 1, the detailed AP and CD books resolve to the file names in rows 94 and
  // 90. Higher settings bring in the numbered sheets, which memberRules checks.
  f.setParameter("REPORTAPDETAILEDPAGES", QStringLiteral("1"));
  f.setParameter("REPORTCDDETAILEDPAGES", QStringLiteral("1"));
  const QString C = QStringLiteral("HOSP|ADDR|"), MT = QStringLiteral("For the month of February, 2024");
  // The entity field means different things by option. For 8/4 it is the payee, passed on with its
  // trailing space ("V1 "). For 92 and 96 it supplies the page value, so {"9", "5"} prints 9 and
  // the 5 from the page field appears nowhere. Options such as 90 and 94 take the page field
  // instead.
  const struct {
    qint16 option, sub;
    Fields fields;
    const char* file;
    QString values;
    const char* caption;
  } cases[] = {
      {6, 0, {"", ""}, "GLGrpSchedule_IS.rpt", "HOSP|ADDR|As of February 2024|202402|", "GL Group Schedules"},
      {8, 2, {"", "", false, 1}, "APSchedule.rpt", C + "As of February 29, 2024|202402|TRADE", "AP SCHEDULE"},
      {8, 2, {"", "", false, 2}, "APSchedule.rpt", C + "As of February 29, 2024|202402|NON-TRADE", "AP SCHEDULE"},
      {8, 2, {}, "APSchedule.rpt", C + "As of February 29, 2024|202402|ALL", "AP SCHEDULE"},
      {8, 3, {}, "ReportAccountsPayableAgingList.rpt", C + "As of February 29, 2024|202402", "AP Schedule With Aging"},
      {8, 4, {"V1 "}, "APSchedSL_Ver2.rpt", C + "As of February 29, 2024|202402|V1 ", "AP Schedule Subsidiary Ledger"},
      {8, 4, {"V1", "", true}, "APSchedSL_Period.rpt", C + "For the Period Ending February 29, 2024|202402|V1",
       "AP Schedule Subsidiary Ledger"},
      {8, 6, {}, "VAT.rpt", "HOSP|ADDR|FOR 02/29/2024|202402|2101%", "VAT Report"},
      {8, 7, {}, "ReportAPSchedSum.rpt", C + "As of February 2024|202402", " AP Schedule Summary"},
      {8, 8, {}, "APVoucherSum.rpt", C + "For February 2024|202402", "AP Voucher Summary"},
      {8, 11, {}, "APDetailed_Paid.rpt", C + MT + "|202402|2010", "AP Detailed-Settled"},
      {8, 13, {}, "CMSummary.rpt", C + "For February 2024|202402", "Credit Memo Summary"},
      {8, 66, {}, "VATSched.rpt", C + "FOR 02/29/2024|202402|2101", "VAT Schedule Report"},
      {8, 660, {}, "ReportVAT_output.rpt", C + "2024-02-01|2024-02-29|BOSS|123-456", "Output VAT Report"},
      {8, 661, {}, "ReportVAT_output_details.rpt", C + "2024-02-01|2024-02-29|BOSS|123-456",
       "Output VAT Report - Detailed"},
      {31, 0, {}, "ChkOutstanding.rpt", C + "As of February 2024|OUTSTANDING CHECKS", "OUTSTANDING CHECKS"},
      {32, 0, {}, "ChkCleared.rpt", C + "For the month of February 2024|CLEARED CHECKS", "CLEARED CHECKS"},
      {108, 0, {}, "ChkCleared.rpt", C + "For the month of February 2024|STALED CHECKS", "STALED CHECKS"},
      {33, 0, {}, "BankRecon.rpt", C + "February, 2024|0|202402", "Bank Recon"},  // "0.00" into a number field
      {34, 0, {}, "ChkUnreleased.rpt", C + "As of February 2024|202402", "Summary of Unreleased Checks"},
      {35, 0, {}, "WTax.rpt", C + "For the Month of February 2024|202402|2032||", "WTax Prof Fee Report - All"},
      {40, 0, {}, "WTax.rpt", C + "For the Month of February 2024|202402|5112.08.||ALL", "Complete WTax Report - All"},
      {36, 0, {"V1"}, "WTaxSpecific.rpt", C + "As of February 2024|202402|2031|V1|", "WTax Prof Fee Report - Specific"},
      {41, 0, {"V1"}, "WTaxSpecific.rpt", C + "As of February 2024|202402|2031|V1|ALL",
       "Complete WTax Report - Specific"},
      {37, 0, {}, "Commission.rpt", C + "As of February 2024|202402|2031||", "WTax Commission Report - All"},
      {38, 0, {"V1"}, "CommissionSpecific.rpt", C + "As of February 2024|202402|2031|V1|",
       "WTax Commission Report - Specific"},
      {39, 0, {}, "Commission.rpt", C + "As of February 2024|202402|2031||OTHERS", "WTax Report - Others"},
      {90, 0, {"", "4"}, "ReportCDDetailed1.rpt", C + MT + "|4|202402", "CDB Detailed"},
      {91, 0, {}, "CDBSummary.rpt", C + MT + "|1|202402|VOUCHER PAYABLE", "CDB Summary"},
      {92, 0, {"9", "5"}, "CRBDetailed_All.rpt", "2024-02-01|2024-02-29|" + MT + "|ADDR|HOSP|9", "CRB Detailed"},
      {93, 0, {}, "CRBSummary.rpt", C + MT + "|1|202402", "CRB Summary"},
      {94, 0, {"", "7"}, "ReportAPDetailed.rpt", C + MT + "|7|202402", "AP Detailed"},
      {95, 0, {}, "APSummary.rpt", C + MT + "|1|202402|2010", "AP Summary"},
      {96, 0, {"3", "5"}, "ARBDetailed_All.rpt", "2024-02-01|2024-02-29|" + MT + "|ADDR|HOSP|3", "ARB Detailed"},
      {97, 0, {}, "ARSummary.rpt", C + MT + "|1|202402", "AR Summary"},
      {98, 0, {}, "JVDetailed.rpt", C + MT + "|1|202402", "JV Detailed"},
      {99, 0, {}, "JVSummary.rpt", C + MT + "|1|202402", "JV Summary"},
      {101, 0, {}, "ReportAPDetailedSundry.rpt", C + "202402|" + MT, "AP Book Sundry"},
      {102, 0, {}, "ReportCDBDetailedSundry.rpt", C + "202402|" + MT, "CD Book Sundry"},
      {104, 0, {}, "CheckVoucherSum.rpt", C + "202402|" + MT, "Check Voucher Summary"},
      {105, 0, {}, "ReportAdjustmentOfAP.rpt", C + MT + "|1|202402", "Adjustement of APV Summary"},
      {107, 0, {}, "ReportCDBSummarySundry.rpt", C + MT + "|1|202402|VOUCHER PAYABLE", "CDB Summary - Sundry"},
      {109, 0, {}, "ReportPharmacyInventory.rpt", C + "202402|" + MT, "Inventories - Pharmacy"},
      {110, 0, {}, "ReportRepairMaintenance.rpt", C + "202402|AP|" + MT, "Schedule of Repairs and Maintenance"},
      {111, 0, {}, "ReportRepairMaintenance.rpt", C + "202402|CV|" + MT, "Schedule of Repairs and Maintenance"},
      {112, 0, {}, "ReportCSRInventory.rpt", C + "202402|" + MT, "Inventories - CSR"},
  };
  for (const auto& k : cases) {
    const QString row = QStringLiteral("option %1/%2").arg(k.option).arg(k.sub);
    const Shown s = printMonth(k.option, k.sub, k.fields).value(0);
    // The messages collected so far go into the failure text, because a report that fails to open
    // has usually put up a box saying why.
    QVERIFY2(s.shown, qPrintable(row + ": " + f.prompts.messages().join(u';')));
    QCOMPARE(s.file, QString::fromLatin1(k.file));
    QVERIFY2(joined(s) == k.values, qPrintable(row + ": " + joined(s)));
    QCOMPARE(s.caption, QString::fromLatin1(k.caption));
    // Of all the rows, just the detailed output VAT report is expected to open with the group tree
    // showing.
    QCOMPARE(s.tree, k.option == 8 && k.sub == 661);
  }
  ORV_VERIFY_PROMPTS(f.prompts);
}

// The members' own rules: the payee ledger's blank payee and its
// sub-report, the sheets of the detailed books, the receivables book of
// the client "ZUL", the group schedule's layout by type (read bound), the
// check lists' kinds, and OK twice.
void TestPeriodReports::memberRules() {
  PeriodReportsFixture f;
  // A blank payee prints nothing and says nothing.
  QVERIFY(!printMonth(8, 4, {}, 1, false).value(0).shown);
  // The sub-report "Invoice" gets the payee and the month.
  {
    // Set before the dialog opens, since the viewer comes up during the OK click in the callback
    // below. The sub-report is reached through ui::CurrentReport(), so it is examined while the
    // viewer is showing.
    test::whenViewerShown([](QDialog&) {
      reports::Report* sub = ui::CurrentReport()->subreport(QStringLiteral("Invoice"));
      QVERIFY(sub);
      QCOMPARE(sub->parameterValue(0).toString(), QStringLiteral("V1"));
      QCOMPARE(sub->parameterValue(1).toString(), QStringLiteral("202402"));
    });
    test::whenModal([&](QWidget* w) {
      test::find<QDateEdit>(w, QStringLiteral("dtpPeriod"))->setDate(QDate(2024, 2, 1));
      test::find<QLineEdit>(w, QStringLiteral("txtEntity"))->setText(QStringLiteral("V1"));
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption0")));
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption1")));
    });
    ledger::showPeriodDialog(8, 4, QString());
  }
  // Sheets: the detailed AP book by its setting and page; the CD book always
  // numbered; the receivables book of "ZUL" by its trimmed page.
  PeriodReportInput in;
  in.selectedPeriod = QStringLiteral("202402");
  const auto& members = ledger::periods::periodReports;
  // Works out the file name without opening a dialog. It writes the entity into the shared input
  // on each call, so no call sees the previous one's entity. The result of findPeriodReport is
  // dereferenced straight away, so use it only with options that exist under sub-option 0.
  auto fileOf = [&](qint16 option, const QString& entity, const QString& client = QStringLiteral("TEST")) {
    in.entity = entity;
    return ledger::periods::periodReportFile(*ledger::periods::findPeriodReport(option, 0, client), in);
  };
  (void)members;
  // At setting 1 the book has a single layout and the entity "3" is ignored.
  f.setParameter("REPORTAPDETAILEDPAGES", QStringLiteral("1"));
  QCOMPARE(fileOf(94, QStringLiteral("3")), QStringLiteral("ReportAPDetailed.rpt"));
  // At setting 3 the entity names the sheet: "2" gives ReportAPDetailed_Sheet_2.rpt. Blank and "0"
  // both fall back to sheet 1.
  f.setParameter("REPORTAPDETAILEDPAGES", QStringLiteral("3"));
  QCOMPARE(fileOf(94, QStringLiteral("2")), QStringLiteral("ReportAPDetailed_Sheet_2.rpt"));
  QCOMPARE(fileOf(94, QString()), QStringLiteral("ReportAPDetailed_Sheet_1.rpt"));
  QCOMPARE(fileOf(94, QStringLiteral("0")), QStringLiteral("ReportAPDetailed_Sheet_1.rpt"));
  QCOMPARE(fileOf(90, QString()), QStringLiteral("ReportCDDetailed1.rpt"));
  QCOMPARE(fileOf(90, QStringLiteral("2")), QStringLiteral("ReportCDDetailed2.rpt"));
  // The client decides which member option 96 finds. For "ZUL" the trimmed entity becomes the
  // suffix, " 3 " giving ARDetailed3.rpt and blank giving no suffix; for any other client tried
  // here the same option leads to ARBDetailed_All.rpt.
  QCOMPARE(fileOf(96, QStringLiteral(" 3 "), QStringLiteral("ZUL")), QStringLiteral("ARDetailed3.rpt"));
  QCOMPARE(fileOf(96, QString(), QStringLiteral("ZUL")), QStringLiteral("ARDetailed.rpt"));
  QCOMPARE(fileOf(96, QStringLiteral("3")), QStringLiteral("ARBDetailed_All.rpt"));
  {
    // Through the dialog, the two fields do separate jobs for this client: the entity "3" picks
    // the layout and the page "6" becomes the page value. For the client "TEST", everyMember
    // expects the entity to be the page value. Client is a global, so it is put back at the end of
    // the block.
    app::Client = QStringLiteral("ZUL");
    const Shown s = printMonth(96, 0, {"3", "6"}).value(0);
    QCOMPARE(s.file, QStringLiteral("ARDetailed3.rpt"));
    QCOMPARE(joined(s), QStringLiteral("HOSP|ADDR|For the month of February, 2024|6|202402"));
    QCOMPARE(s.caption, QStringLiteral("AR Detailed"));
    app::Client = QStringLiteral("TEST");
  }
  // The group's layout by its type, read bound (a quote is only data).
  f.c().Execute(QStringLiteral("INSERT INTO GLGROUP (GLGroup, Description, MainGroup, Type, Class) VALUES "
                               "('T''EQ', 'Equity test', '', 'EQ', ''), ('TXX', 'Other', '', 'XX', '')"));
  // The padded code is trimmed before the lookup and its apostrophe reaches the database as data.
  // Type EQ leads to the balance sheet layout; type XX and a group that doesn't exist both lead to
  // the income statement one.
  QCOMPARE(fileOf(6, QStringLiteral(" T'EQ ")), QStringLiteral("GLGrpSchedule_BS.rpt"));
  QCOMPARE(fileOf(6, QStringLiteral("TXX")), QStringLiteral("GLGrpSchedule_IS.rpt"));
  QCOMPARE(fileOf(6, QStringLiteral("NOPE")), QStringLiteral("GLGrpSchedule_IS.rpt"));
  // The check lists' kinds reach the procedure; each press runs it again.
  QStringList calls;
  // The procedure has several forms told apart by their number of arguments, and the reports use
  // the one with three. It is copied into keep before the form is replaced, so neither the wrapper
  // nor the restoring call depends on the registry's own entry.
  const db::Procedure* real = db::ProcedureRegistry::findForm(QStringLiteral("sp_GetOutCheck"), 3);
  QVERIFY(real);
  const db::Procedure keep = *real;
  // The wrapper notes the period, the month end and the list kind, then runs the real procedure so
  // the reports still get their data. It refers to calls and keep, which are locals, so it must be
  // out of the registry before this slot returns.
  db::ProcedureRegistry::addForm(QStringLiteral("sp_GetOutCheck"), 3, [&](db::Connection& c, const QVariantList& a) {
    calls << a.value(0).toString() + u',' + a.value(1).toString() + u',' + a.value(2).toString();
    return keep(c, a);
  });
  for (qint16 option : {31, 32, 33, 108}) printMonth(option, 0, {});
  // The size only mirrors the number of presses asked for. That the procedure ran twice is shown
  // by the last two entries of calls.
  QCOMPARE(printMonth(31, 0, {}, 2).size(), 2);
  db::ProcedureRegistry::addForm(QStringLiteral("sp_GetOutCheck"), 3, keep);
  // In order: option 31 asks for kind 2, 32 for kind 3, 33 for kind 2 again and 108 for kind 4.
  // The two closing entries come from the double press on option 31.
  QCOMPARE(calls, QStringList({"202402,2024-02-29,2", "202402,2024-02-29,3", "202402,2024-02-29,2",
                               "202402,2024-02-29,4", "202402,2024-02-29,2", "202402,2024-02-29,2"}));
  // An empty registration table gives the output VAT an empty TIN.
  f.c().Execute(QStringLiteral("DELETE FROM tbBIRRegistration"));
  // Values are counted from zero: company, address, first day, last day, approver and then the TIN
  // at 5.
  QCOMPARE(printMonth(8, 660, {}).value(0).values.value(5), QString());
  ORV_VERIFY_PROMPTS(f.prompts);
}

// A missing file: the book's data call has run, the error box names the
// file, no viewer opens and the dialog stays open; the VAT report's own
// message; the CSR report's error shows the box and the program goes on;
// the CR book refuses a blank page number.
void TestPeriodReports::missingFilesAndErrors() {
  PeriodReportsFixture f;
  int apBookCalls = 0;
  // Copied before the name is registered again, so the wrapper can pass calls on and the original
  // can be put back afterwards.
  const db::Procedure keep = *db::ProcedureRegistry::find(QStringLiteral("sp_Retrieve_APBook"));
  db::ProcedureRegistry::add(QStringLiteral("sp_Retrieve_APBook"), [&](db::Connection& c, const QVariantList& a) {
    ++apBookCalls;
    return keep(c, a);
  });
  // With several sheets set and the entity left blank, the book resolves to sheet 1, which is the
  // first of the layouts deleted below.
  f.setParameter("REPORTAPDETAILEDPAGES", QStringLiteral("5"));
  for (const char* gone : {"Reports/ReportAPDetailed_Sheet_1.rpt", "Reports/VAT.rpt", "Reports/ReportCSRInventory.rpt"})
    QFile::remove(f.folder.dir.filePath(QString::fromLatin1(gone)));
  // One answer for each box expected, in the order the prints below raise them: the AP book, the
  // VAT report, the CSR report and the blank page number.
  f.prompts.answer(forms::vbOK).answer(forms::vbOK).answer(forms::vbOK).answer(forms::vbOK);
  QVERIFY(!printMonth(94, 0, {}, 1, false).value(0).shown);
  // The original goes back straight after the one print being counted, because the wrapper refers
  // to a counter that lives only as long as this slot.
  db::ProcedureRegistry::add(QStringLiteral("sp_Retrieve_APBook"), keep, db::CallAtomicity::RefusesBeforeWriting);
  // A count of one shows that the data call ran although no layout was there to print, and that it
  // wasn't repeated after the error.
  QCOMPARE(apBookCalls, 1);
  QVERIFY(!printMonth(8, 6, {}, 1, false).value(0).shown);
  QVERIFY(!printMonth(112, 0, {}, 1, false).value(0).shown);
  // Here the fields are left as the dialog opens them, so the entity is blank. Option 92 takes its
  // page value from that field, so OK has to be refused.
  test::whenModal([&](QWidget* w) {
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption0")));
    QVERIFY(w->isVisible());
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption1")));
  });
  ledger::showPeriodDialog(92, 0, QString());
  const QStringList m = f.prompts.messages();
  QCOMPARE(m.size(), 4);
  // The box gives the full path as the program builds it, directly under the report folder without
  // the Reports directory the file was deleted from, and also the report's internal name.
  QVERIFY2(m[0].contains(QStringLiteral("File not found. ") + f.folder.dir.filePath(QStringLiteral("ReportAPDetailed_Sheet_1.rpt"))) &&
               m[0].contains(QStringLiteral("rptAPDetailed")),
           qPrintable(m[0]));
  QVERIFY2(m[1].contains(QStringLiteral(". Contact EDP/IT/Helpdesk to install this file.")), qPrintable(m[1]));
  QVERIFY2(m[2].contains(QStringLiteral("rptCSRInventory")), qPrintable(m[2]));
  QCOMPARE(m[3], QStringLiteral("Please enter the starting page number of the report"));
  QCOMPARE(f.prompts.last().title, QStringLiteral("CR Book"));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// Two users printing the cleared and the staled checks at once each read
// their own list; the checks' five-argument form still answers.
void TestPeriodReports::checkListsKeepUsersApart() {
  PeriodReportsFixture f;
  // A second connection to the same database stands for the second user. Both see the same CHECKS
  // rows, so any difference between the two lists comes from the connection.
  auto other = f.db.openAnother();
  db::Connection& a = f.c();
  db::Connection& b = *other;
  const QDate day(2024, 2, 10);
  // T-CLR has a clearing date in February 2024 and no adjustment. T-STL was written in June 2023,
  // never cleared, and adjusted in February 2024 through the AP book. Each row therefore belongs
  // to one of the two kinds only.
  a.Execute(QStringLiteral("INSERT INTO CHECKS (CVNo, GLBank, CheckNo, ChkDate, Payee, Amount, BankID, Period, "
                           "Date_Cleared, Date_Adjusted, AdjustBook) VALUES "
                           "('', '1022', 'T-CLR', ?, 'Cleared Co', 1000000, 2, '000000', ?, NULL, NULL), "
                           "('', '1022', 'T-STL', ?, 'Staled Co', 2000000, 2, '000000', NULL, ?, 'AP')"),
            db::Params{day, day, QDate(2023, 6, 1), day});
  // Both lists are built before either is read. If the connections shared one list, the second
  // call would overwrite or extend the first, and the exact comparisons below would fail.
  a.Call(QStringLiteral("sp_GetOutCheck"), {QStringLiteral("202402"), QStringLiteral("2024-02-29"), QStringLiteral("3")});
  b.Call(QStringLiteral("sp_GetOutCheck"), {QStringLiteral("202402"), QStringLiteral("2024-02-29"), QStringLiteral("4")});
  auto list = [](db::Connection& c) {
    QStringList out;
    const db::Recordset rs = c.Call(QStringLiteral("sp_Report_CheckList"), {});
    for (const db::Row& r : rs.Rows()) out << r.value(0).toString().trimmed();
    return out;
  };
  QCOMPARE(list(a), QStringList{QStringLiteral("T-CLR")});
  QCOMPARE(list(b), QStringList{QStringLiteral("T-STL")});
  // The cashier's list of five arguments is the checks' own.
  const db::Recordset five = a.Call(QStringLiteral("sp_GetOutCheck"),
                                    {QString(), QStringLiteral("2024-02-29"), QStringLiteral("4"), QString(), 2});
  QVERIFY(five.FieldCount() >= 6);
  // Kinds 2, 3 and 4 are the ones the reports use. An unknown kind such as 9 has to raise an
  // AppError and not return quietly with an empty or stale list.
  bool refused = false;
  try {
    a.Call(QStringLiteral("sp_GetOutCheck"), {QStringLiteral("202402"), QStringLiteral("2024-02-29"), QStringLiteral("9")});
  } catch (const AppError&) {
    refused = true;
  }
  QVERIFY(refused);
}

// The figures on the demo's month: the books' totals are their lines, the
// group schedule is its accounts in the trial balance, the input VAT is the
// account's movement, the outstanding checks are those counted here.
void TestPeriodReports::figures() {
  PeriodReportsFixture f;
  db::Connection& c = f.c();
  const QString month = QStringLiteral("202602");
  // Adds up a column as raw scaled integers, so totals can be compared exactly, without rounding.
  // No rows gives 0, which is why the checks below also ask for rows or positive amounts.
  auto sum = [](const db::Recordset& rs, const char* column) {
    qint64 total = 0;
    for (int i = 0; i < rs.RecordCount(); ++i) total += rs.Rows()[i].value(rs.FieldIndex(QString::fromLatin1(column))).toLongLong();
    return total;
  };
  // The key column has the same name in the line table and its header table, so a single name
  // serves both sides of the join.
  const struct {
    const char* book;
    const char* lines;
    const char* header;
    const char* key;
  } books[] = {{"AP", "APDT", "AP", "Voucher"}, {"CD", "CDBDT", "CDB", "CVNo"}, {"JV", "JVDT", "JV", "Batch"}};
  for (const auto& b : books) {
    const db::Recordset lines = c.Call(QStringLiteral("sp_Report_MonthBook"), {QString::fromLatin1(b.book), month});
    const db::Recordset byAccount =
        c.Call(QStringLiteral("sp_Report_MonthBookSummary"), {QString::fromLatin1(b.book), month});
    // Table and column names can't be bound as parameters, so they are filled in from the fixed
    // list above, while the month is bound. Cancelled documents are left out, as the book is
    // expected to do.
    const qint64 debit = c.Scalar(QStringLiteral("SELECT COALESCE(SUM(d.Debit), 0) FROM %1 d JOIN %2 h ON h.%3 = d.%3 "
                                                 "WHERE h.Period = ? AND h.Cancelled = 0")
                                      .arg(QLatin1String(b.lines), QLatin1String(b.header), QLatin1String(b.key)),
                                  db::Params{month})
                             .toLongLong();
    // Without this, a month with no lines would pass every comparison below as zero against zero.
    QVERIFY2(lines.RecordCount() > 0, b.book);
    QCOMPARE(sum(lines, "Debit"), debit);
    QCOMPARE(sum(byAccount, "Debit"), debit);
    QCOMPARE(sum(byAccount, "Credit"), sum(lines, "Credit"));
  }
  // The group schedule against the trial balance of its accounts.
  const db::Recordset tb = c.Call(QStringLiteral("sp_TrialBalance"), {month});
  // Collects debit less credit for each account group from the trial balance. A group holding 500
  // in debits on one account and 200 in credits on another would come to 300, and its schedule has
  // to show that same net balance.
  QHash<QString, qint64> byGroup;
  for (const db::Row& r : tb.Rows())
    byGroup[r.value(tb.FieldIndex(QStringLiteral("GLGroup"))).toString().trimmed()] +=
        r.value(tb.FieldIndex(QStringLiteral("Debit"))).toLongLong() - r.value(tb.FieldIndex(QStringLiteral("Credit"))).toLongLong();
  int groups = 0;
  for (auto it = byGroup.constBegin(); it != byGroup.constEnd(); ++it) {
    // Accounts without a group have no schedule to compare with.
    if (it.key().isEmpty()) continue;
    const db::Recordset sched = c.Call(QStringLiteral("sp_Report_GLGroupSchedule"), {month, it.key()});
    QVERIFY2(sum(sched, "Balance") == it.value(), qPrintable(it.key()));
    ++groups;
  }
  // Guards against a trial balance without groups, where the loop above would compare nothing and
  // still pass.
  QVERIFY(groups > 0);
  // The input VAT: the movement of the account's lines in the month.
  const QString vat = c.Scalar(QStringLiteral("SELECT VATCode FROM SYS")).toString().trimmed();
  const db::Recordset vatLines = c.Call(QStringLiteral("sp_Report_AccountMovement"), {month, vat + u'%'});
  qint64 expected = 0;
  // A movement can come from any of five books, so the same sum is taken over each pair of line
  // and header tables. Debit less credit is compared, so entries on either side are covered by one
  // figure.
  for (const char* t : {"APDT d JOIN AP h ON h.Voucher = d.Voucher", "CDBDT d JOIN CDB h ON h.CVNo = d.CVNo",
                        "JVDT d JOIN JV h ON h.Batch = d.Batch", "CRBDT d JOIN CRB h ON h.Batch = d.Batch",
                        "ARDT d JOIN AR h ON h.Batch = d.Batch"})
    expected += c.Scalar(QStringLiteral("SELECT COALESCE(SUM(d.Debit - d.Credit), 0) FROM %1 WHERE h.Period = ? AND "
                                        "h.Cancelled = 0 AND d.Code LIKE ?")
                             .arg(QLatin1String(t)),
                         db::Params{month, vat + u'%'})
                    .toLongLong();
  QCOMPARE(sum(vatLines, "Debit") - sum(vatLines, "Credit"), expected);
  // The withholding paper tax by tax totals what the books withheld; the
  // commission codes and the others split it.
  const db::Recordset booked = c.Call(QStringLiteral("sp_Report_WTax"), {month, QString(), QString(), QStringLiteral("ALL")});
  const db::Recordset byCode = c.Call(QStringLiteral("sp_Report_WTaxDetail"), {month, QString(), QString(), QStringLiteral("ALL")});
  QVERIFY(byCode.RecordCount() > 0);
  QCOMPARE(sum(byCode, "Withheld"), sum(booked, "Amount"));
  const db::Recordset commissions =
      c.Call(QStringLiteral("sp_Report_WTaxDetail"), {month, QString(), QString(), QStringLiteral("ALL"), QStringLiteral("COMMISSION")});
  const db::Recordset others =
      c.Call(QStringLiteral("sp_Report_WTaxDetail"), {month, QString(), QString(), QStringLiteral("OTHERS"), QStringLiteral("COMMISSION")});
  QCOMPARE(commissions.RecordCount(), 0);  // the demo withholds on goods only
  QCOMPARE(sum(others, "Withheld"), 0);    // "OTHERS" keeps the account filter: none given
  // Taking the account from the first row supplies the filter that was missing above. The total
  // for that account equals the whole month's, so in the demo data all the tax sits on one account
  // and none of it under the commission codes.
  const QString account = byCode.Rows()[0].value(byCode.FieldIndex(QStringLiteral("Account"))).toString();
  const db::Recordset onAccount = c.Call(QStringLiteral("sp_Report_WTaxDetail"),
                                         {month, account, QString(), QStringLiteral("OTHERS"), QStringLiteral("COMMISSION")});
  QCOMPARE(sum(onAccount, "Withheld"), sum(byCode, "Withheld"));
  // Outstanding checks at the month's end, counted by hand.
  c.Call(QStringLiteral("sp_GetOutCheck"), {month, QStringLiteral("2026-02-28"), QStringLiteral("2")});
  const db::Recordset out = c.Call(QStringLiteral("sp_Report_CheckList"), {});
  const qint64 outstanding =
      c.Scalar(QStringLiteral("SELECT COALESCE(SUM(k.Amount), 0) FROM CHECKS k LEFT JOIN CDB h ON h.CVNo = k.CVNo "
                              "WHERE k.Cancelled = 0 AND (k.Date_Cleared IS NULL OR k.Date_Cleared > ?) AND "
                              "(k.Date_Adjusted IS NULL OR k.Date_Adjusted > ?) AND "
                              "((k.CVNo = '' AND k.ChkDate <= ?) OR (h.Cancelled = 0 AND h.CVDate <= ?))"),
               db::Params{QDate(2026, 2, 28), QDate(2026, 2, 28), QDate(2026, 2, 28), QDate(2026, 2, 28)})
          .toLongLong();
  QCOMPARE(sum(out, "Amount"), outstanding);
}

// The columnar books: the accounts most used take the columns, sheet by
// sheet; every other line goes under sundry, one row each; every sheet
// balances on its own, document by document.
void TestPeriodReports::columnarBooks() {
  PeriodReportsFixture f;
  db::Connection& c = f.c();
  const QString month = QStringLiteral("202604");
  // Three vouchers over eight accounts besides the payables one (2010):
  // 5101 in all three, 5102 in two, the rest once each (ranked by code).
  const struct {
    // By number of vouchers the order is 5101, 5102, then 2031, 5103, 5104, 5105, 5106 and 5107 by
    // code. The first five fill sheet 1 and the remaining three sheet 2. Each voucher's lines add
    // up to zero, which the balance check below relies on.
    const char* voucher;
    QList<QPair<const char*, qint64>> lines;  // account, debit (negative: credit)
  } vouchers[] = {
      {"2026040001", {{"5101", 100}, {"5102", 20}, {"5103", 3}, {"2010", -123}}},
      {"2026040002", {{"5101", 200}, {"5104", 40}, {"5105", 5}, {"5106", 6}, {"5107", 7}, {"2031", -8}, {"2010", -250}}},
      {"2026040003", {{"5101", 300}, {"5102", 30}, {"2010", -330}}},
  };
  for (const auto& v : vouchers) {
    c.Execute(QStringLiteral("INSERT INTO AP (Voucher, VoucherDate, Payee, Period, Acct) VALUES (?, ?, 'SUPPLIER', ?, '')"),
              db::Params{QString::fromLatin1(v.voucher), QDate(2026, 4, 10), month});
    int seq = 0;
    // The signed amount is split into two columns that are never negative: -8 becomes debit 0 and
    // credit 8. Whole units are multiplied up to the raw scale before they are stored.
    for (const auto& [code, amount] : v.lines)
      c.Execute(QStringLiteral("INSERT INTO APDT (Voucher, SeqNo, Code, Debit, Credit, Period) VALUES (?, ?, ?, ?, ?, ?)"),
                db::Params{QString::fromLatin1(v.voucher), ++seq, QString::fromLatin1(code),
                           QVariant::fromValue(Currency::fromRaw(std::max<qint64>(amount, 0) * Currency::kScale)),
                           QVariant::fromValue(Currency::fromRaw(std::max<qint64>(-amount, 0) * Currency::kScale)), month});
  }
  // Turns raw amounts back into whole units. The division loses nothing here because the vouchers
  // above use whole units only.
  auto money = [](const db::Recordset& rs, int row, const QString& column) {
    return rs.Rows()[row].value(rs.FieldIndex(column)).toLongLong() / Currency::kScale;
  };
  auto text = [](const db::Recordset& rs, int row, const QString& column) {
    return rs.Rows()[row].value(rs.FieldIndex(column)).toString();
  };
  // A voucher takes one row, or as many rows as it has sundry lines. Sheet 1 has 1 + 3 + 1 = 5. On
  // sheet 2 the vouchers have 3, 3 and 2 lines outside its columns, so 8. Sheet 3 has no columns
  // left, everything but 2010 goes under sundry, and 3 + 6 + 2 = 11.
  const struct {
    int sheet;
    const char* headings;  // H1..H5 joined
    int rows;              // document rows and sundry continuation rows
  } sheets[] = {
      {1, "5101 Dr|5102 Dr|2031 Cr|5103 Dr|5104 Dr", 5},  // voucher 2: 5105, 5106, 5107 under sundry
      {2, "5105 Dr|5106 Dr|5107 Dr||", 8},                  // voucher 2: 5101, 5104, 2031 under sundry
      {3, "||||", 11},
  };
  for (const auto& k : sheets) {
    const db::Recordset rs = c.Call(QStringLiteral("sp_Report_ColumnarBook"), {QStringLiteral("AP"), month, k.sheet});
    QCOMPARE(rs.RecordCount(), k.rows);
    QStringList headings;
    for (int i = 1; i <= 5; ++i) headings << text(rs, 0, QStringLiteral("H%1").arg(i));
    QCOMPARE(headings.join(u'|'), QString::fromLatin1(k.headings));
    QHash<QString, qint64> balance;  // per document: debits less credits shown
    qint64 control = 0;
    for (int r = 0; r < rs.RecordCount(); ++r) {
      // Payables count as a credit and columns headed "Cr" are subtracted. Voucher 2 on sheet 1:
      // its first row gives -250 + 5 + 200 + 40 - 8 = -13, and the next two rows add 6 and 7,
      // which brings the document to 0.
      qint64 b = -money(rs, r, QStringLiteral("Control")) + money(rs, r, QStringLiteral("SundryDebit")) -
                 money(rs, r, QStringLiteral("SundryCredit"));
      for (int i = 1; i <= 5; ++i)
        b += (headings[i - 1].endsWith(QLatin1String("Cr")) ? -1 : 1) * money(rs, r, QStringLiteral("A%1").arg(i));
      balance[text(rs, r, QStringLiteral("DocNo"))] += b;
      control += money(rs, r, QStringLiteral("Control"));
    }
    QCOMPARE(balance.size(), 3);
    for (auto it = balance.constBegin(); it != balance.constEnd(); ++it) QVERIFY2(it.value() == 0, qPrintable(it.key()));
    // The payables total is the same on each sheet. It also shows that continuation rows don't
    // repeat a voucher's control amount, since voucher 2 would then add 250 more than once.
    QCOMPARE(control, qint64(123 + 250 + 330));
  }
  // Sheet 1: voucher 2's three sundry lines on its row and two more rows.
  const db::Recordset one = c.Call(QStringLiteral("sp_Report_ColumnarBook"), {QStringLiteral("AP"), month, 1});
  // Row 0 is voucher 1, which fits into the columns entirely, so voucher 2 takes rows 1 to 3.
  QCOMPARE(text(one, 1, QStringLiteral("SundryCode")) + u'|' + text(one, 2, QStringLiteral("SundryCode")) + u'|' +
               text(one, 3, QStringLiteral("SundryCode")),
           QStringLiteral("5105|5106|5107"));
  QCOMPARE(one.Rows()[2].value(one.FieldIndex(QStringLiteral("LineNo"))).toInt(), 2);
  // A continuation row carries only its sundry line. If it repeated the 200 on 5101, the column
  // would add up to too much.
  QCOMPARE(money(one, 2, QStringLiteral("A1")), qint64(0));
  QCOMPARE(money(one, 1, QStringLiteral("A3")), qint64(8));  // the withholding credit, on its side

  // The disbursement book of the demo's month carries each voucher's first
  // check; bad books and sheets are refused.
  const db::Recordset cd = c.Call(QStringLiteral("sp_Report_ColumnarBook"), {QStringLiteral("CD"), QStringLiteral("202602"), 1});
  QVERIFY(cd.RecordCount() > 0);
  const QString cv = text(cd, 0, QStringLiteral("DocNo"));
  QCOMPARE(text(cd, 0, QStringLiteral("CheckNo")),
           c.Scalar(QStringLiteral("SELECT MIN(CheckNo) FROM CHECKS WHERE CVNo = ? AND Cancelled = 0"), db::Params{cv}).toString());
  // The journal book has no columnar form, and sheets are numbered from 1. Any standard exception
  // counts as a refusal here.
  for (const QVariantList& bad : {QVariantList{QStringLiteral("JV"), month, 1}, QVariantList{QStringLiteral("AP"), month, 0}}) {
    bool refused = false;
    try {
      c.Call(QStringLiteral("sp_Report_ColumnarBook"), bad);
    } catch (const std::exception&) {
      refused = true;
    }
    QVERIFY(refused);
  }
}

// Every line of a columnar book shows on its side: a fee voucher's debit on
// its own payables account and a credit memo's debit on the trade account
// are debits, not less payables credited; what the control column, the
// account columns and the sundry show add up, debits and credits apart, to
// the book's lines, on every sheet, in both books of the demo's month too.
void TestPeriodReports::columnarBooksShowEveryLineOnItsSide() {
  PeriodReportsFixture f;
  db::Connection& c = f.c();
  const QString month = QStringLiteral("202605");
  // The account field names the voucher's own payables account; left blank, the 2010 lines are the
  // payables. For the first voucher the control column takes the 2250 credit on 2022, while the
  // 2500 debit on that same account has to show as a debit of its own.
  const struct {
    const char *voucher, *account;
    QList<QPair<const char*, qint64>> lines;  // account, debit (negative: credit)
  } vouchers[] = {
      {"2026050001", "2022", {{"2022", 2500}, {"2034", -250}, {"2022", -2250}}},  // a readers' fee voucher
      {"2026050002", "", {{"5101", 1000}, {"2010", -1000}}},
      {"CM00000901", "", {{"2010", 300}, {"5101", -300}}},
      {"2026050003", "", {{"5101", 700}, {"5102", 50}, {"2010", -750}}},
  };
  for (const auto& v : vouchers) {
    c.Execute(QStringLiteral("INSERT INTO AP (Voucher, VoucherDate, Payee, Period, Acct) VALUES (?, ?, 'PAYEE', ?, ?)"),
              db::Params{QString::fromLatin1(v.voucher), QDate(2026, 5, 12), month, QString::fromLatin1(v.account)});
    int seq = 0;
    for (const auto& [code, amount] : v.lines)
      c.Execute(QStringLiteral("INSERT INTO APDT (Voucher, SeqNo, Code, Debit, Credit, Period) VALUES (?, ?, ?, ?, ?, ?)"),
                db::Params{QString::fromLatin1(v.voucher), ++seq, QString::fromLatin1(code),
                           db::Params::money(Currency::fromUnits(std::max<qint64>(amount, 0))),
                           db::Params::money(Currency::fromUnits(std::max<qint64>(-amount, 0))), month});
  }
  // A line written on both sides shows on both.
  c.Execute(QStringLiteral("INSERT INTO APDT (Voucher, SeqNo, Code, Debit, Credit, Period) VALUES ('2026050003', 9, '5102', ?, ?, ?)"),
            db::Params{db::Params::money(Currency::fromUnits(60)), db::Params::money(Currency::fromUnits(20)), month});
  // What the book shows, debits and credits apart, by account and side
  // ("2022 Dr"; the control column under "Control").
  auto shown = [&](const QString& book, const QString& period, int sheet) {
    // An account can sit in a column on one sheet and under sundry on another. Both are added
    // under the same kind of key, so 1000 in a column headed "5101 Dr" and a sundry debit of 1000
    // on 5101 give the same result.
    const db::Recordset rs = c.Call(QStringLiteral("sp_Report_ColumnarBook"), {book, period, sheet});
    QHash<QString, qint64> out;
    for (int r = 0; r < rs.RecordCount(); ++r) {
      const db::Row& row = rs.Rows()[r];
      auto at = [&](const QString& name) { return row.value(rs.FieldIndex(name)); };
      out[QStringLiteral("Control")] += at(QStringLiteral("Control")).toLongLong();
      // Sheets with fewer than five accounts leave headings blank. Skipping those columns keeps an
      // empty key out of the result.
      for (int k = 1; k <= 5; ++k)
        if (!at(QStringLiteral("H%1").arg(k)).toString().isEmpty())
          out[at(QStringLiteral("H%1").arg(k)).toString()] += at(QStringLiteral("A%1").arg(k)).toLongLong();
      const QString sundry = at(QStringLiteral("SundryCode")).toString().trimmed();
      // Rows without a sundry line have no code. Adding them would create the bare keys " Dr" and
      // " Cr", which total() would then pick up.
      if (sundry.isEmpty()) continue;
      out[sundry + QStringLiteral(" Dr")] += at(QStringLiteral("SundryDebit")).toLongLong();
      out[sundry + QStringLiteral(" Cr")] += at(QStringLiteral("SundryCredit")).toLongLong();
    }
    // Each sundry line adds to both sides, so an account with debits only also gets a zero credit
    // entry, which is dropped here. The iterator comes from erase() when an entry goes, since the
    // erased one can't be advanced.
    for (auto it = out.begin(); it != out.end();) it = it.value() == 0 ? out.erase(it) : std::next(it);
    return out;
  };
  // The side is matched with its leading space, the way the keys above are put together.
  auto total = [](const QHash<QString, qint64>& figures, const QString& side) {
    qint64 sum = 0;
    for (auto it = figures.constBegin(); it != figures.constEnd(); ++it)
      if (it.key().endsWith(side)) sum += it.value();
    return sum;
  };
  auto units = [](qint64 raw) { return raw / Currency::kScale; };
  // Both sheets are held to the same figures, because changing sheets only moves a line between
  // the columns and sundry.
  for (int sheet = 1; sheet <= 2; ++sheet) {
    const QHash<QString, qint64> book = shown(QStringLiteral("AP"), month, sheet);
    // The credit memo's 300 debit on 2010 does not reduce this figure. Netted, the control would
    // read 3700 and the debit would vanish from the book; here it stays 4000 and the 300 appears
    // under "2010 Dr".
    QCOMPARE(units(book.value(QStringLiteral("Control"))), qint64(2250 + 1000 + 750));
    QCOMPARE(units(book.value(QStringLiteral("2022 Dr"))), qint64(2500));
    QCOMPARE(units(book.value(QStringLiteral("2010 Dr"))), qint64(300));
    QCOMPARE(units(book.value(QStringLiteral("5101 Dr"))), qint64(1700));
    QCOMPARE(units(book.value(QStringLiteral("5101 Cr"))), qint64(300));
    QCOMPARE(units(book.value(QStringLiteral("2034 Cr"))), qint64(250));
    // 50 comes from the third payee voucher's regular line and 60 from the line added with both
    // sides filled. That line's credit of 20 is checked on its own, so the two may not be netted
    // to 40.
    QCOMPARE(units(book.value(QStringLiteral("5102 Dr"))), qint64(50 + 60));
    QCOMPARE(units(book.value(QStringLiteral("5102 Cr"))), qint64(20));
  }
  // This month's book and the demo's month of both books, against the
  // lines summed here.
  const struct {
    const char *book, *lines, *header, *key, *period;
  } books[] = {{"AP", "APDT", "AP", "Voucher", "202605"},
               {"AP", "APDT", "AP", "Voucher", "202602"},
               {"CD", "CDBDT", "CDB", "CVNo", "202602"}};
  for (const auto& b : books)
    for (int sheet = 1; sheet <= 2; ++sheet) {
      const db::Recordset lines = c.OpenRecordset(
          QStringLiteral("SELECT COALESCE(SUM(d.Debit), 0), COALESCE(SUM(d.Credit), 0) FROM %1 d JOIN %2 h ON h.%3 = d.%3 "
                         "WHERE h.Period = ? AND h.Cancelled = 0")
              .arg(QLatin1String(b.lines), QLatin1String(b.header), QLatin1String(b.key)),
          db::Params{QString::fromLatin1(b.period)});
      // An empty month would make both comparisons below pass without testing anything.
      QVERIFY(lines.Rows()[0][0].toLongLong() > 0);
      QHash<QString, qint64> book = shown(QString::fromLatin1(b.book), QString::fromLatin1(b.period), sheet);
      const qint64 control = book.take(QStringLiteral("Control"));
      QCOMPARE(total(book, QStringLiteral(" Dr")), lines.Rows()[0][0].toLongLong());
      // Credits are split between the control column and the rest. For 202605 that is 4000 in the
      // control plus 300 on 5101, 250 on 2034 and 20 on 5102, so 4570, the sum of the credits
      // entered above.
      QCOMPARE(control + total(book, QStringLiteral(" Cr")), lines.Rows()[0][1].toLongLong());
    }
}

// The pharmacy's and the central supply room's inventories are the month's
// voucher lines on the accounts their inventory locations link (PHA: 1050,
// and 1053 through a classification of its own there; CSR: 1051), whatever
// the accounts' titles say; the totals are those lines, summed here.
void TestPeriodReports::inventoriesAreTheLocationsAccounts() {
  PeriodReportsFixture f;
  db::Connection& c = f.c();
  const QString month = QStringLiteral("202605");
  // Any existing link for this location and classification is removed first, so that 1053 is the
  // only account it leads to.
  c.Execute(QStringLiteral("DELETE FROM tbInvClassLocation_Link WHERE LocationID = 'PHA' AND ItemClassificationID = 'REA'"));
  c.Execute(QStringLiteral("INSERT INTO tbInvClassLocation_Link (LocationID, ItemClassificationID, PurchaseCode) "
                           "VALUES ('PHA', 'REA', '1053')"));
  // 1060 and 1052 stand beside the inventory accounts in the same vouchers without being linked to
  // either location, so picking whole vouchers instead of linked lines would show up. These
  // vouchers give the pharmacy debits of 1000 + 300 and a credit of 200, and the supply room a
  // debit of 500.
  const struct {
    const char* voucher;
    QList<QPair<const char*, qint64>> lines;  // account, debit (negative: credit)
  } vouchers[] = {
      {"2026050011", {{"1050", 1000}, {"1060", 120}, {"2010", -1120}}},
      {"2026050012", {{"1051", 500}, {"2010", -500}}},
      {"CM00000911", {{"2010", 224}, {"1050", -200}, {"1060", -24}}},
      {"2026050013", {{"1053", 300}, {"1052", 40}, {"2010", -340}}},
  };
  for (const auto& v : vouchers) {
    c.Execute(QStringLiteral("INSERT INTO AP (Voucher, VoucherDate, Payee, Period, Acct) VALUES (?, ?, 'SUPPLIER', ?, '')"),
              db::Params{QString::fromLatin1(v.voucher), QDate(2026, 5, 8), month});
    int seq = 0;
    for (const auto& [code, amount] : v.lines)
      c.Execute(QStringLiteral("INSERT INTO APDT (Voucher, SeqNo, Code, Debit, Credit, Period) VALUES (?, ?, ?, ?, ?, ?)"),
                db::Params{QString::fromLatin1(v.voucher), ++seq, QString::fromLatin1(code),
                           db::Params::money(Currency::fromUnits(std::max<qint64>(amount, 0))),
                           db::Params::money(Currency::fromUnits(std::max<qint64>(-amount, 0))), month});
  }
  const struct {
    const char* file;
    QStringList accounts;
  } papers[] = {{"ReportPharmacyInventory.rpt", {QStringLiteral("1050"), QStringLiteral("1053")}},
                {"ReportCSRInventory.rpt", {QStringLiteral("1051")}}};
  for (const auto& p : papers) {
    qint64 debit = 0, credit = 0;
    for (const QString& account : p.accounts) {
      // The month's lines are summed by account straight from the tables, without going through
      // the location links. A wrong link in the report therefore can't also distort the expected
      // total.
      const db::Recordset sums = c.OpenRecordset(
          QStringLiteral("SELECT COALESCE(SUM(d.Debit), 0), COALESCE(SUM(d.Credit), 0) FROM APDT d JOIN AP h ON "
                         "h.Voucher = d.Voucher WHERE h.Period = ? AND h.Cancelled = 0 AND d.Code = ?"),
          db::Params{month, account});
      debit += sums.Rows()[0][0].toLongLong();
      credit += sums.Rows()[0][1].toLongLong();
    }
    QVERIFY(debit > 0);
    // The values have no names, so they are matched to the layout's parameters by position:
    // company, address, month and heading.
    const QString pages = test::reportPagesText(
        c, QStringLiteral(ORV_REPORTS_DIR "/") + QString::fromLatin1(p.file),
        {{QString(), QStringLiteral("HOSP")}, {QString(), QStringLiteral("ADDR")}, {QString(), month},
         {QString(), QStringLiteral("For the month of May, 2026")}},
        QStringLiteral("stamp"));
    const QString total = QStringLiteral("Total | %1 | %2")
                              .arg(Currency::fromRaw(debit).format(QStringLiteral("#,##0.00")),
                                   Currency::fromRaw(credit).format(QStringLiteral("#,##0.00")));
    QVERIFY2(pages.contains(total), qPrintable(total + u'\n' + pages));
    // The space after the number keeps a longer code that merely starts with these digits from
    // matching.
    for (const QString& account : p.accounts) QVERIFY2(pages.contains(account + u' '), qPrintable(pages));
    QVERIFY2(!pages.contains(QStringLiteral("1060 ")) && !pages.contains(QStringLiteral("1052 ")), qPrintable(pages));
  }
}

// One page of each family on the demo's month, against its golden file.
void TestPeriodReports::goldenPages() {
  PeriodReportsFixture f;
  // The outstanding checks layout gets headings but no period among its values. It prints the list
  // this call leaves on the connection, so the call has to come before the pages are rendered.
  f.c().Call(QStringLiteral("sp_GetOutCheck"), {QStringLiteral("202602"), QStringLiteral("2026-02-28"), QStringLiteral("2")});
  // A fixed footer keeps the text the same whatever the time or user of the run.
  const QString stamp = QStringLiteral("Printed by: TEST; Print date: 03/15/2026 09:00; HALVEX 8.0");
  const QString mt = QStringLiteral("For the month of February, 2026");
  using P = QList<QPair<QString, QVariant>>;
  // Pairs each value with an empty name, for layouts filled by position. The VAT and group
  // schedule rows spell out their parameter names instead.
  auto pos = [](std::initializer_list<QVariant> values) {
    P out;
    for (const QVariant& v : values) out << qMakePair(QString(), v);
    return out;
  };
  const struct {
    const char* file;
    P values;
  } cases[] = {
      {"ReportAPDetailed.rpt", pos({"HOSP", "ADDR", mt, 7, "202602"})},
      {"ReportCDDetailed2.rpt", pos({"HOSP", "ADDR", mt, 1, "202602"})},
      {"APSchedule.rpt", pos({"HOSP", "ADDR", "As of February 28, 2026", "202602", "ALL"})},
      {"CDBSummary.rpt", pos({"HOSP", "ADDR", mt, 1, "202602", "VOUCHER PAYABLE"})},
      {"ChkOutstanding.rpt", pos({"HOSP", "ADDR", "As of February 2026", "OUTSTANDING CHECKS"})},
      {"BankRecon.rpt", pos({"HOSP", "ADDR", "February, 2026", "0.00", "202602"})},
      {"JVDetailed.rpt", pos({"HOSP", "ADDR", mt, 1, "202602"})},
      {"VAT.rpt", P{{"HospitalName", "HOSP"}, {"HospAddress", "ADDR"}, {"Range", "FOR 02/28/2026"},
                    {"@Period", "202602"}, {"@Acct", "1060%"}}},
      {"WTax.rpt", pos({"HOSP", "ADDR", "For the Month of February 2026", "202602", "5112.08.", "", "ALL"})},
      {"GLGrpSchedule_BS.rpt", P{{"HospitalName", "HOSP"}, {"HospitalAddress", "ADDR"}, {"dEnd", "As of February 2026"},
                                 {"@Period", "202602"}, {"@GLGroup", "INV"}}},
      {"APVDaily.rpt", pos({"HOSP", "ADDR", "From 02/01/2026 To 02/28/2026", "2026-02-01", "2026-02-28"})},
  };
  for (const auto& k : cases) {
    const QString file = QString::fromLatin1(k.file);
    const QString actual = test::reportPagesText(f.c(), QStringLiteral(ORV_REPORTS_DIR "/") + file, k.values, stamp);
    // "ReportAPDetailed.rpt" is compared under the name "period_ReportAPDetailed.txt".
    const QString name = QStringLiteral("period_") + QFileInfo(file).baseName() + QStringLiteral(".txt");
    QCOMPARE(actual, test::goldenText(name, actual));
  }
}

// A bank charge of 31 December 2025 found late, closed, the year closed and
// 2026 forwarded again: the summary's balance per books of BDO is the
// ledger's as the statements take it (the forwarded opening and the year's
// lines), the December line counted once, in the opening.
void TestPeriodReports::bankSummaryTakesTheForwardedBalance() {
  PeriodReportsFixture f;
  // The late charge has to be in the books before the balance is forwarded, as the opening amount
  // is what carries it into 2026.
  test::lateBankChargeBeforeTheFirstYear(f.c());
  f.c().Call(QStringLiteral("sp_PostForwardedBal"), {QStringLiteral("2026")});
  const Currency ledger = f.c().OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(Debit - Credit), 0) FROM GL WHERE Code = '1021'"
                                                             " AND Period >= '202601' AND Period <= '202602'"))
                              .Money(0);
  // Pins the ledger side to a fixed amount. Comparing the page with the ledger alone would pass if
  // both counted the December line twice.
  QCOMPARE(ledger, Currency::parse(QStringLiteral("2499650")));
  const QString page = test::reportPagesText(
      f.c(), QStringLiteral(ORV_REPORTS_DIR "/BankRecon.rpt"),
      {{QString(), "HOSP"}, {QString(), "ADDR"}, {QString(), "February, 2026"}, {QString(), "0.00"}, {QString(), "202602"}},
      QString());
  // Keeps only the lines of account 1021, the bank account summed above, so the page's other lines
  // don't matter.
  const QStringList lines = page.split(u'\n').filter(QStringLiteral("1021 | "));
  QCOMPARE(lines.value(0), QStringLiteral("1021 | Cash in Bank - BDO Current Account | 2,499,650.00"));
}

// The date-range dialog: both pickers on the server's date and OK prints
// that single day; an end before the start is refused and keeps the focus;
// a start moved after the end prints its empty range; the check register's
// edition by its setting; an option without a report does nothing; OK
// twice prints twice with the dates kept.
void TestPeriodReports::dateRangeDialog() {
  PeriodReportsFixture f;
  // Read from the same source the dialog is expected to use, so the expected dates follow the
  // server's date and aren't written out.
  const QDate today = app::ServerDate().date();
  const QString day = today.toString(QStringLiteral("MM/dd/yyyy"));
  // A single shared instance serves every opening of this dialog, both ShowDialog here and the
  // openings by name further down.
  auto& dialog = forms::instance<ledger::periods::frmRepDate>();
  {
    Shown first, second;
    test::whenModal([&](QWidget* w) {
      QCOMPARE(w->windowTitle(), QStringLiteral("Enter Report Date"));
      auto* start = test::find<QDateEdit>(w, QStringLiteral("dtpStart"));
      auto* end = test::find<QDateEdit>(w, QStringLiteral("dtpEnd"));
      QCOMPARE(start->date(), today);
      QCOMPARE(end->date(), today);
      catchViewer(first);
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption(0)")));
      // An end before the start: the message, and the focus stays.
      QApplication::setActiveWindow(w);  // back from the viewer
      QVERIFY(QTest::qWaitForWindowActive(w));
      end->setFocus();
      end->setDate(today.addDays(-1));
      // The range is checked when the end field loses the focus, not when its date changes. Moving
      // to the start field brings up the message, and the focus is then expected back on the end
      // field.
      start->setFocus();
      QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(end));
      end->setDate(today.addDays(2));
      start->setFocus();
      // The end field has already been left with a valid date, so moving the start past it raises
      // no message. The second print goes out with a start of today + 5 and an end of today + 2.
      start->setDate(today.addDays(5));  // after the end: not caught
      catchViewer(second);
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption(0)")));
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption(1)")));
    });
    // The answer has to be waiting before ShowDialog, because the message box comes up while that
    // call is still running.
    f.prompts.answer(forms::vbOK);
    dialog.ShowDialog(8);
    QVERIFY(first.shown);
    QCOMPARE(first.file, QStringLiteral("APVDaily.rpt"));
    QCOMPARE(first.caption, QStringLiteral("AP Vouchers - Daily"));
    QCOMPARE(joined(first), QStringLiteral("HOSP|ADDR|From %1 To %1|%2|%2").arg(day, today.toString(Qt::ISODate)));
    // Exactly one message proves both halves: the end before the start was refused, and the later
    // move of the start was not.
    QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Please enter a greater value for Ending Period.")});
    QVERIFY(second.shown);
    QCOMPARE(second.values.value(3), today.addDays(5).toString(Qt::ISODate));
    QCOMPARE(second.values.value(4), today.addDays(2).toString(Qt::ISODate));
  }
  // Only option 31 looks at the setting: "2" chooses the second edition, while "1" and empty give
  // the first. Option 99 has no report, so its Shown keeps its empty file name and caption.
  const struct {
    qint16 option;
    const char* setting;
    const char* file;
    const char* caption;
  } cases[] = {
      {31, "2", "ChkRegisterDate_Ver2.rpt", "Check Register Per Day"},
      {31, "1", "ChkRegisterDate.rpt", "Check Register Per Day"},
      {31, "", "ChkRegisterDate.rpt", "Check Register Per Day"},
      {103, "", "CVDaily.rpt", "Check Vouchers - Daily"},
      {70, "", "ARIncomeDetailedIn.rpt", "AR Income Detailed - Inpatient"},
      {71, "", "ARIncomeDetailedOut.rpt", "AR Income Detailed - Outpatient"},
      {72, "", "ARIncomeSummary.rpt", "AR Income Summary"},
      {99, "", "", ""},
  };
  for (const auto& k : cases) {
    // Written for every row, so the "2" of the first case can't carry over into the ones after it.
    f.setParameter("CHKREGISTERDATEVERSION", QString::fromLatin1(k.setting));
    Shown s;
    test::whenModal([&](QWidget* w) {
      catchViewer(s);
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption(0)")));
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption(1)")));
    });
    // openForm takes just the form's name, so the option travels through this global and has to be
    // set first.
    app::FormOption = k.option;
    QVERIFY(ui::openForm(QStringLiteral("frmRepDate"), nullptr));
    QCOMPARE(s.file, QString::fromLatin1(k.file));
    QCOMPARE(s.caption, QString::fromLatin1(k.caption));
  }
  ORV_VERIFY_PROMPTS(f.prompts);
}

// The book windows' entries open the dialogs with their options; the
// journal window's by book and edition.
void TestPeriodReports::wiring() {
  PeriodReportsFixture f;
  // The journal window serves several books with the same menu entries, so the book's code
  // decides: frmGeneral.mnuReport1 opens option 98 for JV, 92 for CR and 96 for AR.
  const struct {
    const char* action;
    const char* book;
    qint16 option, sub;
  } cases[] = {
      {"frmAP.mnuRep2", "AP", 8, 2},       {"frmAP.mnuRep5", "AP", 8, 7},
      {"frmAP.mnuRep4", "AP", 8, 4},       {"frmAP.mnuRep14", "AP", 8, 11},
      {"frmAP.mnuVAT0", "AP", 8, 6},       {"frmAP.mnuVAT1", "AP", 8, 66},
      {"frmAP.mnuOutput", "AP", 8, 660},   {"frmAP.mnuDetailed", "AP", 8, 661},
      {"frmAP.mnuRep9", "AP", 95, 0},      {"frmAP.mnuRep10", "AP", 101, 0},
      {"frmAP.mnuRep11", "AP", 8, 8},      {"frmAP.mnuRep15", "AP", 8, 13},
      {"frmAP.mnuReportPharamcyInventory", "AP", 109, 0},
      {"frmAP.mnuReportInventoryCSR", "AP", 112, 0},
      {"frmAP.mnuReportRepairMaintenance", "AP", 110, 0},
      {"frmCDB.mnurpt4", "CD", 91, 0},     {"frmCDB.mnurpt8", "CD", 102, 0},
      {"frmCDB.mnuCDBSundrySummary", "CD", 107, 0},
      {"frmCDB.mnurpt10", "CD", 104, 0},   {"frmCDB.mnurpt5", "CD", 34, 0},
      {"frmCDB.mnuWTax0", "CD", 40, 0},    {"frmCDB.mnuWTax1", "CD", 41, 0},
      {"frmCDB.mnuWTax2", "CD", 35, 0},    {"frmCDB.mnuWTax3", "CD", 36, 0},
      {"frmCDB.mnuWTax4", "CD", 37, 0},    {"frmCDB.mnuWTax5", "CD", 38, 0},
      {"frmCDB.mnuWTax6", "CD", 39, 0},    {"frmCDB.mnuReportRepairMaintenance", "CD", 111, 0},
      {"frmGeneral.mnuReport1", "JV", 98, 0}, {"frmGeneral.mnuReport2", "JV", 99, 0},
      {"frmGeneral.mnuReportAdjustmentAP", "JV", 105, 0},
      {"frmGeneral.mnuReport1", "CR", 92, 0}, {"frmGeneral.mnuReport2", "CR", 93, 0},
      {"frmGeneral.mnuReport1", "AR", 96, 0}, {"frmGeneral.mnuReport2", "AR", 97, 0},
  };
  // The detailed CR and AR entries depend on an edition setting. Edition 1 is the one expected to
  // lead to the period dialog with options 92 and 96.
  f.setParameter("CRBDETAILEDREPORTVERSION", QStringLiteral("1"));
  f.setParameter("ARDETAILEDREPORTVERSION", QStringLiteral("1"));
  // The dialog is a shared instance that keeps its option and sub-option after it closes, which is
  // why they can be read once the action has returned.
  auto& period = forms::instance<ledger::periods::frmEntPeriod>();
  for (const auto& k : cases) {
    const QString action = QString::fromLatin1(k.action);
    QVERIFY2(ui::hasBookAction(action), k.action);
    // Stays false if the action opens no dialog. Without it, options left over from the previous
    // case could pass for this one when two neighbouring rows agree.
    bool opened = false;
    test::whenModal([&](QWidget* w) {
      opened = true;
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption1")));
    });
    ui::BookContext book;
    book.code = QString::fromLatin1(k.book);
    ui::runBookAction(action, book, nullptr);
    QVERIFY2(opened, k.action);
    QVERIFY2(period.Option() == k.option && period.SubOption() == k.sub, k.action);
  }
  // The detailed books that stand in for a window's entry, and the daily
  // entries.
  for (const auto& [name, option] : {std::pair{"frmAP.mnuRep8.Sundry", 94}, std::pair{"frmCDB.mnurpt3.Sundry", 90}}) {
    test::whenModal([&](QWidget* w) { test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption1"))); });
    QVERIFY(ui::openForm(QString::fromLatin1(name), nullptr));
    QCOMPARE(int(period.Option()), option);
  }
  // These entries lead to the date-range dialog, which is recognised by its title. Its close
  // button is named "cmdOption(1)", while the period dialog's is "cmdOption1", so the two
  // callbacks aren't interchangeable. The book context stays empty, as these entries work without
  // a book code.
  for (const char* name : {"frmAP.mnuRep12", "frmCDB.mnurpt0", "frmCDB.mnurpt9"}) {
    bool opened = false;
    test::whenModal([&](QWidget* w) {
      opened = w->windowTitle() == QLatin1String("Enter Report Date");
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption(1)")));
    });
    ui::runBookAction(QString::fromLatin1(name), ui::BookContext{}, nullptr);
    QVERIFY2(opened, name);
  }
  ORV_VERIFY_PROMPTS(f.prompts);
}

// The test class is declared in this source file and not in a header, so the moc output has to be
// included here, after the complete class.
ORV_TEST_CLASS(TestPeriodReports)
#include "tst_periodReports.moc"
