#pragma once
#include <QString>

#include "disbursements/checks/CheckRelease.h"
#include "platform/forms/Form.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orv::forms {
class FocusValidation;
}

namespace orv::disbursements {

// "Check Release to Cashier": a check of the bank chosen is looked up by
// its number and then handed over to the cashier or, when the hospital
// releases checks directly (IsDirectCheckRelease, read again at each save),
// released to the payee with the official receipt. Save acts only on the
// check the look-up found, by its CheckID.
class frmChkRelease : public forms::Form {
 public:
  frmChkRelease() : Form(QStringLiteral("frmChkRelease")) {}

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  void cmdCashInBank_Click();
  void txtBank_Validate(bool& cancel);
  void txtCheckNum_Validate(bool& cancel);
  bool LoadCV(qint64 checkID);
  void cmdSave_Click();
  void Clear_Form();

  struct Controls {
    QLineEdit *txtBank = nullptr, *txtCheckNum = nullptr, *txtAPVNo = nullptr, *txtPayee = nullptr,
              *txtCheckDate = nullptr, *txtAmount = nullptr, *txtDatePrepared = nullptr, *txtORNo = nullptr,
              *txtReceivedby = nullptr;
    QPushButton *cmdCashInBank = nullptr, *cmdClose = nullptr, *cmdIgnore = nullptr, *cmdSave = nullptr;
    QLabel* lblCaption = nullptr;
    QGroupBox* fraRelease = nullptr;
    QDateEdit* dtpORDate = nullptr;
    QCheckBox* chkORDate = nullptr;  // the release date's tick box
    forms::FocusValidation* validation = nullptr;
  };
  Controls ui_;
  QString cvNo_;
  int bankID_ = 0;
  bool bankChosen_ = false;
  qint64 checkID_ = 0;  // the check found; 0 none
  CheckReceipt shown_;  // its release as shown
};

}  // namespace orv::disbursements
