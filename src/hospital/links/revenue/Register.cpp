#include "hospital/links/revenue/Register.h"

#include "app/FormOpeners.h"
#include "hospital/links/revenue/frmRevenueCodes.h"
#include "hospital/links/revenue/frmRevenueCodesQEV.h"
#include "platform/forms/Form.h"

namespace orv::subsystems {

// File Maintenance › Hospital Links: each window is shown modally over the
// main window; the items windows are opened by their codes windows.
void register_hospital_links_revenue() {
  app::registerFormOpener(QStringLiteral("frmRevenueCodes"),
                          [](QWidget* frame) { forms::instance<hospital::frmRevenueCodes>().ShowModal(frame); });
  app::registerFormOpener(QStringLiteral("frmRevenueCodesQEV"),
                          [](QWidget* frame) { forms::instance<hospital::frmRevenueCodesQEV>().ShowModal(frame); });
}

}  // namespace orv::subsystems
