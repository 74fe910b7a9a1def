/*
 * Registers an opener under a form name for six hospital link windows, so a window can be opened
 * by name without its caller including the class.
 */
#include "hospital/links/codes/Register.h"

#include "app/FormOpeners.h"
#include "hospital/links/codes/CodeLinkForms.h"
#include "hospital/links/codes/frmBuildPCFundings.h"
#include "platform/forms/Form.h"

namespace orv::subsystems {

namespace {
template <class F>
void registerCodeLinkWindow(const char* name) {
  // instance<F>() sits inside the lambda, so the form is fetched when the opener runs, not while
  // registering.
  app::registerFormOpener(QString::fromLatin1(name), [](QWidget* frame) { forms::instance<F>().ShowModal(frame); });
}
}  // namespace

// Hospital Links: each window is shown modally over the main window.
void register_hospital_links_codes() {
  // The compiler does not check the string against the class, so a mistyped name still builds.
  registerCodeLinkWindow<hospital::frmBuildCompanyClass>("frmBuildCompanyClass");
  registerCodeLinkWindow<hospital::frmBuildCompanyAR>("frmBuildCompanyAR");
  registerCodeLinkWindow<hospital::frmBuildAR>("frmBuildAR");
  registerCodeLinkWindow<hospital::frmBuildCard>("frmBuildCard");
  registerCodeLinkWindow<hospital::frmBuildChargeSlip>("frmBuildChargeSlip");
  registerCodeLinkWindow<hospital::frmBuildPCFundings>("frmBuildPCFundings");
}

}  // namespace orv::subsystems
