#pragma once
#include <QString>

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
// Holds the monthly set of one book and period likewise.
void lockBegBalancePeriod(db::Connection& c, const QString& book, const QString& period);

struct BalanceTotals {
  Currency debit;
  Currency credit;
  bool balanced() const { return debit == credit; }
};
// What is stored: the year's entered set, and one book's set of a month.
BalanceTotals storedYearTotals(db::Connection& c, const QString& year);
BalanceTotals storedPeriodTotals(db::Connection& c, const QString& book, const QString& period);

}  // namespace orv::database
