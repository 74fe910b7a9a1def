/*
 * Flattens the state of a window's input widgets into one string that can be compared with a later
 * one. Each descendant widget goes through a chain of type tests, and the first that fits writes
 * the object name followed by the widget's state; widgets of other types add nothing.
 */
#include "platform/forms/EntryPrint.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>

namespace orv::forms {
namespace {

// Writes an item before its children, at any depth, with text and tick for each column, so a tick
// alone changes the print.
void printTreeItem(const QTreeWidgetItem* item, int columns, QStringList& out) {
  for (int c = 0; c < columns; ++c) out << item->text(c) << QString::number(int(item->checkState(c)));
  for (int i = 0; i < item->childCount(); ++i) printTreeItem(item->child(i), columns, out);
}

}  // namespace

QString EntryPrint(const QWidget* window) {
  QStringList out;
  if (!window) return {};
  // The search covers nested children too, but not the window itself.
  for (const QWidget* w : window->findChildren<const QWidget*>()) {
    const QString name = w->objectName();
    if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
      // A spin box's or combo box's inner line edit is printed with its owner.
      if (name == QLatin1String("txtEntry") || qobject_cast<const QAbstractSpinBox*>(w->parentWidget()) ||
          qobject_cast<const QComboBox*>(w->parentWidget()))
        continue;
      out << name << e->text();
    } else if (const auto* p = qobject_cast<const QPlainTextEdit*>(w)) {
      out << name << p->toPlainText();
    } else if (const auto* t = qobject_cast<const QTextEdit*>(w)) {
      out << name << t->toPlainText();
    } else if (const auto* s = qobject_cast<const QAbstractSpinBox*>(w)) {
      out << name << s->text();
    } else if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
      // Plain push buttons hold no entry and are left out.
      if (b->isCheckable()) out << name << QString::number(b->isChecked());
    } else if (const auto* c = qobject_cast<const QComboBox*>(w)) {
      // Both are needed: typing in an editable combo box can change the text but not the index,
      // and two choices may share a text.
      out << name << QString::number(c->currentIndex()) << c->currentText();
    } else if (const auto* g = qobject_cast<const QTableWidget*>(w)) {
      out << name << QString::number(g->rowCount()) << QString::number(g->columnCount());
      // Cells without an item are skipped, so each written cell carries its row and column; the
      // same text moved from (0, 1) to (1, 0) changes the print.
      for (int r = 0; r < g->rowCount(); ++r)
        for (int col = 0; col < g->columnCount(); ++col)
          if (const QTableWidgetItem* it = g->item(r, col))
            out << QString::number(r) << QString::number(col) << it->text() << QString::number(int(it->checkState()));
    } else if (const auto* tree = qobject_cast<const QTreeWidget*>(w)) {
      out << name << QString::number(tree->topLevelItemCount());
      for (int i = 0; i < tree->topLevelItemCount(); ++i) printTreeItem(tree->topLevelItem(i), tree->columnCount(), out);
    }
  }
  // The separator keeps neighbouring parts apart: "ab", "c" and "a", "bc" would otherwise join to
  // the same text.
  return out.join(QChar(0x1f));
}

}  // namespace orv::forms
