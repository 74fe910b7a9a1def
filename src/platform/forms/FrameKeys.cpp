/*
 * Each focus change, sub-window activation or added action triggers a fresh pass that collects the
 * focused child window's shortcuts, blanks the frame actions that clash with them and gives the
 * others their recorded key back.
 */
#include "platform/forms/FrameKeys.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSet>
#include <QShortcut>

namespace orv::forms {
namespace {

// Every key a child window answers itself: its actions' and its shortcuts'.
QSet<QKeySequence> ownKeys(QWidget* child) {
  QSet<QKeySequence> keys;
  auto addAll = [&](const QList<QKeySequence>& list) {
    for (const QKeySequence& k : list)
      if (!k.isEmpty()) keys.insert(k);
  };
  for (const QAction* a : child->findChildren<QAction*>()) addAll(a->shortcuts());
  QList<QWidget*> widgets = child->findChildren<QWidget*>();
  // findChildren() leaves out the child itself, whose own actions count too.
  widgets.prepend(child);
  for (const QWidget* w : widgets)
    for (const QAction* a : w->actions()) addAll(a->shortcuts());
  for (const QShortcut* s : child->findChildren<QShortcut*>()) addAll(s->keys());
  return keys;
}

}  // namespace

FrameKeys::FrameKeys(QMdiArea* area) : QObject(area), area_(area) {
  connect(qApp, &QApplication::focusChanged, this, [this] { update(); });
  connect(area, &QMdiArea::subWindowActivated, this, [this] { update(); });
}

void FrameKeys::add(QAction* action) {
  // The key is kept apart from the action because update() empties the action's shortcut while a
  // child holds the key.
  keys_.append({action, action->shortcut()});
  update();
}

QMdiSubWindow* FrameKeys::focusedChild() const {
  for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) return sub->mdiArea() == area_ ? sub : nullptr;
  return nullptr;
}

void FrameKeys::update() {
  QMdiSubWindow* child = focusedChild();
  const QSet<QKeySequence> taken = child ? ownKeys(child) : QSet<QKeySequence>();
  for (const Key& k : keys_) {
    if (!k.action) continue;
    // With F2 recorded and F2 among the child's keys, the action gets an empty shortcut; once
    // focus leaves, taken is empty and F2 returns.
    const QKeySequence wanted = taken.contains(k.key) ? QKeySequence() : k.key;
    if (k.action->shortcut() != wanted) k.action->setShortcut(wanted);
  }
}

}  // namespace orv::forms
