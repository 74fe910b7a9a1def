#pragma once
#include <QHash>
#include <QString>

#include "hospital/fees/PFVoucherSave.h"
#include "platform/forms/Form.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace orv::ui {
class ctlGrid;
}
namespace orv::forms {
class FocusValidation;
}

namespace orv::fees {

// "PF Vouchers": the doctors' fees the hospital collected, retrieved by
// day (or a range) and the PHIC ones by a range, listed pending by source
// with their deductions; one payee's fees gathered in the assigned list,
// ticked, with expense lines, saved as one payables voucher of the payee.
// A saved voucher is called up by its number, changed and saved again.
class frmPFVDetail : public forms::Form {
 public:
  frmPFVDetail() : Form(QStringLiteral("frmPFVDetail")) {}

  // The list columns (sub-item numbers).
  enum Column {
    colPatient, colTrans, colHemo, colDate, colVendor, colCode, colDoctor, colReceipt, colAmount, colHC,
    colHouseCase, colBankCharge, colVoucher, colSC, colVatRate, colVat, colTaxRate, colTax, colHandling, colNet,
    colDrCode, colDrTitle, colAccount, colIndex
  };
  // The incomplete list's columns.
  enum IncompleteColumn { icDate, icReceipt, icCode, icDoctor, icPatient, icAmount, icVoucher, icReason };

 protected:
  void buildControls(QWidget* w) override;
  void Form_Load() override;
  void Form_QueryUnload(bool& cancel) override;

 private:
  void InitializeList(QTreeWidget* list);
  QString GetNewKey();
  QTreeWidgetItem* addItem(QTreeWidget* list, const FeeLine& line);
  void DisplayTotal();
  void DisplayVoucherAmount();
  QList<FeeLine> tickedLines() const;
  QList<FeeExpenseLine> expenseLines() const;
  void cmdRetrieve_Click();
  void cmdPHICTransactions_Click();
  void cmdLoad_Click();
  // A pending list as given (read with the others), else read.
  void LoadDetails(int index, bool assigned, const QList<FeeLine>* pending = nullptr);
  void LoadIncomplete(const QList<FeeLine>& fees);
  void showRetrievalNotes(const QString& dates, const QStringList& notes);
  void ReviewAssignedTransactions(int index);
  void RemoveItems();
  void cmdBatch_Click(int index);
  void chkSelectAll_Click();
  void InitGrdExpenses();
  void grdAccounts_EnterCell(bool& cancel);
  void grdAccounts_ValidateEntry(bool& cancel);
  void grdAccounts_AfterValidate();
  void RefreshExpenseTotals();
  void txtVoucherNum_Validate(bool& cancel);
  QString GetDisplayVoucher(const QString& voucher);
  void cmdSave_Click();
  void Clear_Form();
  void lockVoucherBox(bool lock);
  QString entryState() const;

  struct Controls {
    QLineEdit* txtVoucherNum = nullptr;
    QDateEdit* dtpReportDate = nullptr;
    QPushButton *cmdRetrieve = nullptr, *cmdPHICTransactions = nullptr, *cmdLoad = nullptr;
    QTabWidget *SSTab1 = nullptr, *SSTab2 = nullptr;
    QGroupBox* fraUnassigned[3] = {};
    QTreeWidget* lvwUnallocated[3] = {};
    QTreeWidget* lvwIncomplete = nullptr;  // the fees that cannot be paid as they stand, and why
    QLineEdit* txtBatch[3] = {};
    QPushButton* cmdBatch[3] = {};
    QTreeWidget* lvwAllocated = nullptr;
    QCheckBox* chkSelectAll = nullptr;
    QPushButton* cmdRemove = nullptr;
    QLineEdit *txtTotal = nullptr, *txtNet = nullptr, *txtVoucherAmount = nullptr, *txtExpenses = nullptr;
    ui::ctlGrid* grdAccounts = nullptr;
    QPushButton *cmdSave = nullptr, *cmdIgnore = nullptr, *cmdClose = nullptr;
    forms::FocusValidation* validation = nullptr;
  } ui_;
  quint32 KeyCounter = 0;
  QHash<QString, FeeLine> lines_;  // every listed fee, by its item's key
  QString voucherTag_;             // the called-up voucher; empty for a new one
  QString acceptedNumber_;         // the voucher number's text last accepted
  PFVoucherEntry calledUp_;        // what the save keeps of a called-up voucher
  QString shownState_;             // the entry as cleared, saved or called up
  bool filling_ = false;
};

}  // namespace orv::fees
