#include "payables/entry/Register.h"

#include "app/FormOpeners.h"
#include "payables/entry/frmAP.h"
#include "payables/entry/frmAPVEntry.h"

namespace orv::subsystems {

void register_payables_entry() {
  // The book window lives inside the frame; a second click brings it forward.
  app::registerFormOpener(QStringLiteral("frmAP"),
                          [](QWidget* frame) { forms::instance<payables::frmAP>().Show(frame); });
  app::registerFormOpener(QStringLiteral("frmAPVEntry"),
                          [](QWidget* frame) { forms::instance<payables::frmAPVEntry>().ShowModal(frame); });
}

}  // namespace orv::subsystems
