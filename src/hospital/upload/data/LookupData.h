#pragma once
// What the data library of the hospital upload declares for the billing
// look-ups: their procedures (the receipt, its items, the patients) and the
// demo rows they read (principal receipts, receipt items, personal data).
#include <QDate>

#include "platform/db/Connection.h"

namespace orv::database {
void registerUploadLookupProcedures();
}

namespace orv::database::demo {
// The demo's receipts' principal receipts with their remittance dates, its
// receipt items' exam names and discounts, its admissions' personal data
// (after the demo's days).
void fillUploadLookupRows(db::Connection& c, const QDate& today);
}
