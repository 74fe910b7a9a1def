/*
 * Registers an opener for each inventory and fixed-asset link window under the window's name, so
 * that code holding only that string can show it.
 */
#include "links/inventory/setup/Register.h"

#include "app/FormOpeners.h"
#include "links/inventory/setup/frmBuildFixedAssetCategory.h"
#include "links/inventory/setup/frmBuildFixedAssetDepartment.h"
#include "links/inventory/setup/frmBuildFixedAssetMajorCategory.h"
#include "links/inventory/setup/frmBuildInvClass.h"
#include "links/inventory/setup/frmBuildInvClassMatrix.h"
#include "links/inventory/setup/frmBuildInvLocation.h"
#include "links/inventory/setup/frmBuildSupplier.h"
#include "links/inventory/setup/frmBuildSupplierFA.h"
#include "platform/forms/Form.h"

namespace orv::subsystems {

namespace {
// The name is passed beside the type because the compiler can't derive it; nothing checks that the
// two agree, so a wrong string would open another window or none.
template <class F>
void registerLinkWindow(const char* name) {
  // The form is fetched inside the lambda, when the opener runs, so registering creates no window;
  // the frame is the one given at that moment.
  app::registerFormOpener(QString::fromLatin1(name), [](QWidget* frame) { forms::instance<F>().ShowModal(frame); });
}
}  // namespace

// File Maintenance › Hospital Links: each window is shown modally over the
// main window.
void register_links_inventory_setup() {
  registerLinkWindow<links::frmBuildInvLocation>("frmBuildInvLocation");
  registerLinkWindow<links::frmBuildInvClass>("frmBuildInvClass");
  registerLinkWindow<links::frmBuildInvClassMatrix>("frmBuildInvClassMatrix");
  registerLinkWindow<links::frmBuildSupplier>("frmBuildSupplier");
  registerLinkWindow<links::frmBuildSupplierFA>("frmBuildSupplierFA");
  registerLinkWindow<links::frmBuildFixedAssetCategory>("frmBuildFixedAssetCategory");
  registerLinkWindow<links::frmBuildFixedAssetMajorCategory>("frmBuildFixedAssetMajorCategory");
  registerLinkWindow<links::frmBuildFixedAssetDepartment>("frmBuildFixedAssetDepartment");
}

}  // namespace orv::subsystems
