#include "hospital/fees/readers/Register.h"

#include "app/FormOpeners.h"
#include "hospital/fees/readers/frmRFVDetail.h"
#include "platform/forms/Form.h"

namespace orv::subsystems {

// CD › Doctors › Readers Fee › "Upload RF Voucher": shown modally over the
// main window (the CD window first asks for the readers' fees account).
void register_hospital_fees_readers() {
  app::registerFormOpener(QStringLiteral("frmRFVDetail"),
                          [](QWidget* frame) { forms::instance<fees::frmRFVDetail>().ShowModal(frame); });
}

}  // namespace orv::subsystems
