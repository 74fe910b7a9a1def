#pragma once
#include "disbursements/checks/data/Checks.h"

namespace orv::data {
// The data of the checks after issue: their look-up procedures.
void register_disbursements_checks();
}  // namespace orv::data
