#include "database/ListedKeys.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "database/Periods.h"
#include "database/WorkSteps.h"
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

QString lockHeaders(db::Connection& c, const QString& table, const QString& keyColumn, const QString& list) {
  if (!c.isPostgres()) return QString();
  // A code column compares by its lower-cased text under the database's
  // collation: ordering by that text once computed is the same order as
  // ordering by the column, without lower-casing both sides of every
  // comparison of the sort. Only the places of the locked rows come back.
  return c.Scalar(QStringLiteral("SELECT array_agg(L.t) FROM (SELECT A.ctid AS t FROM %1 A WHERE %3 "
                                 "ORDER BY lower(CAST(A.%2 AS text)) FOR UPDATE) L")
                      .arg(table, keyColumn, keyIn(c, QStringLiteral("A.") + keyColumn)),
                  db::Params{list})
      .toString();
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

void postingStep(const char* procedure, int index, bool post) {
  if (index >= kPostingSteps) {
    WorkSteps::lastStep(QStringLiteral("Saving"), kPostingSteps);
    return;
  }
  WorkSteps::step(procedure,
                  index == 1 ? QStringLiteral("Waiting for the ticked documents")
                  : post     ? QStringLiteral("Marking them posted")
                             : QStringLiteral("Marking them unposted"),
                  index, kPostingSteps);
}

namespace {

// The UPDATE of the listed rows of a posting run. On PostgreSQL the rows were
// locked first and stay where the lock found them until this transaction
// ends, so the update reaches them by their places instead of looking every
// key up again; the places travel as one array the planner cannot count, so
// it reads just those rows rather than the whole table.
int updateListedHeaders(db::Connection& c, const QString& table, const QString& keyColumn, const QString& list,
                        const QString& set, const QString& where, const QVariantList& setValues,
                        const QVariantList& whereValues, bool post) {
  const char* procedure = post ? "PostBatches" : "UnpostBatches";
  if (!c.isPostgres()) {
    postingStep(procedure, 2, post);
    return updateListed(c, table, keyColumn, set, where, setValues, list, whereValues);
  }
  const QString places = lockHeaders(c, table, keyColumn, list);
  postingStep(procedure, 2, post);
  if (places.isEmpty()) return 0;
  db::Params params(setValues);
  params.add(places);
  for (const QVariant& v : whereValues) params.add(v);
  return c.Execute(QStringLiteral("UPDATE %1 SET %2 WHERE ctid = ANY (ARRAY(SELECT unnest(CAST(? AS tid[])))) AND %3")
                       .arg(table, set, where),
                   params);
}

}  // namespace

ListedPostingResult postListed(db::Connection& c, const QString& table, const QString& keyColumn,
                               const QStringList& keys, const QString& user) {
  ListedPostingResult result;
  if (keys.isEmpty()) return result;
  const QString list = jsonList(keys);
  db::Transaction t(c);
  postingStep("PostBatches", 1, true);
  result.changed = updateListedHeaders(
      c, table, keyColumn, list,
      QStringLiteral("Posted = 1, PostedBy = ?, PostedDate = %1, RowVersion = RowVersion + 1").arg(c.dialect().now()),
      QStringLiteral("Posted = 0 AND Cancelled = 0"), {user}, {}, true);
  postingStep("PostBatches", kPostingSteps, true);
  t.commit();
  return result;
}

ListedPostingResult unpostListed(db::Connection& c, const QString& table, const QString& keyColumn,
                                 const QString& book, const QStringList& keys, const QString& period) {
  ListedPostingResult result;
  if (keys.isEmpty()) return result;
  const QString list = jsonList(keys);
  db::Transaction t(c);
  postingStep("UnpostBatches", 1, false);
  try {
    requireOpenMonth(c, QStringLiteral("UnpostBatches"), book, period);
  } catch (const AppError&) {
    if (isMonthOpen(c, book, period)) throw;
    result.monthClosed = true;
    return result;
  }
  // SQLite would walk the posted rows (nearly all of them) by an index led by
  // Posted; "+Posted" leaves it the month's rows or the listed keys.
  const QString stillPosted = c.isPostgres() ? QStringLiteral("Posted = 1") : QStringLiteral("+Posted = 1");
  result.changed =
      updateListedHeaders(c, table, keyColumn, list, QStringLiteral("Posted = 0, RowVersion = RowVersion + 1"),
                          stillPosted + QStringLiteral(" AND Cancelled = 0 AND Period = ?"), {}, {period}, false);
  postingStep("UnpostBatches", kPostingSteps, false);
  t.commit();
  return result;
}

}  // namespace orv::database
