/*
 * Turns a string of keys into key events for whichever widget has the focus, and lets Enter click
 * a button. SendKeys parses the whole string before it sends or queues anything, so a bad name
 * raises its error with no key delivered. Delivery then looks up the focus anew for each key. The
 * button part stands apart from this: an event filter that belongs to the button it watches.
 */
#include "platform/forms/SendKeys.h"

#include <QApplication>
#include <QAbstractButton>
#include <QPushButton>
#include <QKeyEvent>
#include <QWidget>

#include "platform/runtime/AppError.h"

namespace orv::forms {
namespace {

struct Key {
  int code;
  QString text;
};

// The name is compared in lower case, while the error quotes it as written. An empty name, from
// "{}", ends in the error too.
Key namedKey(const QString& name) {
  const QString n = name.toLower();
  if (n == QLatin1String("tab")) return {Qt::Key_Tab, QStringLiteral("\t")};
  if (n == QLatin1String("enter")) return {Qt::Key_Return, QStringLiteral("\r")};
  if (n == QLatin1String("esc")) return {Qt::Key_Escape, QString(QChar(27))};
  if (n == QLatin1String("backspace")) return {Qt::Key_Backspace, QString(QChar(8))};
  throw AppError(errInvalidArgument, QStringLiteral("Orvanta.forms.SendKeys"),
                 QStringLiteral("Invalid key name: {%1}").arg(name));
}

QList<Key> parse(const QString& keys) {
  QList<Key> out;
  for (int i = 0; i < keys.size(); ++i) {
    const QChar c = keys[i];
    if (c == u'{') {
      // For "{Tab}x" i is 0 and close is 4, so the name is the 3 characters from index 1, and the
      // loop goes on with the x at index 5.
      const int close = keys.indexOf(u'}', i + 1);
      if (close < 0)
        throw AppError(errInvalidArgument, QStringLiteral("Orvanta.forms.SendKeys"),
                       QStringLiteral("Invalid key sequence: %1").arg(keys));
      out << namedKey(keys.mid(i + 1, close - i - 1));
      i = close;
    } else {
      // Qt's codes for letter keys are those of the capitals: "a" and "A" both get code 65 and
      // differ only in their text.
      out << Key{c.isLetter() ? int(c.toUpper().unicode()) : int(c.unicode()), QString(c)};
    }
  }
  return out;
}

// Each key goes to whichever field has the focus when it arrives, so that
// "{Tab}x" types x into the next field.
void deliver(const QList<Key>& keys) {
  for (const Key& k : keys) {
    QWidget* window = QApplication::activeWindow();
    if (!window) window = QApplication::activeModalWidget();
    QWidget* target = QApplication::focusWidget();
    if (!target && window) target = window->focusWidget();
    if (!target) target = window;
    if (!target) return;
    const auto mods = k.text.size() == 1 && k.text[0].isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
    QKeyEvent press(QEvent::KeyPress, k.code, mods, k.text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, k.code, mods, k.text);
    // The press may have moved the focus, as Tab does, so the release goes to the widget that has
    // it now.
    QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : target, &release);
  }
}

}  // namespace

void SendKeys(const QString& keys, bool wait) {
  const QList<Key> parsed = parse(keys);
  // The queued call holds its own copy of the parsed list, because this function has returned by
  // the time it runs.
  if (wait) deliver(parsed);
  else QMetaObject::invokeMethod(qApp, [parsed] { deliver(parsed); }, Qt::QueuedConnection);
}

}  // namespace orv::forms

namespace orv::forms {
namespace {
class EnterPresses : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::KeyPress) {
      const auto* k = static_cast<QKeyEvent*>(e);
      if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
        if (auto* b = qobject_cast<QAbstractButton*>(watched); b && b->isEnabled()) {
          b->animateClick();
          return true;
        }
      }
    }
    return false;
  }
};
}  // namespace

void PressOnEnter(QAbstractButton* button) {
  if (auto* push = qobject_cast<QPushButton*>(button)) push->setAutoDefault(false);
  // The filter is a child of the button and is deleted with it.
  button->installEventFilter(new EnterPresses(button));
}

}  // namespace orv::forms
