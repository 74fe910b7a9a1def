#include "app/clsUserAccess.h"

#include <QSet>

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

namespace {

// Holds one employee's rights for the rest of the transaction. On SQLite
// the transaction began by taking the database's write lock already; on
// PostgreSQL a transaction-scoped advisory lock on the employee's code
// (without regard to case, as the codes compare) makes the next saver of
// that user wait, and its delete then sees the rows this one wrote.
void lockRights(db::Connection& c, const QString& employeeCode) {
  if (c.isPostgres())
    c.Execute(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('ACCESS'), hashtext(lower(CAST(? AS text))))"),
              db::Params{employeeCode});
}

}  // namespace

database::LoadedRecord clsUserAccess::StoredRights(db::Connection& c, const QString& employeeCode,
                                                   const QString& reload) {
  return database::LoadedRecord::read(
      c, {{QStringLiteral("ACCESS"), {QStringLiteral("UserID")}, {employeeCode}, {QStringLiteral("AccessID"), QStringLiteral("CanAccess")}}},
      reload);
}

database::LoadedRecord clsUserAccess::SaveSettings(db::Connection& c, const QString& employeeCode,
                                                   const QList<QPair<QString, bool>>& rights,
                                                   const database::LoadedRecord& loaded) {
  db::Transaction tx(c);
  lockRights(c, employeeCode);
  loaded.requireUnchanged(c, "clsUserAccess.SaveSettings");
  c.Execute(QStringLiteral("DELETE FROM ACCESS WHERE UserID = ?"), db::Params{employeeCode});
  db::Statement insert(c, QStringLiteral("INSERT INTO ACCESS (UserID, AccessID, CanAccess) VALUES (?, ?, ?)"));
  QSet<QString> written;
  for (const auto& [id, allowed] : rights) {
    if (written.contains(id.toLower())) continue;
    written.insert(id.toLower());
    insert.Execute(db::Params{employeeCode, id, allowed ? 1 : 0});
  }
  database::LoadedRecord saved = loaded.reread(c);
  tx.commit();
  return saved;
}

}  // namespace orv::app
