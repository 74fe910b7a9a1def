#pragma once
// What the data library of books/journal declares for its own files: the
// functions its registration (JournalData.cpp) adds to the program's.
#include <QDate>

#include "database/Demo.h"
#include "database/ProcedureSupport.h"
#include "database/Schema.h"
#include "platform/db/Connection.h"

namespace orv::database {
void registerJournalProcedures();
void registerBegBalancesProcedures();
void registerJournalReportsProcedures();
void registerPaymentLinksProcedures();
}  // namespace orv::database

namespace orv::schema::detail {
void appendJournalSteps(QList<Step>& steps);
void appendJournalBookSteps(QList<Step>& steps);
}  // namespace orv::schema::detail

namespace orv::database::demo {
void fillJournals(db::Connection& c, const QDate& today);
void fillBegBalances(db::Connection& c, const QDate& today);
}  // namespace orv::database::demo
