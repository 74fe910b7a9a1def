#pragma once
#include <QDate>
#include <memory>

#include "platform/db/Connection.h"
#include "platform/runtime/Clock.h"

namespace orv::database {

// Registers every stored procedure and server function (idempotent).
void registerProcedures();

// Whether opening may create a database. Only the embedded demo's first
// start and the set-up of a new hospital create one; everything else opens
// what exists and says which file is missing.
enum class OpenMode { Existing, Create };

// Opens a database, registers the procedures and brings the schema up to
// date; a database newer than the program is refused. Existing: a missing
// SQLite file (main or sibling) and a database without any schema are
// errors. Create: missing SQLite files are created (owner-only) and an
// empty database gets the whole schema.
std::unique_ptr<db::Connection> openDatabase(const db::ConnectionInfo& info, OpenMode mode = OpenMode::Existing);

// Whether the database holds no hospital yet (a new file or server database).
bool isEmptyHospital(db::Connection& c);

// The day the demo hospital made on `today` is made as of: `today`, or in a
// month's first three days the last day of the month before.
QDate demoDay(const QDate& today);
// Fills an empty database with the demo hospital, as of demoDay(today).
void createDemoHospital(db::Connection& c, const QDate& today = runtime::today());

}  // namespace orv::database
