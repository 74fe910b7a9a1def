#include "links/inventory/Register.h"

namespace orv::subsystems {

// The links offer no look-up or hook by name; their windows register in
// links/inventory/setup.
void register_links_inventory() {}

}  // namespace orv::subsystems
