#pragma once
#include <QString>

#include "platform/forms/Form.h"

class QLineEdit;
class QPushButton;

namespace orv::forms {
class FocusValidation;
}

namespace orv::disbursements {

// "Check Number Range": a bank and a range of check numbers, then either
// the checks of the range printed (mode 1) or the check register of the
// range by check number (mode 32). A number is looked for in the chosen
// bank (in every bank while none is chosen); a range whose From is above
// its To by value is refused. Prints leave the dialog open.
class frmCheckRange : public forms::Form {
 public:
  frmCheckRange() : Form(QStringLiteral("frmCheckRange")) {}

  // Shows the dialog modally in the mode; always false.
  bool ShowDialog(int mode, QWidget* parent = nullptr);

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  void cmdCashInBank_Click();
  void txtBank_Validate(bool& cancel);
  void txtAPV_Validate(QLineEdit* box, bool& cancel);
  void cmdOk_Click();
  void rptChkPrinting();
  void rptChkRegisterChkNo();

  struct Controls {
    QLineEdit* txtBank = nullptr;
    QPushButton* cmdCashInBank = nullptr;
    QLineEdit *txtFrom = nullptr, *txtTo = nullptr;
    QPushButton *cmdOk = nullptr, *cmdCancel = nullptr, *cmdHelp = nullptr;
    forms::FocusValidation* validation = nullptr;
  };
  Controls ui_;
  int mode_ = 0;
  int bankCode_ = 0;  // 0 until a bank is picked
  bool bankPicked_ = false;
};

}  // namespace orv::disbursements
