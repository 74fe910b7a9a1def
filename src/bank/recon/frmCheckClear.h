#pragma once
#include <QString>
#include <QVariant>

#include "platform/forms/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace orv::forms {
class FocusValidation;
}

namespace orv::bank {

// "Clear Check": the bank's clearing of checks one by one, on the date and
// for the bank the caller sets. A check number typed and left (Enter) is
// looked up among the bank's checks (as stored, else by value); a released
// check that is neither cancelled nor voided or staled can then be cleared
// ("[F1] C&lear Check") or, once cleared, its clearing taken back ("[F2]
// C&ancel Clear"). Both act only on the check looked up, through
// bank::clearCheck, and are disabled until one is.
class frmCheckClear : public forms::Form {
 public:
  frmCheckClear() : Form(QStringLiteral("frmCheckClear")) {}

  QString ClearingDate, BankID, AcctCode;

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  void txtCheckNo_Validate(bool& cancel);
  void cmdClear_Click();
  void cmdCancel_Click();
  void ClearForm();
  void Act(const QVariant& date);

  struct Controls {
    QLineEdit* txtCheckNo = nullptr;
    QLineEdit* txtAccount1 = nullptr;
    QLabel* lblDate = nullptr;
    QLineEdit *txtCVNo1 = nullptr, *txtAPVNo = nullptr, *txtPayee = nullptr, *txtDate = nullptr,
              *txtAmount = nullptr, *txtORDate = nullptr, *txtORNo = nullptr, *txtReceivedby = nullptr,
              *txtCleared = nullptr;
    QPushButton *cmdClear = nullptr, *cmdCancel = nullptr, *cmdIgnore = nullptr, *cmdClose = nullptr;
    forms::FocusValidation* validation = nullptr;
  };
  Controls ui_;
  QVariant checkId_;  // the check looked up
  QVariant shown_;    // its clearing date as shown
};

}  // namespace orv::bank
