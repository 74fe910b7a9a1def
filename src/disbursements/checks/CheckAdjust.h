#pragma once
// Taking an outstanding check off the books: voiding it (a JV batch that
// reverses its check voucher's lines, or an existing batch linked to it) or
// staling it (a new payables voucher that debits the bank and credits the
// staled-checks account), and taking the void or stale back. Each is one transaction: the check locked, the
// document written through the books' own save, then the check marked
// adjusted by it (sp_PostStaledCheck). Nothing here shows anything.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "books/journal/data/JournalSave.h"
#include "platform/db/Connection.h"

namespace orv::disbursements {

// A refusal the user is told about; nothing was written, no number taken.
struct CheckAdjustRefusal {
  QString text;
};

// The lines that reverse the check voucher's journal: its lines with a
// credit first, then the others, each group by line number from the last,
// debit and credit exchanged.
QList<database::BatchLine> voidLines(db::Connection& c, const QString& cvNo);

struct VoidEntry {
  qint64 checkID = 0;
  QDate date;          // the JV's date, the adjustment's date
  QString particular;  // a new batch's particulars
  QString userCode;
  QString linkBatch;   // an existing JV batch to link; empty: a new batch
};

struct StaleEntry {
  qint64 checkID = 0;
  QDate date;  // the voucher's date, the adjustment's date
  QString particular;
  QString vendorID;  // the payee owed again
  QString userCode;
};

struct AdjustedCheck {
  QString document;  // the JV batch or the payables voucher
  QString printed;   // its printed number
  QStringList told;  // the saved bank reconciliations it put out of date (bank::recon::outOfDate)
};

// Voids the check: a new batch of type "SC" (the reversal, recomputed from
// the stored check voucher) or the linked batch, which must be one that may
// stand as the check's void (database::voidBatchRefusal). Refused for a
// missing, cancelled, cleared or adjusted check, a check without check
// voucher lines, lines that do not balance, a date before the check's and a
// closed JV month.
AdjustedCheck voidCheck(db::Connection& c, const VoidEntry& entry);

// Stales the check: a new payables voucher to the payee for the check's
// amount. Refused as a void, and for a bank without a cash account, no
// staled-checks account, no payee, and a closed AP month.
AdjustedCheck staleCheck(db::Connection& c, const StaleEntry& entry);

struct TakeBackEntry {
  qint64 checkID = 0;
  QString document;  // the document the clerk saw it adjusted by; empty: any
  QString userCode;
};

struct TakenBack {
  QString book;      // "JV": a void, "AP": a stale
  QString document;  // the batch or voucher cancelled
  QString shown;     // as the clerk knows it
  QStringList told;  // the saved bank reconciliations it put out of date
};

// Takes the check's void or stale back in one transaction: the check is
// outstanding again as before (released or not), and the batch that voided
// it (made by the void or linked to it) or the voucher that staled it is
// cancelled by its own book, the void's payment links with it. Refused when
// the check is no longer adjusted by the document the clerk saw, is
// cleared, the document is posted or in a closed month, a voucher the check
// paid was paid again or cancelled since the void opened it, or the staling
// voucher is paid.
TakenBack takeBackAdjustment(db::Connection& c, const TakeBackEntry& entry);

// What a take-back of the check would cancel, as the clerk knows it, read
// without a lock for the question asked first: book "JV" (a void) or "AP"
// (a stale) and the document shown; an empty book when the check is not
// adjusted.
TakenBack adjustmentOf(db::Connection& c, qint64 checkID);

}  // namespace orv::disbursements
