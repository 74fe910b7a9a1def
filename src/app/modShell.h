#pragma once
#include <QString>

namespace orv::app {

// The full path of the current user's desktop folder; empty when the
// system names none.
QString getPathToDesktop();

}  // namespace orv::app
