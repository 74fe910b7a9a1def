// The registration of the hospital upload's data.
#include "hospital/upload/data/UploadData.h"

#include "database/InUse.h"
#include "hospital/upload/data/DepositData.h"
#include "hospital/upload/data/LookupData.h"

namespace orv::data {

void register_hospital_upload() {
  database::registerUploadStagingProcedures();
  database::registerUploadChargeProcedures();
  database::registerUploadExportProcedures();
  database::registerUploadOtherProcedures();
  database::registerUploadReportProcedures();
  database::registerUploadLookupProcedures();
  database::registerUploadDepositProcedures();
  database::registerUploadOpenItems();
  schema::Contribution steps{QStringLiteral("hospital/upload"), 1800, 1899, {}};
  schema::detail::appendUploadSteps(steps.steps);
  schema::detail::appendUploadDepositSteps(steps.steps);
  schema::detail::appendUploadOpenItemSteps(steps.steps);
  schema::addSteps(std::move(steps));
  database::UseList::contribute(QStringLiteral("account"),
                                {{"Hospital upload batches", "tbUploadRevenueAccount", "AccountCode"},
                                 {"Hospital upload batches", "tbUploadIssuanceAccount", "AccountCode"},
                                 {"Hospital upload batches", "tbUploadDischargeAccount", "AccountCode"},
                                 {"Hospital upload batches", "tbUploadOpenItem", "AccountCode"}});
  // After the journal batches, the inventory and hospital links and the
  // doctors' fees: the demo's days.
  database::demo::addFill(125, database::demo::fillUploadDays);
  // After the days: what the billing look-ups read of them.
  database::demo::addFill(127, database::demo::fillUploadLookupRows);
  // The cashiers' cash-on-hand points the deposit's fresh lines list.
  database::demo::addFill(128, database::demo::fillCashOnHandPoints);
}

}  // namespace orv::data
