#pragma once
#include <QString>

#include "platform/forms/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace orv::payables {

// How a journal line on the payables account refers to a payables voucher:
// the journal voucher itself ("THIS"), none ("NONE"), or a voucher the user
// names with its payee ("SEARCH"). The caller sets the four properties,
// shows it modally, then reads Valid and the answer.
class frmVoucher : public forms::Form {
 public:
  frmVoucher();

  bool Valid() const { return valid_; }
  QString OptionSelect() const { return optionSelect_; }
  void OptionSelect(const QString& v) { optionSelect_ = v; }
  QString Voucher() const { return voucher_; }
  void Voucher(const QString& v) { voucher_ = v; }
  QString VendorID() const { return vendorID_; }
  void VendorID(const QString& v) { vendorID_ = v; }
  QString Title() const { return title_; }
  void Title(const QString& v) { title_ = v; }

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  void txtVoucher_Validate(bool& cancel);
  void txtVendorID_Validate(bool& cancel);
  void cmdOk_Click();

  struct Controls {
    QLabel* lblTitle = nullptr;
    QRadioButton* optThis = nullptr;
    QRadioButton* optNone = nullptr;
    QRadioButton* optSearch = nullptr;
    QLabel* lblInvoiceNo = nullptr;
    QLineEdit* txtVoucher = nullptr;
    QLabel* lblVendorID = nullptr;
    QLineEdit* txtVendorID = nullptr;
    QPushButton* cmdVendID = nullptr;
    QLabel* lblPayee = nullptr;
    QLineEdit* txtPayee = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
  };
  Controls ui_;

  bool valid_ = false;
  QString optionSelect_;
  QString voucher_;
  QString vendorID_;
  QString title_;
};

}  // namespace orv::payables
