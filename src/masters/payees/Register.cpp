#include "masters/payees/Register.h"

#include "masters/payees/clsVendor.h"
#include "ui/Lookups.h"

namespace orv::subsystems {

// The look-up the shared dialogs ask for by name: "VEND" (the filter is the
// payee class, "" for every payee).
void register_masters_payees() {
  using masters::clsVendor;
  ui::registerLookup(QStringLiteral("VEND"),
                     ui::LookupOver<clsVendor>(
                         [](clsVendor& v, const QString& text, const QString& cls) { return v.Validate(text, cls); },
                         [](clsVendor& v, const QString& text, const QString&) {
                           v.Search(text);
                           return v.Found();
                         },
                         [](const clsVendor& v) { return ui::LookupAnswer{true, v.VendorID(), v.Company(), {}}; }));
}

}  // namespace orv::subsystems
