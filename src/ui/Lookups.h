#pragma once
#include <QString>
#include <QVariantMap>
#include <functional>

// The look-ups core windows use by name. A subsystem registers each of its
// look-ups in its registration function ("BANK", "ACCT", "GLGROUP",
// "CSTCTR", "VEND" …); a shared dialog asks for one by name and never
// includes the subsystem. Asking for a name nobody registered raises an
// error that names it.
namespace orv::ui {

// What one look-up answered: whether it found (or the user picked) a row,
// the row's code and name, and the further fields it offers by name (a
// bank's "Acct", an account's "Subsidiary" …).
struct LookupAnswer {
  bool found = false;
  QString code;
  QString name;
  QVariantMap extra;
};

// A named look-up. validate follows the pick-list protocol (the text names
// one row, or the user picks one from the list opened on it); search looks
// the code up silently. filter is the look-up's own restriction, passed on
// unchanged (the account class "ALL", a payee class …; "" for none).
struct Lookup {
  std::function<LookupAnswer(const QString& text, const QString& filter)> validate;
  std::function<LookupAnswer(const QString& text, const QString& filter)> search;
};

// A look-up over a look-up class of a subsystem: each call works on a fresh
// object; validate and search answer whether they found a row, and answer
// reads the code, name and extra fields of an object that found one.
template <class T>
Lookup LookupOver(std::function<bool(T&, const QString& text, const QString& filter)> validate,
                  std::function<bool(T&, const QString& text, const QString& filter)> search,
                  std::function<LookupAnswer(const T&)> answer) {
  const auto run = [answer](std::function<bool(T&, const QString&, const QString&)> step) {
    return [step, answer](const QString& text, const QString& filter) {
      T object;
      if (!step(object, text, filter)) return LookupAnswer{};
      LookupAnswer a = answer(object);
      a.found = true;
      return a;
    };
  };
  return {run(std::move(validate)), run(std::move(search))};
}

// Registers (or replaces) the look-up of a name.
void registerLookup(const QString& name, Lookup lookup);
// Removes one (tests put their own in and take them out).
void unregisterLookup(const QString& name);
bool hasLookup(const QString& name);

// Runs the named look-up; an error when no look-up has that name.
LookupAnswer ValidateByName(const QString& name, const QString& text, const QString& filter = QString());
LookupAnswer SearchByName(const QString& name, const QString& text, const QString& filter = QString());

}  // namespace orv::ui
