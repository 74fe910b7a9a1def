/*
 * Computes sizes and positions for controls on resized forms, switches fields between locked and
 * editable, and places, fits and unloads windows. The lock state lives in a dynamic property of
 * the field: paint writes it and IsLocked reads it, also for the combo box filter at each event.
 * The functions for child windows work on the QMdiSubWindow around a form and do nothing when
 * there is none.
 */
#include "platform/forms/modLayout.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPalette>
#include <QPointer>
#include <limits>

#include "platform/runtime/AppError.h"

namespace orv::forms {
namespace {

const char* const kLockedProperty = "orvLocked";

int checked(qint64 value, const char* procedure) {
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
    throw AppError(kRethrowNumber, AppError::location(QStringLiteral("module1"), QString::fromLatin1(procedure)),
                   QStringLiteral("Overflow"));
  return int(value);
}

// With now 500, design 400 and control 120, the inner difference is 280 and the result 220: the
// control gains the same 100 as the window. The inner difference is checked too, so it can raise
// the overflow even when the end result would fit.
int shifted(qint64 now, qint64 design, qint64 control, const char* procedure) {
  return checked(checked(now - checked(design - control, procedure), procedure), procedure);
}

void paint(QWidget* field, bool lock) {
  QPalette p = field->palette();
  // The colours are taken from the application's palette, not from the field's own, which still
  // holds what an earlier call set.
  const QPalette standard = QApplication::palette(field);
  p.setColor(QPalette::Base, lock ? standard.color(QPalette::Button) : standard.color(QPalette::Base));
  field->setPalette(p);
  field->setProperty(kLockedProperty, lock);
}

// Keeps a locked combo box from changing its choice: the keys and clicks
// that would open the list or move the selection are dropped.
class ComboLock : public QObject {
 public:
  using QObject::QObject;
  // The filter stays on the box after unlocking and then lets every event through. While locked,
  // Tab, Enter and Escape still pass, so the keyboard can leave the field.
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* box = qobject_cast<QComboBox*>(watched);
    if (!box || !IsLocked(box)) return false;
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
        return true;
      case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        return key != Qt::Key_Tab && key != Qt::Key_Backtab && key != Qt::Key_Return && key != Qt::Key_Enter &&
               key != Qt::Key_Escape;
      }
      default:
        return false;
    }
  }
};

}  // namespace

int NewControlSize(qint64 now, qint64 design, qint64 control) {
  return shifted(now, design, control, "NewControlSize");
}
int DockControlBottom(qint64 now, qint64 design, qint64 controlTop) {
  return shifted(now, design, controlTop, "DockControlBottom");
}
int DockControlRight(qint64 now, qint64 design, qint64 controlLeft) {
  return shifted(now, design, controlLeft, "DockControlRight");
}

bool IsLocked(const QWidget* field) { return field && field->property(kLockedProperty).toBool(); }

void LockTextBox(QLineEdit* box, bool lock) {
  if (!box) return;
  box->setReadOnly(lock);
  paint(box, lock);
}

void LockComboBox(QComboBox* box, bool lock) {
  if (!box) return;
  // The marker property keeps repeated calls from stacking up filters; the one filter is a child
  // of the box and goes with it.
  if (!box->property("orvComboLock").toBool()) {
    box->installEventFilter(new ComboLock(box));
    box->setProperty("orvComboLock", true);
  }
  if (box->lineEdit()) box->lineEdit()->setReadOnly(lock);
  paint(box, lock);
}

void LockDatePicker(QDateTimeEdit* picker, bool lock) {
  if (!picker) return;
  picker->setEnabled(!lock);
  paint(picker, lock);
  // calendarWidget returns null unless the picker has its calendar popup turned on.
  if (picker->calendarWidget()) paint(picker->calendarWidget(), lock);
}

void CenterForm(QWidget* window) {
  if (!window) return;
  QWidget* frame = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QStringLiteral("frmMain")) frame = w;
  // An MDI child moves its frame inside the main window's work area.
  QWidget* moved = window;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) moved = sub;
  // A main window 1000 wide and a window 600 wide give a left of 200.
  const double frameWidth = frame ? frame->width() : 0.0;
  moved->move(int((frameWidth - moved->width()) / 2.0), kCenterFormTop);
}

namespace {

// A result that is not null has an MDI area, so the callers use mdiArea() without testing it.
QMdiSubWindow* childFrameOf(QWidget* window) {
  auto* sub = window ? qobject_cast<QMdiSubWindow*>(window->parentWidget()) : nullptr;
  return sub && sub->mdiArea() ? sub : nullptr;
}

// The sub-window's size for a form of the given size: its title bar and
// border around it, within the work area.
QSize childFrameSize(QMdiSubWindow* sub, const QSize& inner) {
  const QSize hint = sub->widget()->sizeHint().isValid() ? sub->widget()->sizeHint() : QSize(0, 0);
  // The border is what the sub-window's size hint adds to the form's own hint, held at 0 or more
  // in each direction.
  const QSize border = (sub->sizeHint() - hint).expandedTo(QSize(0, 0));
  const QSize room = sub->mdiArea()->viewport()->size();
  const QSize wanted = (inner + border).expandedTo(sub->minimumSizeHint());
  // An empty work area sets no limit; bounding by it would shrink the window to nothing.
  return room.isEmpty() ? wanted : wanted.boundedTo(room);
}

void moveChildInside(QMdiSubWindow* sub) {
  const QSize room = sub->mdiArea()->viewport()->size();
  if (room.isEmpty()) return;
  // In a room 800 wide, a window 300 wide at x 600 moves to 500. If the window is wider than the
  // room the inner result can be negative, and qMax then holds the left edge at 0.
  const int x = qMax(0, qMin(sub->x(), room.width() - sub->width()));
  const int y = qMax(0, qMin(sub->y(), room.height() - sub->height()));
  if (x != sub->x() || y != sub->y()) sub->move(x, y);
}

}  // namespace

void FitChildWindow(QWidget* window, const QSize& designed) {
  QMdiSubWindow* sub = childFrameOf(window);
  if (!sub) return;
  QSize inner = window->sizeHint().expandedTo(window->minimumSizeHint());
  if (designed.isValid()) inner = inner.expandedTo(designed);
  // Resized first, because moveChildInside reckons with the sub-window's new width and height.
  sub->resize(childFrameSize(sub, inner));
  moveChildInside(sub);
}

void KeepChildInside(QWidget* window) {
  QMdiSubWindow* sub = childFrameOf(window);
  if (!sub) return;
  const QSize needed = childFrameSize(sub, window->minimumSizeHint());
  // This only enlarges: a side that is already longer than needed keeps its length.
  if (sub->width() < needed.width() || sub->height() < needed.height()) sub->resize(sub->size().expandedTo(needed));
  moveChildInside(sub);
}

void ManualUnloadForm(const QString& name) {
  // The matches are gathered before any is closed, and held in guarded pointers: closing one
  // window may destroy another, whose pointer then turns null and is skipped.
  QList<QPointer<QWidget>> matches;
  for (QWidget* w : QApplication::allWidgets()) {
    if (w->objectName() != name) continue;
    if (w->isWindow() || qobject_cast<QMdiSubWindow*>(w->parentWidget())) matches << w;
  }
  // Unloaded at once, so that the form loads again when it is next shown.
  for (const QPointer<QWidget>& w : matches) {
    if (!w) continue;
    QPointer<QWidget> frame = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    if (!frame) frame = w;
    // Closing clears the attribute and defers the deletion: delete now.
    const bool deletes = frame->testAttribute(Qt::WA_DeleteOnClose);
    // A window that refuses to close is left loaded. The second test of frame covers one already
    // destroyed while it closed.
    if (frame->close() && frame && deletes) delete frame.data();
  }
}

}  // namespace orv::forms
