#pragma once
// Typing into an entry grid (ui::ctlGrid) as a clerk does (header only, for
// the tests of windows with an entry grid).
#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QWindow>

#include "ui/ctlGrid.h"

namespace orv::test {

// Comes into the grid (its window active again, as after a dialog), then
// types into the cell and accepts it with Enter.
inline void typeGridCell(ui::ctlGrid* g, int row, int col, const QString& text) {
  if (auto* table = g->findChild<QTableWidget*>(QStringLiteral("grdGrid"));
      table && !g->isAncestorOf(QApplication::focusWidget())) {
    QApplication::setActiveWindow(g->window());
    table->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
  }
  g->Row(qint16(row));
  g->Col(qint16(col));
  g->ShowEntry();
  auto* entry = g->findChild<QLineEdit*>(QStringLiteral("txtEntry"));
  entry->selectAll();
  QTest::keyClicks(entry, text);
  QTest::keyClick(entry, Qt::Key_Return);
}

// Clicks a cell where a clerk's mouse does, once or twice in a row (a
// double-click): through the window, so that each press reaches what shows
// there then (the cell, or the entry box the first press opened over it).
inline void clickCellOnScreen(ui::ctlGrid* g, int row, int col, bool twice = false) {
  auto* table = g->findChild<QTableWidget*>(QStringLiteral("grdGrid"));
  table->scrollTo(table->model()->index(row - 1, col - 1));
  const QRect r = table->visualRect(table->model()->index(row - 1, col - 1));
  QWidget* top = g->window();
  // Where the cell shows: within the viewport and the window.
  const QRect cellInTop(table->viewport()->mapTo(top, r.topLeft()), r.size());
  const QRect viewportInTop(table->viewport()->mapTo(top, QPoint(0, 0)), table->viewport()->size());
  const QPoint at = (cellInTop & viewportInTop & top->rect()).center();
  if (twice) QTest::mouseDClick(top->windowHandle(), Qt::LeftButton, {}, at);
  else QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, at);
}

}  // namespace orv::test
