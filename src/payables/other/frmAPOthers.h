#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include "payables/other/OtherFields.h"
#include "platform/forms/Form.h"
#include "platform/runtime/Currency.h"

class QComboBox;
class QDateEdit;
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

namespace orv::payables {

// The other-payables voucher, "Data Entry": a voucher that pays the open
// items the books keep against one liability account for one payee. The
// clerk locks an account and payee pair, gives a voucher number (new, or an
// other-payables voucher of that account to edit), enters what to pay on
// each open item ("References") and the journal lines ("Account Entries":
// in a new voucher the liability is debited and the payables account
// credited with the total to pay). Saving hands the voucher to
// saveOtherVoucher, which writes it in one transaction; the window opens
// none, and a refused or failed save leaves the entry on the form.
class frmAPOthers : public forms::Form {
 public:
  frmAPOthers();

  // Proposes the next voucher number in "Voucher No." (a preview: a new
  // voucher still holding it draws its number again when it is saved).
  void GetNextVoucher();

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;
  void Form_QueryUnload(bool& cancel) override;

 private:
  void InitList();
  void InitGridVoucher();
  void InitGrdAccounts();
  void InitTerms();
  void InitAPType();
  void SetTerm(const QString& termsID);
  void SetType(qint16 code);
  void Clear_Values();
  void emptyGrid(ui::ctlGrid* grid);
  void cmdLock_Click();
  void LoadVendor();
  void cmdVendID_Click();
  void txtVoucher_Validate(bool& cancel);
  void loadVoucher(const QString& voucher);
  void LoadReferences();
  void dtpInvDate_Validate(bool& cancel);
  void dtpDueDate_Validate(bool& cancel);
  void cboTerms_Validate();
  void dueDateFromTerms();
  void txtAmount_Validate(bool& cancel);
  void grdVoucher_FocusEntry();
  void grdVoucher_ValidateEntry(bool& cancel);
  void grdVoucher_AfterValidate();
  void grdAccounts_FocusEntry();
  void grdAccounts_ValidateEntry(bool& cancel);
  void grdAccounts_AfterValidate();
  void tabVoucher_Click();
  Currency ComputeTotalVouchers() const;
  void DisplayDebitCredit();
  Currency APVAcctAmount() const;

  void cmdOption0_Click();
  bool checkVoucher();
  bool Save_Routine();
  void cmdOption1_Click();
  void cmdOption2_Click();
  void cmdOption3_Click();
  void cmdOption4_Click();
  bool confirmIgnore();
  void edited();

  struct Controls {
    forms::FocusValidation* validation = nullptr;
    QComboBox* cboAccounts = nullptr;
    QPushButton* cmdLock = nullptr;
    QLabel* lblFormName = nullptr;
    QLabel* lblTransType = nullptr;
    QWidget* fraInvoice = nullptr;
    QWidget* fraEntry = nullptr;
    QLineEdit* txtVoucher = nullptr;
    QDateEdit* dtpInvDate = nullptr;
    QLineEdit* txtVendorID = nullptr;
    QPushButton* cmdVendID = nullptr;
    QLineEdit* txtPayee = nullptr;
    QLineEdit* txtAmount = nullptr;
    QLineEdit* txtDescription = nullptr;
    QComboBox* cboTerms = nullptr;
    QDateEdit* dtpDueDate = nullptr;
    QComboBox* cboType = nullptr;
    QLineEdit* txtDebits = nullptr;
    QLineEdit* txtCredits = nullptr;
    QLineEdit* txtDifference = nullptr;
    QLabel* lblTotInvoice = nullptr;
    QTabWidget* tabVoucher = nullptr;
    ui::ctlGrid* grdVoucher = nullptr;
    ui::ctlGrid* grdAccounts = nullptr;
    QPushButton* cmdOption0 = nullptr;
    QPushButton* cmdOption1 = nullptr;
    QPushButton* cmdOption2 = nullptr;
    QPushButton* cmdOption3 = nullptr;
    QPushButton* cmdOption4 = nullptr;
  };
  Controls ui_;

  // Form state.
  QString EntryMode;
  bool IsDirty = false;
  QString LockedAccount;
  QString LockedVendorID;
  QStringList PairAccounts;
  QStringList PairVendors;
  QList<OtherTerms> TermsList;
  QList<OtherType> TypeList;
  Currency TotalDebits;
  Currency TotalCredits;
  QString proposed_;       // the number GetNextVoucher proposed
  QString acceptedNumber_;  // the number EntryMode was set for
  qint64 rowVersion_ = 0;  // the version of the voucher loaded
  int quiet_ = 0;          // the form's own changes: not the clerk's edits
};

}  // namespace orv::payables
