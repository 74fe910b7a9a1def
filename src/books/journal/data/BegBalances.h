#pragma once
#include <QString>

#include "database/LoadedRecord.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"

// Beginning balances: the yearly set (BegBalance) and the monthly set of
// each book (BEGBALDT). A save replaces a whole set in one transaction; the
// locks below keep two saves of the same set apart, so that one whole set
// remains. SQLite's write transactions already run one at a time.
namespace orv::database {

// Four ASCII digits.
bool isFourDigitYear(const QString& year);

// Holds the yearly set of `year` until the caller's transaction ends
// (PostgreSQL: a transaction advisory lock).
void lockBegBalanceYear(db::Connection& c, const QString& year);
// Holds the choice of the first year kept (firstYearKept) until the
// caller's transaction ends: taken by every save of a yearly set and by the
// forwarding of balances, before the year itself is held.
void lockEnteredYears(db::Connection& c);

// The first year kept: the earliest year whose opening was entered as
// beginning balances by year; "" when no year's is. Its entered set is its
// opening (any earlier line adds to it); every later year's opening is
// forwarded, and only this year takes an entered set.
QString firstYearKept(db::Connection& c);

// Holds the monthly set of one book and period likewise.
void lockBegBalancePeriod(db::Connection& c, const QString& book, const QString& period);

// The lines of a set as a window loads them, what its save compares: the
// entered lines of a year, and one book's lines of a month.
RecordPlace begBalanceYearRecord(const QString& year);
RecordPlace begBalancePeriodRecord(const QString& book, const QString& period);

struct BalanceTotals {
  Currency debit;
  Currency credit;
  bool balanced() const { return debit == credit; }
};
// What is stored: the year's entered set, and one book's set of a month.
BalanceTotals storedYearTotals(db::Connection& c, const QString& year);
BalanceTotals storedPeriodTotals(db::Connection& c, const QString& book, const QString& period);

}  // namespace orv::database
