#pragma once
#include <QDate>
#include <QList>
#include <QString>

#include "payables/other/OtherPayablesSave.h"
#include "platform/forms/Form.h"

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace orv::forms {
class FocusValidation;
}
namespace orv::ui {
class ctlGrid;
}

namespace orv::payables {

// Beginning vouchers payable, "Data Entry": the beginning-balance ("BB")
// lines of one voucher up to a cut-off date, below its other movements up
// to that date (marked "*", read only: its opening and the payments linked
// to it), with the running balance. The save replaces the "BB" lines up to
// the cut-off the lines were loaded for, in one transaction.
class frmVouchersPayableBegin : public forms::Form {
 public:
  frmVouchersPayableBegin();

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  void InitializeGrid();
  void Clear_Values();
  void txtVoucher_Validate(bool& cancel);
  void dtpInvDate_Validate(bool& cancel);
  void LoadDetails();
  void ShowBalance();
  void grdAccounts_EnterCell(bool& cancel);
  void grdAccounts_FocusEntry();
  void grdAccounts_ValidateEntry(bool& cancel);
  void grdAccounts_AfterValidate();
  void cmdSave_Click();
  void cmdIgnore_Click();
  bool confirmIgnore();

  struct Controls {
    forms::FocusValidation* validation = nullptr;
    QLineEdit* txtVoucher = nullptr;
    QDateEdit* dtpInvDate = nullptr;
    QLineEdit* txtVendorID = nullptr;
    QLineEdit* txtPayee = nullptr;
    QLineEdit* txtAmount = nullptr;
    QPlainTextEdit* txtParticular = nullptr;
    ui::ctlGrid* grdAccounts = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdIgnore = nullptr;
    QPushButton* cmdClose = nullptr;
  };
  Controls ui_;

  QString loadedVoucher_;  // the voucher whose lines are shown; empty when none
  QDate loadedCutOff_;     // the cut-off they were loaded for
  QList<StoredBeginningLine> loadedLines_;
  bool edited_ = false;
};

}  // namespace orv::payables
