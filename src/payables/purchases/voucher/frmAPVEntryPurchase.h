#pragma once
#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "payables/VoucherSave.h"
#include "payables/purchases/PurchaseHooks.h"
#include "platform/forms/Form.h"
#include "platform/runtime/Currency.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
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

namespace orv::purchases {

class IInvHeader;
class IInvReferences;
struct PurchaseJournal;

// The supplier voucher, "Data Entry": an AP voucher built from a supplier's
// receiving reports or fixed-asset deliveries. NewEntry builds a new one
// from the documents a pick list hands over; Edit reopens a saved one. The
// references grid holds one row per document line with its VAT and
// withholding, the journal is built from it, the supplier's open advances
// can be applied, and "&Save" hands the whole voucher to saveVoucher, which
// writes it and stamps its documents in one transaction.
class frmAPVEntryPurchase : public forms::Form {
 public:
  frmAPVEntryPurchase();

  // Both show the form modally and return when it closes.
  void NewEntry(const PickedDocuments& documents, const QString& source, QWidget* parent = nullptr);
  void Edit(const QString& voucher, QWidget* parent = nullptr);

  struct APTypeEntry {
    qint16 Code = 0;
    QString Description;
    QString AcctCode;
  };
  struct TermsEntry {
    QString TermsID;
    QString Terms;
    int NoDays = 0;  // a Null count is 0
  };

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;
  void Form_QueryUnload(bool& cancel) override;

 private:
  // The form and its header.
  void Clear_Values();
  void InitTerms();
  void InitAPType();
  void SetTerm(const QString& termsID);
  void SetType(qint16 code);
  void SetDueDate();
  void cboTerms_Change();
  void dtpInvDate_Validate(bool& cancel);
  void dtpDueDate_Validate(bool& cancel);
  void txtVendorID_Validate(bool& cancel);
  void cmdVendID_Click();
  void txtDefaultDept_Validate(bool& cancel);
  void cmdDefaultDept_Click();
  void txtAmount_Validate(bool& cancel);
  void tabVoucher_Click(int previous);
  bool confirmDiscard();
  void changed();

  // The grids.
  void InitGridInvoice();
  void InitGrdAccounts();
  void InitGridItems();
  void InitGrdAdvances();
  void EnableGrdAccount();
  void grdAccounts_EnterCell(bool& cancel);
  void grdAccounts_FocusEntry();
  void grdAccounts_ValidateEntry(bool& cancel);
  void grdInvoice_ValidateEntry(bool& cancel);
  void grdInvoice_AfterValidate();
  void cmdOption3_Click();
  void cmdOption4_Click();
  void cmdChangeAmount_Click();

  // The rows' figures.
  void GridComputeInvoiceAmount(qint16 row);
  void ValidateAtcColumn(QString& code, bool& cancel);
  bool ValidateTaxCodes();
  void DisplayTotInvoice();

  // Loading the documents.
  void LoadRR();
  void takePayeeDefaults();
  void LoadRRItem(IInvHeader& header, bool first);
  void LoadRRItemGrid(const QString& recordNumber);
  void readItemLines(const QList<qint64>& records);
  qint16 GetNextRow();

  // The journal.
  void UpdateAccountEntries();
  void writeJournal(const PurchaseJournal& journal);
  void ComputeDRCR();
  void DisplayDebitCredit();
  payables::SupplierPayable APVAcctAmount() const;
  QList<payables::VoucherAccountLine> journalLines() const;
  Currency RecomputeAPVAmt() const;
  void RefreshVoucherTotals();
  void FillSubsidiaryColumn();

  // A saved voucher and the advances.
  void LoadVoucher();
  void LoadAdvancesToApply(const QString& voucher);
  void lvwAdvances_ItemCheck(QTreeWidgetItem* item);

  // Saving.
  void cmdOption0_Click();
  bool checkVoucher();
  bool SaveVoucher();

  struct Controls {
    forms::FocusValidation* validation = nullptr;
    QLabel* lblTransType = nullptr;
    QLineEdit* txtVoucher = nullptr;
    QDateEdit* dtpInvDate = nullptr;
    QLineEdit* txtVendorID = nullptr;
    QPushButton* cmdVendID = nullptr;
    QLineEdit* txtPayee = nullptr;
    QLineEdit* txtAmount = nullptr;
    QComboBox* cboTerms = nullptr;
    QDateEdit* dtpDueDate = nullptr;
    QLabel* lblType = nullptr;
    QComboBox* cboType = nullptr;
    QLineEdit* txtDescription = nullptr;
    QLineEdit* txtDefaultDept = nullptr;
    QPushButton* cmdDefaultDept = nullptr;
    QLabel* lblDefaultDept = nullptr;
    QTabWidget* tabVoucher = nullptr;
    ui::ctlGrid* grdInvoice = nullptr;
    QLabel* lblTotInvoice = nullptr;
    QWidget* fraAdvances = nullptr;
    QTreeWidget* lvwAdvances = nullptr;
    QLineEdit* txtAmountAdvance = nullptr;
    QPushButton* cmdChangeAmount = nullptr;
    ui::ctlGrid* grdAccounts = nullptr;
    QLabel* lblDR = nullptr;
    QLabel* lblCR = nullptr;
    ui::ctlGrid* ctlItems = nullptr;
    QPushButton* cmdOption0 = nullptr;
    QPushButton* cmdOption2 = nullptr;
    QPushButton* cmdOption3 = nullptr;
    QPushButton* cmdOption4 = nullptr;
  };
  Controls ui_;

  // What one use of the form works on: NewEntry and Edit replace it whole.
  struct State {
    QString TransType;  // "NEW" or "EDIT"
    PickedDocuments Documents;
    QString VoucherNo;
    QString SourceType;  // "IN" or "FA"
    QString RegularRecordNum, FreeRecordNum;
    QList<APTypeEntry> APTypes;
    QList<TermsEntry> Terms;
    QString TermsTag;  // the chosen TermsID as text
    int TermDays = 0;
    bool DataChanged = false;
    Currency TotalDebit, TotalCredit, TotalInvoices;
    QSet<QString> loadedRecords;  // the documents whose lines are on the grid
    QSet<QString> returnRecords;  // those of them that are returns to the supplier
    // What the load read of the handed inventory documents together: their
    // grouped lines and item lines, by record number.
    QHash<QString, std::shared_ptr<IInvReferences>> readReferences;
    struct ItemLine {
      QString transNum, item;
      QDate transDate;
      Currency cost, quantity, amount;
    };
    QHash<QString, QList<ItemLine>> readItems;
    qint16 nextItemRow = 1;  // the items grid's first free row
    // A saved voucher as loaded.
    qint64 rowVersion = 0;
    QString printed, year, month, series;
    QDate transDate;
    QStringList savedRecords;  // the documents it stamped
    QString savedNumber;       // the number the last save gave
    int quiet = 0;             // programmatic changes: not the clerk's edits
    int previousTab = 0;
  };
  State s_;
};

}  // namespace orv::purchases
