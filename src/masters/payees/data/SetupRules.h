#pragma once
#include <QString>
#include <optional>

#include "database/ProcedureSupport.h"
#include "database/ProcedureSupport.h"
#include "platform/runtime/Currency.h"

// The rules of the payable types, terms and tax codes that both their
// set-up windows and their stored procedures apply, with the messages that
// tell the user.
namespace orv::database {

inline const QString kTaxCodeExists = QStringLiteral("Tax Account Code already exists!");
inline const QString kInvalidNumber = QStringLiteral("Invalid number.");
inline const QString kDaysRange = QStringLiteral("Number of days must be a whole number from 0 to 999.");
inline const QString kPercentRange = QStringLiteral("Percentage must be a number from 0 to 100.");

// A number typed by a user, exactly: blanks around, thousands commas, a sign
// and a point allowed, at most four decimals that are not zero (a finer
// number cannot be kept exactly). Nothing for any other text.
inline std::optional<Currency> exactNumber(const QString& text) {
  const QString t = text.trimmed();
  const int point = t.indexOf(u'.');
  if (point >= 0) {
    QString decimals = t.mid(point + 1);
    while (decimals.endsWith(u'0')) decimals.chop(1);
    if (decimals.size() > 4) return std::nullopt;
  }
  try {
    return Currency::parse(t);
  } catch (...) {
    return std::nullopt;
  }
}

// Whether a text reads as a number at all (the terms window's first check).
inline bool isNumber(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return false;
  if (exactNumber(t)) return true;
  QString plain = t;
  plain.remove(u',');
  bool ok = false;
  plain.toDouble(&ok);
  // toDouble also reads "inf" and "nan", which are no numbers a user types.
  for (const QChar ch : plain)
    if (ch.isLetter() && ch != u'e' && ch != u'E') return false;
  return ok;
}

// The days of terms: a whole number from 0 to 999.
inline std::optional<int> termsDays(const QString& text) {
  const std::optional<Currency> n = exactNumber(text);
  if (!n || n->raw() % Currency::kScale != 0 || *n < Currency(0) || *n > Currency(999)) return std::nullopt;
  return int(n->raw() / Currency::kScale);
}

// The rate of a tax code in percent: a number from 0 to 100 with at most four
// decimals.
inline std::optional<Currency> taxPercent(const QString& text) {
  const std::optional<Currency> n = exactNumber(text);
  if (!n || *n < Currency(0) || *n > Currency(100)) return std::nullopt;
  return n;
}

}  // namespace orv::database
