#pragma once
#include "platform/forms/Form.h"

class QLineEdit;
class QPushButton;

namespace orv::app {

// Changes the administrator code (reached from the user-rights form, so
// only behind the current code): the new code typed twice.
class frmAdminCode : public forms::Form {
 public:
  frmAdminCode();

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  void cmdOK_Click();

  struct Controls {
    QLineEdit* txtNewCode = nullptr;
    QLineEdit* txtConfirm = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
  };
  Controls ui_;
};

}  // namespace orv::app
