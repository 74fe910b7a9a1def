/*
 * Ties four window names to functions that each show the matching form modally over the frame they
 * are handed. Registering opens nothing: a form's instance is asked for only when its opener runs.
 */
#include "payables/other/Register.h"

#include "app/FormOpeners.h"
#include "payables/other/frmAPOthers.h"
#include "payables/other/frmAPVEntryReference.h"
#include "payables/other/frmAPVNum.h"
#include "payables/other/frmVouchersPayableBegin.h"
#include "platform/forms/Form.h"

namespace orv::subsystems {

// Each window is a modal dialog of the A/P window.
void register_payables_other() {
  // The name is a plain string that the compiler cannot check against the form type beside it, so
  // the two must be changed together.
  app::registerFormOpener(QStringLiteral("frmAPOthers"),
                          [](QWidget* frame) { forms::instance<payables::frmAPOthers>().ShowModal(frame); });
  app::registerFormOpener(QStringLiteral("frmAPVEntryReference"), [](QWidget* frame) {
    forms::instance<payables::frmAPVEntryReference>().ShowModal(frame);
  });
  app::registerFormOpener(QStringLiteral("frmAPVNum"),
                          [](QWidget* frame) { forms::instance<payables::frmAPVNum>().ShowModal(frame); });
  app::registerFormOpener(QStringLiteral("frmVouchersPayableBegin"), [](QWidget* frame) {
    forms::instance<payables::frmVouchersPayableBegin>().ShowModal(frame);
  });
}

}  // namespace orv::subsystems
