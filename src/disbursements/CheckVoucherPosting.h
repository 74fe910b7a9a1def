#pragma once
#include <QString>
#include <QStringList>

#include "database/ListedKeys.h"
#include "platform/db/Connection.h"

namespace orv::disbursements {

// Posting and unposting of ticked check vouchers: the flag, the poster and
// the time on the voucher's CDB header only (readers join the header; the
// lines' own Posted is not written). One transaction per run: the listed
// headers are locked in CV order (PostgreSQL; SQLite's write transaction
// runs alone), then one UPDATE covers them all, so a failure changes none.
//  - Post sets Posted, PostedBy (the user) and PostedDate (the server's
//    clock) of the listed vouchers that are neither posted nor cancelled:
//    one posted by another user meanwhile keeps its first poster and time,
//    one cancelled meanwhile stays unposted.
//  - Unpost clears Posted of the listed vouchers still posted, uncancelled,
//    in the period, and keeps PostedBy and PostedDate. The disbursement
//    book's month must still be open: it is tested again inside, under the
//    month's lock, so a month closed since the window asked is refused and
//    nothing changes.
// Both add one to RowVersion of every voucher they change, so that an entry
// form opened before sees the voucher as changed.
using CheckVoucherPostingResult = database::ListedPostingResult;
CheckVoucherPostingResult postCheckVouchers(db::Connection& c, const QStringList& cvNos, const QString& user);
CheckVoucherPostingResult unpostCheckVouchers(db::Connection& c, const QStringList& cvNos, const QString& period);

}  // namespace orv::disbursements
