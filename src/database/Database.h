#pragma once
#include <QDate>
#include <memory>

#include "platform/db/Connection.h"

namespace orv::database {

// Registers every stored procedure and server function (idempotent).
void registerProcedures();

// Whether opening may create a new database: only the embedded demo's
// first start and the set-up of a hospital do.
enum class OpenMode { Existing, Create };

// Opens a database, registers the procedures and brings the schema up to
// date; a database newer than the program is refused.
std::unique_ptr<db::Connection> openDatabase(const db::ConnectionInfo& info, OpenMode mode = OpenMode::Existing);

// Whether the database holds no hospital yet (a new file or server database).
bool isEmptyHospital(db::Connection& c);

// Fills an empty database with the demo hospital, as of the given day.
void createDemoHospital(db::Connection& c, const QDate& today = QDate::currentDate());

}  // namespace orv::database
