#pragma once
#include "platform/forms/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace orv::forms {
class FocusValidation;
}

namespace orv::payables {

// "AP Voucher Verification": one voucher for reading before it is approved
// for payment: header, invoices, payee, journal lines, ledger and (with
// withholding entry on) withholding. A load first empties every list, total
// and the approve button; a cancelled voucher shows only its header.
// "&Approve for payment" asks, then approves through approveVoucher.
class frmAPVVerify : public forms::Form {
 public:
  frmAPVVerify() : Form(QStringLiteral("frmAPVVerify")) {}

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  void txtVoucher_Validate(bool& cancel);
  void cmdAPVfind_Click();
  void cmdApproveForPayment_Click();
  void Clear_Values();
  void ShowNext();
  void fitGrids();

  struct Controls {
    QLineEdit* txtVoucher = nullptr;
    QPushButton* cmdAPVfind = nullptr;
    QLineEdit* txtInvDate = nullptr;
    QLineEdit* txtVendorID = nullptr;
    QLineEdit* txtPayee = nullptr;
    QLineEdit* txtAmount = nullptr;
    QLineEdit* txtTerms = nullptr;
    QLineEdit* txtPayableType = nullptr;
    QLineEdit* txtDescription = nullptr;
    QLineEdit* txtApprovedDate = nullptr;
    QTabWidget* tabVoucher = nullptr;
    QTableWidget* grdInvoice = nullptr;
    QTableWidget* grdPayables = nullptr;
    QTableWidget* grdAccounts = nullptr;
    QTableWidget* grdLedger = nullptr;
    QTableWidget* grdWTax = nullptr;
    QLabel* lblTotInvoice = nullptr;
    QLabel* lblTotPayables = nullptr;
    QLabel* lblWTax = nullptr;
    QPushButton* cmdApproveForPayment = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdExit = nullptr;
    forms::FocusValidation* validation = nullptr;
  };
  Controls ui_;
  bool wtax_ = false;
};

}  // namespace orv::payables
