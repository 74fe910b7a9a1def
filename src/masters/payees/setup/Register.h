#pragma once

namespace orv::subsystems {
// The set-up windows of the payable types, terms and tax codes.
void register_masters_payees_setup();
}  // namespace orv::subsystems
