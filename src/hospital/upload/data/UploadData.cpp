// The registration of the hospital upload's data.
#include "hospital/upload/data/UploadData.h"

#include "database/InUse.h"
#include "hospital/upload/data/DepositData.h"
#include "hospital/upload/data/LookupData.h"

namespace orv::data {

namespace {
// What the upload keeps of a batch is a use of its accounts while the batch
// lives (not cancelled).
const char* const kLiveRevenueBatch =
    "(BookCode = 'AR' AND EXISTS (SELECT 1 FROM AR h WHERE h.Batch = tbUploadRevenueAccount.Batch AND h.Cancelled = "
    "0)) OR (BookCode = 'CR' AND EXISTS (SELECT 1 FROM CRB h WHERE h.Batch = tbUploadRevenueAccount.Batch AND "
    "h.Cancelled = 0)) OR (BookCode = 'JV' AND EXISTS (SELECT 1 FROM JV h WHERE h.Batch = "
    "tbUploadRevenueAccount.Batch AND h.Cancelled = 0))";
const char* const kLiveJvBatch =
    "EXISTS (SELECT 1 FROM JV h WHERE h.Batch = tbUploadIssuanceAccount.Batch AND h.Cancelled = 0)";
const char* const kLiveArBatch =
    "EXISTS (SELECT 1 FROM AR h WHERE h.Batch = tbUploadDischargeAccount.Batch AND h.Cancelled = 0)";
const char* const kLiveOpenItemBatch =
    "(BookCode = 'AR' AND EXISTS (SELECT 1 FROM AR h WHERE h.Batch = tbUploadOpenItem.Batch AND h.Cancelled = 0)) "
    "OR (BookCode = 'CR' AND EXISTS (SELECT 1 FROM CRB h WHERE h.Batch = tbUploadOpenItem.Batch AND h.Cancelled = "
    "0))";
}  // namespace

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
                                {{"Hospital upload batches", "tbUploadRevenueAccount", "AccountCode", kLiveRevenueBatch},
                                 {"Hospital upload batches", "tbUploadIssuanceAccount", "AccountCode", kLiveJvBatch},
                                 {"Hospital upload batches", "tbUploadDischargeAccount", "AccountCode", kLiveArBatch},
                                 {"Hospital upload batches", "tbUploadOpenItem", "AccountCode", kLiveOpenItemBatch}});
  // After the journal batches, the inventory and hospital links and the
  // doctors' fees: the demo's days.
  database::demo::addFill(125, database::demo::fillUploadDays);
  // After the days: what the billing look-ups read of them.
  database::demo::addFill(127, database::demo::fillUploadLookupRows);
  // The cashiers' cash-on-hand points the deposit's fresh lines list.
  database::demo::addFill(128, database::demo::fillCashOnHandPoints);
}

}  // namespace orv::data
