#include <QtTest>

#include <QRandomGenerator>
#include <QSqlDriver>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>

#include <libpq-fe.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "FileModes.h"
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
  void machineFailuresAreToldPlainly_data();
  void machineFailuresAreToldPlainly();
  void readOnlyAtOpenIsToldThenWritableAgain();
  void fileSizeLimitOfTheProgramsFilesIsToldFull();
  void damagedFilesAreRefusedAtOpen();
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

// A small database of its own: one table in the main file and one in a
// sibling, with a row in each, written by one transaction as saves are.
ConnectionInfo probeDatabase(const QTemporaryDir& dir) {
  const ConnectionInfo info = sqliteFile(dir.filePath(QStringLiteral("f/h.db")));
  auto c = Connection::open(info, true);
  orv::db::Transaction tx(*c);
  c->Execute(QStringLiteral("CREATE TABLE Probe (n INTEGER PRIMARY KEY, pad BLOB)"));
  c->Execute(QStringLiteral("CREATE TABLE PASSWORD.Probe (n INTEGER PRIMARY KEY, pad BLOB)"));
  c->Execute(QStringLiteral("INSERT INTO Probe VALUES (1, randomblob(100))"));
  c->Execute(QStringLiteral("INSERT INTO PASSWORD.Probe VALUES (1, randomblob(100))"));
  tx.commit();
  return info;
}

// One save: a row in the main file and its twin in a sibling, each `bytes`
// long (the sibling's `siblingBytes`, when given), in one transaction.
void saveProbe(Connection& c, qint64 n, int bytes = 100, int siblingBytes = -1) {
  orv::db::Transaction tx(c);
  c.Execute(QStringLiteral("INSERT INTO Probe VALUES (?, randomblob(?))"), Params{n, bytes});
  c.Execute(QStringLiteral("INSERT INTO PASSWORD.Probe VALUES (?, randomblob(?))"),
            Params{n, siblingBytes < 0 ? bytes : siblingBytes});
  tx.commit();
}

// Both files hold exactly the rows 1..n, and pass their check.
void expectRows(Connection& c, qint64 n) {
  QCOMPARE(c.Scalar(QStringLiteral("SELECT count(*) FROM Probe")).toLongLong(), n);
  QCOMPARE(c.Scalar(QStringLiteral("SELECT count(*) FROM PASSWORD.Probe WHERE n IN (SELECT n FROM Probe)")).toLongLong(), n);
  QCOMPARE(c.Scalar(QStringLiteral("SELECT count(*) FROM PASSWORD.Probe")).toLongLong(), n);
  for (const QString& s : {QStringLiteral("main"), QStringLiteral("PASSWORD")})
    QCOMPARE(c.Scalar(QStringLiteral("PRAGMA %1.quick_check").arg(s)).toString(), QStringLiteral("ok"));
}

// The number of an error and its description, or "(no error)".
std::pair<long, QString> errorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const AppError& e) {
    return {e.number(), e.description()};
  }
  return {0, QStringLiteral("(no error)")};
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

// Each failure of the machine under an SQLite file, made for real: the save
// fails with a plain message naming the file and what to do, nothing of it
// is written in any file, and once the fault is gone the next save of the
// same connection works (no restart).
void TestDbFaults::machineFailuresAreToldPlainly_data() {
  QTest::addColumn<QString>("fault");
  QTest::addColumn<QString>("message");
  QTest::newRow("disk full") << "full"
                             << "The disk holding the database %1 is full: nothing was saved. Free some space and save "
                                "again.";
  QTest::newRow("file read-only") << "read-only file"
                                  << "The database %2 cannot be written: nothing was saved. Have its files and their "
                                     "folder made writable, then save again.";
  QTest::newRow("folder read-only") << "read-only folder"
                                    << "The database %1 cannot be written: nothing was saved. Have its files and "
                                       "their folder made writable, then save again.";
  // The sibling alone grown past the room: the sibling is named.
  QTest::newRow("sibling's disk full") << "full sibling"
                                       << "The disk holding the database %2 is full: nothing was saved. Free some "
                                          "space and save again.";
  QTest::newRow("locked by another program")
      << "locked"
      << "Another program has the database %1 open for writing: nothing was saved. Close it and save again.";
  // A read (a reconciliation's Refresh) kept waiting saved nothing: it is
  // told it could not read.
  QTest::newRow("locked while reading")
      << "locked reading"
      << "Another program has the database %1 open for writing, so it could not be read. Try again once it has "
         "finished.";
  QTest::newRow("damaged while open")
      << "damaged"
      << "The database %1 is damaged: nothing was saved. Close the program and put back the last copy of the database "
         "(all its files, copied together).";
  // A sibling's failure names the sibling, not the main file.
  QTest::newRow("sibling locked by another program")
      << "locked sibling"
      << "Another program has the database %2 open for writing: nothing was saved. Close it and save again.";
  QTest::newRow("sibling damaged while open")
      << "damaged sibling"
      << "The database %2 is damaged: nothing was saved. Close the program and put back the last copy of the database "
         "(all its files, copied together).";
  // Signing in saves nothing: the clerk is told the sign-in was refused.
  QTest::newRow("locked while signing in")
      << "locked signing in"
      << "Another program has the database %1 open for writing, so you were not signed in. Close it there and sign in "
         "again.";
}

void TestDbFaults::machineFailuresAreToldPlainly() {
  if (!sqliteRun()) QSKIP("SQLite's files");
  QFETCH(QString, fault);
  QFETCH(QString, message);
  QTemporaryDir dir;
  const ConnectionInfo info = probeDatabase(dir);
  const QString sibling = info.siblingFile(QStringLiteral("PASSWORD"));
  const QString folder = QFileInfo(info.file).absolutePath();
  // A file read-only already when the program opens it (a file made
  // read-only later keeps the program's open descriptor writable).
  std::unique_ptr<Connection> c;
  if (fault != QLatin1String("read-only file")) c = Connection::open(info);
  auto other = Connection::open(info);
  QList<int> told;
  orv::db::setLockWaiter([&](const ConnectionInfo&, int waited) {
    told << waited;
    return false;  // the clerk cancels the wait as soon as it is shown
  });
  const auto noWaiter = qScopeGuard([] { orv::db::setLockWaiter(nullptr); });
  orv::test::FileModesHeld modes;
  std::function<void()> mend;
  if (fault.startsWith(QLatin1String("full"))) {
    // The files may grow no further than a few pages: the kernel refuses
    // the write, as a full disk does.
    rlimit saved{};
    QVERIFY(::getrlimit(RLIMIT_FSIZE, &saved) == 0);
    const rlimit small{rlim_t(std::max(QFileInfo(info.file).size(), QFileInfo(sibling).size()) + 16384),
                       saved.rlim_max};
    orv::db::refuseWritesPastFileSizeLimit();  // as the program's main() does
    QVERIFY(::setrlimit(RLIMIT_FSIZE, &small) == 0);
    mend = [saved] { ::setrlimit(RLIMIT_FSIZE, &saved); };
  } else if (fault == QLatin1String("read-only file")) {
    QVERIFY(::chmod(QFile::encodeName(sibling).constData(), 0400) == 0);
    mend = [sibling] { ::chmod(QFile::encodeName(sibling).constData(), 0600); };
    c = Connection::open(info);
  } else if (fault == QLatin1String("read-only folder")) {
    // A save of two files writes a journal naming both beside them.
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0500) == 0);
    mend = [folder] { ::chmod(QFile::encodeName(folder).constData(), 0700); };
  } else if (fault.startsWith(QLatin1String("damaged"))) {
    // The table's page overwritten on the disk under the open program, and
    // the file's change counter moved so that the program reads it again;
    // the way back is the copy.
    const bool ofSibling = fault.endsWith(QLatin1String("sibling"));
    const QString damaged = ofSibling ? sibling : info.file;
    const QString copy = dir.filePath(QStringLiteral("copy.db"));
    QVERIFY(QFile::copy(damaged, copy));
    const qint64 root = c->Scalar(QStringLiteral("SELECT rootpage FROM %1.sqlite_master WHERE name = 'Probe'")
                                      .arg(ofSibling ? QStringLiteral("PASSWORD") : QStringLiteral("main")))
                            .toLongLong();
    QFile f(damaged);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek((root - 1) * 4096));
    QVERIFY(f.write(QByteArray(4096, '\x5a')) == 4096);
    QVERIFY(f.seek(24));
    QVERIFY(f.write(QByteArray("\x7f\x7f\x7f\x7f", 4)) == 4);
    f.close();
    mend = [copy, damaged] {  // the copy put back over the file the program holds open
      QFile from(copy), to(damaged);
      if (from.open(QIODevice::ReadOnly) && to.open(QIODevice::WriteOnly)) to.write(from.readAll());
    };
  } else if (fault == QLatin1String("locked sibling")) {
    // Another program with the sibling alone open, writing to it.
    sqlite3* alone = nullptr;
    QVERIFY(sqlite3_open_v2(QFile::encodeName(sibling).constData(), &alone, SQLITE_OPEN_READWRITE, nullptr) ==
            SQLITE_OK);
    QVERIFY(sqlite3_exec(alone, "BEGIN IMMEDIATE; INSERT INTO Probe VALUES (99, NULL)", nullptr, nullptr, nullptr) ==
            SQLITE_OK);
    mend = [alone] {
      sqlite3_exec(alone, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close_v2(alone);
    };
  } else if (fault == QLatin1String("locked reading")) {
    // Another program in the middle of its commit: its exclusive lock
    // keeps readers out too.
    sqlite3* writing = nullptr;
    QVERIFY(sqlite3_open_v2(QFile::encodeName(info.file).constData(), &writing, SQLITE_OPEN_READWRITE, nullptr) ==
            SQLITE_OK);
    QVERIFY(sqlite3_exec(writing, "BEGIN EXCLUSIVE; INSERT INTO Probe VALUES (99, NULL)", nullptr, nullptr,
                         nullptr) == SQLITE_OK);
    mend = [writing] {
      sqlite3_exec(writing, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close_v2(writing);
    };
  } else {
    other->BeginTrans();
    other->Execute(QStringLiteral("INSERT INTO Probe VALUES (99, NULL)"));
    mend = [&] { other->RollbackTrans(); };
  }
  const auto [number, text] = errorOf([&] {
    std::optional<orv::db::SigningIn> signingIn;
    if (fault == QLatin1String("locked signing in")) signingIn.emplace();
    if (fault == QLatin1String("locked reading")) {
      // Figures read in one state, as Refresh reads them.
      const orv::db::ReadSnapshot oneState(*c);
      c->Scalar(QStringLiteral("SELECT (SELECT count(*) FROM Probe) + (SELECT count(*) FROM PASSWORD.Probe)"));
      return;
    }
    if (fault == QLatin1String("full sibling")) saveProbe(*c, 2, 100, 200000);
    else saveProbe(*c, 2, 200000);
  });
  mend();
  QCOMPARE(text, QString(message).replace(QLatin1String("%1"), info.file).replace(QLatin1String("%2"), sibling));
  QCOMPARE(number, long(orv::errDatabaseFile));
  QCOMPARE(c->TransactionLevel(), 0);
  if (fault.startsWith(QLatin1String("locked"))) {
    QVERIFY2(told.size() == 2 && told[0] >= orv::db::kLockWaitTellMs && told[1] == -1,
             qPrintable(QStringLiteral("the waiter was told %1").arg(told.size())));
  } else {
    QVERIFY(told.isEmpty());
  }
  expectRows(*c, 1);
  saveProbe(*c, 2, 200000);
  expectRows(*c, 2);
  expectRows(*Connection::open(info), 2);
}

// The process's file-size limit met by a save of the main file and a
// sibling in the program's own files, opened as the program opens them
// (every sibling attached, each with its journal, durable commits): the
// save is told as a full disk, not a disk to be checked, although the
// rollback's look for the siblings' journals leaves the system's last error
// at "no such file". Nothing is written; with the limit lifted the same
// save goes through.
void TestDbFaults::fileSizeLimitOfTheProgramsFilesIsToldFull() {
  if (!sqliteRun()) QSKIP("SQLite's files");
  TestDatabase db(TestDatabase::Schema);
  db->Execute(QStringLiteral("CREATE TABLE Probe (n INTEGER PRIMARY KEY, pad BLOB)"));
  db->Execute(QStringLiteral("CREATE TABLE BILLING.Probe (n INTEGER PRIMARY KEY, pad BLOB)"));
  auto c = Connection::open(db.info());
  const auto save = [&] {
    orv::db::Transaction tx(*c);
    for (int n = 1; n <= 100; ++n) {
      c->Execute(QStringLiteral("INSERT INTO Probe VALUES (?, randomblob(3000))"), Params{n});
      c->Execute(QStringLiteral("INSERT INTO BILLING.Probe VALUES (?, randomblob(3000))"), Params{n});
    }
    tx.commit();
  };
  rlimit saved{};
  QVERIFY(::getrlimit(RLIMIT_FSIZE, &saved) == 0);
  const auto mend = qScopeGuard([saved] { ::setrlimit(RLIMIT_FSIZE, &saved); });
  const rlimit atTheMainFile{rlim_t(QFileInfo(db.info().file).size()), saved.rlim_max};
  orv::db::refuseWritesPastFileSizeLimit();  // as the program's main() does
  QVERIFY(::setrlimit(RLIMIT_FSIZE, &atTheMainFile) == 0);
  const auto [number, text] = errorOf(save);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  QCOMPARE(text, QStringLiteral("The disk holding the database %1 is full: nothing was saved. Free some space and save "
                                "again.")
                     .arg(db.info().file));
  QCOMPARE(number, long(orv::errDatabaseFile));
  QCOMPARE(c->TransactionLevel(), 0);
  const QString rows = QStringLiteral("SELECT (SELECT count(*) FROM Probe) + (SELECT count(*) FROM BILLING.Probe)");
  QCOMPARE(c->Scalar(rows).toInt(), 0);
  save();
  QCOMPARE(c->Scalar(rows).toInt(), 200);
}

// A file that can only be read when the database opens is said so (the
// sign-in tells the clerk); a save fails plainly, and once the file can be
// written again the next save works on the same connection.
void TestDbFaults::readOnlyAtOpenIsToldThenWritableAgain() {
  if (!sqliteRun()) QSKIP("SQLite's files");
  QTemporaryDir dir;
  const ConnectionInfo info = probeDatabase(dir);
  const QByteArray file = QFile::encodeName(info.file);
  orv::test::FileModesHeld modes;
  QVERIFY(::chmod(file.constData(), 0400) == 0);
  auto c = Connection::open(info);
  QVERIFY(c->ReadOnly());
  QCOMPARE(c->ReadOnlyNotice(),
           QStringLiteral("The database %1 can only be read: what it holds can be looked at, but nothing can be "
                          "saved. Once its files and their folder can be written again, the next save works.")
               .arg(info.file));
  expectRows(*c, 1);
  // What only reads, in a transaction as every procedure call is, reads.
  {
    orv::db::Transaction tx(*c);
    QCOMPARE(c->Scalar(QStringLiteral("SELECT count(*) FROM PASSWORD.Probe")).toInt(), 1);
    tx.commit();
  }
  QCOMPARE(failureOf([&] { saveProbe(*c, 2); }),
           QStringLiteral("The database %1 cannot be written: nothing was saved. Have its files and their folder made "
                          "writable, then save again.")
               .arg(info.file));
  QVERIFY(c->ReadOnly());
  QVERIFY(::chmod(file.constData(), 0600) == 0);
  // A write of its own, outside a transaction, goes through as well.
  c->Execute(QStringLiteral("UPDATE Probe SET pad = NULL WHERE n = 1"));
  QVERIFY(!c->ReadOnly());
  QVERIFY(::chmod(file.constData(), 0400) == 0);
  c = Connection::open(info);
  QVERIFY(c->ReadOnly());
  QVERIFY(::chmod(file.constData(), 0600) == 0);
  saveProbe(*c, 2);
  QVERIFY(!c->ReadOnly());
  expectRows(*c, 2);
  QVERIFY(!Connection::open(info)->ReadOnly());
}

// A file damaged on the disk (a page overwritten, the header lost, a
// sibling emptied) is refused when the database opens, naming the file and
// the way back; its copy put back opens again.
void TestDbFaults::damagedFilesAreRefusedAtOpen() {
  if (!sqliteRun()) QSKIP("SQLite's files");
  QTemporaryDir dir;
  const ConnectionInfo info = probeDatabase(dir);
  {
    auto c = Connection::open(info);
    orv::db::Transaction tx(*c);  // one commit: the files wait for the disk once
    for (int n = 2; n <= 40; ++n) saveProbe(*c, n, 3000);
    tx.commit();
  }
  const QString copies = dir.filePath(QStringLiteral("copy"));
  QVERIFY(QDir().mkpath(copies));
  for (const QString& f : filesOf(info)) QVERIFY(QFile::copy(f, QDir(copies).filePath(QFileInfo(f).fileName())));
  const QString sibling = info.siblingFile(QStringLiteral("PASSWORD"));
  struct Damage {
    QString file;
    qint64 at;
  };
  // A page of the main file, its first page (the header) and a page of a
  // sibling, each overwritten whole.
  for (const Damage& d : {Damage{info.file, 4096 * 5}, Damage{info.file, 0}, Damage{sibling, 4096 * 3}}) {
    QFile f(d.file);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek(d.at));
    QVERIFY(f.write(QByteArray(4096, '\x5a')) == 4096);
    f.close();
    QCOMPARE(failureOf([&] { Connection::open(info); }),
             QStringLiteral("The database file %1 is damaged, and the database was not opened. Put back the last "
                            "copy of the database (all its files, copied together) and open it again.")
                 .arg(d.file));
    QVERIFY(QFile::remove(d.file));
    QVERIFY(QFile::copy(QDir(copies).filePath(QFileInfo(d.file).fileName()), d.file));
    auto c = Connection::open(info);
    expectRows(*c, 40);
  }
}

ORV_TEST_CLASS(TestDbFaults)
#include "tst_dbfaults.moc"
