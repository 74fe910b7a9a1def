#pragma once
// Whether a year's year-end close and the balances forwarded from it still
// stand. A closing or a reopening of a month of a year whose year-end close
// has run changes what the close took into retained earnings and what was
// forwarded to the next year: from then on the year is told as changed,
// after the closing and on the statements of that year and the next, until
// Year-End Closing of the year and Forward Balances of the next are run
// again (the close first). A closing itself tests nothing and refuses
// nothing for it.
#include <QString>

#include "platform/db/Connection.h"

namespace orv::database {

// "The year-end close of <year> was run before this change: run Year-End
// Closing and Forward Balances again."
QString yearEndChangedMessage(const QString& year);

// The year (its number) a month belongs to: a calendar year, or the fiscal
// year holding it when SYS.YearType is "FISCAL".
QString ledgerYearOf(db::Connection& c, const QString& period);

// Called by the closing and the reopening of a month, in their transaction:
// marks the month's year as changed when its year-end close has run.
void noteClosedYearChanged(db::Connection& c, const QString& period);

// After a closing or reopening of the month: the message when the month's
// year is changed since its year-end close ("" when not).
QString yearEndChangedAfter(db::Connection& c, const QString& period);

// The line a statement of the month shows: the message of its year, else of
// the year before (whose forwarded balances it opens with); "" when both
// stand.
QString yearEndStatementNote(db::Connection& c, const QString& period);

}  // namespace orv::database
