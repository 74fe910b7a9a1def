#pragma once
#include "platform/forms/Form.h"

namespace orv::app {

// The administrator prompt in front of the settings form (FormOption 1)
// and the user-rights form (FormOption 2). The code is checked when the
// focus leaves the box for O&K; a wrong code keeps the focus in the box.
class frmPassword : public forms::Form {
 public:
  frmPassword();

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;
  void Form_Unload() override { acceptedCode_.clear(); }

 private:
  void txtPassword_Validate(bool& cancel);
  void cmdOK_Click();

  QString acceptedCode_;  // the text the last check accepted
};

}  // namespace orv::app
