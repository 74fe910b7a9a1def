#include "disbursements/AmountToPay.h"

namespace orv::disbursements {

QString amountToPayRefusal(Currency amount, Currency balance) {
  if (amount.isZero()) return {};
  if ((balance > Currency()) != (amount > Currency()))
    return QStringLiteral("The amount to pay must have the sign of the APV balance.");
  if (amount.abs() > balance.abs()) return QStringLiteral("Amount to Pay should not be greater than APV Balance!");
  return {};
}

}  // namespace orv::disbursements
