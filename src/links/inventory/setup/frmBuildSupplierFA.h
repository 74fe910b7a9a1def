#pragma once
#include "links/inventory/setup/SupplierLinkForm.h"

namespace orv::links {

// "Suppliers" (Fixed Assets): the fixed-asset system's suppliers and their
// payees. Shown modally from the main window.
class frmBuildSupplierFA : public SupplierLinkForm {
 public:
  frmBuildSupplierFA() : SupplierLinkForm(QStringLiteral("frmBuildSupplierFA"), true) {}
};

}  // namespace orv::links
