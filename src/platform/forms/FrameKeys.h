#pragma once
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace orv::forms {

// The frame window's program-wide keys give way to a child window's own.
// Qt fires neither of two shortcuts that answer one key, so while the focus
// is in a child window of the frame that has its own shortcut for one of
// the frame's keys (the chart of accounts' F2), the frame's action lets that
// key go to the child; elsewhere the frame's keys work as always. The menu
// shows the frame's key only while it answers it.
class FrameKeys : public QObject {
 public:
  // Watches the focus within the frame's work area; owned by the area.
  explicit FrameKeys(QMdiArea* area);

  // Makes the action's present shortcut one of the frame's keys.
  void add(QAction* action);

 private:
  struct Key {
    QPointer<QAction> action;
    QKeySequence key;
  };
  void update();
  QMdiSubWindow* focusedChild() const;

  QPointer<QMdiArea> area_;
  QList<Key> keys_;
};

}  // namespace orv::forms
