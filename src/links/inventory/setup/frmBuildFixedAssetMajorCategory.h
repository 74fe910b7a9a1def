#pragma once
#include "links/inventory/setup/CategoryLinkForm.h"

namespace orv::links {

// "Fixed Assets Category" by major category: shown modally from the main
// window unless the fixed-asset accounts are linked by category.
class frmBuildFixedAssetMajorCategory : public CategoryLinkForm {
 public:
  frmBuildFixedAssetMajorCategory() : CategoryLinkForm(QStringLiteral("frmBuildFixedAssetMajorCategory"), true) {}
};

}  // namespace orv::links
