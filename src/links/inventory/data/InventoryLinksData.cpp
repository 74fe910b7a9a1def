// The registration of the data of the inventory and fixed-asset links.
#include "links/inventory/data/InventoryLinksData.h"

namespace orv::data {

void register_links_inventory() {
  database::registerInventoryLinkProcedures();
  database::registerClassLocationProcedures();
  schema::Contribution steps{QStringLiteral("links/inventory"), 2100, 2199, {}};
  schema::detail::appendInventoryLinkVersionSteps(steps.steps);
  schema::addSteps(std::move(steps));
  // After the purchases, whose locations, classifications and suppliers it
  // adds to.
  database::demo::addFill(110, database::demo::fillInventoryLinks);
}

}  // namespace orv::data
