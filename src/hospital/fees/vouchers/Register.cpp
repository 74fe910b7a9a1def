#include "hospital/fees/vouchers/Register.h"

#include "app/FormOpeners.h"
#include "hospital/fees/vouchers/frmPFVDetail.h"
#include "platform/forms/Form.h"

namespace orv::subsystems {

// CD › Doctors › &Professional Fees › "Upload PF Voucher": shown modally
// over the main window.
void register_hospital_fees_vouchers() {
  app::registerFormOpener(QStringLiteral("frmPFVDetail"),
                          [](QWidget* frame) { forms::instance<fees::frmPFVDetail>().ShowModal(frame); });
}

}  // namespace orv::subsystems
