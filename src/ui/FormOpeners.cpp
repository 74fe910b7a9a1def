#include "ui/FormOpeners.h"

#include <QHash>

namespace orv::ui {
namespace {
QHash<QString, FormOpener>& openers() {
  static QHash<QString, FormOpener> map;
  return map;
}
QHash<QString, BookAction>& bookActions() {
  static QHash<QString, BookAction> map;
  return map;
}
std::function<void(const QString&)>& lookupObserver() {
  static std::function<void(const QString&)> observer;
  return observer;
}
void noteLookup(const QString& name) {
  if (lookupObserver()) lookupObserver()(name);
}
}  // namespace

void registerFormOpener(const QString& formName, FormOpener opener) { openers().insert(formName, std::move(opener)); }

void unregisterFormOpener(const QString& formName) { openers().remove(formName); }

bool hasFormOpener(const QString& formName) {
  noteLookup(formName);
  return openers().contains(formName);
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

void registerBookAction(const QString& name, BookAction action) { bookActions().insert(name, std::move(action)); }

void unregisterBookAction(const QString& name) { bookActions().remove(name); }

bool hasBookAction(const QString& name) {
  noteLookup(name);
  return bookActions().contains(name);
}

bool runBookAction(const QString& name, const BookContext& book, QWidget* parent) {
  noteLookup(name);
  const auto it = bookActions().constFind(name);
  if (it == bookActions().constEnd()) return false;
  const BookAction action = it.value();
  action(book, parent);
  return true;
}

void setFormLookupObserver(std::function<void(const QString&)> observer) { lookupObserver() = std::move(observer); }

}  // namespace orv::ui
