#pragma once
// The reports of one month the period dialog prints: one member per option
// (and, for option 8, sub-option), each reading the dialog's fields through
// its read-only accessors and the month through app::SelectedPeriod. An
// option that is neither one of the dialog's own steps nor a member does
// nothing.
#include <QtGlobal>

namespace orv::ledger::periods {

class frmEntPeriod;

struct PeriodReport {
  qint16 option;
  qint16 subOption;  // -1: any
  void (*run)(const frmEntPeriod& dialog);
};

// The member of an option, or none.
const PeriodReport* findPeriodReport(qint16 option, qint16 subOption);

}  // namespace orv::ledger::periods
