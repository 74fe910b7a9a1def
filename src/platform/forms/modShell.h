#pragma once
#include <QString>

namespace orv::forms {

// The full path of the current user's desktop folder; empty when the
// system names none.
QString getPathToDesktop();

}  // namespace orv::forms
