#pragma once
#include <QDate>
#include <QString>
#include <QVariant>

#include "database/ProcedureSupport.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"

// The journal books' batches as their procedures see them, and the reading
// of the arguments those procedures share.
namespace orv::database {

// One journal book: its code ("JV", "AR", "CR") and its tables. Table names
// come only from this fixed map, never from text a caller sends.
struct JournalBook {
  const char* code;
  const char* header;  // JV, AR, CRB
  const char* detail;  // JVDT, ARDT, CRBDT
  const char* daily;   // the daily lines (AR, CR); "" for JV
  QString Code() const { return QString::fromLatin1(code); }
  QString Header() const { return QString::fromLatin1(header); }
  QString Detail() const { return QString::fromLatin1(detail); }
  QString Daily() const { return QString::fromLatin1(daily); }
};
// By book code, without regard to case or blanks ("CRB" is the CR book);
// nullptr for any other text.
const JournalBook* journalBook(const QString& code);

// A batch header as stored.
struct BatchState {
  bool exists = false;
  QString batch;  // as stored
  QString period;
  QDate batchDate;
  bool posted = false;
  bool cancelled = false;
  qint64 rowVersion = 0;  // raised by every save of the header
  // For the registered removals (addBatchRemoval): the clerk who cancels
  // or deletes the batch, as the removal's call names them ('' none).
  QString removedBy;
};
// Reads a batch header. Inside a transaction on PostgreSQL it first locks
// the row (SELECT … FOR UPDATE, its own statement), so that nobody saves,
// cancels, deletes, posts or applies the batch until the caller commits;
// SQLite's write transaction already holds the database.
BatchState lockBatch(db::Connection& c, const JournalBook& book, const QString& batch);

// What another subsystem keeps of its own batches in a book, taken away with
// a batch's cancel (JV) or delete (AR, CR): each removal registered is
// called inside that transaction once the batch is locked and the journal's
// own refusals have passed, before the journal writes anything. It answers
// a refusal ('' for none), having written nothing, or takes away what it
// keeps of the batch and answers ''; one that finds a refusal only after
// writing (the upload's, booking later batches again) throws it, and the
// removal's transaction takes its writes back.
using BatchRemoval = QString (*)(db::Connection& c, const JournalBook& book, const BatchState& batch);
// Registers one under a name (registered again, it replaces the first).
void addBatchRemoval(const QString& name, BatchRemoval removal);

// What another subsystem locks before a batch of a book is cancelled or
// deleted, ahead of the batch itself, so that its own writers, which take
// that lock before they lock a batch, and the removal take turns without
// waiting on each other. Each registered is called with the batch's number
// (not yet locked, perhaps not on file); it takes its lock or does nothing.
using BatchRemovalLock = void (*)(db::Connection& c, const JournalBook& book, const QString& batch);
void addBatchRemovalLock(BatchRemovalLock lock);
// Calls every lock registered (the book window's and the procedures'
// removals call it first in their transaction).
void lockForBatchRemoval(db::Connection& c, const JournalBook& book, const QString& batch);

// A batch's own payables voucher: the book code followed by the number.
inline QString ownVoucher(const JournalBook& book, const QString& batch) { return book.Code() + batch.trimmed(); }

// Arguments as the callers send them: a Currency, a number, or text
// ("0.00"); a QDate, QDateTime or date text; Null or empty is zero / none.
// Anything else is refused.
Currency moneyArg(const char* procedure, const QVariant& v);
QDate dateArg(const char* procedure, const QVariant& v);

}  // namespace orv::database
