#pragma once
#include <QString>

#include "platform/forms/Form.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace orv::forms {
class FocusValidation;
}

namespace orv::disbursements {

// "Check Voucher Cancellation": a check voucher, typed or picked, is shown
// with its check, payee, date, amount and particulars and cancelled whole
// through sp_CancelChkVoucher, which tests its state again under its lock.
// "&Ok" acts only on the voucher the look-up found since the last
// cancellation, and stays disabled while its CD month is closed.
class frmCVCancel : public forms::Form {
 public:
  frmCVCancel() : Form(QStringLiteral("frmCVCancel")) {}

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  void cmdCVfind_Click();
  void txtAPVoucher_Validate(bool& cancel);
  void cmdOk_Click();
  void Clear_Values();

  struct Controls {
    QLineEdit *txtAPVoucher = nullptr, *txtChkNo = nullptr, *txtPayee = nullptr, *txtDate = nullptr,
              *txtAmount = nullptr;
    QPlainTextEdit* txtParticular = nullptr;
    QPushButton *cmdCVfind = nullptr, *cmdOk = nullptr, *cmdExit = nullptr;
    forms::FocusValidation* validation = nullptr;
  };
  Controls ui_;
  QString found_;  // the CV the look-up found; empty: none
};

}  // namespace orv::disbursements
