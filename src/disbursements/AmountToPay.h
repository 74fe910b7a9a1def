#pragma once
#include <QString>
#include <optional>

#include "platform/runtime/Currency.h"

namespace orv::disbursements {

// An amount typed to pay on a voucher whose balance before the document is
// `balance`: a number (ParseAmount, negatives allowed; zero pays nothing) of
// the balance's sign and no larger than it. None, with what to tell the
// clerk in `refusal`, for anything else.
std::optional<Currency> amountToPay(const QString& typed, Currency balance, QString& refusal);

}  // namespace orv::disbursements
