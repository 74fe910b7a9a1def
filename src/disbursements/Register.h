#pragma once

namespace orv::subsystems {

// The openers of the check voucher windows, and the demo's debit memo.
void register_disbursements();

}  // namespace orv::subsystems
