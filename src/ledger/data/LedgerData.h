#pragma once
// What the ledger's data library declares for its own files: the functions
// its registration (LedgerData.cpp) adds to the program's.
#include <QDate>

#include "database/Demo.h"
#include "database/ProcedureSupport.h"
#include "database/Schema.h"
#include "platform/db/Connection.h"

namespace orv::database {
void registerClosingProcedures();
void registerFinanceProcedures();
void registerYearProcedures();
void registerEquityProcedures();
void registerRangeReportProcedures();
void registerStatementProcedures();
void registerPeriodReportProcedures();
void registerColumnarBookProcedures();
void registerTaxPaperProcedures();

// Argument i of a procedure as a month "yyyyMM"; anything else is refused.
QString ledgerPeriodArg(const char* procedure, const QVariantList& args, int i);
}  // namespace orv::database

namespace orv::schema::detail {
// Step 60 of the first release (the ledger figures), then the later steps.
void appendLedgerSteps(QList<Step>& steps);
void appendLedgerBalanceSteps(QList<Step>& steps);
void appendPeriodReportSteps(QList<Step>& steps);
}  // namespace orv::schema::detail

namespace orv::database::demo {
void fillLedger(db::Connection& c, const QDate& today);
// After every book's demo rows (the bank's month among them).
void fillLedgerClosedMonth(db::Connection& c, const QDate& today);
}  // namespace orv::database::demo
