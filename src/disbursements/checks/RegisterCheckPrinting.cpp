#include "disbursements/checks/RegisterCheckPrinting.h"

#include "disbursements/checks/frmCheckRange.h"
#include "platform/forms/Form.h"
#include "ui/FormOpeners.h"

namespace orv::disbursements {

// "&Print check" (F3, toolbar "print") prints checks, "Check &Register (by
// Check No)" (F6, toolbar "register") the register, both by number range.
void registerCheckPrinting() {
  ui::registerBookAction(QStringLiteral("frmCDB.mnuChk1"), [](const ui::BookContext&, QWidget* parent) {
    forms::instance<frmCheckRange>().ShowDialog(1, parent);
  });
  ui::registerBookAction(QStringLiteral("frmCDB.mnuRpt1"), [](const ui::BookContext&, QWidget* parent) {
    forms::instance<frmCheckRange>().ShowDialog(32, parent);
  });
}

}  // namespace orv::disbursements
