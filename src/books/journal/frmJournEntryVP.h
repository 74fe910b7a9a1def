#pragma once
#include <QDate>
#include <QString>

#include "platform/forms/Form.h"
#include "platform/runtime/Currency.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace orv::forms {
class FocusValidation;
}
namespace orv::ui {
class ctlGrid;
}

namespace orv::books::journal {

struct ApplicationEntry;

// "Journal Voucher": applies a saved JV batch's net amount on the payables
// account to payees' unpaid vouchers. The batch loads with its current
// application, one row per voucher, and Save replaces that application with
// what the grid shows, in one transaction: the batch is locked and must be
// as it was loaded, each voucher is locked (in voucher order) and takes no
// more than its balance, and the part of the payables amount no voucher
// takes goes to the batch's own voucher. The batch itself never changes.
class frmJournEntryVP : public forms::Form {
 public:
  frmJournEntryVP();

  // The sum of "Amount to pay" over the vouchers grid.
  Currency RecomputeAPVAmt() const;

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;
  void Form_QueryUnload(bool& cancel) override;

 private:
  void InitGrdVoucher();
  void InitGrdAccounts();
  void Clear_Values();
  void txtBatch_Validate(bool& cancel);
  void LoadJV(const QString& batch);
  void LoadPayableAmount(const QString& batch);
  void LoadApplication(const QString& batch);
  bool hasVoucherRows() const;
  void grdVoucher_ValidateEntry(bool& cancel);
  void grdVoucher_AfterValidate();
  void tabVoucher_Click();
  void cmdOption0_Click();
  bool SaveVoucher();
  static QString savedText(const ApplicationEntry& e);
  void cmdOption1_Click();
  void cmdOption3_Click();
  void clearForNext();

  struct Controls {
    forms::FocusValidation* validation = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblTransType = nullptr;
    QLineEdit* txtBatch = nullptr;
    QLineEdit* txtBatchDate = nullptr;
    QPlainTextEdit* txtCVParticular = nullptr;
    QLineEdit* txtVPAmount = nullptr;
    QTabWidget* tabVoucher = nullptr;
    QGroupBox* fraVoucher = nullptr;
    ui::ctlGrid* grdVoucher = nullptr;
    QLineEdit* txtTotal = nullptr;
    QGroupBox* fraAccounts = nullptr;
    ui::ctlGrid* grdAccounts = nullptr;
    QPushButton* cmdOption0 = nullptr;
    QPushButton* cmdOption1 = nullptr;
    QPushButton* cmdOption2 = nullptr;
    QPushButton* cmdOption3 = nullptr;
  };
  Controls ui_;

  QString editMark_;          // "EDIT" once a batch is loaded
  bool changed_ = false;      // the clerk changed the loaded batch's application
  QString cellBefore_;        // the vouchers-grid cell being accepted, as it was
  Currency payablesAmount_;   // the batch's net debit on the payables account
  bool clearing_ = false;     // set by Save and Ignore until the form clears
  // The batch as loaded: its number, the date of its header, its version
  // and its application, compared again under the lock at save.
  QString batch_;
  QDate batchDate_;
  qint64 rowVersion_ = 0;
  QString application_;
};

}  // namespace orv::books::journal
