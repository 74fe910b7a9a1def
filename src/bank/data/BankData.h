#pragma once
// What the data library of bank declares for its own files: the
// functions its registration (BankData.cpp) adds to the program's.
#include <QDate>

#include "database/Demo.h"
#include "database/ProcedureSupport.h"
#include "database/Schema.h"
#include "platform/db/Connection.h"

namespace orv::database {
void registerBanksProcedures();
void registerBankReconProcedures();
void registerBankReportProcedures();
}  // namespace orv::database

namespace orv::schema::detail {
void appendBankSteps(QList<Step>& steps);
void appendValueOrderSteps(QList<Step>& steps);
}  // namespace orv::schema::detail

namespace orv::database::demo {
void fillBanks(db::Connection& c);
void fillBankMonth(db::Connection& c, const QDate& today);
void saveBankMonthBefore(db::Connection& c, const QDate& today);
}  // namespace orv::database::demo
