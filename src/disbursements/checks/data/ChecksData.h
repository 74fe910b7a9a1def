#pragma once
#include "disbursements/checks/data/Checks.h"

#include <QList>

namespace orv::schema {
struct Step;
}

namespace orv::data {
// The schema steps of the checks' tables (versions 1600-1639).
QList<schema::Step> checkSchemaSteps();
// The data of the checks after issue: their look-up procedures.
void register_disbursements_checks();
}  // namespace orv::data

namespace orv::database::demo {
// The demo's checks after issue (a step of the demo hospital).
void fillChecks(db::Connection& c, const QDate& today);
}  // namespace orv::database::demo
