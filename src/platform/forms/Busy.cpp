/*
 * Shows the user that work is going on, by a wait cursor or a progress dialog, each tied to the
 * life of an object. The lock waiter installed at the end reuses the progress dialog and keeps it
 * from one call to the next while a wait lasts.
 */
#include "platform/forms/Busy.h"

#include <QApplication>
#include <QProgressDialog>

#include "platform/db/Connection.h"

namespace orv::forms {

// Qt stacks override cursors, so each constructor needs exactly one matching restore.
Hourglass::Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
Hourglass::~Hourglass() { QApplication::restoreOverrideCursor(); }

Progress::Progress(const QString& caption, const QString& label, int maximum, bool cancellable)
    : dialog_(std::make_unique<QProgressDialog>(label, cancellable ? QStringLiteral("Cancel") : QString(), 0,
                                                maximum, QApplication::activeWindow())) {
  dialog_->setObjectName(QStringLiteral("frmProgress"));
  dialog_->setWindowTitle(caption);
  dialog_->setWindowModality(Qt::ApplicationModal);
  dialog_->setMinimumDuration(500);
  // Without these two, reaching the maximum would reset and hide the dialog while its owner still
  // uses it.
  dialog_->setAutoClose(false);
  dialog_->setAutoReset(false);
  dialog_->setValue(0);
}

// Defined here because the header only declares QProgressDialog, and the unique_ptr needs the full
// type to delete it.
Progress::~Progress() = default;

void Progress::setLabel(const QString& label) { dialog_->setLabelText(label); }
void Progress::setMaximum(int maximum) { dialog_->setMaximum(maximum); }
// On a modal dialog Qt handles pending events in here, so other slots may run before it returns.
void Progress::setValue(int value) { dialog_->setValue(value); }
int Progress::value() const { return dialog_->value(); }
bool Progress::canceled() const { return dialog_->wasCanceled(); }

void tellDatabaseLockWaits() {
  db::setLockWaiter([](const db::ConnectionInfo& info, int waitedMs) {
    static std::unique_ptr<Progress> wait;
    // A negative time means the wait is over; the window goes, and the next wait builds a new one.
    if (waitedMs < 0) {
      wait.reset();
      return true;
    }
    const QString label =
        QStringLiteral("Another program has the database %1 open for writing.\nWaiting for it to finish: %2 of %3 "
                       "seconds. Cancel stops waiting; nothing is saved then.")
            .arg(info.file)
            .arg(waitedMs / 1000)
            .arg(db::Connection::kCommandTimeoutSeconds);
    if (!wait) {
      wait = std::make_unique<Progress>(QStringLiteral("Waiting for the Database"), label, 0, true);
      // Apart from the progress of the work that waits, which may be up.
      wait->dialog()->setObjectName(QStringLiteral("frmLockWait"));
      wait->dialog()->setMinimumDuration(0);
      wait->dialog()->show();
    }
    wait->setLabel(label);
    // A progress window with no end: its value moves the busy bar and lets
    // the window repaint and take the click on Cancel.
    wait->setValue(0);
    // Events are handled before the answer, so a click on Cancel already pending makes it false,
    // which stops the wait.
    QApplication::processEvents();
    return !wait->canceled();
  });
}

}  // namespace orv::forms
