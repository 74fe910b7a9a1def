#include "app/FormOpeners.h"
#include "books/journal/Registration.h"
#include "books/journal/frmChecklistBatch.h"
#include "books/journal/frmGeneral.h"
#include "books/journal/frmListBatch.h"

namespace orv::books::journal {

// The book window is a child window of the frame, shown without waiting;
// the batch list and the posting checklist are modal.
void registerBatchLists() {
  app::registerFormOpener(QStringLiteral("frmGeneral"), [](QWidget* frame) { forms::instance<frmGeneral>().Show(frame); });
  app::registerFormOpener(QStringLiteral("frmListBatch"),
                          [](QWidget* frame) { forms::instance<frmListBatch>().ShowModal(frame); });
  app::registerFormOpener(QStringLiteral("frmChecklistBatch"),
                          [](QWidget* frame) { forms::instance<frmChecklistBatch>().PostBatches(frame); });
  registerJournalWindowActions();
}

}  // namespace orv::books::journal
