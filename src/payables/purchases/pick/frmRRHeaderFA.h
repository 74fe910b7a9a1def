#pragma once
#include <QString>

#include "payables/purchases/pick/PurchasePickForm.h"

class QLineEdit;

namespace orv::forms {
class FocusValidation;
}

namespace orv::purchases {

// "Purchase Recording" of the fixed-asset deliveries of the supplier in the
// box not yet vouchered. The ticked deliveries (of one supplier, checked at
// "&Post") or, with the tick boxes off, the selected one go to the supplier
// voucher with the source "FA", each supplier given its payee first.
class frmRRHeaderFA : public PurchasePickForm {
 public:
  frmRRHeaderFA() : PurchasePickForm(QStringLiteral("frmRRHeaderFA"), QStringLiteral("RR from Fixed Assets"), false) {}

 protected:
  void buildSupplierRow(QWidget* window, QHBoxLayout* row) override;
  void Form_Load() override;
  void LoadList(const QString& supplierCode) override;
  void LoadSelectedItem() override;
  QString supplierBoxText() const override;

 private:
  void txtSupplierID_Validate(bool& cancel);

  QLineEdit* txtSupplierID_ = nullptr;
  QLineEdit* txtSupplierName_ = nullptr;
  forms::FocusValidation* validation_ = nullptr;
};

}  // namespace orv::purchases
