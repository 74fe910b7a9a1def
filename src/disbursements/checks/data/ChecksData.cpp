// The registration of the data of the checks after issue.
#include "disbursements/checks/data/ChecksData.h"

namespace orv::data {

void register_disbursements_checks() { database::registerCheckProcedures(); }

}  // namespace orv::data
