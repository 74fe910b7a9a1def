/*
 * Connects the payables entry windows to the rest of the program. One call fills the advances
 * hook, registers the book window's reports and actions, and gives three forms an opener under
 * their names.
 */
#include "payables/entry/Register.h"

#include "app/FormOpeners.h"
#include "payables/entry/APReports.h"
#include "payables/entry/AdvancesHook.h"
#include "payables/entry/frmApplyCreditsList.h"
#include "payables/entry/frmSearchAdvances.h"
#include "payables/entry/frmAP.h"
#include "payables/entry/frmAPVEntry.h"

namespace orv::subsystems {

void register_payables_entry() {
  // The dialog is fetched when the hook is called, so registering creates no form.
  payables::advancesDialogHook = [](const QString& vendorID, const QString& payee, const QString& voucher,
                                    QList<app::clsDocumentAmount>& advances) {
    return forms::instance<payables::frmSearchAdvances>().ShowDialog(vendorID, payee, voucher, advances);
  };
  payables::registerAPReports();
  payables::registerAPWindowActions();
  // The opener's name must match the form name in the book window's menu table, here the one on
  // mnuVPChkVoucher.
  app::registerFormOpener(QStringLiteral("frmApplyCreditsList"),
                          [](QWidget* frame) { forms::instance<payables::frmApplyCreditsList>().ShowModal(frame); });
  // The book window lives inside the frame; a second click brings it forward.
  app::registerFormOpener(QStringLiteral("frmAP"),
                          [](QWidget* frame) { forms::instance<payables::frmAP>().Show(frame); });
  app::registerFormOpener(QStringLiteral("frmAPVEntry"),
                          [](QWidget* frame) { forms::instance<payables::frmAPVEntry>().ShowModal(frame); });
}

}  // namespace orv::subsystems
