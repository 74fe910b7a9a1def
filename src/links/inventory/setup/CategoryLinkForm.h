#pragma once
#include "ui/LinkSetupForm.h"

namespace orv::links {

// A window of fixed-asset categories (frmBuildFixedAssetCategory) or major
// categories (frmBuildFixedAssetMajorCategory), each with its purchase and
// accumulated-depreciation accounts; an inactive one shows the "inactive"
// picture.
class CategoryLinkForm : public ui::LinkSetupForm {
 public:
  CategoryLinkForm(QString name, bool major);

 protected:
  void buildLinkControls(QWidget* window, QFormLayout* rows) override;
  QList<LinkRow> LinkRows() override;
  // The link's change counter, which SaveLink's procedure compares.
  Compared RecordOf(const QString&) const override { return Compared::byRowVersion(); }
  qint64 SaveLink(qint64 rowVersion) override;

 private:
  bool major_;
  LinkField* purchase_ = nullptr;
  LinkField* accDep_ = nullptr;
};

}  // namespace orv::links
