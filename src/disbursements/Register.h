#pragma once

namespace orv::subsystems {

// The openers of the check voucher windows.
void register_disbursements();

}  // namespace orv::subsystems
