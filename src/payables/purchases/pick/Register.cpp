#include "payables/purchases/pick/Register.h"

#include "payables/purchases/pick/frmRRHeader.h"
#include "payables/purchases/pick/frmRRHeaderFA.h"
#include "payables/purchases/pick/frmRSHeader.h"
#include "platform/forms/Form.h"
#include "ui/FormOpeners.h"

namespace orv::subsystems {

// The AP window's "&AP - Suppliers (Entry)" and its "enter" button open the
// receipts' list, its "enterfa" button the deliveries' list; each modal.
void register_payables_purchases_pick() {
  ui::registerFormOpener(QStringLiteral("frmRRHeader"),
                         [](QWidget* frame) { forms::instance<purchases::frmRRHeader>().ShowModal(frame); });
  ui::registerFormOpener(QStringLiteral("frmRRHeaderFA"),
                         [](QWidget* frame) { forms::instance<purchases::frmRRHeaderFA>().ShowModal(frame); });
  // "Returns to Supplier": the pending returns, each credited by a memo.
  ui::registerFormOpener(QStringLiteral("frmRSHeader"),
                         [](QWidget* frame) { forms::instance<purchases::frmRSHeader>().ShowModal(frame); });
}

}  // namespace orv::subsystems
