/*
 * Ties three form names to functions that show the matching cost center, period or fiscal year
 * window modally over the frame they are given.
 */
#include "masters/calendar/Register.h"

#include "app/FormOpeners.h"
#include "masters/calendar/frmBuildCstCtr.h"
#include "masters/calendar/frmFiscalYear.h"
#include "masters/calendar/frmPeriod.h"
#include "platform/forms/Form.h"

namespace orv::subsystems {

// Each window is a modal dialog of the main window.
void register_masters_calendar() {
  // The lambda captures nothing and reaches forms::instance only when it runs, so registering a
  // name does not itself create the window.
  app::registerFormOpener(QStringLiteral("frmBuildCstCtr"),
                          [](QWidget* frame) { forms::instance<masters::frmBuildCstCtr>().ShowModal(frame); });
  app::registerFormOpener(QStringLiteral("frmPeriod"),
                          [](QWidget* frame) { forms::instance<masters::frmPeriod>().ShowModal(frame); });
  app::registerFormOpener(QStringLiteral("frmFiscalYear"),
                          [](QWidget* frame) { forms::instance<masters::frmFiscalYear>().ShowModal(frame); });
}

}  // namespace orv::subsystems
