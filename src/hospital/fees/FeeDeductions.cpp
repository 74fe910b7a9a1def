#include "hospital/fees/FeeDeductions.h"

#include "app/module1.h"

namespace orv::fees {

namespace {

// num ÷ den rounded to a whole number, halves to even (den > 0).
qint64 feeDivideHalfEven(__int128 num, __int128 den) {
  const bool negative = num < 0;
  if (negative) num = -num;
  __int128 q = num / den;
  const __int128 r = num % den;
  if (2 * r > den || (2 * r == den && (q & 1) != 0)) ++q;
  return qint64(negative ? -q : q);
}

// An amount times a rate in millionths, to four decimals.
Currency feeTimesRate(Currency amount, qint64 rate) {
  return Currency::fromRaw(feeDivideHalfEven(__int128(amount.raw()) * rate, 1000000));
}

}  // namespace

FeeDeductions computeFeeDeductions(const FeeRates& fee, bool bankChargeOn, bool handlingOn) {
  FeeDeductions d;
  const Currency a = fee.amount;
  d.bankCharge = bankChargeOn && fee.bankChargeRate != 0 ? app::Round2(feeTimesRate(a, fee.bankChargeRate)) : Currency();
  d.afterBank = a - d.bankCharge;
  const __int128 divisor = __int128(1000000) + fee.vatRate;
  // A VAT rate of −100 % or below has no VAT-exclusive part: the whole fee is.
  d.vatExclusive = divisor > 0 ? app::Round2(Currency::fromRaw(feeDivideHalfEven(
                                     __int128(d.afterBank.raw()) * 1000000, divisor)))
                               : d.afterBank;
  d.vat = d.afterBank - d.vatExclusive;
  d.tax = fee.taxRate != 0 ? app::Round2(feeTimesRate(d.vatExclusive, fee.taxRate)) : Currency();
  d.handling = handlingOn && fee.handling ? app::Round2(feeTimesRate(d.afterBank, 10000)) : Currency();
  d.net = d.afterBank - d.tax - d.handling;
  return d;
}

QString ratePercentText(qint64 millionths) { return Currency::fromRaw(millionths).toString(); }

}  // namespace orv::fees
