#pragma once
// What the data library of the hospital code links declares for its own
// files: the procedures of the link windows and the demo's links.
#include <QDate>

#include "database/Demo.h"
#include "database/ProcedureSupport.h"
#include "database/Schema.h"
#include "platform/db/Connection.h"

namespace orv::database {
void registerRevenueLinkProcedures();
void registerPayrollLinkProcedures();
void registerCodeLinkProcedures();
}  // namespace orv::database

namespace orv::database::demo {
// The hospital system's revenue codes, payroll codes and departments with
// their links, and the payable names (after the chart and the cost centers).
void fillHospitalLinks(db::Connection& c, const QDate& today);
// The business classes, companies, AR codes, cards, charge-slip suffixes
// and petty-cash funds with their links.
void fillHospitalCodeLinks(db::Connection& c, const QDate& today);
}  // namespace orv::database::demo
