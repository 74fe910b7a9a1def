#pragma once
#include <QString>

namespace orv::forms {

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
