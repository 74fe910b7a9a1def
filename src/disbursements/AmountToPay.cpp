#include "disbursements/AmountToPay.h"

#include "payables/VoucherLines.h"

namespace orv::disbursements {

std::optional<Currency> amountToPay(const QString& typed, Currency balance, QString& refusal) {
  const std::optional<Currency> amount = payables::ParseAmount(typed.trimmed(), true);
  if (!amount) refusal = QStringLiteral("Invalid amount!");
  else if (!amount->isZero() && (balance > Currency()) != (*amount > Currency()))
    refusal = QStringLiteral("The amount to pay must have the sign of the APV balance.");
  else if (amount->abs() > balance.abs())
    refusal = QStringLiteral("Amount to Pay should not be greater than APV Balance!");
  else return amount;
  return std::nullopt;
}

}  // namespace orv::disbursements
