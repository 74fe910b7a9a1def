#include "payables/purchases/voucher/Register.h"

#include "app/clsParameters.h"
#include "app/module1.h"
#include "database/Periods.h"
#include "payables/VoucherSave.h"
#include "payables/clsVoucher.h"
#include "payables/purchases/PurchaseHooks.h"
#include "payables/purchases/voucher/frmAPVEntryPurchase.h"
#include "platform/forms/Form.h"
#include "platform/forms/Prompts.h"
#include "ui/FormOpeners.h"

namespace orv::subsystems {

namespace {

// Whether a saved supplier voucher may be reopened; tells why not.
bool supplierVoucherOpens(const QString& voucher) {
  auto& c = app::DBConnection();
  const auto loaded = payables::loadVoucher(c, voucher);
  if (!loaded) {
    forms::MsgBox(QStringLiteral("Voucher ") + voucher + QStringLiteral(" is not found on file."), forms::vbExclamation);
    return false;
  }
  if (auto refusal = payables::supplierEditRefusal(loaded->state)) {
    forms::MsgBox(refusal->text, refusal->notice ? forms::vbInformation : forms::vbExclamation);
    return false;
  }
  if (!database::isMonthOpen(c, QStringLiteral("AP"), loaded->state.period)) {
    forms::MsgBox(QStringLiteral("Voucher %1 is in a closed month; it can no longer be changed.").arg(voucher),
                  forms::vbInformation);
    return false;
  }
  return true;
}

}  // namespace

// The pick lists' "&Post" builds a new supplier voucher from the documents
// they hand over; the AP window's "&AP - Suppliers (Editing)" reopens one
// picked from the pending supplier vouchers.
void register_payables_purchases_voucher() {
  purchases::setNewSupplierVoucher([](const purchases::PickedDocuments& rows, const QString& source, QWidget* frame) {
    forms::instance<purchases::frmAPVEntryPurchase>().NewEntry(rows, source, frame);
  });
  ui::registerBookAction(QStringLiteral("frmAP.mnuAPSuppliersEdit"), [](const ui::BookContext&, QWidget* parent) {
    app::Parameters().LoadParameters();
    const QString voucher = payables::clsVoucher().ListPending(true).trimmed();
    if (voucher.isEmpty() || !supplierVoucherOpens(voucher)) return;
    forms::instance<purchases::frmAPVEntryPurchase>().Edit(voucher, parent);
  });
}

}  // namespace orv::subsystems
