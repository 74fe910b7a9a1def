#pragma once
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "platform/db/Params.h"
#include "platform/db/Recordset.h"

namespace orv::db {

class Connection;
class Dialect;

// A SELECT that ends with its ORDER BY (and has no LIMIT), read a page at a
// time: the first rows, then the rows after the last one shown, and the count
// of them all.
//
// The next page is read by key: the statement's own condition gains "not
// before the last row shown" in the order's keys, so a page costs what its
// rows cost wherever the list stands. The keys need not be unique: the rows
// shown whose keys may equal the last row's (compared without regard to case,
// so that a case-blind column's equal values count) are read again and each
// dropped once, so rows of equal keys across a page boundary are neither lost
// nor listed twice, in whatever order the engine returns them. Null keys sort
// where each engine puts them (first on SQLite, last on PostgreSQL, for an
// ascending key), or where NULLS FIRST / LAST says.
//
// A key that names a column of the select list (by its alias, by the same
// expression, or by its position: ORDER BY 2) is read from that column;
// any other key is listed after the statement's columns, and the rows carry
// its value past the fields the first page names. A statement read so must
// be one SELECT [DISTINCT] … FROM … [WHERE …] ORDER BY …; any other (GROUP
// BY, a UNION, WITH, a window function in the list, a value bound in the
// ORDER BY, a key of a DISTINCT list that is no listed column) is read by
// OFFSET instead, as correct while nobody changes the rows. Values are bound
// by position only.
class Pages {
 public:
  // The pages of a statement and its bound values; nothing when it does not
  // end with its ORDER BY, already has a LIMIT or binds values by name.
  // A count statement, when given (one row of one number, with its own
  // values), counts the rows instead of a COUNT over the statement: the
  // caller's cheaper way to the same number.
  static std::optional<Pages> of(const QString& sql, const Params& params, const Dialect& dialect,
                                 const QString& countSql = QString(), const Params& countParams = Params());

  bool keyed() const { return !keys_.isEmpty(); }
  // The number of rows of the statement (one COUNT over it, or the count
  // statement given).
  qint64 count(Connection& c) const;
  // The first rows, at most `rows` of them (named as the statement names
  // its columns).
  Recordset first(Connection& c, int rows) const;
  // About `rows` rows following the rows shown so far (the statement's rows
  // in its order, as this class read them); none past the last.
  QVector<Row> after(Connection& c, const QVector<Row>& shown, int rows) const;

  // The statement of the next page after a row (its keys' values) and the
  // number of rows that statement reads; for tests and plans.
  struct Statement {
    QString sql;
    Params params;
  };
  Statement afterStatement(const Row& last, int rows) const;

 private:
  struct Key {
    QString expr;    // as the WHERE clause can name it
    int column = 0;  // where the row holds its value
    bool descending = false;
    bool nullsFirst = false;
  };
  QString sql_;        // the whole statement, with the added key columns
  QString count_;
  Params countParams_;
  int visible_ = -1;   // the columns the statement lists when keys were added
  QString beforeOrder_;  // the statement up to its ORDER BY, with "(" after WHERE when it has one
  bool hasWhere_ = false;
  QString orderBy_;    // " ORDER BY …"
  Params params_;
  QVector<Key> keys_;
  QString condition(const Row& last, Params& params) const;
  bool mayEqual(const Row& a, const Row& b) const;
};

}  // namespace orv::db
