// Ledger figures beside GL itself (a core table): capital stock by year and
// the balances prepared for the financial statements.
#include "ledger/data/LedgerData.h"

namespace orv::schema::detail {

void appendLedgerSteps(QList<Step>& steps) {
  Step s;
  s.version = 60;
  s.title = QStringLiteral("Ledger figures");
  // Shares are counts with four decimals, the par value an amount.
  s.tables << table(QStringLiteral("EQUITY"), R"(
    ReportYear year!
    CapitalStock money
    Authorized rate4
    Issued rate4
    Subscribed rate4
    Treasury rate4
  )", "PK(ReportYear)");
  // Balances are signed with debits positive.
  s.tables << table(QStringLiteral("FinancialBalance"), R"(
    Period period!
    Code code! @account
    Dept code!=''
    GLGroup code
    OpeningBalance money!=0
    MonthDebit money!=0
    MonthCredit money!=0
    YTDDebit money!=0
    YTDCredit money!=0
    ClosingBalance money!=0
  )", R"(
    PK(Period, Code, Dept)
    IX(Period, GLGroup)
  )");
  steps << s;
}

}  // namespace orv::schema::detail
