// The data of the reports the selection dialogs print themselves: the
// credit memos of a range of numbers, and the comparative departmental
// income and expenses of a year.
#include <QRegularExpression>
#include <algorithm>
#include <optional>

#include "database/ProcedureSets.h"
#include "platform/db/Connection.h"
#include "platform/db/Procedures.h"
#include "platform/runtime/Currency.h"

namespace orv::database {
namespace {

using db::arg;
using db::Connection;
using db::Params;
using db::Recordset;
using db::Row;

// The number of a credit memo "CM000123" as digits without leading zeros,
// or nullopt for a text that is no credit memo number.
std::optional<QString> creditMemoNumber(const QString& text) {
  static const QRegularExpression memo(QStringLiteral("^CM(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = memo.match(text.trimmed());
  if (!m.hasMatch()) return std::nullopt;
  QString digits = m.captured(1);
  while (digits.size() > 1 && digits.startsWith(u'0')) digits.remove(0, 1);
  return digits;
}

// Numbers without leading zeros, compared by value.
bool numberBefore(const QString& a, const QString& b) { return a.size() != b.size() ? a.size() < b.size() : a < b; }

// sp_Report_CreditMemo(from, to) → the credit memos of a range, one row
// each: Voucher, VoucherDate, VendorID, Payee, Reference (the voucher it
// credits), Particular, Amount (negative, as kept), Cancelled. When both
// ends are credit memo numbers the memos are chosen and ordered by the
// number after "CM", so that a range across CM999999 holds CM1000000;
// otherwise the range is compared as text, without regard to case.
Recordset spReportCreditMemo(Connection& c, const QVariantList& args) {
  const QString from = arg(args, 0).toString().trimmed();
  const QString to = arg(args, 1).toString().trimmed();
  const auto low = creditMemoNumber(from), high = creditMemoNumber(to);
  const Recordset memos = c.OpenRecordset(
      QStringLiteral("SELECT a.Voucher, a.VoucherDate, a.VendorID, COALESCE(NULLIF(a.Payee, ''), v.Company) AS Payee, "
                     "a.Reference, a.Particular, a.Amount, a.Cancelled "
                     "FROM AP a LEFT JOIN VEND v ON v.VendorID = a.VendorID WHERE a.Voucher LIKE 'CM%'"));
  struct Memo {
    QString key;
    Row row;
  };
  QList<Memo> chosen;
  for (const Row& row : memos.Rows()) {
    const QString voucher = row[0].toString();
    if (low && high) {
      const auto n = creditMemoNumber(voucher);
      if (n && !numberBefore(*n, *low) && !numberBefore(*high, *n)) chosen << Memo{*n, row};
    } else if (voucher.compare(from, Qt::CaseInsensitive) >= 0 && voucher.compare(to, Qt::CaseInsensitive) <= 0) {
      chosen << Memo{voucher.toUpper(), row};
    }
  }
  const bool byNumber = low && high;
  std::sort(chosen.begin(), chosen.end(), [byNumber](const Memo& a, const Memo& b) {
    return byNumber ? numberBefore(a.key, b.key) : a.key < b.key;
  });
  QVector<Row> rows;
  for (const Memo& m : chosen) rows << m.row;
  return Recordset(memos.FieldNames(), rows);
}

// The periods of a year to its period "yyyyMM": from its January on; none
// for a text that is no period.
std::optional<std::pair<QString, QString>> yearTo(const QString& period) {
  static const QRegularExpression six(QStringLiteral("^\\d{6}$"));
  const QString p = period.trimmed();
  if (!six.match(p).hasMatch()) return std::nullopt;
  return std::pair{p.left(4) + QStringLiteral("01"), p};
}

// sp_Report_CompDeptRevenueExpense(period, period a year before) → one row
// per department of the ledger, then one total row (IsTotal 1): Dept,
// DeptName, Revenue, Expenses, Net for the year to the first period and
// LYRevenue, LYExpenses, LYNet for the year to the second. Revenue is the
// credit balance of the income accounts (type IN), expenses the debit
// balance of the expense accounts (type EX), net their difference; amounts
// in ten-thousandths, as money columns.
Recordset spReportCompDeptRevenueExpense(Connection& c, const QVariantList& args) {
  const auto year = yearTo(arg(args, 0).toString());
  const auto before = yearTo(arg(args, 1).toString());
  const QStringList names{QStringLiteral("Dept"),      QStringLiteral("DeptName"),   QStringLiteral("Revenue"),
                          QStringLiteral("Expenses"),  QStringLiteral("Net"),        QStringLiteral("LYRevenue"),
                          QStringLiteral("LYExpenses"), QStringLiteral("LYNet"),     QStringLiteral("IsTotal")};
  // A year that is no period selects nothing: its bounds cross.
  const std::pair<QString, QString> none{QStringLiteral("1"), QStringLiteral("0")};
  const auto [y1, y2] = year.value_or(none);
  const auto [p1, p2] = before.value_or(none);
  const Recordset sums = c.OpenRecordset(
      QStringLiteral(
          "SELECT g.Dept, MAX(d.Description) AS DeptName, "
          "CAST(SUM(CASE WHEN a.Type = 'IN' AND g.Period >= ? AND g.Period <= ? THEN g.Credit - g.Debit ELSE 0 END) AS bigint), "
          "CAST(SUM(CASE WHEN a.Type = 'EX' AND g.Period >= ? AND g.Period <= ? THEN g.Debit - g.Credit ELSE 0 END) AS bigint), "
          "CAST(SUM(CASE WHEN a.Type = 'IN' AND g.Period >= ? AND g.Period <= ? THEN g.Credit - g.Debit ELSE 0 END) AS bigint), "
          "CAST(SUM(CASE WHEN a.Type = 'EX' AND g.Period >= ? AND g.Period <= ? THEN g.Debit - g.Credit ELSE 0 END) AS bigint) "
          "FROM GL g JOIN ACCTCODE a ON a.Code = g.Code LEFT JOIN CSTCTR d ON d.CstCtr = g.Dept "
          "WHERE a.Type IN ('IN', 'EX') AND g.BatchType <> 'YC' "
          "AND ((g.Period >= ? AND g.Period <= ?) OR (g.Period >= ? AND g.Period <= ?)) "
          "GROUP BY g.Dept ORDER BY g.Dept"),
      Params{y1, y2, y1, y2, p1, p2, p1, p2, y1, y2, p1, p2});
  QVector<Row> rows;
  Currency total[4];
  auto row = [](const QVariant& dept, const QVariant& name, const Currency (&v)[4], int isTotal) {
    return Row{dept, name, v[0].raw(), v[1].raw(), (v[0] - v[1]).raw(), v[2].raw(), v[3].raw(), (v[2] - v[3]).raw(),
               isTotal};
  };
  for (const Row& r : sums.Rows()) {
    Currency v[4];
    for (int i = 0; i < 4; ++i) {
      v[i] = Currency::fromVariant(r[2 + i], true);
      total[i] += v[i];
    }
    const QString dept = r[0].toString();
    const QString name = r[1].isNull() ? (dept.isEmpty() ? QStringLiteral("No department") : QString()) : r[1].toString();
    rows << row(dept, name, v, 0);
  }
  rows << row(QString(), QStringLiteral("All departments"), total, 1);
  return Recordset(names, rows);
}

}  // namespace

void registerDialogsProcedures() {
  db::ProcedureRegistry::add(QStringLiteral("sp_Report_CreditMemo"), spReportCreditMemo);
  db::ProcedureRegistry::add(QStringLiteral("sp_Report_CompDeptRevenueExpense"), spReportCompDeptRevenueExpense);
}

}  // namespace orv::database
