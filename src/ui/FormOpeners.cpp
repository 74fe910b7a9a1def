/*
 * Keeps two process-wide tables, one from form names to openers and one from entry names to book
 * actions, and runs what is found under a name. Registration fills the tables; the has, open and
 * run functions report the name to the observer first and then look it up, so the observer also
 * hears of names that are missing. The F10 filter ends in openForm as well.
 */
#include "ui/FormOpeners.h"

#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QWidget>

#include "platform/forms/Form.h"

namespace orv::ui {
namespace {
// A function-local static is built on first use, so registering from another file's static
// initializer works whatever the initialization order. The other tables here do the same.
QHash<QString, FormOpener>& openers() {
  static QHash<QString, FormOpener> map;
  return map;
}
QHash<QString, BookAction>& bookActions() {
  static QHash<QString, BookAction> map;
  return map;
}
QStringList& bookActionsTwice() {
  static QStringList names;
  return names;
}
std::function<void(const QString&)>& lookupObserver() {
  static std::function<void(const QString&)> observer;
  return observer;
}
void noteLookup(const QString& name) {
  if (lookupObserver()) lookupObserver()(name);
}

class FormOnF10 : public QObject {
 public:
  // The field is the filter's parent and deletes it, so openFormOnF10 keeps no pointer to it.
  FormOnF10(QWidget* field, QString formName, QString hostForm)
      : QObject(field), formName_(std::move(formName)), hostForm_(std::move(hostForm)) {}
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_F10) return false;
    auto* field = static_cast<QWidget*>(o);
    forms::RunHandler(hostForm_, field->objectName() + QStringLiteral("_KeyDown"),
                      [this, field] { openForm(formName_, field->window()); });
    // F10 ends here even when the form has no opener, as the result of openForm is not used.
    return true;
  }

 private:
  QString formName_;
  QString hostForm_;
};
}  // namespace

void registerFormOpener(const QString& formName, FormOpener opener) { openers().insert(formName, std::move(opener)); }

void unregisterFormOpener(const QString& formName) { openers().remove(formName); }

bool hasFormOpener(const QString& formName) {
  noteLookup(formName);
  return openers().contains(formName);
}

void openFormOnF10(QWidget* field, const QString& formName, const QString& hostForm) {
  field->installEventFilter(new FormOnF10(field, formName, hostForm));
}

QStringList registeredFormNames() {
  QStringList names = openers().keys();
  names.sort();
  return names;
}

bool openForm(const QString& formName, QWidget* frame) {
  noteLookup(formName);
  const auto it = openers().constFind(formName);
  if (it == openers().constEnd()) return false;
  const FormOpener opener = it.value();  // the opener may register others
  opener(frame);
  return true;
}

void registerBookAction(const QString& name, BookAction action) {
  // The test must come before the insert, which replaces the old action. A name registered three
  // times is listed twice; one unregistered in between is not listed.
  if (bookActions().contains(name)) bookActionsTwice() << name;
  bookActions().insert(name, std::move(action));
}

QStringList bookActionsRegisteredTwice() { return bookActionsTwice(); }

void unregisterBookAction(const QString& name) { bookActions().remove(name); }

bool hasBookAction(const QString& name) {
  noteLookup(name);
  return bookActions().contains(name);
}

bool runBookAction(const QString& name, const BookContext& book, QWidget* parent) {
  noteLookup(name);
  const auto it = bookActions().constFind(name);
  if (it == bookActions().constEnd()) return false;
  // A copy is run, because an action that registers or removes actions would change the table
  // under the iterator.
  const BookAction action = it.value();
  action(book, parent);
  return true;
}

void setFormLookupObserver(std::function<void(const QString&)> observer) { lookupObserver() = std::move(observer); }

}  // namespace orv::ui
