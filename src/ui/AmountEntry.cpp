#include "ui/AmountEntry.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <limits>

#include "platform/forms/Prompts.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Currency.h"

namespace orv::ui {
namespace {

constexpr const char* kRefusedKey = "orvKeyRefused";
constexpr const char* kAmountWhat = "orvAmountWhat";
constexpr const char* kAmountCentavos = "orvAmountCentavos";

// Keys of an amount box: anything else typed is refused.
class AmountKeys : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* box = static_cast<QLineEdit*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    if (text.isEmpty() || text.at(0).unicode() <= 32 || key->modifiers().testFlag(Qt::ControlModifier)) {
      clearRefusedKey(box);
      return false;
    }
    const QChar c = text.at(0);
    const bool point = c == u'.' && !box->text().contains(u'.');
    if (c.isDigit() || point || c == u'-' || c == u'+' || c == u',') {
      clearRefusedKey(box);
      return false;
    }
    refuseKey(box);
    return true;
  }
};

}  // namespace

QString typedAmountRefusal(const QString& what, const QString& text, bool money, bool centavos) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return {};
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

void refuseKey(QWidget* box) {
  QApplication::beep();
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

}  // namespace orv::ui
