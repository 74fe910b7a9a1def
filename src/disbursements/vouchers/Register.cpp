#include "disbursements/vouchers/Register.h"

#include "app/FormOpeners.h"
#include "disbursements/vouchers/TaxReports.h"
#include "disbursements/vouchers/frmListCDB.h"
#include "platform/forms/Form.h"

namespace orv::subsystems {

// The pending check vouchers' list is a modal dialog; the CD window opens
// it from "&Write disbursement voucher".
void register_disbursements_vouchers() {
  app::registerFormOpener(QStringLiteral("frmListCDB"),
                          [](QWidget* frame) { forms::instance<disbursements::frmListCDB>().ShowModal(frame); });
  disbursements::registerTaxReportActions();
}

}  // namespace orv::subsystems
