#include "hospital/fees/entry/Register.h"

#include "app/FormOpeners.h"
#include "hospital/fees/entry/frmPFVEntry.h"
#include "platform/forms/Form.h"

namespace orv::subsystems {

// CD › Doctors › &Professional Fees › "Data Entry": shown modally over the
// main window (the CD window first asks for the doctors' accounts).
void register_hospital_fees_entry() {
  app::registerFormOpener(QStringLiteral("frmPFVEntry"),
                          [](QWidget* frame) { forms::instance<fees::frmPFVEntry>().ShowModal(frame); });
}

}  // namespace orv::subsystems
