/*
 * Registers an opener under the name frmHospitalInfo; calling it shows the shared settings form
 * modally over the given frame.
 */
#include "app/settings/Register.h"

#include "app/FormOpeners.h"
#include "app/settings/frmHospitalInfo.h"

namespace orv::subsystems {

void register_app_settings() {
  app::registerFormOpener(QStringLiteral("frmHospitalInfo"), [](QWidget* frame) {
    forms::instance<app::frmHospitalInfo>().ShowModal(frame);
  });
}

}  // namespace orv::subsystems
