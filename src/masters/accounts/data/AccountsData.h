#pragma once
// What the data library of masters/accounts declares for its own files: the
// functions its registration (AccountsData.cpp) adds to the program's.
#include <QDate>

#include "database/Demo.h"
#include "database/ProcedureSupport.h"
#include "database/Schema.h"
#include "platform/db/Connection.h"

namespace orv::database {
void registerAccountsProcedures();
}  // namespace orv::database

namespace orv::schema::detail {
void appendAccountSteps(QList<Step>& steps);
}  // namespace orv::schema::detail

namespace orv::database::demo {
void fillAccounts(db::Connection& c, const QDate& today);
}  // namespace orv::database::demo
