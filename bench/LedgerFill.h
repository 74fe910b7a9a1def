#pragma once
// The large ledger of the ledger benchmarks, filled set-based in the engine:
// 1,500 accounts and 40 cost centers (5,000 account-department pairs),
// ORV_BENCH_MONTHS closed months (36 by default) of about 83,000 ledger lines
// each with their balances by period, and one more month of 20,000 payables
// vouchers (100,000 lines), 25,000 check vouchers (50,000 lines) and 12,500 JV
// batches (50,000 lines), not yet closed; and the query plans they print. Included by one program each (its
// names live in an anonymous namespace).
#include <QDate>
#include <cstdio>
#include <QString>

#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"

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

// The whole fill: the chart, the closed months and the open one.
void closingFillLedger(Connection& c) {
  // Millions of lines take longer than a clerk's statement may.
  if (c.isPostgres()) c.Execute(QStringLiteral("SET statement_timeout = 0"));
  closingFillMasters(c);
  closingFillHistory(c);
  closingFillOpenMonth(c);
}

}  // namespace
