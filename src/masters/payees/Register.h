#pragma once

namespace orv::subsystems {
// Payees, payable types, terms and tax codes: the forms the program opens
// by name.
void register_masters_payees();
}  // namespace orv::subsystems
