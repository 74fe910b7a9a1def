#pragma once
// The layout helpers live in platform/forms/modLayout.h; these names remain
// for the voucher window until it includes that header itself.
#include "platform/forms/modLayout.h"

namespace orv::app {

using forms::IsLocked;
using forms::LockTextBox;

}  // namespace orv::app
