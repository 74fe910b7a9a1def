#pragma once
#include <QString>

#include "payables/purchases/pick/PurchasePickForm.h"

class QLineEdit;

namespace orv::forms {
class FocusValidation;
}

namespace orv::purchases {

// "Purchase Recording", the receiving reports waiting for a supplier
// voucher: all of them, those whose supplier, RR or document number begins
// with the search text, or those of the supplier in the box. The ticked
// reports (one supplier a voucher) or, with the tick boxes off, the
// selected one go to the supplier voucher with the source "IN", once the
// supplier has a payee and every location and classification of each
// report has its purchase account.
class frmRRHeader : public PurchasePickForm {
 public:
  frmRRHeader() : PurchasePickForm(QStringLiteral("frmRRHeader"), QStringLiteral("RR from Inventory"), true) {}

  // Whether sp_Inv_Search_Free finds a pending free-goods receipt.
  bool SearchFree(const QString& text);
  // Asks for the purchase account of each location and classification of
  // the report that has none (one dialog a pair).
  void VerifyInvClass(const QString& RecordNumber);

 protected:
  void buildSupplierRow(QWidget* window, QHBoxLayout* row) override;
  void Form_Load() override;
  void LoadList(const QString& supplierCode) override;
  void LoadSelectedItem() override;
  QString supplierBoxText() const override;
  void lvwHeader_ItemCheck(QTreeWidgetItem* line) override;

 private:
  void txtSupplierID_Validate(bool& cancel);

  QLineEdit* txtSupplierID_ = nullptr;
  QLineEdit* txtSearch_ = nullptr;
  forms::FocusValidation* validation_ = nullptr;
  QString BatchSupplierID, BatchSupplierName;
};

}  // namespace orv::purchases
