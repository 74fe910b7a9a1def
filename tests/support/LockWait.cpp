#include "LockWait.h"

#include <QElapsedTimer>
#include <QSqlDriver>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <iterator>
#include <sqlite3.h>

#include "platform/db/Connection.h"

namespace orv::test {
namespace {

// Calls of the busy handler of any connection of this process.
std::atomic<quint64> g_busyCalls{0};

// SQLite's own busy-timeout wait (a rising delay up to 100 ms, given up
// after the program's command timeout), counting each call.
int countingBusyHandler(void*, int count) {
  ++g_busyCalls;
  static constexpr int kDelays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
  static constexpr int kSteps = int(std::size(kDelays));
  constexpr int kTimeoutMs = db::Connection::kCommandTimeoutSeconds * 1000;
  int waited = 0;
  for (int i = 0; i < std::min(count, kSteps); ++i) waited += kDelays[i];
  if (count >= kSteps) waited += (count - kSteps) * kDelays[kSteps - 1];
  const int delay = kDelays[std::min(count, kSteps - 1)];
  if (waited + delay > kTimeoutMs) return 0;
  QThread::msleep(delay);
  return 1;
}

}  // namespace

void countBusyWaits(db::Connection& c) {
  if (c.engine() != db::Engine::SQLite) return;
  const QVariant handle = c.qt().driver()->handle();
  if (qstrcmp(handle.typeName(), "sqlite3*") != 0) qFatal("The SQLite driver gave no connection handle");
  if (sqlite3* h = *static_cast<sqlite3* const*>(handle.constData())) sqlite3_busy_handler(h, countingBusyHandler, nullptr);
}

bool waitUntilBlocked(const TestDatabase& db, int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  if (db.info().engine == db::Engine::PostgreSQL) {
    // A connection of its own: the caller's may be inside a transaction,
    // where the activity view does not change.
    auto watcher = db.openAnother();
    while (clock.elapsed() < timeoutMs) {
      if (watcher->Scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                                         "AND wait_event_type = 'Lock' AND pid <> pg_backend_pid()"))
              .toInt() > 0)
        return true;
      QThread::msleep(5);
    }
  } else {
    // A call after this one started is a wait going on now.
    const quint64 before = g_busyCalls;
    while (clock.elapsed() < timeoutMs) {
      if (g_busyCalls > before) return true;
      QThread::msleep(1);
    }
  }
  qWarning("No connection waited for a lock within %d ms", timeoutMs);
  return false;
}

}  // namespace orv::test
