// The registration of the data of the hospital code links.
#include "hospital/links/data/HospitalLinksData.h"

namespace orv::data {

void register_hospital_links() {
  database::registerRevenueLinkProcedures();
  database::registerPayrollLinkProcedures();
  database::registerCodeLinkProcedures();
  schema::addSteps(schema::Contribution{QStringLiteral("hospital/links"), 1900, 1999, {}});
  // After the chart, the cost centers and the settings it reads.
  database::demo::addFill(112, database::demo::fillHospitalLinks);
  database::demo::addFill(113, database::demo::fillHospitalCodeLinks);
}

}  // namespace orv::data
