#pragma once
#include <QLineEdit>

namespace orv::masters {

// Turns what the user types into a box to upper case as it is typed,
// keeping the cursor where it was.
inline void UpperCaseWhileTyping(QLineEdit* box) {
  QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& text) {
    const QString upper = text.toUpper();
    if (upper == text) return;
    const int at = box->cursorPosition();
    box->setText(upper);
    box->setCursorPosition(at);
  });
}

}  // namespace orv::masters
