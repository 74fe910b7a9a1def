/*
 * Makes accounts, GL groups and cost centers available to dialogs that know only a look-up's name.
 * Each registration wraps one master class in three functions: one validates the text, one
 * searches for it and reports whether it was found, and one turns the object's current values into
 * an answer. The answer has the same shape for all three, with code, title and named extras, so a
 * caller needs no knowledge of the class behind it.
 */
#include "masters/accounts/Register.h"

#include "masters/accounts/clsAccount.h"
#include "masters/accounts/clsCostCenter.h"
#include "masters/accounts/clsGLGroup.h"
#include "ui/Lookups.h"

namespace orv::subsystems {

// The look-ups the shared dialogs ask for by name: "ACCT" (the filter is the
// account class, "ALL" for every account; extra "Subsidiary"), "GLGROUP"
// (extra "GroupClass", "GroupType") and "CSTCTR".
void register_masters_accounts() {
  using masters::clsAccount;
  using masters::clsCostCenter;
  using masters::clsGLGroup;
  // The third argument of the first two functions is the caller's filter, passed on as the account
  // class. Validate may open a pick list, so it suits text a user has just entered.
  ui::registerLookup(QStringLiteral("ACCT"),
                     ui::LookupOver<clsAccount>(
                         [](clsAccount& a, const QString& text, const QString& cls) { return a.Validate(text, cls); },
                         [](clsAccount& a, const QString& text, const QString& cls) {
                           // Search returns nothing; its result is kept in the object, so Found()
                           // has to be read after it, on the same object.
                           a.Search(text, cls);
                           return a.Found();
                         },
                         [](const clsAccount& a) {
                           return ui::LookupAnswer{true, a.AccountCode(), a.AccountTitle(),
                                                   {{QStringLiteral("Subsidiary"), a.Subsidiary()}}};
                         }));
  // The filter parameter is left unnamed because GL groups are not narrowed by it: whatever a
  // caller passes has no effect.
  ui::registerLookup(QStringLiteral("GLGROUP"),
                     ui::LookupOver<clsGLGroup>(
                         [](clsGLGroup& g, const QString& text, const QString&) { return g.Validate(text); },
                         [](clsGLGroup& g, const QString& text, const QString&) {
                           g.Search(text);
                           return g.Found();
                         },
                         [](const clsGLGroup& g) {
                           return ui::LookupAnswer{true, g.GLGroup(), g.Description(),
                                                   {{QStringLiteral("GroupClass"), g.GroupClass()},
                                                    {QStringLiteral("GroupType"), g.GroupType()}}};
                         }));
  // Also ignores the filter, and its answer carries no extras.
  ui::registerLookup(QStringLiteral("CSTCTR"),
                     ui::LookupOver<clsCostCenter>(
                         [](clsCostCenter& c, const QString& text, const QString&) { return c.Validate(text); },
                         [](clsCostCenter& c, const QString& text, const QString&) {
                           c.Search(text);
                           return c.Found();
                         },
                         [](const clsCostCenter& c) { return ui::LookupAnswer{true, c.Code(), c.Description(), {}}; }));
}

}  // namespace orv::subsystems
