#pragma once
#include <QString>

namespace orv::forms {

// Sends keys to the field that has the focus in the active window, as if
// typed. "{Tab}" (any case) is the Tab key, which moves the focus to the
// next field; "{Enter}", "{Esc}" and "{Backspace}" name their keys; any
// other character is typed as itself. Without wait the keys are queued and
// arrive once the current handler has returned; with wait they are
// delivered before SendKeys returns. An unknown "{name}" is an error.
void SendKeys(const QString& keys, bool wait = false);

}  // namespace orv::forms

class QAbstractButton;

namespace orv::forms {

// Enter on a focused button presses it, as Space does, without making any
// button the window's default (Enter in a field belongs to the field).
void PressOnEnter(QAbstractButton* button);

}  // namespace orv::forms
