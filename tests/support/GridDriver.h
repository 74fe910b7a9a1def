#pragma once
// Typing into an entry grid (ui::ctlGrid) as a clerk does (header only, for
// the tests of windows with an entry grid).
#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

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

}  // namespace orv::test
