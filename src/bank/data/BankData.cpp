// The registration of the data of bank: the bank accounts, their checks' numbering and the
// reconciliations.
#include "bank/data/BankData.h"
#include "database/BankLines.h"
#include "database/InUse.h"

namespace orv::data {

void register_bank() {
  database::registerBanksProcedures();
  database::registerBankReconProcedures();
  database::registerBankReportProcedures();
  schema::Contribution steps{QStringLiteral("bank"), 1700, 1799, {}};
  schema::detail::appendBankSteps(steps.steps);
  schema::detail::appendValueOrderSteps(steps.steps);
  schema::addSteps(std::move(steps));
  database::demo::addFill(40, [](db::Connection& c, const QDate&) { database::demo::fillBanks(c); });
  // Last month's Metrobank month to reconcile, after the check vouchers.
  database::demo::addFill(97, database::demo::fillBankMonth);
  // Every part has written its lines by now: the clearing rows of those on
  // the banks' accounts.
  database::demo::addFill(1000, [](db::Connection& c, const QDate&) { database::noteAccountBankLines(c); });
  // Then the banks' starting month holds what the books give it.
  database::demo::addFill(1001, database::demo::saveBankMonthBefore);
  database::UseList::contribute(QStringLiteral("account"), {
      {"Bank accounts", "BANK", "Acct"},
      {"Bank reconciliations", "BANKRECON", "GLBank"},
      {"Bank reconciliations", "BANKRECONDT", "GLBank"},
  });
}

}  // namespace orv::data
