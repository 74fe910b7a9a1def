#pragma once
// The reports of one month the period dialog prints: one member per option
// (and, for option 8, sub-option), each a row of one table run by one
// function. A row gives the procedure's name (where its errors are told),
// how its file is chosen, what runs first, its values in order (or by
// name), the values of its sub-report, its caption and whether the viewer
// shows the group tree. An option that is neither one of the dialog's own
// steps nor a member does nothing.
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <QtGlobal>

namespace orv::ledger::periods {

class frmEntPeriod;

// The values the members pass, computed once per run.
enum class PeriodValue {
  Company,
  Address1,
  APAcct,
  VATCode,
  VATPattern,         // VATCode + "%"
  WTax,
  EWTax,
  ApprovedBy,
  SelectedPeriod,
  StartPage,          // 1 (a number) for a blank page field, else its text as "0"
  MonthText,          // "For the month of " + "MMMM, yyyy"
  TaxMonthText,       // "For the Month of " + "MMMM yyyy"
  ShortMonthText,     // "For " + "MMMM yyyy"
  AsOfMonthText,      // "As of " + "MMMM yyyy"
  AsOfDateText,       // "As of " + "MMMM dd, yyyy"
  PeriodEndingText,   // "For the Period Ending " + "MMMM dd, yyyy"
  CheckMonthText,     // "For the month of " + "MMMM yyyy"
  MonthAlone,         // "MMMM, yyyy"
  ShortDateText,      // "FOR " + the last day as "MM/dd/yyyy"
  PeriodStartIso,     // "yyyy-MM-dd"
  PeriodEndIso,
  PageNumber,         // the page field read as a number (0 when blank)
  Entity,             // the entity field as it stands (payee or group code)
  EntityTrimmed,
  PayableType,        // "ALL", "TRADE" or "NON-TRADE"
  TIN,                // tbBIRRegistration.TIN, "" when no row
  Literal,
};

struct PeriodArg {
  PeriodValue value;
  const char* text = "";  // the literal, or the key of a value passed by name
};

enum class PeriodFile {
  Fixed,        // file
  ReportVAT,    // the setting ReportVAT
  APSheet,      // ReportAPDetailed.rpt, or ReportAPDetailed_Sheet_<n>.rpt
  CDSheet,      // ReportCDDetailed<n>.rpt
  ARSheet,      // "ARDetailed" + the trimmed page + ".rpt"
  SLChoice,     // APSchedSL_Period.rpt when "For the Month" is ticked, else APSchedSL_Ver2.rpt
  GroupType,    // GLGrpSchedule_BS.rpt for a balance-sheet group, else GLGrpSchedule_IS.rpt
};

enum class PeriodRunFirst { None, APBook, CDBook, CheckList };

struct PeriodReport {
  qint16 option;
  qint16 subOption;  // -1: any
  const char* procedure;
  PeriodFile rule;
  const char* file;
  PeriodRunFirst runFirst;
  const char* kind;  // the check list's kind
  bool byName;       // values by name (OpenMainReport2)
  QList<PeriodArg> values;
  QList<PeriodArg> subValues;  // the sub-report "Invoice"
  const char* caption;
  bool groupTree;
  bool skipBlankEntity;  // prints nothing while the entity field is blank
};

// The member of an option, or none. The detailed receivables book (96) has
// two members, chosen by the client.
const PeriodReport* findPeriodReport(qint16 option, qint16 subOption, const QString& client);
// Every member, in option order.
const QList<PeriodReport>& periodReports();

// What the members share, from the dialog's fields and the picked month.
struct PeriodReportInput {
  QString selectedPeriod;  // "yyyyMM"
  QString entity;          // txtEntity
  QString page;            // txtPage
  bool forTheMonth = false;
  int trade = 0;
};

// The value of one argument for the month (TIN read on the program's
// connection).
QVariant periodReportValue(const PeriodArg& arg, const PeriodReportInput& in);
// The report file a member opens for the input (the name only, before
// ReportPath).
QString periodReportFile(const PeriodReport& r, const PeriodReportInput& in);
// Runs the member: its first call, the file, the values, the viewer.
void runPeriodReport(const PeriodReport& r, const PeriodReportInput& in);

}  // namespace orv::ledger::periods
