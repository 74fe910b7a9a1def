#pragma once
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>

namespace orv {

// An exact amount of money: a signed 64-bit count of ten-thousandths.
// Conversions round to four decimals with halves going to the even digit;
// any result outside the 64-bit range raises an overflow error.
class Currency {
 public:
  static constexpr qint64 kScale = 10000;

  constexpr Currency() = default;
  // Whole units: Currency(12) is 12.0000.
  constexpr Currency(int units) : raw_(qint64(units) * kScale) {}
  static Currency fromUnits(qint64 units);
  static constexpr Currency fromRaw(qint64 tenThousandths) {
    Currency c;
    c.raw_ = tenThousandths;
    return c;
  }
  // Rounded to four decimals, halves to even.
  static Currency fromDouble(double value);
  // Text as users type it: blanks around, thousands commas, a sign, a point.
  // Anything else is a type-mismatch error.
  static Currency parse(const QString& text);
  // As parse, but text that is not a number gives zero.
  static Currency parseLenient(const QString& text) noexcept;
  // From a database or form value: integers are taken as raw ten-thousandths
  // only when rawIntegers is set (money columns); text is parsed strictly.
  static Currency fromVariant(const QVariant& v, bool rawIntegers);

  constexpr qint64 raw() const { return raw_; }
  double toDouble() const { return double(raw_) / double(kScale); }
  bool isZero() const { return raw_ == 0; }

  Currency operator-() const;
  Currency operator+(Currency o) const;
  Currency operator-(Currency o) const;
  Currency& operator+=(Currency o) { return *this = *this + o; }
  Currency& operator-=(Currency o) { return *this = *this - o; }
  Currency operator*(qint64 factor) const;
  // Multiplied by a rate (0.12, 1.5 …), rounded to four decimals, halves to even.
  Currency operator*(double rate) const;
  // Multiplied by another amount taken as a rate, exactly then rounded.
  Currency times(Currency rate) const;
  // Divided, rounded to four decimals, halves to even. Zero is an error.
  Currency operator/(qint64 divisor) const;
  Currency dividedBy(Currency divisor) const;
  // The ratio of two amounts.
  double ratio(Currency divisor) const;

  friend constexpr auto operator<=>(Currency a, Currency b) = default;
  friend constexpr bool operator==(Currency a, Currency b) = default;

  // Rounded to the given number of decimals (0..4), halves to even.
  Currency rounded(int decimals) const;
  Currency round2() const { return rounded(2); }
  Currency abs() const { return raw_ < 0 ? -*this : *this; }

  // Formats "0.00", "#,##0.00", "0.00########", "0", "#,##0", "0.0000",
  // "#,##0.00;(#,##0.00)". Shown digits are rounded halves away from zero, as
  // the formatter always did.
  QString format(const QString& pattern = QStringLiteral("0.00")) const;
  // Plain invariant text with as many decimals as needed ("1234.5", "-0.0001").
  QString toString() const;

 private:
  qint64 raw_ = 0;
};

// The largest amount the program takes from a clerk or an outside file:
// 999,999,999,999.99. A day's or a month's sums of such amounts still fit the
// 64-bit count, so every amount a window or a save accepts can be added up.
inline constexpr Currency kMoneyLimit = Currency::fromRaw(9'999'999'999'999'900);

// The refusal of an amount typed, pasted or saved: empty when `amount` may be
// taken; else the one text naming `what` (a column heading, a box's label, a
// line) and the amount. `centavos` refuses a third or fourth decimal, for
// amounts kept to the centavo (slips, cash on hand, receipts, fees, checks).
QString moneyRefusal(const QString& what, Currency amount, bool centavos = true);
// "<what>: <text> is not a number." for text that reached an amount or a
// number cell and is not one.
QString notANumber(const QString& what, const QString& text);
// The limit as shown in the texts: "999,999,999,999.99".
QString moneyLimitText();

}  // namespace orv

Q_DECLARE_METATYPE(orv::Currency)
