/*
 * Posts or unposts the open book's ticked batches from one checklist. PostBatches and
 * UnpostBatches set the mode, and the period when unposting, before they show the window, because
 * loading and listing read them. The button hands the ticked batches to a callback that runs the
 * change under a progress display, and the list is then read again.
 */
#include "books/journal/frmChecklistBatch.h"

#include "app/WorkProgress.h"
#include "app/modBooks.h"
#include "app/module1.h"
#include "bank/data/BankRecon.h"

namespace orv::books::journal {

frmChecklistBatch::frmChecklistBatch() : BatchListForm(QStringLiteral("frmChecklistBatch")) {}

void frmChecklistBatch::PostBatches(QWidget* parent) {
  PostMode = true;
  ShowModal(parent);
}

void frmChecklistBatch::UnpostBatches(const QString& period, QWidget* parent) {
  PostMode = false;
  PostPeriod = period;
  ShowModal(parent);
}

void frmChecklistBatch::buildControls(QWidget* w) { buildPostingList(w, [this] { cmdPost_Click(); }); }

void frmChecklistBatch::Form_Load() {
  setPostMode(PostMode, app::BookCode.trimmed().toUpper() + QStringLiteral(" Batches"), PostPeriod);
  BatchListForm::Form_Load();
  Load_List();
}

void frmChecklistBatch::Load_List() {
  BatchListForm::Load_List(PostMode ? BatchListKind::ToPost : BatchListKind::ToUnpost, PostPeriod);
}

// The ticked batches change together or not at all; nothing ticked runs
// nothing.
void frmChecklistBatch::cmdPost_Click() {
  postTicked(
      QStringLiteral("batches"),
      [this](const QStringList& batches) {
        PostingOutcome out;
        const PostingProgressText text =
            postingProgress(app::BookCode.trimmed().toUpper(), int(batches.size()), QStringLiteral("batch"),
                            QStringLiteral("batches"));
        // A run that returns false is reported as stopped. The lambda fills out by reference, so
        // its fields keep their defaults when the work does not get that far.
        out.stopped = !app::runWithWorkProgress(text.caption, text.what, text.stopped, [&] {
          db::Connection& c = app::DBConnection();
          const PostingResult done = PostMode ? postBatches(c, app::BookCode, batches, app::UserCode)
                                              : unpostBatches(c, app::BookCode, batches, PostPeriod);
          out.changed = done.changed;
          out.monthClosed = done.monthClosed;
          // The bank reconciliation text is asked for only when at least one batch changed.
          if (done.changed > 0) out.told = bank::recon::outOfDateAfter(c, app::BookCode.trimmed().toUpper(), batches);
        });
        return out;
      },
      [this] { Load_List(); });
}

}  // namespace orv::books::journal
