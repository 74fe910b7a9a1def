// The registration of the data of disbursements: check vouchers, their
// lines, checks, payments of vouchers and withholding.
#include "disbursements/data/DisbursementsData.h"

#include "database/InUse.h"
#include "disbursements/data/Withholding.h"

namespace orv::data {

void register_disbursements() {
  database::registerCheckVoucherProcedures();
  database::registerCDReportProcedures();
  database::registerTaxReportProcedures();
  schema::Contribution steps{QStringLiteral("disbursements"), 1000, 1099, {}};
  schema::detail::appendDisbursementSteps(steps.steps);
  schema::detail::appendCheckVoucherSteps(steps.steps);
  schema::addSteps(std::move(steps));
  // After the payables' demo rows (their check vouchers are 000001 to 000003).
  database::demo::addFill(95, database::demo::fillCheckVoucher);
}

}  // namespace orv::data
