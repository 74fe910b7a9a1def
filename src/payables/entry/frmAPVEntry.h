#pragma once
#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

#include "app/clsDocumentAmount.h"
#include "platform/forms/Form.h"
#include "platform/runtime/Currency.h"

class QComboBox;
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

namespace orv::payables {

struct CodesOnFile;
struct LoadedVoucher;
struct VoucherEntry;

// The regular payables voucher, "Data Entry": the header, the supplier
// invoices with their VAT and withholding and the advances applied
// ("&References"), and the journal lines with the payables line ("&Account
// Entries"). One form enters new vouchers and changes stored ones: what the
// clerk leaves in the voucher-number box decides which.
//
// Saving checks the voucher, then hands it to saveVoucher, which writes it
// in one transaction: a number shown before the save is only a preview.
// The clerk's entry stays on the form after a refused or failed save.
class frmAPVEntry : public forms::Form {
 public:
  frmAPVEntry();

  struct TermsEntry {
    QString TermsID;
    QString Terms;
    QString NoDays;
  };
  struct APTypeEntry {
    qint16 Code = 0;
    QString Description;
    QString APAcct;
  };

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;
  void Form_QueryUnload(bool& cancel) override;

 private:
  // Loading and clearing.
  void Clear_Values();
  void InitGridInvoice();
  void InitGrdAccounts();
  void InitTerms();
  void InitAPType();
  void SetTerm(const QString& termsID);
  void SetType(qint16 code);
  void InitAPAcct(const QString& acctCode);

  // Header fields.
  void txtVoucher_Validate(bool& cancel);
  void ReformatInputVoucher();
  void dtpInvDate_Validate(bool& cancel);
  void txtAmount_Validate(bool& cancel);
  void txtVendorID_Validate(bool& cancel);
  void cmdVendID_Click();
  void cboType_Validate();
  void cboTerms_Validate();
  void dtpDueDate_Validate(bool& cancel);
  // A new voucher; its number box locked unless the clerk is to type another.
  void setNewMode(bool lockNumber = true);

  // Invoice lines.
  void grdInvoice_ValidateEntry(bool& cancel);
  void grdInvoice_AfterValidate();
  void grdInvoice_EnterCell(bool& cancel);
  void grdInvoice_Browse();
  void ValidateAtcColumn(QString& atc, bool& cancel);
  void computeLine(qint16 row);
  void DisplayTotInvoice();
  Currency GetTaxable() const;
  Currency GetVat() const;  // the invoices' VAT, to the centavo
  bool ValidateTaxCodes();
  void LoadTaxToJournalEntries();

  // Advances.
  void cmdAdvances_Click();
  void DisplayTotalAdvances();
  void FollowInvoices();
  void DisplayAdvancesLine();

  // Account lines.
  void grdAccounts_EnterCell(bool& cancel);
  void grdAccounts_FocusEntry();
  void grdAccounts_ValidateEntry(bool& cancel);
  void grdAccounts_AfterValidate();
  void DisplayDebitCredit();
  Currency APVAcctAmount() const;
  // The codes the voucher names, as the files hold them now: the payee, and
  // each account, cost center and tax code of the lines, read once.
  CodesOnFile readLineCodes() const;
  void FillSubsidiaryColumn(const CodesOnFile& codes);

  // Reopening.
  void LoadVoucherToEdit(bool& cancel);
  void LoadJournalEntries(const LoadedVoucher& loaded, const CodesOnFile& codes);

  // Buttons and saving.
  void cmdOption0_Click();
  bool checkVoucher();
  VoucherEntry entryFromForm() const;
  bool Save_Routine();
  void cmdOption1_Click();
  void focusNumber();
  void cmdOption3_Click();
  void cmdOption4_Click();
  bool confirmDiscard();
  void changed();

  struct Controls {
    forms::FocusValidation* validation = nullptr;
    QLabel* lblLabel3 = nullptr;
    QLabel* lblTransType = nullptr;
    QLineEdit* txtVoucher = nullptr;
    QDateEdit* dtpInvDate = nullptr;
    QLineEdit* txtAmount = nullptr;
    QLineEdit* txtVendorID = nullptr;
    QPushButton* cmdVendID = nullptr;
    QLineEdit* txtPayee = nullptr;
    QLabel* lblType = nullptr;
    QComboBox* cboType = nullptr;
    QLabel* lblTerms = nullptr;
    QComboBox* cboTerms = nullptr;
    QLabel* lblDueDate = nullptr;
    QDateEdit* dtpDueDate = nullptr;
    QPlainTextEdit* txtDescription = nullptr;
    QTabWidget* tabVoucher = nullptr;
    QWidget* fraFrame2 = nullptr;
    QWidget* fraFrame5 = nullptr;
    ui::ctlGrid* grdInvoice = nullptr;
    QPushButton* cmdAdvances = nullptr;
    QLineEdit* txtWheld = nullptr;
    QLabel* lblTotInvoice = nullptr;
    ui::ctlGrid* grdAccounts = nullptr;
    ui::ctlGrid* grdAccounts2 = nullptr;
    QLineEdit* txtAPAcct = nullptr;
    QLineEdit* txtAPAcctDesc = nullptr;
    QLineEdit* txtDebits = nullptr;
    QLineEdit* txtCredits = nullptr;
    QPushButton* cmdOption0 = nullptr;
    QPushButton* cmdOption1 = nullptr;
    QPushButton* cmdOption2 = nullptr;
    QPushButton* cmdOption3 = nullptr;
    QPushButton* cmdOption4 = nullptr;
  };
  Controls ui_;

  // Form state.
  QString EntryMode;
  bool DataChanged = false;
  QList<TermsEntry> TermsList;
  QList<APTypeEntry> APTypeList;
  std::optional<QList<app::clsDocumentAmount>> Advances;
  Currency TotalAdvances;
  Currency TotalInvoice;
  // The invoices' taxable amount and VAT that the journal's lines were last
  // kept in step with (see FollowInvoices).
  Currency linesTaxable_, linesVat_;
  QString PrintVoucher, APYear, APMonth, APSeries;
  QDate originalTransDate_;  // when the voucher was first entered; none for a new one
  QString tag_;          // the voucher's internal number: empty for a new voucher
  qint64 rowVersion_ = 0;  // the version of the voucher as loaded
  int quiet_ = 0;        // programmatic changes: not the clerk's edits
};

}  // namespace orv::payables
