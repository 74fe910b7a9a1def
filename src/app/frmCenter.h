#pragma once
#include "platform/forms/Form.h"

namespace orv::app {

// The picture window in the middle of the frame.
class frmCenter : public forms::Form {
 public:
  frmCenter();
  // Centres the window across the frame, half the screen's height up.
  void Place();

 protected:
  QWidget* createWindow(QWidget* parent) override;
  void buildControls(QWidget* window) override;
  void Form_Load() override;
};

}  // namespace orv::app
