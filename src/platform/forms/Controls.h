#pragma once
#include <QString>
#include <utility>

class QBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace orv::forms {

// Small builders shared by the program's dialogs.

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
