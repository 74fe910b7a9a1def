#pragma once
#include "links/inventory/setup/SupplierLinkForm.h"

namespace orv::links {

// "Suppliers": the inventory system's suppliers and their payees, with Add.
// Shown modally from the main window.
class frmBuildSupplier : public SupplierLinkForm {
 public:
  frmBuildSupplier() : SupplierLinkForm(QStringLiteral("frmBuildSupplier"), false) {}
};

}  // namespace orv::links
