#pragma once
#include <QString>
#include <functional>

namespace orv::payables {

// Opens the check-voucher relinking form on a CV; true when it saved. The
// credits list of the payables window calls it on a double-click; the
// check-voucher verification subsystem fills it. Empty: a double-click does
// nothing.
extern std::function<bool(const QString& cvNo)> creditRelinkHook;

}  // namespace orv::payables
