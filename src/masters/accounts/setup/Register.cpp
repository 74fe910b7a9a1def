/*
 * Ties two opener names to the one shared chart window, which opens either in the frame it is
 * given or modally over the parent it is given.
 */
#include "masters/accounts/setup/Register.h"

#include "app/FormOpeners.h"
#include "masters/accounts/setup/frmBuildAcct.h"
#include "platform/forms/Form.h"

namespace orv::subsystems {

void register_masters_accounts_setup() {
  app::registerFormOpener(QStringLiteral("frmBuildAcct"), [](QWidget* frame) {
    forms::instance<masters::frmBuildAcct>().ShowInFrame(frame);
  });
  app::registerFormOpener(QStringLiteral("frmBuildAcct.Modal"), [](QWidget* parent) {
    forms::instance<masters::frmBuildAcct>().ShowModally(parent);
  });
}

}  // namespace orv::subsystems
