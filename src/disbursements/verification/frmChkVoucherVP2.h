#pragma once
#include <QString>

#include "platform/forms/Form.h"
#include "platform/runtime/Currency.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace orv::forms {
class FocusValidation;
}
namespace orv::ui {
class ctlGrid;
}

namespace orv::disbursements {

// "Check Voucher": one stored check voucher with its payee's open payables,
// where the clerk changes which of them it pays and how much, and its
// payee. Its header, journal and check stay. The save goes through
// relinkCheckVoucher: what its trade net leaves unapplied becomes a credit
// of the payee. The payables credits list opens it for a given voucher
// (IsManualEntry false, CVNo, modal, then IsSaved); in manual mode the clerk
// types the number. A posted or cancelled voucher, one of a closed month or
// with a voided or staled check is shown read-only with the reason.
class frmChkVoucherVP2 : public forms::Form {
 public:
  frmChkVoucherVP2();

  void IsManualEntry(bool manual) { IsManualEntry_ = manual; }
  void CVNo(const QString& cvNo) { CVNo_ = cvNo; }
  bool IsSaved() const { return IsSaved_; }
  void IsSaved(bool saved) { IsSaved_ = saved; }

  // The sum of the amounts to pay.
  Currency RecomputeAPVAmt() const;

  enum VoucherCol : int {
    vcNone = 0, vcKind, vcAPV, vcInvoice, vcAPVDate, vcOrig, vcBalance, vcToPay, vcAfter, vcTrade, vcAcct, vcCount
  };
  enum AccountCol : int { acNone = 0, acCode, acDept, acDescription, acDebit, acCredit, acSubsidiary, acTitle, acCount };

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  bool CVNO_Validate();
  void txtCVNo_KeyDown();
  void LoadCV(const QString& cvNo);
  void LoadVouchers();
  void LoadPayableAmount(const QString& cvNo);
  QString readOnlyReason(const QString& cvNo) const;
  void InitGrdVoucher();
  void InitGrdAccounts();
  void Clear_Values();
  void emptyGrid(ui::ctlGrid* g);
  void cmdOption0_Click();
  void cmdOption1_Click();
  void cmdOption3_Click();
  void cmdVend_Click();
  void grdVoucher_ValidateEntry(bool& cancel);
  void grdVoucher_AfterValidate();
  bool SaveVoucher();
  void readyForNumber();

  struct Controls {
    QLabel* lblTransType = nullptr;
    QLineEdit* txtCVNO = nullptr;
    QLineEdit* txtCVDate = nullptr;
    QLineEdit* txtVendorID = nullptr;
    QLineEdit* txtCVPayee = nullptr;
    QLineEdit* txtCVAmount = nullptr;
    QLineEdit* txtVPAmount = nullptr;
    QLineEdit* txtCheck = nullptr;
    QLineEdit* txtCVParticular = nullptr;
    QPushButton* cmdVend = nullptr;
    QTabWidget* tabVoucher = nullptr;
    QWidget* fraVoucher = nullptr;
    ui::ctlGrid* grdVoucher = nullptr;
    QLineEdit* txtTotal = nullptr;
    ui::ctlGrid* grdAccounts = nullptr;
    QPushButton* cmdOption0 = nullptr;
    QPushButton* cmdOption1 = nullptr;
    QPushButton* cmdOption2 = nullptr;
    QPushButton* cmdOption3 = nullptr;
    forms::FocusValidation* validation = nullptr;
  };
  Controls ui_;

  bool IsManualEntry_ = false;
  QString CVNo_;
  bool IsSaved_ = false;
  QString TransType_;
  Currency PayableAmount_;
  bool SuppressVoucherTab_ = false;
  // The voucher as loaded: its number, version and stored payee; the
  // reason it may not change (empty when it may).
  QString storedCVNo_;
  qint64 rowVersion_ = 0;
  QString storedVendorID_;
  QString readOnly_;
};

}  // namespace orv::disbursements
