#include "disbursements/verification/Register.h"

#include "app/FormOpeners.h"
#include "disbursements/verification/frmChkVoucherVP2.h"
#include "disbursements/verification/frmChkVoucherVerify1.h"
#include "disbursements/verification/frmDebitMemo.h"
#include "payables/CreditRelinkHook.h"
#include "platform/forms/Form.h"

namespace orv::subsystems {

void register_disbursements_verification() {
  // CD > "&Verify check": a modal look-up.
  app::registerFormOpener(QStringLiteral("frmChkVoucherVerify1"), [](QWidget* frame) {
    forms::instance<disbursements::frmChkVoucherVerify1>().ShowModal(frame);
  });
  // CD > "Write debit memo" (shown when debit memos are enabled): modal.
  app::registerFormOpener(QStringLiteral("frmDebitMemo"), [](QWidget* frame) {
    forms::instance<disbursements::frmDebitMemo>().ShowModal(frame);
  });
  // A double-click in the payables credits list relinks the check voucher of
  // the line; the list reloads when the relinking was saved.
  payables::creditRelinkHook = [](const QString& cvNo) {
    auto& form = forms::instance<disbursements::frmChkVoucherVP2>();
    form.IsManualEntry(false);
    form.CVNo(cvNo);
    form.ShowModal();
    return form.IsSaved();
  };
}

}  // namespace orv::subsystems
