#pragma once
#include <QString>

#include "platform/forms/Form.h"
#include "platform/runtime/Currency.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace orv::disbursements {

// "Disbursement Voucher", reduced: one stored check voucher, its payables
// offered and its journal shown, and a save that rewrites only which
// payables it pays (relinkCheckVoucher: the voucher's header, journal and
// check stay). A caller sets CVNo and PaidVouchers, then shows it modally;
// no menu opens it. Without the payables loaded (PaidVouchers false) there
// is nothing to relink and the save is refused.
class frmChkVoucherVP3 : public forms::Form {
 public:
  frmChkVoucherVP3();

  QString CVNo() const { return CVNo_; }
  void CVNo(const QString& cvNo) { CVNo_ = cvNo; }
  void PaidVouchers(bool paid) { PaidVouchers_ = paid; }

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  void Clear_Values(bool keepJournal);
  void InitGrdVoucher();
  void InitGrdAccounts();
  void LoadCV();
  void LoadVouchersToPay(const QString& cvNo, int& count);
  void lvwVoucher_ItemCheck(QTreeWidgetItem* item);
  void cmdChangeAmount_Click();
  void RefreshVoucherTotals();
  Currency RecomputeAPVAmt() const;
  void txtCVAmount_LostFocus();
  void SaveVoucherAndValidate();
  bool SaveVoucher();

  struct Controls {
    QLabel* lblTransType = nullptr;
    QLineEdit* txtCVNO = nullptr;
    QDateEdit* dtpCVDate = nullptr;
    QLineEdit* txtVendorID = nullptr;
    QLineEdit* txtCVPayee = nullptr;
    QLineEdit* txtCVAmount = nullptr;
    QLineEdit* txtCategoryID = nullptr;
    QLineEdit* txtCategory = nullptr;
    QPlainTextEdit* txtCVParticular = nullptr;
    QTabWidget* tabVoucher = nullptr;
    QWidget* fraVoucher = nullptr;
    QTreeWidget* lvwVoucher = nullptr;
    QLineEdit* txtAmountAP = nullptr;
    QPushButton* cmdChangeAmount = nullptr;
    QTreeWidget* lvwAccounts = nullptr;
    QPushButton* cmdOption0 = nullptr;
    QPushButton* cmdOption2 = nullptr;
  };
  Controls ui_;

  QString CVNo_;
  bool PaidVouchers_ = false;
  // The stored voucher as loaded: its number and version (none on file: 0).
  QString storedCVNo_;
  qint64 rowVersion_ = 0;
  bool vouchersLoaded_ = false;  // the payables list was read and holds rows
  int quiet_ = 0;                // the form's own changes of the list
};

}  // namespace orv::disbursements
