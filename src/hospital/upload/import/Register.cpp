#include "hospital/upload/import/Register.h"

#include "app/FormOpeners.h"
#include "hospital/upload/import/frmDataImport.h"
#include "platform/forms/Form.h"

namespace orv::subsystems {

// The Hospital button and Books › Hospital Uploads open the upload window
// modally over the main window.
void register_hospital_upload_import() {
  app::registerFormOpener(QStringLiteral("frmDataImport"), [](QWidget* frame) {
    forms::instance<hospital::upload::frmDataImport>().ShowModal(frame);
  });
}

}  // namespace orv::subsystems
