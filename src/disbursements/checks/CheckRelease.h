#pragma once
// The release of an issued check: handed over to the cashier, or released
// to the payee with the payee's official receipt. Each is one transaction
// under the check's lock, and names its check by CheckID.
#include <QDate>
#include <QList>
#include <QString>

#include "platform/db/Connection.h"

namespace orv::disbursements {

// The official receipt of a direct release; a Null date unreleases.
struct CheckReceipt {
  QString orNo;
  QDate orDate;
  QString receivedBy;
};

// Refusals (AppError errRefused, at "database.<procedure>"): a missing
// check ("Check is not found on file."), a cancelled one ("Check number was
// already cancelled! Please enter another."), a voided or staled one
// ("Check <n> was already adjusted by <document>.") and a cleared one
// ("Check <n> was already cleared on <date>.").
//
// Marks the check handed to the cashier (Transfer 'A'); nothing else changes.
void handOverCheck(db::Connection& c, qint64 checkID);
// Replaces the check's official receipt and sets Released: 1 with a
// release date, 0 without. `shown` is the receipt the clerk saw (none: the
// check unreleased); when the stored one differs, another user released
// the check (or undid it) since, and the release is refused.
void releaseCheck(db::Connection& c, qint64 checkID, const CheckReceipt& receipt, const CheckReceipt& shown = {});

// The cashier's receipt, in one transaction: the bank's marks of the date
// cleared, then each ticked check of that bank marked received.
void receiveChecks(db::Connection& c, int bankID, const QDate& date, const QList<qint64>& ticked);

}  // namespace orv::disbursements
