#pragma once
#include <QString>
#include <optional>

#include "platform/runtime/Currency.h"

namespace orv::disbursements {

// What refuses `amount` as the amount to pay on a voucher whose balance
// before the document is `balance`, empty when it is taken: an amount
// against the balance's sign ("The amount to pay must have the sign of the
// APV balance."), or one larger than the balance, each taken by its
// absolute value ("Amount to Pay should not be greater than APV Balance"
// ended by `mark`: "!" in the verification windows, "." in the check
// voucher's pay list). Zero pays nothing and is taken. The one check every
// window that takes an amount to pay runs.
QString amountToPayRefusal(Currency amount, Currency balance, QChar mark = u'!');

// Whether `amount` pays past a voucher's balance `balance`, by their
// absolute values (a credit memo's are below zero): the test of
// amountToPayRefusal the debit memo window runs again when the clerk leaves
// the vouchers tab.
bool paysPastBalance(Currency amount, Currency balance);

// An amount typed to pay on a voucher whose balance before the document is
// `balance`: a number (ParseAmount, negatives allowed; zero pays nothing)
// that amountToPayRefusal takes. None, with what to tell the clerk in
// `refusal`, for anything else.
std::optional<Currency> amountToPay(const QString& typed, Currency balance, QString& refusal);

}  // namespace orv::disbursements
