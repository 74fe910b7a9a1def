#pragma once
#include "ui/SetupTabForm.h"

class QCheckBox;
class QLineEdit;

namespace orv::masters {

// "Payable Type": the set-up window of the payable types (table APTYPE),
// saved through sp_Update_PayableType. A new type is sent with the code
// "NEW" and the database numbers it. Each of the four account boxes holds
// its account code in its tag and shows "code - title"; entering a box shows
// the bare code, leaving it checks the text with the account look-up.
// "&Delete" stays disabled: a type is retired by clearing "&Active".
class frmBuildPayables : public ui::SetupTabForm {
 public:
  frmBuildPayables();

  // The account an account box holds ("txtGL", "txtAP", "txtInputTax",
  // "txtDiscount").
  QString AccountTag(const QString& box) const;

 protected:
  void buildEditControls(QWidget* window, QFormLayout* rows) override;
  QList<ListRow> ListRows() override;
  // The record's change counter, which its procedure compares.
  Compared RecordOf(const QString&) const override { return Compared::byRowVersion(); }
  bool LoadFile(const QString& code) override;
  void ClearFields() override;
  bool CheckFields() override;
  void Save_Routine() override;
  QString SavedMessage() const override;
  QWidget* FirstField() const override;

 private:
  struct Account {
    QLineEdit* box = nullptr;
    QString tag;           // the account code
    bool editing = false;  // showing the bare code for the user to change
  };
  enum { acctGL, acctAP, acctInputTax, acctDiscount, kAccounts };

  void ShowAccount(Account& a, const QString& code);
  void Account_GotFocus(Account& a);
  void Account_Validate(Account& a, bool& cancel);

  struct Controls {
    QLineEdit* txtDescription = nullptr;
    Account accounts[kAccounts];
    QCheckBox* chkActive = nullptr;
  };
  Controls ui_;
};

}  // namespace orv::masters
