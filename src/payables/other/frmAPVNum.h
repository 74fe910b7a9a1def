#pragma once
#include <QList>
#include <QString>

#include "payables/other/OtherFields.h"
#include "platform/forms/Form.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace orv::forms {
class FocusValidation;
}

namespace orv::payables {

// Vouchers-payable headers, "Data Entry": the header of an AP voucher
// without journal lines, payable on a liability account, to which the
// beginning balances are then entered. A number of a voucher with lines, a
// cancelled or a posted one is refused. The save is saveVoucherHeader's one
// transaction: a new number someone saved meanwhile is refused, never
// overwritten.
class frmAPVNum : public forms::Form {
 public:
  frmAPVNum();

  // Empties the voucher number for the next header.
  void GetNextVoucher();

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  void InitAPAcct(const QString& acct);
  void Clear_Values();
  void txtVoucher_Validate(bool& cancel);
  void txtVendorID_Validate(bool& cancel);
  void cmdVendID_Click();
  bool takeVendor(const QString& code);
  void cboTerms_Validate();
  void dtpInvDate_Validate(bool& cancel);
  void dtpDueDate_Validate(bool& cancel);
  void cmdAPAcct_Click();
  void txtAPAcct_Validate(bool& cancel);
  void cmdOption0_Click();
  bool Save_Routine();

  struct Controls {
    forms::FocusValidation* validation = nullptr;
    QLabel* lblTransType = nullptr;
    QLineEdit* txtVoucher = nullptr;
    QDateEdit* dtpInvDate = nullptr;
    QLineEdit* txtAmount = nullptr;
    QLineEdit* txtVendorID = nullptr;
    QPushButton* cmdVendID = nullptr;
    QLineEdit* txtPayee = nullptr;
    QPlainTextEdit* txtDescription = nullptr;
    QComboBox* cboType = nullptr;
    QComboBox* cboTerms = nullptr;
    QDateEdit* dtpDueDate = nullptr;
    QLineEdit* txtAPAcct = nullptr;
    QLineEdit* txtAPAcctDesc = nullptr;
    QPushButton* cmdAPAcct = nullptr;
    QPushButton* cmdOption0 = nullptr;
    QPushButton* cmdOption1 = nullptr;
    QPushButton* cmdOption2 = nullptr;
  };
  Controls ui_;

  QString EntryMode;
  QList<OtherTerms> TermsList;
  QList<OtherType> TypeList;
  qint64 rowVersion_ = 0;
  int quiet_ = 0;
};

}  // namespace orv::payables
