#include "LockWait.h"

#include <QElapsedTimer>
#include <QThread>

#include "platform/db/Connection.h"

namespace orv::test {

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
    const quint64 before = db::Connection::LockWaitsSeen();
    while (clock.elapsed() < timeoutMs) {
      if (db::Connection::LockWaitsSeen() > before) return true;
      QThread::msleep(1);
    }
  }
  qWarning("No connection waited for a lock within %d ms", timeoutMs);
  return false;
}

}  // namespace orv::test
