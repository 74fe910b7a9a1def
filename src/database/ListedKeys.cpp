#include "database/ListedKeys.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "database/Periods.h"
#include "platform/runtime/AppError.h"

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
  // The locked rows are counted on the server, not sent to the program.
  c.Scalar(QStringLiteral("SELECT count(*) FROM (SELECT A.%2 FROM %1 A WHERE %3 ORDER BY A.%2 FOR UPDATE) L")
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

ListedPostingResult postListed(db::Connection& c, const QString& table, const QString& keyColumn,
                               const QStringList& keys, const QString& user) {
  ListedPostingResult result;
  if (keys.isEmpty()) return result;
  const QString list = jsonList(keys);
  db::Transaction t(c);
  lockHeaders(c, table, keyColumn, list);
  result.changed = updateListed(
      c, table, keyColumn,
      QStringLiteral("Posted = 1, PostedBy = ?, PostedDate = %1, RowVersion = RowVersion + 1").arg(c.dialect().now()),
      QStringLiteral("Posted = 0 AND Cancelled = 0"), {user}, list, {});
  t.commit();
  return result;
}

ListedPostingResult unpostListed(db::Connection& c, const QString& table, const QString& keyColumn,
                                 const QString& book, const QStringList& keys, const QString& period) {
  ListedPostingResult result;
  if (keys.isEmpty()) return result;
  const QString list = jsonList(keys);
  db::Transaction t(c);
  try {
    requireOpenMonth(c, QStringLiteral("UnpostBatches"), book, period);
  } catch (const AppError&) {
    if (isMonthOpen(c, book, period)) throw;
    result.monthClosed = true;
    return result;
  }
  lockHeaders(c, table, keyColumn, list);
  result.changed = updateListed(c, table, keyColumn, QStringLiteral("Posted = 0, RowVersion = RowVersion + 1"),
                                QStringLiteral("Posted = 1 AND Cancelled = 0 AND Period = ?"), {}, list, {period});
  t.commit();
  return result;
}

}  // namespace orv::database
