// The month closing over a large ledger: 1,500 accounts and 40 cost centers
// (5,000 account-department pairs), 36 closed months of about 83,000 ledger
// lines each (3,000,000 GL lines, each book-month on at most 2,000 pairs)
// with their balances by period, and a 37th month of 20,000 payables vouchers
// (100,000 lines), 50,000 check-voucher lines and 50,000 JV lines. Times the
// closing of each of the 37th month's three books, a re-run and a reopening,
// and the trial balance over the 36 months and through the 37th, with the
// query plans. Everything is filled set-based in the engine. On SQLite and,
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
#include <QStandardPaths>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <map>

#include "TestDb.h"
#include "ledger/data/LedgerBalances.h"
#include "platform/runtime/AppError.h"

namespace {

using orv::Currency;
using orv::db::Connection;
using orv::db::Params;

int closingEnv(const char* name, int fallback) {
  return qEnvironmentVariableIsSet(name) ? qEnvironmentVariableIntValue(name) : fallback;
}
const int kClosedMonths = closingEnv("ORV_BENCH_MONTHS", 36);
const int kRuns = closingEnv("ORV_BENCH_RUNS", 5);
constexpr int kAccounts = 1500;
constexpr int kPairs = 5000;
constexpr int kPairsABookMonth = 2000;
constexpr int kBookMonthLines = 16668;  // 5 books: about 83,000 lines a month; 4-line documents
const QDate kFirstMonth(2023, 1, 1);
const char* const kClosingUser = "E0001";

QString closingPeriodOf(int m) { return kFirstMonth.addMonths(m).toString(QStringLiteral("yyyyMM")); }

// 1 .. n as rows of a column `i`.
QString closingSeries(Connection& c, qint64 n) {
  if (c.isPostgres()) return QStringLiteral("SELECT generate_series(1, %1) AS i").arg(n);
  return QStringLiteral("SELECT i FROM (WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < %1) "
                        "SELECT i FROM s) q")
      .arg(n);
}

// Integer division of integer operands (the series and the constants are
// integers on both engines, so "/" truncates).
QString closingDiv(const QString& a, int b) { return QStringLiteral("(%1 / %2)").arg(a).arg(b); }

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

// The chart, the cost centers, the months and two helper tables: the pairs
// (P → Code, Dept) and the months (M → Period, first day).
void closingFillMasters(Connection& c) {
  orv::db::Transaction tx(c);
  const char* types[] = {"AS", "LI", "EQ", "IN", "EX"};
  orv::db::Statement acct(c, QStringLiteral("INSERT INTO ACCTCODE (Code, Description, Type, Mast_Dept, GLGroup) "
                                            "VALUES (?, ?, ?, '', ?)"));
  for (int a = 1; a <= kAccounts; ++a)
    acct.Execute(Params{QStringLiteral("A%1").arg(a, 4, 10, QLatin1Char('0')), QStringLiteral("Account %1").arg(a),
                        QString::fromLatin1(types[a % 5]), QString::fromLatin1(types[a % 5])});
  orv::db::Statement centre(c, QStringLiteral("INSERT INTO CSTCTR (CstCtr, Description) VALUES (?, ?)"));
  for (int d = 1; d <= 40; ++d)
    centre.Execute(Params{QStringLiteral("D%1").arg(d, 2, 10, QLatin1Char('0')), QStringLiteral("Center %1").arg(d)});
  c.Execute(QStringLiteral("CREATE TABLE BenchPair (P INTEGER PRIMARY KEY, Code VARCHAR(20), Dept VARCHAR(20))"));
  orv::db::Statement pair(c, QStringLiteral("INSERT INTO BenchPair (P, Code, Dept) VALUES (?, ?, ?)"));
  // Pair p: account p mod 1,500, and per round of 1,500 another department
  // (none in the first).
  for (int p = 0; p < kPairs; ++p) {
    const int a = p % kAccounts, round = p / kAccounts;
    pair.Execute(Params{p, QStringLiteral("A%1").arg(a + 1, 4, 10, QLatin1Char('0')),
                        round == 0 ? QString()
                                   : QStringLiteral("D%1").arg(1 + (round - 1) * 13 + a % 13, 2, 10, QLatin1Char('0'))});
  }
  c.Execute(QStringLiteral("CREATE TABLE BenchMonth (M INTEGER PRIMARY KEY, Period VARCHAR(6), FirstDay DATE)"));
  orv::db::Statement month(c, QStringLiteral("INSERT INTO BenchMonth (M, Period, FirstDay) VALUES (?, ?, ?)"));
  orv::db::Statement period(c, QStringLiteral("INSERT INTO PERIODS (Period, PD_Start, PD_END) VALUES (?, ?, ?)"));
  for (int m = 0; m <= kClosedMonths; ++m) {
    const QDate d = kFirstMonth.addMonths(m);
    month.Execute(Params{m, closingPeriodOf(m), d});
    period.Execute(Params{closingPeriodOf(m), d, d.addMonths(1).addDays(-1)});
  }
  tx.commit();
}

// The closed months straight into GL (documents of four lines: two amounts,
// each a debit and a credit), then their balances by period from GL.
void closingFillHistory(Connection& c) {
  orv::db::Transaction tx(c);
  const qint64 total = qint64(kClosedMonths) * 5 * kBookMonthLines;
  const QString i0 = QStringLiteral("(i - 1)");
  const QString bm = closingDiv(i0, kBookMonthLines);  // book-month
  const QString k = QStringLiteral("(%1 - %2 * %3)").arg(i0, bm, QString::number(kBookMonthLines));  // line in it
  const QString m = closingDiv(bm, 5), b = QStringLiteral("(%1 - 5 * %2)").arg(bm, m);
  const QString doc = closingDiv(k, 4);
  const QString seq = QStringLiteral("(%1 - 4 * %2 + 1)").arg(k, doc);
  c.Execute(QStringLiteral(
                "INSERT INTO GL (Period, BatchType, Batch, DocType, DocDate, SeqNo, Code, Dept, Description, Debit, "
                "Credit, PostedBy) "
                "SELECT mo.Period, x.Book, x.Book || CAST(x.Doc AS VARCHAR(12)), x.Book, mo.FirstDay, x.Seq, pa.Code, "
                "COALESCE(pa.Dept, ''), 'Bench line', CASE WHEN x.Seq IN (1, 3) THEN x.Amt ELSE 0 END, "
                "CASE WHEN x.Seq IN (2, 4) THEN x.Amt ELSE 0 END, '%1' FROM ("
                "SELECT %2 AS M, CASE %3 WHEN 0 THEN 'AP' WHEN 1 THEN 'CD' WHEN 2 THEN 'AR' WHEN 3 THEN 'CR' "
                "ELSE 'JV' END AS Book, %4 AS Doc, %5 AS Seq, "
                "MOD(%3 * 1000 + %2 * 137 + MOD(%6 * 7, %7), %8) AS P, "
                "(MOD(%4 * 31 + (%5 - 1) / 2 * 17 + %2, 9000) + 100) * 10000 AS Amt FROM (%9) n) x "
                "JOIN BenchMonth mo ON mo.M = x.M JOIN BenchPair pa ON pa.P = x.P")
                .arg(QLatin1String(kClosingUser), m, b, doc, seq, k, QString::number(kPairsABookMonth),
                     QString::number(kPairs), closingSeries(c, total)));
  // Every pair from its first month to the last, with its running totals.
  c.Execute(QStringLiteral(
      "INSERT INTO GLBalance (Period, Code, Dept, Debit, Credit, MonthDebit, MonthCredit) "
      "SELECT g.Period, g.Code, g.Dept, SUM(COALESCE(s.D, 0)) OVER w, SUM(COALESCE(s.C, 0)) OVER w, "
      "COALESCE(s.D, 0), COALESCE(s.C, 0) FROM ("
      "SELECT mo.Period, f.Code, f.Dept FROM BenchMonth mo JOIN (SELECT Code, Dept, MIN(Period) AS First FROM GL "
      "GROUP BY Code, Dept) f ON mo.Period >= f.First WHERE mo.M < ?) g "
      "LEFT JOIN (SELECT Period, Code, Dept, SUM(Debit) AS D, SUM(Credit) AS C FROM GL "
      "GROUP BY Period, Code, Dept) s ON s.Period = g.Period AND s.Code = g.Code AND s.Dept = g.Dept "
      "WINDOW w AS (PARTITION BY g.Code, g.Dept ORDER BY g.Period)"),
            Params{kClosedMonths});
  tx.commit();
}

// One book's documents of the 37th month: `docs` headers (`headerSql`
// takes the number, the date, the amount and the period) and `lines` lines
// to a document, the first ones debits of A, the last the credit of them
// all, on a window of 2,000 pairs of its own.
void closingFillBook(Connection& c, int book, const QString& headerSql, const char* linesTable, const char* key,
                     const char* prefix, int docs, int lines) {
  const QString period = closingPeriodOf(kClosedMonths);
  const QDate day = kFirstMonth.addMonths(kClosedMonths).addDays(14);
  const QString amount = QStringLiteral("(MOD(%1, 900) + 10) * 10000");
  c.Execute(headerSql.arg(QStringLiteral("'%1' || CAST(i AS VARCHAR(12))").arg(QLatin1String(prefix)),
                          amount.arg(QStringLiteral("i")) + QStringLiteral(" * %1").arg(lines - 1),
                          closingSeries(c, docs)),
            Params{day, period});
  const QString v = closingDiv(QStringLiteral("(i - 1)"), lines);
  c.Execute(QStringLiteral("INSERT INTO %1 (%2, SeqNo, Code, Dept, Description, Debit, Credit, Period) "
                           "SELECT '%3' || CAST(x.V + 1 AS VARCHAR(12)), x.S, pa.Code, pa.Dept, 'Bench line', "
                           "CASE WHEN x.S < %4 THEN x.A ELSE 0 END, CASE WHEN x.S = %4 THEN (%4 - 1) * x.A ELSE 0 END, "
                           "? FROM (SELECT %5 AS V, i - %4 * %5 AS S, MOD(%6 + MOD(i * 7, %7), %8) AS P, %9 AS A "
                           "FROM (%10) n) x JOIN BenchPair pa ON pa.P = x.P")
                .arg(QLatin1String(linesTable), QLatin1String(key), QLatin1String(prefix), QString::number(lines), v,
                     QString::number(book * 1000 + kClosedMonths * 137), QString::number(kPairsABookMonth),
                     QString::number(kPairs), amount.arg(v + QStringLiteral(" + 1")))
                .arg(closingSeries(c, qint64(docs) * lines)),
            Params{period});
}

// The 37th month: 20,000 vouchers of five lines, 25,000 check vouchers of
// two and 12,500 JV batches of four.
void closingFillOpenMonth(Connection& c) {
  orv::db::Transaction tx(c);
  closingFillBook(c, 0,
                  QStringLiteral("INSERT INTO AP (Voucher, VendorID, VoucherDate, Amount, Period, Cancelled) "
                                 "SELECT %1, 'S1', ?, %2, ?, 0 FROM (%3) n"),
                  "APDT", "Voucher", "V", 20000, 5);
  closingFillBook(c, 1,
                  QStringLiteral("INSERT INTO CDB (CVNo, CVDate, CVAmt, Payee, Period, Cancelled) "
                                 "SELECT %1, ?, %2, 'PAYEE', ?, 0 FROM (%3) n"),
                  "CDBDT", "CVNo", "C", 25000, 2);
  closingFillBook(c, 4,
                  QStringLiteral("INSERT INTO JV (Batch, BatchDate, Total, BatchType, Period, Cancelled) "
                                 "SELECT %1, ?, %2, 'JV', ?, 0 FROM (%3) n"),
                  "JVDT", "Batch", "J", 12500, 4);
  tx.commit();
}

// SQLite: EXPLAIN QUERY PLAN with the values bound. PostgreSQL prepares no
// EXPLAIN, so a function runs it on the text with the bench's own values
// written in as literals (periods and book codes, never input).
void closingPrintPlan(Connection& c, const QString& sql, const QStringList& values) {
  if (!c.isPostgres()) {
    Params params;
    for (const QString& v : values) params.add(v);
    for (auto r = c.OpenRecordset(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params); !r.Eof(); r.MoveNext())
      std::printf("      %s\n", qPrintable(r.Text(r.FieldCount() - 1)));
    return;
  }
  c.Execute(QStringLiteral(
      "CREATE OR REPLACE FUNCTION orv_bench_explain(q text) RETURNS SETOF text AS $$ DECLARE r record; BEGIN "
      "FOR r IN EXECUTE 'EXPLAIN ' || q LOOP RETURN NEXT r.\"QUERY PLAN\"; END LOOP; END $$ LANGUAGE plpgsql"));
  QString text = sql;
  for (const QString& v : values) text.replace(text.indexOf(u'?'), 1, u'\'' + v + u'\'');
  for (auto r = c.OpenRecordset(QStringLiteral("SELECT * FROM orv_bench_explain(?)"), Params{text}); !r.Eof();
       r.MoveNext())
    std::printf("      %s\n", qPrintable(r.Text(0)));
}

// The trial balance's query (sp_TrialBalance reads two months of the
// balances and takes their difference).
void closingPlans(Connection& c, const QString& hi, const QString& lo) {
  std::printf("    plan of the trial balance (%s less %s):\n", qPrintable(hi), qPrintable(lo));
  closingPrintPlan(
      c,
      QStringLiteral(
          "SELECT x.Code, x.Dept, a.Description, x.Debit, x.Credit FROM (SELECT Code, Dept, SUM(Debit) AS Debit, "
          "SUM(Credit) AS Credit FROM (SELECT Code, Dept, Debit, Credit FROM GLBalance WHERE Period = ? "
          "UNION ALL SELECT Code, Dept, -Debit, -Credit FROM GLBalance WHERE Period = ?) y GROUP BY Code, Dept) x "
          "LEFT JOIN ACCTCODE a ON a.Code = x.Code WHERE x.Debit <> 0 OR x.Credit <> 0 ORDER BY x.Code, x.Dept"),
      QStringList{hi, lo});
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
                   QStringLiteral("SELECT Code, Dept, SUM(Debit), SUM(Credit) FROM GL WHERE BatchType = ? AND "
                                  "Period = ? AND Code <> '' GROUP BY Code, Dept"),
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
                   QStringLiteral("SELECT Batch, SUM(Debit) AS D, SUM(Credit) AS C FROM GL WHERE BatchType = ? AND "
                                  "Period = ? GROUP BY Batch HAVING SUM(Debit) <> SUM(Credit) ORDER BY Batch"),
                   QStringList{QStringLiteral("JV"), slicePeriod});
  std::fflush(stdout);
}

int closingRows(Connection& c, const QString& book, const QString& period) {
  return c.Scalar(QStringLiteral("SELECT COUNT(*) FROM GL WHERE BatchType = ? AND Period = ?"), Params{book, period})
      .toInt();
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
  qputenv("ORVANTA_TEST_ENGINE", engineName);
  if (!orv::test::engineAvailable()) {
    std::printf("%s: no server named by ORVANTA_TEST_PG, skipped\n", engineName);
    return;
  }
  orv::test::TestDatabase db(orv::test::TestDatabase::Schema);
  Connection& c = db.conn();
  // PostgreSQL's server log then names each statement slower than that.
  if (c.isPostgres() && qEnvironmentVariableIsSet("ORV_BENCH_LOG_MS"))
    c.Execute(QStringLiteral("SET log_min_duration_statement = %1").arg(qEnvironmentVariableIntValue("ORV_BENCH_LOG_MS")));
  QElapsedTimer load;
  load.start();
  closingFillMasters(c);
  closingFillHistory(c);
  closingFillOpenMonth(c);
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
