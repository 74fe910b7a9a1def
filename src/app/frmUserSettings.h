#pragma once
#include <QList>
#include <QPair>

#include "database/LoadedRecord.h"
#include "platform/forms/Form.h"

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace orv::app {

// The user-rights form: an administrator chooses a user, ticks the access
// types the user may open, and saves them. Two states: no user chosen (the
// user id box open, the list disabled and unticked) and one user chosen
// (the box closed, the user's name shown, the list open with their ticks).
class frmUserSettings : public forms::Form {
 public:
  frmUserSettings();

  // The list item of an access id (compared without regard to case, as the
  // database compares them), nullptr when the list has none.
  QListWidgetItem* Item(const QString& accessID) const;

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  struct Controls {
    QLineEdit* txtUserID = nullptr;
    QLineEdit* txtUser = nullptr;
    QListWidget* lvwAccess = nullptr;
    QPushButton* cmdGrant = nullptr;
    QPushButton* cmdDeny = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdIgnore = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdAdminCode = nullptr;
  };
  database::LoadedRecord loaded_;  // the chosen user's rights as loaded; Save compares

  void txtUserID_Validate(bool& cancel);
  QList<QPair<QString, bool>> LoadUserAccess(const QString& userID);
  void ShowTicks(const QList<QPair<QString, bool>>& rights);
  void SetTicks(bool ticked);
  void cmdSave_Click();
  void cmdAdminCode_Click();
  void ClearForm();

  Controls ui_;
};

}  // namespace orv::app
