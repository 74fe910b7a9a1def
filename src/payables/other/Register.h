#pragma once

namespace orv::subsystems {
void register_payables_other();
}  // namespace orv::subsystems
