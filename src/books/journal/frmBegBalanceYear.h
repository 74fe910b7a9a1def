#pragma once
#include <QString>

#include "database/LoadedRecord.h"
#include "platform/forms/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace orv::forms {
class FocusValidation;
}
namespace orv::ui {
class ctlGrid;
}

namespace orv::books::journal {

// "Data Entry": the beginning balance of each account for one year, entered
// as a debit or a credit. The set must balance and is saved as a whole, in
// one transaction that holds the year, so that two saves of one year leave
// one whole set; the window closes after a save.
class frmBegBalanceYear : public forms::Form {
 public:
  frmBegBalanceYear();

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;
  void Form_QueryUnload(bool& cancel) override;

 private:
  void InitGridAccounts();
  void Clear_Values();
  void txtYear_Validate(bool& cancel);
  void LoadAccountDetails(const QString& year);
  void DisplayDebitCredit();
  void cmdOption0_Click();
  bool SaveRoutine();
  void cmdOption1_Click();

  struct Controls {
    forms::FocusValidation* validation = nullptr;
    QLabel* lblBanner = nullptr;
    QLineEdit* txtYear = nullptr;
    ui::ctlGrid* grdAccounts = nullptr;
    QLineEdit* txtDebits = nullptr;
    QLineEdit* txtCredits = nullptr;
    QLineEdit* txtDifference = nullptr;
    QPushButton* cmdOption0 = nullptr;
    QPushButton* cmdOption1 = nullptr;
    QPushButton* cmdOption2 = nullptr;
  };
  Controls ui_;

  QString loadedYear_;   // the year the grid holds; empty before the first load
  bool edited_ = false;  // the user changed the grid since it was loaded
  QString snapshot_;     // the grid as loaded
  database::LoadedRecord loaded_;  // the stored set as loaded; the save compares it
  bool saved_ = false;   // closing after a save asks nothing
};

}  // namespace orv::books::journal
