#pragma once
// What the hospital code link benchmarks share (header only): the main
// window as the demo's administrator has it, a user action timed to the
// modal window it opens shown and painted, and median / worst figures.
#include <QApplication>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include "app/clsParameters.h"
#include "app/clsUserAccess.h"
#include "app/frmMain.h"
#include "app/module1.h"
#include "platform/db/Connection.h"
#include "platform/forms/Form.h"

namespace orv::bench {

inline void reportMedianWorst(const char* what, QList<double> ms) {
  std::sort(ms.begin(), ms.end());
  if (ms.isEmpty()) return;
  std::printf("  %s: median %.1f ms, worst %.1f ms (%lld runs)\n", what, ms[ms.size() / 2], ms.last(),
              qlonglong(ms.size()));
  std::fflush(stdout);
}

// Runs `act` (a menu entry chosen, a button clicked) and answers the time
// until the modal window named `window` is up with its pending events
// handled and painted once; `inside` then runs on that window, which is
// closed afterwards when still open.
inline double untilPainted(const QString& window, const std::function<void()>& act,
                           const std::function<void(QWidget*)>& inside = {}) {
  QElapsedTimer t;
  double ms = -1;
  QTimer poll;
  poll.setInterval(0);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible() || w->objectName() != window) return;
    poll.stop();
    QCoreApplication::processEvents();
    w->repaint();
    ms = t.nsecsElapsed() / 1e6;
    const QPointer<QWidget> shown(w);
    if (inside) inside(w);
    if (shown) shown->close();
  });
  poll.start();
  t.start();
  act();
  poll.stop();
  return ms;
}

// The main window of the demo's administrator on `c`, after `registerWindows`.
inline app::frmMain& openMainWindow(db::Connection& c, const std::function<void()>& registerWindows) {
  db::setDBConnection(&c);
  app::ResetGlobalVariables();
  app::Parameters().LoadParameters();
  app::UserCode = QStringLiteral("E0001");
  app::UserAccess = std::make_unique<app::clsUserAccess>();
  app::UserAccess->LoadSettings(app::UserCode);
  registerWindows();
  auto& m = forms::instance<app::frmMain>();
  m.Show();
  return m;
}

inline void closeMainWindow() {
  forms::instance<app::frmMain>().Unload();
  app::UserAccess.reset();
  db::setDBConnection(nullptr);
}

}  // namespace orv::bench
