#include "bank/setup/Register.h"

#include "app/FormOpeners.h"
#include "bank/setup/BankSetupForm.h"
#include "platform/forms/Form.h"

namespace orv::subsystems {

// File › "&Bank Accounts" and File › Hospital Links › "Depository Banks":
// each window is shown modally over the main window.
void register_bank_setup() {
  app::registerFormOpener(QStringLiteral("frmBuildBank"),
                          [](QWidget* frame) { forms::instance<bank::frmBuildBank>().ShowModal(frame); });
  app::registerFormOpener(QStringLiteral("frmBuildBankDeposit"),
                          [](QWidget* frame) { forms::instance<bank::frmBuildBankDeposit>().ShowModal(frame); });
}

}  // namespace orv::subsystems
