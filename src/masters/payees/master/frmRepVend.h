#pragma once
#include "platform/forms/Form.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace orv::masters {

// The payables of one payee ("APVPerVendorOnly.rpt"): all its vouchers or
// only those with a balance. Prints while FormOption is 8 and FormSubOption
// is 1, as the AP window's "APV per Vendor" sets them.
class frmRepVend : public forms::Form {
 public:
  frmRepVend();

 protected:
  void buildControls(QWidget* window) override;

 private:
  bool LookUp();
  void rptAPVRegVendor();
  struct Controls {
    QLineEdit* txtEntity = nullptr;
    QPushButton* cmdEntity = nullptr;
    QRadioButton* optAll = nullptr;
    QRadioButton* optBalance = nullptr;
    QPushButton* cmdOption_0 = nullptr;
    QPushButton* cmdOption_1 = nullptr;
  };
  Controls ui_;
};

}  // namespace orv::masters
