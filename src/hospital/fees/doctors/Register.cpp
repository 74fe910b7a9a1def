#include "hospital/fees/doctors/Register.h"

#include "app/FormOpeners.h"
#include "hospital/fees/doctors/frmBuildDoctor.h"
#include "platform/forms/Form.h"

namespace orv::subsystems {

// File Maintenance › Hospital Links › "D&octors": shown modally over the
// main window.
void register_hospital_fees_doctors() {
  app::registerFormOpener(QStringLiteral("frmBuildDoctor"),
                          [](QWidget* frame) { forms::instance<fees::frmBuildDoctor>().ShowModal(frame); });
}

}  // namespace orv::subsystems
