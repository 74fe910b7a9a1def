#pragma once
#include <QString>
#include <QWidget>
#include <utility>

class QBoxLayout;
class QLineEdit;
class QPushButton;

namespace orv::forms {

// Small builders shared by the program's dialogs.

// A control named after itself (objectName), as a form's buildControls()
// creates each control it keeps: ui_.txtUserID = NewControl<QLineEdit>(w,
// "txtUserID"). Tests and error locations find the control by that name.
template <class W>
W* NewControl(QWidget* parent, const char* name) {
  auto* w = new W(parent);
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

// A button named after its control, pressed by Enter while it has the
// focus; it is never the window's default (Enter in a field is the field's).
QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption);
// A text box whose characters show as "*".
QLineEdit* NewMaskedBox(QWidget* parent, const char* name);
// The OK and Cancel buttons (cmdOK, cmdCancel) at the right of a row added
// to the layout.
std::pair<QPushButton*, QPushButton*> AddOkCancel(QWidget* parent, QBoxLayout* layout,
                                                  const QString& okCaption = QStringLiteral("O&K"),
                                                  const QString& cancelCaption = QStringLiteral("&Cancel"));

}  // namespace orv::forms
