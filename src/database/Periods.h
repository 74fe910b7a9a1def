#pragma once
#include <QString>

#include "platform/db/Connection.h"

namespace orv::database {

// "Period «…» is not valid."
QString invalidPeriodMessage(const QString& period);

// Six ASCII digits with a month from 01 to 12.
bool isValidPeriod(const QString& period);

// "No period is set up for <Month yyyy>.": a month without its PERIODS row.
QString noPeriodMessage(const QString& period);
// Whether the month has its row in PERIODS.
bool isPeriodSetUp(db::Connection& c, const QString& period);

// Refuses a month without its row in PERIODS (noPeriodMessage): a document
// dated there could never be closed. An empty period is skipped. Every save
// of a dated document passes through it (requireOpenMonths, for the
// document's new month; the upload's posting of a day).
void requirePeriodSetUp(db::Connection& c, const QString& procedure, const QString& period);

// The one closed-month check of the data layer. Every procedure that writes
// a book document calls it, inside its transaction, with the document's old
// period (an edit) and its new one (requireOpenMonths, which also refuses a
// new month without its period); an empty period is skipped. A month of a
// book is closed once GL holds a row of that book (BatchType) and period.
// A closed month is refused with an AppError naming the book and the month,
// whose source is "Orvanta.database.<procedure>".
//
// On PostgreSQL the check first takes a shared transaction lock on (book,
// period); the month's closing takes the exclusive one (lockMonthForClosing),
// so a line is either saved before the closing reads the month or refused
// after it. On SQLite every write transaction already runs alone
// (BEGIN IMMEDIATE).
void requireOpenMonth(db::Connection& c, const QString& procedure, const QString& book, const QString& period);
void requireOpenMonths(db::Connection& c, const QString& procedure, const QString& book, const QString& oldPeriod,
                       const QString& newPeriod);

// "The <book> book is closed for <Month yyyy> (yyyyMM).": the one text every
// refusal of a closed month shows, from a date check or from a save.
QString closedMonthMessage(const QString& book, const QString& period);

// Whether the book's month is still open: no GL row of the book and period.
// Reads one index entry of GL (BatchType, Period); takes no lock.
bool isMonthOpen(db::Connection& c, const QString& book, const QString& period);

// For the month's closing: waits until no save of the book's month is in
// progress and keeps new ones out until the closing's transaction ends.
// PostgreSQL only; nothing to do on SQLite.
void lockMonthForClosing(db::Connection& c, const QString& book, const QString& period);

}  // namespace orv::database
