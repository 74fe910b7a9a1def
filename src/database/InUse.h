#pragma once
#include <QList>
#include <QString>

#include "platform/db/Connection.h"

namespace orv::database {

// One place where a code of some kind can be used: a column of a table, or
// only the rows of it that a fixed condition of our own picks (SQL text
// written here, never a value). The table may carry a sibling prefix
// ("BUILD_FILE.tbCoBank").
struct UsePlace {
  UsePlace() = default;
  UsePlace(const char* source_, const char* table_, const char* column_, const char* condition_ = "")
      : source(QString::fromLatin1(source_)),
        table(QString::fromLatin1(table_)),
        column(QString::fromLatin1(column_)),
        condition(QString::fromLatin1(condition_)) {}

  QString source;     // what the place is, for the user: "AP voucher lines"
  QString table;
  QString column;
  QString condition;  // "" or e.g. "Code IN ('DISCHARGECODE')"
};

// Every place one kind of code (account, GL group, cost center, period) is
// used: the one list that the kind's use check reads, so that a new table
// holding the code is added in one place. A list names itself by its kind;
// tests walk the places of a kind through named().
class UseList {
 public:
  // Registers the list under its kind (defined once, at namespace scope).
  UseList(QString kind, QList<UsePlace> places);
  UseList(const UseList&) = delete;
  UseList& operator=(const UseList&) = delete;

  const QString& kind() const { return kind_; }
  const QList<UsePlace>& places() const { return places_; }

  // The places that hold the code (trimmed at both ends, compared as the
  // columns compare: without regard to case), one row each: Source and
  // Uses ("TABLE.Column"), in the list's order. No row: the code is free.
  // An empty code is used nowhere. One statement, so a caller inside a
  // transaction sees one state of the database.
  db::Recordset find(db::Connection& c, const QString& code) const;

  // The list registered for a kind; nullptr when none.
  static const UseList* named(const QString& kind);

 private:
  QString kind_;
  QList<UsePlace> places_;
};

}  // namespace orv::database
