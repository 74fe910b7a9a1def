#include "app/FormOpeners.h"
#include "books/journal/Registration.h"
#include "books/journal/frmJournEntry.h"

namespace orv::books::journal {

void registerBatchEntry() {
  // Opened by name it enters a new batch; the batch list calls Edit itself.
  app::registerFormOpener(QStringLiteral("frmJournEntry"),
                          [](QWidget* frame) { forms::instance<frmJournEntry>().Add(frame); });
}

}  // namespace orv::books::journal
