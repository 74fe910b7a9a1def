#include "platform/forms/Fit.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTableWidget>
#include <QTreeView>
#include <algorithm>

namespace orv::forms {

namespace {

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

}  // namespace

void FitForNames(std::initializer_list<QWidget*> boxes, int chars) {
  for (QWidget* b : boxes) {
    if (!b) continue;
    const int wanted = b->fontMetrics().horizontalAdvance(QString(chars, u'N')) + 16;
    if (b->minimumWidth() < wanted) b->setMinimumWidth(wanted);
  }
}

void FitColumns(QAbstractItemView* view) {
  QHeaderView* header = columnHeader(view);
  if (!header || !view->model()) return;
  const int columns = view->model()->columnCount();
  int total = 0;
  for (int c = 0; c < columns; ++c) {
    if (header->isSectionHidden(c) || header->sectionSize(c) == 0) continue;
    const int needed = std::max(header->isHidden() ? 0 : header->sectionSizeHint(c), view->sizeHintForColumn(c));
    if (header->sectionSize(c) < needed) header->resizeSection(c, needed);
    total += header->sectionSize(c);
  }
  int chrome = 2 * view->frameWidth() + view->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  if (auto* table = qobject_cast<QTableView*>(view); table && table->verticalHeader()->isVisible())
    chrome += table->verticalHeader()->width();
  const int wanted = std::min(kWidestGrid, total + chrome);
  if (view->minimumWidth() < wanted) view->setMinimumWidth(wanted);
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
