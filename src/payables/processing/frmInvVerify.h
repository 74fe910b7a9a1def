#pragma once
#include "platform/forms/Form.h"

class QLineEdit;
class QPushButton;

namespace orv::forms {
class FocusValidation;
}

namespace orv::payables {

// "Invoice Verification": which voucher carries a supplier invoice. The
// invoice number (and, when given, the payee) is looked up as the box is
// left (sp_Load_Invoice: exact, live vouchers, newest first); the first hit
// and its voucher's header are shown. It reads only.
class frmInvVerify : public forms::Form {
 public:
  frmInvVerify() : Form(QStringLiteral("frmInvVerify")) {}

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  void txtVendorID_Validate(bool& cancel);
  void cmdVendor_Click();
  void txtInvoice_Validate(bool& cancel);
  void Clear_Values();

  struct Controls {
    QLineEdit* txtVendorID = nullptr;
    QPushButton* cmdVendor = nullptr;
    QLineEdit* txtCompany = nullptr;
    QLineEdit* txtInvoice = nullptr;
    QLineEdit* txtInvDate = nullptr;
    QLineEdit* txtInvAmount = nullptr;
    QLineEdit* txtAPVNo = nullptr;
    QLineEdit* txtVendor = nullptr;
    QLineEdit* txtAPVDate = nullptr;
    QLineEdit* txtAPVAmount = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdExit = nullptr;
    forms::FocusValidation* validation = nullptr;
  };
  Controls ui_;
};

}  // namespace orv::payables
