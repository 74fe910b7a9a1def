#pragma once
#include <QString>

#include "platform/db/Connection.h"

namespace orv::payables {

// Approves a voucher for payment: in one transaction, under the voucher's
// row lock, it is tested again (missing: "Voucher No. '<v>'  is not found on
// file."; cancelled meanwhile: "AP Voucher was already cancelled!", both as
// refusals) and stamped with the server's time and the user. What another
// subsystem keeps on the voucher is checked too, under that subsystem's own
// locks (a fee voucher's fees against what the hospital reports now), and
// refused with its text. A later approval replaces the stamp. Posting plays
// no part.
void approveVoucher(db::Connection& c, const QString& voucher, const QString& user);

}  // namespace orv::payables
