/*
 * Holds the hook's single definition, empty until something assigns it.
 */
#include "payables/CreditRelinkHook.h"

namespace orv::payables {

std::function<bool(const QString& cvNo)> creditRelinkHook;

}  // namespace orv::payables
