#include "platform/db/Bulk.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <optional>

#include "platform/db/Connection.h"

namespace orv::db {

namespace {

// On PostgreSQL, from this many rows a statement takes its rows as one JSON
// text.
constexpr qsizetype kJsonRowsFrom = 8;
constexpr qsizetype kJsonRowsPerStatement = 1000;

// A column named as PostgreSQL names it in the table's row type once folded
// to lower case: a plain, unquoted identifier.
bool plainColumn(const QString& column) {
  if (column.isEmpty() || column.front().isDigit()) return false;
  for (const QChar ch : column)
    if (!(ch.isLetterOrNumber() && ch.unicode() < 128) && ch != u'_') return false;
  return true;
}

void appendJsonText(QString& out, const QString& text) {
  out += u'"';
  for (const QChar ch : text) {
    if (ch == u'"' || ch == u'\\') {
      out += u'\\';
      out += ch;
    } else if (ch.unicode() < 0x20) {
      out += QStringLiteral("\\u%1").arg(ch.unicode(), 4, 16, QLatin1Char('0'));
    } else {
      out += ch;
    }
  }
  out += u'"';
}

// One value as the engine would have it bound, in JSON: text, a whole
// number or null. False for any other kind (a fraction, bytes), which keeps
// its bound parameter.
bool appendJsonValue(QString& out, const Connection& c, const QVariant& value) {
  const QVariant v = c.toEngine(value);
  if (!v.isValid() || v.isNull()) {
    out += QLatin1String("null");
    return true;
  }
  switch (v.metaType().id()) {
    case QMetaType::QString:
      appendJsonText(out, v.toString());
      return true;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
      out += QString::number(v.toLongLong());
      return true;
    case QMetaType::QDate:
      appendJsonText(out, v.toDate().toString(Qt::ISODate));
      return true;
    default:
      return false;
  }
}

// Rows [at, at + n) as one JSON text, an array of objects keyed by the
// columns' folded names (the names of the table's row type). Nothing when a
// value is of a kind kept to bound parameters.
std::optional<QString> rowsAsJson(const Connection& c, const QStringList& keys, const QList<QVariantList>& rows,
                                  qsizetype at, qsizetype n) {
  QString out;
  out.reserve(n * keys.size() * 24);
  out += u'[';
  for (qsizetype i = at; i < at + n; ++i) {
    if (i > at) out += u',';
    out += u'{';
    const QVariantList& row = rows[i];
    for (qsizetype k = 0; k < keys.size(); ++k) {
      if (k > 0) out += u',';
      appendJsonText(out, keys[k]);
      out += u':';
      if (!appendJsonValue(out, c, k < row.size() ? row[k] : QVariant())) return std::nullopt;
    }
    out += u'}';
  }
  out += u']';
  return out;
}

}  // namespace

void insertRows(Connection& c, const QString& table, const QStringList& columns, const QList<QVariantList>& rows) {
  constexpr qsizetype kRowsPerStatement = 100;
  if (rows.isEmpty()) return;
  // On PostgreSQL rows bound value by value reach the server as a literal
  // each, to parse and convert (2,000 for a hundred rows of twenty columns);
  // as one JSON text read into the table's row type they cost a third less
  // there, and the client binds one value. SQLite binds values directly:
  // reading them back out of JSON costs it more than binding them.
  const bool json = c.isPostgres() && rows.size() >= kJsonRowsFrom &&
                    std::all_of(columns.begin(), columns.end(), plainColumn);
  QStringList keys;
  QString jsonSql;
  if (json) {
    for (const QString& column : columns) keys << column.toLower();
    jsonSql = QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM json_populate_recordset(NULL::%1, CAST(? AS json))")
                  .arg(table, columns.join(QStringLiteral(", ")));
  }
  const QString head = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, columns.join(QStringLiteral(", ")));
  const QString row = QStringLiteral("(") + QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
                      QStringLiteral(")");
  for (qsizetype at = 0; at < rows.size();) {
    const qsizetype n = std::min(kRowsPerStatement, rows.size() - at);
    if (json && n >= kJsonRowsFrom) {
      // No limit of bound values here: a thousand rows to a statement.
      const qsizetype many = std::min(kJsonRowsPerStatement, rows.size() - at);
      if (const std::optional<QString> text = rowsAsJson(c, keys, rows, at, many)) {
        c.Execute(jsonSql, Params{*text});
        at += many;
        continue;
      }
    }
    QVariantList values;
    values.reserve(n * columns.size());
    for (qsizetype i = at; i < at + n; ++i) values += rows[i];
    c.Execute(head + QStringList(n, row).join(QStringLiteral(", ")), Params(values));
    at += n;
  }
}

void updateRows(Connection& c, const QString& table, const QStringList& keys, const QStringList& columns,
                const QList<QVariantList>& rows) {
  if (rows.isEmpty()) return;
  const QStringList all = keys + columns;
  QStringList sets, matches;
  qsizetype at = 0;
  if (c.isPostgres() && rows.size() >= kJsonRowsFrom && std::all_of(all.begin(), all.end(), plainColumn)) {
    QStringList names;
    for (const QString& column : all) names << column.toLower();
    for (const QString& column : columns) sets << QStringLiteral("%1 = v.%1").arg(column);
    for (const QString& key : keys) matches << QStringLiteral("t.%1 = v.%1").arg(key);
    const QString sql = QStringLiteral("UPDATE %1 AS t SET %2 FROM json_populate_recordset(NULL::%1, CAST(? AS json)) "
                                       "AS v WHERE %3")
                            .arg(table, sets.join(QStringLiteral(", ")), matches.join(QStringLiteral(" AND ")));
    for (; at < rows.size(); at += kJsonRowsPerStatement) {
      const qsizetype many = std::min(kJsonRowsPerStatement, rows.size() - at);
      const std::optional<QString> text = rowsAsJson(c, names, rows, at, many);
      if (!text) break;  // a value JSON does not carry: the rest row by row
      c.Execute(sql, Params{*text});
    }
    if (at >= rows.size()) return;
  }
  sets.clear();
  matches.clear();
  for (const QString& column : columns) sets << column + QStringLiteral(" = ?");
  for (const QString& key : keys) matches << key + QStringLiteral(" = ?");
  Statement update(c, QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                          .arg(table, sets.join(QStringLiteral(", ")), matches.join(QStringLiteral(" AND "))));
  for (; at < rows.size(); ++at) update.Execute(Params(rows[at].mid(keys.size()) + rows[at].mid(0, keys.size())));
}

QVariant valuesParam(const QStringList& values) {
  return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(values)).toJson(QJsonDocument::Compact));
}

QString valuesInSql(const Connection& c) {
  return c.isPostgres() ? QStringLiteral("= ANY (ARRAY(SELECT CAST(e.value AS citext) FROM "
                                         "json_array_elements_text(CAST(? AS json)) AS e(value)))")
                        : QStringLiteral("IN (SELECT e.value FROM json_each(?) AS e)");
}

QSet<QString> existingValues(Connection& c, const QString& table, const QString& column, const QStringList& values) {
  QSet<QString> out;
  if (values.isEmpty()) return out;
  // The values travel as one JSON array; the column's own comparison (its
  // NOCASE collation, or citext) decides which match.
  const QString sql =
      c.isPostgres()
          ? QStringLiteral("SELECT b.value FROM json_array_elements_text(CAST(? AS json)) AS b(value) WHERE EXISTS "
                           "(SELECT 1 FROM %1 t WHERE t.%2 = CAST(b.value AS citext))")
                .arg(table, column)
          : QStringLiteral("SELECT b.value FROM json_each(?) AS b WHERE EXISTS (SELECT 1 FROM %1 t WHERE t.%2 = b.value)")
                .arg(table, column);
  c.ForEachRow(sql, Params{valuesParam(values)}, [&](const QStringList&, const Row& r) {
    out.insert(r.value(0).toString());
    return true;
  });
  return out;
}

}  // namespace orv::db
