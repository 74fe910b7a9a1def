/*
 * Builds named buttons, masked boxes and OK/Cancel rows for dialogs, each control a Qt child of
 * the parent passed in.
 */
#include "platform/forms/Controls.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "platform/forms/SendKeys.h"

namespace orv::forms {

QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QString::fromLatin1(name));
  PressOnEnter(b);
  return b;
}

// Only the display is masked; text() still returns what was typed.
QLineEdit* NewMaskedBox(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setEchoMode(QLineEdit::Password);
  e->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // "*"
  return e;
}

std::pair<QPushButton*, QPushButton*> AddOkCancel(QWidget* parent, QBoxLayout* layout, const QString& okCaption,
                                                  const QString& cancelCaption) {
  // The row starts without a parent and belongs to the layout once added. The stretch comes first,
  // which pushes both buttons to the right.
  auto* row = new QHBoxLayout;
  QPushButton* ok = NewButton(parent, "cmdOK", okCaption);
  QPushButton* cancel = NewButton(parent, "cmdCancel", cancelCaption);
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  layout->addLayout(row);
  return {ok, cancel};
}

}  // namespace orv::forms
