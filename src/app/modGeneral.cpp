#include "app/modGeneral.h"

#include "app/clsParameters.h"
#include "app/module1.h"
#include "platform/forms/Form.h"

namespace orv::app {

void MainHospitalSettings() {
  const bool ok = forms::RunHandler(QStringLiteral("modGeneral"), QStringLiteral("MainHospitalSettings"), [] {
    Parameters().LoadParameters();
    CheckNoFormat = Parameters().CheckFormat();
    CVNoFormat = Parameters().CVFormat();
  });
  if (!ok) forms::EndProgram(1);
}

}  // namespace orv::app
