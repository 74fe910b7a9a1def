#pragma once
#include <QString>

#include "ui/dialogs/SelectionDialog.h"

class QDateEdit;
class QLineEdit;
class QPushButton;

namespace orv::ui::dialogs {

// A month range ("yyyyMM", in any order), an account and, for an account
// kept by department, a department. ShowDialog returns 1 after OK and 2
// after Cancel, Esc or the close box; the four values go back either way,
// unchanged unless OK was pressed. The department box is locked (and
// emptied) unless the account last found is kept by department or the
// dialog opened with a department.
class frmSelectPeriodAccountCstCtr : public SelectionDialog {
 public:
  frmSelectPeriodAccountCstCtr() : SelectionDialog(QStringLiteral("frmSelectPeriodAccountCstCtr")) {}
  int ShowDialog(QString& StartPeriod, QString& EndPeriod, QString& Account, QString& CostCenter);

 protected:
  void buildControls(QWidget* w) override;
  void Form_Load() override;

 private:
  // Looks the account box up; on a find the box shows the code and the
  // department box follows the account.
  bool accountFound();
  bool costCenterFound();
  void lockDepartment(bool lock);
  void OKButton_Click();
  struct Controls {
    QDateEdit* dtpStart = nullptr;
    QDateEdit* dtpEnd = nullptr;
    QLineEdit* txtAccount = nullptr;
    QPushButton* cmdAccount = nullptr;
    QLineEdit* txtCstCtr = nullptr;
    QPushButton* cmdCstCtr = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
  } ui_;
  QString start_, end_, account_, costCenter_;
  bool departmentLocked_ = true;
};

}  // namespace orv::ui::dialogs
