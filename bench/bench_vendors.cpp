// The payee window's list over 100,000 payees (first screen, a search
// keystroke, the jump to the last row), and the in-use check and the merge
// of payees over 1,000,000 ledger rows, on the engine ORVANTA_TEST_ENGINE
// names (sqlite by default; postgres with ORVANTA_TEST_PG); "bench_vendors
// list" times the list only. Run by hand; see bench/README.md.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>

#include "TestDb.h"
#include "masters/payees/master/VendorListModel.h"
#include "platform/db/Connection.h"

using orv::db::Params;

namespace {

double ms(QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// The program's resident memory in kB (Linux), 0 elsewhere.
long residentKb() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  return 0;
}

void fillPayees(orv::db::Connection& c, int count) {
  const QStringList first{"ACME", "APEX", "BAYANIHAN", "CEBU", "DAVAO", "GLOBAL", "LUZON", "MANILA", "METRO",
                          "PACIFIC", "QUEZON", "RIZAL", "SUMMIT", "UNITED", "VISAYAS", "ZENITH"};
  const QStringList second{"MEDICAL", "DRUG", "SURGICAL", "PHARMA", "OXYGEN", "OFFICE", "TRADING", "LINEN"};
  QRandomGenerator rng(20261213);
  orv::db::Transaction tx(c);
  orv::db::Statement insert(c, QStringLiteral("INSERT INTO VEND (VendorID, Company, ADDR1, ADDR2, Phone, Active)"
                                              " VALUES (?, ?, ?, ?, ?, 1)"));
  for (int i = 0; i < count; ++i)
    insert.Execute(Params{QStringLiteral("V%1").arg(i, 6, 10, QLatin1Char('0')),
                          QStringLiteral("%1 %2 %3").arg(first[rng.bounded(int(first.size()))],
                                                         second[rng.bounded(int(second.size()))]).arg(i),
                          QStringLiteral("%1 Street").arg(rng.bounded(5000)), QStringLiteral("City %1").arg(i % 97),
                          QStringLiteral("02-%1").arg(rng.bounded(9999999))});
  tx.commit();
}

void fillLedger(orv::db::Connection& c, int rows, int payees) {
  orv::db::Transaction tx(c);
  orv::db::Statement insert(c, QStringLiteral("INSERT INTO GL (Period, BatchType, Batch, SeqNo, Code, Dept, SubCode,"
                                              " Debit, Credit) VALUES (?, 'JV', ?, ?, '2010', '', ?, 0, ?)"));
  for (int i = 0; i < rows; ++i)
    insert.Execute(Params{QStringLiteral("2024%1").arg(1 + i % 12, 2, 10, QLatin1Char('0')), QStringLiteral("JV-%1").arg(i / 10),
                          i % 10, QStringLiteral("V%1").arg(i % payees, 6, 10, QLatin1Char('0')), qint64(10000 + i)});
  tx.commit();
}

}  // namespace

int main(int argc, char** argv) {
  // Headless, as every bench runs: no display is needed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  orv::test::TestDatabase db(orv::test::TestDatabase::Schema);
  orv::db::setDBConnection(&db.conn());
  auto& c = db.conn();
  std::printf("engine: %s\n", qPrintable(orv::test::engineName()));
  QElapsedTimer t;

  t.start();
  fillPayees(c, 100000);
  c.Execute(QStringLiteral("ANALYZE"));
  std::printf("fill 100,000 payees: %.0f ms\n", ms(t));
  const auto timeList = [&] {
    orv::masters::VendorListModel list;
    t.restart();
    list.refresh();
    for (int r = 0; r < 30; ++r)
      for (int col = 0; col < 5; ++col) (void)list.data(list.index(r, col), Qt::DisplayRole);
    std::printf("first screen (count + 30 rows): %.1f ms\n", ms(t));
    for (int round = 0; round < 2; ++round)
      for (const char* typed : {"M", "ME", "MET", "METRO P", "Z", "ZENITH T", "A", "QUEZON O"}) {
        t.restart();
        const int row = list.rowOfFirstName(QString::fromLatin1(typed));
        // The rows the window shows around it.
        for (int r = row; r < qMin(row + 30, list.rowCount()); ++r) (void)list.data(list.index(r, 0), Qt::DisplayRole);
        std::printf("search \"%s\" -> row %d, 30 rows shown: %.1f ms\n", typed, row, ms(t));
      }
    t.restart();
    (void)list.data(list.index(list.rowCount() - 1, 0), Qt::DisplayRole);
    std::printf("jump to the last row: %.1f ms\n", ms(t));
    // Memory while the whole list scrolls by, a screen at a time.
    const long before = residentKb();
    long most = before;
    t.restart();
    for (int r = 0; r < list.rowCount(); r += 30) {
      (void)list.data(list.index(r, 0), Qt::DisplayRole);
      if (r % 10000 == 0) most = qMax(most, residentKb());
    }
    std::printf("scrolled through all %d rows: %.0f ms; resident memory %ld kB before, at most %ld kB, %ld kB after\n",
                list.rowCount(), ms(t), before, most, residentKb());
    for (int column : {2, 4}) {
      t.restart();
      list.setOrder(column, true);
      (void)list.data(list.index(0, 0), Qt::DisplayRole);
      const int row = list.rowOfFirstName(QStringLiteral("ZEN"));
      std::printf("sort by column %d descending + search: %.1f ms (row %d)\n", column, ms(t), row);
    }
    t.restart();
    list.setOrder(0, true);
    const int row = list.rowOfFirstName(QStringLiteral("MET"));
    (void)list.data(list.index(row, 0), Qt::DisplayRole);
    std::printf("names descending + search \"MET\": %.1f ms (row %d)\n", ms(t), row);
  };
  timeList();
  if (c.isPostgres()) {
    // As autovacuum leaves a table that has settled: its visibility map set,
    // so counts over the index need not visit the table.
    c.Execute(QStringLiteral("VACUUM ANALYZE VEND"));
    std::printf("after VACUUM:\n");
    timeList();
  }
  if (argc > 1 && QByteArray(argv[1]) == "list") {  // the list only
    orv::db::setDBConnection(nullptr);
    return 0;
  }

  t.restart();
  fillLedger(c, 1000000, 1000);
  c.Execute(QStringLiteral("ANALYZE"));
  std::printf("fill 1,000,000 ledger rows: %.0f ms\n", ms(t));
  // The in-use check of used and unused payees, and five merges of two
  // payees of 1,000 ledger rows each; median and worst.
  const auto report = [](const char* what, QList<double> v) {
    std::sort(v.begin(), v.end());
    std::printf("%s: median %.1f ms, worst %.1f ms (%lld runs)\n", what, v[v.size() / 2], v.last(), qint64(v.size()));
  };
  QList<double> used, unused, merges;
  int uses = 0;
  for (int i = 0; i < 20; ++i) {
    t.restart();
    uses = c.Call(QStringLiteral("sp_VerifyVendorID"), {QStringLiteral("V%1").arg(100 + i * 37, 6, 10, QLatin1Char('0'))})
               .RecordCount();
    used << ms(t);
    t.restart();
    uses += c.Call(QStringLiteral("sp_VerifyVendorID"), {QStringLiteral("V%1").arg(90000 + i, 6, 10, QLatin1Char('0'))})
                .RecordCount();
    unused << ms(t);
  }
  report(qPrintable(QStringLiteral("in-use check of a used payee (%1 kind of use found)").arg(uses)), used);
  report("in-use check of an unused payee", unused);
  for (int i = 0; i < 5; ++i) {
    t.restart();
    c.Call(QStringLiteral("sp_Maintenance_MergeVendors"), {QStringLiteral("V%1").arg(500 + 2 * i, 6, 10, QLatin1Char('0')),
                                                           QStringLiteral("V%1").arg(501 + 2 * i, 6, 10, QLatin1Char('0'))});
    merges << ms(t);
  }
  report("merge (1,000 ledger rows move)", merges);
  // The plans of the ledger's look-up and move, run unprepared (PostgreSQL
  // prepares no EXPLAIN); the code is a constant of this program.
  for (const char* sql : {"SELECT 1 FROM GL WHERE SubCode = 'V000600' LIMIT 1",
                          "UPDATE GL SET SubCode = 'V000601' WHERE SubCode = 'V000600'"}) {
    QSqlQuery q(c.qt());
    if (!q.exec((c.isPostgres() ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ")) +
                QString::fromLatin1(sql)))
      continue;
    std::printf("plan of %s:\n", sql);
    while (q.next()) std::printf("  %s\n", qPrintable(q.value(q.record().count() - 1).toString()));
  }
  orv::db::setDBConnection(nullptr);
  return 0;
}
