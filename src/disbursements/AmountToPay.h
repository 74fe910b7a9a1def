#pragma once
#include <QString>

#include "platform/runtime/Currency.h"

namespace orv::disbursements {

// What a window tells the clerk of an amount typed to pay on a voucher whose
// balance before the document is `balance`: empty when it may be paid (zero
// pays nothing); else the amount must have the balance's sign and be no
// larger than it.
QString amountToPayRefusal(Currency amount, Currency balance);

}  // namespace orv::disbursements
