#include "app/clsUserAccess.h"

#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"

namespace orv::app {

void clsUserAccess::LoadSettings(const QString& employeeCode) {
  try {
    const db::Recordset rs = db::DBConnection().Call(QStringLiteral("sp_Load_UserAccess"), {employeeCode});
    QList<QPair<QString, bool>> rights;
    rights.reserve(rs.RecordCount());
    for (const db::Row& row : rs.Rows()) {
      if (row.value(0).isNull() || row.value(1).isNull())
        throw AppError(errInvalidArgument, QStringLiteral("Orvanta.clsUserAccess"),
                       QStringLiteral("Invalid use of Null"));
      rights.append({row.value(0).toString(), row.value(1).toLongLong() != 0});
    }
    rights_ = std::move(rights);
  }
  ORV_CATCH_RETHROW("clsUserAccess", "LoadSettings")
}

bool clsUserAccess::CanAccess(const QString& accessID) const {
  for (const auto& [id, allowed] : rights_)
    if (id == accessID) return allowed;
  return false;
}

}  // namespace orv::app
