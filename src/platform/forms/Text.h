#pragma once
#include <QString>

namespace orv::forms {

// Without the spaces (only spaces) at either end, as typed codes and names
// are compared.
inline QString TrimSpaces(const QString& text) {
  qsizetype from = 0, to = text.size();
  while (from < to && text[from] == u' ') ++from;
  while (to > from && text[to - 1] == u' ') --to;
  return text.mid(from, to - from);
}

// Proper case, as names are shown: the first letter of each word upper
// case, the rest lower case ("JUAN DELA CRUZ" → "Juan Dela Cruz").
inline QString ProperCase(const QString& text) {
  QString out = text.toLower();
  bool start = true;
  for (QChar& c : out) {
    if (start && c.isLetter()) c = c.toUpper();
    start = !c.isLetterOrNumber() && c != u'\'';
  }
  return out;
}

}  // namespace orv::forms
