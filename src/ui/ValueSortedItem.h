#pragma once
#include <QTreeWidget>
#include <QTreeWidgetItem>

namespace orv::ui {

// The role under which a list item keeps a column's value for sorting: an
// amount's ten-thousandths, a date's day number, a number.
constexpr int kSortValueRole = Qt::UserRole + 1;

// A list item that sorts by value: a column holding a value under
// kSortValueRole in both items compares those, any other by its text
// (without regard to case).
class ValueSortedItem : public QTreeWidgetItem {
 public:
  using QTreeWidgetItem::QTreeWidgetItem;
  bool operator<(const QTreeWidgetItem& other) const override {
    const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    const QVariant a = data(column, kSortValueRole), b = other.data(column, kSortValueRole);
    if (a.isValid() && b.isValid()) return a.toLongLong() < b.toLongLong();
    return text(column).compare(other.text(column), Qt::CaseInsensitive) < 0;
  }
};

}  // namespace orv::ui
