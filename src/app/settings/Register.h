#pragma once

namespace orv::subsystems {
// The hospital's program settings: the settings form, opened by name from
// the administrator prompt.
void register_app_settings();
}  // namespace orv::subsystems
