#pragma once

namespace orv::subsystems {

// The supplier voucher: the pick lists' hand-over and the AP window's
// editing entry.
void register_payables_purchases_voucher();

}  // namespace orv::subsystems
