#pragma once
// The rows the live statements sum: an account's balance through a month,
// year to date and pre-closing, and a month's own movement, read from the
// balances by period less the year's closing lines.
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "platform/db/Connection.h"

namespace orv::database {

// A part of a statement's UNION: rows (Code, Dept, K, Dr, Cr) whose sums
// give one figure of each pair, K telling the figures apart.
struct StatementRows {
  QStringList selects;
  QVariantList params;

  void add(const QString& sql, const QVariantList& values) {
    selects << sql;
    params << values;
  }
  QString sql() const { return selects.join(QStringLiteral(" UNION ALL ")); }
  // The rows summed by account and figure first (Dept left out), so that
  // what joins and groups them after reads one row an account, not one a
  // department and source.
  QString byAccount() const {
    return QStringLiteral("SELECT u.Code AS Code, u.K AS K, SUM(u.Dr) AS Dr, SUM(u.Cr) AS Cr FROM (%1) u GROUP BY u.Code, u.K")
        .arg(sql());
  }
};

// The month of the balances that stands for the parameter's month, in SQL.
extern const QString kStatementBalanceMonth;

// The balance through the month, year to date (the fiscal year's forwarded
// rows included), pre-closing, as figure k. Nothing for a month that is no
// period.
void addYearToDate(db::Connection& c, StatementRows& rows, int k, const QString& month);
// The month's own movement, pre-closing, as figure k.
void addMonth(StatementRows& rows, int k, const QString& month);
// The month's forwarded rows (FB) taken out of figure k.
void removeForwarded(StatementRows& rows, int k, const QString& month);

}  // namespace orv::database
