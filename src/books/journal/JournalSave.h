#pragma once
#include <QDate>
#include <QList>
#include <QString>

#include "books/journal/data/JournalSave.h"
#include "platform/db/Connection.h"

// Saving, cancelling and deleting a journal batch: one transaction each, on
// the connection given (the entry form passes the program's; the tests also
// another user's). Nothing here shows anything.
namespace orv::books::journal {

// A refusal the user is told about: nothing was written, no number taken.
struct BatchRefusal {
  QString text;
};

// What the entry form holds of a batch.
struct BatchEntry {
  QString book;        // "JV", "AR" or "CR"
  QString batch;       // empty for a new batch
  QString display;     // the number the user sees (the printed one in JV)
  qint64 rowVersion = 0;  // the header's version when it was opened
  QDate batchDate;
  QString batchType;   // JV: "JV" or "YE"; the other books store their code
  QString particular;
  QString userCode;
  // The JV printed number as loaded (empty: a new one is drawn).
  QString printed, year, month, series;
  QList<database::BatchLine> lines;
};

struct SavedBatch {
  QString batch;
  QString printed, year, month, series;  // JV only
};

// "Batch X was changed by another user. Close it and open it again."
QString changedByAnotherUser(const QString& display);

// Saves the batch in one transaction: locks the header of an edited batch
// and refuses it when another user saved, posted, cancelled or deleted it
// since it was opened (rowVersion); refuses a closed month; draws a new
// batch's number (and a JV batch's printed number when it has none); writes
// the lines, payables links and daily lines, then the header with the
// stored lines' sums and in the JV book the printed number. Refusals raise
// BatchRefusal; failures AppError. Either way nothing stays written.
SavedBatch saveBatch(db::Connection& c, const BatchEntry& entry);

// Cancels (JV) or deletes (AR, CR) a stored batch in one transaction, with
// its payables links and own voucher. Refused as saveBatch for a batch
// changed meanwhile, and while another document pays the batch's voucher.
void removeBatch(db::Connection& c, const BatchEntry& entry);

// Whether the JV batch's payables links include an application to payables
// vouchers (rows of line 0), which a save of its lines replaces.
bool hasApplication(db::Connection& c, const QString& batch);

// The question a save of a stored JV batch asks first, saying what the save
// does to its application to payables vouchers; empty when it has none. A
// batch that voided a check keeps its application (what the void takes back
// of the check's payments): the question says so, naming the check.
QString applicationQuestion(db::Connection& c, const QString& batch);

// The header's version now; -1 when the batch is not on file, cancelled
// or posted.
qint64 currentVersion(db::Connection& c, const QString& book, const QString& batch);

}  // namespace orv::books::journal
