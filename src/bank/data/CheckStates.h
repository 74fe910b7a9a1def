#pragma once
// What the books outside the bank must know of its checks: when a check
// counts as released, and which checks a document took off the books.
//
// - A check is released once its official receipt (CheckOR) is dated. A
//   manual check, written outside the program and entered without a check
//   voucher, has no receipt: it counts as released from the start. The
//   clearing and the check reports both read this rule.
// - A voided check stands voided by its JV batch (CHECKS.Batch, AdjustBook
//   "JV"), a staled one by its payables voucher (AdjustBook "AP"). The
//   reconciliation leaves out both the check and that document's lines on
//   the check's account, so while the check stands adjusted the document can
//   neither be cancelled nor book another amount on that account, nor move
//   out of the month of the void or stale. The way back is the checks' own:
//   "Unvoid Checks" takes the void or stale back and cancels the document.
#include <QDate>
#include <QList>
#include <QString>

#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"

namespace orv::bank {

// A condition on the CHECKS row under the alias `k`: the check is released.
// With `byDay` only a receipt dated by a day counts, the day being the next
// value bound after the condition's place in the statement.
QString checkReleasedSql(const QString& k, bool byDay = false);

// A live check that a document voided or staled.
struct AdjustedByDocument {
  QString checkNo;
  QString bank;     // the bank's name
  QString account;  // the account it was drawn on (CHECKS.GLBank)
  Currency amount;
  QDate adjusted;   // the day of the void or stale
  QDate checkDate;
  QString cvNo;     // the check voucher it was written on
};

// The live checks the document adjusted in its book ("JV": voided by the
// batch, "AP": staled by the voucher), by number.
QList<AdjustedByDocument> checksAdjustedBy(db::Connection& c, const QString& book, const QString& document);

// The refusal of cancelling the document while a check stands adjusted by
// it ("Batch 8 cannot be cancelled: it voided check 104807 of BDO."); empty
// when none does. `shown` is the document as the clerk knows it.
QString adjustedCheckCancelRefusal(db::Connection& c, const QString& book, const QString& document,
                                   const QString& shown);

// The refusal of saving the document with lines (account, debit − credit)
// that no longer debit each check it adjusted by the check's amount on the
// check's account, or dated `date` out of the month of the void or stale or
// before the check's date (adjustingDateRefusal); empty when it may be saved.
struct AccountAmount {
  QString account;
  Currency net;  // debit − credit
};
QString adjustedCheckSaveRefusal(db::Connection& c, const QString& book, const QString& document,
                                 const QString& shown, const QList<AccountAmount>& lines, const QDate& date);

// The refusal of saving again a JV batch a check stands voided by when its
// lines no longer reverse the check voucher's lines on its other accounts
// (the payables, the taxes, the expenses): "Batch 8 cannot be saved: it
// voided check 104807 of BDO, so its lines on 2010 must still credit
// 5,000.00, as the check voucher debited it."; empty when they do.
QString voidBatchSidesRefusal(db::Connection& c, const QString& batch, const QString& shown,
                              const QList<AccountAmount>& lines);

// The one date rule of a document that voids or stales a check: it is dated
// in the month of the void or stale (`adjusted`), on or after the check's
// date. The end of the refusal's text ("…, so it must stay dated in June
// 2026, on or after the check's date 06/01/2026."), empty when the date
// keeps it.
QString adjustingDateRefusal(const QDate& date, const QDate& adjusted, const QDate& checkDate);

}  // namespace orv::bank
