#pragma once
#include <QDate>
#include <QList>
#include <QString>

#include "hospital/upload/UploadPosting.h"
#include "platform/runtime/Currency.h"

// The cashiers' bank deposit of a day: the slips that took the cash to the
// banks and, for each cash-on-hand point, how much of its cash went. Saving
// replaces the date's slips and lines in the billing database and posts
// the date's deposit into the cash receipts book (upload kind 12), all in
// one transaction. Nothing here shows anything.
namespace orv::hospital::upload {

// A slip as the deposit window holds it; `row` is its grid row (its order).
struct DepositSlipEntry {
  QString slip;            // its number; '' for a slip not saved yet
  QString bank;            // the bank's code, '' on a row without a bank
  QString reference;
  QDate collectionDate;    // invalid: collected today
  Currency amount;
  int row = 0;
};

// A cash-on-hand line as the window shows it; ending = beginning +
// collection - deposited. The save takes only its point, collection date and
// deposit: the beginning and collection it books are computed again from
// the saved lines and the receipts under the save's lock.
struct DepositCashEntry {
  QString cohId;           // '' on a blank row
  QDate collectionDate;    // invalid: collected today
  Currency beginning, collection, deposited;
};

struct DepositEntry {
  QDate date;
  QString user;  // the employee code
  QList<DepositSlipEntry> slips;
  QList<DepositCashEntry> cash;
};

// "Deposited Amount is not equal with declared Cash On Hand."
extern const QString kDepositNotBalanced;

// The rows a save keeps: slips with a bank and an amount above zero, lines
// with a COH ID.
bool savedSlip(const DepositSlipEntry& s);
bool savedCash(const DepositCashEntry& h);
// Their totals, as the save compares them.
Currency depositedBySlips(const DepositEntry& e);
Currency depositedFromCash(const DepositEntry& e);

// Saves the deposit: the totals over the rows it keeps must agree; the
// date's slips and lines are replaced (spCash_Update_DepositSlip_Batch,
// spCash_Update_DepositCOH_Batch), then the date is posted as kind 12
// (postUploadDay: extracted, mode ''). A date without slips saves its lines
// and posts no batch (the day is logged). A refusal (UploadRefusal: an
// amount past the money limit or with more than two decimals, a text that
// cannot be stored, each naming its slip or line; the totals, a posted day,
// a closed month, a bank without its account, a point neither on file nor a
// cashier of the date, a point deposited beyond the cash it holds, a line
// the procedures refuse) or a failure
// (AppError) writes nothing.
PostedDay saveDeposit(db::Connection& c, const DepositEntry& e);

}  // namespace orv::hospital::upload
