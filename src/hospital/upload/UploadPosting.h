#pragma once
#include <QDate>
#include <QString>
#include <QVariantList>

#include "hospital/upload/data/UploadKinds.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"

// Taking a day of one upload kind into its book: the upload window's
// Retrieve Data and Post to Book, its day-by-day runs and the cash
// deposit's save all go through here. Nothing here shows anything.
namespace orv::hospital::upload {

// A refusal the user is told about; nothing of the day was written.
struct UploadRefusal {
  QString text;
};

// The arguments of a kind's upload call for a day, as the kinds table
// gives them (the AR and cash receipts closing accounts from the settings
// globals), followed by the user who retrieves.
QVariantList uploadCallArgs(const database::UploadKind& k, const QDate& day, const QString& mode, const QString& user);

// Runs the kind's upload call for the day: the day's lines replace the
// kind's staged rows (one transaction of its own, or a savepoint of the
// caller's). Refusals raise UploadRefusal; failures AppError.
void extractUploadDay(db::Connection& c, int kind, const QDate& day, const QString& mode, const QString& user);

// The kind's missing-code check as the window runs it: one row per code of
// its staged lines without an account link (Description, Code, …).
db::Recordset missingCodes(db::Connection& c, int kind, const QDate& day);

// Whether the kind's day is posted in its book (Posted set on its live batch).
bool isPosted(db::Connection& c, int kind, const QDate& day);

// What the window tells about a retrieved day, beside its lines. Each is ""
// when there is nothing to tell.
//
// The day is uploaded under a kind that stages some of the same rows (1
// and 19, 4 and 20, 8 beside 13 and 14): the posting's refusal, "Data for
// 2 Dec 2026 is already uploaded as Daily Charges.".
QString uploadedAsPair(db::Connection& c, int kind, const QDate& day);
// The month of the day is closed in the kind's book: the posting's refusal,
// "The AR book is closed for December 2026 (202612).".
QString closedMonth(db::Connection& c, int kind, const QDate& day);
// The codes a check found: "2 codes have no account: Check missing GL codes
// lists them.".
QString missingCodesNote(const db::Recordset& missing);
// The daily charges' lines the retrieval left out or booked by a guess:
// "3 charges have no net amount and are left out; 2 charges of patients
// not on file are booked as in-patient.". Kinds 1 and 19 only.
QString chargeNotes(db::Connection& c, int kind, const QDate& day);
// A day whose debits and credits differ to the centavo cannot be posted:
// "Debits and credits differ by 500.00.", and for the discharges, whose
// incomplete bills are listed, "…: Check for incomplete data... lists the
// patients whose bills do not add up.". "" when they agree.
QString differenceNote(int kind, const Currency& difference);

// "Files were successfully saved." with the book and batch the day went
// to: "… Posted to the AR book as batch 3, dated 2 Dec 2026.".
QString savedMessage(int kind, const QDate& day, const QString& batch);

struct UploadDay {
  int kind = 0;
  QDate date;
  QString mode;     // "1" from the window, "" from a deposit
  QString user;     // the employee code
  bool extract = false;  // run the upload call first (day-by-day runs, deposits)
};

struct PostedDay {
  QString batch;       // '' when the day had no line: no batch, logged all the same
  bool isNew = false;  // a new batch (else the day's unposted one replaced)
  QString printed;     // a JV batch's printed number
};

// Posts one day in one transaction, under the lock of the kind's staged
// rows: the posted test; with `extract`, the upload call; the kind's check
// (refused naming the first code missing); sp_Export_ARCR, which makes
// sp_ExportReport's checks first; a new JV batch's printed number; the upload log. A
// refusal (UploadRefusal) or failure (AppError) leaves nothing of it:
// no batch, line, mark, log entry or moved counter.
PostedDay postUploadDay(db::Connection& c, const UploadDay& day);

}  // namespace orv::hospital::upload
