/*
 * Builds the signed ledger SELECTs behind statement columns, each row tagged with its column
 * number K, so that summing Dr and Cr by K gives the movement of a month or of the year so far.
 */
#include "ledger/data/StatementRows.h"

#include "database/Periods.h"
#include "ledger/data/LedgerBalances.h"

namespace orv::database {

// With no balance month that early, MAX gives NULL and the comparison matches no row.
const QString kStatementBalanceMonth = QStringLiteral("(SELECT MAX(Period) FROM GLBalance WHERE Period <= ?)");

void addYearToDate(db::Connection& c, StatementRows& rows, int k, const QString& month) {
  if (!isValidPeriod(month)) return;
  const QString start = fiscalYearStart(c, month);
  const QString K = QString::number(k);
  rows.add(QStringLiteral("SELECT Code, Dept, %1 AS K, Debit AS Dr, Credit AS Cr FROM GLBalance WHERE Period = %2")
               .arg(K, kStatementBalanceMonth),
           {month});
  // Balances are cumulative: for 202403 in a calendar year, those through 202312 come off, leaving
  // January to March.
  rows.add(QStringLiteral("SELECT Code, Dept, %1 AS K, -Debit AS Dr, -Credit AS Cr FROM GLBalance WHERE Period = %2")
               .arg(K, kStatementBalanceMonth),
           {previousPeriod(start)});
  // The close's rows are in the balances too; left in, they would zero income and expense in the
  // year's last month.
  rows.add(QStringLiteral("SELECT Code, Dept, %1 AS K, -Debit AS Dr, -Credit AS Cr FROM GL WHERE BatchType = 'YC' AND Period >= ? "
                          "AND Period <= ? AND Code <> ''")
               .arg(K),
           {start, month});
}

void addMonth(StatementRows& rows, int k, const QString& month) {
  if (!isValidPeriod(month)) return;
  const QString K = QString::number(k);
  rows.add(QStringLiteral("SELECT Code, Dept, %1 AS K, MonthDebit AS Dr, MonthCredit AS Cr FROM GLBalance WHERE Period = ?").arg(K),
           {month});
  rows.add(QStringLiteral("SELECT Code, Dept, %1 AS K, -Debit AS Dr, -Credit AS Cr FROM GL WHERE BatchType = 'YC' AND Period = ? "
                          "AND Code <> ''")
               .arg(K),
           {month});
}

// Openings sit in the year's first month; other months add nothing here.
void removeForwarded(StatementRows& rows, int k, const QString& month) {
  if (!isValidPeriod(month)) return;
  rows.add(QStringLiteral("SELECT Code, Dept, %1 AS K, -Debit AS Dr, -Credit AS Cr FROM GL WHERE BatchType = 'FB' AND Period = ? "
                          "AND Code <> ''")
               .arg(k),
           {month});
}

}  // namespace orv::database
