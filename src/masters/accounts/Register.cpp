#include "masters/accounts/Register.h"

namespace orv::subsystems {

// The look-ups are used directly by the forms that validate codes; no
// window of this subsystem is opened by name yet.
void register_masters_accounts() {}

}  // namespace orv::subsystems
