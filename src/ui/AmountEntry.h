#pragma once
#include <QString>
#include <functional>
#include <optional>

#include "platform/runtime/Currency.h"

class QLineEdit;
class QWidget;

// Amounts typed by a clerk, in an entry grid's number columns and in the
// windows' amount boxes: one check and one way of telling a refused key.
namespace orv::ui {

// What refuses the typed `text` under `what` (a column heading, a box's
// label): empty when it may be taken (empty text is the host's to judge).
// Text that is not a number (commas grouping the digits are fine) is
// refused with orv::notANumber; with `money` set, an amount past the
// program's limit, or with more than two decimals when `centavos` is set,
// with moneyRefusal.
QString typedAmountRefusal(const QString& what, const QString& text, bool money = true, bool centavos = true);

// A key the box does not take: the computer beeps and the box is marked (a
// red frame) until the next key it takes.
void refuseKey(QWidget* box);
// The red frame alone.
void markRefused(QWidget* box);
void clearRefusedKey(QWidget* box);
bool keyRefused(const QWidget* box);

// Whether a typed character can be part of an amount: digits, the point,
// a sign and the commas of grouped digits.
bool amountKey(QChar c);
// Frames a box holding typed text that is no number red, as long as it
// holds it; the frame goes when the text is a number (or empty) again.
void markAmountText(QLineEdit* box);

// Makes `box` an amount box named `what` in its refusals. Every key typed
// stays in its text (a comma groups the digits); a key that is no part of a
// number beeps and the box is framed red while its text is no number, and
// AmountBoxTakes refuses it. `centavos`: kept to the centavo.
void AmountBox(QLineEdit* box, const QString& what, bool centavos = true);

// The check an amount box's validation runs first: the box's text as
// typedAmountRefusal judges it. A refusal is told in a message box and the
// focus stays in the box with its text selected; false then.
bool AmountBoxTakes(QLineEdit* box);

// Asks for an amount in an input box offering `offered`, until one is
// taken: the answer is judged as an amount box judges its text (refused
// under `what`, kept to the centavo), then by `refusal`, which gives what
// refuses the amount (the text as typed beside it), empty when it is taken.
// Each refusal is told and the box opens again with the text as typed.
// Cancel, or nothing typed: nullopt.
std::optional<Currency> askAmount(const QString& prompt, const QString& what, QString offered,
                                  const std::function<QString(Currency amount, const QString& typed)>& refusal);

}  // namespace orv::ui
