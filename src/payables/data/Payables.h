#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"

namespace orv::database {

// The document that holds a paid voucher, as a refusal names it. Kind
// "CD" for a check voucher, "DM" for a debit memo, else the paying batch's
// book ("JV", "AR", "CR"); the number as the clerk sees it (a JV batch's
// printed number). Empty when nothing pays the voucher.
struct PayingDocument {
  QString kind;
  QString number;
};

// What holds the voucher: of the live documents whose links to it do not
// cancel out, a check voucher first, then a debit memo, a JV batch, an AR or
// CR batch (a check voucher whose check was voided, and the batch that
// voided it, last), the lowest number of its kind.
PayingDocument payingDocument(db::Connection& c, const QString& voucher);

// What decides whether a payables voucher may still change.
struct VoucherState {
  bool exists = false;
  QString voucher;  // as stored
  QString period;
  bool cancelled = false;
  bool posted = false;
  bool fromRR = false;
  bool others = false;
  Currency paid;  // sp_GetAPVPaid
  PayingDocument payer;  // read with paid, when it is not zero
  qint64 rowVersion = 0;  // raised by every sp_Update_AP
  // A fee voucher's kind (PFVoucher.VoucherType: "PF", "RF", "PE"); empty
  // for any other voucher.
  QString feeKind;
};

// Reads a voucher's state. Inside a transaction it first locks the
// voucher's AP row (PostgreSQL: SELECT … FOR UPDATE; SQLite's write
// transaction already holds the database), so that nobody pays, posts,
// cancels or changes it until the caller commits. Every writer of a
// voucher's payments takes the same lock.
VoucherState lockVoucher(db::Connection& c, const QString& voucher);
// The same lock and state without the amount paid (which sums the
// voucher's payments): for writers that only need the header.
VoucherState lockVoucherHeader(db::Connection& c, const QString& voucher);

// Locks the rows of the payable items a document pays (AP vouchers, then
// registry vouchers), in the order of their numbers, so that two saves paying
// the same items never wait on each other crosswise. PostgreSQL, inside a
// transaction: one statement a table; SQLite's write transaction already
// holds the database. The numbers are compared without regard to case.
void lockVouchersInOrder(db::Connection& c, const QStringList& vouchers);

// One journal line of a voucher as its approval saw it.
struct ApprovedLine {
  QString code, dept;
  Currency debit, credit;
};
// What an approval for payment vouches for: the payee, the amount and the
// journal lines (in any order). A change of any of them needs a new
// approval before a check pays the voucher.
QString approvedTerms(const QString& vendorID, Currency amount, const QList<ApprovedLine>& lines);

// A stored voucher's approval and the terms it was given on.
struct VoucherApproval {
  bool approved = false;
  QDateTime date;
  QString by;
  QString terms;  // approvedTerms of the stored voucher; empty when unapproved
};
VoucherApproval readVoucherApproval(db::Connection& c, const QString& voucher);
// For a save that read `before` under its lock and has now written the
// voucher: an approval whose terms the save changed is taken away (the
// voucher waits for approval again). True when it was.
bool clearChangedApproval(db::Connection& c, const QString& voucher, const VoucherApproval& before);

// What another subsystem keeps on a voucher (a fee voucher's fees), checked
// when the voucher is approved for payment. A registered hold runs inside
// that transaction before the voucher's lock (the other subsystem's own
// locks, in the order its saves take them, then the voucher's); a
// registered check runs once the voucher is locked and its own refusals
// have passed, writes nothing and answers a refusal ('' for none).
// Registered again under a name, the later replaces the first.
using VoucherHold = void (*)(db::Connection& c, const QString& voucher);
using VoucherCheck = QString (*)(db::Connection& c, const VoucherState& voucher);
void addApprovalCheck(const QString& name, VoucherHold hold, VoucherCheck check);
// Runs the registered holds of an approval (before the voucher's lock).
void holdForApproval(db::Connection& c, const QString& voucher);
// The first refusal of the registered approval checks; '' for none.
QString approvalRefusal(db::Connection& c, const VoucherState& voucher);

// A fee voucher cannot be reversed by an adjusting batch: its fees (its
// receipts, its readers' fees) would stay paid on it while the batch books
// them back as owed. The refusal names the cancel that returns them; ''
// for any other voucher.
QString feeVoucherAdjustmentRefusal(const VoucherState& voucher);

}  // namespace orv::database
