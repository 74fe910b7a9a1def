#pragma once
// What the data library of payables/other declares for its own files: the
// functions its registration (OtherPayablesData.cpp) adds to the program's.
#include <QDate>

#include "database/Demo.h"
#include "database/ProcedureSupport.h"
#include "database/Schema.h"
#include "platform/db/Connection.h"

namespace orv::database {
void registerOtherPayablesProcedures();
}  // namespace orv::database

namespace orv::database::demo {
void fillOtherPayables(db::Connection& c, const QDate& today);
}  // namespace orv::database::demo
