// The journal books' lists and posting over 100,000 journal-voucher batches,
// 20,000 of them unposted in one month with ten lines each (200,000 lines):
// the batch list and the posting checklist from opening to painted, and the
// checklist's posting and unposting of all 20,000 batches at once, on SQLite
// and, when ORVANTA_TEST_PG names a server, on PostgreSQL. Run by hand; see
// bench/README.md.
#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>

#include "TestDb.h"
#include "app/modBooks.h"
#include "books/journal/BatchLists.h"
#include "books/journal/frmChecklistBatch.h"
#include "books/journal/frmListBatch.h"
#include "platform/db/Connection.h"

namespace {

using orv::db::Params;
namespace journal = orv::books::journal;

constexpr int kBatches = 100000;
constexpr int kUnposted = 20000;
constexpr int kLinesPerBatch = 10;
const QString kMonth = QStringLiteral("202512");

QString batchNo(int i) { return QStringLiteral("B%1").arg(i, 6, 10, QLatin1Char('0')); }

// 80,000 posted batches over the five years before, then 20,000 unposted
// ones in December 2025; every batch has a printed number; the unposted ones
// have ten lines each.
void fillBatches(orv::db::Connection& c) {
  orv::db::Transaction tx(c);
  orv::db::Statement header(c, QStringLiteral("INSERT INTO JV (Batch, BatchDate, BatchType, Period, Particular, Posted,"
                                              " PostedBy, Debits, Credits, Total) VALUES (?, ?, 'JV', ?, ?, ?, ?, ?, ?, ?)"));
  orv::db::Statement printed(c, QStringLiteral("INSERT INTO JV2 (Batch, PrintJVBatch, JVYear, JVMonth, JVSeries) "
                                               "VALUES (?, ?, ?, ?, ?)"));
  const QDate first(2020, 12, 1);
  for (int i = 0; i < kBatches; ++i) {
    const bool posted = i < kBatches - kUnposted;
    const QDate date = posted ? first.addDays(i * 1826 / (kBatches - kUnposted))
                              : QDate(2025, 12, 1 + (i - (kBatches - kUnposted)) * 31 / kUnposted);
    const QString period = date.toString(QStringLiteral("yyyyMM"));
    const QVariant amount = Params::money(orv::Currency::fromRaw(10000000 + i));
    header.Execute(Params{batchNo(i), date, period, QStringLiteral("Adjustment %1").arg(i), posted ? 1 : 0,
                          posted ? QVariant(QStringLiteral("E0001")) : QVariant(), amount, amount, amount});
    printed.Execute(Params{batchNo(i), QStringLiteral("JV-%1").arg(i, 6, 10, QLatin1Char('0')),
                           period.left(4), period.right(2), QStringLiteral("%1").arg(i % 1000, 3, 10, QLatin1Char('0'))});
  }
  QStringList seq;
  for (int n = 1; n <= kLinesPerBatch; ++n) seq << QStringLiteral("SELECT %1 AS n").arg(n);
  c.Execute(QStringLiteral("INSERT INTO JVDT (Batch, SeqNo, Period, Code, Dept, BatchDate, Description, Debit, Credit) "
                           "SELECT h.Batch, s.n, h.Period, '1010', '', h.BatchDate, 'Line', "
                           "CASE WHEN s.n % 2 = 1 THEN 1000000 ELSE 0 END, CASE WHEN s.n % 2 = 0 THEN 1000000 ELSE 0 END "
                           "FROM JV h CROSS JOIN (%1) s WHERE h.Posted = 0")
                .arg(seq.join(QStringLiteral(" UNION ALL "))));
  tx.commit();
  c.Execute(QStringLiteral("ANALYZE"));
}

double median(QList<double> v) {
  std::sort(v.begin(), v.end());
  return v.isEmpty() ? 0 : v[v.size() / 2];
}
double worst(const QList<double>& v) { return v.isEmpty() ? 0 : *std::max_element(v.begin(), v.end()); }

// From the call that shows a list to the list filled and painted.
template <class Form>
QList<double> timeListShowing(Form& form, const std::function<void()>& show, int& rows) {
  QList<double> times;
  for (int round = 0; round < 7; ++round) {
    QElapsedTimer t;
    t.start();
    QTimer::singleShot(0, [&] {
      // The window up with its rows: pending events handled, then the whole
      // window painted at once (the visible rows of the list drawn).
      QCoreApplication::processEvents();
      form.window()->repaint();
      times << t.nsecsElapsed() / 1e6;
      rows = form.window()->template findChild<QTreeWidget*>(QStringLiteral("lvwList"))->topLevelItemCount();
      form.Unload();
    });
    show();
  }
  return times;
}

void sqlitePlan(orv::db::Connection& c, const char* what, const QString& sql, const Params& params) {
  orv::db::Recordset rs = c.OpenRecordset(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params);
  QStringList lines;
  for (; !rs.Eof(); rs.MoveNext()) lines << rs.Text(QStringLiteral("detail"));
  std::printf("  plan, %s: %s\n", what, qPrintable(lines.join(QStringLiteral(" / "))));
}

// PostgreSQL will not prepare an EXPLAIN: its statistics tell which indexes
// of JV the statements walked.
QString indexScans(orv::db::Connection& c) {
  QThread::msleep(1100);  // pending statistics are flushed at most once a second
  c.Execute(QStringLiteral("SELECT pg_stat_clear_snapshot()"));
  orv::db::Recordset rs = c.OpenRecordset(QStringLiteral(
      "SELECT indexrelname, idx_scan FROM pg_stat_user_indexes WHERE relname IN ('jv', 'jv2') ORDER BY indexrelname"));
  QStringList out;
  for (; !rs.Eof(); rs.MoveNext()) out << rs.Text(0) + QLatin1Char('=') + rs.Text(1);
  return out.join(QStringLiteral(", "));
}

void runEngine(const char* engineName) {
  qputenv("ORVANTA_TEST_ENGINE", engineName);
  if (!orv::test::engineAvailable()) {
    std::printf("%s: no server named by ORVANTA_TEST_PG, skipped\n", engineName);
    return;
  }
  orv::test::TestDatabase db(orv::test::TestDatabase::Schema);
  auto& c = db.conn();
  orv::db::setDBConnection(&c);
  orv::app::BookCode = QStringLiteral("JV");
  QElapsedTimer load;
  load.start();
  fillBatches(c);
  std::printf("\n%s: %d batches (%d unposted, %d lines) loaded in %.1f s\n", engineName, kBatches, kUnposted,
              kUnposted * kLinesPerBatch, load.elapsed() / 1000.0);

  const journal::BatchListQuery list = journal::batchListQuery(QStringLiteral("JV"), journal::BatchListKind::Pending);
  if (!c.isPostgres()) sqlitePlan(c, "batch list", list.sql, list.params);
  const QString before = c.isPostgres() ? indexScans(c) : QString();

  int rows = 0;
  auto& batchList = orv::forms::instance<journal::frmListBatch>();
  const QList<double> listed = timeListShowing(batchList, [&] { batchList.ShowModal(); }, rows);
  std::printf("  batch list, shown to painted: median %.1f ms, worst %.1f ms, %d rows\n", median(listed),
              worst(listed), rows);
  auto& checklist = orv::forms::instance<journal::frmChecklistBatch>();
  const QList<double> checked = timeListShowing(checklist, [&] { checklist.PostBatches(); }, rows);
  std::printf("  posting checklist, shown to painted: median %.1f ms, worst %.1f ms, %d rows\n", median(checked),
              worst(checked), rows);
  if (c.isPostgres()) std::printf("  index scans of JV, JV2 before the lists: %s\n  after: %s\n", qPrintable(before),
                                  qPrintable(indexScans(c)));

  QStringList batches;
  for (int i = kBatches - kUnposted; i < kBatches; ++i) batches << batchNo(i);
  QList<double> posts, unposts;
  for (int round = 0; round < 5; ++round) {
    QElapsedTimer t;
    t.start();
    const int posted = journal::postBatches(c, QStringLiteral("JV"), batches, QStringLiteral("E0001")).changed;
    posts << t.nsecsElapsed() / 1e6;
    // Statistics taken right after a whole month changed (as autovacuum may
    // take them) say that no batch is left to post, then none to unpost: the
    // next rounds run against them.
    if (round == 1) c.Execute(QStringLiteral("ANALYZE JV"));
    t.restart();
    const int unposted = journal::unpostBatches(c, QStringLiteral("JV"), batches, kMonth).changed;
    unposts << t.nsecsElapsed() / 1e6;
    if (round == 2) c.Execute(QStringLiteral("ANALYZE JV"));
    std::printf("  round %d: post %.0f ms, unpost %.0f ms\n", round, posts.last(), unposts.last());
    if (posted != kUnposted || unposted != kUnposted)
      std::printf("  round %d: posted %d, unposted %d of %d!\n", round, posted, unposted, kUnposted);
  }
  std::printf("  post %d batches at once: median %.0f ms, worst %.0f ms\n", kUnposted, median(posts), worst(posts));
  std::printf("  unpost them: median %.0f ms, worst %.0f ms\n", median(unposts), worst(unposts));
  if (!c.isPostgres()) {
    sqlitePlan(c, "post",
               QStringLiteral("UPDATE JV SET Posted = 1 WHERE Posted = 0 AND COALESCE(Cancelled, 0) = 0 AND "
                              "Batch IN (SELECT b.value FROM json_each(?) AS b)"),
               Params{QStringLiteral("[\"B099999\"]")});
  } else {
    std::printf("  index scans of JV, JV2 after posting: %s\n", qPrintable(indexScans(c)));
  }
  orv::db::setDBConnection(nullptr);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  for (const char* engine : {"sqlite", "postgres"}) runEngine(engine);
  return 0;
}
