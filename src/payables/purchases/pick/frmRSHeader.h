#pragma once
#include <QString>

#include "platform/forms/Form.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace orv::purchases {

// "Purchase Recording": the posted returns to suppliers that no credit memo
// has taken up yet, narrowed at each keystroke by a search text (the
// supplier's name begins with it, or the return's number ends with it).
// "&Post" or a double click opens the supplier credit memo for the return
// (by name), and the list is loaded again when it closes.
class frmRSHeader : public forms::Form {
 public:
  frmRSHeader();

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  void LoadHeader();
  void cmdPost_Click();

  struct Controls {
    QLineEdit* txtSearch = nullptr;
    QPushButton* cmdSearch = nullptr;
    QTableWidget* grdReturns = nullptr;
    QPushButton* cmdPost = nullptr;
    QPushButton* cmdRefresh = nullptr;
    QPushButton* cmdExit = nullptr;
  };
  Controls ui_;
};

}  // namespace orv::purchases
