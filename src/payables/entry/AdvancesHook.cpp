/*
 * Defines the one advances hook, empty until registration assigns it.
 */
#include "payables/entry/AdvancesHook.h"

namespace orv::payables {

AdvancesDialog advancesDialogHook;

}  // namespace orv::payables
