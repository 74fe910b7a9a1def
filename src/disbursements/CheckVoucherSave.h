#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

#include "disbursements/CheckVouchers.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"

// Saving and loading a check voucher: one transaction each, on the
// connection given (the entry form passes the program's; the tests also
// another user's). Nothing here shows anything: a refusal is thrown for the
// caller to tell.
namespace orv::disbursements {

// A refusal the user is told about: nothing was written, no number taken.
// `notice` marks the ones told as information rather than as a warning.
struct CheckVoucherRefusal {
  QString text;
  bool notice = false;
};

// A payable item the voucher pays (an amount of zero pays nothing).
struct CheckVoucherPayment {
  QString apVoucher;
  Currency amount;
  QString account;  // the item's payables account
};

// One journal line; a line without an account and amounts is skipped.
struct CheckVoucherLine {
  QString code;
  QString dept;
  QString description;
  Currency debit;
  Currency credit;
};

// One withholding row; its ROWID is its place in the entry (rows without
// amounts are skipped and leave a gap).
struct CheckVoucherWTax {
  qint16 rowId = 0;
  QString taxCode;
  QString description;  // as loaded; not saved
  Currency gross;
  Currency vatRate;  // percent
  Currency vat;
  Currency rate;  // percent withheld
  Currency withheld;
};

// What the entry form holds of a check voucher.
struct CheckVoucherEntry {
  QString cvNo;           // the stored number; empty for a new voucher
  QString typedCVNo;      // a new voucher's number typed by the clerk (manual CV numbers); empty: drawn
  qint64 rowVersion = 0;  // the header's version when it was loaded
  // The printed number as loaded (empty: one is drawn).
  QString printed, year, month, series;
  QDate cvDate;
  QString vendorID;
  QString payee;
  QString particular;
  Currency amount;
  qint16 apType = 0;
  bool variousDr = false;
  QString userCode;
  // The bank and its check; bankID 0: no check.
  qint16 bankID = 0;
  QString bankAccount;  // the bank's cash account, credited by the bank line
  qint64 checkID = 0;   // the stored check when one was loaded
  bool datedCheck = true;  // false: an undated, unnumbered check
  QString checkNo;
  QDate checkDate;  // none: undated
  QString checkPayee;
  Currency checkAmount;
  QList<CheckVoucherPayment> payments;
  QList<CheckVoucherLine> lines;  // the journal, the bank line last
  QList<CheckVoucherWTax> wtax;
};

struct SavedCheckVoucher {
  QString cvNo;
  QString printed, year, month, series;
  // What the clerk is told: the printed number, else the CV number.
  QString shown() const { return printed.trimmed().isEmpty() ? cvNo : printed; }
};

// Saves the check voucher in one transaction. First the locks, in one
// order for every save: the counters, the bank, the stored voucher (an
// edit: refused when another user changed it since it was loaded, or it may
// no longer change), the vouchers paid in voucher order. A new voucher then
// draws its CV and printed numbers (a typed CV number that is taken is
// refused, never replaced); an edited one keeps its printed number, one
// without gets one. The check number is tested again against the bank's
// uncancelled checks. Then the header, its printed number, the payments,
// the journal lines, the check and the withholding replace what was stored,
// and for a new voucher the counters move forward. What was written must
// balance, and the bank line equal the voucher and check amounts. Refusals
// raise CheckVoucherRefusal, failures AppError; either way nothing stays
// written and no number is used up.
SavedCheckVoucher saveCheckVoucher(db::Connection& c, const CheckVoucherEntry& entry);

// A stored check voucher as loadCheckVoucher reads it: the entry, its
// header, its lines as the queries give them, and why it may no longer
// change (empty when it may): "Posted", "Cancelled", "Check released",
// "Check cleared", "Check voided or staled", "Month closed".
struct LoadedCheckVoucher {
  CheckVoucherEntry entry;
  clsCDB header;
  QList<clsCDBDT> details;
  QString readOnlyReason;
};

// Reads a voucher in one transaction; none when it is not on file. Its check
// is its uncancelled one (none when it has only cancelled checks: a new one
// may be written).
std::optional<LoadedCheckVoucher> loadCheckVoucher(db::Connection& c, const QString& cvNo);

// The refusal of a debit memo's number where a check voucher is meant, or
// empty for a check voucher's number.
QString notACheckVoucherMessage(const QString& cvNo);
// The message of a typed CV number that is taken, or empty when it is free.
QString takenCVNumberMessage(db::Connection& c, const QString& cvNo);
// The message of a check number an uncancelled check of the bank carries
// (other than `exceptCheckID`), or empty when it is free.
QString usedCheckNumberMessage(db::Connection& c, qint16 bankID, const QString& checkNo, qint64 exceptCheckID = 0);

// The demo's check voucher paying part of the vouchers-payable header
// VP-0001 (a step of the demo hospital).
void fillDemoFeesCheck(db::Connection& c, const QDate& today);

}  // namespace orv::disbursements
