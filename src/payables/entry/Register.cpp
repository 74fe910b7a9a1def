#include "payables/entry/Register.h"

namespace orv::subsystems {

void register_payables_entry() {}

}  // namespace orv::subsystems
