#include <QtTest>

#include <QRandomGenerator>
#include <QSqlDriver>
#include <QTemporaryDir>

#include <libpq-fe.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TestDb.h"
#include "TestMain.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"

using orv::AppError;
using orv::db::Connection;
using orv::db::ConnectionInfo;
using orv::db::Params;
using orv::test::TestDatabase;

// The database layer under crashes, a lost server and missing files.
class TestDbFaults : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void killedCommitsLeaveEveryFileConsistent();
  void missingFilesAreNamedNotCreated();
  void createdFilesAreOwnerOnly();
  void lostConnectionIsReportedThenReopened();
  void deadServerIsNoticedWithinHalfAMinute();
};

namespace {

bool sqliteRun() { return orv::test::engine() == orv::db::Engine::SQLite; }

ConnectionInfo sqliteFile(const QString& path) {
  ConnectionInfo info;
  info.engine = orv::db::Engine::SQLite;
  info.file = path;
  return info;
}

QStringList filesOf(const ConnectionInfo& info) {
  QStringList files{info.file};
  for (const QString& s : orv::db::siblingDatabases()) files << info.siblingFile(s);
  return files;
}

int modeOf(const QString& path) {
  struct stat st{};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return -1;
  return int(st.st_mode & 0777);
}

// Commits, without end, one row into the main file and the same row into a
// sibling in each transaction, as the schema's and the demo's steps do.
// Writes a byte to ready once its first transaction is committed, so that
// the kill falls among commits however slow the machine is.
[[noreturn]] void commitForever(const ConnectionInfo& info, int ready) {
  try {
    auto c = Connection::open(info);
    for (bool first = true;; first = false) {
      orv::db::Transaction tx(*c);
      const qint64 n = c->Scalar(QStringLiteral("SELECT COALESCE(max(n), 0) + 1 FROM Probe")).toLongLong();
      c->Execute(QStringLiteral("INSERT INTO Probe (n, pad) VALUES (?, randomblob(3000))"), Params{n});
      c->Execute(QStringLiteral("INSERT INTO PASSWORD.Probe (n, pad) VALUES (?, randomblob(3000))"), Params{n});
      c->Execute(QStringLiteral("INSERT INTO INVENTORY.Probe (n, pad) VALUES (?, randomblob(3000))"), Params{n});
      tx.commit();
      const char byte = 1;
      if (first && ::write(ready, &byte, 1) != 1) ::_exit(2);
    }
  } catch (const AppError& e) {
    qWarning("the committing copy failed: %s", qPrintable(e.description()));
  }
  ::_exit(1);
}

// Waits until the server has ended the given backend.
void waitForBackendGone(Connection& other, qint64 pid) {
  for (int i = 0; i < 500; ++i) {
    if (other.Scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = ?"), Params{pid}).toLongLong() == 0)
      return;
    QThread::msleep(10);
  }
  QFAIL("the backend did not end");
}

void terminate(Connection& victim, Connection& other) {
  const qint64 pid = victim.Scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
  QVERIFY(other.Scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), Params{pid}).toBool());
  waitForBackendGone(other, pid);
}

QString failureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const AppError& e) {
    return e.description();
  }
  return QStringLiteral("(no error)");
}

}  // namespace

// A process killed at any moment of a commit leaves the main file and its
// siblings all with the transaction or all without it.
void TestDbFaults::killedCommitsLeaveEveryFileConsistent() {
  if (!sqliteRun()) QSKIP("SQLite's files");
  QTemporaryDir dir;
  const ConnectionInfo info = sqliteFile(dir.filePath(QStringLiteral("kill.db")));
  {
    auto c = Connection::open(info, true);
    for (const QString& t : {QStringLiteral("Probe"), QStringLiteral("PASSWORD.Probe"), QStringLiteral("INVENTORY.Probe")})
      c->Execute(QStringLiteral("CREATE TABLE %1 (n INTEGER PRIMARY KEY, pad BLOB)").arg(t));
  }
  constexpr int kKills = 20;
  int torn = 0, opened = 0;
  qint64 committed = 0;
  for (int k = 0; k < kKills; ++k) {
    int ready[2];
    QVERIFY(::pipe(ready) == 0);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) commitForever(info, ready[1]);
    ::close(ready[1]);
    char byte = 0;
    if (::read(ready[0], &byte, 1) == 1) ++opened;
    ::close(ready[0]);
    QThread::usleep(QRandomGenerator::global()->bounded(150000));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    auto c = Connection::open(info);
    for (const QString& s : QStringList{QStringLiteral("main")} + orv::db::siblingDatabases())
      QCOMPARE(c->Scalar(QStringLiteral("PRAGMA %1.quick_check").arg(s)).toString(), QStringLiteral("ok"));
    committed = c->Scalar(QStringLiteral("SELECT count(*) FROM Probe")).toLongLong();
    for (const QString& sibling : {QStringLiteral("PASSWORD"), QStringLiteral("INVENTORY")}) {
      const qint64 apart = c->Scalar(QStringLiteral("SELECT (SELECT count(*) FROM Probe a WHERE NOT EXISTS "
                                                    "(SELECT 1 FROM %1.Probe b WHERE b.n = a.n)) + "
                                                    "(SELECT count(*) FROM %1.Probe b WHERE NOT EXISTS "
                                                    "(SELECT 1 FROM Probe a WHERE a.n = b.n))").arg(sibling))
                               .toLongLong();
      if (apart) {
        ++torn;
        // Mend the files so that the next kills are judged on their own.
        c->Execute(QStringLiteral("DELETE FROM Probe WHERE n NOT IN (SELECT n FROM %1.Probe)").arg(sibling));
        c->Execute(QStringLiteral("DELETE FROM %1.Probe WHERE n NOT IN (SELECT n FROM Probe)").arg(sibling));
      }
    }
  }
  QCOMPARE(torn, 0);
  QCOMPARE(opened, kKills);
  QVERIFY2(committed >= kKills, qPrintable(QStringLiteral("only %1 commits").arg(committed)));
}

void TestDbFaults::missingFilesAreNamedNotCreated() {
  if (!sqliteRun()) QSKIP("SQLite's files");
  QTemporaryDir dir;
  const ConnectionInfo missing = sqliteFile(dir.filePath(QStringLiteral("nowhere/h.db")));
  QCOMPARE(failureOf([&] { Connection::open(missing); }),
           QStringLiteral("The database file %1 does not exist.").arg(missing.file));
  QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("nowhere"))));

  const ConnectionInfo info = sqliteFile(dir.filePath(QStringLiteral("h.db")));
  Connection::open(info, true);
  const QString sibling = info.siblingFile(QStringLiteral("PAYROLL"));
  QVERIFY(QFile::remove(sibling));
  QCOMPARE(failureOf([&] { Connection::open(info); }),
           QStringLiteral("The database file %1 (PAYROLL) is missing beside %2.").arg(sibling, info.file));
  QVERIFY(!QFileInfo::exists(sibling));
  // Creating puts back only what is missing.
  Connection::open(info, true);
  for (const QString& f : filesOf(info)) QVERIFY2(QFileInfo::exists(f), qPrintable(f));
  Connection::open(info);
}

// The files and the folders made for them are their owner's alone, and so
// are the journals SQLite makes beside them.
void TestDbFaults::createdFilesAreOwnerOnly() {
  if (!sqliteRun()) QSKIP("SQLite's files");
  QTemporaryDir dir;
  const ConnectionInfo info = sqliteFile(dir.filePath(QStringLiteral("a/b/h.db")));
  {
    auto c = Connection::open(info, true);
    orv::db::Transaction tx(*c);
    c->Execute(QStringLiteral("CREATE TABLE T (n INTEGER)"));
    c->Execute(QStringLiteral("CREATE TABLE PASSWORD.T (n INTEGER)"));
    tx.commit();
  }
  QCOMPARE(modeOf(dir.filePath(QStringLiteral("a"))), 0700);
  QCOMPARE(modeOf(dir.filePath(QStringLiteral("a/b"))), 0700);
  const QString folder = dir.filePath(QStringLiteral("a/b"));
  const QStringList written = QDir(folder).entryList(QDir::Files);
  for (const QString& f : filesOf(info)) QVERIFY2(written.contains(QFileInfo(f).fileName()), qPrintable(f));
  QVERIFY2(written.contains(QStringLiteral("h.db-journal")), qPrintable(written.join(u' ')));
  QVERIFY(written.contains(QStringLiteral("h.PASSWORD.db-journal")));
  for (const QString& f : written)
    QCOMPARE(QStringLiteral("%1 %2").arg(f).arg(modeOf(QDir(folder).filePath(f)), 0, 8), QStringLiteral("%1 600").arg(f));
}

// The server ends the session (a restart, a network cut): the failing
// statement says the connection was lost, work in flight was not saved, and
// the next statement outside a transaction opens the connection again.
void TestDbFaults::lostConnectionIsReportedThenReopened() {
  if (sqliteRun()) QSKIP("a server connection");
  TestDatabase db;
  auto other = db.openAnother();
  const QString lost = QStringLiteral("The connection to the database server was lost. It is opened again on the next try.");
  const QString notSaved =
      QStringLiteral("The connection to the database server was lost. The changes in progress were not saved.");
  auto insert = [&](const QString& code) {
    db->Execute(QStringLiteral("INSERT INTO GL (Period, BatchType, Code, Debit, Credit) VALUES ('202601', 'JV', ?, 0, 0)"),
                Params{code});
  };

  terminate(db.conn(), *other);
  // The user reads the text alone; the statement goes to the error output.
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^The connection to the database server was "
                                                                       "lost: .* SQL: SELECT count\\(\\*\\) FROM GL$"),
                                                        QRegularExpression::DotMatchesEverythingOption));
  long number = 0;
  try {
    db->Scalar(QStringLiteral("SELECT count(*) FROM GL"));
  } catch (const AppError& e) {
    number = e.number();
    QCOMPARE(e.description(), lost);
  }
  QCOMPARE(number, long(orv::errConnectionLost));
  QCOMPARE(db->Scalar(QStringLiteral("SELECT count(*) FROM GL")).toLongLong(), 0LL);
  QCOMPARE(db->Scalar(QStringLiteral("SELECT current_setting('statement_timeout')")).toString(), QStringLiteral("2min"));

  // Lost in the middle of a save: that statement and the commit say so.
  {
    orv::db::Transaction tx(db.conn());
    insert(QStringLiteral("A"));
    terminate(db.conn(), *other);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("SQL: INSERT INTO GL")));
    QCOMPARE(failureOf([&] { insert(QStringLiteral("B")); }), notSaved);
    QCOMPARE(failureOf([&] { insert(QStringLiteral("C")); }), notSaved);
    QCOMPARE(failureOf([&] { tx.commit(); }), notSaved);
  }
  QCOMPARE(db->TransactionLevel(), 0);
  // Lost while idle inside a transaction: the commit finds it.
  {
    orv::db::Transaction tx(db.conn());
    insert(QStringLiteral("D"));
    terminate(db.conn(), *other);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("SQL: COMMIT$")));
    QCOMPARE(failureOf([&] { tx.commit(); }), notSaved);
  }
  QCOMPARE(db->TransactionLevel(), 0);
  QCOMPARE(db->Scalar(QStringLiteral("SELECT count(*) FROM GL")).toLongLong(), 0LL);
  insert(QStringLiteral("E"));
  QCOMPARE(other->Scalar(QStringLiteral("SELECT string_agg(Code::text, ',') FROM GL")).toString(), QStringLiteral("E"));
}

// The connection's socket carries the keep-alive and unacknowledged-data
// limits, so a server or network that died is found in about 30 seconds
// rather than when the kernel gives up (hours).
void TestDbFaults::deadServerIsNoticedWithinHalfAMinute() {
  if (sqliteRun()) QSKIP("a server connection");
  TestDatabase db;
  if (db.info().host.startsWith(u'/')) QSKIP("a local socket has no TCP settings");
  const QVariant h = db->qt().driver()->handle();
  QCOMPARE(h.typeName(), "pg_conn*");
  const int fd = PQsocket(*static_cast<PGconn* const*>(h.constData()));
  QVERIFY(fd >= 0);
  auto option = [fd](int level, int name) {
    int value = -1;
    socklen_t size = sizeof value;
    return ::getsockopt(fd, level, name, &value, &size) == 0 ? value : -1;
  };
  QCOMPARE(option(SOL_SOCKET, SO_KEEPALIVE), 1);
  const int idle = option(IPPROTO_TCP, TCP_KEEPIDLE), interval = option(IPPROTO_TCP, TCP_KEEPINTVL),
            count = option(IPPROTO_TCP, TCP_KEEPCNT);
  QVERIFY(idle > 0 && interval > 0 && count > 0);
  QVERIFY2(idle + interval * count <= Connection::kDeadServerSeconds,
           qPrintable(QStringLiteral("%1 + %2 x %3").arg(idle).arg(interval).arg(count)));
  QCOMPARE(option(IPPROTO_TCP, TCP_USER_TIMEOUT), Connection::kDeadServerSeconds * 1000);
}

ORV_TEST_CLASS(TestDbFaults)
#include "tst_dbfaults.moc"
