/*
 * Builds the queries that list batches and carries out their posting and unposting. The book's
 * code picks the header table, and journal vouchers get further conditions, since they can be
 * cancelled and may have a printed number of their own. Posting and unposting each run in one
 * transaction that locks the listed headers and then updates only those still in the expected
 * state, so a batch changed since the list was shown is passed over.
 */
#include "books/journal/BatchLists.h"

#include "database/ListedKeys.h"
#include "database/Periods.h"
#include "platform/runtime/AppError.h"

namespace orv::books::journal {
namespace {

// True for every book except AR and CR, because headerTable falls back to JV.
bool isJournalVoucherBook(const QString& book) { return headerTable(book) == QLatin1String("JV"); }

// The conditions of a list, on the header aliased A; binds their values.
QString listConditions(const QString& book, BatchListKind kind, const QString& period, db::Params& params) {
  // Values are added to params in the order of their question marks. ToUnpost binds the period,
  // Pending binds the book unless it is a journal voucher book, and ToPost binds nothing.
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
    // Only the pending list is limited to these two types; the posting lists take vouchers of
    // every type.
    if (kind == BatchListKind::Pending) where << QStringLiteral("A.BatchType IN ('JV', 'YE')");
  } else if (kind == BatchListKind::Pending) {
    where << QStringLiteral("A.BatchType = ?");
    params.add(book);
  }
  return where.join(QStringLiteral(" AND "));
}

// A cancelled journal voucher is neither posted nor unposted.
QString liveOnly(const QString& book) {
  // The column has no alias, unlike in listConditions, because this text goes into an update of
  // the table itself.
  return isJournalVoucherBook(book) ? QStringLiteral(" AND COALESCE(Cancelled, 0) = 0") : QString();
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
  // This call also fills q.params, which must match the question marks in the text it returns.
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
  // For journal vouchers the left join keeps a header that has no JV2 row. Its printed number is
  // then Null, and an empty one is made Null, so in both cases the batch number is shown instead.
  // The order is given again outside, as a join need not keep the order of the inner query.
  return q;
}

PostingResult postBatches(db::Connection& c, const QString& book, const QStringList& batches, const QString& user) {
  PostingResult result;
  if (batches.isEmpty()) return result;
  const QString table = headerTable(book);
  const QString list = database::jsonList(batches);
  db::Transaction t(c);
  database::postingStep("PostBatches", 1, true);
  // Locking the headers first keeps their state from changing between here and the update. Of
  // three listed batches with one already posted, the update then changes two.
  database::lockHeaders(c, table, QStringLiteral("Batch"), list);
  database::postingStep("PostBatches", 2, true);
  // A batch posted meanwhile keeps its first poster.
  result.changed = database::updateListed(c, table, QStringLiteral("Batch"),
                                QStringLiteral("Posted = 1, PostedBy = ?, PostedDate = %1, RowVersion = RowVersion + 1")
                                    .arg(c.dialect().now()),
                                QStringLiteral("Posted = 0") + liveOnly(book), {user}, list, {});
  database::postingStep("PostBatches", database::kPostingSteps, true);
  t.commit();
  return result;
}

PostingResult unpostBatches(db::Connection& c, const QString& book, const QStringList& batches,
                            const QString& period) {
  PostingResult result;
  if (batches.isEmpty()) return result;
  const QString table = headerTable(book);
  const QString list = database::jsonList(batches);
  db::Transaction t(c);
  database::postingStep("UnpostBatches", 1, false);
  // The month may have been closed since the window asked: the check runs
  // again under the month's lock, which the closing takes exclusively.
  try {
    database::requireOpenMonth(c, QStringLiteral("UnpostBatches"), book, period);
  } catch (const AppError&) {
    // If the month is still open, the error had another cause and goes on to the caller. Otherwise
    // the result says that the month is closed, and the return leaves the transaction uncommitted
    // with no batch touched.
    if (database::isMonthOpen(c, book, period)) throw;
    result.monthClosed = true;
    return result;
  }
  database::lockHeaders(c, table, QStringLiteral("Batch"), list);
  database::postingStep("UnpostBatches", 2, false);
  // The values for the SET part go before the list and those for the condition after it, so the
  // period belongs to the condition. A batch of another period stays posted even if it is listed,
  // because only this period's month was checked.
  result.changed = database::updateListed(c, table, QStringLiteral("Batch"), QStringLiteral("Posted = 0, RowVersion = RowVersion + 1"),
                                QStringLiteral("Posted = 1 AND Period = ?") + liveOnly(book), {}, list, {period});
  database::postingStep("UnpostBatches", database::kPostingSteps, false);
  t.commit();
  return result;
}

}  // namespace orv::books::journal
