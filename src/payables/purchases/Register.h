#pragma once

namespace orv::subsystems {

// The purchase documents' API registers nothing by name (its windows do).
void register_payables_purchases();

}  // namespace orv::subsystems
