#pragma once
#include "platform/forms/Form.h"

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace orv::app {

// The administrator prompt in front of the settings form (FormOption 1)
// and the user-rights form (FormOption 2). The code is checked when the
// focus leaves the box for O&K; a wrong code keeps the focus in the box.
// After five wrong codes in a row the prompt waits before it checks the
// next one, across showings of the prompt and restarts of the program (the
// tries are kept in the hospital's database). A hospital without a code gets
// a message in place of the prompt.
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

  struct Controls {
    QGroupBox* fraPassword = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
  };
  Controls ui_;
  QString acceptedCode_;  // the text the last check accepted
};

}  // namespace orv::app
