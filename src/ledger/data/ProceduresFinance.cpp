// The preparation of the financial reports and the balance-sheet figures
// read from it.
//
// Rules:
// - The prepared month's rows of FinancialBalance are replaced as a whole:
//   one per account and department with a figure, debit-positive. The
//   opening is the fiscal year's forwarded rows (FB); the year to date runs
//   from the year's first month through the month (beginning balances and
//   the year-end close included, the forwarded rows not); the closing
//   balance is the opening plus the year to date. Everything is read from
//   the balances by period, never from GL's lines (save the small FB slice).
// - A ledger that does not balance through the month is refused.
#include "ledger/data/LedgerBalances.h"
#include "ledger/data/LedgerData.h"
#include "ledger/data/StatementRows.h"
#include "ledger/data/YearEnds.h"
#include "database/Periods.h"
#include "platform/db/Procedures.h"
#include "platform/runtime/Currency.h"

namespace orv::database {
namespace {

using db::arg;
using db::Connection;
using db::Params;
using db::Recordset;

// A setting of PARAMETERS: the client's row over the all-clients row.
QString financeParameter(Connection& c, const QString& code) {
  return c.Scalar(QStringLiteral("SELECT p.ParamValue FROM PARAMETERS p, SYS s WHERE p.Code = ? AND "
                                 "(p.Client = s.Client OR COALESCE(p.Client, '') = '') "
                                 "ORDER BY CASE WHEN COALESCE(p.Client, '') = '' THEN 1 ELSE 0 END"),
                  Params{code})
      .toString()
      .trimmed();
}

// Σ debit − credit by account type through the month, for its fiscal year
// (the forwarded balances included).
Recordset financeTotalsByType(Connection& c, const QString& period) {
  const QString hi = balanceMonthFor(c, period);
  const QString lo = balanceMonthFor(c, previousPeriod(fiscalYearStart(c, period)));
  return c.OpenRecordset(
      QStringLiteral("SELECT COALESCE(a.Type, '') AS Type, SUM(y.Amount) AS Amount FROM ("
                     "SELECT Code, Debit - Credit AS Amount FROM GLBalance WHERE Period = ? "
                     "UNION ALL SELECT Code, Credit - Debit FROM GLBalance WHERE Period = ?) y "
                     "LEFT JOIN ACCTCODE a ON a.Code = y.Code GROUP BY COALESCE(a.Type, '') ORDER BY 1"),
      Params{hi, lo});
}

// The month's figures as the preparation writes them: Code, Dept, GLGroup,
// Op, MD, MC, YD, YC, Closing, one row per account and department with a
// figure; with `leaveOutClose`, as they were before the month's year-end
// close.
QString preparedFigures(Connection& c, const QString& month, bool leaveOutClose, QVariantList& params) {
  const QString start = fiscalYearStart(c, month);
  params << month << month << balanceMonthFor(c, month) << balanceMonthFor(c, previousPeriod(start)) << start;
  QString close;
  if (leaveOutClose) {
    close = QStringLiteral("UNION ALL SELECT Code, Dept, 0, -Debit, -Credit, -Debit, -Credit FROM GL "
                           "WHERE BatchType = 'YC' AND Period = ? AND Code <> '' ");
    params << month;
  }
  return QStringLiteral(
             "SELECT x.Code AS Code, x.Dept AS Dept, a.GLGroup AS GLGroup, x.Op AS Op, x.MD AS MD, x.MC AS MC, "
             "x.YD AS YD, x.YC AS YC, x.Op + x.YD - x.YC AS Closing FROM ("
             "SELECT Code, Dept, SUM(op) AS Op, SUM(md) AS MD, SUM(mc) AS MC, SUM(yd) AS YD, SUM(yc) AS YC FROM ("
             "SELECT Code, Dept, 0 AS op, CASE WHEN Period = ? THEN MonthDebit ELSE 0 END AS md, "
             "CASE WHEN Period = ? THEN MonthCredit ELSE 0 END AS mc, Debit AS yd, Credit AS yc "
             "FROM GLBalance WHERE Period = ? "
             "UNION ALL SELECT Code, Dept, 0, 0, 0, -Debit, -Credit FROM GLBalance WHERE Period = ? "
             "UNION ALL SELECT Code, Dept, Debit - Credit, 0, 0, -Debit, -Credit FROM GL "
             "WHERE BatchType = 'FB' AND Period = ? AND Code <> '' %1) y GROUP BY Code, Dept) x "
             "LEFT JOIN ACCTCODE a ON a.Code = x.Code "
             "WHERE x.Op <> 0 OR x.MD <> 0 OR x.MC <> 0 OR x.YD <> 0 OR x.YC <> 0")
      .arg(close);
}

// sp_PrepareFinance(month): the month's figures for the statements.
Recordset spPrepareFinance(Connection& c, const QVariantList& args) {
  const char* self = "sp_PrepareFinance";
  const QString month = ledgerPeriodArg(self, args, 0);
  lockLedger(c);
  const qint64 diff = ledgerDifferenceThrough(c, month);
  if (diff != 0)
    refuse(self, QStringLiteral("The ledger does not balance through %1 (difference %2).")
                     .arg(month, Currency::fromRaw(diff).toString()));
  c.Execute(QStringLiteral("DELETE FROM FinancialBalance WHERE Period = ?"), Params{month});
  QVariantList params{month};
  const QString figures = preparedFigures(c, month, false, params);
  c.Execute(QStringLiteral("INSERT INTO FinancialBalance (Period, Code, Dept, GLGroup, OpeningBalance, MonthDebit, "
                           "MonthCredit, YTDDebit, YTDCredit, ClosingBalance) "
                           "SELECT ?, p.Code, p.Dept, p.GLGroup, p.Op, p.MD, p.MC, p.YD, p.YC, p.Closing FROM (") +
                figures + QStringLiteral(") p"),
            Params(params));
  return {};
}

// sp_BSTotals() → Type, Amount: the prepared reporting period's closing
// balances by account type.
Recordset spBSTotals(Connection& c, const QVariantList&) {
  return c.OpenRecordset(
      QStringLiteral("SELECT COALESCE(a.Type, '') AS Type, SUM(f.ClosingBalance) AS Amount FROM FinancialBalance f "
                     "LEFT JOIN ACCTCODE a ON a.Code = f.Code WHERE f.Period = (SELECT rptpdEnd FROM SYS) "
                     "GROUP BY COALESCE(a.Type, '') ORDER BY 1"));
}

// sp_BSLYTotals(period) → Type, Amount: the same at the end of that month,
// from the balances.
Recordset spBSLYTotals(Connection& c, const QVariantList& args) {
  return financeTotalsByType(c, ledgerPeriodArg("sp_BSLYTotals", args, 0));
}

// sp_BS_TORBA(section[, month]): one row of the balance sheet's equity
// figures for the month (the reporting month of SYS when none is given),
// zeros where nothing is on file. "3": the equity accounts named by the
// settings and the retained earnings (with the year's net income to date),
// "5": the liabilities, all credit-positive and live, as the balance sheet
// reads them (year to date, pre-closing); "4": the month's year's EQUITY row
// with the issued and subscribed shares of the year before, as plain
// numbers.
Recordset spBSTORBA(Connection& c, const QVariantList& args) {
  const char* self = "sp_BS_TORBA";
  const QString section = codeArg(args, 0);
  const QString asked = codeArg(args, 1);
  const QString period =
      asked.isEmpty() ? c.Scalar(QStringLiteral("SELECT rptpdEnd FROM SYS")).toString().trimmed() : ledgerPeriodArg(self, args, 1);
  if (section == QLatin1String("3") || section == QLatin1String("5")) {
    StatementRows rows;
    addYearToDate(c, rows, 1, period);
    if (rows.selects.isEmpty()) rows.add(QStringLiteral("SELECT '' AS Code, '' AS Dept, 1 AS K, 0 AS Dr, 0 AS Cr"), {});
    QStringList figures;
    QVariantList params;
    auto credit = [&](const QString& when, const QString& name) {
      figures << QStringLiteral("CAST(COALESCE(SUM(CASE WHEN %1 THEN x.Cr - x.Dr ELSE 0 END), 0) AS bigint) AS %2").arg(when, name);
    };
    if (section == QLatin1String("3")) {
      const struct {
        const char *setting, *name;
      } accounts[] = {{"EQUITYISSUEDCODE", "IssuedAmount"},
                      {"EQUITYSUBSCRIBEDCODE", "SubscribedAmount"},
                      {"EQUITYRECEIVABLECODE", "ReceivableAmount"},
                      {"EQUITYTREASURYCODE", "TreasuryAmount"}};
      for (const auto& a : accounts) {
        const QString code = financeParameter(c, QString::fromLatin1(a.setting));
        credit(QStringLiteral("? <> '' AND x.Code = ?"), QString::fromLatin1(a.name));
        params << code << code;
      }
      const QString retained = c.Scalar(QStringLiteral("SELECT RetainedEarning FROM SYS")).toString().trimmed();
      credit(QStringLiteral("? <> '' AND (x.Code = ? OR a.Type IN ('IN', 'EX'))"), QStringLiteral("RetainedAmount"));
      params << retained << retained;
    } else {
      credit(QStringLiteral("a.Type = 'LI'"), QStringLiteral("Liabilities"));
    }
    return c.OpenRecordset(QStringLiteral("SELECT %1 FROM (%2) x LEFT JOIN ACCTCODE a ON a.Code = x.Code")
                               .arg(figures.join(QStringLiteral(", ")), rows.byAccount()),
                           Params(params + rows.params));
  }
  if (section == QLatin1String("4")) {
    const QString year = period.left(4);
    const QString before = QString::number(year.toInt() - 1);
    // EQUITY keeps the par value and the share counts in ten-thousandths;
    // the section hands them as the numbers they are (par 100, 50,000 shares).
    const QStringList names = {QStringLiteral("CapitalStock"), QStringLiteral("Authorized"),
                               QStringLiteral("Issued"),       QStringLiteral("Subscribed"),
                               QStringLiteral("Treasury"),     QStringLiteral("IssuedLY"),
                               QStringLiteral("SubscribedLY")};
    const Recordset stored = c.OpenRecordset(
        QStringLiteral("SELECT e.CapitalStock, e.Authorized, e.Issued, e.Subscribed, e.Treasury, l.Issued, "
                       "l.Subscribed FROM SYS s LEFT JOIN EQUITY e ON e.ReportYear = ? "
                       "LEFT JOIN EQUITY l ON l.ReportYear = ?"),
        Params{year, before});
    db::Row figures;
    for (int i = 0; i < int(names.size()); ++i) figures << (stored.Eof() ? 0.0 : stored.Money(i).toDouble());
    return Recordset(names, {figures});
  }
  refuse(self, QStringLiteral("Section %1 is not one of 3, 4 and 5.").arg(quoted(section)));
}

}  // namespace

bool financeIsPrepared(Connection& c, const QString& month) {
  for (const bool leaveOutClose : {false, true}) {
    QVariantList params;
    const QString figures = preparedFigures(c, month, leaveOutClose, params);
    const QString stored = QStringLiteral("SELECT Code, Dept, OpeningBalance, MonthDebit, MonthCredit, YTDDebit, "
                                          "YTDCredit FROM FinancialBalance WHERE Period = ?");
    const QString computed = QStringLiteral("SELECT p.Code, p.Dept, p.Op, p.MD, p.MC, p.YD, p.YC FROM (") + figures +
                             QStringLiteral(") p");
    QVariantList all = params;
    all << month << month << params;
    const qint64 differing =
        c.Scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT * FROM (%1 EXCEPT %2) d1 UNION ALL "
                                "SELECT * FROM (%2 EXCEPT %1) d2) d")
                     .arg(computed, stored),
                 Params(all))
            .toLongLong();
    if (differing == 0) return true;
  }
  return false;
}

void registerFinanceProcedures() {
  db::ProcedureRegistry::add(QStringLiteral("sp_PrepareFinance"), spPrepareFinance);
  db::ProcedureRegistry::add(QStringLiteral("sp_BSTotals"), spBSTotals);
  db::ProcedureRegistry::add(QStringLiteral("sp_BSLYTotals"), spBSLYTotals);
  db::ProcedureRegistry::add(QStringLiteral("sp_BS_TORBA"), spBSTORBA);
}

}  // namespace orv::database
