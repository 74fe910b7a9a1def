#pragma once

namespace orv::subsystems {
// The set-up windows of the cost centers, the periods and the fiscal years:
// the forms the program opens by name.
void register_masters_calendar();
}  // namespace orv::subsystems
