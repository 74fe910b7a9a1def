/*
 * Keeps one process-wide map from form name to the function that opens the form, and tells an
 * optional observer each name looked up, found or not.
 */
#include "app/FormOpeners.h"

#include <QHash>

namespace orv::app {
namespace {
// Built on first use, so a registration made during static initialisation finds the map ready.
QHash<QString, FormOpener>& openers() {
  static QHash<QString, FormOpener> map;
  return map;
}
std::function<void(const QString&)>& lookupObserver() {
  static std::function<void(const QString&)> observer;
  return observer;
}
void noteLookup(const QString& formName) {
  if (lookupObserver()) lookupObserver()(formName);
}
}  // namespace

// A second registration under the same name replaces the first.
void registerFormOpener(const QString& formName, FormOpener opener) { openers().insert(formName, std::move(opener)); }

void unregisterFormOpener(const QString& formName) { openers().remove(formName); }

bool hasFormOpener(const QString& formName) {
  noteLookup(formName);
  return openers().contains(formName);
}

bool openForm(const QString& formName, QWidget* frame) {
  noteLookup(formName);
  const auto it = openers().constFind(formName);
  if (it == openers().constEnd()) return false;
  // An insert can move the map's entries and leave `it` dangling.
  const FormOpener opener = it.value();  // the opener may register others
  opener(frame);
  return true;
}

void setFormLookupObserver(std::function<void(const QString&)> observer) { lookupObserver() = std::move(observer); }

}  // namespace orv::app
