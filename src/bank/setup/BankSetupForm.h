#pragma once
#include "ui/SetupTabForm.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace orv::bank {

// "Bank Accounts": the set-up window of a file of banks, each with its name,
// GL cash account and status, listed by name. The disbursement banks
// (frmBuildBank) add the check printing file; the billing side's deposit
// banks (frmBuildBankDeposit) have none. A new bank is sent with the code
// "NEW" and the database numbers it. Save needs a loaded or new bank, a
// description and an account; the GL code is checked with the account
// look-up (every class) on leaving its box and by its "..." button.
class BankSetupForm : public ui::SetupTabForm {
 public:
  BankSetupForm(QString name, bool withCheckFile);

 protected:
  void buildEditControls(QWidget* window, QFormLayout* rows) override;
  QList<ListRow> ListRows() override;
  // The record's change counter, which its procedure compares.
  Compared RecordOf(const QString&) const override { return Compared::byRowVersion(); }
  bool LoadFile(const QString& code) override;
  void ClearFields() override;
  bool CheckFields() override;
  QString SavedMessage() const override;
  QWidget* FirstField() const override;

  // The table the window lists and loads ("BANK", "BUILD_FILE.tbCoBank").
  virtual QString Table() const = 0;
  // The boxes' values for the save.
  QString Description() const;
  QString Account() const;
  QString Status() const;
  QString CheckFile() const;

 private:
  void cmdGLBank_Click();
  void txtGLBank_Validate(bool& cancel);
  void cmdFileName_Click();
  void ShowAccountTitle(const QString& code);

  bool withCheckFile_;
  struct Controls {
    QLineEdit* txtDescription = nullptr;
    QLineEdit* txtGLBank = nullptr;
    QPushButton* cmdGLBank = nullptr;
    QLineEdit* txtGLBankDesc = nullptr;
    QLineEdit* txtFileName = nullptr;
    QPushButton* cmdFileName = nullptr;
    QCheckBox* chkActive = nullptr;
  };
  Controls ui_;
};

// The disbursement banks (BANK), saved through sp_Update_Bank.
class frmBuildBank : public BankSetupForm {
 public:
  frmBuildBank() : BankSetupForm(QStringLiteral("frmBuildBank"), true) {}

 protected:
  QString Table() const override { return QStringLiteral("BANK"); }
  void Save_Routine() override;
};

// The deposit banks of the billing side (BUILD_FILE.tbCoBank), saved through
// BILLING..spCash_UpdateBank.
class frmBuildBankDeposit : public BankSetupForm {
 public:
  frmBuildBankDeposit() : BankSetupForm(QStringLiteral("frmBuildBankDeposit"), false) {}

 protected:
  QString Table() const override { return QStringLiteral("BUILD_FILE.tbCoBank"); }
  void Save_Routine() override;
};

}  // namespace orv::bank
