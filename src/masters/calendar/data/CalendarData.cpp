// The registration of the data of masters/calendar: the cost centers', months' and fiscal years' saves
// and use checks, and the demo's months.
#include "masters/calendar/data/CalendarData.h"
#include "database/InUse.h"

namespace orv::data {

void register_masters_calendar() {
  database::registerCalendarProcedures();
  schema::Contribution steps{QStringLiteral("masters/calendar"), 600, 699, {}};
  schema::addSteps(std::move(steps));
  database::demo::addFill(10, database::demo::fillPeriods);
  database::UseList::contribute(QStringLiteral("period"), {
      {"AP voucher counter", "PERIODS", "Period", "APVoucher IS NOT NULL"},
  });
}

}  // namespace orv::data
