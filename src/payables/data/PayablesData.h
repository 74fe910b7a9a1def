#pragma once
// What the data library of payables declares for its own files: the
// functions its registration (PayablesData.cpp) adds to the program's.
#include <QDate>

#include "database/Demo.h"
#include "database/ProcedureSupport.h"
#include "database/Schema.h"
#include "platform/db/Connection.h"

namespace orv::database {
void registerVouchersProcedures();
void registerPayablesProcedures();
void registerAPReportsProcedures();
}  // namespace orv::database

namespace orv::schema::detail {
void appendPayableSteps(QList<Step>& steps);
void appendVoucherEntrySteps(QList<Step>& steps);
void appendAPReportSteps(QList<Step>& steps);
}  // namespace orv::schema::detail

namespace orv::database::demo {
void fillVouchers(db::Connection& c, const QDate& today);
void fillPayables(db::Connection& c, const QDate& today);
// The voucher counters moved forward to a number a demo voucher drew in the
// period, as a save moves them.
void advanceDemoVoucherCounters(db::Connection& c, const QString& voucher, const QString& period);
}  // namespace orv::database::demo
