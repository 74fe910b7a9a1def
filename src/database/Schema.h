#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/db/Connection.h"

namespace orv::schema {

// Logical column types, mapped once per engine.
enum class Type { Code, Text, Period, Money, Rate4, Rate6, Date, DateTime, Int, Flag, Real, Identity };

struct Column {
  QString name;
  Type type = Type::Text;
  int width = 0;  // informative only: the program cuts values, the engine does not
  bool notNull = false;
  std::optional<QString> defaultSql;  // an SQL literal: '', 0, '0'
  // The kind of code the column holds when a use list must name it
  // ("account"): the tag "@account" of its declaration. No SQL follows from it.
  QString holds{};
};

struct Index {
  QString name;
  QStringList columns;
  bool unique = false;
  QString where;  // partial index condition, or empty
  // Serves Dialect::startsWith on its one column: on SQLite a plain index of
  // the NOCASE column, on PostgreSQL a text_pattern_ops index of the column's
  // folded text, lower(col::text).
  bool prefix = false;
  // Keeps its columns' case-blind order as bytes: on PostgreSQL an index of
  // each column's folded text, lower(col::text) COLLATE "C", with the
  // columns themselves included (so counts over it read the index only);
  // on SQLite the plain index of the NOCASE columns, which sort so.
  bool folded = false;
  // Keys the last column by its length first, then by itself: the highest
  // all-digit value of each length is then one probe of the index, since
  // digits of one length sort as their numbers do.
  bool byLength = false;
  // Expressions keyed before the columns, written for both engines.
  QStringList leading{};
  // Orders the last column, a number kept as text, by its value: an index of
  // the other columns, then valueOrderKeys() of the last, over the rows
  // where it holds digits only (digitsOnly()). Its last entry for the
  // leading columns is their highest number.
  bool byValue = false;
  // Made on that engine only, when set: the other reads well without it.
  std::optional<db::Engine> onlyOn{};
  bool madeOn(db::Engine e) const { return !onlyOn || *onlyOn == e; }
};

// The rows whose column holds a number of digits only ('' and any other
// character left out), in an engine's terms.
QString digitsOnly(const QString& column, db::Engine e);
// The keys that order such a number by value, most significant first: the
// count of its significant digits, those digits, then the text as stored.
QStringList valueOrderKeys(const QString& column);

struct Table {
  QString database;  // "" for ACCOUNTING, else a sibling ("PASSWORD" …)
  QString name;
  QList<Column> columns;
  QStringList primaryKey;
  QList<Index> indexes;
  QStringList checks;

  QString qualified() const { return database.isEmpty() ? name : database + u'.' + name; }
  const Column* column(const QString& name) const;
};

// A view. Where the SQL differs by engine, postgresSql holds PostgreSQL's.
// SQLite cannot keep a view in one file that reads another attached file:
// crossDatabase views are created as temporary views on every open there.
struct View {
  QString database;
  QString name;
  QString sql;
  QString postgresSql;
  bool crossDatabase = false;
};

// Declares a table in the notation of the data dictionary. Columns, one per
// line: "Name type[(width)][!][=default]", with type one of code, text,
// period, year, money, rate4, rate6, date, datetime, int, flag, real,
// identity; "!" is NOT NULL; a trailing "@kind" tags a column that holds a
// code of that kind (Column::holds: "@account" for an account code, which
// the account use list must then name); "--" starts a comment. Keys, one per line:
// "PK(a, b)", "UK(a, b) [where …]", "IX(a, b) [where …]", "CHECK(expr)",
// "PX(a)" (the prefix search index of one text column, see Index::prefix).
// The name may carry a sibling database: "PASSWORD.tbPasswordMain".
Table table(const QString& qualifiedName, const char* columns, const char* keys = "");

// One ordered, versioned change of the schema.
struct Step {
  int version = 0;
  QString title;
  QList<Table> tables;
  QList<View> views;
  QList<QPair<QString, Column>> addColumns;  // (qualified table, column)
  QList<QPair<QString, Index>> addIndexes;    // (qualified table, index)
  QList<QPair<QString, QString>> dropIndexes;  // (qualified table, index name), before the additions
  // (qualified table, its new primary key columns), after the drops and
  // before the additions. PostgreSQL swaps the constraint; SQLite, which
  // cannot change a table's key in place, builds the table again as the
  // earlier steps declare it with the new key, copies its rows and makes
  // its indexes again, inside the step's transaction.
  QList<QPair<QString, QStringList>> primaryKeys;
  std::function<void(db::Connection&)> apply;  // data or engine-specific work, after the rest
};

// The prefix search index of a column of a table declared in an earlier step,
// for Step::addIndexes:  s.addIndexes << prefixIndex("APVENDOR", "Company");
QPair<QString, Index> prefixIndex(const QString& qualifiedTable, const QString& column);

// The steps one part of the program contributes: the folder that owns them
// ("database", "masters/calendar", …), the block of versions reserved for its
// later steps (docs/schema-versions.md) and the steps themselves. The steps
// of the first release, versions 1 to kLastSharedVersion, keep their numbers
// whichever folder holds them; every later step lies in its owner's block.
inline constexpr int kLastSharedVersion = 136;
struct Contribution {
  QString owner;
  int first = 0;
  int last = 0;
  QList<Step> steps;
};

// All contributions' steps ordered by version. Refuses (AppError) two
// contributions whose blocks overlap, two steps of one version, and a later
// step outside its owner's block.
QList<Step> orderedSteps(const QList<Contribution>& contributions);

// Adds a data library's steps to the program's (at start-up, before the
// first database opens). The application core's own steps are always there.
void addSteps(Contribution contribution);

// Every step of the program, ordered by version.
const QList<Step>& steps();
int latestVersion(const QList<Step>& all = steps());

// The highest version a database records (0 for an empty database).
int currentVersion(db::Connection& c);

// Runs every given step the database has not had, in the order of their
// versions, each in its own transaction. Each block of versions grows on
// its own, so a step may come after a database already holds higher ones:
// the database records every step it ran (SchemaStep), not only the last.
// A database that only records its highest version (written before steps
// were recorded one by one) counts as having had every step up to it.
// A database with a step the program does not know, or above its last, is
// refused as newer.
void upgrade(db::Connection& c, const QList<Step>& all = steps());

// Creates the temporary cross-database views SQLite needs on each open.
void createSessionViews(db::Connection& c, const QList<Step>& all = steps());

// The tables and views the steps declare, as they stand after the last step.
struct Model {
  QList<Table> tables;
  QList<View> views;
};
Model declaredModel(const QList<Step>& all = steps());

// The DDL of one table (CREATE TABLE and its indexes) for an engine.
QStringList createTableSql(const Table& t, db::Engine e);
QString columnSql(const Column& c, db::Engine e);
QString createIndexSql(const Table& t, const Index& ix, db::Engine e);
QString indexName(const Table& t, const Index& ix);

}  // namespace orv::schema
