#pragma once
// The print rows of check lists (TempOutstanding) are kept apart per user:
// each caller writes and reads only the rows of its own key.
#include <QString>

#include "platform/db/Connection.h"

namespace orv::database {

// The key of the caller's rows: the database session on PostgreSQL, the
// program and its connection on SQLite.
QString tempOutstandingOwner(db::Connection& c);

}  // namespace orv::database
