#pragma once
#include <QDate>

#include "database/Demo.h"
#include "platform/db/Connection.h"

namespace orv::processing {

// The demo's approval of METRO MEDICAL's vouchers of the month (a step of
// the demo hospital).
void fillDemoApproval(db::Connection& c, const QDate& today);

// The demo's manual credit memo against its open voucher of the month (a
// step of the demo hospital).
void fillDemoCreditMemo(db::Connection& c, const QDate& today);

}  // namespace orv::processing
