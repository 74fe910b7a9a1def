#include "app/FormOpeners.h"
#include "books/journal/Registration.h"
#include "books/journal/frmJournEntryVP.h"

namespace orv::books::journal {

// The AP window's "Update Journal Voucher" shows it modal, calling nothing
// on it beforehand.
void registerPayablesApplication() {
  app::registerFormOpener(QStringLiteral("frmJournEntryVP"),
                          [](QWidget* parent) { forms::instance<frmJournEntryVP>().ShowModal(parent); });
}

}  // namespace orv::books::journal
