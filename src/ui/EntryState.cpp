/*
 * Turns the contents of a set of widgets into one string, and compares two such strings before an
 * entry is dropped. EntryState tests each widget against the types it knows and writes one part
 * for it, in the order given; MayDropEntry asks the clerk only when the two strings differ. Both
 * states must come from the same widgets in the same order, since a part is known only by its
 * position.
 */
#include "ui/EntryState.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextEdit>
#include <QTreeWidget>

#include "platform/forms/Prompts.h"
#include "ui/ctlGrid.h"

namespace orv::ui {

QString EntryState(std::initializer_list<const QWidget*> controls) {
  QStringList parts;
  for (const QWidget* w : controls) {
    if (!w) {
      // A null widget still takes an empty part, so the parts after it keep their places.
      parts << QString();
    } else if (const auto* grid = qobject_cast<const ctlGrid*>(w)) {
      QStringList cells;
      for (qint16 r = 1; r < grid->Rows(); ++r)
        for (qint16 c = 0; c < grid->Cols(); ++c) cells << grid->GetText(r, c);
      // A cell being typed into counts with what is typed so far.
      if (grid->TextEntry() != grid->GetText(grid->Row(), grid->Col())) cells << grid->TextEntry();
      // Each level has its own separator: 0x1f between controls, 0x1d between list rows, 0x1e
      // between cells, 0x1c between a cell's text and its tick.
      parts << cells.join(QChar(0x1e));
    } else if (const auto* list = qobject_cast<const QTreeWidget*>(w)) {
      // Each row's texts and ticks; the same rows sorted anew are the same
      // list.
      QStringList rows;
      for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        QStringList cells;
        for (int c = 0; c < list->columnCount(); ++c)
          cells << item->text(c) + QChar(0x1c) + item->data(c, Qt::CheckStateRole).toString();
        rows << cells.join(QChar(0x1e));
      }
      rows.sort();
      parts << rows.join(QChar(0x1d));
    } else if (const auto* date = qobject_cast<const QDateTimeEdit*>(w)) {
      parts << date->dateTime().toString(Qt::ISODate);
    } else if (const auto* list = qobject_cast<const QComboBox*>(w)) {
      // The index tells apart entries with the same text; the text catches typing in an editable
      // box that leaves the index as it was.
      parts << QString::number(list->currentIndex()) + u':' + list->currentText();
    } else if (const auto* box = qobject_cast<const QLineEdit*>(w)) {
      parts << box->text();
    } else if (const auto* text = qobject_cast<const QPlainTextEdit*>(w)) {
      parts << text->toPlainText();
    } else if (const auto* rich = qobject_cast<const QTextEdit*>(w)) {
      parts << rich->toPlainText();
    } else if (const auto* tick = qobject_cast<const QAbstractButton*>(w)) {
      parts << QString::number(tick->isChecked());
    } else {
      parts << QString();
    }
  }
  return parts.join(QChar(0x1f));
}

bool MayDropEntry(const QString& now, const QString& shown) {
  if (now == shown) return true;
  return forms::MsgBox(QStringLiteral("Changes will be ignored! Do you wish to proceed?"),
                       forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2,
                       QStringLiteral("Warning!")) == forms::vbYes;
}

}  // namespace orv::ui
