#pragma once
// The statements, trial balances and ledger reports of the general-ledger
// window, one row each: what the entry asks, what runs first, and the file,
// values, caption and group tree its report gets. One runner prints any row.
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <span>

#include "ledger/statements/StatementPeriods.h"
#include "platform/runtime/Currency.h"

namespace orv::ledger::statements {

// What an entry asks before it prints; a cancelled question prints nothing.
enum class StatementAsk {
  Nothing,
  PeriodRange,    // two months, starting at the reporting month
  YearRange,      // two years, starting at the reporting month's year
  AccountRange,   // two months, an account and a cost center
  GLGroup,        // a GL group from its pick list
  CostCenter,     // a department from its pick list
  Month,          // a month; its PERIODS row is read
  Dates,          // two dates, from the window's stored GL period
  Year,           // a year
};

// What a run works from: the settings, the reporting month and what the
// entry asked and read.
struct StatementInputs {
  QString rptpdEnd, compareSwitch, company, address, profitLoss;
  StatementPeriods months;  // of rptpdEnd, for the entries printing the reporting month
  QStringList answers;      // the dialog's values in its order
  QString pickedDescription;  // the GL group's description
  bool periodFound = false;   // the PERIODS row of the month (or of P) exists
  QDate periodStart, periodEnd;
  // The equity figures of sp_BS_TORBA's sections "3", "4", "5".
  Currency issuedAmount, subscribedAmount, receivableAmount, treasuryAmount, retainedAmount, liabilities;
  double capitalStock = 0, authorized = 0, issued = 0, subscribed = 0, treasury = 0, issuedLY = 0, subscribedLY = 0;
  bool liabilitiesFound = false;
};

// A report as the viewer gets it.
struct StatementRun {
  QString file, caption;
  bool named = false;  // values by name (keys) rather than by position
  QStringList keys;
  QVariantList values;
  bool groupTree = false;
  QString subReport;  // a sub-report given values by position ("" none)
  QVariantList subValues;
  bool print = true;  // false: nothing is printed, no message
};

// A procedure run before the report opens, and its arguments.
using StatementCall = QPair<QString, QVariantList>;

struct StatementReport {
  const char* entry;    // the window's entry ("mnuBSOriginal")
  const char* handler;  // the procedure the error box names
  StatementAsk ask;
  bool reportingMonth;  // prints for rptpdEnd, refused when it is not a month
  StatementRun (*build)(const StatementInputs&);
  QList<StatementCall> (*first)(const StatementInputs&) = nullptr;
};

std::span<const StatementReport> statementReports();
// The row of an entry; nullptr when none.
const StatementReport* statementReport(const QString& entry);

// The reporting month's inputs from the globals (not yet asked or read).
StatementInputs currentStatementInputs();

// Asks, reads, runs what runs first and shows the report, all under the
// row's handler: an error shows the error box and the window stays.
void runStatement(const StatementReport& report);

}  // namespace orv::ledger::statements
