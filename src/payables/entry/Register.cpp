#include "payables/entry/Register.h"

#include "app/FormOpeners.h"
#include "payables/entry/AdvancesHook.h"
#include "payables/entry/frmApplyCreditsList.h"
#include "payables/entry/frmSearchAdvances.h"

namespace orv::subsystems {

void register_payables_entry() {
  payables::advancesDialogHook = [](const QString& vendorID, const QString& payee, const QString& voucher,
                                    QList<app::clsDocumentAmount>& advances) {
    return forms::instance<payables::frmSearchAdvances>().ShowDialog(vendorID, payee, voucher, advances);
  };
  app::registerFormOpener(QStringLiteral("frmApplyCreditsList"),
                          [](QWidget* frame) { forms::instance<payables::frmApplyCreditsList>().ShowModal(frame); });
}

}  // namespace orv::subsystems
