#pragma once

namespace orv::subsystems {

// The openers of the check voucher windows, and the demo's debit memo and
// its check paying doctors' fees.
void register_disbursements();

}  // namespace orv::subsystems
