#pragma once
#include <QDate>
#include <QList>
#include <QString>

#include "disbursements/CheckVoucherSave.h"
#include "platform/forms/Form.h"
#include "platform/runtime/Currency.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace orv::forms {
class FocusValidation;
}
namespace orv::ui {
class ctlGrid;
}

namespace orv::disbursements {

// "Disbursement Voucher": one check voucher, new or stored. Its pages are
// the payables of the payee to pay, the expenses paid directly, the taxes
// withheld, the bank and check, and the journal that results (rebuilt from
// the other pages after every change; never typed).
//
// Saving checks the voucher, then hands it to saveCheckVoucher, which writes
// it in one transaction and draws its numbers there: a number shown before
// is a preview. A refused or failed save leaves the entry on the form. A
// voucher that may no longer change (posted, cancelled, its check out of
// the clerk's hands, its month closed) opens for viewing only.
class frmChkVoucherEntry : public forms::Form {
 public:
  frmChkVoucherEntry();

  QString TransType() const { return TransType_; }
  void TransType(const QString& mode) { TransType_ = mode; }

  // Each shows the window modally and returns when it has closed.
  void EditEntry(const QString& cvNo, qint16 payAP, bool variousDr, QWidget* parent = nullptr);
  void NewEntryAP(QWidget* parent = nullptr);
  void NewEntryExpense(QWidget* parent = nullptr);
  void NewVariousDr(QWidget* parent = nullptr);

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;
  void Form_QueryUnload(bool& cancel) override;

 private:
  void open(const QString& mode, qint16 payAP, bool variousDr, const QString& cvNo, QWidget* parent);

  // Loading and clearing.
  void Clear_Values(bool keepJournal);
  void LoadCVNew();
  void LoadCV();
  void LoadCheck(const LoadedCheckVoucher& loaded);
  void LoadDetails(const QList<clsCDBDT>& details);
  void InitGrdVoucher();
  void InitGrdAccounts();
  void InitGrdWTax();
  void InitGrdExpenses();
  void setReadOnly(const QString& reason);
  void NextTab();

  // Payables to pay.
  void txtVendorID_Validate(bool& cancel);
  void cmdVendID_Click();
  bool acceptVendor(const QString& code, bool& cancel);
  bool LoadVouchers(const QString& cvNo);
  void LoadVouchersToPay(const QString& cvNo, int& count);
  void lvwVoucher_ItemCheck(QTreeWidgetItem* item);
  void cmdChangeAmount_Click();
  void RefreshVoucherTotals();
  void CategoryFromVouchers();
  Currency RecomputeAPVAmt() const;
  void ComputeWithholdingTax();
  void RefreshCheckAmount();
  void txtCVAmount_Validate(bool& cancel);

  // Expenses.
  void grdAccounts_ValidateEntry(bool& cancel);
  void grdAccounts_EnterCell(bool& skip);
  void grdAccounts_AfterValidate();
  void RefreshExpenseTotals();
  void AddToExpenseGrid(QTreeWidgetItem* line);
  bool WithTaxAccountInExpenseTab() const;
  void FillSubsidiaryColumn();
  void cmdCategory_Click();
  void txtCategoryID_Validate(bool& cancel);

  // Withholding.
  void grdWTax_EnterCell(bool& skip);
  void grdWTax_ValidateEntry(bool& cancel);
  void grdWTax_AfterValidate();
  void computeWTaxRow(qint16 row);
  void ComputeTaxGross();
  void LoadWTax(const QList<CheckVoucherWTax>& rows);
  void chkTaxPayment_Click();

  // Journal and particulars.
  void FillAccountEntries();
  void GetCVParticular();
  void addJournalLine(const QString& code, const QString& dept, const QString& description, Currency debit,
                      Currency credit, const QString& subsidiary = QString());

  // Bank, check and numbers.
  void cmdCashInBank_Click();
  void txtBank_Validate(bool& cancel);
  void takeBank(const QString& description, const QString& account, double checkNum, qint16 bankID);
  void txtCheckNo_GotFocus();
  void txtCheckNo_Validate(bool& cancel);
  void txtCheckDate_GotFocus();
  void txtCheckDate_Validate(bool& cancel);
  void txtCheckPayee_GotFocus();
  void txtCheckAmount_GotFocus();
  void txtCheckAmount_Validate(bool& cancel);
  void txtCVNO_Validate(bool& cancel);
  void dtpCVDate_Validate(bool& cancel);
  void DisplayPrintCVNo();

  // Saving.
  void SaveVoucherAndValidate(bool print);
  bool checkVoucher();
  CheckVoucherEntry entryFromForm() const;
  bool SaveVoucher(SavedCheckVoucher& saved);
  void cmdOption3_Click();
  void cmdOption2_Click();

  struct Controls {
    forms::FocusValidation* validation = nullptr;
    QLabel* lblTransType = nullptr;
    QLineEdit* txtCVNO = nullptr;
    QDateEdit* dtpCVDate = nullptr;
    QLineEdit* txtVendorID = nullptr;
    QPushButton* cmdVendID = nullptr;
    QLineEdit* txtCVPayee = nullptr;
    QLineEdit* txtCVAmount = nullptr;
    QLabel* lblCategory = nullptr;
    QLineEdit* txtCategoryID = nullptr;
    QPushButton* cmdCategory = nullptr;
    QLineEdit* txtCategory = nullptr;
    QPlainTextEdit* txtCVParticular = nullptr;
    QCheckBox* chkTaxPayment = nullptr;
    QTabWidget* tabVoucher = nullptr;
    QWidget* fraVoucher = nullptr;
    QTreeWidget* lvwVoucher = nullptr;
    QLabel* lblAwaitingApproval = nullptr;  // the payee's credit memos not approved yet
    QLineEdit* txtAmountAP = nullptr;
    QPushButton* cmdChangeAmount = nullptr;
    ui::ctlGrid* grdAccounts = nullptr;
    QLineEdit* txtExpenses = nullptr;
    ui::ctlGrid* grdWTax = nullptr;
    QLineEdit* txtGross = nullptr;
    QLineEdit* txtVAT = nullptr;
    QLineEdit* txtWheld = nullptr;
    QLineEdit* txtBank = nullptr;
    QPushButton* cmdCashInBank = nullptr;
    QLineEdit* txtCheckNo = nullptr;
    QLineEdit* txtCheckDate = nullptr;
    QLineEdit* txtCheckPayee = nullptr;
    QLineEdit* txtCheckAmount = nullptr;
    QTreeWidget* lvwAccounts = nullptr;
    QPushButton* cmdNext = nullptr;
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
  qint16 PayAP = 0;
  bool VariousDr = false;
  QString EditCVNo;          // the number given to EditEntry; "" for a new voucher
  QString CurrentVendorID;   // the stored voucher's payee as loaded
  QString acceptedVendorID_;  // the payee last accepted in the payee box
  qint16 BankID = 0;
  QString BankAccountCode;
  double BankCheckNum = 0;
  qint64 CheckID = 0;
  bool DatedCheck = true;
  Currency VendorWTXRate;
  Currency VendorVatRate;
  QString VendorATC;
  bool DueDateUsed = false;
  qint16 ExpenseRowCount = 0;
  // The stored voucher being changed (kept when its payee changes: it is
  // changed in place, never saved again as a second voucher).
  QString storedCVNo_;
  qint64 rowVersion_ = 0;
  QString printed_, year_, month_, series_;
  QString loadedPrint_;  // the entries as the voucher opened (forms::EntryPrint)
  QString readOnly_;  // why the voucher may no longer change; "" when it may
  int quiet_ = 0;     // the form's own changes of the payables list
  // The category the vouchers paid gave; another one in the box is the
  // clerk's own choice, which ticking leaves alone.
  QString voucherCategory_;
};

}  // namespace orv::disbursements
