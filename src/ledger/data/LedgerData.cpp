// The registration of the ledger's data: the closings, the balances by
// period, the preparation of the financial reports and the year's steps.
#include "ledger/data/LedgerData.h"

#include "database/InUse.h"

namespace orv::data {

void register_ledger() {
  database::registerClosingProcedures();
  database::registerFinanceProcedures();
  database::registerYearProcedures();
  database::registerEquityProcedures();
  database::registerRangeReportProcedures();
  database::registerStatementProcedures();
  database::registerPeriodReportProcedures();
  database::registerColumnarBookProcedures();
  database::registerTaxPaperProcedures();
  schema::Contribution steps{QStringLiteral("ledger"), 1100, 1199, {}};
  schema::detail::appendLedgerSteps(steps.steps);
  schema::detail::appendLedgerBalanceSteps(steps.steps);
  schema::detail::appendPeriodReportSteps(steps.steps);
  schema::addSteps(std::move(steps));
  database::demo::addFill(95, database::demo::fillLedger);
  database::demo::addFill(99, database::demo::fillLedgerClosedMonth);
  // A use is a line: the ledger's own (GL, among the core's places), or a
  // balance that some line still makes; the zero rows a reopened month
  // leaves in the balances are none.
  database::UseList::contribute(QStringLiteral("account"), {
      {"Ledger balances", "GLBalance", "Code", "Debit <> 0 OR Credit <> 0"},
      {"Parameters", "PARAMETERS", "ParamValue",
       "Code IN ('EQUITYISSUEDCODE', 'EQUITYSUBSCRIBEDCODE', 'EQUITYRECEIVABLECODE', 'EQUITYTREASURYCODE')"},
  });
  database::UseList::contribute(QStringLiteral("cost center"),
                                {{"ledger balances", "GLBalance", "Dept", "Debit <> 0 OR Credit <> 0"}});
  database::UseList::contribute(QStringLiteral("period"),
                                {{"ledger balances", "GLBalance", "Period", "MonthDebit <> 0 OR MonthCredit <> 0"}});
}

}  // namespace orv::data
