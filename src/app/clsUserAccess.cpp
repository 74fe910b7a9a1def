#include "app/clsUserAccess.h"

#include "app/module1.h"
#include "platform/runtime/AppError.h"

namespace orv::app {

void clsUserAccess::LoadSettings(const QString& employeeCode) {
  try {
    rights_.clear();
    const auto rs = DBConnection().OpenRecordset(
        QStringLiteral("SELECT AccessID, CanAccess FROM ACCESS WHERE UserID = ?"), db::Params{employeeCode});
    for (const auto& row : rs.Rows()) rights_[row[0].toString()] = row[1].toInt() != 0;
  }
  ORV_CATCH_RETHROW("clsUserAccess", "LoadSettings")
}

}  // namespace orv::app
