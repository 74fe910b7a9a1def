#pragma once
#include <QString>

#include "platform/forms/Form.h"
#include "platform/runtime/Currency.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace orv::forms {
class FocusValidation;
}
namespace orv::ui {
class ctlGrid;
}

namespace orv::disbursements {

// "Data Entry" / "Check Verification": a read-only look-up of an issued
// check by bank and number, with its status, its check voucher, the
// vouchers it paid, its withholding, its journal and its release and
// clearing. It writes nothing. Choosing a bank proposes its next free check
// number; each look-up empties what the previous one showed.
class frmChkVoucherVerify1 : public forms::Form {
 public:
  frmChkVoucherVerify1();

  enum Page : int { pgVouchers = 0, pgWTax, pgAccounts, pgCheck };

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  void InitGridVoucher();
  void InitWTax();
  void InitGridAccounts();
  void Clear_Values();
  void chooseBank(const QString& text);
  void txtBank_Validate(bool& cancel);
  // Looks the number in the box up; leaving: the box is being left, which
  // looks up nothing that Enter just looked up.
  void txtCheckNum_Validate(bool leaving = false);
  void LoadCV(const QString& cvNo);
  void LoadVoucherList(const QString& cvNo);
  void LoadWTax(const QString& cvNo);
  void LoadAccountDetails(const QString& cvNo);
  void LoadCheckInfo(qint64 checkID);

  struct Controls {
    QLineEdit* txtBank = nullptr;
    QPushButton* cmdCashInBank = nullptr;
    QLineEdit* txtCheckNum = nullptr;
    QLineEdit* txtPrepDate = nullptr;
    QLineEdit* txtVendorID = nullptr;
    QLineEdit* txtCVPayee = nullptr;
    QLineEdit* txtChkDate = nullptr;
    QLineEdit* txtCVAmount = nullptr;
    QLineEdit* txtCVParticular = nullptr;
    QLabel* lblTransType = nullptr;
    QTabWidget* tabVoucher = nullptr;
    ui::ctlGrid* grdVoucher = nullptr;
    QLineEdit* txtTotal = nullptr;
    ui::ctlGrid* grdWTax = nullptr;
    QLabel* lblTotgross = nullptr;
    ui::ctlGrid* grdAccounts = nullptr;
    QLineEdit* txtDebits = nullptr;
    QLineEdit* txtCredits = nullptr;
    QLineEdit* txtDifference = nullptr;
    QLineEdit* txtCVNO = nullptr;
    QLineEdit* txtAPVNo = nullptr;
    QLineEdit* txtDate = nullptr;
    QLineEdit* txtAmount = nullptr;
    QLineEdit* txtStatus = nullptr;
    QLineEdit* txtPayee = nullptr;
    QLineEdit* txtORDate = nullptr;
    QLineEdit* txtORNo = nullptr;
    QLineEdit* txtReceivedby = nullptr;
    QLineEdit* txtCleared = nullptr;
    QPushButton* cmdOption1 = nullptr;
    QPushButton* cmdOption2 = nullptr;
    forms::FocusValidation* validation = nullptr;
  };
  Controls ui_;

  // Kept between openings: the bank chosen last and its counter.
  qint16 BankID_ = 0;
  qint64 CheckNum_ = 0;
  QString bankShown_;
  QString CVNo_;
  QString lookedUp_;  // the number Enter looked up, while the box still holds it
  Currency TotalDebit_, TotalCredit_;
};

}  // namespace orv::disbursements
