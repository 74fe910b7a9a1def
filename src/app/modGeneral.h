#pragma once

namespace orv::app {

// The last settings step of start-up: reloads the parameters and copies the
// check and check-voucher number formats. An error shows the "Application
// Error" box and ends the program.
void MainHospitalSettings();
// Its work without the ending: reloads the parameters and copies the two
// formats; errors pass to the caller.
void LoadHospitalSettings();

}  // namespace orv::app
