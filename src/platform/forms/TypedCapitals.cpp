/*
 * Replaces what the user typed with its capitals; setText does not emit textEdited, so the handler
 * never re-enters itself.
 */
#include "platform/forms/TypedCapitals.h"

#include <QLineEdit>

namespace orv::forms {

void CapitalsAsTyped(QLineEdit* box) {
  QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& t) {
    if (t == t.toUpper()) return;
    const int at = box->cursorPosition();
    box->setText(t.toUpper());
    box->setCursorPosition(at);
  });
}

}  // namespace orv::forms
