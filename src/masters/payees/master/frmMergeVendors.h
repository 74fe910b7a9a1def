#pragma once
#include <array>

#include "platform/forms/Form.h"

class QLineEdit;
class QPushButton;

namespace orv::masters {

// Merges one payee code into another: index 0 is the code to retain, index
// 1 the code to merge. After a Yes to the question naming both payees,
// everything recorded under the merged code moves to the retained one and
// the merged payee is deleted, in one transaction.
class frmMergeVendors : public forms::Form {
 public:
  frmMergeVendors();

 protected:
  void buildControls(QWidget* window) override;

 private:
  struct Frame {
    QLineEdit* txtCode = nullptr;
    QLineEdit* txtCompany = nullptr;
    QLineEdit* txtAddress1 = nullptr;
    QLineEdit* txtAddress2 = nullptr;
    QLineEdit* txtTelNo = nullptr;
    QLineEdit* txtFaxNo = nullptr;
    QLineEdit* txtClass = nullptr;
    QLineEdit* txtTIN = nullptr;
  };
  struct Controls {
    std::array<Frame, 2> frame;
    QPushButton* cmdMerge = nullptr;
    QPushButton* cmdClose = nullptr;
  };
  void txtCode_Validate(int index, bool& cancel);
  void cmdMerge_Click();
  Controls ui_;
};

}  // namespace orv::masters
