/*
 * Keeps one table of look-ups by name for the whole program and runs the validate or search
 * function stored under a name. A name must be registered before it is asked for.
 */
#include "ui/Lookups.h"

#include <QHash>

#include "platform/runtime/AppError.h"

namespace orv::ui {
namespace {

QHash<QString, Lookup>& registeredLookups() {
  // Built on first use, so a registration made during static initialisation finds the table ready.
  static QHash<QString, Lookup> lookups;
  return lookups;
}

// The reference points into the table and holds only until an entry is added or removed;
// `procedure` just names the caller in the error.
const Lookup& lookupNamed(const QString& name, const char* procedure) {
  const auto it = registeredLookups().constFind(name);
  if (it == registeredLookups().constEnd())
    throw AppError(errInvalidArgument, AppError::location(QStringLiteral("Lookups"), QString::fromLatin1(procedure)),
                   QStringLiteral("No look-up is registered under the name \"%1\".").arg(name));
  return *it;
}

}  // namespace

void registerLookup(const QString& name, Lookup lookup) { registeredLookups().insert(name, std::move(lookup)); }
void unregisterLookup(const QString& name) { registeredLookups().remove(name); }
bool hasLookup(const QString& name) { return registeredLookups().contains(name); }

LookupAnswer ValidateByName(const QString& name, const QString& text, const QString& filter) {
  return lookupNamed(name, "ValidateByName").validate(text, filter);
}

LookupAnswer SearchByName(const QString& name, const QString& text, const QString& filter) {
  return lookupNamed(name, "SearchByName").search(text, filter);
}

}  // namespace orv::ui
