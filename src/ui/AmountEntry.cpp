#include "ui/AmountEntry.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <limits>

#include "platform/forms/Prompts.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Currency.h"

namespace orv::ui {
namespace {

constexpr const char* kRefusedKey = "orvKeyRefused";
constexpr const char* kAmountWhat = "orvAmountWhat";
constexpr const char* kAmountCentavos = "orvAmountCentavos";

// Keys of an amount box: every key goes into the text, so what the clerk
// sees is what leaving the box judges. A key that is no part of a number is
// heard, and the box stays framed red while its text is no number.
class AmountKeys : public QObject {
 public:
  explicit AmountKeys(QLineEdit* box) : QObject(box) {
    connect(box, &QLineEdit::textChanged, this, [box] { markAmountText(box); });
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    if (text.isEmpty() || key->modifiers().testFlag(Qt::ControlModifier)) return false;
    if (!amountKey(text.at(0))) QApplication::beep();
    return false;
  }
};

}  // namespace

QString typedAmountRefusal(const QString& what, const QString& text, bool money, bool centavos) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return {};
  // Digits with one point, a sign before them and commas only among the
  // digits before the point.
  static const QRegularExpression number(QStringLiteral("^[+-]?(?:[0-9,]*[0-9][0-9,]*(?:\\.[0-9]*)?|\\.[0-9]+)$"));
  if (!number.match(t).hasMatch()) return orv::notANumber(what, t);
  Currency amount;
  try {
    amount = Currency::parse(t);
  } catch (const AppError&) {
    // A number too large for the money type at all: past the limit, told
    // with the digits as typed.
    bool number = false;
    QString digits = t;
    digits.remove(u',');
    digits.toDouble(&number);
    if (!number || digits.contains(u'e', Qt::CaseInsensitive) || digits.contains(u'n', Qt::CaseInsensitive))
      return orv::notANumber(what, t);
    if (!money) return {};
    const Currency largest = Currency::fromRaw(std::numeric_limits<qint64>::max());
    return orv::moneyRefusal(what, largest).replace(largest.format(QStringLiteral("#,##0.00##")), t);
  }
  return money ? orv::moneyRefusal(what, amount, centavos) : QString();
}

bool amountKey(QChar c) {
  return (c.isDigit() && c.unicode() < 128) || c == u'.' || c == u'-' || c == u'+' || c == u',';
}

void markAmountText(QLineEdit* box) {
  if (typedAmountRefusal(QString(), box->text(), false).isEmpty()) clearRefusedKey(box);
  else if (!keyRefused(box)) markRefused(box);
}

void refuseKey(QWidget* box) {
  QApplication::beep();
  markRefused(box);
}

void markRefused(QWidget* box) {
  if (box->property(kRefusedKey).toBool()) return;
  box->setProperty(kRefusedKey, true);
  box->setStyleSheet(QStringLiteral("QLineEdit { border: 2px solid red; background: #ffe4e4; }"));
}

void clearRefusedKey(QWidget* box) {
  if (!box->property(kRefusedKey).toBool()) return;
  box->setProperty(kRefusedKey, false);
  box->setStyleSheet(QString());
}

bool keyRefused(const QWidget* box) { return box->property(kRefusedKey).toBool(); }

void AmountBox(QLineEdit* box, const QString& what, bool centavos) {
  box->setProperty(kAmountWhat, what);
  box->setProperty(kAmountCentavos, centavos);
  box->installEventFilter(new AmountKeys(box));
  markAmountText(box);
}

bool AmountBoxTakes(QLineEdit* box) {
  const QString refusal =
      typedAmountRefusal(box->property(kAmountWhat).toString(), box->text(), true,
                         box->property(kAmountCentavos).isValid() ? box->property(kAmountCentavos).toBool() : true);
  if (refusal.isEmpty()) return true;
  forms::MsgBox(refusal, forms::vbExclamation);
  box->setFocus();
  box->selectAll();
  return false;
}

std::optional<Currency> askAmount(const QString& prompt, const QString& what, QString offered,
                                  const std::function<QString(Currency, const QString&)>& refusal) {
  for (;;) {
    const std::optional<QString> answer = forms::InputBox(prompt, QString(), offered);
    if (!answer || answer->trimmed().isEmpty()) return std::nullopt;
    offered = *answer;
    QString refused = typedAmountRefusal(what, *answer);
    if (refused.isEmpty()) {
      const Currency amount = Currency::parse(answer->trimmed());
      refused = refusal ? refusal(amount, answer->trimmed()) : QString();
      if (refused.isEmpty()) return amount;
    }
    forms::MsgBox(refused, forms::vbExclamation);
  }
}

}  // namespace orv::ui
