/*
 * Spells the whole part of an amount in words and gives its hundredths in digits. amountInWords
 * rounds the amount and splits it, wholeInWords cuts the pesos into groups of three digits, and
 * hundreds spells each group.
 */
#include "platform/reports/AmountWords.h"

#include <QStringList>

namespace orv::reports {
namespace {

const char* const kOnes[] = {"Zero",    "One",     "Two",       "Three",    "Four",     "Five",    "Six",
                             "Seven",   "Eight",   "Nine",      "Ten",      "Eleven",   "Twelve",  "Thirteen",
                             "Fourteen", "Fifteen", "Sixteen",  "Seventeen", "Eighteen", "Nineteen"};
// The first two entries are never read, since hundreds takes numbers below 20 from kOnes.
const char* const kTens[] = {"", "", "Twenty", "Thirty", "Forty", "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"};
const char* const kScales[] = {"", "Thousand", "Million", "Billion", "Trillion", "Quadrillion", "Quintillion"};

// 1..999
QString hundreds(int n) {
  QStringList parts;
  if (n >= 100) {
    parts << QString::fromLatin1(kOnes[n / 100]) + QStringLiteral(" Hundred");
    n %= 100;
  }
  if (n >= 20) {
    QString t = QString::fromLatin1(kTens[n / 10]);
    if (n % 10) t += u'-' + QString::fromLatin1(kOnes[n % 10]);
    parts << t;
  } else if (n > 0) {
    parts << QString::fromLatin1(kOnes[n]);
  }
  return parts.join(u' ');
}

QString wholeInWords(quint64 n) {
  if (n == 0) return QStringLiteral("Zero");
  QStringList groups;
  int scale = 0;
  while (n > 0) {
    // 1,234,000 yields the chunks 0, 234 and 1. The zero chunk adds no words but still raises the
    // scale, which gives "One Million Two Hundred Thirty-Four Thousand".
    const int chunk = int(n % 1000);
    if (chunk) {
      QString g = hundreds(chunk);
      if (scale) g += u' ' + QString::fromLatin1(kScales[scale]);
      groups.prepend(g);
    }
    n /= 1000;
    ++scale;
  }
  return groups.join(u' ');
}

}  // namespace

QString amountInWords(Currency amount) {
  const qint64 cents100 = amount.rounded(2).raw() / 100;  // whole centavos
  const bool negative = cents100 < 0;
  // Adding 1 before the sign is turned keeps the negation within qint64 even for its lowest value:
  // -5 becomes 4, and then 5.
  const quint64 c = negative ? quint64(-(cents100 + 1)) + 1 : quint64(cents100);
  const quint64 pesos = c / 100;
  const int centavos = int(c % 100);
  QString out = negative ? QStringLiteral("Minus ") : QString();
  out += wholeInWords(pesos);
  out += pesos == 1 ? QStringLiteral(" Peso") : QStringLiteral(" Pesos");
  out += QStringLiteral(" and %1/100 Only").arg(centavos, 2, 10, QLatin1Char('0'));
  return out;
}

}  // namespace orv::reports
