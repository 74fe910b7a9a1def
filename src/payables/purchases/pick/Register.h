#pragma once

namespace orv::subsystems {

// The openers of the purchase documents' pick lists.
void register_payables_purchases_pick();

}  // namespace orv::subsystems
