// The registration of the data of the vouchers' processing after entry.
#include "payables/processing/data/ProcessingData.h"

namespace orv::data {

void register_payables_processing() {
  database::registerProcessingProcedures();
  database::registerNumberRangeProcedures();
  schema::Contribution steps{QStringLiteral("payables/processing"), 1200, 1299, {}};
  schema::detail::appendProcessingSteps(steps.steps);
  schema::addSteps(std::move(steps));
}

}  // namespace orv::data
