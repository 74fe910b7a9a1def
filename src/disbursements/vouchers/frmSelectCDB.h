#pragma once
#include <QString>

#include "disbursements/vouchers/CDBListForm.h"

class QAction;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace orv::forms {
class FocusValidation;
}

namespace orv::disbursements {

// "List of Vouchers" to pick one check voucher of one payee: the payee
// typed in "Vendor" (a code or a name, looked up by clsVendor) lists that
// payee's vouchers, posted or not, uncancelled, the newest 5000; "&Select"
// or a double click hands back the chosen voucher's CV number, also when
// the row shows its printed number. Ctrl+N and Ctrl+E start a new voucher,
// then the list is read again.
class frmSelectCDB : public CDBListForm {
 public:
  frmSelectCDB();

  // Shows the dialog modal; returns whether a voucher was chosen and sets
  // cvNo to its number ("" when none). Every opening starts empty.
  bool ShowDialog(QString& cvNo, QWidget* parent = nullptr);

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  void Load_List();
  void EditItem();
  void txtVendor_Validate();
  void startNew(void (*open)(QWidget*));

  struct Controls {
    QGroupBox* fraFilters = nullptr;
    QLineEdit* txtVendor = nullptr;
    QGroupBox* fraList = nullptr;
    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdClose = nullptr;
    QAction* mnuNewPayAP = nullptr;
    QAction* mnuNewPayDirect = nullptr;
    forms::FocusValidation* validation = nullptr;
  };
  Controls ui_;
  QString FilterVendorID;
  QString acceptedName_;  // what the box showed when the payee was accepted
  QString SelectedCVNo;
  bool IsSelected = false;
};

}  // namespace orv::disbursements
