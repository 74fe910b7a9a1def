#pragma once
#include <QString>
#include <QStringList>

#include "platform/db/Connection.h"

namespace orv::books::journal {

// What the batch list and the posting checklist read and write of the open
// book's batch headers. The header table comes from a fixed map of the book
// codes, never from text: "AR" → AR, "CR" → CRB, any other code → JV.
QString headerTable(const QString& book);

// Which batches a list shows:
//  - Pending: the batch list's unposted batches of the book's own batch
//    types (JV and YE in the journal-voucher book, the book code in the
//    others), uncancelled;
//  - ToPost: every unposted batch of the book, whatever its type;
//  - ToUnpost: the posted batches of one period.
// Cancelled journal vouchers are never listed.
enum class BatchListKind { Pending, ToPost, ToUnpost };

// At most this many batches are listed, the oldest by batch date and batch
// number.
constexpr int kListedBatches = 5000;

// The list's statement: columns Batch, BatchDate, Particular, DisplayBatch
// (the printed number of a journal voucher when it has one, else the batch
// number), oldest first. Its parameters, in order: the book code (Pending,
// AR and CR only), the period (ToUnpost).
struct BatchListQuery {
  QString sql;
  db::Params params;
};
BatchListQuery batchListQuery(const QString& book, BatchListKind kind, const QString& period = QString());

// Posting and unposting of ticked batches: one transaction, each batch's
// header row locked (PostgreSQL; SQLite's write transaction runs alone) in
// batch order, then one UPDATE over all of them.
//  - Post sets Posted, PostedBy (the user) and PostedDate (the server's
//    clock) of the unposted ones; a batch another user posted meanwhile
//    keeps its poster and time, one cancelled or deleted meanwhile stays
//    as it is.
//  - Unpost clears Posted of the batches still posted in the period and
//    keeps PostedBy and PostedDate. The period's month must still be open
//    in the book: the closing of the month and the unposting take turns.
// Both add one to the RowVersion of every batch they change, so that a
// batch entry opened before sees the batch as changed.
struct PostingResult {
  int changed = 0;           // batches posted or unposted
  bool monthClosed = false;  // unpost only: nothing done
};
PostingResult postBatches(db::Connection& c, const QString& book, const QStringList& batches, const QString& user);
PostingResult unpostBatches(db::Connection& c, const QString& book, const QStringList& batches,
                            const QString& period);

}  // namespace orv::books::journal
