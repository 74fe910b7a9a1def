#include "hospital/upload/import/Register.h"

#include "app/FormOpeners.h"
#include "hospital/upload/import/IncompleteListForm.h"
#include "hospital/upload/import/frmDataImport.h"
#include "hospital/upload/import/frmDataImportMissingCodesPayroll.h"
#include "platform/forms/Form.h"

namespace orv::subsystems {

// The Hospital button and Books › Hospital Uploads open the upload window
// modally over the main window.
void register_hospital_upload_import() {
  app::registerFormOpener(QStringLiteral("frmDataImport"), [](QWidget* frame) {
    forms::instance<hospital::upload::frmDataImport>().ShowModal(frame);
  });
  // From the upload window's "Check for incomplete data...".
  app::registerFormOpener(QStringLiteral("frmDataImportDischarges"), [](QWidget* frame) {
    forms::instance<hospital::upload::frmDataImportDischarges>().ShowModal(frame);
  });
  // From "Check missing GL codes" on a payroll.
  app::registerFormOpener(QStringLiteral("frmDataImportMissingCodesPayroll"), [](QWidget* frame) {
    forms::instance<hospital::upload::frmDataImportMissingCodesPayroll>().ShowModal(frame);
  });
  // From "Check for incomplete data..." on a day whose charges, collections
  // or readings name revenue codes without accounts.
  app::registerFormOpener(QStringLiteral("frmDataImportMissingCodesRevenue"), [](QWidget* frame) {
    forms::instance<hospital::upload::frmDataImportMissingCodesRevenue>().ShowModal(frame);
  });
}

}  // namespace orv::subsystems
