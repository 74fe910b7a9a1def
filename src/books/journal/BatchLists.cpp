#include "books/journal/BatchLists.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "database/Periods.h"
#include "platform/runtime/AppError.h"

namespace orv::books::journal {
namespace {

bool isJournalVoucherBook(const QString& book) { return headerTable(book) == QLatin1String("JV"); }

// The conditions of a list, on the header aliased A; binds their values.
QString listConditions(const QString& book, BatchListKind kind, const QString& period, db::Params& params) {
  QStringList where;
  switch (kind) {
    case BatchListKind::Pending:
    case BatchListKind::ToPost:
      where << QStringLiteral("A.Posted = 0");
      break;
    case BatchListKind::ToUnpost:
      where << QStringLiteral("A.Posted = 1") << QStringLiteral("A.Period = ?");
      params.add(period);
      break;
  }
  if (isJournalVoucherBook(book)) {
    where << QStringLiteral("COALESCE(A.Cancelled, 0) = 0");
    if (kind == BatchListKind::Pending) where << QStringLiteral("A.BatchType IN ('JV', 'YE')");
  } else if (kind == BatchListKind::Pending) {
    where << QStringLiteral("A.BatchType = ?");
    params.add(book);
  }
  return where.join(QStringLiteral(" AND "));
}

// "A.Batch IN (…)" over a list of batch numbers bound as one JSON array, so
// that one statement serves any number of them. The numbers compare as the
// column does, without regard to case.
QString batchIn(db::Connection& c, const QString& column) {
  return column + (c.isPostgres() ? QStringLiteral(
                                        " IN (SELECT CAST(b.value AS citext) FROM "
                                        "json_array_elements_text(CAST(? AS json)) AS b(value))")
                                  : QStringLiteral(" IN (SELECT b.value FROM json_each(?) AS b)"));
}

// "UPDATE <table> SET <set> … WHERE <where>" over the listed batches (a JSON
// array bound after the SET's values, before the WHERE's). On PostgreSQL the
// list is joined as a table of distinct numbers: the planner then hashes it
// or probes the key, and never compares every header with every number (as
// it does for "IN (…)" when its statistics say no header matches <where>,
// which they do right after a month was posted whole).
int updateListed(db::Connection& c, const QString& table, const QString& set, const QString& where,
                 const QVariantList& setValues, const QString& list, const QVariantList& whereValues) {
  db::Params params(setValues);
  if (c.isPostgres()) {
    params.add(list);
    for (const QVariant& v : whereValues) params.add(v);
    return c.Execute(QStringLiteral("UPDATE %1 SET %2 FROM (SELECT DISTINCT CAST(b.value AS citext) AS Batch FROM "
                                    "json_array_elements_text(CAST(? AS json)) AS b(value)) L "
                                    "WHERE %1.Batch = L.Batch AND %3")
                         .arg(table, set, where),
                     params);
  }
  for (const QVariant& v : whereValues) params.add(v);
  params.add(list);
  return c.Execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3 AND %4").arg(table, set, where, batchIn(c, QStringLiteral("Batch"))),
                   params);
}

// A cancelled journal voucher is neither posted nor unposted.
QString liveOnly(const QString& book) {
  return isJournalVoucherBook(book) ? QStringLiteral(" AND COALESCE(Cancelled, 0) = 0") : QString();
}

QString jsonList(const QStringList& batches) {
  return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(batches)).toJson(QJsonDocument::Compact));
}

// Locks the header rows of the batches in batch order (PostgreSQL), so that
// two users posting overlapping batches take turns instead of deadlocking.
void lockHeaders(db::Connection& c, const QString& table, const QString& batches) {
  if (!c.isPostgres()) return;
  c.OpenRecordset(QStringLiteral("SELECT A.Batch FROM %1 A WHERE %2 ORDER BY A.Batch FOR UPDATE")
                      .arg(table, batchIn(c, QStringLiteral("A.Batch"))),
                  db::Params{batches});
}

}  // namespace

QString headerTable(const QString& book) {
  if (book == QLatin1String("AR")) return QStringLiteral("AR");
  if (book == QLatin1String("CR")) return QStringLiteral("CRB");
  return QStringLiteral("JV");
}

BatchListQuery batchListQuery(const QString& book, BatchListKind kind, const QString& period) {
  BatchListQuery q;
  const QString table = headerTable(book);
  const bool jv = isJournalVoucherBook(book);
  const QString where = listConditions(book, kind, period, q.params);
  // The page of headers is taken first, by the index on (Posted, BatchDate,
  // Batch); only its rows look up their printed numbers.
  q.sql = QStringLiteral(
              "SELECT A.Batch, A.BatchDate, A.Particular, %1 AS DisplayBatch FROM (SELECT A.Batch, A.BatchDate, "
              "A.Particular FROM %2 A WHERE %3 ORDER BY A.BatchDate, A.Batch LIMIT %4) A%5 "
              "ORDER BY A.BatchDate, A.Batch")
              .arg(jv ? QStringLiteral("COALESCE(NULLIF(B.PrintJVBatch, ''), A.Batch)") : QStringLiteral("A.Batch"),
                   table, where)
              .arg(kListedBatches)
              .arg(jv ? QStringLiteral(" LEFT JOIN JV2 B ON A.Batch = B.Batch") : QString());
  return q;
}

PostingResult postBatches(db::Connection& c, const QString& book, const QStringList& batches, const QString& user) {
  PostingResult result;
  if (batches.isEmpty()) return result;
  const QString table = headerTable(book);
  const QString list = jsonList(batches);
  db::Transaction t(c);
  lockHeaders(c, table, list);
  // A batch posted meanwhile keeps its first poster.
  result.changed = updateListed(c, table,
                                QStringLiteral("Posted = 1, PostedBy = ?, PostedDate = %1, RowVersion = RowVersion + 1")
                                    .arg(c.dialect().now()),
                                QStringLiteral("Posted = 0") + liveOnly(book), {user}, list, {});
  t.commit();
  return result;
}

PostingResult unpostBatches(db::Connection& c, const QString& book, const QStringList& batches,
                            const QString& period) {
  PostingResult result;
  if (batches.isEmpty()) return result;
  const QString table = headerTable(book);
  const QString list = jsonList(batches);
  db::Transaction t(c);
  // The month may have been closed since the window asked: the check runs
  // again under the month's lock, which the closing takes exclusively.
  try {
    database::requireOpenMonth(c, QStringLiteral("UnpostBatches"), book, period);
  } catch (const AppError&) {
    if (database::isMonthOpen(c, book, period)) throw;
    result.monthClosed = true;
    return result;
  }
  lockHeaders(c, table, list);
  result.changed = updateListed(c, table, QStringLiteral("Posted = 0, RowVersion = RowVersion + 1"),
                                QStringLiteral("Posted = 1 AND Period = ?") + liveOnly(book), {}, list, {period});
  t.commit();
  return result;
}

}  // namespace orv::books::journal
