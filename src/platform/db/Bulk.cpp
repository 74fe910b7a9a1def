#include "platform/db/Bulk.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "platform/db/Connection.h"

namespace orv::db {

void insertRows(Connection& c, const QString& table, const QStringList& columns, const QList<QVariantList>& rows) {
  constexpr qsizetype kRowsPerStatement = 100;
  if (rows.isEmpty()) return;
  const QString head = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, columns.join(QStringLiteral(", ")));
  const QString row = QStringLiteral("(") + QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
                      QStringLiteral(")");
  for (qsizetype at = 0; at < rows.size(); at += kRowsPerStatement) {
    const qsizetype n = std::min(kRowsPerStatement, rows.size() - at);
    QVariantList values;
    values.reserve(n * columns.size());
    for (qsizetype i = at; i < at + n; ++i) values += rows[i];
    c.Execute(head + QStringList(n, row).join(QStringLiteral(", ")), Params(values));
  }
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
