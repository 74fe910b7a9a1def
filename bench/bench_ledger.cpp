// Inserts 1,000,000 ledger rows and sums them by account and period, then
// commits 1,000 small saves that each write the main database and a sibling,
// on SQLite and (when ORVANTA_TEST_PG names a server) on PostgreSQL.
//   ./build/bench/bench_ledger [rows]
// ORVANTA_BENCH_JOURNAL=wal runs SQLite with write-ahead logs instead of the
// program's rollback journals, to compare.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include "database/Database.h"
#include "database/Schema.h"
#include "TestDb.h"
#include "platform/db/Connection.h"

using namespace orv;

namespace {

QTextStream out(stdout);

void run(db::Connection& c, const QString& engine, int rows) {
  schema::upgrade(c);
  constexpr int kBatch = 500;  // rows per INSERT statement
  QString sql = QStringLiteral("INSERT INTO GL (Code, Period, BatchType, Debit, Credit) VALUES ");
  for (int i = 0; i < kBatch; ++i) sql += (i ? QStringLiteral(",(?,?,?,?,?)") : QStringLiteral("(?,?,?,?,?)"));
  QElapsedTimer t;
  t.start();
  Currency expected;
  {
    db::Transaction tx(c);
    db::Statement st(c, sql);
    const char* books[] = {"AP", "CD", "AR", "CR", "JV"};
    for (int done = 0; done < rows; done += kBatch) {
      db::Params p;
      for (int i = 0; i < kBatch; ++i) {
        const int n = done + i;
        const Currency amount = Currency::fromRaw(qint64(n % 9973) * 12345 + 1);
        expected += amount;
        p.add(QStringLiteral("%1").arg(1000 + n % 300));
        p.add(QStringLiteral("2026%1").arg(1 + n % 12, 2, 10, QLatin1Char('0')));
        p.add(QString::fromLatin1(books[n % 5]));
        p.add(n % 2 ? Currency() : amount);
        p.add(n % 2 ? amount : Currency());
      }
      st.Execute(p);
    }
    tx.commit();
  }
  const qint64 insertMs = t.elapsed();
  t.restart();
  const db::Recordset rs = c.OpenRecordset(QStringLiteral(
      "SELECT Code, Period, SUM(Debit) AS Debit, SUM(Credit) AS Credit FROM GL GROUP BY Code, Period ORDER BY Code, Period"));
  const qint64 sumMs = t.elapsed();
  db::Recordset r = rs;
  Currency total;
  for (r.MoveFirst(); !r.Eof(); r.MoveNext()) total += r.Money("Debit") + r.Money("Credit");
  // Small saves: one ledger row and one row in a sibling database each, the
  // shape of most saves; each commit waits for the disk.
  constexpr int kSaves = 1000;
  c.Execute(QStringLiteral("CREATE TABLE INVENTORY.BenchStock (n bigint, Code text)"));
  t.restart();
  for (int i = 0; i < kSaves; ++i) {
    db::Transaction tx(c);
    c.Execute(QStringLiteral("INSERT INTO GL (Code, Period, BatchType, Debit, Credit) VALUES (?, '202601', 'JV', ?, 0)"),
              db::Params{QStringLiteral("S%1").arg(i), db::Params::money(Currency::fromRaw(i))});
    c.Execute(QStringLiteral("INSERT INTO INVENTORY.BenchStock (n, Code) VALUES (?, ?)"),
              db::Params{i, QStringLiteral("S%1").arg(i)});
    tx.commit();
  }
  const qint64 savesMs = t.elapsed();
  out << engine << ": " << kSaves << " two-database saves in " << savesMs << " ms ("
      << QString::number(double(savesMs) / kSaves, 'f', 2) << " ms a save)" << Qt::endl;
  out << engine << ": inserted " << rows << " rows in " << insertMs << " ms ("
      << qint64(rows * 1000.0 / std::max<qint64>(insertMs, 1)) << " rows/s); summed " << rs.RecordCount()
      << " account-periods in " << sumMs << " ms (" << qint64(rows * 1000.0 / std::max<qint64>(sumMs, 1))
      << " rows/s); totals " << (total == expected ? "exact" : "WRONG") << Qt::endl;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000000;
  out << "cores: " << QThread::idealThreadCount() << Qt::endl;
  database::registerProcedures();
  // Every data library's schema steps: the core's later steps index the
  // tables of the folders that own them (the chart's among them).
  test::registerDataLibraries();
  {
    QTemporaryDir dir;
    db::ConnectionInfo info;
    info.file = dir.filePath(QStringLiteral("bench.db"));
    auto c = db::Connection::open(info, true);
    const QString journal = qEnvironmentVariable("ORVANTA_BENCH_JOURNAL");
    if (!journal.isEmpty()) {
      c->Scalar(QStringLiteral("PRAGMA main.journal_mode = %1").arg(journal));
      for (const QString& s : db::siblingDatabases()) c->Scalar(QStringLiteral("PRAGMA %1.journal_mode = %2").arg(s, journal));
    }
    run(*c, QStringLiteral("SQLite (%1)").arg(c->Scalar(QStringLiteral("PRAGMA journal_mode")).toString()), rows);
  }
  const QString pg = qEnvironmentVariable("ORVANTA_TEST_PG");
  if (!pg.isEmpty()) {
    db::ConnectionInfo admin = db::ConnectionInfo::fromPostgresKeywords(pg);
    {
      auto a = db::Connection::open(admin);
      a->Execute(QStringLiteral("DROP DATABASE IF EXISTS orv_bench_ledger"));
      a->Execute(QStringLiteral("CREATE DATABASE orv_bench_ledger"));
    }
    db::ConnectionInfo info = admin;
    info.database = QStringLiteral("orv_bench_ledger");
    {
      auto c = db::Connection::open(info);
      run(*c, QStringLiteral("PostgreSQL"), rows);
    }
    auto a = db::Connection::open(admin);
    a->Execute(QStringLiteral("DROP DATABASE orv_bench_ledger"));
  }
  return 0;
}
