#pragma once
#include <QString>

// What a text column can hold, and cutting a text to a column's size.
namespace orv::text {

// Whether the text can be stored in a text column: no control character
// (NUL, escape, form feed, …) other than the tab, and line breaks (CR, LF)
// only where the field allows them.
bool isStorable(const QString& text, bool lineBreaks = false);

// "<field> holds a character that cannot be stored."
QString unstorableMessage(const QString& field);

// Refuses (errRefused, the message above) a text that cannot be stored.
void requireStorable(const QString& field, const QString& text, bool lineBreaks = false);

// The text cut to at most `size` UTF-16 units, at a whole character: a
// surrogate pair, or a letter with its combining marks, is never split (the
// cut then falls before it). A text that fits is returned as it is; a size
// of 0 or less gives an empty text.
QString fitToSize(const QString& text, qsizetype size);

}  // namespace orv::text
