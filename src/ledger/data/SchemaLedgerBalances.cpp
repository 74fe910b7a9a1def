// The ledger's balances by period, kept beside GL by every writer of GL.
#include "ledger/data/LedgerData.h"

namespace orv::schema::detail {

void appendLedgerBalanceSteps(QList<Step>& steps) {
  Step s;
  s.version = 1100;
  s.title = QStringLiteral("Ledger balances by period");
  // Debit and Credit sum every GL row of the account and department up to
  // and including the period; MonthDebit and MonthCredit the period's own.
  s.tables << table(QStringLiteral("GLBalance"), R"(
    Period period!
    Code code! @account
    Dept code!=''
    Debit money!=0
    Credit money!=0
    MonthDebit money!=0
    MonthCredit money!=0
  )", R"(
    PK(Period, Code, Dept)
    IX(Code, Dept, Period)
  )");
  steps << s;

  Step y;
  y.version = 1101;
  y.title = QStringLiteral("Year-end closes and the changes since");
  // One row per year whose year-end close has run: Changed, a month of the
  // year closed or reopened since; ForwardDue, the close run again since
  // then and the next year's forwarding not yet.
  y.tables << table(QStringLiteral("YearEndState"), R"(
    Year code!
    Changed int!=0
    ForwardDue int!=0
  )", "PK(Year)");
  steps << y;

  Step f;
  f.version = 1102;
  f.title = QStringLiteral("The forwardings run and those due again");
  // One row per year whose forwarded balances have run: Due, a month before
  // the year changed since (or a year-end close before it moved retained
  // earnings), so that the year's opening must be forwarded again. What
  // YearEndState.ForwardDue said of the year after is carried here, and that
  // column is no longer read.
  f.tables << table(QStringLiteral("YearForwardState"), R"(
    Year code!
    Due int!=0
  )", "PK(Year)");
  f.apply = [](db::Connection& c) {
    QStringList years;
    for (db::Recordset r = c.OpenRecordset(QStringLiteral("SELECT DISTINCT Batch FROM GL WHERE BatchType = 'FB'"));
         !r.Eof(); r.MoveNext())
      if (const QString year = r.Text(0).trimmed().mid(2); year.size() == 4 && !years.contains(year)) years << year;
    for (const QString& year : years)
      c.Execute(QStringLiteral("INSERT INTO YearForwardState (Year, Due) VALUES (?, 0)"), db::Params{year});
    for (db::Recordset r = c.OpenRecordset(
             QStringLiteral("SELECT Year FROM YearEndState WHERE Changed <> 0 OR ForwardDue <> 0"));
         !r.Eof(); r.MoveNext())
      c.Execute(QStringLiteral("UPDATE YearForwardState SET Due = 1 WHERE Year > ?"), db::Params{r.Text(0).trimmed()});
    c.Execute(QStringLiteral("UPDATE YearEndState SET ForwardDue = 0"));
  };
  steps << f;

  Step m;
  m.version = 1103;
  m.title = QStringLiteral("The books' closed months");
  // One row per book (BatchType as GL carries it) and month whose closing
  // wrote its rows into GL, until the month is opened again: a month's
  // reading of the closed months finds them here, where GL's index holds
  // every row of each.
  m.tables << table(QStringLiteral("GLClosedMonth"), R"(
    BatchType code!
    Period period!
  )", "PK(BatchType, Period)");
  m.apply = [](db::Connection& c) {
    c.Execute(QStringLiteral("INSERT INTO GLClosedMonth (BatchType, Period) SELECT DISTINCT BatchType, Period FROM GL"
                             " WHERE BatchType IN ('AP', 'CD', 'AR', 'CR', 'JV')"));
  };
  steps << m;
}

}  // namespace orv::schema::detail
