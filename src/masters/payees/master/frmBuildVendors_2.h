#pragma once
#include <QString>

#include "platform/forms/Form.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace orv::masters {

// The inventory suppliers linked to one payee (VendorID), read only, by
// supplier name; for "NEW", the suppliers no payee is linked to yet.
class frmBuildVendors_2 : public forms::Form {
 public:
  frmBuildVendors_2();
  void VendorID(const QString& v) { vendorID_ = v; }
  QString VendorID() const { return vendorID_; }

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  struct Controls {
    QLabel* lblLinkedSuppliers = nullptr;
    QTableWidget* grdSuppliers = nullptr;
    QPushButton* OKButton = nullptr;
  };
  Controls ui_;
  QString vendorID_;
};

}  // namespace orv::masters
