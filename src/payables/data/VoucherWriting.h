#pragma once
#include <QString>

#include "platform/db/Connection.h"

namespace orv::database {

// A save that writes many lines of one payables voucher in its transaction
// checks the voucher once: while this lives, the line writers (journal
// lines, supplier documents, withholding) skip their own lock and checks of
// that voucher in the months it covers, which would only repeat what it
// found. Created inside the save's transaction once the header is written;
// it locks the header row and the months as the writers do and refuses the
// same way. It must not outlive the transaction.
class VoucherWriting {
 public:
  VoucherWriting(db::Connection& c, const QString& voucher, const QString& period);
  ~VoucherWriting();
  VoucherWriting(const VoucherWriting&) = delete;
  VoucherWriting& operator=(const VoucherWriting&) = delete;
};

}  // namespace orv::database
