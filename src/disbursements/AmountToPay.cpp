/*
 * Reads a typed amount and tests it against a voucher's signed balance, giving back either the
 * amount or the text that refuses it.
 */
#include "disbursements/AmountToPay.h"

#include "payables/VoucherLines.h"

namespace orv::disbursements {

bool paysPastBalance(Currency amount, Currency balance) { return amount.abs() > balance.abs(); }

QString amountToPayRefusal(Currency amount, Currency balance, QChar mark) {
  if (amount.isZero()) return QString();
  // -50 against -80 gives false on both sides and goes on to the size test, which takes it; +50
  // against -80 is refused here.
  if ((balance > Currency()) != (amount > Currency()))
    return QStringLiteral("The amount to pay must have the sign of the APV balance.");
  if (paysPastBalance(amount, balance)) return QStringLiteral("Amount to Pay should not be greater than APV Balance") + mark;
  return QString();
}

std::optional<Currency> amountToPay(const QString& typed, Currency balance, QString& refusal) {
  const std::optional<Currency> amount = payables::ParseAmount(typed.trimmed(), true);
  if (!amount) refusal = QStringLiteral("Invalid amount!");
  else refusal = amountToPayRefusal(*amount, balance);
  if (!amount || !refusal.isEmpty()) return std::nullopt;
  return amount;
}

}  // namespace orv::disbursements
