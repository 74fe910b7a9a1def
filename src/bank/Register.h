#pragma once

namespace orv::subsystems {
// Registers what the program finds of the banks by name: the look-up "BANK"
// and the look-up of a bank's own check report for the check prints.
void register_bank();
}  // namespace orv::subsystems
