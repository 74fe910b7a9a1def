#pragma once
// Drives a modal window the code under test opens: plans the user's part,
// then runs the call that shows it. A window the user left open is closed
// with its Cancel button, and the test learns it stayed open.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <functional>

#include "FormDriver.h"

namespace orv::test {

struct Seen {
  bool shown = false;
  bool leftOpen = false;
  QString caption;
  QString total;
  QStringList lines;  // every cell of each line, "|" between
  QStringList headings;
  QString box;
};

inline QStringList gridHeadings(QWidget* w) {
  QStringList out;
  auto* grid = w->findChild<QTableView*>(QStringLiteral("grdDispWindow"));
  if (!grid) return out;
  for (int c = 0; c < grid->model()->columnCount(); ++c)
    out << grid->model()->headerData(c, Qt::Horizontal).toString();
  return out;
}

inline QStringList gridLines(QWidget* w) {
  QStringList out;
  auto* grid = w->findChild<QTableView*>(QStringLiteral("grdDispWindow"));
  if (!grid) return out;
  for (int r = 0; r < grid->model()->rowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < grid->model()->columnCount(); ++c) cells << grid->model()->index(r, c).data().toString();
    out << cells.join(u'|');
  }
  return out;
}

// Plans `user` for the next modal window; `seen` notes what it showed first.
inline void plan(Seen& seen, std::function<void(QWidget*)> user) {
  whenModal([&seen, user = std::move(user)](QWidget* w) {
    const QPointer<QWidget> alive(w);  // what it presses may close and delete it
    seen.shown = true;
    seen.caption = w->windowTitle();
    seen.lines = gridLines(w);
    seen.headings = gridHeadings(w);
    if (auto* total = w->findChild<QLabel*>(QStringLiteral("lblTotal"))) seen.total = total->text();
    if (auto* box = w->findChild<QLineEdit*>(QStringLiteral("txtSearchStr"))) seen.box = box->text();
    user(w);
    if (alive && w->isVisible()) {
      seen.leftOpen = true;
      click(w->findChild<QPushButton*>(QStringLiteral("cmdCancel")));
    }
  });
}

// Makes `row` (0 the first) the list's current row, as a click on it does.
inline void clickRow(QWidget* w, int row) {
  auto* grid = w->findChild<QTableView*>(QStringLiteral("grdDispWindow"));
  const QRect r = grid->visualRect(grid->model()->index(row, 0));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
}

inline QLineEdit* searchBox(QWidget* w) { return w->findChild<QLineEdit*>(QStringLiteral("txtSearchStr")); }

}  // namespace orv::test
