/*
 * Lists the fixed-asset deliveries of the supplier in the box and passes the chosen ones to the
 * supplier voucher as "FA". A supplier accepted in the box fills in its name and reloads the list
 * by its code. Unlike a check made at each tick, the one-supplier rule is applied here at posting,
 * over all the picked rows at once.
 */
#include "payables/purchases/pick/frmRRHeaderFA.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QTreeWidget>

#include "app/clsParameters.h"
#include "app/module1.h"
#include "payables/purchases/clsInventory.h"
#include "payables/purchases/clsSupplierFA.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"

namespace orv::purchases {

void frmRRHeaderFA::buildSupplierRow(QWidget* w, QHBoxLayout* row) {
  validation_ = new forms::FocusValidation(w, name());
  txtSupplierID_ = forms::NewControl<QLineEdit>(w, "txtSupplierID");
  txtSupplierName_ = forms::NewControl<QLineEdit>(w, "txtSupplierName");
  // Filled by txtSupplierID_Validate alone; without focus, the name is passed over by Tab and by
  // clicks.
  txtSupplierName_->setReadOnly(true);
  txtSupplierName_->setFocusPolicy(Qt::NoFocus);
  row->addWidget(txtSupplierID_);
  row->addWidget(txtSupplierName_, 1);
  forms::EnterMovesOn(txtSupplierID_);
  validation_->onValidate(txtSupplierID_, [this](bool& cancel) { txtSupplierID_Validate(cancel); });
}

void frmRRHeaderFA::Form_Load() {
  PurchasePickForm::Form_Load();
  LoadList(txtSupplierID_->text());
}

QString frmRRHeaderFA::supplierBoxText() const { return txtSupplierID_->text(); }

void frmRRHeaderFA::LoadList(const QString& supplierCode) {
  fillList(clsInventory().GetPendingRrFromFixedAssetBySupplier(supplierCode), QStringLiteral("FA"));
}

// The box is looked up also when empty; a supplier not taken changes
// nothing and the box may be left.
void frmRRHeaderFA::txtSupplierID_Validate(bool&) {
  clsSupplierFA supplier;
  if (!supplier.Validate(txtSupplierID_->text())) return;
  // The code and name boxes change together, and only once the look-up has accepted the supplier,
  // so they describe the same one.
  txtSupplierID_->setText(supplier.SupplierID());
  txtSupplierName_->setText(supplier.SupplierName());
  LoadList(supplier.SupplierID());
}

void frmRRHeaderFA::LoadSelectedItem() {
  app::Parameters().LoadParameters();
  const bool ticks = app::Parameters().EnableMultipleRrInVoucher();
  const PickedDocuments rows = pickedRows(ticks);
  if (rows.isEmpty()) return;
  // The whole selection is compared with its first row before anything is called: rows of A, A and
  // B stop at B, with no payee call made and the ticks left for the user to correct. With the tick
  // boxes off there is one row and nothing to compare.
  if (ticks) {
    for (const auto& r : rows)
      if (r->SupplierID != rows.first()->SupplierID) {
        forms::MsgBox(QStringLiteral("Please select invoices from one supplier only."), forms::vbInformation);
        return;
      }
  }
  // The payee calls for the rows come before the hand-over, which opens the way to the voucher.
  for (const auto& r : rows) app::DBConnection().Call(QStringLiteral("sp_Check_VendSupplier_FA"), {r->SupplierID});
  handOver(rows, QStringLiteral("FA"));
}

}  // namespace orv::purchases
