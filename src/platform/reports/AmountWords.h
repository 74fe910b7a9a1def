#pragma once
#include <QString>

#include "platform/runtime/Currency.h"

namespace orv::reports {

// The amount written out as checks and vouchers print it: the pesos in words,
// then "and", the centavos as a fraction of a hundred, and "Only":
//   1,234.50 -> "One Thousand Two Hundred Thirty-Four Pesos and 50/100 Only"
//   1.00     -> "One Peso and 00/100 Only";  0.05 -> "Zero Pesos and 05/100 Only"
// The amount is first rounded to centavos (halves to even). A negative
// amount starts with "Minus ".
QString amountInWords(Currency amount);

}  // namespace orv::reports
