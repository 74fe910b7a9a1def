#pragma once
// What the data library of masters/payees declares for its own files: the
// functions its registration (PayeesData.cpp) adds to the program's.
#include <QDate>

#include "database/Demo.h"
#include "database/ProcedureSupport.h"
#include "database/Schema.h"
#include "platform/db/Connection.h"

namespace orv::database {
void registerPayeesProcedures();
void registerVendorsProcedures();
}  // namespace orv::database

namespace orv::schema::detail {
void appendPayeeSteps(QList<Step>& steps);
void appendPayeeListSteps(QList<Step>& steps);
void appendRowVersionSteps(QList<Step>& steps);
void appendVendorMaintenanceSteps(QList<Step>& steps);
void appendPayeePickSteps(QList<Step>& steps);
}  // namespace orv::schema::detail

namespace orv::database::demo {
void fillPayees(db::Connection& c);
}  // namespace orv::database::demo
