#include "masters/payees/setup/Register.h"

#include "app/FormOpeners.h"
#include "masters/payees/setup/frmBuildPayables.h"
#include "masters/payees/setup/frmBuildTerms.h"
#include "masters/payees/setup/frmTaxAccountCode.h"
#include "platform/forms/Form.h"

namespace orv::subsystems {

// File Maintenance → "&Payable Type", "&Terms" and "Ta&x Account Codes":
// each window is shown modally over the main window.
void register_masters_payees_setup() {
  app::registerFormOpener(QStringLiteral("frmBuildPayables"),
                          [](QWidget* frame) { forms::instance<masters::frmBuildPayables>().ShowModal(frame); });
  app::registerFormOpener(QStringLiteral("frmBuildTerms"),
                          [](QWidget* frame) { forms::instance<masters::frmBuildTerms>().ShowModal(frame); });
  app::registerFormOpener(QStringLiteral("frmTaxAccountCode"),
                          [](QWidget* frame) { forms::instance<masters::frmTaxAccountCode>().ShowModal(frame); });
}

}  // namespace orv::subsystems
