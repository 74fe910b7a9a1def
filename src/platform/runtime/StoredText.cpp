/*
 * Decides which texts may go into a text column, and shapes a text so that it can. isStorable
 * scans the UTF-16 units once; the require functions turn its verdict into an AppError, while
 * makeStorable first flattens a single-line field and leaves the refusal to its caller. fitToSize
 * only shortens and checks no characters.
 */
#include "platform/runtime/StoredText.h"

#include <QTextBoundaryFinder>

#include "platform/runtime/AppError.h"

namespace orv::text {

bool isStorable(const QString& text, bool lineBreaks) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar ch = text.at(i);
    // Half of a pair (pasted from a program that cut one) is no character:
    // each engine would store something else in its place.
    if (ch.isHighSurrogate()) {
      if (i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate()) return false;
      ++i;
      continue;
    }
    if (ch.isLowSurrogate()) return false;
    // Tab, CR and LF are control characters too, so they are dealt with before the category test
    // below, which would refuse them.
    if (ch == u'\t') continue;
    if (ch == u'\r' || ch == u'\n') {
      if (!lineBreaks) return false;
      continue;
    }
    if (ch.category() == QChar::Other_Control) return false;
  }
  return true;
}

QString unstorableMessage(const QString& field) {
  return field + QStringLiteral(" holds a character that cannot be stored.");
}

void requireStorable(const QString& field, const QString& text, bool lineBreaks) {
  if (!isStorable(text, lineBreaks))
    throw AppError(errRefused, QStringLiteral("Orvanta.text.requireStorable"), unstorableMessage(field));
}

bool isStorableCode(const QString& code) { return !code.contains(u'\t') && isStorable(code, false); }

void requireStorableCode(const QString& field, const QString& code) {
  if (!isStorableCode(code))
    throw AppError(errRefused, QStringLiteral("Orvanta.text.requireStorable"), unstorableMessage(field));
}

QString singleLine(const QString& text) {
  QString out = text;
  // The pair goes first: "a\r\nb" becomes "a b", where the loop alone would leave two spaces.
  out.replace(QLatin1String("\r\n"), QLatin1String(" "));
  for (QChar& ch : out)
    if (ch == u'\r' || ch == u'\n' || ch == u'\t') ch = u' ';
  return out;
}

bool makeStorable(QString& text, bool multiLine) {
  if (!multiLine) text = singleLine(text);
  return isStorable(text, multiLine);
}

// Changes the texts in place through the pointers, which must not be null. On a refusal the fields
// up to the refused one may already be changed; the later ones are untouched.
QString makeStorable(const QList<FieldText>& fields) {
  for (const FieldText& f : fields)
    if (!makeStorable(*f.text, f.multiLine)) return unstorableMessage(f.name);
  return {};
}

bool isBareFileName(const QString& name) {
  return !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QLatin1String(".."));
}

QString bareFileNameMessage(const QString& field) {
  return field + QStringLiteral(" must be a file name alone, without \"/\", \"\\\" or \"..\".");
}

void requireBareFileName(const QString& field, const QString& name) {
  if (!isBareFileName(name))
    throw AppError(errRefused, QStringLiteral("Orvanta.text.requireBareFileName"), bareFileNameMessage(field));
}

QString fitToSize(const QString& text, qsizetype size) {
  if (size <= 0) return QString();
  if (text.size() <= size) return text;
  QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
  graphemes.setPosition(size);
  // With "a", "e" and a combining accent cut to 2 units, position 2 lies inside the accented
  // letter, so the cut steps back to 1 and leaves "a".
  if (!graphemes.isAtBoundary()) graphemes.toPreviousBoundary();
  qsizetype cut = graphemes.position();
  if (cut < 0) cut = 0;
  // Never half a pair, whatever the boundaries say.
  if (cut > 0 && text.at(cut - 1).isHighSurrogate()) --cut;
  return text.left(cut);
}

}  // namespace orv::text
