#pragma once
#include <QString>

#include "platform/forms/Form.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orv::forms {
class FocusValidation;
}

namespace orv::payables {

// "AP Voucher Cancellation" (mode 0) or "Credit Memo Cancellation" (mode 1):
// the number typed (a printed number in voucher mode with printed numbers)
// is tested as it is left; "O&k" asks, then cancels it through sp_APVCancel,
// which tests everything again under the voucher's lock. After a success
// "O&k" is disabled.
class frmAPVCancel : public forms::Form {
 public:
  frmAPVCancel() : Form(QStringLiteral("frmAPVCancel")) {}

  // Shows the dialog modal in the mode (0 voucher, 1 credit memo).
  bool ShowDialog(int mode, QWidget* parent = nullptr);

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  void txtAPVoucher_Validate(bool& cancel);
  void cmdAPVfind_Click();
  void cmdOk_Click();
  void clearItems();
  QString noun() const;

  struct Controls {
    QLabel* lblVoucher = nullptr;
    QLineEdit* txtAPVoucher = nullptr;
    QPushButton* cmdAPVfind = nullptr;
    QGroupBox* fraVoucher = nullptr;
    QLineEdit* txtVendorID = nullptr;
    QLineEdit* txtPayee = nullptr;
    QLineEdit* txtParticular = nullptr;
    QLineEdit* txtDate = nullptr;
    QLineEdit* txtAmount = nullptr;
    QLabel* lblCMDate = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdClose = nullptr;
    forms::FocusValidation* validation = nullptr;
  };
  Controls ui_;
  int mode_ = 0;
  QString resolved_;  // the AP key of the number last validated
  // The voucher "..." picked and the number it put in the field: while the
  // field still shows that number, it stands for that voucher.
  QString pickedKey_, pickedText_;
};

}  // namespace orv::payables
