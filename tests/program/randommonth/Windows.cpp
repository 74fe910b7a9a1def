#include "RandomMonth.h"

#include "ModalWatch.h"

namespace randommonth {

namespace {

// A window as a failure names it: its form's name and its caption.
QString named(QWidget* w) {
  if (!w) return QStringLiteral("(gone)");
  return QStringLiteral("%1 \"%2\"").arg(w->objectName(), w->windowTitle());
}

// Brings a modal window down without asking it (its Form_QueryUnload may
// refuse to close while it holds what it refused), so that the show that
// waits for it returns.
void bringDown(QWidget* w) {
  if (!w) return;
  if (auto* dialog = qobject_cast<QDialog*>(w)) dialog->done(QDialog::Rejected);
  else w->deleteLater();
}

int windowSeconds() { return envInt("ORVANTA_RANDOM_WINDOW_SECONDS", 60); }

}  // namespace

// The step's clock: looks every second whether one modal window has been
// up for longer than the step may keep it; then names the step and the
// window and brings every modal window down. It runs only while something
// turns the event loop (a window's own loop), so it costs a step without
// a window nothing.
StepClock::StepClock(QString step) : step_(std::move(step)) {
  timer_.setInterval(1000);
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    QWidget* w = QApplication::activeModalWidget();
    if (w != window_) {
      window_ = w;
      since_.start();
      return;
    }
    if (!w || since_.elapsed() < qint64(windowSeconds()) * 1000) return;
    failure_ = QStringLiteral("step %1 ran out of time: the window %2 was still open after %3 s")
                   .arg(step_, named(w))
                   .arg(windowSeconds());
    qWarning("%s", qPrintable(failure_));
    while (QWidget* up = QApplication::activeModalWidget()) {
      bringDown(up);
      QApplication::processEvents();
      if (QApplication::activeModalWidget() == up) break;
    }
    window_ = nullptr;
  });
  timer_.start();
}

// Drives the window a step opens, as a clerk would: `act` runs on it once
// it is up, `open` opens it and returns once it has closed. Every box the
// window shows must be one the step expects (a planned or standing answer
// of its prompts); the step fails, naming the window, on any other (the
// window refusing what the step knows is valid), when the window is still
// open once `act` is done (it is brought down, so that the month goes on
// to tell it), or when the window never opened. What the window answers
// a save with is the step's to read from its prompts.
void driveWindow(test::ScriptedPrompts& prompts, const QString& window, const std::function<void(QWidget*)>& act,
                 const std::function<void()>& open) {
  QStringList failures;
  bool came = false;
  const QPointer<QTimer> watch = test::watchModal(
      [&](QWidget* w) { return w->objectName() == window; },
      [&](QWidget* w) {
        came = true;
        const QPointer<QWidget> shown(w);
        act(w);
        if (shown && shown->isVisible()) {
          failures << QStringLiteral("the window %1 was still open when the step ended").arg(named(shown));
          bringDown(shown);
        }
      },
      windowSeconds() * 1000, [&] {
        // Some other window came up in its place and waits.
        if (QWidget* up = QApplication::activeModalWidget()) {
          failures << QStringLiteral("the window %1 came up in place of %2").arg(named(up), window);
          bringDown(up);
        }
      });
  open();
  test::stopWatch(watch);
  if (!came && failures.isEmpty()) failures << QStringLiteral("the window %1 never opened").arg(window);
  for (const QString& u : prompts.unexpected())
    failures << QStringLiteral("the window %1 showed a box the step did not expect: %2").arg(window, u);
  if (!failures.isEmpty()) throw AppError(0, window, failures.join(QStringLiteral("; ")));
}

}  // namespace randommonth
