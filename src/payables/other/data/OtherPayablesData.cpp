// The registration of the data of payables/other: the open items of the
// other-payables vouchers and the beginning-balance lines of vouchers.
#include "payables/other/data/OtherPayablesData.h"

namespace orv::data {

void register_payables_other() {
  database::registerOtherPayablesProcedures();
  schema::Contribution steps{QStringLiteral("payables/other"), 1400, 1499, {}};
  schema::detail::appendOtherPayablesSteps(steps.steps);
  schema::addSteps(std::move(steps));
  // After the purchases' part: its numbers stay as they were.
  database::demo::addFill(101, database::demo::fillOtherPayables);
}

}  // namespace orv::data
