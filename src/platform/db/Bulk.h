#pragma once
// Writing and checking many rows in few statements: what a save that writes
// a document's lines uses, so that its cost does not grow by a round trip a
// line. Both run inside the caller's transaction (or each as one statement
// outside one).
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace orv::db {

class Connection;

// Inserts rows into a table, a hundred rows to a statement: for 250 rows,
// three statements. Each row holds one value for each column, in the
// columns' order; values are bound as parameters (on PostgreSQL, from eight
// rows on, a thousand rows to a statement as one bound JSON text, read into
// the table's row type; columns named plainly). No rows, no statement.
// A failing statement raises the engine's error and, since a hundred rows
// go in together, the caller checks each row before it writes them.
void insertRows(Connection& c, const QString& table, const QStringList& columns, const QList<QVariantList>& rows);

// Updates rows found by their key: each row holds the key columns' values
// then the set columns', in those orders. On PostgreSQL, from eight rows, a
// thousand rows to a statement as one bound JSON text read into the table's
// row type (UPDATE … FROM; columns named plainly); otherwise one prepared
// statement run a row. A key that finds no row changes nothing: the caller
// has read and checked (and on PostgreSQL locked) the rows it updates.
void updateRows(Connection& c, const QString& table, const QStringList& keys, const QStringList& columns,
                const QList<QVariantList>& rows);

// The values among `values` that a case-blind code column of a table holds
// (SQLite NOCASE, PostgreSQL citext), each as given, matched as the column
// compares: one statement whatever the number of values, none for no
// values. For the checks a save makes once per distinct code.
QSet<QString> existingValues(Connection& c, const QString& table, const QString& column, const QStringList& values);

// A list of values as one bound parameter, to stand on the right side of a
// condition on an indexed code column ("t.Code " + valuesInSql(c)), which
// then compares as it always does (SQLite NOCASE; on PostgreSQL the values
// are citext) and looks each value up in its index (PostgreSQL: = ANY of the
// values as an array, which its planner never turns into a scan of the
// whole table).
QVariant valuesParam(const QStringList& values);
QString valuesInSql(const Connection& c);

}  // namespace orv::db
