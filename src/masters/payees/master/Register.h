#pragma once

namespace orv::subsystems {
// The payee master window, its merge and linked-supplier dialogs, and the
// payees' tax and payables reports: the forms the program opens by name.
void register_masters_payees_master();
}  // namespace orv::subsystems
