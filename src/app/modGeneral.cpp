/*
 * Refreshes the globals that hold number formats, with or without ending the program on failure.
 */
#include "app/modGeneral.h"

#include "app/clsParameters.h"
#include "app/module1.h"
#include "platform/forms/Form.h"

namespace orv::app {

void MainHospitalSettings() {
  const bool ok =
      forms::RunHandler(QStringLiteral("modGeneral"), QStringLiteral("MainHospitalSettings"), LoadHospitalSettings);
  if (!ok) forms::EndProgram(1);
}

void LoadHospitalSettings() {
  // Must come first, or the copies below could keep old formats.
  Parameters().LoadParameters();
  CheckNoFormat = Parameters().CheckFormat();
  CVNoFormat = Parameters().CVFormat();
}

}  // namespace orv::app
