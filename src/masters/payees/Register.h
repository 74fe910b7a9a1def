#pragma once

namespace orv::subsystems {
// Payees, payable types, terms and tax codes: the look-ups and forms the
// program finds by name.
void register_masters_payees();
}  // namespace orv::subsystems
