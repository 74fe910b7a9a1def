/*
 * Runs work while watching its named steps: the watch callback updates the dialog and answers
 * whether to go on, and a stopped run comes back as an AppError whose description is kWorkStopped.
 */
#include "app/WorkProgress.h"

#include <QProgressDialog>

#include "database/WorkSteps.h"
#include "platform/forms/Busy.h"
#include "platform/forms/Prompts.h"
#include "platform/runtime/AppError.h"

namespace orv::app {

bool runWithWorkProgress(const QString& caption, const QString& what, const QString& stoppedMessage,
                         const std::function<void()>& work) {
  bool stopped = false;
  {
    forms::Hourglass busy;
    forms::Progress progress(caption, what, 1, true);
    database::WorkSteps::Watch watch([&](const QString& step, int index, int count, bool stoppable) {
      // The commit cannot be stopped: no Cancel for it.
      if (!stoppable) progress.dialog()->setCancelButton(nullptr);
      progress.setMaximum(count);
      progress.setLabel(QStringLiteral("%1\n%2 (step %3 of %4)…").arg(what, step).arg(index).arg(count));
      // Counts finished steps only: step 3 of 4 puts the bar at 2.
      progress.setValue(index - 1);
      return !progress.canceled();
    });
    try {
      work();
    } catch (const AppError& e) {
      if (e.description() != database::kWorkStopped) throw;
      stopped = true;
    }
  }
  // Shown after the block has ended, so the hourglass and the dialog are gone first.
  if (stopped) forms::MsgBox(stoppedMessage, forms::vbInformation, caption);
  return !stopped;
}

}  // namespace orv::app
