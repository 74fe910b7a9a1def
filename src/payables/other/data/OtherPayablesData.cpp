// The registration of the data of payables/other: the open items of the
// other-payables vouchers and the beginning-balance lines of vouchers.
#include "payables/other/data/OtherPayablesData.h"

namespace orv::data {

void register_payables_other() {
  database::registerOtherPayablesProcedures();
  schema::Contribution steps{QStringLiteral("payables/other"), 1400, 1499, {}};
  schema::detail::appendOtherPayablesSteps(steps.steps);
  schema::addSteps(std::move(steps));
  // Before the ledger closes the month before the demo's (rank 99): the
  // headers are dated at the start of the year, which in a February demo is
  // that month.
  database::demo::addFill(98, database::demo::fillOtherPayables);
}

}  // namespace orv::data
