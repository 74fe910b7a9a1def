#pragma once
#include "platform/runtime/Currency.h"

// What is taken out of a doctor's fee before the doctor is paid.
namespace orv::fees {

// A fee with its rates, each a fraction in millionths as stored (0.12 is
// 120000), never rounded to four decimals first.
struct FeeRates {
  Currency amount;              // the gross fee A
  qint64 bankChargeRate = 0;    // counts only with the bank charge on
  qint64 vatRate = 0;
  qint64 taxRate = 0;
  bool handling = false;        // the fee's handling value is above 0
};

struct FeeDeductions {
  Currency bankCharge;     // B
  Currency afterBank;      // N1 = A − B
  Currency vatExclusive;   // V
  Currency vat;            // N1 − V (stays in the net)
  Currency tax;            // T, on V
  Currency handling;       // H, 1 % of N1
  Currency net;            // N1 − T − H
};

// Each product or quotient is taken exactly, rounded half-even to four
// decimals, then through Round2 (0.001 added, two decimals): B on A × the
// bank rate, V on N1 ÷ (1 + VAT rate), T on V × the tax rate, H on 1 % of
// N1. The house case changes none of them.
FeeDeductions computeFeeDeductions(const FeeRates& fee, bool bankChargeOn, bool handlingOn);

// A rate in millionths as the lists show it, in percent: 120000 is "12",
// 123456 is "12.3456".
QString ratePercentText(qint64 millionths);

}  // namespace orv::fees
