#pragma once
#include "ui/LinkSetupForm.h"

namespace orv::links {

// "Fixed Assets Department": each department of the fixed-asset system with
// its cost center; an inactive one shows the "inactive" picture. Shown
// modally from the main window.
class frmBuildFixedAssetDepartment : public ui::LinkSetupForm {
 public:
  frmBuildFixedAssetDepartment();

 protected:
  void buildLinkControls(QWidget* window, QFormLayout* rows) override;
  QList<LinkRow> LinkRows() override;
  // The link's change counter, which SaveLink's procedure compares.
  Compared RecordOf(const QString&) const override { return Compared::byRowVersion(); }
  qint64 SaveLink(qint64 rowVersion) override;

 private:
  LinkField* cstCtr_ = nullptr;
};

}  // namespace orv::links
