/*
 * Builds two pieces that dialogs share: a row of buttons and a field that upper-cases typing.
 */
#include "ledger/periods/DialogParts.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "platform/forms/Controls.h"

namespace orv::ledger::periods {

void addDialogButtons(QWidget* window, QBoxLayout* layout, QPushButton* (&cmdOption)[4]) {
  auto* buttons = new QHBoxLayout;
  // Slot 2 gets no button and keeps whatever the caller put in it.
  const std::pair<int, const char*> captions[] = {{0, "&Ok"}, {1, "&Cancel"}, {3, "&Help"}};
  for (const auto& [i, caption] : captions) {
    cmdOption[i] = forms::NewButton(window, QStringLiteral("cmdOption(%1)").arg(i).toLatin1().constData(),
                                    QString::fromLatin1(caption));
    buttons->addWidget(cmdOption[i]);
  }
  layout->addLayout(buttons);
  cmdOption[1]->setShortcut(QKeySequence(Qt::Key_Escape));
  cmdOption[3]->setEnabled(false);
}

void upperCaseAsTyped(QWidget* window, QLineEdit* field) {
  QObject::connect(field, &QLineEdit::textEdited, window, [field](const QString& text) {
    // setText emits no textEdited, so this does not call itself; it does move the cursor to the
    // end, hence the saved position.
    if (text == text.toUpper()) return;
    const int at = field->cursorPosition();
    field->setText(text.toUpper());
    field->setCursorPosition(at);
  });
}

}  // namespace orv::ledger::periods
