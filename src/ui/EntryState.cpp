#include "ui/EntryState.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextEdit>

#include "ui/ctlGrid.h"

namespace orv::ui {

QString EntryState(std::initializer_list<const QWidget*> controls) {
  QStringList parts;
  for (const QWidget* w : controls) {
    if (!w) {
      parts << QString();
    } else if (const auto* grid = qobject_cast<const ctlGrid*>(w)) {
      QStringList cells;
      for (qint16 r = 1; r < grid->Rows(); ++r)
        for (qint16 c = 0; c < grid->Cols(); ++c) cells << grid->GetText(r, c);
      // A cell being typed into counts with what is typed so far.
      if (grid->TextEntry() != grid->GetText(grid->Row(), grid->Col())) cells << grid->TextEntry();
      parts << cells.join(QChar(0x1e));
    } else if (const auto* date = qobject_cast<const QDateTimeEdit*>(w)) {
      parts << date->dateTime().toString(Qt::ISODate);
    } else if (const auto* list = qobject_cast<const QComboBox*>(w)) {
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

}  // namespace orv::ui
