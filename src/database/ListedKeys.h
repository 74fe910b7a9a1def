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

// Locks the rows of <table> whose <keyColumn> is listed, in key order
// (PostgreSQL; SQLite's write transaction runs alone), so that two users
// changing overlapping lists take turns instead of deadlocking. Runs inside
// the caller's transaction.
void lockHeaders(db::Connection& c, const QString& table, const QString& keyColumn, const QString& list);

// "UPDATE <table> SET <set> … WHERE <where>" over the listed keys; returns
// the rows changed. setValues bind the SET's placeholders, whereValues the
// WHERE's. On PostgreSQL the list is joined as a table of distinct keys: the
// planner then hashes it or probes the key, and never compares every row
// with every key (as it does for "IN (…)" when its statistics say no row
// matches <where>, which they do right after a month was posted whole).
int updateListed(db::Connection& c, const QString& table, const QString& keyColumn, const QString& set,
                 const QString& where, const QVariantList& setValues, const QString& list,
                 const QVariantList& whereValues);

}  // namespace orv::database
