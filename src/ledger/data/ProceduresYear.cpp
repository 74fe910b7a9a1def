// The year's steps: the forwarded (opening) balances of a year and the
// year-end close into retained earnings.
//
// Rules:
// - A year runs from its first month (its FiscalYears row when SYS.YearType
//   is "FISCAL", else January) for twelve months.
// - Forwarded balances: a year's opening is, for every real account (AS, LI,
//   EQ) and department, the entered beginning balances of the first year
//   kept (when the year is that year or a later one) plus every ledger line
//   before the year, the year-end closes included and the earlier openings
//   ('FB') left out. So the first year kept opens on its entered balances,
//   to which a line of an earlier year only adds its year-end effect, and a
//   later year opens on the closing of the year before. The opening must
//   balance (an income or expense line of a year not closed leaves it out
//   of balance). It becomes the year's 'FB' rows of GL, in the year's first
//   month, and, for a year other than the first year kept, the year's 'FB'
//   rows of BegBalance by account; both replace the earlier ones.
// - Year-end close: every nominal account's (IN, EX) balance over the year
//   is reversed by a 'YC' row in the year's last month, one row nets the
//   difference into the retained-earnings account; a re-run replaces them.
// - Both hold the year (PostgreSQL: an advisory lock) and write GL through
//   the balances by period. A change is brought into the years after it by
//   running the steps again, in order; what is due is remembered
//   (YearEnds.h): a writer into a month of a year whose close has run marks
//   that close due (YearEndState.Changed), and every later year whose
//   forwarding has run is marked due (YearForwardState.Due); so does a close
//   run again that moved retained earnings. The close clears its own mark,
//   the forwarding its own.
#include <algorithm>

#include "books/journal/data/BegBalances.h"
#include "database/Periods.h"
#include "ledger/data/LedgerBalances.h"
#include "ledger/data/LedgerData.h"
#include "ledger/data/YearEnds.h"
#include "platform/db/Procedures.h"
#include "platform/runtime/Currency.h"

namespace orv::database {
namespace {

using db::arg;
using db::Connection;
using db::Params;
using db::Recordset;

constexpr qint32 kLedgerYearLockKey = 0x6f727679;  // "orvy"

QString yearArg(const char* procedure, const QString& text) {
  const QString year = text.trimmed();
  if (!isFourDigitYear(year) || year.toInt() < 1999)
    refuse(procedure, QStringLiteral("Year %1 is not valid.").arg(quoted(year)));
  return year;
}

void lockLedgerYear(Connection& c, const QString& year) {
  if (c.isPostgres())
    c.Execute(QStringLiteral("SELECT pg_advisory_xact_lock(?, ?)"), Params{kLedgerYearLockKey, year.toInt()});
}

// The first month of a year.
QString ledgerYearStart(Connection& c, const QString& year) {
  const QString type = c.Scalar(QStringLiteral("SELECT YearType FROM SYS")).toString().trimmed();
  if (type.compare(QLatin1String("FISCAL"), Qt::CaseInsensitive) == 0) {
    const QDate start = c.Scalar(QStringLiteral("SELECT StartDate FROM FiscalYears WHERE FiscalYear = ?"),
                                 Params{year})
                            .toDate();
    if (start.isValid()) return start.toString(QStringLiteral("yyyyMM"));
  }
  return year + QStringLiteral("01");
}

QString ledgerYearEnd(const QString& start) {
  QString p = start;
  for (int i = 0; i < 11; ++i) p = nextPeriod(p);
  return p;
}

QString yearAmount(qint64 raw) { return Currency::fromRaw(raw).format(QStringLiteral("#,##0.00")); }

// The earliest year before `year` whose close is due, else the year before.
QString yearToCloseBefore(Connection& c, const QString& year) {
  const QString due = c.Scalar(QStringLiteral("SELECT MIN(Year) FROM YearEndState WHERE Changed <> 0 AND Year < ?"),
                               Params{year})
                          .toString()
                          .trimmed();
  return due.isEmpty() ? QString::number(year.toInt() - 1) : due;
}

// sp_PostForwardedBal(year): the year's opening balances.
Recordset spPostForwardedBal(Connection& c, const QVariantList& args) {
  const char* self = "sp_PostForwardedBal";
  const QString year = yearArg(self, textArg(args, 0));
  const QString start = ledgerYearStart(c, year);
  const QString fb = QStringLiteral("FB");
  if (!isPeriodSetUp(c, start)) refuse(self, noPeriodMessage(start));
  lockLedgerYear(c, year);
  lockEnteredYears(c);
  lockBegBalanceYear(c, year);
  lockLedger(c);
  removeLedgerSlice(c, fb, start);
  const QString first = firstYearKept(c);
  const bool entered = !first.isEmpty() && first.toInt() <= year.toInt();
  c.Execute(
      QStringLiteral(
          "INSERT INTO GL (Period, BatchType, Batch, DocType, SeqNo, Code, Dept, Description, Debit, Credit, "
          "PostedDate) SELECT ?, ?, ?, ?, ROW_NUMBER() OVER (ORDER BY x.Code, x.Dept), x.Code, x.Dept, "
          "'FORWARDED BALANCE', CASE WHEN x.Bal > 0 THEN x.Bal ELSE 0 END, CASE WHEN x.Bal < 0 THEN -x.Bal ELSE 0 END, "
          "%1 FROM (SELECT y.Code, y.Dept, SUM(y.Bal) AS Bal FROM ("
          "SELECT Code, Dept, Debit - Credit AS Bal FROM GLBalance WHERE Period = ? "
          "UNION ALL SELECT Code, Dept, Credit - Debit FROM GL WHERE BatchType = ? AND Period < ? "
          "UNION ALL SELECT Acct, '', Debit - Credit FROM BegBalance WHERE Year = ? AND Code = '') y "
          "JOIN ACCTCODE a ON a.Code = y.Code WHERE a.Type IN ('AS', 'LI', 'EQ') GROUP BY y.Code, y.Dept) x "
          "WHERE x.Bal <> 0")
          .arg(c.dialect().now()),
      Params{start, fb, fb + year, fb, balanceMonthFor(c, previousPeriod(start)), fb, start,
             entered ? first : QStringLiteral("-")});
  const qint64 diff = c.Scalar(QStringLiteral("SELECT COALESCE(SUM(Debit) - SUM(Credit), 0) FROM GL "
                                              "WHERE BatchType = ? AND Period = ?"),
                               Params{fb, start})
                          .toLongLong();
  if (diff != 0)
    refuse(self, QStringLiteral("Opening balances of %1 do not balance by %2. Has the year-end close of %3 run?")
                     .arg(year, yearAmount(diff), yearToCloseBefore(c, year)));
  addLedgerSlice(c, fb, start);
  if (c.Execute(QStringLiteral("UPDATE YearForwardState SET Due = 0 WHERE Year = ?"), Params{year}) == 0)
    c.Execute(QStringLiteral("INSERT INTO YearForwardState (Year, Due) VALUES (?, 0)"), Params{year});
  c.Execute(QStringLiteral("DELETE FROM BegBalance WHERE Year = ? AND Code = ?"), Params{year, fb});
  if (first != year)
    c.Execute(QStringLiteral("INSERT INTO BegBalance (Year, Acct, Code, Debit, Credit) "
                             "SELECT ?, Code, ?, CASE WHEN SUM(Debit - Credit) > 0 THEN SUM(Debit - Credit) ELSE 0 END, "
                             "CASE WHEN SUM(Debit - Credit) < 0 THEN -SUM(Debit - Credit) ELSE 0 END FROM GL "
                             "WHERE BatchType = ? AND Period = ? GROUP BY Code HAVING SUM(Debit - Credit) <> 0"),
              Params{year, fb, fb, start});
  return {};
}

// The year-end close's rows on real accounts (what it moved into retained
// earnings), for telling whether a re-run changed what later years rest on.
QStringList closeOnRealAccounts(Connection& c, const QString& end) {
  QStringList out;
  for (Recordset r = c.OpenRecordset(
           QStringLiteral("SELECT g.Code, g.Dept, g.Debit, g.Credit FROM GL g JOIN ACCTCODE a ON a.Code = g.Code "
                          "WHERE g.BatchType = 'YC' AND g.Period = ? AND a.Type IN ('AS', 'LI', 'EQ') "
                          "ORDER BY g.Code, g.Dept"),
           Params{end});
       !r.Eof(); r.MoveNext())
    out << QStringLiteral("%1|%2|%3|%4").arg(r.Text(0).toUpper(), r.Text(1).toUpper(), r.Text(2), r.Text(3));
  return out;
}

// sp_YearEndClose(year after, retained earnings): closes the year before
// the first argument.
Recordset spYearEndClose(Connection& c, const QVariantList& args) {
  const char* self = "sp_YearEndClose";
  const QString after = textArg(args, 0).trimmed();
  bool ok = false;
  const int next = after.toInt(&ok);
  if (!ok) refuse(self, QStringLiteral("Year %1 is not valid.").arg(quoted(after)));
  const QString year = yearArg(self, QString::number(next - 1));
  const QString retained = codeArg(args, 1);
  const Recordset acct = c.OpenRecordset(QStringLiteral("SELECT Code, Type FROM ACCTCODE WHERE Code = ?"),
                                         Params{retained});
  if (retained.isEmpty() || acct.Eof())
    refuse(self, QStringLiteral("The retained-earnings account %1 is not on file.").arg(quoted(retained)));
  if (acct.Text(QStringLiteral("Type")).trimmed().toUpper() != QLatin1String("EQ"))
    refuse(self, QStringLiteral("The retained-earnings account %1 is not an equity account.").arg(quoted(retained)));
  const QString start = ledgerYearStart(c, year), end = ledgerYearEnd(start);
  const QString yc = QStringLiteral("YC");
  lockLedgerYear(c, year);
  lockLedger(c);
  const QStringList movedBefore = closeOnRealAccounts(c, end);
  removeLedgerSlice(c, yc, end);
  const QString now = c.dialect().now();
  c.Execute(
      QStringLiteral(
          "INSERT INTO GL (Period, BatchType, Batch, DocType, SeqNo, Code, Dept, Description, Debit, Credit, "
          "PostedDate) SELECT ?, ?, ?, ?, ROW_NUMBER() OVER (ORDER BY x.Code, x.Dept), x.Code, x.Dept, "
          "'YEAR-END CLOSE', CASE WHEN x.Bal < 0 THEN -x.Bal ELSE 0 END, CASE WHEN x.Bal > 0 THEN x.Bal ELSE 0 END, "
          "%1 FROM (SELECT y.Code, y.Dept, SUM(y.Bal) AS Bal FROM ("
          "SELECT Code, Dept, Debit - Credit AS Bal FROM GLBalance WHERE Period = ? "
          "UNION ALL SELECT Code, Dept, Credit - Debit FROM GLBalance WHERE Period = ?) y "
          "JOIN ACCTCODE a ON a.Code = y.Code WHERE a.Type IN ('IN', 'EX') GROUP BY y.Code, y.Dept) x "
          "WHERE x.Bal <> 0")
          .arg(now),
      Params{end, yc, yc + year, yc, balanceMonthFor(c, end), balanceMonthFor(c, previousPeriod(start))});
  const qint64 net = c.Scalar(QStringLiteral("SELECT COALESCE(SUM(Debit) - SUM(Credit), 0) FROM GL "
                                             "WHERE BatchType = ? AND Period = ?"),
                              Params{yc, end})
                         .toLongLong();
  if (net != 0)
    c.Execute(QStringLiteral("INSERT INTO GL (Period, BatchType, Batch, DocType, SeqNo, Code, Dept, Description, "
                             "Debit, Credit, PostedDate) SELECT ?, ?, ?, ?, COALESCE(MAX(SeqNo), 0) + 1, ?, '', "
                             "'YEAR-END CLOSE', ?, ?, %1 FROM GL WHERE BatchType = ? AND Period = ?")
                  .arg(now),
              Params{end, yc, yc + year, yc, acct.Text(QStringLiteral("Code")),
                     Params::money(Currency::fromRaw(net < 0 ? -net : 0)),
                     Params::money(Currency::fromRaw(net > 0 ? net : 0)), yc, end});
  addLedgerSlice(c, yc, end);
  // The close has run and stands: a later change of the year is told. What
  // it moved into retained earnings changed: every later opening forwarded
  // is due again.
  if (c.Execute(QStringLiteral("UPDATE YearEndState SET Changed = 0, ForwardDue = 0 WHERE Year = ?"), Params{year}) == 0)
    c.Execute(QStringLiteral("INSERT INTO YearEndState (Year, Changed, ForwardDue) VALUES (?, 0, 0)"), Params{year});
  if (closeOnRealAccounts(c, end) != movedBefore)
    c.Execute(QStringLiteral("UPDATE YearForwardState SET Due = 1 WHERE Year > ?"), Params{year});
  return {};
}

}  // namespace

QString yearStepsMessage(const QList<YearStep>& steps) {
  if (steps.isEmpty()) return QString();
  QStringList names;
  for (const YearStep& s : steps)
    names << (s.close ? QStringLiteral("Year-End Closing of %1") : QStringLiteral("Forward Balances of %1")).arg(s.year);
  const QString head = QStringLiteral("The year-end steps were run before this change: ");
  if (names.size() == 1) return head + QStringLiteral("run %1 again.").arg(names.first());
  const QString last = names.takeLast();
  return head + QStringLiteral("run again, in this order, %1 and %2.").arg(names.join(QStringLiteral(", ")), last);
}

QList<YearStep> yearStepsDue(Connection& c) {
  QList<YearStep> out;
  for (Recordset r = c.OpenRecordset(QStringLiteral("SELECT Year FROM YearEndState WHERE Changed <> 0"));
       !r.Eof(); r.MoveNext())
    out << YearStep{r.Text(0).trimmed(), true};
  for (Recordset r = c.OpenRecordset(QStringLiteral("SELECT Year FROM YearForwardState WHERE Due <> 0"));
       !r.Eof(); r.MoveNext())
    out << YearStep{r.Text(0).trimmed(), false};
  // A year's forwarding rests on the close of the year before it; its own
  // close comes after it.
  std::sort(out.begin(), out.end(), [](const YearStep& a, const YearStep& b) {
    return a.year.toInt() * 2 + (a.close ? 1 : 0) < b.year.toInt() * 2 + (b.close ? 1 : 0);
  });
  return out;
}

QString ledgerYearOf(Connection& c, const QString& period) {
  const int y = period.left(4).toInt();
  for (const int year : {y, y - 1, y + 1}) {
    const QString start = ledgerYearStart(c, QString::number(year));
    if (start <= period && period <= ledgerYearEnd(start)) return QString::number(year);
  }
  return period.left(4);
}

void noteClosedYearChanged(Connection& c, const QString& period) {
  const QString year = ledgerYearOf(c, period);
  c.Execute(QStringLiteral("UPDATE YearEndState SET Changed = 1 WHERE Year = ?"), Params{year});
  c.Execute(QStringLiteral("UPDATE YearForwardState SET Due = 1 WHERE Year > ?"), Params{year});
}

QString yearEndChangedAfter(Connection& c, const QString& period) {
  const int year = ledgerYearOf(c, period).toInt();
  const QList<YearStep> due = yearStepsDue(c);
  for (const YearStep& s : due)
    if (s.close ? s.year.toInt() >= year : s.year.toInt() > year) return yearStepsMessage(due);
  return QString();
}

QString yearEndStatementNote(Connection& c, const QString& period) {
  const int year = ledgerYearOf(c, period).toInt();
  const QList<YearStep> due = yearStepsDue(c);
  for (const YearStep& s : due)
    if (s.year.toInt() == year || (s.close && s.year.toInt() == year - 1)) return yearStepsMessage(due);
  return QString();
}

QString ledgerYearLastMonth(Connection& c, const QString& year) { return ledgerYearEnd(ledgerYearStart(c, year)); }

Currency yearCloseNet(Connection& c, const QString& year, const QString& retainedEarnings) {
  return Currency::fromRaw(c.Scalar(QStringLiteral("SELECT COALESCE(SUM(Credit - Debit), 0) FROM GL WHERE BatchType = 'YC' "
                                                   "AND Period = ? AND Code = ?"),
                                    Params{ledgerYearLastMonth(c, year), retainedEarnings})
                               .toLongLong());
}

Currency yearForwardedTotal(Connection& c, const QString& year) {
  return Currency::fromRaw(c.Scalar(QStringLiteral("SELECT COALESCE(SUM(Debit), 0) FROM GL WHERE BatchType = 'FB' "
                                                   "AND Period = ?"),
                                    Params{ledgerYearStart(c, year)})
                               .toLongLong());
}

void registerYearProcedures() {
  db::ProcedureRegistry::add(QStringLiteral("sp_PostForwardedBal"), spPostForwardedBal);
  db::ProcedureRegistry::add(QStringLiteral("sp_YearEndClose"), spYearEndClose);
}

}  // namespace orv::database
