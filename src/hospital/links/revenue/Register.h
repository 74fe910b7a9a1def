/*
 * Declares the call that registers the openers of two revenue windows.
 */
#pragma once

namespace orv::subsystems {
void register_hospital_links_revenue();
}
