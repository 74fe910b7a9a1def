#pragma once
#include <QString>

#include "platform/forms/Form.h"

class QLineEdit;
class QPushButton;

namespace orv::forms {
class FocusValidation;
}

namespace orv::purchases {

// "Set-up": the purchase account of one location and item classification.
// "&Save" records it (sp_Insert_InvClassLocation) once an account of the
// chart is entered, unless another user saved the pair's link since the
// dialog opened; "&Cancel" leaves the pair without one.
class frmSetInvClassPurchase : public forms::Form {
 public:
  frmSetInvClassPurchase() : Form(QStringLiteral("frmSetInvClassPurchase")) {}

  QString ItemClassificationID, ItemClassificationName, LocationID, Location;

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  void txtPurchaseCode_Validate(bool& cancel);
  void cmdBrowse_Click();
  void cmdSave_Click();

  struct Controls {
    QLineEdit* txtLocationID = nullptr;
    QLineEdit* txtLocation = nullptr;
    QLineEdit* txtClassificationID = nullptr;
    QLineEdit* txtClassification = nullptr;
    QLineEdit* txtPurchaseCode = nullptr;
    QLineEdit* txtPurchaseTitle = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;
  } ui_;
  forms::FocusValidation* validation_ = nullptr;
  QString validated_;  // the account the box holds once looked up
  qint64 loadedVersion_ = 0;  // the link's change counter as the dialog opened
};

}  // namespace orv::purchases
