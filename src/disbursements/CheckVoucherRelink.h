#pragma once
#include <QDate>
#include <QList>
#include <QString>

#include "disbursements/CheckVoucherSave.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"

// Relinking a stored check voucher: which payables it pays and how much,
// its journal, header amounts and check untouched. Whatever its payables
// lines on the trade account leave unapplied is booked as a credit of the
// payee under the voucher's credit number. The reduced entry window and the
// credits list's relinking window both save through it.
namespace orv::disbursements {

struct CheckVoucherRelink {
  QString cvNo;
  qint64 rowVersion = 0;  // the header's version when it was loaded
  // The payables it pays (an amount of zero pays nothing), each on its own
  // payables account: the trade account or the non-trade one.
  QList<CheckVoucherPayment> links;
  // A new payee; empty keeps the stored one.
  QString newVendorID;
};

struct RelinkedCheckVoucher {
  QString creditVoucher;  // empty when nothing was left over
  Currency credit;
};

// The number a check voucher's credit goes under: an all-digit number by its
// value followed by "CV" (000123 -> 123CV), any other "CV" before it
// (A12 -> CVA12).
QString creditVoucherNumber(const QString& cvNo);

// One transaction. Locks the voucher's header (refused when it is no longer
// on file, posted, cancelled, its check voided or staled, its month closed,
// or another user changed it since `rowVersion`), then the payables in
// voucher order. Refused too: an amount of zero or less, a credit of the
// voucher another live document pays, links on an account above the
// voucher's net on that account. Then the links replace the stored ones, the
// credit (the net on the trade account less the trade links) is linked and
// registered at the voucher's date, a new payee is written, and the header's
// version rises by one. Refusals raise CheckVoucherRefusal, failures
// AppError; either way nothing stays written.
RelinkedCheckVoucher relinkCheckVoucher(db::Connection& c, const CheckVoucherRelink& relink);

}  // namespace orv::disbursements
