#pragma once
#include <QString>

#include "platform/forms/Form.h"
#include "platform/runtime/Currency.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace orv::forms {
class FocusValidation;
}
namespace orv::ui {
class ctlGrid;
}

namespace orv::books::journal {

// The batch entry form of the three journal books (JV, AR, CR). The batch
// list opens it through Add (a new batch) or Edit (a stored one); both show
// it modally and return when it closes. The form serves the open book
// (app::BookCode and the other book globals).
class frmJournEntry : public forms::Form {
 public:
  frmJournEntry();
  ~frmJournEntry() override;

  // A new batch: its number is drawn when it is saved.
  void Add(QWidget* parent = nullptr);
  // The stored batch `batch` of the open book. False when the batch was
  // changed by another user since the list showed it (cancelled, deleted or
  // posted: the user is told, the caller reloads its list) and the form did
  // not open.
  bool Edit(const QString& batch, QWidget* parent = nullptr);
  // The printed number, year, month and series of a JV batch (JV2); all
  // four empty when it has none.
  static void GetInternalNumbersJV(QString& printed, const QString& batch, QString& year, QString& month,
                                   QString& series);

  // True after the last showing saved, cancelled or deleted the batch.
  bool Changed() const { return changed_; }

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;
  void Form_Unload() override;
  void Form_QueryUnload(bool& cancel) override;

 private:
  void InitGrdAccounts();
  bool askToLeave();
  QString entryState() const;
  void ClearValues();
  void InitBatchTypes();
  void SetBatchType(const QString& type);
  QString GetBatchType() const;
  QString GetPeriod() const;
  void LoadVoucher();
  void DisplayDebitCredit();
  void DisplayAccounts();
  void FillSubsidiaryColumn();
  void grdAccounts_ValidateEntry(bool& cancel);
  void grdAccounts_Browse();
  void grdAccounts_EnterCell(bool& cancel);
  void grdAccounts_AfterValidate();
  void dtpBatchDate_Validate(bool& cancel);
  void cmdOption0_Click();
  void Save_Routine();
  void cmdOption6_Click();
  void cmdOption1_Click();
  void cmdOption2_Click();
  void cmdOption3_Click();
  bool isNew() const;
  QString shownNumber() const;

  struct Controls {
    QLabel* lblType = nullptr;
    QLabel* lblLabel12 = nullptr;
    QLabel* lblLabel14 = nullptr;
    QDateEdit* dtpBatchDate = nullptr;
    QComboBox* cboBatchType = nullptr;
    QLineEdit* txtParticular = nullptr;
    ui::ctlGrid* grdAccounts = nullptr;
    QLabel* lblAccount = nullptr;
    QLabel* lblTotals0 = nullptr;
    QLabel* lblTotals1 = nullptr;
    QLabel* lblTotals2 = nullptr;
    QPushButton* cmdOption0 = nullptr;
    QPushButton* cmdOption6 = nullptr;
    QPushButton* cmdOption1 = nullptr;
    QPushButton* cmdOption2 = nullptr;
    QPushButton* cmdOption3 = nullptr;
    forms::FocusValidation* validation = nullptr;
  };
  Controls ui_;

  // Kept between showings.
  QString DisplayBatch;   // "NEW", the printed number (JV) or the batch number
  QString batch_;         // the form's own batch: empty while new
  qint64 rowVersion_ = 0; // the header's version when loaded
  QString JVYear, JVMonth, JVSeries;
  Currency debitTotal_, creditTotal_;
  QString dailyTable_;
  bool hasSubCode_ = false;
  bool changed_ = false;
  QString shownState_;  // the batch as opened
  // Set once the window is leaving on purpose (saved, deleted, Close answered).
  bool leaving_ = false;
};

}  // namespace orv::books::journal
