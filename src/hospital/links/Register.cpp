#include "hospital/links/Register.h"

namespace orv::subsystems {

// The links offer no look-up by name; their windows register in
// hospital/links/revenue and hospital/links/payroll, which also fill the
// hooks of this folder.
void register_hospital_links() {}

}  // namespace orv::subsystems
