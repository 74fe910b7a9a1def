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
}  // namespace

void registerFormOpener(const QString& formName, FormOpener opener) { openers().insert(formName, std::move(opener)); }

void unregisterFormOpener(const QString& formName) { openers().remove(formName); }

bool hasFormOpener(const QString& formName) { return openers().contains(formName); }

bool openForm(const QString& formName, QWidget* frame) {
  const auto it = openers().constFind(formName);
  if (it == openers().constEnd()) return false;
  const FormOpener opener = it.value();  // the opener may register others
  opener(frame);
  return true;
}

void registerBookAction(const QString& name, BookAction action) { bookActions().insert(name, std::move(action)); }

void unregisterBookAction(const QString& name) { bookActions().remove(name); }

bool hasBookAction(const QString& name) { return bookActions().contains(name); }

bool runBookAction(const QString& name, const BookContext& book, QWidget* parent) {
  const auto it = bookActions().constFind(name);
  if (it == bookActions().constEnd()) return false;
  const BookAction action = it.value();
  action(book, parent);
  return true;
}

}  // namespace orv::ui
