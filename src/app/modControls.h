#pragma once
#include <QString>
#include <utility>

class QBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace orv::app {

// Small builders shared by the application core's dialogs.

// A button named after its control, pressed by Enter while it has the
// focus; it is never the window's default (Enter in a field is the field's).
QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption);
// A text box whose characters show as "*".
QLineEdit* NewMaskedBox(QWidget* parent, const char* name);
// The O&K and &Cancel buttons (cmdOK, cmdCancel) at the right of a row
// added to the layout.
std::pair<QPushButton*, QPushButton*> AddOkCancel(QWidget* parent, QBoxLayout* layout);

}  // namespace orv::app
