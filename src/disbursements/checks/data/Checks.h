#pragma once
// A check's state after issue, read under its row's lock.
#include <QDate>
#include <QList>
#include <QString>

#include "platform/db/Connection.h"

namespace orv::database {

// What decides what may still happen to an issued check.
struct CheckState {
  bool exists = false;
  qint64 checkID = 0;
  QString cvNo;
  QString checkNo;  // as stored
  int bankID = 0;
  bool cancelled = false;
  bool posted = false;
  QString transfer;  // "A": handed to the cashier
  QDate orDate;      // the release date of its official receipt
  QDate cleared;     // Null: outstanding
  QDate adjusted;    // the void or stale date
  QString batch;     // the adjusting JV batch or AP voucher
  QString adjustBook;
  bool isAdjusted() const { return adjusted.isValid() || !batch.trimmed().isEmpty(); }
};

// Reads the check's state. Inside a transaction it first locks the check's
// row (PostgreSQL: SELECT … FOR UPDATE; SQLite's write transaction already
// holds the database), so that nobody releases, cancels or adjusts it until
// the caller commits.
CheckState lockCheck(db::Connection& c, qint64 checkID);

// The document that adjusted the check as the clerk knows it: a JV batch by
// its printed number, a payables voucher by its number.
QString adjustingDocument(db::Connection& c, const CheckState& s);

// Why the check may not be cancelled as a spoiled check (missing, already
// cancelled, posted or its CV posted, handed over, received, released,
// cleared, voided or staled), or empty when it may. The closed month and a
// change by another user are the save's to tell.
QString checkCancelRefusal(db::Connection& c, qint64 checkID);

// Why the JV batch may not stand as the void of the check dated `voidDate`,
// or empty when it may: it must be live, adjust no other check, not be
// cleared by the bank, be dated in the month of the void on or after the
// check's date, in a month that has its period and is open, and its lines
// on the check's bank account must debit the check's amount net (what the
// batch must keep while the check stands voided by it). Reads only.
QString voidBatchRefusal(db::Connection& c, qint64 checkID, const QString& batch, const QDate& voidDate);

// The cashier's receipt of the bank's checks on the date: the marks of the
// bank's checks received that day are cleared, then each ticked check of
// the bank is marked (Transfer 'A', Date_Transfer the date). Run inside the
// caller's transaction; the bank's row is locked first.
void saveCheckReceipt(db::Connection& c, int bankID, const QDate& date, const QList<qint64>& ticked);

// The six-month mark of a stale check on the server's day `today`: the
// same day six months earlier, a day the month lacks carried into the next
// month (31 Aug 2023 gives 3 Mar 2023, 31 Aug 2024 gives 2 Mar 2024).
QDate staleLimit(const QDate& today);
// A check dated on or before the mark is stale; one without a date never.
bool isStaleCheck(const QDate& checkDate, const QDate& today);

// Registers the procedures of the checks after issue.
void registerCheckProcedures();

}  // namespace orv::database
