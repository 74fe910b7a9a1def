#include "disbursements/vouchers/Register.h"

#include "app/FormOpeners.h"
#include "disbursements/vouchers/frmCDB.h"
#include "disbursements/vouchers/TaxReports.h"
#include "disbursements/vouchers/frmChkVoucherSelect.h"
#include "disbursements/vouchers/frmChkVoucherVP3.h"
#include "disbursements/vouchers/frmListCDB.h"
#include "platform/forms/Form.h"

namespace orv::subsystems {

// The pending check vouchers' list is a modal dialog; the CD window opens
// it from "&Write disbursement voucher".
void register_disbursements_vouchers() {
  app::registerFormOpener(QStringLiteral("frmListCDB"),
                          [](QWidget* frame) { forms::instance<disbursements::frmListCDB>().ShowModal(frame); });
  // The book window lives inside the frame; a second click brings it forward.
  app::registerFormOpener(QStringLiteral("frmCDB"),
                          [](QWidget* frame) { forms::instance<disbursements::frmCDB>().Show(frame); });
  disbursements::registerCDBWindowActions();
  register_cd_reports();
  disbursements::registerTaxReportActions();
  // No menu opens these two: a caller sets their properties on the single
  // instance and opens them.
  app::registerFormOpener(QStringLiteral("frmChkVoucherVP3"),
                          [](QWidget* frame) { forms::instance<disbursements::frmChkVoucherVP3>().ShowModal(frame); });
  app::registerFormOpener(QStringLiteral("frmChkVoucherSelect"), [](QWidget* frame) {
    forms::instance<disbursements::frmChkVoucherSelect>().ShowModal(frame);
  });
}

}  // namespace orv::subsystems
