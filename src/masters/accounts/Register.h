#pragma once

namespace orv::subsystems {
// The chart of accounts, GL groups and cost centers: the look-ups and forms
// the program finds by name.
void register_masters_accounts();
}  // namespace orv::subsystems
