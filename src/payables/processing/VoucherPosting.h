#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "database/ListedKeys.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"

namespace orv::payables {

// Posting and unposting of ticked AP vouchers: the flag, the poster and the
// server's time on the AP row only; no amount moves. One transaction a run:
// the listed vouchers are locked in number order (PostgreSQL; SQLite's write
// transaction runs alone), then one UPDATE covers them all, so a failure
// changes none.
//  - Post sets Posted, PostedBy and PostedDate of the listed vouchers that
//    are neither posted nor cancelled: one posted meanwhile keeps its first
//    poster, one cancelled meanwhile stays unposted.
//  - Unpost clears Posted of the listed vouchers still posted, uncancelled,
//    in the period, keeping PostedBy and PostedDate; the AP month must still
//    be open, tested again under its lock.
// Both add one to RowVersion of every voucher they change.
// One voucher of the posting checklist.
struct PostingListRow {
  QString voucher;
  QString displayVoucher;  // the printed number, else the voucher number
  QDate voucherDate;
  QString payee;
  Currency amount;
  bool amountNull = false;
  QString particular;
  bool fromRR = false;
};
// The checklist's vouchers, at most 5,000, oldest date first (no date before
// any) and within a date the highest number first. Post mode: the live
// vouchers not posted, of every period; unpost mode: the live posted
// vouchers of the period.
QList<PostingListRow> vouchersToPost(db::Connection& c, bool post, const QString& period);

using VoucherPostingResult = database::ListedPostingResult;
VoucherPostingResult postVouchers(db::Connection& c, const QStringList& vouchers, const QString& user);
VoucherPostingResult unpostVouchers(db::Connection& c, const QStringList& vouchers, const QString& period);

}  // namespace orv::payables
