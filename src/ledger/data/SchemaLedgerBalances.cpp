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
}

}  // namespace orv::schema::detail
