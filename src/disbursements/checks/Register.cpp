#include "disbursements/checks/Register.h"

#include "app/FormOpeners.h"
#include "disbursements/checks/frmChkRelease.h"
#include "platform/forms/Form.h"

namespace orv::subsystems {

// The release window is a modal dialog; the CD window opens it from
// "&Release check".
void register_disbursements_checks() {
  app::registerFormOpener(QStringLiteral("frmChkRelease"),
                          [](QWidget* frame) { forms::instance<disbursements::frmChkRelease>().ShowModal(frame); });
}

}  // namespace orv::subsystems
