// The registration of the data of the checks after issue.
#include "disbursements/checks/data/ChecksData.h"
#include "database/Demo.h"
#include "database/Schema.h"

namespace orv::data {

void register_disbursements_checks() {
  database::registerCheckProcedures();
  schema::addSteps({QStringLiteral("disbursements/checks"), 1600, 1639, checkSchemaSteps()});
  // After the check voucher paying the doctors' fees (105).
  database::demo::addFill(106, database::demo::fillChecks);
}

}  // namespace orv::data
