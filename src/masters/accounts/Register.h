#pragma once

namespace orv::subsystems {
// The chart of accounts, cost centers and calendar: the forms the program
// opens by name.
void register_masters_accounts();
}  // namespace orv::subsystems
