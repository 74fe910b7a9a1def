#pragma once
// Whether the year's steps still stand. A year-end close rests on the lines
// of its year; a year's forwarded opening rests on every line before the
// year (the closes of the years before included). A writer into a month of
// a year (a closing, a reopening, the posting of beginning balances) marks
// the close of that year due again when it has run, and the forwarding of
// every later year that has run; a close run again that moved retained
// earnings marks the later forwardings too. From then on the change is told,
// after the closing and on the statements, naming the steps to run in
// their order, until each has run again. A writer tests nothing and refuses
// nothing for it.
#include <QList>
#include <QString>

#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"

namespace orv::database {

// One step due: the year-end close of a year, or its forwarding.
struct YearStep {
  QString year;
  bool close = false;
};

// Every step due, in the order to run them: the close of a year before the
// forwarding of the next.
QList<YearStep> yearStepsDue(db::Connection& c);

// "The year-end steps were run before this change: run Year-End Closing of
// 2026 again." or "…: run again, in this order, Year-End Closing of 2026,
// Forward Balances of 2027 and Forward Balances of 2028."; "" for none.
QString yearStepsMessage(const QList<YearStep>& steps);

// The year (its number) a month belongs to: a calendar year, or the fiscal
// year holding it when SYS.YearType is "FISCAL".
QString ledgerYearOf(db::Connection& c, const QString& period);

// Called by every writer into a month of the ledger, in its transaction:
// marks what rests on the month's year as due (see above).
void noteClosedYearChanged(db::Connection& c, const QString& period);

// After a writer into the month: the message naming every step due when a
// step resting on the month is ("" when none is).
QString yearEndChangedAfter(db::Connection& c, const QString& period);

// The line a statement of the month shows: the message naming every step
// due when the close or the forwarding of the month's year is due, or the
// close of the year before (whose closing it opens with); "" when they
// stand. A change before a year whose opening was forwarded marks that
// forwarding, so the year is told however far back the change lies.
QString yearEndStatementNote(db::Connection& c, const QString& period);

// The last month of a year ("yyyyMM"): December, or the fiscal year's
// twelfth month when SYS.YearType is "FISCAL".
QString ledgerYearLastMonth(db::Connection& c, const QString& year);

// Whether the financial report preparation of a month stands as the ledger
// stands now: its figures are those a preparation would write, the month's
// year-end close left out or taken in (so a close run since does not count
// as a change).
bool financeIsPrepared(db::Connection& c, const QString& month);

// What the year's steps moved: the year-end close's net on the
// retained-earnings account (credit positive, a net income), and the
// forwarded opening's debits (equal to its credits).
Currency yearCloseNet(db::Connection& c, const QString& year, const QString& retainedEarnings);
Currency yearForwardedTotal(db::Connection& c, const QString& year);

}  // namespace orv::database
