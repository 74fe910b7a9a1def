#pragma once

namespace orv::subsystems {
// The chart of accounts window and its editors: the forms the program opens
// by name. "frmBuildAcct" opens the chart inside the frame (the main
// window's menu); "frmBuildAcct.Modal" shows it modally, for the entry
// forms' account list (F8).
void register_masters_accounts_setup();
}  // namespace orv::subsystems
