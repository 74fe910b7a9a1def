/*
 * Declares the call that registers the openers of both bank windows.
 */
#pragma once

namespace orv::subsystems {
void register_bank_setup();
}
