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
// used: the one list that the kind's use check reads. Each data library adds
// the places of its own tables (contribute), the application core those of
// its tables and of the tables whose subsystems keep no data library yet
// (CoreUsePlaces.cpp); a new table holding a code joins its owner's
// contribution, and the kind's delete then respects it. Tests walk the
// places of a kind through named().
class UseList {
 public:
  explicit UseList(QString kind) : kind_(std::move(kind)) {}

  const QString& kind() const { return kind_; }
  const QList<UsePlace>& places() const { return places_; }

  // The places that hold the code (trimmed at both ends, compared as the
  // columns compare: without regard to case), one row each: Source and
  // Uses ("TABLE.Column"), in the list's order. No row: the code is free.
  // An empty code is used nowhere. One statement, so a caller inside a
  // transaction sees one state of the database; there (a delete's check)
  // the code's master row is locked first (lockForDelete).
  db::Recordset find(db::Connection& c, const QString& code) const;

  // Adds places to a kind's list (at start-up); a place whose names are not
  // plain names is refused.
  static void contribute(const QString& kind, const QList<UsePlace>& places);
  // The list of a kind; nullptr when nothing contributed to it.
  static const UseList* named(const QString& kind);
  // The list of a kind, empty when nothing contributed to it.
  static const UseList& of(const QString& kind);

 private:
  QString kind_;
  QList<UsePlace> places_;
};

namespace detail {
// The application core's places (CoreUsePlaces.cpp).
void contributeCoreUsePlaces();
}  // namespace detail

}  // namespace orv::database
