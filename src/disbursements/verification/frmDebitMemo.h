#pragma once
#include <QMap>
#include <QString>

#include "disbursements/DebitMemoSave.h"
#include "platform/forms/Form.h"
#include "platform/runtime/Currency.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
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

// "Debit Memo": payables of one payee paid straight from a bank. "NEW"
// starts a memo (numbered by the save); the number of an open memo loads
// it. Its tabs: the payee's vouchers to pay, the tax withheld, the supplier
// documents and the journal (generated from the other tabs for a new memo).
// The save goes through saveDebitMemo, one transaction; a refused or failed
// save leaves the entry on the form.
class frmDebitMemo : public forms::Form {
 public:
  frmDebitMemo();

  QString TransType() const { return TransType_; }
  bool HasSaved() const { return HasSaved_; }

  enum VoucherCol : int { vcNone = 0, vcKind, vcAPV, vcInvoice, vcAPVDate, vcOrig, vcBalance, vcToPay, vcAfter, vcTrade, vcAcct, vcCount };
  enum WTaxCol : int { wcNone = 0, wcCode, wcPayee, wcGross, wcRate, wcWheld, wcVAT, wcVatRate, wcIncentives, wcInRate, wcCount };
  enum InvoiceCol : int { icNone = 0, icInvoice, icRR, icPO, icDate, icAmount, icCount };
  enum AccountCol : int { acNone = 0, acCode, acDept, acDescription, acDebit, acCredit, acSubsidiary, acTitle, acCount };

  // The sums the save compares.
  Currency RecomputeAPVAmt() const;
  // What the vouchers are paid on each payables account (a voucher is paid
  // on its own), the settings' trade and non-trade accounts always listed.
  QMap<QString, Currency> PaidByAccount() const;
  Currency RecomputeAcct(const QString& code) const;

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;
  void Form_QueryUnload(bool& cancel) override;

 private:
  void InitGrdVoucher();
  void InitGrdWTax();
  void InitGrdInvoice();
  void InitGrdAccounts();
  void Clear_Values(bool keepNumber);
  void emptyGrid(ui::ctlGrid* g, int firstCol = 0);

  // Header.
  void txtCVNO_Validate(bool& cancel);
  void cmdVoucher_Click(bool moveFocus);
  void cmdCashInBank_Click();
  void txtVendorID_Validate(bool& cancel);
  void cmdVendID_Click();
  void startForPayee(const QString& vendorID, bool& cancel);
  void txtCVAmount_Validate(bool& cancel);
  void txtBank_Validate(bool& cancel);
  void dtpCVDate_Validate(bool& cancel);
  void tabVoucher_Click();

  // Vouchers to pay.
  bool LoadVouchers(bool tell = true);
  void grdVoucher_FocusEntry();
  void grdVoucher_ValidateEntry(bool& cancel);
  void grdVoucher_AfterValidate();
  void GetCVParticular();

  // Withholding and invoices.
  void grdWTax_AfterValidate();
  void grdWTax_Browse();
  void recomputeWTaxRow(qint16 row);
  void ComputeTaxGross();
  Currency RecomputeWheldAmt();
  Currency RecomputeIncentives();
  void pickup_amount();
  void LoadWTax(const DebitMemoEntry& e);
  void grdInvoice_ValidateEntry(bool& cancel);
  void grdInvoice_AfterValidate();
  void DisplayTotInvoice();

  // Journal.
  void FillAccountEntries();
  void grdAccounts_EnterCell(bool& skip);
  void grdAccounts_FocusEntry();
  void grdAccounts_ValidateEntry(bool& cancel);
  void checkDRCR();

  // Loading and saving.
  void LoadCV(const LoadedDebitMemo& memo);
  void cmdOption0_Click();
  bool SaveVoucher();
  DebitMemoEntry entryFromForm() const;
  void cmdOption1_Click();
  void cmdOption3_Click();

  struct Controls {
    forms::FocusValidation* validation = nullptr;
    QLabel* lblTransType = nullptr;
    QLineEdit* txtCVNO = nullptr;
    QPushButton* cmdVoucher = nullptr;
    QDateEdit* dtpCVDate = nullptr;
    QLineEdit* txtVendorID = nullptr;
    QPushButton* cmdVendID = nullptr;
    QLineEdit* txtCVPayee = nullptr;
    QLineEdit* txtBank = nullptr;
    QPushButton* cmdCashInBank = nullptr;
    QLineEdit* txtCVAmount = nullptr;
    QPlainTextEdit* txtCVParticular = nullptr;
    QTabWidget* tabVoucher = nullptr;
    QWidget* fraVoucher = nullptr;
    ui::ctlGrid* grdVoucher = nullptr;
    ui::ctlGrid* grdWTax = nullptr;
    QLabel* lblTotgross = nullptr;
    ui::ctlGrid* grdInvoice = nullptr;
    QLabel* lblTotInvoice = nullptr;
    ui::ctlGrid* grdAccounts = nullptr;
    QLabel* lblDR = nullptr;
    QLabel* lblCR = nullptr;
    QPushButton* cmdNext1 = nullptr;
    QPushButton* cmdNext2 = nullptr;
    QPushButton* cmdNext3 = nullptr;
    QPushButton* cmdOption0 = nullptr;
    QPushButton* cmdOption1 = nullptr;
    QPushButton* cmdOption2 = nullptr;
    QPushButton* cmdOption3 = nullptr;
  };
  Controls ui_;

  // Form state.
  QString TransType_;
  bool HasSaved_ = false;
  bool SuppressVoucherTab_ = false;
  QString LoadedVendorID;
  qint16 BankID = 0;
  QString BankAcct;
  Currency LastAmountToPay;
  Currency LastAPVBalance;
  Currency TotalWithheld;
  Currency TotalIncentives;
  Currency TotalTaxGross;
  Currency NetOfTax;
  Currency APVAmount;
  // The stored memo being changed (kept when its payee changes: it is
  // changed in place under its number).
  QString storedDM_;
  qint64 rowVersion_ = 0;
  int quiet_ = 0;  // the form's own tab changes
};

}  // namespace orv::disbursements
