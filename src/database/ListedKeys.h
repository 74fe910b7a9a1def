#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "platform/db/Connection.h"

namespace orv::database {

// Statements over a list of document keys the user ticked (batches, check
// vouchers): the keys travel as one JSON array bound as a single parameter,
// so that one statement serves any number of them. Keys are codes and
// compare as code columns do, without regard to case. Table and key column
// names come from the caller's code, never from input.

// The keys as a compact JSON array of strings.
QString jsonList(const QStringList& keys);

// "<column> IN (…)" over the JSON array bound at that place.
QString keyIn(db::Connection& c, const QString& column);

// Locks the rows of <table> whose <keyColumn> (a code column) is listed, in
// key order (PostgreSQL; SQLite's write transaction runs alone), so that two
// users changing overlapping lists take turns instead of deadlocking. Runs
// inside the caller's transaction. Returns the places (ctid) of the locked
// rows as a PostgreSQL array text, empty when none was locked or on SQLite;
// they stay valid until the transaction ends.
QString lockHeaders(db::Connection& c, const QString& table, const QString& keyColumn, const QString& list);

// "UPDATE <table> SET <set> … WHERE <where>" over the listed keys; returns
// the rows changed. setValues bind the SET's placeholders, whereValues the
// WHERE's. On PostgreSQL the list is joined as a table of distinct keys: the
// planner then hashes it or probes the key, and never compares every row
// with every key (as it does for "IN (…)" when its statistics say no row
// matches <where>, which they do right after a month was posted whole).
int updateListed(db::Connection& c, const QString& table, const QString& keyColumn, const QString& set,
                 const QString& where, const QVariantList& setValues, const QString& list,
                 const QVariantList& whereValues);

// Posting and unposting of ticked document headers (AP vouchers, check
// vouchers): one transaction a run, the listed rows of <table> locked in key
// order, then one UPDATE over them all, so a failure changes none.
//  - Post sets Posted, PostedBy (the user) and PostedDate (the server's
//    clock) of the listed rows neither posted nor cancelled: one posted
//    meanwhile keeps its first poster, one cancelled meanwhile stays
//    unposted.
//  - Unpost clears Posted of the listed rows still posted, uncancelled, in
//    the period, keeping PostedBy and PostedDate; the book's month must still
//    be open, tested again under its lock (else monthClosed, nothing done).
// Both add one to RowVersion of every row they change.
struct ListedPostingResult {
  int changed = 0;           // rows posted or unposted by this run
  bool monthClosed = false;  // unpost only: nothing done
};
// A posting run names three steps (WorkSteps) for the window's progress:
// waiting for the listed documents (the month's lock and the rows' locks),
// marking them, and the commit; the first two may stop the run.
void postingStep(const char* procedure, int index, bool post);
inline constexpr int kPostingSteps = 3;

ListedPostingResult postListed(db::Connection& c, const QString& table, const QString& keyColumn,
                               const QStringList& keys, const QString& user);
ListedPostingResult unpostListed(db::Connection& c, const QString& table, const QString& keyColumn,
                                 const QString& book, const QStringList& keys, const QString& period);

}  // namespace orv::database
