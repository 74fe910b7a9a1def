#include "hospital/links/payroll/Register.h"

#include "app/FormOpeners.h"
#include "hospital/links/PayrollLinks.h"
#include "hospital/links/payroll/frmBuildPayroll.h"
#include "hospital/links/payroll/frmBuildPayroll_2.h"
#include "platform/forms/Form.h"
#include "ui/frmSearch.h"

namespace orv::subsystems {

// Hospital Links › "Payroll Links", shown modally over the main window; the
// payroll code link dialog for the hospital upload's missing payroll codes;
// the payable-name pick list's "&New Payable".
void register_hospital_links_payroll() {
  app::registerFormOpener(QStringLiteral("frmBuildPayroll"),
                          [](QWidget* frame) { forms::instance<hospital::frmBuildPayroll>().ShowModal(frame); });
  hospital::setPayrollCodeLinkEditor(
      [](hospital::PayrollCodeLink& link) { return forms::instance<hospital::frmBuildPayroll_2>().ShowDialog(link) == 1; });
  ui::frmSearch::setNewPayableAction([] { forms::instance<hospital::frmBuildPayroll>().Show_PayableName_Tab(); });
}

}  // namespace orv::subsystems
