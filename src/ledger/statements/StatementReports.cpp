/*
 * Prints the general-ledger window's reports from a table with one row for each menu entry.
 * runStatement copies the settings, works out the months if the row needs them, asks the row's
 * question, runs its preparatory procedures, and lets the row's build function turn the collected
 * StatementInputs into a StatementRun, which it then opens in the viewer. Build functions read
 * nothing but those inputs, so whatever they use has to be asked or read before they are called.
 * The value lists they return must match the report files in order or in name.
 */
#include "ledger/statements/StatementReports.h"

#include "app/module1.h"
#include "ledger/data/YearEnds.h"
#include "ledger/statements/frmGL.h"
#include "masters/accounts/clsCostCenter.h"
#include "masters/accounts/clsGLGroup.h"
#include "platform/db/Connection.h"
#include "platform/forms/Busy.h"
#include "platform/forms/Form.h"
#include "ui/dialogs/frmSelectDate.h"
#include "ui/dialogs/frmSelectPeriod.h"
#include "ui/dialogs/frmSelectPeriodAccountCstCtr.h"
#include "ui/dialogs/frmSelectRange.h"
#include "ui/dialogs/frmSelectYear.h"
#include "ui/modReports.h"

namespace orv::ledger::statements {

namespace {

using In = StatementInputs;

// The pattern decides whether the day shows: for March 2024, "MMMM yyyy" gives "As of March 2024"
// and "dd MMMM yyyy" gives "As of 31 March 2024".
QString asOf(const QDate& d, const char* pattern) {
  return QStringLiteral("As of ") + englishDate(d, QString::fromLatin1(pattern));
}
QString periodEnded(const In& in) {
  return QStringLiteral("For Period Ended ") + englishDate(in.months.E, QStringLiteral("MMMM yyyy"));
}

// Leaves named false, so runStatement hands the values over as a plain list. The report matches
// them by place: adding or moving one in a caller shifts the meaning of those after it.
StatementRun positional(const char* file, const char* caption, QVariantList values, bool tree = false) {
  StatementRun r;
  r.file = QString::fromLatin1(file);
  r.caption = QString::fromLatin1(caption);
  r.values = std::move(values);
  r.groupTree = tree;
  return r;
}

// Keys and values grow together, so keys[i] belongs to values[i]; runStatement pairs them again by
// that index. Order is free here, but the names must be spelled as the report file has them.
StatementRun byName(const char* file, const char* caption, QList<QPair<QString, QVariant>> pairs, bool tree = false) {
  StatementRun r;
  r.file = QString::fromLatin1(file);
  r.caption = QString::fromLatin1(caption);
  r.named = true;
  for (const auto& p : pairs) {
    r.keys << p.first;
    r.values << p.second;
  }
  r.groupTree = tree;
  return r;
}

// ------------------------------------------------------------ balance sheets

StatementRun bsOriginal(const In& in) {
  return positional("BS.rpt", " Balance Sheet",
                    {in.company, in.address, asOf(in.months.E, "MMMM yyyy"), in.months.P, in.profitLoss}, true);
}
// The comparison month reaches this statement through the second procedure, not through the
// report's values. For 202403 it is 202303 with the compare switch at "1", otherwise 202402.
// runStatement ignores the rows of both calls.
QList<StatementCall> bsOriginalFirst(const In& in) {
  return {{QStringLiteral("sp_BSTotals"), {}}, {QStringLiteral("sp_BSLYTotals"), {in.months.compare}}};
}

// The second date text comes from months.F, a day in the month before: 202403 passes "March 2024"
// and "As of February 2024".
StatementRun bsMonthly(const char* file, const In& in) {
  return positional(file, "Balance Sheet",
                    {in.company, in.address, englishDate(in.months.E, QStringLiteral("MMMM yyyy")),
                     asOf(in.months.F, "MMMM yyyy")});
}
StatementRun bsFormat1(const In& in) { return bsMonthly("BS_MIRN.rpt", in); }
StatementRun bsFormat3(const In& in) { return bsMonthly("BS_Detailed.rpt", in); }

QString sharesText(double v) { return Currency::fromDouble(v).format(QStringLiteral("#,##0")); }
QString amountText(const Currency& v) { return v.format(QStringLiteral("#,##0.00")); }

// The main report takes four values and the EQUITY sub-report sixteen: three fixed ones, seven
// share counts and six amounts. The group tree is shown only when section "5" gave no row.
StatementRun bsFormat2(const In& in) {
  StatementRun r = positional("BS_TORBA.rpt", "Balance Sheet",
                              {in.company, in.address, asOf(in.months.E, "MMMM yyyy"), QStringLiteral("1")},
                              !in.liabilitiesFound);
  r.subReport = QStringLiteral("EQUITY");
  // The two years before the reporting year, as text: a month in 2024 sends "2023" and "2022".
  r.subValues = {QStringLiteral("2"), QString::number(in.months.E.year() - 1), QString::number(in.months.E.year() - 2)};
  // The order inside the braces is the order of the sub-report's parameters. It differs from the
  // field order in StatementInputs: here each last-year count follows its current one.
  for (double v : {in.capitalStock, in.authorized, in.issued, in.issuedLY, in.subscribed, in.subscribedLY, in.treasury})
    r.subValues << sharesText(v);
  for (const Currency& v : {in.issuedAmount, in.subscribedAmount, in.receivableAmount, in.treasuryAmount,
                            in.retainedAmount, in.liabilities})
    r.subValues << amountText(v);
  return r;
}
// The note's figures are the page's: live, of the month its heading names.
QList<StatementCall> bsFormat2First(const In& in) {
  // The first argument is the section number, and takeEquitySection uses it to choose the columns
  // to read. These calls have to finish before bsFormat2 runs, which only formats what they left
  // in the inputs.
  return {{QStringLiteral("sp_BS_TORBA"), {QStringLiteral("3"), in.months.P}},
          {QStringLiteral("sp_BS_TORBA"), {QStringLiteral("4"), in.months.P}},
          {QStringLiteral("sp_BS_TORBA"), {QStringLiteral("5"), in.months.P}}};
}

StatementRun npFinancialPosition(const In& in) {
  return byName("ReportStatementFinancialPosition.rpt", "Statement of Financial Position",
                {{QStringLiteral("@Period"), in.months.P},
                 {QStringLiteral("Hospital"), in.company},
                 {QStringLiteral("Address"), in.address},
                 {QStringLiteral("Range"), asOf(in.months.E, "dd MMMM yyyy")}});
}

// answers[0] is the GL group picked in askStatement.
StatementRun npSchedules(const In& in) {
  StatementRun r = byName("ReportBalanceSheetSchedule.rpt", "", 
                          {{QStringLiteral("@Period"), in.months.P},
                           {QStringLiteral("@GLGroup"), in.answers.value(0)},
                           {QStringLiteral("Hospital"), in.company},
                           {QStringLiteral("Address"), in.address},
                           {QStringLiteral("Range"), asOf(in.months.E, "dd MMMM yyyy")}},
                          true);
  // The caption is known only after the pick, so byName gets an empty one and the group's
  // description replaces it here.
  r.caption = in.pickedDescription;
  return r;
}

// ------------------------------------------------------- income statements

StatementRun isConsolidated(const In& in) {
  // For 202403 the two dates read "MAR 31, 2024" and "FEB 29, 2024". Company and address are
  // passed twice because the report takes them under two pairs of names.
  const QString mmm = QStringLiteral("MMM dd, yyyy");
  return byName("IS_MIRN.rpt", "Income Statement",
                {{QStringLiteral("Hospital"), in.company},
                 {QStringLiteral("Address"), in.address},
                 {QStringLiteral("ReportDate"), englishDateUpper(in.months.E, mmm)},
                 {QStringLiteral("PreviousDate"), englishDateUpper(in.months.previousEnd, mmm)},
                 {QStringLiteral("@Division"), QString()},
                 {QStringLiteral("dEnd"), periodEnded(in)},
                 {QStringLiteral("HospitalName"), in.company},
                 {QStringLiteral("HospAddress"), in.address},
                 {QStringLiteral("@Period"), in.months.P},
                 {QStringLiteral("@LYPeriod"), in.months.L},
                 {QStringLiteral("@Compariod"), in.months.C}});
}

// Serves two rows. mnuISRep2 asks for a cost center and passes its code last; mnuISRep1 asks
// nothing, and value(0) on the empty list then yields an empty string instead of failing.
StatementRun isDepartmental(const In& in) {
  return positional("ISDeptal.rpt", "Departmental Income Statement",
                    {periodEnded(in), in.company, in.address, in.rptpdEnd, in.months.L, in.answers.value(0)});
}

// Both income/expense reports differ only in file and in the first words of the heading. The
// reporting month fills the last two places alike.
StatementRun isIncExp(const char* file, const char* first, const In& in) {
  return positional(file, "Income / Expense Report",
                    {QString::fromLatin1(first) + englishDate(in.months.E, QStringLiteral("MMMM yyyy")), in.company,
                     in.address, in.rptpdEnd, in.rptpdEnd});
}
StatementRun isForPeriod(const In& in) { return isIncExp("ISIncExp.rpt", "For ", in); }
StatementRun isAsOfPeriod(const In& in) { return isIncExp("ISIncExpAsOf.rpt", "As of ", in); }

StatementRun isSchedule(const In& in) {
  // Three months go in: the reporting month, the same month a year earlier and the month before.
  // For 202401 these are 202401, 202301 and 202312.
  return positional("IncomeSched.rpt", "Departmental Income/Expense Report",
                    {periodEnded(in), in.company, in.address, in.rptpdEnd, in.months.L, in.months.C});
}

StatementRun isRetainedEarnings(const In& in) {
  // For 202403 the heading is "FOR THE THIRD MONTH ENDED MARCH, 2024"; for 202412 it is "FOR THE
  // YEAR ENDED DECEMBER 31, 2024". The month name follows separately in capitals.
  return positional("IS_TORBA.rpt", "Statement of Income and Retained Earnings",
                    {in.months.P, in.company, monthEndedHeading(in.months.E),
                     englishDateUpper(in.months.E, QStringLiteral("MMMM"))});
}

StatementRun isExpenses(const In& in) {
  return positional("ISExp_TORBA.rpt", "Schedule of Operational, General and Administrative Expenses",
                    {in.months.P, in.company});
}

StatementRun npIncomeExpenses(const In& in) {
  return byName("ReportStatementIncomeExpensesExpenditures.rpt", "Statement of Income, Expenses, and Expenditures",
                {{QStringLiteral("@Period"), in.months.P},
                 {QStringLiteral("Hospital"), in.company},
                 {QStringLiteral("Address"), in.address},
                 {QStringLiteral("Range"), asOf(in.months.E, "dd MMMM yyyy")}});
}

// ----------------------------------------------- trial balances and ledgers

StatementRun tbMonth(const In& in) {
  const QString long_ = QStringLiteral("MMMM dd, yyyy");
  // The last value is the closing day of the month before: 202403 sends "MARCH 31, 2024", "MARCH"
  // and "FEBRUARY 29, 2024".
  return positional("TrialBalance_MIRN.rpt", "Trial Balance",
                    {in.company, in.address, englishDateUpper(in.months.E, long_),
                     englishDateUpper(in.months.E, QStringLiteral("MMMM")), englishDateUpper(in.months.B, long_)});
}

StatementRun tbByBook(const In& in) {
  // The date is PD_END from the month's PERIODS row, not the calendar's month end. runStatement
  // reads that row for this entry before building. Without a row the report still prints, with an
  // empty heading and the group tree shown.
  const QString heading = in.periodFound ? QStringLiteral("For the month ending ") +
                                               englishDate(in.periodEnd, QStringLiteral("MMMM d, yyyy"))
                                         : QString();
  return positional("ReportTrialBalanceBookCrossTab.rpt", "Trial Balance",
                    {in.company, in.address, in.months.P, heading}, !in.periodFound);
}

// The range is passed joined for the heading and again as separate ends: "202401—202403",
// "202401", "202403". The year version works alike with "2023" and "2024".
StatementRun tbRange(const char* file, const In& in) {
  const QString first = in.answers.value(0), last = in.answers.value(1);
  return positional(file, "Trial Balance", {in.company, in.address, rangeLabel(first, last), first, last}, true);
}
StatementRun tbByPeriod(const In& in) { return tbRange("ReportTrialBalancePeriodsCrossTab.rpt", in); }
StatementRun tbByYear(const In& in) { return tbRange("ReportTrialBalanceYearsCrossTab.rpt", in); }

// The cost center the dialog asked is not passed: every department prints.
StatementRun glDetailed(const In& in) {
  // The answers follow the order set in askStatement for AccountRange: first month, last month,
  // account, cost center. Index 2 is therefore the account.
  const QString p1 = in.answers.value(0), p2 = in.answers.value(1);
  return byName("ReportGLDetailed_Ver2.rpt", "General Ledger Detailed Report",
                {{QStringLiteral("@Code"), in.answers.value(2)},
                 {QStringLiteral("Hospital"), in.company},
                 {QStringLiteral("Address"), in.address},
                 {QStringLiteral("@Period1"), p1},
                 {QStringLiteral("@Period2"), p2},
                 {QStringLiteral("Range"), monthsRangeText(p1, p2)}});
}

StatementRun acctDetail(const In& in) {
  // Same dialog as glDetailed, but here the cost center is passed on as the last value. The
  // heading runs from the first day of the first month to the last day of the second, so a single
  // month shows as "Mar 2024".
  const QString p1 = in.answers.value(0), p2 = in.answers.value(1);
  return positional("AcctDetailDept.rpt", "Account Detail",
                    {accountRangeText(monthStart(p1), monthEnd(p2)), in.company, in.address, p1, p2,
                     in.answers.value(2), in.answers.value(3)});
}

StatementRun subsidiaryLedger(const In& in) {
  return byName("ReportSL.rpt", "Subsidiary Ledger",
                {{QStringLiteral("@ReportDate1"), in.answers.value(0)},
                 {QStringLiteral("@ReportDate2"), in.answers.value(1)},
                 {QStringLiteral("Hospital"), in.company},
                 {QStringLiteral("Address"), in.address}});
}

// ------------------------------------------------------- hospital reports

QString monthHeading(const In& in) {
  // Taken from the PERIODS row's start date, so a month without a row prints with an empty
  // heading.
  return in.periodFound ? englishDate(in.periodStart, QStringLiteral("MMMM yyyy")) : QString();
}

StatementRun monthlyIncome(const char* file, const char* caption, const In& in) {
  // The address stands before the heading and the company comes last, unlike in the statements
  // above. Keep that order when copying a value list between builders.
  return positional(file, caption, {in.answers.value(0), QStringLiteral("2"), in.address, monthHeading(in), in.company},
                    true);
}
StatementRun incomeSummary(const In& in) {
  return monthlyIncome("Report_Monthly_Income.rpt", "Monthly of Income Report", in);
}
StatementRun incomeDetailed(const In& in) {
  return monthlyIncome("Report_Monthly_Income_Detailed.rpt", "Monthly of Income Report - Detailed", in);
}
StatementRun packageIncome(const In& in) {
  return positional("ReportPackageIncome.rpt", "Monthly of Package Income Report",
                    {in.answers.value(0), in.address, monthHeading(in), in.company}, true);
}
StatementRun cashPayments(const In& in) {
  // The dates go in as text, such as "2024-03-01", and come from the PERIODS row; the chosen month
  // itself is not passed.
  const QString iso = QStringLiteral("yyyy-MM-dd");
  StatementRun r = positional("Report_Cash_Payments.rpt", "Cash Payments Report",
                              {in.periodStart.toString(iso), in.periodEnd.toString(iso), in.address, in.company}, true);
  // Without a PERIODS row there are no dates to report on, so runStatement stops before it opens
  // the file. The other Month entries print even then.
  r.print = in.periodFound;
  return r;
}
// Its caption carries a file extension, as it always has (written in two
// pieces: it names no file).
StatementRun patientsNotDischarged(const In& in) {
  StatementRun r = positional("Report_PatientsNotDischarged.rpt", "",
                              {in.answers.value(0), in.answers.value(1), in.company, in.address}, true);
  r.caption = QStringLiteral("Patients Not Discharged Accounts Report") + QStringLiteral(".rpt");
  return r;
}
StatementRun receiptsDisbursements(const In& in) {
  return positional("GLReceiptsDisbursement.rpt", "Monthly Receipts and Disbursement",
                    {in.company, in.address, in.answers.value(0)}, true);
}
StatementRun monthlyFlux(const In& in) {
  return positional("GLMonthlyFlux.rpt", "Monthly Flux Report", {in.company, in.address, in.answers.value(0)}, true);
}

using A = StatementAsk;

// The ask column has to fit the build function, which reads the answers by index. Rows with false
// in the fourth column get no months, so their builders must not use in.months. An entry name
// should occur once, since statementReport returns the first match. The last column may be left
// out when no procedure has to run first.
const StatementReport kStatementReports[] = {
    {"mnuBSOriginal", "BSReport", A::Nothing, true, bsOriginal, bsOriginalFirst},
    {"mnuReport3", "BSReport1", A::Nothing, true, bsFormat1},
    {"mnuBS2", "BSReport2", A::Nothing, true, bsFormat2, bsFormat2First},
    {"mnuBS3", "BSReport3", A::Nothing, true, bsFormat3},
    {"mnuNP_FP", "mnuNP_FP_Click", A::Nothing, true, npFinancialPosition},
    {"mnuNP_BSS", "mnuNP_BSS_Click", A::GLGroup, true, npSchedules},
    {"mnuISRep0", "rptIncomeStatement", A::Nothing, true, isConsolidated},
    {"mnuISRep1", "rptISDeptal", A::Nothing, true, isDepartmental},
    {"mnuISRep2", "rptISDeptal", A::CostCenter, true, isDepartmental},
    {"mnuDep_0", "rptISIncExp", A::Nothing, true, isForPeriod},
    {"mnuDep_1", "rptISIncExp", A::Nothing, true, isAsOfPeriod},
    {"mnuISRep4", "rptIncomeSched", A::Nothing, true, isSchedule},
    {"mnuISTORBA", "mnuISTORBA_Click", A::Nothing, true, isRetainedEarnings},
    {"mnuISExpTORBA", "mnuISExpTORBA_Click", A::Nothing, true, isExpenses},
    {"mnuNP_IEE", "mnuNP_IEE_Click", A::Nothing, true, npIncomeExpenses},
    {"mnuTrialBalance2", "rptTrialBalance_2", A::Nothing, true, tbMonth},
    {"mnuTBperBook", "mnuTBperBook_Click", A::Nothing, true, tbByBook},
    {"mnuTrialBalance3", "mnuTrialBalance3_Click", A::PeriodRange, false, tbByPeriod},
    {"mnuTrialBalance4", "mnuTrialBalance4_Click", A::YearRange, false, tbByYear},
    {"mnuGLDetailed", "mnuGLDetailed_Click", A::AccountRange, false, glDetailed},
    {"mnuReport4", "rptAcctDetail", A::AccountRange, false, acctDetail},
    {"mnuSL", "mnuSL_Click", A::Dates, false, subsidiaryLedger},
    {"mnuIncomerep", "mnuIncomerep_Click", A::Month, false, incomeSummary},
    {"mnuIncomerepDet", "mnuIncomerepDet_Click", A::Month, false, incomeDetailed},
    {"mnuPackageRep", "mnuPackageRep_Click", A::Month, false, packageIncome},
    {"mnuCashPayment", "mnuCashPayment_Click", A::Month, false, cashPayments},
    {"mnuPatientNotDischarged", "mnuPatientNotDischarged_Click", A::Dates, false, patientsNotDischarged},
    {"mnuReceiptsMonth", "mnuReceiptsMonth_Click", A::Year, false, receiptsDisbursements},
    {"mnuReport9", "Report_MonthlyFlux", A::Year, false, monthlyFlux},
};

// The month's PERIODS row, when there is one.
void readStatementMonth(In& in, const QString& period) {
  db::Recordset rs = db::DBConnection().OpenRecordset(
      QStringLiteral("SELECT PD_Start, PD_END FROM PERIODS WHERE Period = ?"), db::Params{period});
  // The flag, not the dates, tells whether the month has a row: the dates stay null without one,
  // and that is no error here.
  in.periodFound = !rs.Eof();
  if (in.periodFound) {
    in.periodStart = rs.Date(QStringLiteral("PD_Start"));
    in.periodEnd = rs.Date(QStringLiteral("PD_END"));
  }
}

// Asks what the row needs; false when the user cancelled.
bool askStatement(const StatementReport& r, In& in, const QString& entry) {
  using namespace ui::dialogs;
  // Each case that asks something stores its answers in the order the builders index them.
  // Returning false ends the run silently.
  switch (r.ask) {
    case A::Nothing: return true;
    case A::PeriodRange:
    case A::YearRange: {
      int kind = r.ask == A::PeriodRange ? 5 : 6;
      // Both ends start at the same value: with 202403 the month range opens at "202403" twice and
      // the year range at "2024" twice. The dialog's choice is read back from the same two
      // variables.
      QString first = r.ask == A::PeriodRange ? in.rptpdEnd : in.rptpdEnd.left(4), last = first;
      if (!forms::instance<frmSelectRange>().ShowDialog(kind, first, last)) return false;
      in.answers = {first, last};
      return true;
    }
    case A::AccountRange: {
      QString p1, p2, account, costCenter;
      // Only the result 1 counts as accepted; any other ends the run.
      if (forms::instance<frmSelectPeriodAccountCstCtr>().ShowDialog(p1, p2, account, costCenter) != 1) return false;
      in.answers = {p1, p2, account, costCenter};
      return true;
    }
    case A::GLGroup: {
      masters::clsGLGroup group;
      if (!group.Validate(QString())) return false;
      in.answers = {group.GLGroup()};
      // The description is kept beside the code because npSchedules uses it as the viewer's
      // caption.
      in.pickedDescription = group.Description();
      return true;
    }
    case A::CostCenter: {
      masters::clsCostCenter center;
      if (!center.Validate(QString())) return false;
      // Only the code is kept; isDepartmental passes it as its last value.
      in.answers = {center.Code()};
      return true;
    }
    case A::Month: {
      QString period;
      if (!forms::instance<frmSelectPeriod>().ShowDialog(period)) return false;
      in.answers = {period};
      // Read here so that the builders find the period's dates ready. A missing row is not a
      // cancelled question: the run goes on, and the builder decides what to do without it.
      readStatementMonth(in, period);
      return true;
    }
    case A::Dates: {
      // The dialog call needs this argument, but its result is not used.
      bool check = false;
      // The subsidiary ledger starts from the window's GL period and keeps
      // what was chosen; the other date reports start empty.
      if (entry == QLatin1String("mnuSL")) {
        auto& gl = forms::instance<frmGL>();
        // The window's own period is handed to the dialog and read back from the window
        // afterwards, so no local copies are involved.
        if (!forms::instance<frmSelectDate>().ShowDialog(gl.PeriodStart(), gl.PeriodEnd(), check)) return false;
        in.answers = {gl.PeriodStart(), gl.PeriodEnd()};
        return true;
      }
      QString first, last;
      if (!forms::instance<frmSelectDate>().ShowDialog(first, last, check)) return false;
      in.answers = {first, last};
      return true;
    }
    case A::Year: {
      auto& year = forms::instance<frmSelectYear>();
      // The task is set before the modal call; Valid and Year are read once it has returned.
      year.Task(0);
      year.ShowModal();
      if (!year.Valid()) return false;
      in.answers = {year.Year()};
      return true;
    }
  }
  // Not reached by the listed values, since each case above returns. Anything else is treated as
  // cancelled.
  return false;
}

// The equity figures of the three sections, each from its first row.
void takeEquitySection(In& in, const QString& section, const db::Recordset& rs) {
  // An empty section leaves its figures at their initial values. For section "5" liabilitiesFound
  // also stays false, which bsFormat2 reads as a reason to show the group tree.
  if (rs.Eof()) return;
  // Amounts come from section "3" and share counts from section "4". The column names are looked
  // up as text, so they have to match what the procedure returns for that section.
  if (section == QLatin1String("3")) {
    in.issuedAmount = rs.Money(QStringLiteral("IssuedAmount"));
    in.subscribedAmount = rs.Money(QStringLiteral("SubscribedAmount"));
    in.receivableAmount = rs.Money(QStringLiteral("ReceivableAmount"));
    in.treasuryAmount = rs.Money(QStringLiteral("TreasuryAmount"));
    in.retainedAmount = rs.Money(QStringLiteral("RetainedAmount"));
  } else if (section == QLatin1String("4")) {
    in.capitalStock = rs.Number(QStringLiteral("CapitalStock"));
    in.authorized = rs.Number(QStringLiteral("Authorized"));
    in.issued = rs.Number(QStringLiteral("Issued"));
    in.subscribed = rs.Number(QStringLiteral("Subscribed"));
    in.treasury = rs.Number(QStringLiteral("Treasury"));
    in.issuedLY = rs.Number(QStringLiteral("IssuedLY"));
    in.subscribedLY = rs.Number(QStringLiteral("SubscribedLY"));
  } else if (section == QLatin1String("5")) {
    in.liabilities = rs.Money(QStringLiteral("Liabilities"));
    in.liabilitiesFound = true;
  }
}

}  // namespace

std::span<const StatementReport> statementReports() { return kStatementReports; }

// The comparison is exact, including case. The pointer leads into the static table, so it stays
// valid and the caller must not free it.
const StatementReport* statementReport(const QString& entry) {
  for (const StatementReport& r : kStatementReports)
    if (entry == QLatin1String(r.entry)) return &r;
  return nullptr;
}

// Copies the globals once, so a run keeps the same month, company and address even if a setting
// changes while a dialog is open.
StatementInputs currentStatementInputs() {
  StatementInputs in;
  in.rptpdEnd = app::rptpdEnd;
  in.compareSwitch = app::sw_Compare;
  in.company = app::Company;
  in.address = app::Address1;
  in.profitLoss = app::ProfitLoss;
  return in;
}

void runStatement(const StatementReport& report) {
  const QString handler = QString::fromLatin1(report.handler);
  const QString entry = QString::fromLatin1(report.entry);
  // An error thrown at any step below, whether by the month check, a procedure or the report, ends
  // the run and is reported under this window and handler name.
  forms::RunHandler(QStringLiteral("frmGL"), handler, [&] {
    In in = currentStatementInputs();
    // Done before the question, so an invalid reporting month is refused before a dialog opens.
    if (report.reportingMonth) in.months = statementPeriods(in.rptpdEnd, in.compareSwitch, handler);
    // Nothing has been run or opened yet, so a cancelled question leaves no trace in the viewer.
    if (!askStatement(report, in, entry)) return;
    StatementRun run;
    {
      // The busy cursor lasts as long as this block, including when a return or an error leaves it
      // early.
      forms::Hourglass busy;
      // This entry asks nothing, so its PERIODS row is read here, for the reporting month worked
      // out above.
      if (entry == QLatin1String("mnuTBperBook")) readStatementMonth(in, in.months.P);
      if (report.first) {
        // The calls run one after another in list order, all before the build. Only the equity
        // procedure's rows are kept; the others are called for what they do in the database.
        for (const StatementCall& call : report.first(in)) {
          const db::Recordset rs = db::DBConnection().Call(call.first, call.second);
          if (call.first == QLatin1String("sp_BS_TORBA")) takeEquitySection(in, call.second.value(0).toString(), rs);
        }
      }
      // The inputs are complete from here on. An earlier build would give bsFormat2 its initial
      // figures instead of those just read.
      run = report.build(in);
      if (!run.print) return;
      const QString path = ui::ReportPath(run.file);
      if (run.named) {
        ui::ReportDictionary values;
        // The dictionary is filled by index from the two lists that byName kept in step.
        for (int i = 0; i < run.keys.size(); ++i) values.Add(run.keys[i], run.values.value(i));
        ui::OpenMainReport2(path, values);
      } else {
        ui::OpenMainReport(path, run.values);
      }
      // Comes after the main report is open, because the sub-report belongs to it. Of the builders
      // here, only bsFormat2 names one.
      if (!run.subReport.isEmpty()) ui::OpenSubReport(run.subReport, run.subValues);
      // A statement of a month whose year, or the year before, changed since
      // its year-end close says so on every page.
      if (report.reportingMonth)
        if (reports::Report* shown = ui::CurrentReport())
          shown->setNote(database::yearEndStatementNote(db::DBConnection(), in.months.P));
    }
    // Outside the block above, so the busy cursor is gone before the viewer appears. Rows that
    // returned early never get here.
    ui::ShowReportViewer(run.groupTree, run.caption, false, QString(), QString(), 100, false, {});
  });
}

}  // namespace orv::ledger::statements
