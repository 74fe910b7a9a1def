#pragma once
#include "links/inventory/setup/CategoryLinkForm.h"

namespace orv::links {

// "Fixed Assets Category" by category: shown modally from the main window
// when the fixed-asset accounts are linked by category ("ACC").
class frmBuildFixedAssetCategory : public CategoryLinkForm {
 public:
  frmBuildFixedAssetCategory() : CategoryLinkForm(QStringLiteral("frmBuildFixedAssetCategory"), false) {}
};

}  // namespace orv::links
