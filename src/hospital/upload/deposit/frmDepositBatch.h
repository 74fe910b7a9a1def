#pragma once
#include <QString>

#include "platform/forms/Form.h"
#include "platform/runtime/Currency.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;

namespace orv::ui {
class ctlGrid;
}

namespace orv::hospital::upload {

struct DepositEntry;

// "Bank Deposit": how the cashiers' cash of one deposit date went to the
// banks. The first tab holds the deposit slips (bank, reference,
// collection date, amount), the second the cash-on-hand points with the
// amount deposited out of each, and the Save buttons. Saving goes through
// saveDeposit, one transaction with the date's posting into the cash
// receipts book; a refused or failed save keeps the entries on the form.
// Opened by the cash receipts book's "deposit" button for the date chosen
// there; shown modally.
class frmDepositBatch : public forms::Form {
 public:
  frmDepositBatch();

  // Keeps the deposit date ("yyyy-MM-dd") and shows the form modally.
  void ShowDialog(QString& depositDate, QWidget* parent = nullptr);

  // The slips grid's and the cash-on-hand grid's columns.
  enum SlipCol : int { scCode = 1, scDescription, scReference, scCollectionDate, scAmount, scSlip, scSequence };
  enum CashCol : int { ccCOHID = 1, ccDescription, ccCollectionDate, ccBeginning, ccCollection, ccDeposited, ccEnding };

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  void Initgrid();
  void Load();
  void LoadEntry();
  void LoadCOHEntry();
  void RecomputeTotal();
  void RecomputeCOHTotal();
  void grdEntry_ValidateEntry(bool& cancel);
  void grdEntry_Browse();
  void grdEntry_EnterCell();
  void gridCOH_ValidateEntry(bool& cancel);
  void mnuAddRow_Click();
  void mnuDelRow_Click();
  void cmdIgnore_Click();
  void cmdSave_Click(int index);
  DepositEntry entryFromForm() const;
  void PrintDeposit();

  struct Controls {
    QLabel* lblTitle_0 = nullptr;
    QLabel* lblTitle_1 = nullptr;
    QLabel* lblDate = nullptr;
    QLabel* lblDepositDate = nullptr;
    QTabWidget* SSTab1 = nullptr;
    ui::ctlGrid* grdEntry = nullptr;
    ui::ctlGrid* gridCOH = nullptr;
    QPushButton* cmdIgnore = nullptr;
    QPushButton* cmdSave[2] = {};
    QLineEdit* txtCaption_0 = nullptr;
    QLineEdit* txtTotal = nullptr;
    QLineEdit* txtCaption_1 = nullptr;
    QLineEdit* txtTotalCOH = nullptr;
    QPushButton* cmdAddRow = nullptr;
    QPushButton* cmdRemRow = nullptr;
    QPushButton* cmdClose = nullptr;
    QMenu* mnuRows = nullptr;
    QAction* mnuAddRow = nullptr;
    QAction* mnuDelRow = nullptr;
  };

  Controls ui_;
  QString depositDate_;  // "yyyy-MM-dd"
  bool afresh_ = false;  // No to the load question: the date starts afresh
};

}  // namespace orv::hospital::upload
