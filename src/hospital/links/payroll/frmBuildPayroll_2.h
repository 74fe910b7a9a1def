#pragma once
// "Link Details": one payroll code's link, the account it posts to, its
// department rule (0 "No department", 1 "Use payroll department", 2 "Use
// specified department") and the department of rule 2. Writes nothing: the
// caller saves what it answers.
#include "hospital/links/PayrollLinks.h"
#include "platform/forms/Form.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace orv::forms {
class FocusValidation;
}

namespace orv::hospital {

class frmBuildPayroll_2 : public forms::Form {
 public:
  frmBuildPayroll_2() : Form(QStringLiteral("frmBuildPayroll_2")) {}

  // Shows the dialog on the link and waits: 1 after Accept (the link then
  // holds what was accepted), 2 after Cancel, Esc or the close box (the link
  // as it was).
  int ShowDialog(PayrollCodeLink& link, QWidget* parent = nullptr);
  // The message of an account that needs a department left on "No
  // department".
  static QString NeedsDepartmentMessage(const QString& title);

 protected:
  void buildControls(QWidget* w) override;
  void Form_Load() override;

 private:
  void txtAcct_Validate(bool& cancel);
  void comDepartments_Validate(bool& cancel);
  void txtDept_Validate(bool& cancel);
  void accountTaken(const QString& code, const QString& title, qint16 subsidiary);
  void cmdSearchAcct_Click();
  void cmdSearchDept_Click();
  void cmdAccept_Click();

  struct Controls {
    QLineEdit* txtCode = nullptr;
    QLineEdit* txtDescription = nullptr;
    QLineEdit* txtAcct = nullptr;
    QPushButton* cmdSearchAcct = nullptr;
    QLineEdit* txtAcctDesc = nullptr;
    QComboBox* comDepartments = nullptr;
    QLineEdit* txtDept = nullptr;
    QPushButton* cmdSearchDept = nullptr;
    QLineEdit* txtDeptDesc = nullptr;
    QPushButton* cmdAccept = nullptr;
    QPushButton* cmdCancel = nullptr;
    forms::FocusValidation* validation = nullptr;
  } ui_;
  PayrollCodeLink fields_;
  int result_ = 2;
  bool loading_ = false;
  bool needsDepartment_ = false;
};

}  // namespace orv::hospital
