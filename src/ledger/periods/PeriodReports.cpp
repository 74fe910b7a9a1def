#include "ledger/periods/PeriodReports.h"

#include <QList>

namespace orv::ledger::periods {
namespace {

// The members, in option order.
const QList<PeriodReport>& periodReportMembers() {
  static const QList<PeriodReport> members = {};
  return members;
}

}  // namespace

const PeriodReport* findPeriodReport(qint16 option, qint16 subOption) {
  for (const PeriodReport& r : periodReportMembers())
    if (r.option == option && (r.subOption < 0 || r.subOption == subOption)) return &r;
  return nullptr;
}

}  // namespace orv::ledger::periods
