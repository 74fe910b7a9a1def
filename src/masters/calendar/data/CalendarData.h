#pragma once
// What the data library of masters/calendar declares for its own files: the
// functions its registration (CalendarData.cpp) adds to the program's.
#include <QDate>

#include "database/Demo.h"
#include "database/ProcedureSupport.h"
#include "database/Schema.h"
#include "platform/db/Connection.h"

namespace orv::database {
void registerCalendarProcedures();
}  // namespace orv::database

namespace orv::database::demo {
void fillPeriods(db::Connection& c, const QDate& today);
void fillPeriods(db::Connection& c, const QDate& today);
}  // namespace orv::database::demo
