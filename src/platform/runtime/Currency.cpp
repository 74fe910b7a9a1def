/*
 * Does money arithmetic on a 64-bit count of ten-thousandths, so 1.5 is held as 15000. Products
 * and quotients are formed in 128 bits, rounded by divHalfEven and narrowed through checked, which
 * raises an overflow error instead of wrapping. parse and fromDouble both read decimal text
 * through parseDigits, so typed and computed amounts round alike. Display in format rounds halves
 * away from zero instead, so its last digit can differ from that of round2.
 */
#include "platform/runtime/Currency.h"

#include <charconv>
#include <cmath>

#include "platform/runtime/AppError.h"

namespace orv {
namespace {

[[noreturn]] void overflow() {
  throw AppError(errOverflow, QStringLiteral("Orvanta.Currency"), QStringLiteral("Overflow"));
}

[[noreturn]] void mismatch(const QString& text) {
  throw AppError(errTypeMismatch, QStringLiteral("Orvanta.Currency"),
                 QStringLiteral("Type mismatch: \"%1\" is not an amount").arg(text));
}

qint64 checked(__int128 v) {
  if (v > std::numeric_limits<qint64>::max() || v < std::numeric_limits<qint64>::min()) overflow();
  return qint64(v);
}

// n / d rounded to the nearest integer, halves to even; d > 0.
__int128 divHalfEven(__int128 n, __int128 d) {
  __int128 q = n / d;
  __int128 r = n % d;
  // C++ division truncates toward zero, so a negative n is moved to the floor first. For -25 / 10,
  // q = -2 and r = -5 become -3 and 5; that is an exact half and -3 is odd, so the result is -2.
  if (r < 0) {  // make the remainder non-negative
    r += d;
    q -= 1;
  }
  const __int128 twice = r * 2;
  if (twice > d || (twice == d && (q & 1) != 0)) q += 1;
  return q;
}

// n / d rounded halves away from zero; d > 0.
__int128 divHalfAway(__int128 n, __int128 d) {
  const bool neg = n < 0;
  // Working on the magnitude makes both signs round alike: 25 / 10 gives 3 and -25 / 10 gives -3.
  const __int128 a = neg ? -n : n;
  __int128 q = a / d;
  if ((a % d) * 2 >= d) q += 1;
  return neg ? -q : q;
}

constexpr qint64 kPow10[] = {1, 10, 100, 1000, 10000};

// Reads a decimal number into ten-thousandths and leaves raw untouched when it returns false,
// which covers both malformed text and a value out of range. Commas before the point are skipped
// wherever they stand, so "1,2" reads as 12; a comma after the point is refused.
bool parseDigits(const QString& in, qint64& raw) {
  const QString t = in.trimmed();
  if (t.isEmpty()) return false;
  int i = 0;
  bool neg = false;
  if (t[i] == u'-' || t[i] == u'+') {
    neg = t[i] == u'-';
    ++i;
  }
  __int128 whole = 0;
  __int128 frac = 0;
  int fracDigits = 0;
  bool anyDigit = false, point = false, roundUpDigit = false, sticky = false;
  int roundDigit = -1;
  for (; i < t.size(); ++i) {
    const QChar c = t[i];
    if (c.isDigit() && c.unicode() < 128) {
      anyDigit = true;
      const int d = c.unicode() - '0';
      if (!point) {
        whole = whole * 10 + d;
        // Stops a long run of digits before it can overflow the 128-bit total; the bound lies far
        // above what fits in 64 bits once scaled.
        if (whole > (__int128(1) << 70)) return false;
      } else if (fracDigits < 4) {
        frac = frac * 10 + d;
        ++fracDigits;
      } else if (roundDigit < 0) {
        // The fifth decimal decides the rounding; later ones matter only by being nonzero, which
        // sticky records to tell an exact half from more than a half.
        roundDigit = d;
      } else if (d != 0) {
        sticky = true;
      }
    } else if (c == u',' && !point) {
      continue;
    } else if (c == u'.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  if (!anyDigit) return false;
  while (fracDigits < 4) {
    frac *= 10;
    ++fracDigits;
  }
  __int128 v = whole * Currency::kScale + frac;
  // "0.00015" gives v = 1 and an exact half, and 1 is odd, so it becomes 2 (0.0002). "0.00005"
  // stays at 0, but "0.000051" sets sticky and becomes 1.
  if (roundDigit > 5 || (roundDigit == 5 && (sticky || (v & 1) != 0))) roundUpDigit = true;
  if (roundUpDigit) v += 1;
  // The sign goes on after rounding so that negative text mirrors positive, and before the range
  // check because the negative range reaches one unit further.
  if (neg) v = -v;
  if (v > std::numeric_limits<qint64>::max() || v < std::numeric_limits<qint64>::min()) return false;
  raw = qint64(v);
  return true;
}

}  // namespace

Currency Currency::fromUnits(qint64 units) { return fromRaw(checked(__int128(units) * kScale)); }

Currency Currency::fromDouble(double value) {
  // The bound is 2^63 ten-thousandths, the first amount past the 64-bit count; NaN and infinities
  // are refused with the same error.
  if (!std::isfinite(value) || std::fabs(value) >= 922337203685477.5808) overflow();
  // The shortest decimal text that reads back as the same double is the
  // amount the value stands for; halves of the last unit go to the even one.
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  if (res.ec != std::errc()) overflow();
  qint64 raw = 0;
  if (!parseDigits(QString::fromLatin1(buf, int(res.ptr - buf)), raw)) overflow();
  return fromRaw(raw);
}

Currency Currency::parse(const QString& text) {
  qint64 raw = 0;
  if (!parseDigits(text, raw)) {
    // Tell an overflow from text that is no number at all.
    QString t = text.trimmed();
    t.remove(u',');
    bool ok = false;
    t.toDouble(&ok);
    if (ok) overflow();
    mismatch(text);
  }
  return fromRaw(raw);
}

Currency Currency::parseLenient(const QString& text) noexcept {
  qint64 raw = 0;
  return parseDigits(text, raw) ? fromRaw(raw) : Currency();
}

Currency Currency::fromVariant(const QVariant& v, bool rawIntegers) {
  // A database null counts as zero, not as an error.
  if (v.isNull() || !v.isValid()) return Currency();
  if (v.metaType() == QMetaType::fromType<Currency>()) return v.value<Currency>();
  switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
      // The same integer means different amounts: 500 is 0.0500 from a raw money column and
      // 500.0000 otherwise.
      return rawIntegers ? fromRaw(v.toLongLong()) : fromUnits(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
      return rawIntegers ? fromRaw(qint64(std::llround(v.toDouble()))) : fromDouble(v.toDouble());
    case QMetaType::Bool:
      return rawIntegers ? fromRaw(v.toBool() ? 1 : 0) : Currency(v.toBool() ? 1 : 0);
    default: {
      const QString s = v.toString();
      if (rawIntegers) {
        // A money column read back as text (PostgreSQL numeric sums): a count
        // of ten-thousandths, possibly with decimals of its own.
        const QString t = s.trimmed();
        const int point = t.indexOf(u'.');
        bool ok = false;
        const qint64 whole = (point < 0 ? t : t.left(point)).toLongLong(&ok);
        if (!ok) {
          Currency c = parse(t);  // refuses text that is no number
          // Reached for text toLongLong cannot read, such as "1,234". parse scales that to
          // 12340000, and dividing by kScale brings it back to a raw count of 1234.
          return fromRaw(checked(divHalfEven(__int128(c.raw()), kScale)));
        }
        if (point < 0) return fromRaw(whole);
        const QString frac = t.mid(point + 1);
        const bool half = !frac.isEmpty() && frac[0] >= u'5';
        // An exact half is a 5 followed by nothing but zeros. "125.50" goes to 126 because 125 is
        // odd, while "124.5" stays at 124.
        const bool exactHalf = half && frac[0] == u'5' && frac.mid(1).count(u'0') == frac.size() - 1;
        qint64 r = whole;
        // The sign comes from the text because whole loses it below one: "-0.7" has whole = 0 and
        // must round to -1.
        const bool neg = t.startsWith(u'-');
        if (half && !(exactHalf && (whole % 2 == 0))) r += neg ? -1 : 1;
        return fromRaw(r);
      }
      return parse(s);
    }
  }
}

Currency Currency::operator-() const {
  // The lowest 64-bit value has no positive counterpart, so negating it would overflow.
  if (raw_ == std::numeric_limits<qint64>::min()) overflow();
  return fromRaw(-raw_);
}
Currency Currency::operator+(Currency o) const {
  qint64 r;
  if (__builtin_add_overflow(raw_, o.raw_, &r)) overflow();
  return fromRaw(r);
}
Currency Currency::operator-(Currency o) const {
  qint64 r;
  if (__builtin_sub_overflow(raw_, o.raw_, &r)) overflow();
  return fromRaw(r);
}
Currency Currency::operator*(qint64 factor) const { return fromRaw(checked(__int128(raw_) * factor)); }

Currency Currency::operator*(double rate) const {
  if (!std::isfinite(rate)) overflow();
  // The rate is taken to twelve decimals, enough for every rate the books use.
  constexpr double kRateScale = 1e12;
  const double scaledRate = rate * kRateScale;
  // Keeps the rate within what llround can return in 64 bits, so a rate beyond nine million either
  // way is an overflow. The 128-bit product below then has room for the largest amount.
  if (std::fabs(scaledRate) > 9.0e18) overflow();
  const __int128 r = std::llround(scaledRate);
  return fromRaw(checked(divHalfEven(__int128(raw_) * r, __int128(1000000000000LL))));
}

Currency Currency::times(Currency rate) const {
  // Both factors carry the scale, so one is divided out: 3.0000 times 0.5000 is 30000 * 5000 /
  // 10000 = 15000, or 1.5000.
  return fromRaw(checked(divHalfEven(__int128(raw_) * rate.raw_, kScale)));
}

Currency Currency::operator/(qint64 divisor) const {
  if (divisor == 0) throw AppError(errDivisionByZero, QStringLiteral("Orvanta.Currency"), QStringLiteral("Division by zero"));
  __int128 n = raw_, d = divisor;
  // divHalfEven needs a positive divisor, so the sign moves to the numerator; widening to 128 bits
  // first lets even the lowest value be negated.
  if (d < 0) {
    n = -n;
    d = -d;
  }
  return fromRaw(checked(divHalfEven(n, d)));
}

Currency Currency::dividedBy(Currency divisor) const {
  if (divisor.raw_ == 0) throw AppError(errDivisionByZero, QStringLiteral("Orvanta.Currency"), QStringLiteral("Division by zero"));
  // Dividing cancels the scale, so the numerator is scaled up beforehand: 10 / 4 is 100000 * 10000
  // / 40000 = 25000, or 2.5000.
  __int128 n = __int128(raw_) * kScale, d = divisor.raw_;
  if (d < 0) {
    n = -n;
    d = -d;
  }
  return fromRaw(checked(divHalfEven(n, d)));
}

double Currency::ratio(Currency divisor) const {
  if (divisor.raw_ == 0) throw AppError(errDivisionByZero, QStringLiteral("Orvanta.Currency"), QStringLiteral("Division by zero"));
  return double(raw_) / double(divisor.raw_);
}

Currency Currency::rounded(int decimals) const {
  if (decimals >= 4) return *this;
  if (decimals < 0) decimals = 0;
  const qint64 unit = kPow10[4 - decimals];
  // To two decimals the unit is 100: 1.2350 is 123.5 units and goes to 124 (1.2400), while 1.2250
  // is 122.5 and goes to 122 (1.2200).
  return fromRaw(checked(divHalfEven(raw_, unit) * unit));
}

QString Currency::toString() const {
  const bool neg = raw_ < 0;
  const unsigned __int128 a = neg ? -__int128(raw_) : __int128(raw_);
  QString whole = QString::number(qulonglong(a / kScale));
  qint64 frac = qint64(a % kScale);
  QString out = neg ? QStringLiteral("-") + whole : whole;
  if (frac) {
    // Padding to four digits keeps the leading zeros of the fraction: a raw 5 becomes "0005" and
    // so "0.0005".
    QString f = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
    while (f.endsWith(u'0')) f.chop(1);
    out += u'.' + f;
  }
  return out;
}

QString Currency::format(const QString& pattern) const {
  // A pattern may carry a second section for negative amounts.
  QString pos = pattern, negSection;
  const int semi = pattern.indexOf(u';');
  if (semi >= 0) {
    pos = pattern.left(semi);
    negSection = pattern.mid(semi + 1);
  }
  const bool neg = raw_ < 0;
  const QString& pat = (neg && !negSection.isEmpty()) ? negSection : pos;

  // The numeric core of the pattern: everything from the first digit
  // placeholder to the last; text around it is kept as it stands.
  int first = -1, last = -1;
  for (int i = 0; i < pat.size(); ++i) {
    if (pat[i] == u'0' || pat[i] == u'#' || pat[i] == u',' || pat[i] == u'.') {
      if (first < 0) first = i;
      last = i;
    }
  }
  if (first < 0) return pat;
  const QString prefix = pat.left(first), suffix = pat.mid(last + 1);
  const QString core = pat.mid(first, last - first + 1);
  const int point = core.indexOf(u'.');
  const QString intPart = point >= 0 ? core.left(point) : core;
  const QString fracPart = point >= 0 ? core.mid(point + 1) : QString();
  const bool grouping = intPart.contains(u',');
  // Each 0 after the point is a digit that must show, and further placeholders show only when
  // needed. "0.00########" therefore shows two to four decimals, four being all the amount holds.
  const int minFrac = int(fracPart.count(u'0'));
  const int maxFrac = std::min<int>(int(fracPart.size()), 4);
  const int minInt = int(intPart.count(u'0'));

  const __int128 a = neg ? -__int128(raw_) : __int128(raw_);
  const qint64 unit = kPow10[4 - maxFrac];
  // 1.2250 under "0.00" is 122.5 units and shows as 1.23, although round2 gives 1.22.
  const __int128 shown = divHalfAway(a, unit);  // in units of 10^-maxFrac
  const __int128 pow = kPow10[maxFrac];
  QString whole = QString::number(qulonglong(shown / pow));
  QString frac = maxFrac > 0 ? QStringLiteral("%1").arg(qlonglong(shown % pow), maxFrac, 10, QLatin1Char('0')) : QString();
  while (frac.size() > minFrac && frac.endsWith(u'0')) frac.chop(1);
  if (whole == QLatin1String("0") && minInt == 0) whole.clear();
  while (whole.size() < minInt) whole.prepend(u'0');
  if (grouping) {
    // Commas go in from the right so that earlier positions stay valid: "1234567" becomes
    // "1234,567", then "1,234,567".
    for (int i = int(whole.size()) - 3; i > 0; i -= 3) whole.insert(i, u',');
  }
  QString body = whole;
  if (!frac.isEmpty()) body += u'.' + frac;
  else if (maxFrac > 0 && minFrac > 0) body += u'.';
  // No minus when the pattern has its own negative section, nor when the digits shown are all
  // zero: -0.0040 under "0.00" reads "0.00".
  const bool showMinus = neg && negSection.isEmpty() && shown != 0;
  return prefix + (showMinus ? QStringLiteral("-") : QString()) + body + suffix;
}

QString moneyLimitText() { return kMoneyLimit.format(QStringLiteral("#,##0.00")); }

QString moneyRefusal(const QString& what, Currency amount, bool centavos) {
  const QString prefix = what.isEmpty() ? QString() : what + QStringLiteral(": ");
  // The limit itself is accepted. Size is tested before decimals, so an amount failing both is
  // refused for its size.
  if (amount.raw() > kMoneyLimit.raw() || amount.raw() < -kMoneyLimit.raw()) {
    return prefix + QStringLiteral("%1 is more than the largest amount the program takes (%2).")
                        .arg(amount.format(QStringLiteral("#,##0.00##")), moneyLimitText());
  }
  // The "##" in the message's pattern lets the third and fourth decimals show, so the user sees
  // what was refused.
  if (centavos && amount.round2() != amount) {
    return prefix + QStringLiteral("%1 has more than two decimals; amounts are kept to the centavo.")
                        .arg(amount.format(QStringLiteral("#,##0.00##")));
  }
  return {};
}

QString notANumber(const QString& what, const QString& text) {
  const QString prefix = what.isEmpty() ? QString() : what + QStringLiteral(": ");
  return prefix + QStringLiteral("%1 is not a number.").arg(text);
}

}  // namespace orv
