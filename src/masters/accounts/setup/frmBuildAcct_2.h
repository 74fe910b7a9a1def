#pragma once
#include <QString>

#include "database/LoadedRecord.h"
#include "platform/forms/Form.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace orv::masters {

// The account editor: adds, changes or deletes one account of the chart and
// keeps the account's payee. The caller sets Code ("NEW" for a new account)
// and GroupCode (the group of a new account) and shows it modally.
class frmBuildAcct_2 : public forms::Form {
 public:
  frmBuildAcct_2();

  QString Code() const { return code_; }
  void Code(const QString& v) { code_ = v; }
  QString GroupCode() const { return groupCode_; }
  void GroupCode(const QString& v) { groupCode_ = v; }

  // Whether the last showing saved or deleted the account (the chart then
  // reads it again).
  bool Changed() const { return written_; }

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  struct Controls {
    QLineEdit* txtGroup = nullptr;
    QPushButton* cmdGroup = nullptr;
    QLabel* lblSchedule = nullptr;
    QLineEdit* txtAcctCode = nullptr;
    QLineEdit* txtDescription = nullptr;
    QComboBox* cboBudget = nullptr;
    QGroupBox* fraFrame4 = nullptr;
    QRadioButton* optPosting = nullptr;
    QRadioButton* optReportingOnly = nullptr;
    QLineEdit* txtVendorID = nullptr;
    QPushButton* cmdVend = nullptr;
    QLabel* lblCompany = nullptr;
    QComboBox* cboSubsidiary = nullptr;
    QLineEdit* txtDefaultDept = nullptr;
    QPushButton* cmdDefaultDept = nullptr;
    QLabel* lblDefaultDept = nullptr;
    QPushButton* cmdOpt_0 = nullptr;  // &Save
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdOpt_1 = nullptr;  // &Ignore
  };

  bool isNew() const { return code_ == QStringLiteral("NEW"); }
  void LoadAcct();
  QString GetGroupName(const QString& group);
  void txtAcctCode_Validate(bool& cancel);
  void txtGroup_Validate(bool& cancel);
  void txtVendorID_Validate(bool& cancel);
  void txtDefaultDept_Validate(bool& cancel);
  void cmdVend_Click();
  void cmdDefaultDept_Click();
  void cmdOpt_0_Click();
  bool Save();
  void cmdDelete_Click();
  void cmdOpt_1_Click();

  Controls ui_;
  QString code_;
  QString groupCode_;
  QString loadedMaster_;
  database::LoadedRecord loaded_;  // the account as loaded; its save compares
  bool changed_ = false;
  bool loading_ = false;
  bool written_ = false;
};

}  // namespace orv::masters
