// The balances by period beside GL: applied by slice, checked against GL.
#include "ledger/data/LedgerBalances.h"

#include <QDate>

#include "platform/runtime/Currency.h"

namespace orv::database {
namespace {

using db::Params;

// The advisory lock key of the ledger's writers ("orvanta.ledger").
constexpr qint64 kLedgerBalanceLockKey = 0x6f72766c6564676cLL;

QString ledgerBalanceLast(db::Connection& c) {
  return c.Scalar(QStringLiteral("SELECT MAX(Period) FROM GLBalance")).toString();
}

// The slice's sums by account and department, into a table of the
// connection's own (LedgerSliceSums), read once by the statements below. The
// slice's rows were written in this transaction, so the planner knows nothing
// of them; the small table's own statistics (PostgreSQL) let it join the
// balances by their index rather than guess. The lines without an account
// get a row too (the closing's proofs read them; the balances never take
// them), and N counts each pair's lines with an amount.
void fillLedgerSliceSums(db::Connection& c, const QString& batchType, const QString& period) {
  emptyLedgerSliceSums(c);
  // SQLite would read the slice through (Period, Code, Dept) to spare the
  // grouping a sort, i.e. every book's rows of the month; through (BatchType,
  // Period) it reads the slice alone and sorts its few thousand groups.
  c.Execute(QStringLiteral("INSERT INTO LedgerSliceSums (Code, Dept, D, C, N) SELECT Code, Dept, SUM(Debit), "
                           "SUM(Credit), SUM(CASE WHEN Debit <> 0 OR Credit <> 0 THEN 1 ELSE 0 END) "
                           "FROM GL%1 WHERE BatchType = ? AND Period = ? GROUP BY Code, Dept")
                .arg(c.isPostgres() ? QString() : QStringLiteral(" INDEXED BY ix_gl_batchtype_period")),
            Params{batchType, period});
  analyzeLedgerSliceSums(c);
}

// Adds sign × the sums in LedgerSliceSums to the balances of their pairs
// from the period on.
void applyLedgerSliceSums(db::Connection& c, const QString& period, int sign) {
  QString last = ledgerBalanceLast(c);
  if (sign > 0) {
    // Every pair carried forward to a new last month.
    if (!last.isEmpty() && last < period) {
      for (QString q = nextPeriod(last); q <= period; q = nextPeriod(q))
        c.Execute(QStringLiteral("INSERT INTO GLBalance (Period, Code, Dept, Debit, Credit, MonthDebit, MonthCredit) "
                                 "SELECT ?, Code, Dept, Debit, Credit, 0, 0 FROM GLBalance WHERE Period = ?"),
                  Params{q, previousPeriod(q)});
    }
    if (last.isEmpty() || last < period) last = period;
    // The slice's pairs get a row in every month from its period to the last;
    // a pair without one had nothing before, so it starts at zero.
    for (QString q = period; q <= last; q = nextPeriod(q))
      c.Execute(QStringLiteral("INSERT INTO GLBalance (Period, Code, Dept, Debit, Credit, MonthDebit, MonthCredit) "
                               "SELECT ?, Code, Dept, 0, 0, 0, 0 FROM LedgerSliceSums WHERE Code <> '' "
                               "ON CONFLICT (Period, Code, Dept) DO NOTHING"),
                Params{q});
  }
  c.Execute(QStringLiteral(
                "UPDATE GLBalance SET Debit = Debit + ? * s.D, Credit = Credit + ? * s.C, "
                "MonthDebit = MonthDebit + CASE WHEN GLBalance.Period = ? THEN ? * s.D ELSE 0 END, "
                "MonthCredit = MonthCredit + CASE WHEN GLBalance.Period = ? THEN ? * s.C ELSE 0 END "
                "FROM LedgerSliceSums s "
                "WHERE GLBalance.Code = s.Code AND GLBalance.Dept = s.Dept AND GLBalance.Period >= ? AND s.Code <> ''"),
            Params{sign, sign, period, sign, period, sign, period});
}

// Adds sign × the slice's sums to the balances of its pairs from its period on.
void applyLedgerSlice(db::Connection& c, const QString& batchType, const QString& period, int sign) {
  const QString last = ledgerBalanceLast(c);
  if (sign < 0 && (last.isEmpty() || last < period)) return;  // nothing to take out
  fillLedgerSliceSums(c, batchType, period);
  applyLedgerSliceSums(c, period, sign);
}

}  // namespace

QString nextPeriod(const QString& period) {
  int y = period.left(4).toInt(), m = period.mid(4, 2).toInt() + 1;
  if (m > 12) {
    m = 1;
    ++y;
  }
  return QStringLiteral("%1%2").arg(y, 4, 10, QChar(u'0')).arg(m, 2, 10, QChar(u'0'));
}

QString previousPeriod(const QString& period) {
  int y = period.left(4).toInt(), m = period.mid(4, 2).toInt() - 1;
  if (m < 1) {
    m = 12;
    --y;
  }
  return QStringLiteral("%1%2").arg(y, 4, 10, QChar(u'0')).arg(m, 2, 10, QChar(u'0'));
}

void lockLedger(db::Connection& c) {
  if (c.isPostgres()) c.Execute(QStringLiteral("SELECT pg_advisory_xact_lock(?)"), Params{kLedgerBalanceLockKey});
}

void removeLedgerSlice(db::Connection& c, const QString& batchType, const QString& period) {
  // A first closing finds nothing to take out: its sums would still read the
  // month's rows of every other book.
  if (!c.Scalar(QStringLiteral("SELECT 1 FROM GL WHERE BatchType = ? AND Period = ? LIMIT 1"),
                Params{batchType, period})
           .isValid())
    return;
  applyLedgerSlice(c, batchType, period, -1);
  c.Execute(QStringLiteral("DELETE FROM GL WHERE BatchType = ? AND Period = ?"), Params{batchType, period});
}

void addLedgerSlice(db::Connection& c, const QString& batchType, const QString& period) {
  applyLedgerSlice(c, batchType, period, 1);
}

void emptyLedgerSliceSums(db::Connection& c) {
  c.Execute(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS LedgerSliceSums AS "
                           "SELECT Code, Dept, Debit AS D, Credit AS C, SeqNo AS N FROM GL WHERE 1 = 0"));
  c.Execute(QStringLiteral("DELETE FROM LedgerSliceSums"));
}

void analyzeLedgerSliceSums(db::Connection& c) {
  if (c.isPostgres()) c.Execute(QStringLiteral("ANALYZE LedgerSliceSums"));
}

void sumLedgerSlice(db::Connection& c, const QString& batchType, const QString& period) {
  fillLedgerSliceSums(c, batchType, period);
}

void addSummedLedgerSlice(db::Connection& c, const QString& period) { applyLedgerSliceSums(c, period, 1); }

QString balanceMonthFor(db::Connection& c, const QString& period) {
  const QString first = c.Scalar(QStringLiteral("SELECT MIN(Period) FROM GLBalance")).toString();
  const QString last = ledgerBalanceLast(c);
  if (first.isEmpty() || period < first) return QString();
  return period > last ? last : period;
}

qint64 ledgerDifferenceThrough(db::Connection& c, const QString& period) {
  return c.Scalar(QStringLiteral("SELECT COALESCE(SUM(Debit) - SUM(Credit), 0) FROM GLBalance WHERE Period = ?"),
                  Params{balanceMonthFor(c, period)})
      .toLongLong();
}

QString fiscalYearStart(db::Connection& c, const QString& period) {
  const QString type = c.Scalar(QStringLiteral("SELECT YearType FROM SYS")).toString().trimmed();
  if (type.compare(QLatin1String("FISCAL"), Qt::CaseInsensitive) == 0) {
    const QDate day(period.left(4).toInt(), period.mid(4, 2).toInt(), 1);
    const QVariant start = c.Scalar(
        QStringLiteral("SELECT StartDate FROM FiscalYears WHERE StartDate <= ? AND EndDate >= ? ORDER BY StartDate"),
        Params{day, day});
    if (start.isValid() && !start.isNull()) {
      const QDate d = start.toDate();
      if (d.isValid()) return d.toString(QStringLiteral("yyyyMM"));
    }
  }
  return period.left(4) + QStringLiteral("01");
}

QStringList checkLedger(db::Connection& c, const QString& first, const QString& last) {
  QStringList out;
  // Months after the ledger's last hold no rows of their own.
  const QString end = c.Scalar(QStringLiteral("SELECT MAX(p) FROM (SELECT MAX(Period) AS p FROM GL WHERE Code <> '' "
                                              "UNION ALL SELECT MAX(Period) FROM GLBalance) x"))
                          .toString();
  for (QString q = first; q <= last && q <= end; q = nextPeriod(q)) {
    for (db::Recordset r = c.OpenRecordset(
             QStringLiteral(
                 "SELECT Code, Dept, SUM(bd) AS bd, SUM(bc) AS bc, SUM(bmd) AS bmd, SUM(bmc) AS bmc, SUM(gd) AS gd, "
                 "SUM(gc) AS gc, SUM(gmd) AS gmd, SUM(gmc) AS gmc FROM ("
                 "SELECT Code, Dept, Debit AS bd, Credit AS bc, MonthDebit AS bmd, MonthCredit AS bmc, 0 AS gd, "
                 "0 AS gc, 0 AS gmd, 0 AS gmc FROM GLBalance WHERE Period = ? "
                 "UNION ALL SELECT Code, Dept, 0, 0, 0, 0, Debit, Credit, CASE WHEN Period = ? THEN Debit ELSE 0 END, "
                 "CASE WHEN Period = ? THEN Credit ELSE 0 END FROM GL WHERE Period <= ? AND Code <> '') x "
                 "GROUP BY Code, Dept HAVING SUM(bd) <> SUM(gd) OR SUM(bc) <> SUM(gc) OR SUM(bmd) <> SUM(gmd) "
                 "OR SUM(bmc) <> SUM(gmc) ORDER BY Code, Dept"),
             Params{q, q, q, q});
         !r.Eof(); r.MoveNext()) {
      auto m = [&](const char* f) { return Currency::fromRaw(r.Int(QString::fromLatin1(f))).toString(); };
      out << QStringLiteral("%1 %2/%3: balances Dr %4 Cr %5 (month %6/%7), GL Dr %8 Cr %9 (month %10/%11)")
                 .arg(q, r.Text(QStringLiteral("Code")), r.Text(QStringLiteral("Dept")), m("bd"), m("bc"), m("bmd"),
                      m("bmc"), m("gd"), m("gc"))
                 .arg(m("gmd"), m("gmc"));
    }
    const qint64 diff =
        c.Scalar(QStringLiteral("SELECT COALESCE(SUM(Debit) - SUM(Credit), 0) FROM GLBalance WHERE Period = ?"),
                 Params{q})
            .toLongLong();
    if (diff != 0)
      out << QStringLiteral("%1: the balances do not balance (difference %2)").arg(q, Currency::fromRaw(diff).toString());
  }
  return out;
}

}  // namespace orv::database
