#pragma once
// What the look-up dialogs share: the keys a dialog takes from a box before
// the box sees them, and their lists' grids.
#include <QEvent>
#include <algorithm>
#include <QHeaderView>
#include <QKeyEvent>
#include <QObject>
#include <QTableWidget>
#include <functional>

#include "platform/db/Recordset.h"

namespace orv::hospital::upload {

// Calls `keys` for each key pressed in the watched widget; a true answer
// keeps the key from the widget.
class LookupKeyFilter : public QObject {
 public:
  LookupKeyFilter(QObject* watched, std::function<bool(QKeyEvent*)> keys) : QObject(watched), keys_(std::move(keys)) {
    watched->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched != parent() || e->type() != QEvent::KeyPress) return false;
    return keys_(static_cast<QKeyEvent*>(e));
  }

 private:
  std::function<bool(QKeyEvent*)> keys_;
};

// A list's grid: whole lines chosen one at a time, nothing edited, Tab
// leaving it.
inline void setUpLookupGrid(QTableWidget* grid) {
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setTabKeyNavigation(false);
  grid->setWordWrap(false);
  grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
}

// Fills a list's grid with the rows (the heading from the field names),
// each cell's text as `cellText` makes it of the column and the value's
// text; at least `minimumRows` lines.
inline void fillLookupGrid(QTableWidget* grid, const db::Recordset& rs, int minimumRows,
                           const std::function<QTableWidgetItem*(int column, const QString& text)>& cell) {
  grid->clear();
  grid->setColumnCount(rs.FieldCount());
  grid->setHorizontalHeaderLabels(rs.FieldNames());
  grid->setRowCount(std::max(minimumRows, rs.RecordCount()));
  for (int r = 0; r < rs.RecordCount(); ++r)
    for (int c = 0; c < rs.FieldCount(); ++c) grid->setItem(r, c, cell(c, db::Recordset::textOf(rs.Rows()[r].value(c))));
}

}  // namespace orv::hospital::upload
