#pragma once

namespace orv::subsystems {
// The clearing and reconciliation windows, and the disbursement book's
// "Bank &Reconciliation" entries that open them and print the schedules.
void register_bank_recon();
}  // namespace orv::subsystems
