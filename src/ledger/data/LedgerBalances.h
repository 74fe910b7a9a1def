#pragma once
// The ledger's balances by period (GLBalance) and the one way GL is written.
//
// GLBalance holds, for each period from the ledger's first to its last and
// for every account and department with a GL row at or before it, the sums
// of its GL rows up to and including the period (Debit, Credit) and of the
// period's own rows (MonthDebit, MonthCredit). Every writer of GL replaces a
// whole slice of it, the rows of one BatchType and Period, and applies the
// difference to the slice's period and the later ones in its own
// transaction, for the pairs the slice holds.
#include <QString>
#include <QStringList>

#include "platform/db/Connection.h"

namespace orv::database {

// The month after / before a period ("202412" → "202501").
QString nextPeriod(const QString& period);
QString previousPeriod(const QString& period);

// Keeps every other writer of GL out until the caller's transaction ends
// (PostgreSQL: a transaction advisory lock; SQLite writes run one at a time).
void lockLedger(db::Connection& c);

// Takes the slice's rows out of the balances and deletes them from GL.
void removeLedgerSlice(db::Connection& c, const QString& batchType, const QString& period);
// Adds the slice's rows, just inserted into GL, to the balances.
void addLedgerSlice(db::Connection& c, const QString& batchType, const QString& period);
// The same in two steps, for a writer that proves the slice from its sums
// first: sumLedgerSlice sums the slice by account and department into the
// connection's table LedgerSliceSums (Code, Dept, D, C, and N, the pair's
// lines with an amount; lines without an account under Code ''), and
// addSummedLedgerSlice adds those sums to the balances.
void sumLedgerSlice(db::Connection& c, const QString& batchType, const QString& period);
void addSummedLedgerSlice(db::Connection& c, const QString& period);
// For a writer that sums the slice from the rows its own insert returns:
// emptyLedgerSliceSums leaves LedgerSliceSums empty for that insert, and
// analyzeLedgerSliceSums gives the planner its figures once it is filled.
void emptyLedgerSliceSums(db::Connection& c);
void analyzeLedgerSliceSums(db::Connection& c);

// The month of the balances that stands for a period: the latest on or
// before it (the balances of a month after the ledger's last are those of
// its last); "" before the ledger's first, where every balance is zero.
QString balanceMonthFor(db::Connection& c, const QString& period);

// Σ Debit − Σ Credit of the balances through the period (every pair); zero
// when the ledger balances.
qint64 ledgerDifferenceThrough(db::Connection& c, const QString& period);

// The first month of the fiscal year that holds the period: the FiscalYears
// row holding its first day when SYS.YearType is "FISCAL", else January.
QString fiscalYearStart(db::Connection& c, const QString& period);

// GLBalance against GL for each period from first to last: every pair's
// figures against the GROUP BY of GL, and each period's Σ Debit = Σ Credit.
// The differences, one text each; empty when the balances are sound.
QStringList checkLedger(db::Connection& c, const QString& first, const QString& last);

}  // namespace orv::database
