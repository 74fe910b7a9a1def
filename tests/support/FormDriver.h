#pragma once
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "ModalWatch.h"

// Drives windows as a user would, for form tests (header only).
namespace orv::test {

// Runs `act` on the next modal window once it is up (a modal show blocks
// the test until the window closes, so plan the user's actions first). A
// window the actions may destroy (a save that unloads its form) is best held
// by QPointer inside `act`.
inline void whenModal(std::function<void(QWidget*)> act, int timeoutMs = kModalPatienceMs) {
  watchModal([](QWidget*) { return true; },
             [act = std::move(act)](QWidget* w) {
               act(w);
               // A failed check leaves the window up: close it so the show returns.
               if (QTest::currentTestFailed() && QApplication::activeModalWidget())
                 QApplication::activeModalWidget()->close();
             },
             timeoutMs);
}

// A control of a window by name, failing loudly when absent.
template <class W = QWidget>
W* find(QWidget* window, const QString& name) {
  W* w = window ? window->findChild<W*>(name) : nullptr;
  if (!w) qWarning("No control named %s", qPrintable(name));
  return w;
}

// Types into a field: focus, clear, keys.
inline void typeInto(QWidget* field, const QString& text) {
  field->setFocus(Qt::OtherFocusReason);
  if (auto* e = qobject_cast<QLineEdit*>(field)) e->clear();
  QTest::keyClicks(field, text);
}

inline void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

inline void pressEnter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }

}  // namespace orv::test
