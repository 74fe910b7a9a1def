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

// "Check Cancellation": a spoiled check, found by its number, is cancelled
// with a reason through sp_CancelCheck, which checks its state again.
// "&Cancel Check" acts only on the check the look-up found, by its CheckID.
class frmChkCancel : public forms::Form {
 public:
  frmChkCancel() : Form(QStringLiteral("frmChkCancel")) {}

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  void cmdCHKfind_Click();
  void txtCheckNum_Validate(bool& cancel);
  void cmdCancelCheck_Click();

  struct Controls {
    QLineEdit *txtCheckNum = nullptr, *txtCVNO = nullptr, *txtAPVNo = nullptr, *txtPayee = nullptr,
              *txtDate = nullptr, *txtAmount = nullptr;
    QPlainTextEdit* txtReason = nullptr;
    QPushButton *cmdCHKfind = nullptr, *cmdCancelCheck = nullptr, *cmdClose = nullptr;
    forms::FocusValidation* validation = nullptr;
  };
  Controls ui_;
  qint64 checkID_ = 0;  // the check found; 0 none
  QString amount_;      // its amount, "0.00"
};

}  // namespace orv::disbursements
