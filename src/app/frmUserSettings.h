#pragma once
#include "platform/forms/Form.h"

class QListWidgetItem;

namespace orv::app {

// The user-rights form: an administrator chooses a user, ticks the access
// types the user may open, and saves them. Two states: no user chosen (the
// user id box open, the list disabled and unticked) and one user chosen
// (the box closed, the user's name shown, the list open with their ticks).
class frmUserSettings : public forms::Form {
 public:
  frmUserSettings();

  // The list item of an access id, nullptr when the list has none.
  QListWidgetItem* Item(const QString& accessID) const;

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  void txtUserID_Validate(bool& cancel);
  void LoadUserAccess(const QString& userID);
  void SetTicks(bool ticked);
  void cmdSave_Click();
  void cmdAdminCode_Click();
  void ClearForm();
};

}  // namespace orv::app
