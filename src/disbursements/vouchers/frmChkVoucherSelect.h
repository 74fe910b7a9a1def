#pragma once
#include <QString>

#include "platform/forms/Form.h"

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace orv::disbursements {

// "Voucher": asks, before a check voucher is prepared, whether a new one is
// created or one edited, and for which division ("HOSPITAL" H, "SCHOOL" S,
// or with DivisionOnly all of them). A caller sets the switches, shows it
// modally and reads the answers; it writes nothing. Every property keeps
// what was last set or answered; OK answers all three, Cancel and the close
// box empty Division and TransType and keep DivisionName.
class frmChkVoucherSelect : public forms::Form {
 public:
  frmChkVoucherSelect();

  QString Division() const { return Division_; }
  void Division(const QString& v) { Division_ = v; }
  QString TransType() const { return TransType_; }
  void TransType(const QString& v) { TransType_ = v; }
  bool EditOnly() const { return EditOnly_; }
  void EditOnly(bool v) { EditOnly_ = v; }
  bool DivisionOnly() const { return DivisionOnly_; }
  void DivisionOnly(bool v) { DivisionOnly_ = v; }
  QString DivisionName() const { return DivisionName_; }
  void DivisionName(const QString& v) { DivisionName_ = v; }

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;
  void Form_Unload() override;

 private:
  void OKButton_Click();
  void CancelButton_Click();

  struct Controls {
    QRadioButton* optEdit = nullptr;
    QRadioButton* optNew = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* cmbDivision = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
  };
  Controls ui_;

  QString Division_;
  QString TransType_;
  bool EditOnly_ = false;
  bool DivisionOnly_ = false;
  QString DivisionName_;
  bool answered_ = false;  // OK or Cancel closed it (else the close box did)
};

}  // namespace orv::disbursements
