#pragma once
#include <QString>
#include <memory>
#include <optional>

#include "bank/clsBankRecon.h"
#include "platform/forms/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace orv::forms {
class FocusValidation;
}

namespace orv::bank {

// "Bank Reconciliation Entry": the month's reconciliation of a GL cash
// account. The book side (previous balance, the month's transactions,
// balance per book, the adjustment lines, adjusted book balance) and the
// bank side (balance per bank, deposits in transit, outstanding checks,
// adjusted bank balance). The user types the balance per bank, and the
// previous balance while none is saved; both adjusted balances follow every
// change, worked from the amounts themselves. "&Save" saves (refused with
// its reason, nothing written) and then prints the reconciliation;
// "&Refresh" rebuilds it from the books, keeping a typed bank balance.
class frmBankRecon : public forms::Form {
 public:
  frmBankRecon() : Form(QStringLiteral("frmBankRecon")) {}

  void ShowDialog(const QString& period, const QString& account);
  Currency AdjustedBookBalance() const;
  const clsBankRecon* Recon() const { return recon_.get(); }

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;
  void Form_Unload() override;
  // Closing (the Close button, Esc, the close box) asks before a typed
  // balance that was not saved is dropped.
  void Form_QueryUnload(bool& cancel) override;

 private:
  void LoadReconDetails(bool refresh);
  std::optional<Currency> AdjustedBankBalance() const;
  void ShowAdjusted();
  void ShowOutOfDate();
  void AmountField_Validate(QLineEdit* box, bool& cancel);
  void cmdSave_Click();
  // The balances the boxes hold as saved (or loaded): what Close compares.
  void keepSavedEntries();
  bool entriesUnsaved() const;

  struct Controls {
    QLineEdit *txtPeriod = nullptr, *txtBank = nullptr;
    QLabel* lblLastEdited = nullptr;
    // What the saved month no longer agrees with in the books; empty while
    // it ties (or none is saved).
    QLabel* lblOutOfDate = nullptr;
    QTabWidget* sstabRecon = nullptr;
    QLineEdit *txtPreviousBalancePerBook = nullptr, *txtDisbursements = nullptr, *txtBookBalance = nullptr;
    QTableWidget* grdRecon = nullptr;
    QLineEdit *txtBankBalance = nullptr, *txtDeposit = nullptr, *txtOutstanding = nullptr;
    QPushButton *cmdDepositInTransit = nullptr, *cmdOutstanding = nullptr;
    QLineEdit *txtBookAdj = nullptr, *txtBankAdj = nullptr, *txtDifference = nullptr;
    QPushButton *cmdRefresh = nullptr, *cmdSave = nullptr, *cmdCancel = nullptr;
    forms::FocusValidation* validation = nullptr;
  };
  Controls ui_;
  QString period_, account_;
  QDateTime savedAt_;  // when the month on file was last saved; none when never
  QString savedBy_;
  std::unique_ptr<clsBankRecon> recon_;
  std::optional<Currency> savedBank_, savedPrevious_;
};

// An amount typed by a user: blanks and thousands commas allowed, at most
// four decimals; nothing for an empty text or any other.
std::optional<Currency> typedAmount(const QString& text);

}  // namespace orv::bank
