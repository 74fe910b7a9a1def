#pragma once
// What the benchmark programs share (header only): sizes from the
// environment, a table of numbers for set-based fills, medians and 99th percentiles, and running a benchmark once
// for each engine (ORV_BENCH_ENGINE=sqlite|postgres runs one).
#include <QApplication>
#include <QElapsedTimer>
#include <QList>
#include <algorithm>
#include <cstdio>

#include "TestDb.h"
#include "platform/db/Connection.h"

namespace orv::bench {

inline int envInt(const char* name, int fallback) {
  return qEnvironmentVariableIsSet(name) ? qEnvironmentVariableIntValue(name) : fallback;
}

inline double percentile(QList<double> v, double p) {
  std::sort(v.begin(), v.end());
  if (v.isEmpty()) return 0;
  return v[std::min<int>(int(v.size()) - 1, int(p * (v.size() - 1) + 0.5))];
}

inline void reportMs(const char* what, const QList<double>& ms) {
  std::printf("  %s: median %.1f ms, p99 %.1f ms (%lld runs)\n", what, percentile(ms, 0.5), percentile(ms, 0.99),
              qlonglong(ms.size()));
  std::fflush(stdout);
}

// The time `f` takes, in milliseconds.
template <class F>
double timedMs(F&& f) {
  QElapsedTimer t;
  t.start();
  f();
  return t.nsecsElapsed() / 1e6;
}

// The temporary table BenchNumbers (i) holding 0 .. count - 1, from which
// a fill makes a table's rows in one statement.
inline void makeNumbers(db::Connection& c, qint64 count) {
  c.Execute(QStringLiteral("CREATE TEMP TABLE BenchNumbers (i bigint)"));
  c.Execute(QStringLiteral("INSERT INTO BenchNumbers (i) WITH RECURSIVE N(i) AS (SELECT 0 UNION ALL SELECT i + 1"
                           " FROM N WHERE i < %1) SELECT i FROM N").arg(count - 1));
}

// ORV_BENCH_EXPLAIN=<ms>: on PostgreSQL, the plan of every statement slower
// than that, with its times, goes to the server's log (auto_explain).
inline void logSlowPlans(db::Connection& c) {
  if (!c.isPostgres() || !qEnvironmentVariableIsSet("ORV_BENCH_EXPLAIN")) return;
  c.Execute(QStringLiteral("LOAD 'auto_explain'"));
  c.Execute(QStringLiteral("SET auto_explain.log_min_duration = %1").arg(envInt("ORV_BENCH_EXPLAIN", 100)));
  c.Execute(QStringLiteral("SET auto_explain.log_analyze = on"));
  c.Execute(QStringLiteral("SET auto_explain.log_buffers = on"));
  c.Execute(QStringLiteral("SET auto_explain.log_nested_statements = on"));
}

// ORV_BENCH_TRACE=<ms>: every statement after which that long passed before
// the next one was sent (the statement, its rows and what the program made
// of them), printed with the time, between traceStatements(true) and
// traceStatements(false).
inline QElapsedTimer& traceClock() {
  static QElapsedTimer clock;
  return clock;
}
inline QString& tracedSql() {
  static QString sql;
  return sql;
}
inline void traceGap() {
  const double ms = traceClock().nsecsElapsed() / 1e6;
  if (!tracedSql().isEmpty() && ms >= envInt("ORV_BENCH_TRACE", 0))
    std::printf("      %8.1f ms  %s\n", ms, qPrintable(tracedSql().simplified().left(qEnvironmentVariableIntValue("ORV_BENCH_TRACE_CHARS") > 0 ? qEnvironmentVariableIntValue("ORV_BENCH_TRACE_CHARS") : 400)));
}
inline void traceStatements(bool on) {
  if (!qEnvironmentVariableIsSet("ORV_BENCH_TRACE")) return;
  traceGap();
  tracedSql().clear();
  if (!on) {
    db::setStatementObserver(nullptr);
    return;
  }
  traceClock().start();
  db::setStatementObserver([](const db::ConnectionInfo&, const QString& sql) {
    traceGap();
    tracedSql() = sql;
    traceClock().start();
  });
}

// Chooses the engine for the test databases; false (and says so) when it
// has no server.
inline bool useEngine(const char* engineName) {
  qputenv("ORVANTA_TEST_ENGINE", engineName);
  if (test::engineAvailable()) return true;
  std::printf("%s: no server named by ORVANTA_TEST_PG, skipped\n", engineName);
  return false;
}

// The program's main: the offscreen platform unless another is named, the
// data libraries, then `run` for each engine asked for.
template <class F>
int runEngines(int argc, char** argv, F&& run) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  test::registerDataLibraries();
  const QString only = qEnvironmentVariable("ORV_BENCH_ENGINE");
  for (const char* engine : {"sqlite", "postgres"})
    if ((only.isEmpty() || only == QLatin1String(engine)) && useEngine(engine)) run(engine);
  return 0;
}

}  // namespace orv::bench
