#pragma once
#include <QDate>
#include <QString>

#include "database/LoadedRecord.h"
#include "platform/forms/Form.h"

class QDateEdit;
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

// "Data Entry": the beginning balances of one month of one book, by account
// and department, entered as debits and credits. The set must balance and
// replaces the book's rows of the month in one transaction that holds the
// book and month, so that two saves leave one whole set; the window closes
// after a save.
class frmBegBalancePeriod : public forms::Form {
 public:
  frmBegBalancePeriod();

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;
  void Form_QueryUnload(bool& cancel) override;

 private:
  void InitGridAccounts();
  void Clear_Values();
  void dtpPeriod_Validate();
  void txtBook_Validate(bool& cancel);
  void LoadAccountDetails(const QString& period, const QString& book);
  void DisplayDebitCredit();
  void cmdOption0_Click();
  bool SaveRoutine();
  void cmdOption1_Click();

  struct Controls {
    forms::FocusValidation* validation = nullptr;
    QLabel* lblBanner = nullptr;
    QDateEdit* dtpPeriod = nullptr;
    QLineEdit* txtBook = nullptr;
    ui::ctlGrid* grdAccounts = nullptr;
    QLineEdit* txtDebits = nullptr;
    QLineEdit* txtCredits = nullptr;
    QLineEdit* txtDifference = nullptr;
    QPushButton* cmdOption0 = nullptr;
    QPushButton* cmdOption1 = nullptr;
    QPushButton* cmdOption2 = nullptr;
  };
  Controls ui_;

  // What the grid holds: the book (empty before the first load), the month,
  // and the date the month was picked by.
  QString loadedBook_;
  QString loadedPeriod_;
  QDate loadedDate_;
  bool edited_ = false;  // the user changed the grid since it was loaded
  QString snapshot_;     // the grid as loaded
  database::LoadedRecord loaded_;  // the stored set as loaded; the save compares it
  bool saved_ = false;   // closing after a save asks nothing
};

}  // namespace orv::books::journal
