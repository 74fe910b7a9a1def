#include "disbursements/Register.h"

namespace orv::subsystems {

void register_disbursements() {}

}  // namespace orv::subsystems
