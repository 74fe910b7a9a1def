// The month closing over a large ledger: 1,500 accounts and 40 cost centers
// (5,000 account-department pairs), 36 closed months of about 83,000 ledger
// lines each (3,000,000 GL lines, each book-month on at most 2,000 pairs)
// with their balances by period, and a 37th month of 20,000 payables vouchers
// (100,000 lines), 50,000 check-voucher lines and 50,000 JV lines. Times the
// closing of each of the 37th month's three books, a re-run and a reopening,
// and the trial balance over the 36 months and through the 37th, with the
// query plans; and the engine's floor for the month's rows (the same rows
// inserted from GL into a bare copy of it with its indexes) beside the
// closings. Everything is filled set-based in the engine. On SQLite and,
// when ORVANTA_TEST_PG names a server, on PostgreSQL. Run by hand; see
// bench/README.md.
//
// With ORV_BENCH_LEDGER=1 it also exports the first 12 closed months as a
// journal for the command-line program `ledger` (Debian package "ledger";
// skipped with a message when it is missing), times its balance report
// against sp_TrialBalance over the same months and checks every account's
// balance equal. Never in CI: it reads a million postings for about 40 s.
// ORV_BENCH_MONTHS scales the closed months down, ORV_BENCH_RUNS the repeats;
// ORV_BENCH_ENGINE=sqlite or postgres runs one engine; ORV_BENCH_LOG_MS has
// PostgreSQL log every statement slower than that many milliseconds.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <map>

#include "LedgerFill.h"
#include "TestDb.h"
#include "ledger/data/LedgerBalances.h"
#include "platform/runtime/AppError.h"
#include "BenchEngines.h"

namespace {

double closingPercentile(QList<double> v, double p) {
  std::sort(v.begin(), v.end());
  if (v.isEmpty()) return 0;
  return v[std::min<int>(int(v.size()) - 1, int(p * (v.size() - 1) + 0.5))];
}

void closingReport(const char* what, const QList<double>& ms) {
  std::printf("  %-44s median %8.1f ms, p99 %8.1f ms (%lld runs)\n", what, closingPercentile(ms, 0.5),
              closingPercentile(ms, 0.99), static_cast<long long>(ms.size()));
  std::fflush(stdout);
}

double closingTimed(const std::function<void()>& fn) {
  QElapsedTimer t;
  t.start();
  fn();
  return t.nsecsElapsed() / 1e6;
}

// The trial balance's query (sp_TrialBalance reads two months of the
// balances and takes their difference).
void closingPlans(Connection& c, const QString& hi, const QString& lo) {
  std::printf("    plan of the trial balance (%s less %s):\n", qPrintable(hi), qPrintable(lo));
  if (c.isPostgres())  // the months stacked and grouped
    closingPrintPlan(
        c,
        QStringLiteral(
            "SELECT x.Code, x.Dept, a.Description, x.Debit, x.Credit FROM (SELECT Code, Dept, SUM(Debit) AS Debit, "
            "SUM(Credit) AS Credit FROM (SELECT Code, Dept, Debit, Credit FROM GLBalance WHERE Period = ? "
            "UNION ALL SELECT Code, Dept, -Debit, -Credit FROM GLBalance WHERE Period = ?) y GROUP BY Code, Dept) x "
            "LEFT JOIN ACCTCODE a ON a.Code = x.Code WHERE x.Debit <> 0 OR x.Credit <> 0 "
            "ORDER BY lower(x.Code::text) COLLATE \"C\", lower(x.Dept::text) COLLATE \"C\""),
        QStringList{hi, lo});
  else  // the later month read in key order, the earlier found by the key
    closingPrintPlan(
        c,
        QStringLiteral(
            "SELECT x.Code, x.Dept, a.Description, x.Debit, x.Credit FROM (SELECT b.Code AS Code, b.Dept AS Dept, "
            "b.Debit - COALESCE(o.Debit, 0) AS Debit, b.Credit - COALESCE(o.Credit, 0) AS Credit FROM GLBalance b "
            "LEFT JOIN GLBalance o ON o.Period = ? AND o.Code = b.Code AND o.Dept = b.Dept WHERE b.Period = ?) x "
            "LEFT JOIN ACCTCODE a ON a.Code = x.Code WHERE x.Debit <> 0 OR x.Credit <> 0 ORDER BY x.Code, x.Dept"),
        QStringList{lo, hi});
  std::printf("    plan of a closing's read of the month (AP):\n");
  closingPrintPlan(c,
                   QStringLiteral("SELECT h.Voucher, d.SeqNo, d.Code, d.Debit, d.Credit FROM AP h JOIN APDT d ON "
                                  "d.Voucher = h.Voucher WHERE h.Period = ? AND COALESCE(h.Cancelled, 0) = 0"),
                   QStringList{hi});
  std::printf("    plan of the balances' update from the slice's sums (LedgerSliceSums):\n");
  closingPrintPlan(c,
                   QStringLiteral("UPDATE GLBalance SET Debit = Debit + s.D, Credit = Credit + s.C FROM "
                                  "LedgerSliceSums s WHERE GLBalance.Code = s.Code AND GLBalance.Dept = s.Dept AND "
                                  "GLBalance.Period >= ?"),
                   QStringList{hi});
}

// The statements by which a closing carries a slice into the balances.
void closingSlicePlans(Connection& c, const QString& slicePeriod) {
  std::printf("    plan of a slice's sums by pair (JV %s):\n", qPrintable(slicePeriod));
  closingPrintPlan(c,
                   QStringLiteral("SELECT Code, Dept, SUM(Debit), SUM(Credit) FROM GL%1 WHERE BatchType = ? AND "
                                  "Period = ? AND Code <> '' GROUP BY Code, Dept")
                       .arg(c.isPostgres() ? QString() : QStringLiteral(" INDEXED BY ix_gl_batchtype_period")),
                   QStringList{QStringLiteral("JV"), slicePeriod});
  std::printf("    plan of a slice's proof (lines without a posting account):\n");
  closingPrintPlan(c,
                   QStringLiteral("SELECT g.Batch, g.SeqNo, g.Code, a.Code AS Known FROM GL g LEFT JOIN ACCTCODE a "
                                  "ON a.Code = g.Code WHERE g.BatchType = ? AND g.Period = ? AND (g.Debit <> 0 OR "
                                  "g.Credit <> 0) AND (g.Code = '' OR a.Code IS NULL OR "
                                  "UPPER(COALESCE(a.Mast_Dept, '')) = 'MAS') ORDER BY g.Batch, g.SeqNo"),
                   QStringList{QStringLiteral("JV"), slicePeriod});
  std::printf("    plan of a slice's proof (documents that do not balance):\n");
  closingPrintPlan(c,
                   c.isPostgres()
                       ? QStringLiteral("SELECT Batch::text AS Batch, SUM(Debit) AS D, SUM(Credit) AS C FROM GL "
                                        "WHERE BatchType = ? AND Period = ? GROUP BY Batch::text "
                                        "HAVING SUM(Debit) <> SUM(Credit) ORDER BY lower(Batch::text) COLLATE \"C\"")
                       : QStringLiteral("SELECT Batch, SUM(Debit) AS D, SUM(Credit) AS C FROM GL WHERE BatchType = ? AND "
                                        "Period = ? GROUP BY Batch HAVING SUM(Debit) <> SUM(Credit) ORDER BY Batch"),
                   QStringList{QStringLiteral("JV"), slicePeriod});
  std::fflush(stdout);
}

int closingRows(Connection& c, const QString& book, const QString& period) {
  return c.Scalar(QStringLiteral("SELECT COUNT(*) FROM GL WHERE BatchType = ? AND Period = ?"), Params{book, period})
      .toInt();
}

// The engine's floor for the rows a closing writes: GL without the month
// copied into a table shaped like it (the same columns, types and indexes,
// read from the catalog), then the month's rows of each book, and of the
// month at once, added to it from GL by one INSERT ... SELECT in a
// transaction of its own, as a closing commits them, and in the order the
// closings wrote them (GLID: document order). Read as the planner likes
// (through (Period, Code, Dept) on PostgreSQL, by account), the same rows go
// into the indexes a third or more faster, which no closing can do. Each
// run's rows are deleted before the next, as the closings' runs follow a
// reopening.
struct ClosingFloor {
  QList<double> ap, cd, jv, together, month;
};

const QString kFloorColumns = QStringLiteral(
    "Period, BatchType, Batch, DocType, DocDate, SeqNo, Code, Dept, SubCode, Description, Debit, Credit, PostedBy, "
    "PostedDate");

void closingMakeFloorTable(Connection& c, const QString& period) {
  c.Execute(QStringLiteral("DROP TABLE IF EXISTS BenchGLFloor"));
  if (c.isPostgres()) {
    c.Execute(QStringLiteral("CREATE TABLE BenchGLFloor (LIKE GL INCLUDING ALL)"));
  } else {
    // The table's and its indexes' own statements, renamed (triggers left out).
    QStringList ddl;
    for (auto r = c.OpenRecordset(QStringLiteral("SELECT type, sql FROM sqlite_master WHERE tbl_name = 'GL' AND "
                                                 "type IN ('table', 'index') AND sql IS NOT NULL ORDER BY type DESC"));
         !r.Eof(); r.MoveNext()) {
      QString sql = r.Text(QStringLiteral("sql"));
      if (r.Text(QStringLiteral("type")) == QLatin1String("table"))
        sql.replace(QRegularExpression(QStringLiteral("^CREATE TABLE\\s+\"?GL\"?"), QRegularExpression::CaseInsensitiveOption),
                    QStringLiteral("CREATE TABLE BenchGLFloor"));
      else
        sql.replace(QRegularExpression(QStringLiteral("^CREATE (UNIQUE )?INDEX\\s+\"?(\\w+)\"?\\s+ON\\s+\"?GL\"?"),
                                       QRegularExpression::CaseInsensitiveOption),
                    QStringLiteral("CREATE \\1INDEX bench_floor_\\2 ON BenchGLFloor"));
      ddl << sql;
    }
    for (const QString& sql : ddl) c.Execute(sql);
  }
  c.Execute(QStringLiteral("INSERT INTO BenchGLFloor (%1) SELECT %1 FROM GL WHERE Period <> ?").arg(kFloorColumns),
            Params{period});
  c.Execute(QStringLiteral("ANALYZE BenchGLFloor"));
  const QString indexes =
      c.isPostgres()
          ? QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE tablename = lower(?)")
          : QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = ?");
  std::printf("  floor: %lld rows of GL without %s copied into BenchGLFloor (%d indexes; GL %d)\n",
              static_cast<long long>(c.Scalar(QStringLiteral("SELECT COUNT(*) FROM BenchGLFloor")).toLongLong()),
              qPrintable(period), c.Scalar(indexes, Params{QStringLiteral("BenchGLFloor")}).toInt(),
              c.Scalar(indexes, Params{QStringLiteral("GL")}).toInt());
}

ClosingFloor closingFloor(Connection& c, const QString& period) {
  closingMakeFloorTable(c, period);
  const auto insert = [&](const QString& where, const Params& params) {
    return closingTimed([&] {
      orv::db::Transaction tx(c);
      c.Execute(QStringLiteral("INSERT INTO BenchGLFloor (%1) SELECT %1 FROM GL WHERE %2 ORDER BY GLID")
                    .arg(kFloorColumns, where),
                params);
      tx.commit();
    });
  };
  const auto book = [&](const char* b) {
    return insert(QStringLiteral("BatchType = ? AND Period = ?"), Params{QString::fromLatin1(b), period});
  };
  const auto clear = [&] { c.Execute(QStringLiteral("DELETE FROM BenchGLFloor WHERE Period = ?"), Params{period}); };
  ClosingFloor f;
  for (int run = 0; run < kRuns; ++run) {
    const double a = book("AP"), b = book("CD"), j = book("JV");
    f.ap << a, f.cd << b, f.jv << j, f.together << a + b + j;
    clear();
    f.month << insert(QStringLiteral("Period = ?"), Params{period});
    clear();
  }
  c.Execute(QStringLiteral("DROP TABLE BenchGLFloor"));
  return f;
}

void closingRatio(const char* what, const QList<double>& closing, const QList<double>& floor) {
  const double a = closingPercentile(closing, 0.5), b = closingPercentile(floor, 0.5);
  std::printf("  %-44s closing %8.1f ms, floor %8.1f ms: %.2fx\n", what, a, b, b > 0 ? a / b : 0.0);
}

// The first 12 closed months as a journal for `ledger`, its balances against
// sp_TrialBalance over the same months.
void closingSideBySide(Connection& c) {
  const QString program = QStandardPaths::findExecutable(QStringLiteral("ledger"));
  if (program.isEmpty()) {
    std::printf("  side by side: the program `ledger` is not installed (Debian package \"ledger\"); skipped\n");
    return;
  }
  const int months = std::min(12, kClosedMonths);
  const QString first = closingPeriodOf(0), last = closingPeriodOf(months - 1);
  const QString file = QDir::temp().filePath(QStringLiteral("bench_closing_%1.ledger").arg(c.isPostgres() ? "pg" : "sq"));
  QElapsedTimer t;
  t.start();
  qint64 postings = 0;
  {
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
      std::printf("  side by side: cannot write %s\n", qPrintable(file));
      return;
    }
    QTextStream out(&f);
    QString doc;
    c.ForEachRow(QStringLiteral("SELECT BatchType, Batch, DocDate, Code, Dept, Debit, Credit FROM GL "
                                "WHERE Period >= ? AND Period <= ? AND Code <> '' ORDER BY Period, BatchType, Batch, SeqNo"),
                 Params{first, last}, [&](const QStringList&, const orv::db::Row& r) {
                   const QString key = r.value(0).toString() + u' ' + r.value(1).toString();
                   if (key != doc) {
                     out << '\n' << r.value(2).toDate().toString(QStringLiteral("yyyy/MM/dd")) << ' ' << key << '\n';
                     doc = key;
                   }
                   const QString dept = r.value(4).toString().trimmed();
                   const qint64 amount = r.value(5).toLongLong() - r.value(6).toLongLong();
                   out << "    " << r.value(3).toString().trimmed() << (dept.isEmpty() ? QString() : u' ' + dept)
                       << "  " << Currency::fromRaw(amount).format(QStringLiteral("0.0000")) << '\n';
                   ++postings;
                   return true;
                 });
  }
  std::printf("  side by side: %lld postings of %s-%s exported in %.1f s\n", static_cast<long long>(postings),
              qPrintable(first), qPrintable(last), t.nsecsElapsed() / 1e9);
  QProcess ledgerRun;
  t.restart();
  ledgerRun.start(program, {QStringLiteral("-f"), file, QStringLiteral("--flat"), QStringLiteral("--no-total"),
                            QStringLiteral("--balance-format"),
                            QStringLiteral("%(account)\t%(quantity(scrub(display_total)))\n"),
                            QStringLiteral("balance")});
  ledgerRun.waitForFinished(-1);
  const double ledgerMs = t.nsecsElapsed() / 1e6;
  std::map<QString, Currency> theirs;
  for (const QString& line : QString::fromUtf8(ledgerRun.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
    const QStringList f = line.split(u'\t');
    if (f.size() == 2) theirs[f[0].trimmed()] = Currency::parse(f[1].trimmed().remove(u','));
  }
  std::map<QString, Currency> ours;
  QList<double> tb;
  for (int run = 0; run < std::max(kRuns, 5); ++run) {
    std::map<QString, Currency> rows;
    tb << closingTimed([&] {
      for (auto r = c.Call(QStringLiteral("sp_TrialBalance"), {first, last}); !r.Eof(); r.MoveNext()) {
        const QString dept = r.Text(QStringLiteral("Dept")).trimmed();
        const Currency balance = r.Money(QStringLiteral("Balance"));
        if (!balance.isZero())
          rows[r.Text(QStringLiteral("Code")).trimmed() + (dept.isEmpty() ? QString() : u' ' + dept)] = balance;
      }
    });
    ours = rows;
  }
  const double oursMs = closingPercentile(tb, 0.5);
  int differ = 0;
  for (const auto& [account, balance] : ours)
    if (theirs.find(account) == theirs.end() || theirs[account] != balance) ++differ;
  for (const auto& [account, balance] : theirs)
    if (ours.find(account) == ours.end()) ++differ;
  std::printf("  side by side: ledger %.0f ms (exit %d), sp_TrialBalance median %.1f ms: ratio %.0f; %lld accounts, "
              "%d differ%s\n",
              ledgerMs, ledgerRun.exitCode(), oursMs, oursMs > 0 ? ledgerMs / oursMs : 0.0,
              static_cast<long long>(ours.size()), differ, differ == 0 ? " (every account equal)" : " (MISMATCH)");
  QFile::remove(file);
}

void closingEngine(const char* engineName) {
  if (!orv::bench::useEngine(engineName)) return;
  orv::test::TestDatabase db(orv::test::TestDatabase::Schema);
  Connection& c = db.conn();
  // PostgreSQL's server log then names each statement slower than that.
  if (c.isPostgres() && qEnvironmentVariableIsSet("ORV_BENCH_LOG_MS"))
    c.Execute(QStringLiteral("SET log_min_duration_statement = %1").arg(qEnvironmentVariableIntValue("ORV_BENCH_LOG_MS")));
  QElapsedTimer load;
  load.start();
  closingFillLedger(c);
  c.Execute(QStringLiteral("ANALYZE"));
  const QString period = closingPeriodOf(kClosedMonths), lastClosed = closingPeriodOf(kClosedMonths - 1);
  std::printf("\n%s: %d closed months, %lld GL lines, %lld balance rows, filled in %.1f s\n", engineName,
              kClosedMonths, static_cast<long long>(c.Scalar(QStringLiteral("SELECT COUNT(*) FROM GL")).toLongLong()),
              static_cast<long long>(c.Scalar(QStringLiteral("SELECT COUNT(*) FROM GLBalance")).toLongLong()),
              load.nsecsElapsed() / 1e9);
  const QStringList faults = orv::database::checkLedger(c, lastClosed, lastClosed);
  std::printf("  balances of %s against GL: %s\n", qPrintable(lastClosed),
              faults.isEmpty() ? "sound" : qPrintable(faults.value(0)));
  std::fflush(stdout);

  closingSlicePlans(c, lastClosed);
  const QVariant user = QString::fromLatin1(kClosingUser);
  const auto closeAP = [&] { c.Call(QStringLiteral("sp_PostAPtoGL"), {period, user}); };
  const auto closeCD = [&] { c.Call(QStringLiteral("sp_PostCDBtoGL"), {period, user}); };
  const auto closeJV = [&] { c.Call(QStringLiteral("sp_PostGLtoGL"), {period, QStringLiteral("JV"), user}); };
  const auto reopen = [&](const char* book) {
    c.Call(QStringLiteral("sp_UnpostBook"), {period, QString::fromLatin1(book)});
  };
  QList<double> ap, cd, jv, together, apAgain, cdAgain, jvAgain, reopenAP, reopenCD, reopenJV;
  for (int run = 0; run < kRuns; ++run) {
    const double a = closingTimed(closeAP), b = closingTimed(closeCD), j = closingTimed(closeJV);
    ap << a, cd << b, jv << j, together << a + b + j;
    if (run == 0)
      std::printf("  closed %s: AP %d, CD %d, JV %d rows\n", qPrintable(period),
                  closingRows(c, QStringLiteral("AP"), period), closingRows(c, QStringLiteral("CD"), period),
                  closingRows(c, QStringLiteral("JV"), period));
    apAgain << closingTimed(closeAP);
    cdAgain << closingTimed(closeCD);
    jvAgain << closingTimed(closeJV);
    reopenAP << closingTimed([&] { reopen("AP"); });
    reopenCD << closingTimed([&] { reopen("CD"); });
    reopenJV << closingTimed([&] { reopen("JV"); });
  }
  closingReport("close AP (100,000 lines)", ap);
  closingReport("close CD (50,000 lines)", cd);
  closingReport("close JV (50,000 lines)", jv);
  closingReport("the three closings together", together);
  closingReport("re-run AP", apAgain);
  closingReport("re-run CD", cdAgain);
  closingReport("re-run JV", jvAgain);
  closingReport("reopen AP", reopenAP);
  closingReport("reopen CD", reopenCD);
  closingReport("reopen JV", reopenJV);

  closeAP();
  closeCD();
  closeJV();
  const QStringList after = orv::database::checkLedger(c, period, period);
  std::printf("  balances of %s after the closings: %s\n", qPrintable(period),
              after.isEmpty() ? "sound" : qPrintable(after.value(0)));
  const ClosingFloor floor = closingFloor(c, period);
  closingReport("floor: AP's rows into a GL-shaped table", floor.ap);
  closingReport("floor: CD's rows", floor.cd);
  closingReport("floor: JV's rows", floor.jv);
  closingReport("floor: the three books one after another", floor.together);
  closingReport("floor: the month's rows in one statement", floor.month);
  closingRatio("close AP against its floor", ap, floor.ap);
  closingRatio("close CD against its floor", cd, floor.cd);
  closingRatio("close JV against its floor", jv, floor.jv);
  closingRatio("the three closings against theirs", together, floor.together);
  std::fflush(stdout);
  QList<double> range, through;
  int rangeRows = 0, throughRows = 0;
  for (int run = 0; run < std::max(kRuns, 20); ++run) {
    range << closingTimed([&] {
      rangeRows = c.Call(QStringLiteral("sp_TrialBalance"), {closingPeriodOf(0), lastClosed}).RecordCount();
    });
    through << closingTimed(
        [&] { throughRows = c.Call(QStringLiteral("sp_TrialBalance"), {period}).RecordCount(); });
  }
  closingReport(qPrintable(QStringLiteral("trial balance, %1 months (%2 rows)").arg(kClosedMonths).arg(rangeRows)),
                range);
  closingReport(qPrintable(QStringLiteral("trial balance through %1 (%2 rows)").arg(period).arg(throughRows)),
                through);
  closingPlans(c, lastClosed, orv::database::previousPeriod(closingPeriodOf(0)));
  if (qEnvironmentVariableIntValue("ORV_BENCH_LEDGER") == 1) closingSideBySide(c);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  orv::test::registerDataLibraries();
  const QString only = qEnvironmentVariable("ORV_BENCH_ENGINE");
  for (const char* engine : {"sqlite", "postgres"}) {
    if (!only.isEmpty() && only != QLatin1String(engine)) continue;
    try {
      closingEngine(engine);
    } catch (const orv::AppError& e) {
      std::printf("%s: failed: %s\n", engine, qPrintable(e.description()));
    }
  }
  return 0;
}
