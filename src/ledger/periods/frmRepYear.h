#pragma once
#include <QString>

#include "platform/forms/Form.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orv::forms {
class FocusValidation;
}

namespace orv::ledger::periods {

// "Report Year": the general-ledger window's tasks over a whole year: the
// general ledger of one account or of all, the beginning balances, the
// posting of the year's forwarded balances and the year-end close. The
// dialog stays open after OK so that a task can run again.
class frmRepYear : public forms::Form {
 public:
  frmRepYear();
  qint16 ShowDialog(qint16 Option, qint16 SubOption);

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  bool yearValid();
  void txtYear_Validate(bool& cancel);
  void txtAcct_Validate(bool& cancel);
  void cmdAcct_Click();
  void cmdOK_Click();
  void GLReport();
  void rptBegBalances();
  void postYearStep();

  struct Controls {
    forms::FocusValidation* validation = nullptr;
    QLabel* lblLabel2 = nullptr;
    QLineEdit* txtYear = nullptr;
    QLabel* lblAcct = nullptr;
    QLineEdit* txtAcct = nullptr;
    QPushButton* cmdAcct = nullptr;
    QGroupBox* fraFrame2 = nullptr;
    QLabel* lblLabel3 = nullptr;
    QPushButton* cmdOption[4] = {};
  } ui_;
  qint16 option_ = 0;
  qint16 subOption_ = 0;
};

}  // namespace orv::ledger::periods
