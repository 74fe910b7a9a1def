// Saving a journal batch: an AR batch of 500 lines, 50 of them paying
// payables vouchers, saved new and then saved again as an edit (its lines,
// links and daily lines replaced), on the demo hospital with 5,000 AR
// batches already stored. SQLite, and PostgreSQL when ORVANTA_TEST_PG names
// a server.
//   ./build/bench/bench_journal_save [saves]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "app/clsParameters.h"
#include "app/module1.h"
#include "books/journal/JournalSave.h"
#include "database/Database.h"
#include "database/Schema.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"

using namespace orv;

namespace {

// Times books::journal::saveBatch on a large AR batch, first as a new batch and then as an edit of
// the same one. For each engine runEngine makes a database of its own, fill stores the demo
// hospital and the earlier batches, and bigBatch builds the entry to save. The entry carries state
// between the two saves: the first returns the batch number, which goes back into the entry with
// the current row version. The links to the payables vouchers are deleted after each pair, so the
// next batch can pay the same vouchers.
constexpr int kLines = 500;
constexpr int kLinks = 50;
constexpr int kStoredBatches = 5000;
const QDate kDay(2026, 3, 15);

// The meaning of "where" depends on the engine: a file path for SQLite, a database name for
// PostgreSQL, whose server and login come from ORVANTA_TEST_PG.
db::ConnectionInfo infoFor(const QString& engine, const QString& where) {
  if (engine == QLatin1String("sqlite")) {
    db::ConnectionInfo i;
    i.file = where;
    return i;
  }
  auto i = db::ConnectionInfo::fromPostgresKeywords(qEnvironmentVariable("ORVANTA_TEST_PG"));
  i.database = where;
  return i;
}

// Sorts its own copy and answers milliseconds, or 0 for an empty list. The index is capped at the
// last element: with 20 times, 0.5 takes index 10, and 1.0 would be index 20 but takes 19, the
// worst time.
double percentile(QList<qint64> micros, double p) {
  if (micros.isEmpty()) return 0;
  std::sort(micros.begin(), micros.end());
  return micros[std::min<qsizetype>(micros.size() - 1, qsizetype(p * micros.size()))] / 1000.0;
}

// The demo hospital, 50 payables vouchers to pay and 5,000 stored AR
// batches of four lines each.
void fill(db::Connection& c) {
  schema::upgrade(c);
  database::createDemoHospital(c, kDay);
  db::Transaction t(c);
  db::Statement ap(c, QStringLiteral("INSERT INTO AP (Voucher, VendorID, VoucherDate, Amount, Period, Trade) "
                                     "VALUES (?, 'S0001', ?, ?, '202603', 1)"));
  // The names BV1 to BV50 and the vendor S0001 must match those that bigBatch puts on its payables
  // lines. The amount of 100,000.00 is far above the 10.00 that a line pays.
  for (int v = 1; v <= kLinks; ++v) ap.Execute(db::Params{QStringLiteral("BV%1").arg(v), kDay, db::Params::money(Currency(100000))});
  db::Statement header(c, QStringLiteral("INSERT INTO AR (Batch, BatchDate, BatchType, Debits, Credits, Total, Period, "
                                         "Posted, Cancelled, RowVersion) VALUES (?, ?, 'AR', ?, ?, ?, '202603', 0, 0, 1)"));
  db::Statement line(c, QStringLiteral("INSERT INTO ARDT (Batch, SeqNo, Period, Code, Debit, Credit) "
                                       "VALUES (?, ?, '202603', ?, ?, ?)"));
  // Batches 100 to 5099. Odd lines debit 1030 and even lines credit 4020, 200.00 each, so the four
  // lines add up to the 400.00 written in the header on both sides.
  for (int b = 100; b < 100 + kStoredBatches; ++b) {
    const QString batch = QString::number(b);
    header.Execute(db::Params{batch, kDay, db::Params::money(Currency(400)), db::Params::money(Currency(400)), db::Params::money(Currency(400))});
    for (int s = 1; s <= 4; ++s)
      line.Execute(db::Params{batch, s, s % 2 ? QStringLiteral("1030") : QStringLiteral("4020"),
                              db::Params::money(s % 2 ? Currency(200) : Currency()), db::Params::money(s % 2 ? Currency() : Currency(200))});
  }
  // Moves the AR batch number to 5100, past the last stored batch, so that new batches do not meet
  // the numbers used above.
  c.Execute(QStringLiteral("UPDATE SYS SET ARBatch = ?"), db::Params{100 + kStoredBatches});
  t.commit();
}

// Leaves the batch number unset, which makes the first save a new batch; runEngine fills it in
// before the edit.
books::journal::BatchEntry bigBatch() {
  books::journal::BatchEntry e;
  e.book = QStringLiteral("AR");
  e.batchDate = kDay;
  e.batchType = e.book;
  e.particular = QStringLiteral("Charges of the day");
  e.userCode = QStringLiteral("E0002");
  // 50 payables lines of 10.00, 225 receivable lines of 100.00, 225 revenue
  // lines of 100.00, the last of which also takes the payables lines' 500.00.
  Currency debits;
  for (int i = 0; i < kLines; ++i) {
    database::BatchLine l;
    if (i < kLinks) {
      l.code = QStringLiteral("2010");
      l.debit = Currency(10);
      l.isPayables = true;
      l.voucher = QStringLiteral("BV%1").arg(i + 1);
      l.subCode = QStringLiteral("S0001");
    } else if (i < kLinks + (kLines - kLinks) / 2) {
      l.code = QStringLiteral("1030");
      l.debit = Currency(100);
    } else {
      l.code = QStringLiteral("4020");
      l.credit = Currency(100);
    }
    l.description = QStringLiteral("Line %1").arg(i + 1);
    debits += l.debit;
    e.lines << l;
  }
  Currency credits;
  for (const auto& l : e.lines) credits += l.credit;
  // Debits are 50 x 10.00 + 225 x 100.00 = 23,000.00 and credits 225 x 100.00 = 22,500.00. The
  // missing 500.00 goes on the last line, which becomes 600.00 and balances the batch. This relies
  // on the last line being a credit line.
  e.lines.last().credit += debits - credits;
  return e;
}

void runEngine(const QString& engine, int saves) {
  // Declared outside the inner block, so the directory is removed only after the connection to the
  // file in it has closed.
  QTemporaryDir dir;
  const QString where = engine == QLatin1String("sqlite") ? dir.filePath(QStringLiteral("journal.db"))
                                                          : QStringLiteral("orv_bench_journal_save");
  const auto pg = [] {
    return db::Connection::open(db::ConnectionInfo::fromPostgresKeywords(qEnvironmentVariable("ORVANTA_TEST_PG")));
  };
  if (engine != QLatin1String("sqlite")) {
    auto admin = pg();
    // Clears a database left behind by a run that stopped early; CREATE DATABASE would fail on it.
    admin->Execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(where));
    // PostgreSQL accepts an encoding other than the template's own only when copying template0.
    admin->Execute(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(where));
  }
  {
    auto c = db::Connection::open(infoFor(engine, where), true);
    fill(*c);
    if (c->isPostgres()) c->Execute(QStringLiteral("ANALYZE"));
    // LoadParameters takes no connection, so the shared one is set before it is called.
    db::setDBConnection(c.get());
    // The same account as on the payables lines of bigBatch.
    app::APAcct = QStringLiteral("2010");
    app::Parameters().LoadParameters();
    QList<qint64> fresh, edits;
    for (int i = 0; i < saves; ++i) {
      // Built before the timer starts, so only saveBatch is measured.
      books::journal::BatchEntry e = bigBatch();
      QElapsedTimer t;
      t.start();
      const books::journal::SavedBatch s = books::journal::saveBatch(*c, e);
      fresh << t.nsecsElapsed() / 1000;
      e.batch = s.batch;
      e.display = s.batch;
      // Read between the two timings, so this query counts in neither. With the number and the
      // version set, the second save replaces the batch instead of adding another.
      e.rowVersion = books::journal::currentVersion(*c, e.book, s.batch);
      t.restart();
      books::journal::saveBatch(*c, e);
      edits << t.nsecsElapsed() / 1000;
      // Free the vouchers for the next batch.
      c->Execute(QStringLiteral("DELETE FROM APCDB WHERE CVNo = ? AND CVSeries = 'AR'"), db::Params{s.batch});
    }
    std::printf("%-10s %d-line AR batch with %d payables links: new median %.1f ms, worst %.1f ms; "
                "edit median %.1f ms, worst %.1f ms (%d saves each)\n",
                qPrintable(engine), kLines, kLinks, percentile(fresh, 0.5), percentile(fresh, 1.0),
                percentile(edits, 0.5), percentile(edits, 1.0), saves);
    std::fflush(stdout);
    // The shared pointer is cleared before c closes the connection at the end of the block.
    db::setDBConnection(nullptr);
  }
  // Must come after the block above: PostgreSQL refuses to drop a database that still has a
  // session connected.
  if (engine != QLatin1String("sqlite")) pg()->Execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(where));
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  try {
    database::registerProcedures();
    // Text that is not a number gives 0, and then no batch is saved and the times print as 0.0.
    const int saves = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 20;
    runEngine(QStringLiteral("sqlite"), saves);
    // A variable holding only spaces counts as not set. An AppError from the SQLite run skips this
    // one and ends the program with 1.
    if (!qEnvironmentVariable("ORVANTA_TEST_PG").trimmed().isEmpty()) runEngine(QStringLiteral("postgres"), saves);
  } catch (const AppError& e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.description()));
    return 1;
  }
  return 0;
}
