#include "hospital/upload/deposit/Register.h"

#include "app/FormOpeners.h"
#include "books/journal/frmGeneral.h"
#include "hospital/upload/deposit/frmDepositBatch.h"
#include "platform/forms/Form.h"

namespace orv::subsystems {

// The cash receipts book's "deposit" button asks the date, then opens the
// deposit of that date modally.
void register_hospital_upload_deposit() {
  app::registerFormOpener(QStringLiteral("frmDepositBatch"), [](QWidget* frame) {
    QString date = books::journal::frmGeneral::DepositDate();
    forms::instance<hospital::upload::frmDepositBatch>().ShowDialog(date, frame);
  });
}

}  // namespace orv::subsystems
