/*
 * Asks Qt for the desktop folder; ORV_CATCH_RETHROW closes the try block with the procedure's
 * name.
 */
#include "platform/forms/modShell.h"

#include <QStandardPaths>

#include "platform/runtime/AppError.h"

namespace orv::forms {

QString getPathToDesktop() {
  try {
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  }
  ORV_CATCH_RETHROW("Module3", "getPathToDesktop")
}

}  // namespace orv::forms
