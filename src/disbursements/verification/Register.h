/*
 * Declares the function that registers the verification forms' openers and the payables relink
 * hook.
 */
#pragma once

namespace orv::subsystems {
void register_disbursements_verification();
}
