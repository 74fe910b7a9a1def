#include "disbursements/checks/Register.h"

#include "app/FormOpeners.h"
#include "disbursements/checks/frmChkCancel.h"
#include "disbursements/checks/frmChkReceive.h"
#include "disbursements/checks/frmChkRelease.h"
#include "disbursements/checks/RegisterCheckPrinting.h"
#include "disbursements/checks/frmCVCancel.h"
#include "disbursements/checks/frmListStaledChecks.h"
#include "ui/FormOpeners.h"
#include "ui/dialogs/frmSelectPeriod.h"
#include "platform/forms/Form.h"

namespace orv::subsystems {

// The release window is a modal dialog; the CD window opens it from
// "&Release check".
void register_disbursements_checks() {
  disbursements::registerCheckPrinting();
  app::registerFormOpener(QStringLiteral("frmChkRelease"),
                          [](QWidget* frame) { forms::instance<disbursements::frmChkRelease>().ShowModal(frame); });
  app::registerFormOpener(QStringLiteral("frmChkCancel"),
                          [](QWidget* frame) { forms::instance<disbursements::frmChkCancel>().ShowModal(frame); });
  app::registerFormOpener(QStringLiteral("frmCVCancel"),
                          [](QWidget* frame) { forms::instance<disbursements::frmCVCancel>().ShowModal(frame); });
  // The checks to void or stale, beside the CD window; "Unvoid Checks"
  // lists those already adjusted and takes a void or stale back.
  ui::registerBookAction(QStringLiteral("frmCDB.mnuAdjustment"), [](const ui::BookContext&, QWidget* parent) {
    forms::instance<disbursements::frmListStaledChecks>().ShowDialog(QStringLiteral("NEW"), parent);
  });
  ui::registerBookAction(QStringLiteral("frmCDB.mnuAdjustmentEdit"), [](const ui::BookContext&, QWidget* parent) {
    forms::instance<disbursements::frmListStaledChecks>().ShowDialog(QStringLiteral("EDIT"), parent);
  });
  // The cashier's receipt asks the receive date, then shows beside the CD
  // window (one instance; shown again it comes to the front unchanged).
  ui::registerBookAction(QStringLiteral("frmCDB.mnuChkReceive"), [](const ui::BookContext&, QWidget* parent) {
    QString date;
    bool serverDate = false;
    if (!forms::instance<ui::dialogs::frmSelectReportDate>().ShowDialog(date, serverDate)) return;
    auto& form = forms::instance<disbursements::frmChkReceive>();
    form.ReceiveDate(date);
    form.Show(parent);
  });
}

}  // namespace orv::subsystems
