#pragma once
// What the data library of the inventory and fixed-asset links declares
// for its own files: the procedures of the link windows, the schema step of
// the links' change counters and the demo's links.
#include <QDate>

#include "database/Demo.h"
#include "database/ProcedureSupport.h"
#include "database/Schema.h"
#include "platform/db/Connection.h"

namespace orv::database {
void registerInventoryLinkProcedures();
void registerClassLocationProcedures();
// Whether the inventory accounts go by location (PARAMETERS
// ISINVENTORYBASEDONLOCATION), as the purchase documents read it.
bool inventoryLinksByLocation(db::Connection& c);
}  // namespace orv::database

namespace orv::schema::detail {
void appendInventoryLinkVersionSteps(QList<Step>& steps);
}

namespace orv::database::demo {
// The links the demo shows every case of (after the purchases).
void fillInventoryLinks(db::Connection& c, const QDate& today);
}
