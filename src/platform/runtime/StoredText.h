#pragma once
#include <QList>
#include <QString>

// What a text column can hold, and cutting a text to a column's size.
namespace orv::text {

// Whether the text can be stored in a text column: no control character
// (NUL, escape, form feed, …) other than the tab, no half of a surrogate
// pair, and line breaks (CR, LF) only where the field allows them.
bool isStorable(const QString& text, bool lineBreaks = false);

// "<field> holds a character that cannot be stored."
QString unstorableMessage(const QString& field);

// Refuses (errRefused, the message above) a text that cannot be stored.
void requireStorable(const QString& field, const QString& text, bool lineBreaks = false);

// A code (the key other rows find a record by): storable, and without a tab
// or a line break either. requireStorableCode refuses one that is not, with
// the message above.
bool isStorableCode(const QString& code);
void requireStorableCode(const QString& field, const QString& code);

// A single-line field's text on one line: each tab and each line break
// (CR LF, CR or LF) becomes one space.
QString singleLine(const QString& text);

// Turns a field's text into what is stored: a single-line field's made one
// line (multi-line fields keep their breaks). False when a character that
// cannot be stored is left in it: the caller refuses it, naming the field
// (unstorableMessage).
bool makeStorable(QString& text, bool multiLine = false);

// The same for each field of a document, in order: the refusal of the
// first that cannot be stored ("<name> holds a character …"), else empty.
struct FieldText {
  QString name;
  QString* text;
  bool multiLine = false;
};
QString makeStorable(const QList<FieldText>& fields);

// Whether a name is a file's name alone, found inside the folder it is
// looked up in: no "/", "\" nor ".." anywhere in it.
bool isBareFileName(const QString& name);

// "<field> must be a file name alone, without "/", "\" or "..".": refused
// (errRefused) when the name is not one.
QString bareFileNameMessage(const QString& field);
void requireBareFileName(const QString& field, const QString& name);

// The text cut to at most `size` UTF-16 units, at a whole character: a
// surrogate pair, or a letter with its combining marks, is never split (the
// cut then falls before it). A text that fits is returned as it is; a size
// of 0 or less gives an empty text.
QString fitToSize(const QString& text, qsizetype size);

}  // namespace orv::text
