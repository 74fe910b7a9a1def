// The year's steps: the forwarded (opening) balances of a year and the
// year-end close into retained earnings.
//
// Rules:
// - A year runs from its first month (its FiscalYears row when SYS.YearType
//   is "FISCAL", else January) for twelve months.
// - Forwarded balances: when the year before has ledger history, the opening
//   of every real account (AS, LI, EQ) and department is its closing balance
//   at the end of that year (its own forwarded rows plus every movement, the
//   year-end close included); without history, the year's entered beginning
//   balances are the opening. The opening must balance. It becomes the
//   year's 'FB' rows of GL, in the year's first month, and the year's 'FB'
//   rows of BegBalance by account; both replace the earlier ones.
// - Year-end close: every nominal account's (IN, EX) balance over the year
//   is reversed by a 'YC' row in the year's last month, one row nets the
//   difference into the retained-earnings account; a re-run replaces them.
// - Both hold the year (PostgreSQL: an advisory lock) and write GL through
//   the balances by period. A change to a closed year is brought in by
//   running both again; YearEndState remembers that it is due (YearEnds.h):
//   a closing or reopening of a month of a year whose close has run sets
//   Changed; the close clears it and, when it was set, sets ForwardDue; the
//   forwarding of the next year clears ForwardDue once Changed is clear.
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

// sp_PostForwardedBal(year): the year's opening balances.
Recordset spPostForwardedBal(Connection& c, const QVariantList& args) {
  const char* self = "sp_PostForwardedBal";
  const QString year = yearArg(self, textArg(args, 0));
  const QString before = QString::number(year.toInt() - 1);
  const QString start = ledgerYearStart(c, year);
  const QString prevStart = ledgerYearStart(c, before), prevEnd = previousPeriod(start);
  const QString fb = QStringLiteral("FB");
  if (!isPeriodSetUp(c, start)) refuse(self, noPeriodMessage(start));
  lockLedgerYear(c, year);
  lockBegBalanceYear(c, year);
  lockLedger(c);
  removeLedgerSlice(c, fb, start);
  const bool history = c.Scalar(QStringLiteral("SELECT 1 FROM GL WHERE Period >= ? AND Period <= ? LIMIT 1"),
                                Params{prevStart, prevEnd})
                           .isValid();
  const QString now = c.dialect().now();
  if (history) {
    c.Execute(
        QStringLiteral(
            "INSERT INTO GL (Period, BatchType, Batch, DocType, SeqNo, Code, Dept, Description, Debit, Credit, "
            "PostedDate) SELECT ?, ?, ?, ?, ROW_NUMBER() OVER (ORDER BY x.Code, x.Dept), x.Code, x.Dept, "
            "'FORWARDED BALANCE', CASE WHEN x.Bal > 0 THEN x.Bal ELSE 0 END, CASE WHEN x.Bal < 0 THEN -x.Bal ELSE 0 END, "
            "%1 FROM (SELECT y.Code, y.Dept, SUM(y.Bal) AS Bal FROM ("
            "SELECT Code, Dept, Debit - Credit AS Bal FROM GLBalance WHERE Period = ? "
            "UNION ALL SELECT Code, Dept, Credit - Debit FROM GLBalance WHERE Period = ?) y "
            "JOIN ACCTCODE a ON a.Code = y.Code WHERE a.Type IN ('AS', 'LI', 'EQ') GROUP BY y.Code, y.Dept) x "
            "WHERE x.Bal <> 0")
            .arg(now),
        Params{start, fb, fb + year, fb, balanceMonthFor(c, prevEnd), balanceMonthFor(c, previousPeriod(prevStart))});
  } else {
    c.Execute(QStringLiteral("INSERT INTO GL (Period, BatchType, Batch, DocType, SeqNo, Code, Dept, Description, "
                             "Debit, Credit, PostedDate) SELECT ?, ?, ?, ?, ROW_NUMBER() OVER (ORDER BY Acct), Acct, '', "
                             "'FORWARDED BALANCE', Debit, Credit, %1 FROM BegBalance "
                             "WHERE Year = ? AND Code = '' AND (Debit <> 0 OR Credit <> 0)")
                  .arg(now),
              Params{start, fb, fb + year, fb, year});
  }
  const qint64 diff = c.Scalar(QStringLiteral("SELECT COALESCE(SUM(Debit) - SUM(Credit), 0) FROM GL "
                                              "WHERE BatchType = ? AND Period = ?"),
                               Params{fb, start})
                          .toLongLong();
  if (diff != 0)
    refuse(self, QStringLiteral("Opening balances of %1 do not balance by %2. Has the year-end close of %3 run?")
                     .arg(year, yearAmount(diff), before));
  addLedgerSlice(c, fb, start);
  // The close of the year before, run again since its year changed, is now
  // forwarded.
  c.Execute(QStringLiteral("UPDATE YearEndState SET ForwardDue = 0 WHERE Year = ? AND Changed = 0"), Params{before});
  if (history) {
    c.Execute(QStringLiteral("DELETE FROM BegBalance WHERE Year = ? AND Code = ?"), Params{year, fb});
    c.Execute(QStringLiteral("INSERT INTO BegBalance (Year, Acct, Code, Debit, Credit) "
                             "SELECT ?, Code, ?, CASE WHEN SUM(Debit - Credit) > 0 THEN SUM(Debit - Credit) ELSE 0 END, "
                             "CASE WHEN SUM(Debit - Credit) < 0 THEN -SUM(Debit - Credit) ELSE 0 END FROM GL "
                             "WHERE BatchType = ? AND Period = ? GROUP BY Code HAVING SUM(Debit - Credit) <> 0"),
              Params{year, fb, fb, start});
  }
  return {};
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
  // The close has run: a later change of the year is told. Run again after
  // a change, it stands, and the next year's forwarding is due.
  if (c.Execute(QStringLiteral("UPDATE YearEndState SET ForwardDue = CASE WHEN Changed <> 0 OR ForwardDue <> 0 "
                               "THEN 1 ELSE 0 END, Changed = 0 WHERE Year = ?"),
                Params{year}) == 0)
    c.Execute(QStringLiteral("INSERT INTO YearEndState (Year, Changed, ForwardDue) VALUES (?, 0, 0)"), Params{year});
  return {};
}

}  // namespace

QString yearEndChangedMessage(const QString& year) {
  return QStringLiteral("The year-end close of %1 was run before this change: run Year-End Closing and Forward "
                        "Balances again.")
      .arg(year);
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
  c.Execute(QStringLiteral("UPDATE YearEndState SET Changed = 1 WHERE Year = ?"), Params{ledgerYearOf(c, period)});
}

namespace {
bool yearEndDue(Connection& c, const QString& year) {
  return c.Scalar(QStringLiteral("SELECT 1 FROM YearEndState WHERE Year = ? AND (Changed <> 0 OR ForwardDue <> 0)"),
                  Params{year})
      .isValid();
}
}  // namespace

QString yearEndChangedAfter(Connection& c, const QString& period) {
  const QString year = ledgerYearOf(c, period);
  return yearEndDue(c, year) ? yearEndChangedMessage(year) : QString();
}

QString yearEndStatementNote(Connection& c, const QString& period) {
  const QString year = ledgerYearOf(c, period);
  for (const QString& y : {year, QString::number(year.toInt() - 1)})
    if (yearEndDue(c, y)) return yearEndChangedMessage(y);
  return QString();
}

void registerYearProcedures() {
  db::ProcedureRegistry::add(QStringLiteral("sp_PostForwardedBal"), spPostForwardedBal);
  db::ProcedureRegistry::add(QStringLiteral("sp_YearEndClose"), spYearEndClose);
}

}  // namespace orv::database
