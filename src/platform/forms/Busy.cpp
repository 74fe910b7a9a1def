#include "platform/forms/Busy.h"

#include <QApplication>
#include <QProgressDialog>

namespace orv::forms {

Hourglass::Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
Hourglass::~Hourglass() { QApplication::restoreOverrideCursor(); }

Progress::Progress(const QString& caption, const QString& label, int maximum, bool cancellable)
    : dialog_(std::make_unique<QProgressDialog>(label, cancellable ? QStringLiteral("Cancel") : QString(), 0,
                                                maximum, QApplication::activeWindow())) {
  dialog_->setObjectName(QStringLiteral("frmProgress"));
  dialog_->setWindowTitle(caption);
  dialog_->setWindowModality(Qt::ApplicationModal);
  dialog_->setMinimumDuration(500);
  dialog_->setAutoClose(false);
  dialog_->setAutoReset(false);
  dialog_->setValue(0);
}

Progress::~Progress() = default;

void Progress::setLabel(const QString& label) { dialog_->setLabelText(label); }
void Progress::setMaximum(int maximum) { dialog_->setMaximum(maximum); }
void Progress::setValue(int value) { dialog_->setValue(value); }
int Progress::value() const { return dialog_->value(); }
bool Progress::canceled() const { return dialog_->wasCanceled(); }

}  // namespace orv::forms
