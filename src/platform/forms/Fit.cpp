#include "platform/forms/Fit.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QTreeView>
#include <algorithm>

namespace orv::forms {

namespace {

// Set on a window once it has its place (over its opener, or as it was
// shown).
constexpr const char* kPlaced = "orvPlaced";

class FocusHook : public QObject {
 public:
  FocusHook(QWidget* field, std::function<void()> then) : QObject(field), then_(std::move(then)) {}
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::FocusIn && then_) then_();
    return QObject::eventFilter(watched, e);
  }

 private:
  std::function<void()> then_;
};

QHeaderView* columnHeader(QAbstractItemView* view) {
  if (auto* tree = qobject_cast<QTreeView*>(view)) return tree->header();
  if (auto* table = qobject_cast<QTableView*>(view)) return table->horizontalHeader();
  return nullptr;
}

// The width the column's cells need: the shown rows as the view measures
// them, and the text of the first 500 rows besides (rows not yet scrolled
// into view), with room for a tick box or a mark in the first column.
int contentWidth(QAbstractItemView* view, int column) {
  int widest = view->sizeHintForColumn(column);
  const QAbstractItemModel* model = view->model();
  const QFontMetrics fm = view->fontMetrics();
  const int rows = std::min(model->rowCount(), 500);
  for (int r = 0; r < rows; ++r) {
    const QModelIndex index = model->index(r, column);
    int w = fm.horizontalAdvance(index.data().toString()) + 14;
    if (index.data(Qt::CheckStateRole).isValid()) w += 22;
    if (!index.data(Qt::DecorationRole).isNull()) w += 22;
    widest = std::max(widest, w);
  }
  return widest;
}

}  // namespace

void FitForNames(std::initializer_list<QWidget*> boxes, int chars) {
  for (QWidget* b : boxes) {
    if (!b) continue;
    const int wanted = b->fontMetrics().horizontalAdvance(QString(chars, u'N')) + 16;
    if (b->minimumWidth() < wanted) b->setMinimumWidth(wanted);
  }
}

// The frame around a top-level window: the frame the platform draws, and
// at least the title bar and border the style gives a window (a window not
// yet shown, or a platform that draws no title bar, tells of less).
QMargins frameAround(const QWidget* window) {
  const QRect drawn = window->frameGeometry();
  const QRect inner = window->geometry();
  const QStyle* style = window->style();
  const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window);
  const int title = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
  return {std::max(border, inner.left() - drawn.left()), std::max(title + border, inner.top() - drawn.top()),
          std::max(border, drawn.right() - inner.right()), std::max(border, drawn.bottom() - inner.bottom())};
}

// Where a top-level window may lie, its frame included: the screen's work
// area. A window may take a 1024 by 720 screen, or more on a larger one.
QRect screenArea(const QWidget* window) {
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return QRect(0, 0, 1024, 720);
  const QRect area = screen->availableGeometry();
  return QRect(area.topLeft(), area.size().expandedTo(QSize(1024, 720)));
}

// The room a window may take: its frame's work area for a child window,
// else the screen's less the window's own frame.
QSize roomFor(QWidget* window) {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()); sub && sub->mdiArea())
    return sub->mdiArea()->viewport()->size();
  return screenArea(window).size().shrunkBy(frameAround(window));
}

// The form's window a control lies in: the widget a child window of the
// frame holds, else the top-level window.
QWidget* formWindowOf(QWidget* control) {
  for (QWidget* w = control; w; w = w->parentWidget())
    if (w->isWindow() || qobject_cast<QMdiSubWindow*>(w->parentWidget())) return w;
  return control->window();
}

// Grows a window that already has its size by `extra` pixels of width, as
// far as its room allows; its frame in the work area for a child window.
void growWindow(QWidget* window, int extra) {
  if (extra <= 0) return;
  auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
  QWidget* outer = sub ? static_cast<QWidget*>(sub) : window;
  const int room = roomFor(window).width();
  const int width = std::min(outer->width() + extra, room);
  if (width <= outer->width()) return;
  outer->resize(width, outer->height());
  if (!sub) KeepWindowOnScreen(window);
  else if (outer->x() + width > room) outer->move(std::max(0, room - width), outer->y());
}

void FitColumns(QAbstractItemView* view) {
  QHeaderView* header = columnHeader(view);
  if (!header || !view->model()) return;
  const int columns = view->model()->columnCount();
  int total = 0;
  for (int c = 0; c < columns; ++c) {
    if (header->isSectionHidden(c) || header->sectionSize(c) == 0) continue;
    const int needed = std::max(header->isHidden() ? 0 : header->sectionSizeHint(c), contentWidth(view, c));
    if (header->sectionSize(c) < needed) header->resizeSection(c, needed);
    // A stretched last column is as wide as the room left: count its need.
    total += std::max(header->sectionSize(c), needed);
  }
  int chrome = 2 * view->frameWidth() + view->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2;
  if (auto* table = qobject_cast<QTableView*>(view); table && !table->verticalHeader()->isHidden())
    chrome += table->verticalHeader()->sizeHint().width();
  // A view on screen knows its frame and bars exactly.
  if (view->isVisible()) chrome = std::max(chrome, view->width() - view->viewport()->width() + 2);
  const int wanted = total + chrome;
  QWidget* window = formWindowOf(view);
  // A window that has its size grows by what the view lacks; one still to
  // be sized by its layout takes the view's need into that layout.
  const bool child = qobject_cast<QMdiSubWindow*>(window->parentWidget()) != nullptr;  // sized by its frame
  if (window->testAttribute(Qt::WA_Resized) || window->isVisible() || child) {
    if (view->isVisible() && view->width() > 0) growWindow(window, wanted - view->width());
  } else if (view->minimumWidth() < std::min(wanted, kWidestUnsized)) {
    view->setMinimumWidth(std::min(wanted, kWidestUnsized));
  }
}

void FitWindowContents(QWidget* window) {
  if (!window) return;
  for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>())
    // The entry grid keeps its own columns in view.
    if (view->model() && !view->inherits("QListView") && !view->inherits("QCalendarView") &&
        !view->objectName().startsWith(QLatin1String("qt_")) &&
        !(view->parentWidget() && view->parentWidget()->inherits("orv::ui::ctlGrid")))
      FitColumns(view);
  // The new widths reach the layouts now, before the window takes its size.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  if (window->layout()) window->layout()->activate();
  const QString title = window->windowTitle();
  // The title bar's font, and room for its icon and three buttons.
  const int titled = title.isEmpty()
                         ? 0
                         : QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(title) + 120;
  if (window->minimumWidth() < titled) window->setMinimumWidth(std::min(titled, roomFor(window).width()));
  // A window given its size before its controls were filled grows to what
  // they need now, as far as its room allows.
  if (window->testAttribute(Qt::WA_Resized) && !qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
    const QSize needed = window->minimumSizeHint().expandedTo(window->minimumSize()).boundedTo(roomFor(window));
    if (window->width() < needed.width() || window->height() < needed.height())
      window->resize(window->size().expandedTo(needed));
  }
}

void KeepWindowOnScreen(QWidget* window) {
  if (!window || !window->isWindow()) return;
  const QRect area = screenArea(window);
  const QRect framed = window->geometry().marginsAdded(frameAround(window));
  // The right and bottom edges first: a window larger than the screen keeps
  // its title bar in view.
  QPoint shift;
  if (framed.right() > area.right()) shift.setX(area.right() - framed.right());
  if (framed.left() + shift.x() < area.left()) shift.setX(area.left() - framed.left());
  if (framed.bottom() > area.bottom()) shift.setY(area.bottom() - framed.bottom());
  if (framed.top() + shift.y() < area.top()) shift.setY(area.top() - framed.top());
  if (shift.isNull()) return;
  // A window that no code placed yet (it grows as its controls are filled
  // or shown) stays to be placed over its opener as it is first shown: this
  // move is no place of its own.
  const bool placed = window->testAttribute(Qt::WA_Moved) || window->property(kPlaced).toBool();
  window->move(window->pos() + shift);
  if (!placed) window->setAttribute(Qt::WA_Moved, false);
}

namespace {

class FramedWindowInRoom : public QObject {
 public:
  explicit FramedWindowInRoom(QWidget* window) : QObject(window) {
    window->installEventFilter(this);
    QTimer::singleShot(2000, this, [this] { deleteLater(); });
  }
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::Move && e->type() != QEvent::Resize) return false;
    auto* window = static_cast<QWidget*>(watched);
    if (busy_ || !window->isVisible() || window->isMaximized() || window->isFullScreen()) return false;
    busy_ = true;
    const QSize room = WindowRoom(window);
    if (window->width() > room.width() || window->height() > room.height())
      window->resize(window->size().boundedTo(room));
    KeepWindowOnScreen(window);
    busy_ = false;
    return false;
  }

 private:
  bool busy_ = false;
};

}  // namespace

void KeepFramedWindowInRoom(QWidget* window) {
  if (window && window->isWindow()) new FramedWindowInRoom(window);
}

QSize WindowRoom(QWidget* window) { return screenArea(window).size().shrunkBy(frameAround(window)); }

void CoverWindow(QWidget* window, QWidget* over) {
  if (!window || !over) return;
  QWidget* main = over->window();
  const QRect area = screenArea(window);
  // Where the main window stands with its frame, inside the work area.
  const QRect framed = main->geometry().marginsAdded(frameAround(main)).intersected(area);
  const QMargins own = frameAround(window);
  QRect inner = framed.isEmpty() ? area.marginsRemoved(own) : framed.marginsRemoved(own);
  inner.setSize(inner.size().expandedTo(window->minimumSize()).boundedTo(area.size().shrunkBy(own)));
  window->setGeometry(inner);
  KeepWindowOnScreen(window);
}

void PlaceOverOpener(QWidget* window) {
  if (!window || !window->isWindow()) return;
  window->setProperty(kPlaced, true);
  // The window it was opened from: its parent, else the modal window or
  // the active window of the moment.
  QWidget* opener = window->parentWidget() ? window->parentWidget()->window() : nullptr;
  for (QWidget* candidate : {QApplication::activeModalWidget(), QApplication::activeWindow()})
    if (!opener && candidate && candidate != window) opener = candidate;
  const QMargins own = frameAround(window);
  const QRect framed = window->geometry().marginsAdded(own);
  const QRect over = opener && opener->isVisible() ? opener->geometry().marginsAdded(frameAround(opener))
                                                   : screenArea(window);
  QRect placed = framed;
  placed.moveCenter(over.center());
  window->move(placed.topLeft() + QPoint(own.left(), own.top()));
  KeepWindowOnScreen(window);
}

void FitRows(QAbstractItemView* view) {
  if (!view || !view->model()) return;
  QWidget* window = formWindowOf(view);
  if (!window->isWindow() || !(window->testAttribute(Qt::WA_Resized) || window->isVisible())) return;
  const int rows = view->model()->rowCount();
  if (rows == 0) return;
  int rowHeight = view->sizeHintForRow(0);
  if (rowHeight <= 0) rowHeight = view->fontMetrics().height() + 4;
  int chrome = 2 * view->frameWidth() + view->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2;
  if (QHeaderView* header = columnHeader(view); header && !header->isHidden()) chrome += header->sizeHint().height();
  const int wanted = std::min(rows, 500) * rowHeight + chrome;
  const int lacking = wanted - view->height();
  if (lacking <= 0) return;
  const int height = std::min(window->height() + lacking, WindowRoom(window).height());
  if (height <= window->height()) return;
  window->resize(window->width(), height);
  KeepWindowOnScreen(window);
}

void SetColumnTwips(QTableWidget* table, std::initializer_list<int> twips) {
  int c = 0;
  for (int t : twips) {
    if (c >= table->columnCount()) break;
    table->setColumnHidden(c, t == 0);
    if (t > 0) table->setColumnWidth(c, t / 15);
    ++c;
  }
}

void WhenFocused(QWidget* field, std::function<void()> then) {
  field->installEventFilter(new FocusHook(field, std::move(then)));
}

}  // namespace orv::forms
