#include "database/Database.h"

#include "database/ProcedureSets.h"
#include "database/Schema.h"
#include "platform/runtime/AppError.h"

namespace orv::database {

void registerProcedures() {
  static const bool done = [] {
#define ORV_REGISTER_PROCEDURE_SET(set) register##set##Procedures();
    ORV_PROCEDURE_SETS(ORV_REGISTER_PROCEDURE_SET)
#undef ORV_REGISTER_PROCEDURE_SET
    return true;
  }();
  (void)done;
}

std::unique_ptr<db::Connection> openDatabase(const db::ConnectionInfo& info, OpenMode mode) {
  registerProcedures();
  auto c = db::Connection::open(info, mode == OpenMode::Create);
  // A file that holds no tables at all was emptied on the disk (SQLite
  // reads an empty file as a new database): damaged, like a sibling so.
  if (mode == OpenMode::Existing && info.engine == db::Engine::SQLite &&
      c->Scalar(QStringLiteral("SELECT count(*) FROM main.sqlite_master")).toLongLong() == 0)
    throw AppError(errDatabaseFile, QStringLiteral("Orvanta.database.openDatabase"),
                   db::Connection::damagedFileMessage(info.file));
  if (mode == OpenMode::Existing && schema::currentVersion(*c) == 0)
    throw AppError(errDatabase, QStringLiteral("Orvanta.database.openDatabase"),
                   QStringLiteral("The database %1 holds no Orvanta tables. A new database is set up with --setup.")
                       .arg(info.engine == db::Engine::SQLite ? info.file : info.database));
  // Every sibling file of a hospital holds tables of its own: one that
  // holds none was emptied on the disk (SQLite reads an empty file as a new
  // database), and is damaged as much as one with a page overwritten.
  if (mode == OpenMode::Existing && info.engine == db::Engine::SQLite)
    for (const QString& s : db::siblingDatabases())
      if (c->Scalar(QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(s)).toLongLong() == 0)
        throw AppError(errDatabaseFile, QStringLiteral("Orvanta.database.openDatabase"),
                       db::Connection::damagedFileMessage(info.siblingFile(s)));
  schema::upgrade(*c);
  return c;
}

bool isEmptyHospital(db::Connection& c) {
  return c.Scalar(QStringLiteral("SELECT COALESCE(Company, '') FROM SYS")).toString().isEmpty();
}

}  // namespace orv::database
