// The schema as the engine built it, compared with what the schema steps
// declare; one row through every table; the views; the demo hospital's
// master data.
#include <QRegularExpression>
#include <QtTest>

#include "TestDb.h"
#include "TestMain.h"
#include "database/Schema.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Currency.h"

using orv::AppError;
using orv::Currency;
using orv::db::Params;
using orv::test::TestDatabase;
namespace schema = orv::schema;
namespace db = orv::db;

namespace {

// ------------------------------------------------------------ the catalog

struct ActualColumn {
  QString name;
  QString type;  // SQLite's declared type, PostgreSQL's udt name
  bool notNull = false;
  QString defaultSql;  // normalised: casts and outer parentheses dropped
  bool identity = false;
};

// One index as the catalog shows it. The members are filled by position where the PostgreSQL rows
// are read, so their order here is part of that code. A key that is an expression stands in
// columns as an empty name on SQLite and as the expression's text on PostgreSQL.
struct ActualIndex {
  QString name;
  QStringList columns;
  bool unique = false;
  bool partial = false;
};

// The engine's side of the comparison in differences(). The primary key is held in key order,
// which need not be the order of the columns: a table with the columns K, D, N may have the key D,
// N, K.
struct ActualTable {
  QList<ActualColumn> columns;
  QStringList primaryKey;
  QList<ActualIndex> indexes;  // other than the primary key's
};

// Brings a default from either catalog to the bare SQL that the steps declare. The cast at the end
// goes first, then the outer parentheses: '0'::citext becomes '0', and (0)::bigint becomes (0) and
// then 0. The pattern takes lower-case letters and spaces, so a cast to a type with a digit in its
// name stays.
QString normalisedDefault(QString d) {
  static const QRegularExpression cast(QStringLiteral("::[a-z ]+$"));
  d = d.trimmed().remove(cast);
  while (d.startsWith(u'(') && d.endsWith(u')')) d = d.mid(1, d.size() - 2).trimmed();
  return d;
}

// The name under which the engine's catalog files a declared table's database: INVENTORY stays
// INVENTORY on SQLite and is inventory on PostgreSQL, where the catalog queries compare it with
// regard to case. A table with no database belongs to main or public. The same string is the key
// of declaredBySchema, so both sides of that test must take it from here.
QString schemaOf(const schema::Table& t, db::Engine e) {
  if (e == db::Engine::SQLite) return t.database.isEmpty() ? QStringLiteral("main") : t.database;
  return t.database.isEmpty() ? QStringLiteral("public") : t.database.toLower();
}

// Reads what the engine's own catalog says about one table.
ActualTable readTable(db::Connection& c, const QString& schemaName, const QString& table) {
  ActualTable out;
  if (!c.isPostgres()) {
    // Position in the key and column name. The columns arrive in table order, so the key is
    // gathered here and put in order after the loop.
    QList<QPair<int, QString>> pk;
    auto cols = c.OpenRecordset(QStringLiteral("SELECT * FROM pragma_table_info(?, ?) ORDER BY cid"),
                                Params{table, schemaName});
    for (; !cols.Eof(); cols.MoveNext()) {
      ActualColumn col;
      col.name = cols.Text(1);
      col.type = cols.Text(2).toUpper();
      col.notNull = cols.Int(3) != 0;
      col.defaultSql = normalisedDefault(cols.Text(4));
      // The place in the key counts from 1, and 0 means the column is not part of it.
      if (cols.Int(5) > 0) pk << qMakePair(int(cols.Int(5)), col.name);
      out.columns << col;
    }
    // Pairs sort by their first member, the place in the key. For the key D, N, K on the columns
    // K, D, N the list arrives as (3, K), (1, D), (2, N) and leaves as D, N, K.
    std::sort(pk.begin(), pk.end());
    for (const auto& p : pk) out.primaryKey << p.second;
    // An identity is the row id numbered by AUTOINCREMENT, which only the
    // table's own text shows. (The schema name is one of the fixed siblings.)
    const QString createSql =
        c.Scalar(QStringLiteral("SELECT sql FROM %1.sqlite_master WHERE type = 'table' AND name = ?").arg(schemaName),
                 Params{table}).toString();
    // SQLite allows AUTOINCREMENT on a single INTEGER primary key column and nowhere else, so with
    // one key column the word in the table's text can mean that column alone.
    if (pk.size() == 1 && createSql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive))
      for (ActualColumn& col : out.columns)
        if (col.name == pk[0].second && col.type == QLatin1String("INTEGER")) col.identity = true;
    auto ixs = c.OpenRecordset(QStringLiteral("SELECT name, \"unique\", origin, partial FROM pragma_index_list(?, ?)"),
                               Params{table, schemaName});
    for (; !ixs.Eof(); ixs.MoveNext()) {
      // The index SQLite makes by itself for a primary key has the origin pk. The key is already
      // known from the columns, and leaving this index in would show it as one that nobody
      // declared.
      if (ixs.Text(2) == QLatin1String("pk")) continue;
      ActualIndex ix;
      ix.name = ixs.Text(0);
      ix.unique = ixs.Int(1) != 0;
      ix.partial = ixs.Int(3) != 0;
      // Key columns in index order. An expression has no column name here, and its empty entry
      // must be kept: indexKeys() puts an empty name in the same place, so the number and the
      // order of the keys are still compared.
      auto info = c.OpenRecordset(QStringLiteral("SELECT name FROM pragma_index_info(?, ?) ORDER BY seqno"),
                                  Params{ix.name, schemaName});
      for (; !info.Eof(); info.MoveNext()) ix.columns << info.Text(0);
      out.indexes << ix;
    }
    return out;
  }
  // PostgreSQL folds unquoted names to lower case when it creates a table, so the declared name is
  // lowered in the query; the schema name comes already lowered from schemaOf(). The type is taken
  // from udt_name because data_type says just USER-DEFINED for an extension's type such as citext.
  auto cols = c.OpenRecordset(QStringLiteral("SELECT column_name, udt_name, is_nullable, column_default, is_identity "
                                             "FROM information_schema.columns WHERE table_schema = ? AND table_name = "
                                             "lower(?) ORDER BY ordinal_position"),
                              Params{schemaName, table});
  for (; !cols.Eof(); cols.MoveNext()) {
    ActualColumn col;
    col.name = cols.Text(0);
    col.type = cols.Text(1).toUpper();
    // The catalog answers in words, YES or NO, and asks the opposite question: NO to nullable is
    // NOT NULL.
    col.notNull = cols.Text(2) == QLatin1String("NO");
    col.defaultSql = normalisedDefault(cols.Text(3));
    col.identity = cols.Text(4) == QLatin1String("YES");
    out.columns << col;
  }
  // The keys are asked for one at a time by their ordinal, not by attnum, because indkey holds 0
  // for an expression. It also lists the included columns after the keys, so those come out at the
  // end, where indexKeys() expects them for a folded index.
  auto ixs = c.OpenRecordset(QStringLiteral(
                                 "SELECT i.relname AS ixname, x.indisunique AS isunique, x.indisprimary AS isprimary, "
                                 "  x.indpred IS NOT NULL AS ispartial, "
                                 "  array_to_string(ARRAY(SELECT pg_get_indexdef(x.indexrelid, k.ord::int, true) "
                                 "    FROM unnest(x.indkey) WITH ORDINALITY AS k(attnum, ord) ORDER BY k.ord), ',') AS cols "
                                 "FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid "
                                 "JOIN pg_class t ON t.oid = x.indrelid JOIN pg_namespace n ON n.oid = t.relnamespace "
                                 "WHERE n.nspname = ? AND t.relname = lower(?) ORDER BY i.relname"),
                             Params{schemaName, table});
  for (; !ixs.Eof(); ixs.MoveNext()) {
    // An expression with a comma of its own is cut in two here, as ltrim(no::text, '0'::text) is
    // after no::text. Nothing is lost: differences() joins the parts with the same comma before it
    // compares them. A primary key has plain column names, so its parts are whole.
    const QStringList columns = ixs.Text("cols").split(u',');
    if (ixs.Bool("isprimary")) {
      out.primaryKey = columns;
      continue;
    }
    out.indexes << ActualIndex{ixs.Text("ixname"), columns, ixs.Bool("isunique"), ixs.Bool("ispartial")};
  }
  return out;
}

// The tables that really exist in one schema, for finding those that no step declares. Views are
// left out by their type, and SQLite's own tables, such as the one that keeps the AUTOINCREMENT
// counters, by their name. Names come back in lower case, as declaredBySchema holds them.
QStringList actualTables(db::Connection& c, const QString& schemaName) {
  QStringList names;
  auto rs = c.isPostgres()
                ? c.OpenRecordset(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = "
                                                 "? AND table_type = 'BASE TABLE'"),
                                  Params{schemaName})
                : c.OpenRecordset(QStringLiteral("SELECT name FROM pragma_table_list WHERE schema = ? AND type = "
                                                 "'table' AND name NOT LIKE 'sqlite%'"),
                                  Params{schemaName});
  for (; !rs.Eof(); rs.MoveNext()) names << rs.Text(0).toLower();
  return names;
}

// The column type that the catalog must show for a logical type, in upper case as readTable()
// leaves it. Amounts, rates, counts, flags and identities are all INTEGER on SQLite, so the type
// cannot tell an identity there and differences() checks that flag by itself.
QString expectedType(schema::Type t, db::Engine e) {
  using T = schema::Type;
  if (e == db::Engine::SQLite) {
    switch (t) {
      case T::Money: case T::Rate4: case T::Rate6: case T::Int: case T::Flag: case T::Identity:
        return QStringLiteral("INTEGER");
      case T::Real:
        return QStringLiteral("REAL");
      default:
        return QStringLiteral("TEXT");
    }
  }
  switch (t) {
    case T::Code: case T::Text: case T::Period: return QStringLiteral("CITEXT");
    case T::Money: case T::Rate4: case T::Rate6: case T::Int: case T::Identity: return QStringLiteral("INT8");
    case T::Flag: return QStringLiteral("INT2");
    case T::Real: return QStringLiteral("FLOAT8");
    case T::Date: return QStringLiteral("DATE");
    case T::DateTime: return QStringLiteral("TIMESTAMP");
  }
  // Reached for a value that has no case above. An empty type equals nothing the catalog reports,
  // so such a column shows up as a difference.
  return {};
}

// SQLite keeps names in the case they were declared in and PostgreSQL reports them in lower case,
// so both sides are lowered before names are compared.
QStringList lowered(const QStringList& l) {
  QStringList out;
  for (const QString& s : l) out << s.toLower();
  return out;
}

// The keys of a declared index as the engine's catalog shows them: a prefix
// index is an index of the folded text on PostgreSQL.
QString indexKeys(const schema::Index& ix, db::Engine e) {
  // A prefix index has one key, its first column: PX(Name) must show as lower(name::text). SQLite
  // indexes the column itself, so there the index runs on to the last line of this function and
  // shows as name.
  if (ix.prefix && e == db::Engine::PostgreSQL)
    return QStringLiteral("lower(%1::text)").arg(ix.columns.value(0).toLower());
  // The folded keys come first and the plain columns after them: for the columns A and B the text
  // is lower(a::text),lower(b::text),a,b. On SQLite such an index is described by the branches
  // below.
  if (ix.folded && e == db::Engine::PostgreSQL) {
    QStringList keys;
    for (const QString& col : lowered(ix.columns)) keys << QStringLiteral("lower(%1::text)").arg(col);
    return (keys + lowered(ix.columns)).join(u',');  // the included columns follow
  }
  // The last column holds the number and the ones before it lead the index. The number sorts by
  // its length without leading zeros, then by those digits, then as written: 007 has the keys 1, 7
  // and 007. For the columns Period and No, SQLite must show period,,,no with two unnamed keys in
  // the middle. The index needs at least one column, as the last is taken off the list.
  if (ix.byValue) {  // the number's value keys are expressions, which SQLite's catalog leaves unnamed
    QStringList keys = lowered(ix.columns);
    const QString number = keys.takeLast();
    if (e == db::Engine::PostgreSQL)
      keys << QStringLiteral("length(ltrim(%1::text, '0'::text))").arg(number)
           << QStringLiteral("ltrim(%1::text, '0'::text)").arg(number);
    else
      keys << QString() << QString();
    return (keys << number).join(u',');
  }
  // Two additions to a plain index, alone or together: expressions in front of the columns, and
  // the length of the last column just ahead of that column.
  if (ix.byLength || !ix.leading.isEmpty()) {
    // SQLite's catalog names no column for an expression key; PostgreSQL
    // shows the expression over the text of its citext columns.
    const bool pg = e == db::Engine::PostgreSQL;
    // Rewrites one declared expression the way PostgreSQL prints it: length(CVNo) becomes
    // length(cvno::text). The rewriting adds the cast to the word that follows an opening
    // parenthesis, so an expression of another shape needs its own case here before a step may
    // declare it.
    auto expression = [pg](const QString& sql) {
      if (!pg) return QString();
      // A column cast to text shows as the cast alone.
      const QRegularExpressionMatch cast =
          QRegularExpression(QStringLiteral("^cast\\((\\w+) as text\\)$")).match(sql.toLower());
      // A bare cast is no function call, and PostgreSQL prints it in parentheses of its own:
      // cast(Code as text) shows as (code::text).
      if (cast.hasMatch()) return QStringLiteral("(%1::text)").arg(cast.captured(1));
      return sql.toLower().replace(QRegularExpression(QStringLiteral("\\((\\w+)")), QStringLiteral("(\\1::text"));
    };
    QStringList keys;
    for (const QString& sql : ix.leading) keys << expression(sql);
    QStringList cols = lowered(ix.columns);
    // Inserting at size - 1 puts the length before the last column. With cast(Bank as text) in
    // front and the columns A and B, PostgreSQL must show (bank::text),a,length(b::text),b and
    // SQLite must show ,a,,b.
    if (ix.byLength) cols.insert(cols.size() - 1, expression(QStringLiteral("length(%1)").arg(cols.last())));
    return (keys + cols).join(u',');
  }
  return lowered(ix.columns).join(u',');
}

// Every difference between the declared table and the engine's, one line each.
QStringList differences(const schema::Table& t, const ActualTable& a, db::Engine e) {
  QStringList out;
  const QString where = t.qualified();
  QStringList actualNames;
  // Stays in step with a.columns, because a position found in this list is used as the index
  // there.
  for (const ActualColumn& col : a.columns) actualNames << col.name.toLower();
  for (const schema::Column& want : t.columns) {
    const int i = actualNames.indexOf(want.name.toLower());
    if (i < 0) {
      out << QStringLiteral("%1.%2 missing").arg(where, want.name);
      // Nothing else can be said of a column that is not there, and the index -1 must not reach
      // the list below.
      continue;
    }
    const ActualColumn& have = a.columns[i];
    if (have.type != expectedType(want.type, e))
      out << QStringLiteral("%1.%2 is %3, not %4").arg(where, want.name, have.type, expectedType(want.type, e));
    // Checked both ways: an identity that was built as a plain number, and a plain number that was
    // built as an identity.
    if (have.identity != (want.type == schema::Type::Identity))
      out << QStringLiteral("%1.%2 identity differs").arg(where, want.name);
    // The engines describe the rest of an identity differently. PostgreSQL reports it as NOT NULL,
    // while SQLite reports its row id as nullable unless the declaration says otherwise, so
    // neither that flag nor the default is compared.
    if (want.type == schema::Type::Identity) continue;
    if (have.notNull != want.notNull) out << QStringLiteral("%1.%2 NOT NULL differs").arg(where, want.name);
    // A column declared without a default must have none in the catalog. Qt holds a null string
    // equal to an empty one, so either form of none will do; a default of empty text is still told
    // apart, as its SQL is a pair of quotes.
    if (have.defaultSql != want.defaultSql.value_or(QString()))
      out << QStringLiteral("%1.%2 default is [%3], not [%4]").arg(where, want.name, have.defaultSql,
                                                                  want.defaultSql.value_or(QString()));
  }
  // The other direction: the loop above started from the declared columns and cannot see one that
  // the engine has in addition.
  for (const QString& name : actualNames)
    if (!t.column(name)) out << QStringLiteral("%1.%2 not declared").arg(where, name);
  // Compared as lists, so the same columns in another order are a difference too.
  if (lowered(a.primaryKey) != lowered(t.primaryKey))
    out << QStringLiteral("%1 primary key (%2), not (%3)").arg(where, a.primaryKey.join(u','), t.primaryKey.join(u','));
  // Every index becomes one line of text, and the two sorted lists are compared whole, which
  // catches a missing, an additional and a changed index alike. On PostgreSQL the line of a prefix
  // index reads px_pickname_name IX(lower(name::text)). An index by value counts as partial even
  // when its declaration has no condition, and one that is not made on this engine is not
  // expected.
  QStringList wanted, had;
  for (const schema::Index& ix : t.indexes)
    if (ix.madeOn(e))
      wanted << QStringLiteral("%1 %2(%3)%4").arg(ix.name.toLower(), ix.unique ? QStringLiteral("UK") : QStringLiteral("IX"),
                                                indexKeys(ix, e),
                                                ix.where.isEmpty() && !ix.byValue ? QString() : QStringLiteral(" partial"));
  for (const ActualIndex& ix : a.indexes)
    had << QStringLiteral("%1 %2(%3)%4").arg(ix.name.toLower(), ix.unique ? QStringLiteral("UK") : QStringLiteral("IX"),
                                             lowered(ix.columns).join(u','),
                                             ix.partial ? QStringLiteral(" partial") : QString());
  wanted.sort();
  had.sort();
  if (wanted != had)
    out << QStringLiteral("%1 indexes [%2], not [%3]").arg(where, had.join(QStringLiteral("; ")),
                                                          wanted.join(QStringLiteral("; ")));
  return out;
}

// ------------------------------------------------------ one row per table

bool inCheck(const schema::Table& t, const QString& column) {
  // A plain search of the text, so a column whose name is part of a longer name in a check counts
  // as checked too. That does no harm: the column just gets the tamer sample value.
  for (const QString& chk : t.checks)
    if (chk.contains(column, Qt::CaseInsensitive)) return true;
  return false;
}

// ASCII letters swapped, so that a case-insensitive match is needed.
QString swappedCase(const QString& s) {
  // Ab-7x becomes aB-7X and Niño's becomes nIñO'S. Letters beyond ASCII keep their case because
  // SQLite's NOCASE folds the 26 ASCII letters alone, and the test asks for what both engines do.
  QString out = s;
  for (QChar& ch : out)
    if (ch.unicode() < 128) ch = ch.isUpper() ? ch.toLower() : ch.toUpper();
  return out;
}

// A value of each logical type that shows a lost digit, a cut at 32 bits, a
// lost time of day, a lost accent or a case change. Checked columns get a
// value their check accepts.
QVariant sampleValue(const schema::Table& t, const schema::Column& col) {
  using T = schema::Type;
  // Decides between two samples for codes and whole numbers. The tamer ones, 17 and 1, get past a
  // check for digits or for a small range, but they test less, so they are used just where a check
  // names the column.
  const bool checked = inCheck(t, col.name);
  switch (col.type) {
    case T::Code: return checked ? QStringLiteral("17") : QStringLiteral("Ab-7x");
    case T::Text: return QStringLiteral("Niño's Pharmacy, Sta. Cruz");
    case T::Period: return QStringLiteral("202603");
    // Negative, with four decimals. The column is a whole number on both engines, and with its
    // decimals the amount has 14 digits, far beyond 32 bits.
    case T::Money: return Params::money(Currency::parse(QStringLiteral("-1234567890.1234")));
    case T::Rate4: return qint64(125000);
    case T::Rate6: return qint64(120000);
    // Above 2147483647, the largest signed 32-bit number. Cut to 32 bits it would come back as
    // -1294967295.
    case T::Int: return checked ? qint64(1) : qint64(3000000001LL);
    case T::Flag: return 1;
    // One and a half has an exact binary form, so it can be compared as text after the trip.
    // roundTripFault() expects this very value and must change with it.
    case T::Real: return 1.5;
    case T::Date: return QDate(2026, 2, 28);
    case T::DateTime: return QDateTime(QDate(2026, 2, 28), QTime(13, 45, 30));
    // The engine numbers an identity itself. The caller leaves the column out of its INSERT, so no
    // value is needed.
    case T::Identity: return {};
  }
  return {};
}

// Reads one column back through the accessor for its type and compares it with the value sent,
// both as text. Returns an empty string when they agree, otherwise a line with both values. The
// recordset must stand on the row that was inserted.
QString roundTripFault(const db::Recordset& rs, const schema::Column& col, const QVariant& sent) {
  using T = schema::Type;
  QString got, want;
  switch (col.type) {
    case T::Code: case T::Text: case T::Period:
      got = rs.Text(col.name), want = sent.toString();
      break;
    case T::Money:
      got = rs.Money(col.name).toString(), want = sent.value<Currency>().toString();
      break;
    case T::Rate4: case T::Rate6: case T::Int: case T::Flag:
      got = QString::number(rs.Int(col.name)), want = QString::number(sent.toLongLong());
      break;
    case T::Real:
      got = rs.Text(col.name), want = QStringLiteral("1.5");
      break;
    case T::Date:
      got = rs.Date(col.name).toString(Qt::ISODate), want = sent.toDate().toString(Qt::ISODate);
      break;
    case T::DateTime:
      got = rs.DateTime(col.name).toString(Qt::ISODate), want = sent.toDateTime().toString(Qt::ISODate);
      break;
    case T::Identity:
      // No value was sent to compare with, so any number above 0 will do.
      return rs.Int(col.name) > 0 ? QString() : QStringLiteral("%1: no identity value").arg(col.name);
  }
  return got == want ? QString() : QStringLiteral("%1: sent %2, read %3").arg(col.name, want, got);
}

}  // namespace

// QtTest runs the private slots in the order they are declared; the one ending in _data supplies
// the rows for the test of the same name. Each test makes a TestDatabase of its own, so none
// depends on rows that another has left. The faults are mostly gathered in a list and checked at
// the end, so one run shows all of them.
class TestSchema : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void catalogMatchesDeclaredModel();
  void primaryKeyChangesInPlace();
  void everyTableRoundTripsOneRow();
  void keysRefuseWhatTheyMust_data();
  void keysRefuseWhatTheyMust();
  void viewsReadTheirTables();
  void demoMasterDataHangsTogether();
  void demoHospitalHasItsMasters();
};

// Compares in both directions: each declared table against the catalog, then the catalog's tables
// against the declared names. Views are checked for being there in the right schema, not for their
// text; viewsReadTheirTables() covers what they return.
void TestSchema::catalogMatchesDeclaredModel() {
  TestDatabase db(TestDatabase::Schema);
  const db::Engine e = db->engine();
  const schema::Model model = schema::declaredModel();
  QStringList faults;
  QHash<QString, QStringList> declaredBySchema;
  for (const schema::Table& t : model.tables) {
    const QString s = schemaOf(t, e);
    declaredBySchema[s] << t.name.toLower();
    if (!db->TableExists(t.qualified())) {
      faults << QStringLiteral("%1 missing").arg(t.qualified());
      // A missing table is one fault. Reading its catalog entry would add a line for each of its
      // columns.
      continue;
    }
    faults << differences(t, readTable(db.conn(), s, t.name), e);
  }
  // An empty Table stands for the main database. The siblings come from their own list and not
  // from the declared tables, so a stray table is found even in a sibling where nothing is
  // declared.
  QStringList schemas{schemaOf(schema::Table{}, e)};
  for (const QString& sibling : db::siblingDatabases()) {
    schema::Table t;
    t.database = sibling;
    schemas << schemaOf(t, e);
  }
  // schemaversion and schemastep are not part of the declared model and are let through in every
  // schema. A schema without declared tables gets an empty list from the hash, so whatever else is
  // found in it is a fault.
  for (const QString& s : schemas)
    for (const QString& name : actualTables(db.conn(), s))
      if (name != QLatin1String("schemaversion") && name != QLatin1String("schemastep") && !declaredBySchema[s].contains(name))
        faults << QStringLiteral("%1.%2 exists but is not declared").arg(s, name);

  for (const schema::View& v : model.views) {
    // In SQLite a view stored in one database file cannot refer to tables of another attached
    // file; only a view in temp can. Views over the siblings are therefore expected there, while
    // PostgreSQL keeps all of them in public.
    const QString viewSchema = e == db::Engine::PostgreSQL ? QStringLiteral("public")
                               : v.crossDatabase          ? QStringLiteral("temp")
                                                          : QStringLiteral("main");
    // PostgreSQL has the name in lower case. SQLite keeps it as written, and its catalog compares
    // it exactly, so there the view's declared spelling is tested too.
    const QString sql = e == db::Engine::PostgreSQL
                            ? QStringLiteral("SELECT count(*) FROM information_schema.views WHERE table_schema = ? AND "
                                             "table_name = lower(?)")
                            : QStringLiteral("SELECT count(*) FROM pragma_table_list WHERE schema = ? AND name = ? AND "
                                             "type = 'view'");
    if (db->Scalar(sql, Params{viewSchema, v.name}).toInt() != 1)
      faults << QStringLiteral("view %1 missing from %2").arg(v.name, viewSchema);
  }
  // The comparison below prints just two numbers, so the faults themselves are written out first,
  // one to a line; noquote keeps the line breaks from being escaped.
  if (!faults.isEmpty()) qWarning().noquote() << faults.join(u'\n');
  QCOMPARE(faults.size(), 0);
  // The data dictionary's count: 76 tables in ACCOUNTING, 38 in the
  // siblings, 6 views; and the invoice lines of the prepared VAT purchases
  // (tbVATPurchaseLines), the failed sign-in tries (SIGNINFAILURES) and the
  // ledger's balances by period (GLBalance), which the dictionary does not
  // list, and the ledger lines and bank transactions the banks read
  // (vwLedgerLines, vwBankTransactions, and their open items by clearing
  // row, vwBankClearingLines), the hospital upload's retrievals
  // (tbUploadRetrieval) and the bill parts of discharged patients
  // (BILLING.tbPatientBill), the doctors' fee vouchers' expense lines
  // (PFVoucherExpense), the cashiers' cash-on-hand points
  // (BILLING.tbCashOnHand), the readers' fees' charge lines kept with
  // the day that counted them (tbReadersFeeCharge) with the staged
  // readings and lines of a retrieved day (tbUploadReadersFee,
  // tbUploadReadersFeeCharge), the year-end closes and the changes since
  // (YearEndState) with the forwardings due again (YearForwardState), the
  // paid doctors' fees the hospital has changed since (PFFeeNotice), and
  // the account each revenue code of an uploaded batch was credited to
  // (tbUploadRevenueAccount), the account each stock issuance line of an
  // uploaded batch was debited to (tbUploadIssuanceAccount), the account
  // each company's share of an uploaded discharge was debited to
  // (tbUploadDischargeAccount, left empty once the open items of the
  // receivables the upload booked hold it, tbUploadOpenItem), and the
  // books' closed months (GLClosedMonth).
  QCOMPARE(model.tables.size(), 132);
  QCOMPARE(model.views.size(), 9);
}

// A step that gives a table a new key keeps its rows, its columns and its
// indexes, and leaves the catalog as the steps declare it, whether the
// database had rows under the old key or was made at once.
void TestSchema::primaryKeyChangesInPlace() {
  schema::Step one;
  one.version = 1;
  one.title = QStringLiteral("one");
  one.tables << schema::table(QStringLiteral("INVENTORY.TK"), "K code!\nD date!\nN int!\nV money!=0",
                              "PK(K, D, N)\nIX(K, V)");
  schema::Step two;
  two.version = 2;
  two.title = QStringLiteral("two");
  // W may be null and has no default, so rows written before this step must read null in it. The
  // sum further down relies on that.
  two.addColumns << qMakePair(QStringLiteral("INVENTORY.TK"), schema::Column{QStringLiteral("W"), schema::Type::Text, 0, false, {}});
  // The same three columns in another order. Rows that were unique under the old key are unique
  // under the new one, so no row can be refused when the key changes.
  two.primaryKeys << qMakePair(QStringLiteral("INVENTORY.TK"), QStringList{QStringLiteral("D"), QStringLiteral("N"), QStringLiteral("K")});
  const QList<schema::Step> steps{one, two};
  // The model adds up the steps without touching a database. These steps make a single table, so
  // it is the first in the list.
  const schema::Table declared = schema::declaredModel(steps).tables.value(0);
  QCOMPARE(declared.primaryKey, (QStringList{QStringLiteral("D"), QStringLiteral("N"), QStringLiteral("K")}));
  const QDate day(2026, 3, 1);

  // Two ways to the same schema: a database at step one that already holds rows, and an empty one
  // that takes both steps in a single upgrade.
  for (const bool withRows : {true, false}) {
    TestDatabase db(TestDatabase::Empty);
    if (withRows) {
      schema::upgrade(db.conn(), steps.mid(0, 1));
      const struct {
        const char* k;
        // Rows one and two differ in K alone, rows one and three in the day alone, so a new key
        // that dropped either column would find two rows equal.
        QDate d;
        int n, v;
      } rows[] = {{"a", day, 1, 5}, {"b", day, 1, 7}, {"a", day.addDays(1), 1, 9}};
      for (const auto& r : rows)
        db->Execute(QStringLiteral("INSERT INTO INVENTORY.TK (K, D, N, V) VALUES (?, ?, ?, ?)"),
                    Params{QString::fromLatin1(r.k), r.d, r.n, r.v});
    }
    // Given both steps in either case. A database that is already at version 1 has just the second
    // left to do.
    schema::upgrade(db.conn(), steps);
    const QStringList faults =
        differences(declared, readTable(db.conn(), schemaOf(declared, db->engine()), declared.name), db->engine());
    if (!faults.isEmpty()) qWarning().noquote() << faults.join(u'\n');
    QCOMPARE(faults.size(), 0);
    QCOMPARE(db->Scalar(QStringLiteral("SELECT count(*) FROM INVENTORY.TK")).toInt(), withRows ? 3 : 0);
    // 5 + 7 + 9 = 21. The sum shows that the amounts stayed with their rows, and the condition on
    // W that the added column is there and empty. Without rows SUM gives null, which COALESCE
    // turns into 0.
    QCOMPARE(db->Scalar(QStringLiteral("SELECT COALESCE(SUM(V), 0) FROM INVENTORY.TK WHERE W IS NULL")).toLongLong(),
             withRows ? 21LL : 0LL);
    // The new key still tells kinds apart blind to case.
    db->Execute(QStringLiteral("INSERT INTO INVENTORY.TK (K, D, N) VALUES ('c', ?, 1)"), Params{day});
    // With the same D and N, c and C are one key. If the change of key had lost the column's
    // blindness to case, this second row would be let in.
    QVERIFY_THROWS_EXCEPTION(
        AppError, db->Execute(QStringLiteral("INSERT INTO INVENTORY.TK (K, D, N) VALUES ('C', ?, 1)"), Params{day}));
  }
}

// Writes one row of sample values into each declared table, reads it back column by column, and
// finds it again by its codes and texts in the other case. A new table or column is covered as
// soon as a step declares it; what may be needed is a sample value that its check accepts.
void TestSchema::everyTableRoundTripsOneRow() {
  TestDatabase db(TestDatabase::Schema);
  QStringList faults;
  for (const schema::Table& t : schema::declaredModel().tables) {
    QStringList names, marks;
    Params values;
    QList<const schema::Column*> sent;
    for (const schema::Column& col : t.columns) {
      // Left out of the INSERT so that the engine gives the number; the row's identity is looked
      // at after the others.
      if (col.type == schema::Type::Identity) continue;
      names << col.name;
      marks << QStringLiteral("?");
      // names, marks, values and sent grow together, one entry for each column, and the same
      // position is used later to find a column's value.
      values.add(sampleValue(t, col));
      sent << &col;
    }
    try {
      // One transaction for a table, inside the try block. A table that fails leaves the block
      // before the next one begins, so its error does not spoil the others' statements.
      db::Transaction tx(db.conn());
      // SYS, for one, starts with a row and refuses a second. The read below also has no condition
      // and expects exactly one row.
      db->Execute(QStringLiteral("DELETE FROM %1").arg(t.qualified()));  // seeded rows
      db->Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(t.qualified(), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                  values);
      auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM %1").arg(t.qualified()));
      if (rs.RecordCount() != 1) faults << QStringLiteral("%1: %2 rows").arg(t.qualified()).arg(rs.RecordCount());
      for (int i = 0; i < sent.size(); ++i) {
        const QString fault = roundTripFault(rs, *sent[i], values.positional()[i]);
        if (!fault.isEmpty()) faults << t.qualified() + u' ' + fault;
        const schema::Type type = sent[i]->type;
        // Periods are digits and have no case, so they are left out along with the numbers and
        // dates.
        if (type != schema::Type::Code && type != schema::Type::Text) continue;
        // Codes and texts compare without regard to case on both engines.
        const QString other = swappedCase(values.positional()[i].toString());
        // The table holds one row, so 1 means that it was found by its text in the other case.
        if (db->Scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(t.qualified(), sent[i]->name),
                       Params{other}).toInt() != 1)
          faults << QStringLiteral("%1.%2 compares with regard to case").arg(t.qualified(), sent[i]->name);
      }
      for (const schema::Column& col : t.columns)
        if (col.type == schema::Type::Identity) {
          const QString fault = roundTripFault(rs, col, {});
          if (!fault.isEmpty()) faults << t.qualified() + u' ' + fault;
        }
      tx.commit();
    } catch (const AppError& err) {
      // A refused row, such as one whose sample value fails a check, becomes a line in the list
      // and the loop goes on with the next table.
      faults << QStringLiteral("%1: %2").arg(t.qualified(), err.description());
    }
  }
  if (!faults.isEmpty()) qWarning().noquote() << faults.join(u'\n');
  QCOMPARE(faults.size(), 0);
}

void TestSchema::keysRefuseWhatTheyMust_data() {
  QTest::addColumn<QStringList>("statements");
  QTest::addColumn<bool>("lastRefused");
  // The places are the check number, the bank and the cancelled flag. The numbers are filled in by
  // arg() calls in a chain, each taking the lowest place still open, so they must follow in that
  // order.
  const QString check = QStringLiteral("INSERT INTO CHECKS (CVNo, CheckNo, BankID, Cancelled) VALUES ('CV1', '%1', %2, %3)");
  QTest::newRow("check number twice in a bank")
      << QStringList{check.arg(QStringLiteral("000123")).arg(1).arg(0), check.arg(QStringLiteral("000123")).arg(1).arg(0)}
      << true;
  // A cancelled check gives its number free, so the same number may be written again in the same
  // bank.
  QTest::newRow("check number of a cancelled check again")
      << QStringList{check.arg(QStringLiteral("000123")).arg(1).arg(1), check.arg(QStringLiteral("000123")).arg(1).arg(0)}
      << false;
  QTest::newRow("same check number in another bank")
      << QStringList{check.arg(QStringLiteral("000123")).arg(1).arg(0), check.arg(QStringLiteral("000123")).arg(2).arg(0)}
      << false;
  // Checks that have no number yet must not count as duplicates of one another.
  QTest::newRow("two unnumbered checks")
      << QStringList{check.arg(QString()).arg(1).arg(0), check.arg(QString()).arg(1).arg(0)} << false;
  const QString printed = QStringLiteral("INSERT INTO AP2 (Voucher, PrintVoucher) VALUES ('%1', '%2')");
  // apv-0001 and APV-0001 are one number. The vouchers themselves differ, so the refusal can come
  // from the printed number alone.
  QTest::newRow("printed voucher number twice, other case")
      << QStringList{printed.arg(QStringLiteral("1"), QStringLiteral("apv-0001")),
                     printed.arg(QStringLiteral("2"), QStringLiteral("APV-0001"))}
      << true;
  QTest::newRow("vouchers without printed numbers")
      << QStringList{printed.arg(QStringLiteral("1"), QString()), printed.arg(QStringLiteral("2"), QString())} << false;
  QTest::newRow("voucher number twice, other case")
      << QStringList{QStringLiteral("INSERT INTO AP (Voucher) VALUES ('cm000001')"),
                     QStringLiteral("INSERT INTO AP (Voucher) VALUES ('CM000001')")}
      << true;
  QTest::newRow("petty-cash fund code not a number")
      << QStringList{QStringLiteral("INSERT INTO PC_FundCodes (Code) VALUES ('1A')")} << true;
  QTest::newRow("petty-cash fund code empty")
      << QStringList{QStringLiteral("INSERT INTO PC_FundCodes (Code) VALUES ('')")} << true;
  QTest::newRow("petty-cash fund code digits") << QStringList{QStringLiteral("INSERT INTO PC_FundCodes (Code) VALUES ('12')")}
                                               << false;
  // The new database already has its settings row, so one statement is enough here.
  QTest::newRow("second settings row") << QStringList{QStringLiteral("INSERT INTO SYS (SysID) VALUES (2)")} << true;
  QTest::newRow("payee without code") << QStringList{QStringLiteral("INSERT INTO VEND (Company) VALUES ('X')")} << true;
}

// Fixed test statements only: no outside value reaches these texts.
void TestSchema::keysRefuseWhatTheyMust() {
  QFETCH(QStringList, statements);
  QFETCH(bool, lastRefused);
  TestDatabase db(TestDatabase::Schema);
  // Runs all but the last statement; a row with a single statement runs none here. These stand
  // outside the try block, so a failure while preparing ends the test and is not mistaken for the
  // refusal it looks for.
  for (int i = 0; i + 1 < statements.size(); ++i) db->Execute(statements[i]);
  bool refused = false;
  try {
    db->Execute(statements.last());
  } catch (const AppError&) {
    refused = true;
  }
  QCOMPARE(refused, lastRefused);
}

void TestSchema::viewsReadTheirTables() {
  TestDatabase db(TestDatabase::Schema);
  // The two vouchers below share these terms. The first has an empty text of its own and must show
  // the 30 Days of this row; the second has Net 30 and must keep it.
  db->Execute(QStringLiteral("INSERT INTO TERMS (TermsID, Terms, NoDays) VALUES (3, '30 Days', 30)"));
  db->Execute(QStringLiteral("INSERT INTO AP (Voucher, TermsID, Terms, Amount, VoucherDate) VALUES (?, 3, ?, ?, ?)"),
              Params{QStringLiteral("202603001"), QString(), Params::money(Currency::parse(QStringLiteral("1500.25"))),
                     QDate(2026, 3, 2)});
  db->Execute(QStringLiteral("INSERT INTO AP (Voucher, TermsID, Terms) VALUES ('202603002', 3, 'Net 30')"));
  // The checks below go through the rows by position, so the order has to be fixed.
  auto ap = db->OpenRecordset(QStringLiteral("SELECT Voucher, Terms, Amount, VoucherDate FROM vwAP ORDER BY Voucher"));
  QCOMPARE(ap.RecordCount(), 2);
  QCOMPARE(ap.Text("Terms"), QStringLiteral("30 Days"));  // from its terms when the voucher has none
  QCOMPARE(ap.Money("Amount"), Currency::parse(QStringLiteral("1500.25")));
  QCOMPARE(ap.Date("VoucherDate"), QDate(2026, 3, 2));
  ap.MoveNext();
  QCOMPARE(ap.Text("Terms"), QStringLiteral("Net 30"));

  db->Execute(QStringLiteral("INSERT INTO VEND (VendorID, Company, ADDR1) VALUES ('S0001', 'Luzon Pharma', 'Pasig')"));
  // Looked up in lower case though stored as S0001. The INSERT gave no Active, yet the view must
  // show the payee as active.
  auto vendor = db->OpenRecordset(QStringLiteral("SELECT Vendor, Addr1, Active FROM vwVENDOR WHERE VendorID = 's0001'"));
  QCOMPARE(vendor.Text("Vendor"), QStringLiteral("Luzon Pharma"));
  QCOMPARE(vendor.Text("Addr1"), QStringLiteral("Pasig"));
  QCOMPARE(vendor.Int("Active"), 1);

  // Two checks of one number in two banks: the receipt belongs to one.
  db->Execute(QStringLiteral("INSERT INTO CHECKS (CVNo, CheckNo, BankID, ChkDate, Amount) VALUES ('CV1', '000777', 1, ?, ?)"),
              Params{QDate(2026, 3, 5), Params::money(Currency(900))});
  db->Execute(QStringLiteral("INSERT INTO CHECKS (CVNo, CheckNo, BankID) VALUES ('CV1', '000777', 2)"));
  db->Execute(QStringLiteral("INSERT INTO CheckOR (CVNo, CheckNo, BankID, ORNo, ORDate, Receivedby) "
                             "VALUES ('CV1', '000777', 1, 'OR-55', ?, 'JUAN')"),
              Params{QDate(2026, 3, 9)});
  // Both checks agree in voucher and number and differ in the bank alone. A view that matched
  // receipts without the bank would show OR-55 on both rows, or it would fail the null date looked
  // for on the second.
  auto checks = db->OpenRecordset(QStringLiteral("SELECT BankID, CHKDATE, Amount, ORNo, ORDate FROM ChecksAll "
                                                 "WHERE Checkno = '000777' ORDER BY BankID"));
  QCOMPARE(checks.RecordCount(), 2);
  QCOMPARE(checks.Date("CHKDATE"), QDate(2026, 3, 5));
  QCOMPARE(checks.Money("Amount"), Currency(900));
  QCOMPARE(checks.Text("ORNo"), QStringLiteral("OR-55"));
  QCOMPARE(checks.Date("ORDate"), QDate(2026, 3, 9));
  checks.MoveNext();
  QVERIFY(checks.IsNull("ORDate"));

  db->Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvRRHeader (RecordNumber, TransNum, TransDate) VALUES (41, 'SI-9', ?)"),
              Params{QDate(2026, 3, 1)});
  db->Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvItem (ItemID, ItemName, ItemDesc) VALUES ('PARA500', "
                             "'Paracetamol', '500 mg tablet')"));
  db->Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvRRDetails (RecordNumber, LineNo, ItemID, Quantity, ListCost, "
                             "TotalNetCost) VALUES (41, 1, 'PARA500', ?, ?, ?)"),
              Params{qint64(1000000), Params::money(Currency::parse(QStringLiteral("1.25"))),
                     Params::money(Currency(125))});
  // No item GONE exists. A view that joined the items strictly would drop this line, and the count
  // below would be 1.
  db->Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvRRDetails (RecordNumber, LineNo, ItemID) VALUES (41, 2, 'GONE')"));
  auto rr = db->OpenRecordset(QStringLiteral("SELECT * FROM vwRRDetails WHERE RecordNumber = ? ORDER BY LineNo"),
                              Params{41});
  QCOMPARE(rr.RecordCount(), 2);  // an item missing from the item file keeps its line
  QCOMPARE(rr.Text("TransNum"), QStringLiteral("SI-9"));
  QCOMPARE(rr.Text("ItemName"), QStringLiteral("Paracetamol"));
  QCOMPARE(rr.Money("ListCost"), Currency::parse(QStringLiteral("1.25")));
  // Read as the stored whole number, just as it was sent, with no scaling on the way.
  QCOMPARE(rr.Int("Quantity"), 1000000);
  QCOMPARE(rr.Money("TotalNetCost"), Currency(125));

  db->Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvSupplier (SupplierID, SupplierName, Status) VALUES "
                             "('S1', 'Luzon Pharma', 'A'), ('S2', 'Closed Drugstore', 'I')"));
  // The same code S1 as in the inventory list, and a small a for the status. The supplier must
  // still count as active, and the prefix FA- in the view's code keeps the two apart.
  db->Execute(QStringLiteral("INSERT INTO FIXEDASSET.tbFASupplier (SupplierID, SupplierName, Status) VALUES "
                             "('S1', 'Allied Biomedical', 'a')"));
  auto suppliers = db->OpenRecordset(QStringLiteral("SELECT Code, SupplierID, Source, DisplayName FROM ActiveSuppliers "
                                                    "ORDER BY Source DESC"));
  QCOMPARE(suppliers.RecordCount(), 2);
  QCOMPARE(suppliers.Text("Code"), QStringLiteral("S1"));
  QCOMPARE(suppliers.Text("DisplayName"), QStringLiteral("Luzon Pharma (IN)"));
  suppliers.MoveNext();
  QCOMPARE(suppliers.Text("Code"), QStringLiteral("FA-S1"));
  QCOMPARE(suppliers.Text("Source"), QStringLiteral("FA"));
  // The pick list finds a supplier by the code as typed.
  QCOMPARE(db->Scalar(QStringLiteral("SELECT SupplierName FROM ActiveSuppliers WHERE Code = ?"), Params{QStringLiteral("fa-s1")})
               .toString(),
           QStringLiteral("Allied Biomedical"));

  db->Execute(QStringLiteral("INSERT INTO BILLING.tbCashPrincipalOR (PrincipalOR, RemitDate) VALUES ('P-100', ?)"),
              Params{QDate(2026, 3, 10)});
  // Another workstation's connection sees the views over the siblings too.
  auto other = db.openAnother();
  // On SQLite the views over the siblings live in temp, which belongs to one connection, so every
  // connection has to make them for itself when it opens. Data written through the first
  // connection is read here through the second.
  auto principal = other->OpenRecordset(QStringLiteral("SELECT RemitDate FROM tbCashPrincipalOR WHERE PrincipalOR = 'p-100'"));
  QCOMPARE(principal.Date("RemitDate"), QDate(2026, 3, 10));
  QCOMPARE(other->OpenRecordset(QStringLiteral("SELECT * FROM vwRRDetails")).RecordCount(), 2);
}

// Each query counts demo rows that point at nothing; every count must be 0.
void TestSchema::demoMasterDataHangsTogether() {
  TestDatabase db(TestDatabase::Demo);
  QStringList faults;
  // Runs one query that counts faults and keeps its name and count when the count is not 0. The
  // checks go on after a fault, so the last line can report them together.
  const auto row = [&](const char* name, const char* sql) {
    const int n = db->Scalar(QString::fromLatin1(sql)).toInt();
    if (n != 0) faults << QStringLiteral("%1: %2").arg(QString::fromLatin1(name)).arg(n);
  };
  // Lists the accounts of the settings row under one another and looks each up among the main
  // accounts, those with an empty Mast_Dept. Unlike the checks of optional fields below, an
  // account left blank counts as a fault here.
  row("settings accounts", R"(
      SELECT count(*) FROM SYS S, (SELECT CSHAcct AS A FROM SYS UNION ALL SELECT APAcct FROM SYS
        UNION ALL SELECT WTax FROM SYS UNION ALL SELECT VATCode FROM SYS UNION ALL SELECT Vatable FROM SYS
        UNION ALL SELECT ARAcct FROM SYS UNION ALL SELECT CRBAcct FROM SYS UNION ALL SELECT RetainedEarning FROM SYS
        UNION ALL SELECT FixedAsset FROM SYS UNION ALL SELECT ProfitLoss FROM SYS UNION ALL SELECT EWTax FROM SYS
        UNION ALL SELECT AEAcct FROM SYS UNION ALL SELECT payAcct FROM SYS UNION ALL SELECT apnontrade FROM SYS) X
      WHERE S.SysID = 1 AND NOT EXISTS (SELECT 1 FROM ACCTCODE A WHERE A.Code = X.A AND A.Mast_Dept = ''))");
  row("settings cash-in-bank group",
      "SELECT count(*) FROM SYS WHERE NOT EXISTS (SELECT 1 FROM GLGROUP G WHERE G.GLGroup = SYS.CashInBank)");
  // The outer join keeps an account whose group does not exist, so that it can be counted; an
  // account of another type than its group is counted as well.
  row("accounts without their group or type", R"(
      SELECT count(*) FROM ACCTCODE A LEFT JOIN GLGROUP G ON G.GLGroup = A.GLGroup
      WHERE G.GLGroup IS NULL OR G.Type <> A.Type)");
  // A group without a main group is fine. Where one is named, it must exist and be of the same
  // type.
  row("sub-groups of missing main groups", R"(
      SELECT count(*) FROM GLGROUP G WHERE COALESCE(G.MainGroup, '') <> ''
        AND NOT EXISTS (SELECT 1 FROM GLGROUP M WHERE M.GLGroup = G.MainGroup AND M.Type = G.Type))");
  row("default departments", R"(
      SELECT count(*) FROM ACCTCODE A WHERE COALESCE(A.DefaultDept, '') <> ''
        AND NOT EXISTS (SELECT 1 FROM CSTCTR C WHERE C.CstCtr = A.DefaultDept))");
  // 0 stands for a payee without terms, and likewise for one without a payable type in the next
  // check.
  row("payee terms",
      "SELECT count(*) FROM VEND V WHERE V.APTerm <> 0 AND NOT EXISTS (SELECT 1 FROM TERMS T WHERE T.TermsID = V.APTerm)");
  row("payee payable types",
      "SELECT count(*) FROM VEND V WHERE V.APType <> 0 AND NOT EXISTS (SELECT 1 FROM APTYPE T WHERE T.Code = V.APType)");
  // The payee carries a copy of the rate beside the code, so the two must agree: the code alone
  // being known is not enough.
  row("payee tax codes and rates", R"(
      SELECT count(*) FROM VEND V WHERE COALESCE(V.ATC, '') <> ''
        AND NOT EXISTS (SELECT 1 FROM WTAXCODE W WHERE W.TaxCode = V.ATC AND W.TaxPercent = V.WTXRate))");
  // Puts the accounts of each payable type under one another, so one condition tests them all. An
  // empty account is allowed.
  row("payable type accounts", R"(
      SELECT count(*) FROM APTYPE T, (SELECT Code, AcctCode AS A FROM APTYPE UNION ALL SELECT Code, APAcct FROM APTYPE
        UNION ALL SELECT Code, ITxAcctCode FROM APTYPE UNION ALL SELECT Code, DisAcctCode FROM APTYPE) X
      WHERE T.Code = X.Code AND X.A <> '' AND NOT EXISTS (SELECT 1 FROM ACCTCODE A WHERE A.Code = X.A))");
  row("tax code accounts", R"(
      SELECT count(*) FROM WTAXCODE W WHERE W.GLCode <> ''
        AND NOT EXISTS (SELECT 1 FROM ACCTCODE A WHERE A.Code = W.GLCode))");
  row("tax codes on the authority's list",
      "SELECT count(*) FROM WTAXCODE W WHERE NOT EXISTS (SELECT 1 FROM tbATC T WHERE T.ATC = W.TaxCode)");
  // It is not enough that the bank's account exists: it must belong to the group that the settings
  // name as cash in bank.
  row("bank cash accounts", R"(
      SELECT count(*) FROM BANK B WHERE NOT EXISTS (SELECT 1 FROM ACCTCODE A, SYS
        WHERE A.Code = B.Acct AND A.GLGroup = SYS.CashInBank))");
  row("utility tags", R"(
      SELECT count(*) FROM VEND WHERE COALESCE(costCenterTag, '') <> '' AND CostCenterTagName NOT IN
        ('WATER', 'ELECTRIC', 'TELEPHONE', 'LAUNDRY', 'SECURITY', 'GAS'))");
  // Each department holds its share of a utility, and 1000000 is the whole, so 10000 is one
  // percent. Two departments with 600000 and 400000 would add up.
  row("utility rates not adding up to 100 %", R"(
      SELECT count(*) FROM (SELECT sum(Water) AS W, sum(Electric) AS E, sum(Telephone) AS T, sum(Laundry) AS L,
        sum(Security) AS S, sum(Gas) AS G FROM CSTCTR) X
      WHERE X.W <> 1000000 OR X.E <> 1000000 OR X.T <> 1000000 OR X.L <> 1000000 OR X.S <> 1000000 OR X.G <> 1000000)");
  // The demo's check vouchers (advances and a payment on account) and its
  // payables vouchers show the payables windows; they must stand on the
  // demo's payees and accounts. The ledger holds only the year's opening
  // (forwarded in its first month from the entered beginning balances) and
  // the prepared month's AP and JV books, closed.
  row("transactions", R"(
      SELECT count(*) FROM GL WHERE NOT (BatchType IN ('AP', 'JV') AND Period = (SELECT rptpdEnd FROM SYS))
        AND NOT (BatchType = 'FB' AND Period = substr((SELECT rptpdEnd FROM SYS), 1, 4) || '01'))");
  // One unposted batch per journal book (and the bank's charge, the two
  // accruals of the other payables and the fees taken up: readers' fees in
  // JVs, doctors' fees in AR and CR), balanced, on the demo's accounts.
  row("journal batches", R"(
      SELECT (SELECT count(*) FROM JV WHERE Posted = 0 AND Batch NOT LIKE 'BC-%' AND Batch NOT LIKE 'ACR-%' AND Batch NOT LIKE 'RA-%') * 100
        + (SELECT count(*) FROM AR WHERE Posted = 0 AND Batch NOT LIKE 'DA-%') * 10
        + (SELECT count(*) FROM CRB WHERE Posted = 0 AND Batch NOT LIKE 'DF-%') - 111)");
  // Six counts added together. None can be negative, so one fault cannot hide another, and the sum
  // is 0 just when all six are. Debits and credits are compared batch by batch, since two batches
  // with opposite errors would balance in a grand total.
  row("journal lines unbalanced or on unknown accounts", R"(
      SELECT (SELECT count(*) FROM (SELECT Batch FROM JVDT GROUP BY Batch HAVING sum(Debit) <> sum(Credit)) X)
        + (SELECT count(*) FROM (SELECT Batch FROM ARDT GROUP BY Batch HAVING sum(Debit) <> sum(Credit)) Y)
        + (SELECT count(*) FROM (SELECT Batch FROM CRBDT GROUP BY Batch HAVING sum(Debit) <> sum(Credit)) Z)
        + (SELECT count(*) FROM JVDT L WHERE NOT EXISTS (SELECT 1 FROM ACCTCODE A WHERE A.Code = L.Code))
        + (SELECT count(*) FROM ARDT L WHERE NOT EXISTS (SELECT 1 FROM ACCTCODE A WHERE A.Code = L.Code))
        + (SELECT count(*) FROM CRBDT L WHERE NOT EXISTS (SELECT 1 FROM ACCTCODE A WHERE A.Code = L.Code)))");
  // A voucher paid by a check may stand in AP or in Vouchers, so it is a fault only when it is in
  // neither. Each advance must belong to a check voucher that exists.
  row("payables vouchers of unknown payees or accounts, or unbalanced", R"(
      SELECT (SELECT count(*) FROM AP A WHERE NOT EXISTS (SELECT 1 FROM VEND V WHERE V.VendorID = A.VendorID))
        + (SELECT count(*) FROM APDT L WHERE NOT EXISTS (SELECT 1 FROM ACCTCODE C WHERE C.Code = L.Code))
        + (SELECT count(*) FROM AP A WHERE (SELECT sum(Debit) - sum(Credit) FROM APDT L WHERE L.Voucher = A.Voucher) <> 0)
        + (SELECT count(*) FROM APCDB P WHERE NOT EXISTS (SELECT 1 FROM AP A WHERE A.Voucher = P.APVoucher)
             AND NOT EXISTS (SELECT 1 FROM Vouchers R WHERE R.Voucher = P.APVoucher))
        + (SELECT count(*) FROM ADVANCES D WHERE NOT EXISTS (SELECT 1 FROM CDB C WHERE C.CVNo = D.CVNo)))");
  // Checks with the period 000000 are left out of the last count, so they may stand without a
  // check voucher.
  row("check vouchers of unknown payees or accounts", R"(
      SELECT (SELECT count(*) FROM CDB D WHERE NOT EXISTS (SELECT 1 FROM VEND V WHERE V.VendorID = D.VendorID))
        + (SELECT count(*) FROM CDBDT L WHERE NOT EXISTS (SELECT 1 FROM ACCTCODE A WHERE A.Code = L.Code))
        + (SELECT count(*) FROM CHECKS K WHERE K.Period <> '000000'
             AND NOT EXISTS (SELECT 1 FROM CDB D WHERE D.CVNo = K.CVNo)))");
  QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

void TestSchema::demoHospitalHasItsMasters() {
  TestDatabase db(TestDatabase::Demo);
  // Each kind of master a first user needs is there.
  for (const char* table : {"GLGROUP", "ACCTCODE", "CSTCTR", "TERMS", "APTYPE", "WTAXCODE", "VEND", "BANK"})
    QVERIFY2(db->Scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QString::fromLatin1(table))).toInt() > 0, table);
  QCOMPARE(db->Scalar(QStringLiteral("SELECT count(*) FROM FiscalYears")).toInt(), 3);
  // The year is bound as text, and its last day must come back as a date.
  QCOMPARE(db->Scalar(QStringLiteral("SELECT EndDate FROM FiscalYears WHERE FiscalYear = ?"), Params{QStringLiteral("2027")})
               .toDate(),
           QDate(2027, 12, 31));
  // The tax authority's withholding rates.
  const struct {
    const char* code;
    int percent;
  } rates[] = {{"WI158", 1}, {"WC158", 1}, {"WI160", 2}, {"WC160", 2},
               {"WI010", 10}, {"WI011", 15}, {"WC010", 10}, {"WC011", 15}};
  for (const auto& r : rates) {
    auto rs = db->OpenRecordset(QStringLiteral("SELECT TaxPercent FROM WTAXCODE WHERE TaxCode = ?"),
                                Params{QString::fromLatin1(r.code)});
    // Stops at a code that is missing and names it, before the rate is read from a recordset
    // without a row.
    QVERIFY2(!rs.Eof(), r.code);
    // The rate is read as an amount: Currency(15) is 15 percent, not 0.15.
    QCOMPARE(rs.Money("TaxPercent"), Currency(r.percent));
  }
  // Payees of every kind; the tax authority is found by its name.
  for (const char* cls : {"A", "D", "C"})
    QVERIFY2(db->Scalar(QStringLiteral("SELECT count(*) FROM VEND WHERE Class = ?"), Params{QString::fromLatin1(cls)})
                     .toInt() > 0,
             cls);
  // The wildcards stand for the words and letters in between, and the first letter is left out.
  // Exactly one payee may match, since a second would leave it open which one is meant.
  QCOMPARE(db->Scalar(QStringLiteral("SELECT count(*) FROM VEND WHERE Company LIKE '%UREAU%INTERNAL%REV%'")).toInt(), 1);
  // The six utilities that the check of the tags in demoMasterDataHangsTogether() allows. There no
  // other name may occur, and here each must have a payee.
  QCOMPARE(db->Scalar(QStringLiteral("SELECT count(DISTINCT CostCenterTagName) FROM VEND WHERE costCenterTag <> ''")).toInt(),
           6);
  // Check numbering continues from each active bank's counter.
  QVERIFY(db->Scalar(QStringLiteral("SELECT min(CheckNo) FROM BANK WHERE Status = 'A'")).toLongLong() > 0);
}

ORV_TEST_CLASS(TestSchema)
#include "tst_schema.moc"
