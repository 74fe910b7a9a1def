#include "ledger/statements/Register.h"

#include "app/FormOpeners.h"
#include "ledger/statements/frmGL.h"
#include "platform/forms/Form.h"

namespace orv::subsystems {

// The window lives inside the frame; a second click brings it forward.
void register_ledger_statements() {
  app::registerFormOpener(QStringLiteral("frmGL"),
                          [](QWidget* frame) { forms::instance<ledger::statements::frmGL>().Show(frame); });
  ledger::statements::registerGLWindowActions();
}

}  // namespace orv::subsystems
