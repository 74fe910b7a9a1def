#pragma once
#include "platform/forms/Form.h"

class QLabel;

namespace orv::app {

// The picture window in the middle of the frame: a fixed picture and the
// label under it. It places itself each time it loads or becomes active.
class frmCenter : public forms::Form {
 public:
  frmCenter();
  // Centres the window across the frame, half the screen's height up.
  void Place();

 protected:
  QWidget* createWindow(QWidget* parent) override;
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  struct Controls {
    QLabel* imgPicture = nullptr;
    QLabel* Label1 = nullptr;
  };
  Controls ui_;
};

}  // namespace orv::app
