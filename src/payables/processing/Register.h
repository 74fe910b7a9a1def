#pragma once

namespace orv::subsystems {

// The AP window's entries for posting, unposting and cancelling vouchers.
void register_payables_processing();

}  // namespace orv::subsystems
