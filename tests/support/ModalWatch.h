#pragma once
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

// Watches for the modal window a test plans to drive (header only). The
// user's actions are planned before the window shows (a modal show blocks the
// test until the window closes), so each watch polls the event loop for the
// window it wants.
//
// A watch belongs to the test function, and the data row, that planned it:
// once that test has ended it stops without acting, so a watch whose window
// never came cannot fire into a later test's window with captures (fixtures,
// locals) that no longer exist. On a loaded machine a window can take
// seconds to come up, so a watch waits long (kModalPatienceMs) before it
// gives up: it costs nothing while the test goes on without it.
namespace orv::test {

inline constexpr int kModalPatienceMs = 60000;

// The running test function and data row, as one key.
inline QByteArray currentTestKey() {
  const char* function = QTest::currentTestFunction();
  const char* tag = QTest::currentDataTag();
  QByteArray key(function ? function : "");
  key += '\x1f';
  key += tag ? tag : "";
  return key;
}

// Runs `act` once on the first active modal window that `wanted` accepts,
// after making it the active window. `timedOut`, when given, runs if no such
// window came within `timeoutMs` while the planning test still runs. The
// watch's handle lets a caller whose captures end sooner stop it
// (`stopWatch`).
inline QPointer<QTimer> watchModal(std::function<bool(QWidget*)> wanted, std::function<void(QWidget*)> act,
                                   int timeoutMs = kModalPatienceMs, std::function<void()> timedOut = {}) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QElapsedTimer started;
  started.start();
  QObject::connect(timer, &QTimer::timeout,
                   [timer, started, owner = currentTestKey(), wanted = std::move(wanted), act = std::move(act),
                    timeoutMs, timedOut = std::move(timedOut)] {
                     if (currentTestKey() != owner) {
                       // The test that planned it has ended: its captures are gone.
                       timer->stop();
                       timer->deleteLater();
                       return;
                     }
                     QWidget* w = QApplication::activeModalWidget();
                     if (!w || !w->isVisible() || !wanted(w)) {
                       if (started.elapsed() < timeoutMs) return;
                       timer->stop();
                       timer->deleteLater();
                       if (timedOut) timedOut();
                       return;
                     }
                     timer->stop();
                     timer->deleteLater();
                     const QPointer<QWidget> window(w);
                     QApplication::setActiveWindow(w);
                     if (!QTest::qWaitForWindowActive(w)) qWarning("The modal window did not become active");
                     if (window) act(window);
                   });
  timer->start();
  return timer;
}

// Stops a watch that has not acted yet (nothing when it has).
inline void stopWatch(const QPointer<QTimer>& watch) {
  if (watch) {
    watch->stop();
    watch->deleteLater();
  }
}

}  // namespace orv::test
