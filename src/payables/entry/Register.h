/*
 * Declares the call that wires the payables entry windows in.
 */
#pragma once

namespace orv::subsystems {
void register_payables_entry();
}
