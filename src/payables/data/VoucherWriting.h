#pragma once
#include <QString>
#include <QStringList>

#include "payables/data/Payables.h"
#include "platform/db/Connection.h"

namespace orv::database {

// The books whose vouchers a save writes line by line: payables vouchers
// (AP: header AP, refusals name a "Voucher") and check vouchers (CD: header
// CDB, refusals name a "Check voucher").
enum class VoucherBook { AP, CD };

// Refuses a voucher of the book that may no longer change: missing,
// cancelled, posted or in a closed month of the book (its stored period,
// and the new one when given). Locks its header row first (PostgreSQL
// inside a transaction: FOR UPDATE); returns its state (a check voucher
// fills exists, voucher, period, cancelled and posted).
VoucherState requireChangeable(db::Connection& c, const char* procedure, const QString& voucher,
                               const QString& newPeriod = QString(), VoucherBook book = VoucherBook::AP);

// A save that writes many lines of one voucher in its transaction checks
// the voucher once: while this lives, the book's line writers (journal
// lines, supplier documents, withholding, the printed number; a check
// voucher's lines and check) skip their own lock and checks of that voucher
// in the months it covers, which would only repeat what it found. Created
// inside the save's transaction once the header is written; it locks the
// header row and the months as the writers do and refuses the same way. It
// must not outlive the transaction.
class VoucherWriting {
 public:
  VoucherWriting(db::Connection& c, const QString& voucher, const QString& period,
                 VoucherBook book = VoucherBook::AP);
  // For a payables voucher whose header the caller has just written in this
  // transaction through sp_Update_AP, which locked the header row and the
  // months (stored and new) and refused as this would: nothing is read again.
  struct HeaderWritten {};
  VoucherWriting(db::Connection& c, const QString& voucher, const QString& period, HeaderWritten);
  ~VoucherWriting();
  VoucherWriting(const VoucherWriting&) = delete;
  VoucherWriting& operator=(const VoucherWriting&) = delete;
};

// What a live VoucherWriting of this connection found of the voucher, for
// its line writers: the months it checked and the accounts the writers have
// found on file (which they may add to). Null when no VoucherWriting of the
// book holds the voucher in that month (an empty period: in any month), or
// outside a transaction.
struct CheckedVoucher {
  const db::Connection* c = nullptr;
  VoucherBook book = VoucherBook::AP;
  QString voucher;
  QStringList periods;
  QStringList accounts;
};
CheckedVoucher* checkedVoucher(const db::Connection& c, VoucherBook book, const QString& voucher,
                               const QString& period);

}  // namespace orv::database
