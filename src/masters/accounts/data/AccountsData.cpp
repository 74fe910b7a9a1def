// The registration of the data of masters/accounts: the chart of accounts, GL groups, cost centers and
// fiscal years.
#include "masters/accounts/data/AccountsData.h"
#include "database/InUse.h"

namespace orv::data {

void register_masters_accounts() {
  database::registerAccountsProcedures();
  schema::Contribution steps{QStringLiteral("masters/accounts"), 500, 599, {}};
  schema::detail::appendAccountSteps(steps.steps);
  schema::addSteps(std::move(steps));
  database::demo::addFill(20, database::demo::fillAccounts);
  database::UseList::contribute(QStringLiteral("GL group"), {
      {"Accounts", "ACCTCODE", "GLGroup"},
      {"Sub-groups", "GLGROUP", "MainGroup"},
  });
  database::UseList::contribute(QStringLiteral("cost center"), {
      {"account default departments", "ACCTCODE", "DefaultDept"},
  });
}

}  // namespace orv::data
