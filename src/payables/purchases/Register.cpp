/*
 * Defines an empty registration hook, so calling it changes nothing.
 */
#include "payables/purchases/Register.h"

namespace orv::subsystems {

void register_payables_purchases() {}

}  // namespace orv::subsystems
