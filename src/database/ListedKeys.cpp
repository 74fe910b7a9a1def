#include "database/ListedKeys.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace orv::database {

QString jsonList(const QStringList& keys) {
  return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(keys)).toJson(QJsonDocument::Compact));
}

QString keyIn(db::Connection& c, const QString& column) {
  return column + (c.isPostgres() ? QStringLiteral(
                                        " IN (SELECT CAST(k.value AS citext) FROM "
                                        "json_array_elements_text(CAST(? AS json)) AS k(value))")
                                  : QStringLiteral(" IN (SELECT k.value FROM json_each(?) AS k)"));
}

void lockHeaders(db::Connection& c, const QString& table, const QString& keyColumn, const QString& list) {
  if (!c.isPostgres()) return;
  c.OpenRecordset(QStringLiteral("SELECT A.%2 FROM %1 A WHERE %3 ORDER BY A.%2 FOR UPDATE")
                      .arg(table, keyColumn, keyIn(c, QStringLiteral("A.") + keyColumn)),
                  db::Params{list});
}

int updateListed(db::Connection& c, const QString& table, const QString& keyColumn, const QString& set,
                 const QString& where, const QVariantList& setValues, const QString& list,
                 const QVariantList& whereValues) {
  db::Params params(setValues);
  if (c.isPostgres()) {
    params.add(list);
    for (const QVariant& v : whereValues) params.add(v);
    return c.Execute(QStringLiteral("UPDATE %1 SET %2 FROM (SELECT DISTINCT CAST(k.value AS citext) AS ListedKey FROM "
                                    "json_array_elements_text(CAST(? AS json)) AS k(value)) L "
                                    "WHERE %1.%4 = L.ListedKey AND %3")
                         .arg(table, set, where, keyColumn),
                     params);
  }
  for (const QVariant& v : whereValues) params.add(v);
  params.add(list);
  return c.Execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3 AND %4").arg(table, set, where, keyIn(c, keyColumn)),
                   params);
}

}  // namespace orv::database
