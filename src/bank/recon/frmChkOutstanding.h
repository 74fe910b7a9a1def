#pragma once
#include <QString>

#include "platform/forms/Form.h"

class QLineEdit;
class QPushButton;

namespace orv::forms {
class FocusValidation;
}

namespace orv::bank {

// "Outstanding Checks": checks of a bank written outside the system,
// entered or corrected one after another for the bank picked (with
// TransType "MANUAL"). A number of the bank that is cancelled or belongs
// to a check voucher is refused; the number of a manual check loads it for
// correction. Each save writes one CHECKS row and empties the boxes; the
// bank stays.
class frmChkOutstanding : public forms::Form {
 public:
  frmChkOutstanding() : Form(QStringLiteral("frmChkOutstanding")) {}

  QString TransType;

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  void cmdCashInBank_Click();
  void txtBank_Validate(bool& cancel);
  void txtCheckNo_Validate(bool& cancel);
  void txtAmount_Validate(bool& cancel);
  void txtDate_Validate(bool& cancel);
  void cmdSave_Click();
  void clearCheck();

  struct Controls {
    QLineEdit *txtBank = nullptr, *txtCheckNo = nullptr, *txtPayee = nullptr, *txtDate = nullptr,
              *txtAmount = nullptr;
    QPushButton *cmdCashInBank = nullptr, *cmdSave = nullptr, *cmdClose = nullptr;
    forms::FocusValidation* validation = nullptr;
  };
  Controls ui_;
  int bankCode_ = 0;
  QString glBank_;
  bool bankPicked_ = false;
  bool isNew_ = true;  // the number's look-up found no check of the bank
};

}  // namespace orv::bank
