#pragma once
// What the data library of the hospital upload declares for the cashiers'
// bank deposit: its procedures (the saved slips and cash-on-hand lines of a
// deposit date, the fresh lines of a new date, the two writes), the table
// of the cash-on-hand points, and the demo's points.
#include <QDate>
#include <QList>

#include "database/Schema.h"
#include "platform/db/Connection.h"

namespace orv::database {
void registerUploadDepositProcedures();
}

namespace orv::schema::detail {
void appendUploadDepositSteps(QList<Step>& steps);
}

namespace orv::database::demo {
// The demo hospital's cash-on-hand points: its two cashiers and the
// pharmacy.
void fillCashOnHandPoints(db::Connection& c, const QDate& today);
}
