// The demo's months: those of the previous, current and next year.
#include "masters/calendar/data/CalendarData.h"
#include "platform/runtime/DateText.h"

namespace orv::database::demo {

void fillPeriods(db::Connection& c, const QDate& today) {
  db::Statement insert(c, QStringLiteral("INSERT INTO PERIODS (Period, PD_Start, PD_END) VALUES (?, ?, ?)"));
  for (int year = today.year() - 1; year <= today.year() + 1; ++year)
    for (int month = 1; month <= 12; ++month) {
      const QDate start(year, month, 1);
      insert.Execute(db::Params{dates::period(start), start, start.addMonths(1).addDays(-1)});
    }
}

}  // namespace orv::database::demo
