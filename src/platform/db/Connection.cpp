#include "platform/db/Connection.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QDebug>
#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QThread>

#include <fcntl.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/db/Procedures.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/StoredText.h"

namespace orv::db {
namespace {

QAtomicInt g_connectionCounter;
std::atomic<StatementObserver> g_observer{nullptr};
std::atomic<WriteObserver> g_writeObserver{nullptr};
LockWaiter g_lockWaiter;
std::atomic<quint64> g_lockWaits{0};

const QString kConnectionSource = QStringLiteral("Orvanta.Connection");

// "INVENTORY..T", "INVENTORY.dbo.T", "dbo.T", "T" → (schema or "", table).
std::pair<QString, QString> splitTableName(const QString& name) {
  QStringList parts = name.split(u'.');
  parts.removeAll(QString());
  if (parts.size() > 1 && parts[parts.size() - 2].compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0)
    parts.removeAt(parts.size() - 2);
  if (parts.isEmpty()) return {QString(), QString()};
  const QString table = parts.last();
  QString schema = parts.size() > 1 ? parts.first() : QString();
  if (schema.compare(QLatin1String("ACCOUNTING"), Qt::CaseInsensitive) == 0) schema.clear();
  return {schema, table};
}

const QString kLost = QStringLiteral(
    "The connection to the database server was lost. It is opened again on the next try.");
const QString kLostInTransaction = QStringLiteral(
    "The connection to the database server was lost. The changes in progress were not saved.");
// A deadlock or a serialization failure: the server rolled the whole
// transaction back.
const QString kSavedMeanwhile =
    QStringLiteral("Another user was saving the same records; nothing was saved. Save again.");

// Creates a folder and any missing parents, readable by their owner only.
void createFolder(const QString& path) {
  const QFileInfo fi(path);
  if (fi.exists()) return;
  const QString parent = fi.absolutePath();
  if (parent != fi.absoluteFilePath()) createFolder(parent);
  if (::mkdir(QFile::encodeName(fi.absoluteFilePath()).constData(), 0700) != 0 && errno != EEXIST)
    throw AppError(errDatabase, kConnectionSource,
                   QStringLiteral("Cannot create the folder %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
}

// Creates an empty database file readable and writable by its owner only;
// SQLite gives its journal the same permissions.
void createOwnerOnlyFile(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::close(fd);
    return;
  }
  if (errno != EEXIST)
    throw AppError(errDatabase, kConnectionSource,
                   QStringLiteral("Cannot create the database file %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
}

// The driver's libpq connection ("pg_conn*"), or nullptr.
PGconn* libpqOf(const QSqlDatabase& db) {
  const QVariant h = db.driver()->handle();
  if (!h.isValid() || qstrcmp(h.typeName(), "pg_conn*") != 0) return nullptr;
  return *static_cast<PGconn* const*>(h.constData());
}

// The driver's SQLite connection ("sqlite3*"), or nullptr.
sqlite3* sqliteOf(const QSqlDatabase& db) {
  const QVariant h = db.driver()->handle();
  if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return nullptr;
  return *static_cast<sqlite3* const*>(h.constData());
}

// SQLite tells the system's error number of a failed statement
// (sqlite3_system_errno) as it stands when the statement has ended, after
// its rollback, whose own calls (looking for each sibling's journal) leave
// it at "no such file": a write refused for room would be told as the
// disk's fault. So the program's files are opened through a VFS of their
// own that forwards every call to the system's and keeps, per thread, the
// number of the first read, write, truncation or sync that failed since the
// thread's connection sent its last statement, and the file it failed on
// (SQLite does not say which of the attached files a full disk refused).
thread_local int t_firstFileErrno = 0;
thread_local QByteArray t_firstFailedFile;

void forgetFileFailure() {
  t_firstFileErrno = 0;
  t_firstFailedFile.clear();
}

struct NotingFile {
  sqlite3_file base;
  sqlite3_file* real;  // the system VFS's file, in the same allocation
  const char* name;    // valid until it is closed; none for a temporary file
};

sqlite3_vfs* g_systemVfs = nullptr;

sqlite3_file* realOf(sqlite3_file* f) { return reinterpret_cast<NotingFile*>(f)->real; }

int noted(sqlite3_file* f, int rc) {
  const int primary = rc & 0xff;
  if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ && primary != SQLITE_BUSY && primary != SQLITE_LOCKED &&
      t_firstFileErrno == 0) {
    sqlite3_file* real = realOf(f);
    int number = errno;
    if (real->pMethods->xFileControl(real, SQLITE_FCNTL_LAST_ERRNO, &number) != SQLITE_OK || number == 0)
      number = errno;
    t_firstFileErrno = number == 0 ? EIO : number;
    if (const char* name = reinterpret_cast<NotingFile*>(f)->name) t_firstFailedFile = name;
  }
  return rc;
}

int notingClose(sqlite3_file* f) {
  sqlite3_file* real = realOf(f);
  const int rc = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
  f->pMethods = nullptr;
  return rc;
}
int notingRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
  return noted(f, realOf(f)->pMethods->xRead(realOf(f), b, n, o));
}
int notingWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
  return noted(f, realOf(f)->pMethods->xWrite(realOf(f), b, n, o));
}
int notingTruncate(sqlite3_file* f, sqlite3_int64 size) {
  return noted(f, realOf(f)->pMethods->xTruncate(realOf(f), size));
}
int notingSync(sqlite3_file* f, int flags) { return noted(f, realOf(f)->pMethods->xSync(realOf(f), flags)); }
int notingFileSize(sqlite3_file* f, sqlite3_int64* size) { return realOf(f)->pMethods->xFileSize(realOf(f), size); }
int notingLock(sqlite3_file* f, int level) { return realOf(f)->pMethods->xLock(realOf(f), level); }
int notingUnlock(sqlite3_file* f, int level) { return realOf(f)->pMethods->xUnlock(realOf(f), level); }
int notingCheckReservedLock(sqlite3_file* f, int* out) {
  return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
}
int notingFileControl(sqlite3_file* f, int op, void* arg) {
  return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
}
int notingSectorSize(sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); }
int notingDeviceCharacteristics(sqlite3_file* f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); }
int notingShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return realOf(f)->pMethods->xShmMap(realOf(f), region, size, extend, out);
}
int notingShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
}
void notingShmBarrier(sqlite3_file* f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); }
int notingShmUnmap(sqlite3_file* f, int deleteFlag) { return realOf(f)->pMethods->xShmUnmap(realOf(f), deleteFlag); }
int notingFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** out) {
  return realOf(f)->pMethods->xFetch(realOf(f), o, n, out);
}
int notingUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return realOf(f)->pMethods->xUnfetch(realOf(f), o, p); }

// One table of methods for each version the system's files may carry.
const sqlite3_io_methods* notingMethods(int version) {
  static const auto make = [](int v) {
    return sqlite3_io_methods{v, notingClose, notingRead, notingWrite, notingTruncate, notingSync, notingFileSize,
                              notingLock, notingUnlock, notingCheckReservedLock, notingFileControl, notingSectorSize,
                              notingDeviceCharacteristics, notingShmMap, notingShmLock, notingShmBarrier,
                              notingShmUnmap, notingFetch, notingUnfetch};
  };
  static const sqlite3_io_methods methods[] = {make(1), make(2), make(3)};
  return &methods[std::clamp(version, 1, 3) - 1];
}

int notingOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  auto* file = reinterpret_cast<NotingFile*>(f);
  file->base.pMethods = nullptr;
  file->real = reinterpret_cast<sqlite3_file*>(file + 1);
  file->name = name;
  const int rc = g_systemVfs->xOpen(g_systemVfs, name, file->real, flags, outFlags);
  if (file->real->pMethods) file->base.pMethods = notingMethods(file->real->pMethods->iVersion);
  return rc;
}

// Made the default VFS once, before the first SQLite file is opened.
void useNotingVfs() {
  static const bool registered = [] {
    static sqlite3_vfs vfs;
    g_systemVfs = sqlite3_vfs_find(nullptr);
    if (!g_systemVfs) return false;
    vfs = *g_systemVfs;
    vfs.szOsFile = int(sizeof(NotingFile)) + g_systemVfs->szOsFile;
    vfs.zName = "orvanta-noting";
    vfs.xOpen = notingOpen;
    return sqlite3_vfs_register(&vfs, 1) == SQLITE_OK;
  }();
  (void)registered;
}

QString knownSibling(const QString& schema) {
  for (const QString& s : siblingDatabases())
    if (s.compare(schema, Qt::CaseInsensitive) == 0) return s;
  throw AppError(errInvalidArgument, kConnectionSource, QStringLiteral("Unknown database \"%1\"").arg(schema));
}

}  // namespace

// ---------------------------------------------------------------- Dialect

QString Dialect::now() const {
  return isPostgres() ? QStringLiteral("LOCALTIMESTAMP(0)")
                      : QStringLiteral("strftime('%Y-%m-%dT%H:%M:%S','now','localtime')");
}
QString Dialect::today() const {
  return isPostgres() ? QStringLiteral("CURRENT_DATE") : QStringLiteral("date('now','localtime')");
}
QString Dialect::likeInsensitive(const QString& expr, const QString& placeholder) const {
  return QStringLiteral("lower(%1) LIKE lower(%2) ESCAPE '\\'").arg(expr, placeholder);
}
QString Dialect::startsWith(const QString& column, const QString& placeholder) const {
  // SQLite's LIKE ignores the case of ASCII letters and, with
  // case_sensitive_like off (its default), is a range search on an index in
  // NOCASE order. PostgreSQL's LIKE on citext never uses an index; on the
  // folded text it uses a text_pattern_ops index of the same expression.
  return isPostgres() ? QStringLiteral("lower(%1::text) LIKE lower(%2) ESCAPE '\\'").arg(column, placeholder)
                      : QStringLiteral("%1 LIKE %2 ESCAPE '\\'").arg(column, placeholder);
}
QString Dialect::startsWithPattern(const QString& prefix) { return escapeLike(prefix) + u'%'; }
QString Dialect::escapeLike(const QString& text) {
  QString out;
  out.reserve(text.size() + 1);
  for (const QChar ch : text) {
    if (ch == u'\\' || ch == u'%' || ch == u'_') out += u'\\';
    out += ch;
  }
  return out;
}
QString Dialect::identityColumn() const {
  return isPostgres() ? QStringLiteral("bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")
                      : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
}
QString Dialect::limit(int n) const { return QStringLiteral("LIMIT %1").arg(n); }
QString Dialect::upsert(const QString& table, const QStringList& columns, const QStringList& keys) const {
  QStringList marks, sets;
  for (const QString& c : columns) {
    marks << QStringLiteral("?");
    if (!keys.contains(c, Qt::CaseInsensitive)) sets << QStringLiteral("%1 = excluded.%1").arg(c);
  }
  QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT (%4) ")
                    .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")),
                         keys.join(QStringLiteral(", ")));
  sql += sets.isEmpty() ? QStringLiteral("DO NOTHING") : QStringLiteral("DO UPDATE SET ") + sets.join(QStringLiteral(", "));
  return sql;
}
QString Dialect::intDiv(const QString& a, const QString& b) const {
  return isPostgres() ? QStringLiteral("div(%1, %2)").arg(a, b) : QStringLiteral("(%1 / %2)").arg(a, b);
}

// ---------------------------------------------------------------- Connection

Connection::Connection(const ConnectionInfo& info)
    : info_(info), dialect_(info.engine),
      qtName_(QStringLiteral("orvanta_%1").arg(g_connectionCounter.fetchAndAddRelaxed(1))) {}

Connection::~Connection() {
  dropCachedStatements();
  if (db_.isValid()) {
    if (level_ > 0 && !lost_) {
      QSqlQuery q(db_);
      q.exec(QStringLiteral("ROLLBACK"));
    }
    db_.close();
  }
  db_ = QSqlDatabase();
  QSqlDatabase::removeDatabase(qtName_);
}

std::unique_ptr<Connection> Connection::open(const ConnectionInfo& info, bool createFiles) {
  std::unique_ptr<Connection> c(new Connection(info));
  c->info_.password.clear();
  if (info.engine == Engine::SQLite) {
    c->openSqlite(createFiles);
  } else {
    c->db_ = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), c->qtName_);
    c->db_.setHostName(info.host);
    c->db_.setPort(info.port);
    c->db_.setDatabaseName(info.database);
    c->db_.setUserName(info.user);
    c->db_.setConnectOptions(QStringLiteral("connect_timeout=10;keepalives=1;keepalives_idle=%1;keepalives_interval=%2;"
                                            "keepalives_count=4;tcp_user_timeout=%3")
                                 .arg(kDeadServerSeconds / 3)
                                 .arg(kDeadServerSeconds / 6)
                                 .arg(kDeadServerSeconds * 1000));
    if (!info.password.isEmpty()) c->db_.setPassword(info.password);
    const bool ok = c->db_.open();
    c->db_.setPassword(QString());
    if (!ok)
      throw AppError(errDatabase, kConnectionSource,
                     QStringLiteral("Cannot connect to the server %1, database %2: %3")
                         .arg(info.host, info.database, c->db_.lastError().text()));
    c->startPostgresSession();
  }
  return c;
}

void Connection::openSqlite(bool createFiles) {
  const bool memory = info_.file == QLatin1String(":memory:");
  if (!memory) {
    QStringList files{info_.file};
    for (const QString& s : siblingDatabases()) files << info_.siblingFile(s);
    if (createFiles) {
      createFolder(QFileInfo(info_.file).absolutePath());
      for (const QString& f : files) createOwnerOnlyFile(f);
    } else if (!QFileInfo::exists(info_.file)) {
      throw AppError(errDatabase, kConnectionSource, QStringLiteral("The database file %1 does not exist.").arg(info_.file));
    } else {
      for (int i = 1; i < files.size(); ++i)
        if (!QFileInfo::exists(files[i]))
          throw AppError(errDatabase, kConnectionSource,
                         QStringLiteral("The database file %1 (%2) is missing beside %3.")
                             .arg(files[i], siblingDatabases()[i - 1], info_.file));
    }
  }
  useNotingVfs();
  db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), qtName_);
  db_.setDatabaseName(info_.file);
  if (!db_.open())
    throw AppError(errDatabase, kConnectionSource,
                   QStringLiteral("Cannot open the database %1: %2").arg(info_.file, db_.lastError().text()));
  startSqliteSession(!createFiles && !memory);
}

void Connection::startSqliteSession(bool checkFiles) {
  readOnly_ = false;  // known again at the end
  // Another program's write lock is waited for here, where the wait can be
  // told and cancelled (setLockWaiter), up to the command timeout.
  if (sqlite3* h = sqliteOf(db_)) sqlite3_busy_handler(h, busyHandler, this);
  // Each file is checked before the next is attached: a failure to attach
  // is then the fault of the file attached.
  if (checkFiles) checkSqliteFile(QStringLiteral("main"), info_.file);
  for (const QString& s : siblingDatabases()) {
    try {
      Execute(QStringLiteral("ATTACH DATABASE ? AS %1").arg(s), Params{info_.siblingFile(s)});
    } catch (const AppError&) {
      if (checkFiles && lastFileDamaged_)
        throw AppError(errDatabaseFile, kConnectionSource, damagedFileMessage(info_.siblingFile(s)));
      throw;
    }
    if (checkFiles) checkSqliteFile(s, info_.siblingFile(s));
  }
  run(QStringLiteral("PRAGMA foreign_keys = ON"));
  // A large page cache keeps a month's posting from spilling to disk
  // page by page in the middle of its transaction; each attached file has
  // its own (the hospital's fees are read tens of thousands of rows at a
  // time).
  run(QStringLiteral("PRAGMA cache_size = -65536"));
  for (const QString& s : siblingDatabases()) run(QStringLiteral("PRAGMA %1.cache_size = -65536").arg(s));
  run(QStringLiteral("PRAGMA temp_store = MEMORY"));
  if (info_.file == QLatin1String(":memory:")) return;
  // A transaction that writes the main file and a sibling commits in all of
  // them or in none only with rollback journals (SQLite then writes a
  // super-journal naming each file's journal); write-ahead logs commit file
  // by file. A file left in WAL mode by an older program is switched back,
  // which needs it closed by every other copy.
  QStringList schemas{QStringLiteral("main")};
  schemas << siblingDatabases();
  for (const QString& s : schemas) {
    const QString mode = Scalar(QStringLiteral("PRAGMA %1.journal_mode = TRUNCATE").arg(s)).toString();
    if (mode.compare(QLatin1String("truncate"), Qt::CaseInsensitive) != 0)
      throw AppError(errDatabase, kConnectionSource,
                     QStringLiteral("The database %1 is open in another copy of an older Orvanta program; close it there "
                                    "and try again.")
                         .arg(s == QLatin1String("main") ? info_.file : info_.siblingFile(s)));
    run(QStringLiteral("PRAGMA %1.synchronous = FULL").arg(s));
  }
  readOnly_ = !readOnlyFile().isEmpty();
}

QString Connection::damagedFileMessage(const QString& file) {
  return QStringLiteral("The database file %1 is damaged, and the database was not opened. Put back the last copy "
                        "of the database (all its files, copied together) and open it again.")
      .arg(file);
}

// A page overwritten, a file cut short or not a database at all: found by
// SQLite's quick check of each file (its pages and records, not its
// indexes' contents), before anything is read from it or written to it.
void Connection::checkSqliteFile(const QString& schema, const QString& file) {
  QString verdict;
  try {
    verdict = Scalar(QStringLiteral("PRAGMA %1.quick_check(1)").arg(schema)).toString();
  } catch (const AppError& e) {
    if (!lastFileDamaged_) throw;
    verdict = e.description();
  }
  if (verdict != QLatin1String("ok")) {
    qWarning().noquote() << "The database file" << file << "failed its check:" << verdict;
    throw AppError(errDatabaseFile, kConnectionSource, damagedFileMessage(file));
  }
}

QString Connection::readOnlyFile() {
  sqlite3* h = sqliteOf(db_);
  if (!h || info_.engine != Engine::SQLite) return QString();
  if (sqlite3_db_readonly(h, "main") == 1) return info_.file;
  for (const QString& s : siblingDatabases())
    if (sqlite3_db_readonly(h, s.toUtf8().constData()) == 1) return info_.siblingFile(s);
  return QString();
}

QString Connection::ReadOnlyNotice() const {
  return QStringLiteral("The database %1 can only be read: what it holds can be looked at, but nothing can be "
                        "saved. Once its files and their folder can be written again, the next save works.")
      .arg(info_.file);
}

// Opens the files again, once they may have been made writable: the same
// session as at the first opening.
void Connection::reopenIfWritable() {
  // Not under a query still handing its rows over: it would end with them.
  if (streaming_ > 0) return;
  dropCachedStatements();
  db_.close();
  if (!db_.open())
    throw AppError(errDatabaseFile, kConnectionSource,
                   QStringLiteral("The database %1 cannot be opened again: %2").arg(info_.file, db_.lastError().text()));
  startSqliteSession(false);
}

void Connection::startPostgresSession() {
  struct Starting {
    bool& flag;
    explicit Starting(bool& f) : flag(f) { flag = true; }
    ~Starting() { flag = false; }
  } starting(startingSession_);
  run(QStringLiteral("SET statement_timeout = %1").arg(kCommandTimeoutSeconds * 1000));
  run(QStringLiteral("SET client_min_messages = warning"));
}

void setStatementObserver(StatementObserver observer) { g_observer.store(observer); }
StatementObserver statementObserver() { return g_observer.load(); }
void setWriteObserver(WriteObserver observer) { g_writeObserver.store(observer); }

namespace {
void noteProcedure(const QString& name) {
  if (WriteObserver observe = g_writeObserver.load(std::memory_order_relaxed)) {
    WriteEvent e;
    e.procedure = name;
    observe(e);
  }
}
}  // namespace

void Transaction::noteCommitted(const std::source_location& at) {
  if (WriteObserver observe = g_writeObserver.load(std::memory_order_relaxed)) {
    WriteEvent e;
    e.kind = WriteEvent::Kind::Transaction;
    e.file = at.file_name();
    e.line = at.line();
    e.function = at.function_name();
    observe(e);
  }
}

bool Connection::serverLost() const {
  if (info_.engine != Engine::PostgreSQL) return false;
  if (!db_.isOpen()) return true;
  PGconn* pg = libpqOf(db_);
  if (!pg) return false;
  // A statement that failed before reading to the end of its answer may not
  // have seen the server close the connection yet: read what is there.
  if (PQstatus(pg) == CONNECTION_OK) PQconsumeInput(pg);
  return PQstatus(pg) == CONNECTION_BAD;
}

// Opens the connection again with the parameters libpq kept from the first
// opening (the password included, which this class never holds).
void Connection::reconnect() {
  QByteArray password;
  if (PGconn* pg = libpqOf(db_)) {
    PQconninfoOption* options = PQconninfo(pg);
    for (PQconninfoOption* o = options; o && o->keyword; ++o)
      if (std::strcmp(o->keyword, "password") == 0 && o->val) password = o->val;
    PQconninfoFree(options);
  }
  dropCachedStatements();
  db_.close();
  if (!password.isEmpty()) db_.setPassword(QString::fromUtf8(password));
  const bool ok = db_.open();
  db_.setPassword(QString());
  password.fill('\0');
  if (!ok) {
    // Still lost: the user is told so plainly; the driver's words are for
    // the error output.
    qWarning().noquote() << "The connection to the database server cannot be opened again:"
                         << db_.lastError().text();
    throw AppError(errConnectionLost, kConnectionSource, kLost);
  }
  lost_ = false;
  startPostgresSession();
}

void Connection::ensureConnected() {
  // The wait's window lets events through: whatever one of them starts on
  // this connection, which SQLite cannot take in the middle of a statement,
  // is refused until the wait ends.
  if (inLockWait_)
    throw AppError(errDatabaseFile, kConnectionSource,
                   QStringLiteral("Another program has the database %1 open for writing; the program is waiting for "
                                  "it. Try again once the wait is over.")
                       .arg(info_.file));
  if (!lost_) return;
  if (level_ > 0) throw AppError(errConnectionLost, kConnectionSource, kLostInTransaction);
  reconnect();
}

void Connection::fail(const QSqlError& e, const QString& sql) {
  QString text = e.databaseText().trimmed();
  if (text.isEmpty()) text = e.text().trimmed();
  // The server ending the session (shut down, terminated, connection
  // failure) is a lost connection even before the socket shows it.
  const QString state = e.nativeErrorCode();
  if (!lost_ && info_.engine == Engine::PostgreSQL &&
      (state.startsWith(QLatin1String("08")) || state.startsWith(QLatin1String("57P"))))
    lost_ = true;
  if (!lost_) lost_ = serverLost();
  if (lost_) {
    // The user reads the plain text; the statement and the driver's words
    // are for the error output alone.
    qWarning().noquote() << "The connection to the database server was lost:" << text << "SQL:" << sql.simplified();
    throw AppError(errConnectionLost, kConnectionSource, level_ > 0 ? kLostInTransaction : kLost);
  }
  if (text.isEmpty()) text = QStringLiteral("The database reported an error without a description.");
  if (info_.engine == Engine::SQLite) failSqlite(e, text, sql);
  if (info_.engine == Engine::PostgreSQL && (state == QLatin1String("40P01") || state == QLatin1String("40001"))) {
    // The user reads the plain text; the server's words and the statement
    // are for the error output alone.
    qWarning().noquote() << "The server broke a transaction off:" << text << "SQL:" << sql.simplified();
    throw AppError(errLockConflict, kConnectionSource, kSavedMeanwhile);
  }
  throw AppError(errDatabase, kConnectionSource, QStringLiteral("%1\nSQL: %2").arg(text, sql.simplified()));
}

// The failures of the machine under an SQLite file, told plainly with the
// file and what to do; the engine's words and the statement go to the error
// output. Anything else is an error of the program, told as such.
void Connection::failSqlite(const QSqlError& e, const QString& text, const QString& sql) {
  sqlite3* h = sqliteOf(db_);
  const int code = e.nativeErrorCode().toInt() & 0xff;
  // The first failure's number: the statement's rollback has run since.
  const int systemErrno = t_firstFileErrno != 0 ? t_firstFileErrno : h ? sqlite3_system_errno(h) : 0;
  lastFileDamaged_ = code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
  QString message;
  // The file a write or read failed on, when the failure was the machine's.
  QString file = databaseFileOf(t_firstFailedFile);
  switch (code) {
    case SQLITE_FULL:
      message = QStringLiteral("The disk holding the database %1 is full: nothing was saved. Free some space and "
                               "save again.");
      break;
    case SQLITE_IOERR:
      // A write refused for room (a full disk, a quota, a file size limit)
      // is a full disk to the user; any other is the disk's fault.
      message = systemErrno == ENOSPC || systemErrno == EFBIG || systemErrno == EDQUOT
                    ? QStringLiteral("The disk holding the database %1 is full: nothing was saved. Free some space "
                                     "and save again.")
                    : QStringLiteral("The disk holding the database %1 could not be read or written: nothing was "
                                     "saved. Have the disk checked, then save again.");
      break;
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM: {
      const QString file = readOnlyFile();
      readOnly_ = readOnly_ || !file.isEmpty();
      throw AppError(errDatabaseFile, kConnectionSource,
                     QStringLiteral("The database %1 cannot be written: nothing was saved. Have its files and their "
                                    "folder made writable, then save again.")
                         .arg(file.isEmpty() ? info_.file : file));
    }
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      message = SigningIn::active()
                    ? QStringLiteral("Another program has the database %1 open for writing, so you were not signed "
                                     "in. Close it there and sign in again.")
                : readsOnly(sql)
                    ? QStringLiteral("Another program has the database %1 open for writing, so it could not be "
                                     "read. Try again once it has finished.")
                    : QStringLiteral("Another program has the database %1 open for writing: nothing was saved. Close "
                                     "it and save again.");
      file = lockedFile();
      break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      message = QStringLiteral("The database %1 is damaged: nothing was saved. Close the program and put back the "
                               "last copy of the database (all its files, copied together).");
      file = damagedFile();
      break;
    default:
      return;
  }
  qWarning().noquote() << "The database file failed:" << text << "SQL:" << sql.simplified();
  throw AppError(errDatabaseFile, kConnectionSource, message.arg(file.isEmpty() ? info_.file : file));
}

// SQLite does not say which of the attached files a damaged page or a lock
// belongs to; the user is told the file, so each is looked at in turn, on the
// engine's own handle and connections of its own, never through exec (which
// would come back here).
namespace {
// The first of the connection's files (main, then each sibling) that fails
// the test, or none.
QString firstSqliteFile(sqlite3* h, const ConnectionInfo& info,
                        const std::function<bool(sqlite3*, const QByteArray& schema, const QString& file)>& fails) {
  if (!h || info.file == QLatin1String(":memory:")) return QString();
  QStringList schemas{QStringLiteral("main")};
  schemas << siblingDatabases();
  for (const QString& s : schemas) {
    const QString file = s == QLatin1String("main") ? info.file : info.siblingFile(s);
    if (fails(h, s.toUtf8(), file)) return file;
  }
  return QString();
}
}  // namespace

QString Connection::damagedFile() {
  return firstSqliteFile(sqliteOf(db_), info_, [](sqlite3* h, const QByteArray& schema, const QString&) {
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = "PRAGMA " + schema + ".quick_check(1)";
    bool ok = sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW;
    if (ok) {
      const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      ok = verdict && std::strcmp(verdict, "ok") == 0;
    }
    sqlite3_finalize(st);
    return !ok;
  });
}

QString Connection::lockedFile() {
  return firstSqliteFile(sqliteOf(db_), info_, [](sqlite3* h, const QByteArray& schema, const QString& file) {
    // A file this connection writes already is not the one it waited for.
    if (sqlite3_txn_state(h, schema.constData()) == SQLITE_TXN_WRITE) return false;
    sqlite3* probe = nullptr;
    bool locked = false;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &probe, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
      sqlite3_busy_timeout(probe, 0);
      const int rc = sqlite3_exec(probe, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
      locked = (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
      if (rc == SQLITE_OK) sqlite3_exec(probe, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_close_v2(probe);
    return locked;
  });
}

// A path SQLite failed on: a file of the database, its rollback journal, or
// the super-journal of a commit of several files (beside the main file).
QString Connection::databaseFileOf(const QByteArray& path) const {
  if (path.isEmpty() || info_.engine != Engine::SQLite) return QString();
  QString file = QFile::decodeName(path);
  for (const QLatin1String suffix : {QLatin1String("-journal"), QLatin1String("-wal"), QLatin1String("-shm")})
    if (file.endsWith(suffix)) file.chop(suffix.size());
  static const QRegularExpression superJournal(QStringLiteral("-mj[0-9A-Fa-f]+$"));
  file.remove(superJournal);
  const QString failed = QFileInfo(file).absoluteFilePath();
  for (const QString& s : siblingDatabases())
    if (QFileInfo(info_.siblingFile(s)).absoluteFilePath() == failed) return info_.siblingFile(s);
  return info_.file;
}

// Whether a statement that failed only read: under a read snapshot, or
// outside a transaction a statement that writes nothing (the opening of a
// transaction is a save's).
bool Connection::readsOnly(const QString& sql) {
  if (level_ > 0) return readSnapshot_;
  sqlite3* h = sqliteOf(db_);
  if (!h || sql.trimmed().startsWith(QLatin1String("BEGIN"), Qt::CaseInsensitive)) return false;
  sqlite3_stmt* st = nullptr;
  const QByteArray text = sql.toUtf8();
  const bool readOnly = sqlite3_prepare_v2(h, text.constData(), int(text.size()), &st, nullptr) == SQLITE_OK && st &&
                        sqlite3_stmt_readonly(st) != 0;
  sqlite3_finalize(st);
  return readOnly;
}

void refuseWritesPastFileSizeLimit() { std::signal(SIGXFSZ, SIG_IGN); }

namespace {
thread_local int t_signingIn = 0;
}

SigningIn::SigningIn() { ++t_signingIn; }
SigningIn::~SigningIn() { --t_signingIn; }
bool SigningIn::active() { return t_signingIn > 0; }

int Connection::busyHandler(void* connection, int count) {
  return static_cast<Connection*>(connection)->lockWait(count);
}

int Connection::lockWait(int count) {
  ++g_lockWaits;
  if (count == 0) lockWaitClock_.start();
  const qint64 waited = lockWaitClock_.elapsed();
  if (waited >= qint64(kCommandTimeoutSeconds) * 1000) return 0;
  // Told on the user-interface thread alone; a connection of another
  // thread waits without a word.
  const QCoreApplication* app = QCoreApplication::instance();
  if (waited >= kLockWaitTellMs && g_lockWaiter && app && QThread::currentThread() == app->thread()) {
    lockWaitTold_ = true;
    inLockWait_ = true;
    const bool goOn = g_lockWaiter(info_, int(waited));
    inLockWait_ = false;
    if (!goOn) return 0;
  }
  // Soon at first, for a lock held a moment; then a few times a second.
  std::this_thread::sleep_for(std::chrono::milliseconds(count < 10 ? 2 : count < 30 ? 10 : 50));
  return 1;
}

void Connection::endLockWait() {
  if (!lockWaitTold_) return;
  lockWaitTold_ = false;
  if (g_lockWaiter) g_lockWaiter(info_, -1);
}

void setLockWaiter(LockWaiter waiter) { g_lockWaiter = std::move(waiter); }

quint64 Connection::LockWaitsSeen() { return g_lockWaits.load(); }

void Connection::noteSent(const QString& sql) {
  ++sent_;
  forgetFileFailure();
  if (StatementObserver observe = g_observer.load(std::memory_order_relaxed); observe && !startingSession_)
    observe(info_, sql);
}

void Connection::run(const QString& sql) {
  ensureConnected();
  noteSent(sql);
  const auto waited = qScopeGuard([this] { endLockWait(); });
  QSqlQuery q(db_);
  if (!q.exec(sql)) fail(q.lastError(), sql);
}

QVariant Connection::toEngine(const QVariant& v) const {
  if (!v.isValid() || v.isNull()) return QVariant();
  // The drivers bind a null QString as Null; an empty text is an empty text.
  // Null is only ever asked for with Params::null().
  if (v.metaType().id() == QMetaType::QString && v.toString().isNull()) return QVariant(QStringLiteral(""));
  // The last guard of every writer, the same on both engines (PostgreSQL
  // cannot take a NUL at all): a control character is refused as the
  // user's message, never sent. The writers that know their fields refuse
  // first, naming the field.
  if (v.metaType().id() == QMetaType::QString && !text::isStorable(v.toString(), true))
    throw AppError(errRefused, kConnectionSource, text::unstorableMessage(QStringLiteral("A text")));
  if (v.metaType() == QMetaType::fromType<Currency>()) return QVariant::fromValue(v.value<Currency>().raw());
  switch (v.metaType().id()) {
    case QMetaType::Bool:
      return QVariant(v.toBool() ? 1 : 0);
    case QMetaType::QDate:
      if (info_.engine == Engine::SQLite) return QVariant(dates::isoDate(v.toDate()));
      // The driver writes a date by its ISO text, which has no year past
      // 9999: the day after the calendar's last day (a day's "before the
      // next day" bound) goes as the text PostgreSQL reads, so that the
      // statement refuses what it would refuse on SQLite.
      if (const QDate d = v.toDate(); d.isValid() && d.year() > 9999)
        return QVariant(QStringLiteral("%1-%2-%3")
                            .arg(d.year())
                            .arg(d.month(), 2, 10, QLatin1Char('0'))
                            .arg(d.day(), 2, 10, QLatin1Char('0')));
      return v;
    case QMetaType::QDateTime:
      return QVariant(info_.engine == Engine::SQLite
                          ? dates::isoDateTime(v.toDateTime())
                          : v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    default:
      return v;
  }
}

void Connection::prepare(QSqlQuery& q, const QString& sql) {
  q.setNumericalPrecisionPolicy(QSql::HighPrecision);
  forgetFileFailure();
  if (!q.prepare(sql)) fail(q.lastError(), sql);
}

void Connection::bindAll(QSqlQuery& q, const Params& params) {
  for (const QVariant& v : params.positional()) q.addBindValue(toEngine(v));
  for (const auto& [name, v] : params.named()) q.bindValue(name, toEngine(v));
}

void Connection::exec(QSqlQuery& q, const QString& sql) {
  noteSent(sql);
  const auto waited = qScopeGuard([this] { endLockWait(); });
  if (!q.exec()) fail(q.lastError(), sql);
}

namespace {
// Enough for every statement a form or a save repeats; beyond it the cache
// starts again rather than keep texts built once.
constexpr std::size_t kCachedStatements = 256;

// Statements after which a prepared plan may no longer match its tables.
bool changesSchema(const QString& sql) {
  const QString head = sql.trimmed().left(8).toUpper();
  return head.startsWith(QLatin1String("ALTER")) || head.startsWith(QLatin1String("CREATE")) ||
         head.startsWith(QLatin1String("DROP"));
}
}  // namespace

std::unique_ptr<QSqlQuery> Connection::acquire(const QString& sql) {
  ensureConnected();
  auto it = statements_.find(sql);
  if (it != statements_.end()) {
    std::unique_ptr<QSqlQuery> q = std::move(it->second);
    statements_.erase(it);
    return q;
  }
  auto q = std::make_unique<QSqlQuery>(db_);
  q->setForwardOnly(true);
  prepare(*q, sql);
  return q;
}

void Connection::release(const QString& sql, std::unique_ptr<QSqlQuery> q) {
  q->finish();
  if (statements_.size() >= kCachedStatements) dropCachedStatements();
  statements_.emplace(sql, std::move(q));
}

void Connection::dropCachedStatements() { statements_.clear(); }

int Connection::Execute(const QString& sql, const Params& params) {
  ensureConnected();
  // A write outside a transaction on a database that could only be read:
  // its files are opened again first, as a transaction's are.
  if (readOnly_ && level_ == 0) reopenIfWritable();
  if (params.isEmpty()) {
    if (changesSchema(sql)) dropCachedStatements();
    noteSent(sql);
    const auto waited = qScopeGuard([this] { endLockWait(); });
    QSqlQuery q(db_);
    if (!q.exec(sql)) fail(q.lastError(), sql);
    return q.numRowsAffected();
  }
  std::unique_ptr<QSqlQuery> q = acquire(sql);
  bindAll(*q, params);
  exec(*q, sql);  // a failed statement is not kept
  const int affected = q->numRowsAffected();
  release(sql, std::move(q));
  return affected;
}

Recordset Connection::OpenRecordset(const QString& sql, const Params& params) {
  QVector<Row> rows;
  const QStringList names = eachRow(
      sql, params,
      [&](const QStringList&, const Row& r) {
        rows.append(r);
        return true;
      },
      Fetch::Whole);
  return Recordset(names, rows);
}

void Connection::ForEachRow(const QString& sql, const Params& params,
                            const std::function<bool(const QStringList&, const Row&)>& each, Fetch fetch) {
  eachRow(sql, params, each, fetch);
}

namespace {
// PostgreSQL folds unquoted names to lower case; SQLite names a column as the
// statement writes it. The folded names of a PostgreSQL result get back the
// statement's spelling (an alias after AS first, else the first word spelled
// so), so that both engines name their columns alike: export headers, grid
// captions. Quoted names and string literals are left as they are.
QStringList spelledAsWritten(const QString& sql, QStringList names) {
  QHash<QString, QString> aliased, written;
  bool afterAs = false;
  const qsizetype n = sql.size();
  for (qsizetype i = 0; i < n;) {
    const QChar ch = sql[i];
    if (ch == u'\'' || ch == u'"') {  // a literal or a quoted name; a doubled quote stays inside
      qsizetype j = i + 1;
      while (j < n && !(sql[j] == ch && (j + 1 >= n || sql[j + 1] != ch))) j += sql[j] == ch ? 2 : 1;
      i = j + 1;
      afterAs = false;
      continue;
    }
    if (ch.isLetter() || ch == u'_') {
      qsizetype j = i + 1;
      while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_')) ++j;
      const QString word = sql.mid(i, j - i);
      if (word.compare(QLatin1String("AS"), Qt::CaseInsensitive) == 0) {
        afterAs = true;
      } else {
        QHash<QString, QString>& spelling = afterAs ? aliased : written;
        const QString key = word.toLower();
        if (!spelling.contains(key)) spelling.insert(key, word);
        afterAs = false;
      }
      i = j;
      continue;
    }
    if (!ch.isSpace()) afterAs = false;
    ++i;
  }
  for (QString& name : names) {
    if (name != name.toLower()) continue;  // quoted: as the statement asked
    name = aliased.value(name, written.value(name, name));
  }
  return names;
}
}  // namespace

// Runs a query and hands each row to `each` until it returns false; returns
// the field names, known also when there is no row.
QStringList Connection::eachRow(const QString& sql, const Params& params,
                                const std::function<bool(const QStringList&, const Row&)>& each, Fetch fetch) {
  std::unique_ptr<QSqlQuery> q = acquire(sql);
  bindAll(*q, params);
  // Qt's PostgreSQL driver reads a forward-only query a result a row (each
  // row its own allocations); a scrollable one comes as one result. SQLite
  // reads a row at a time either way, and would copy a scrollable one.
  const bool whole = fetch == Fetch::Whole && info_.engine == Engine::PostgreSQL;
  if (whole) q->setForwardOnly(false);
  exec(*q, sql);
  const QSqlRecord rec = q->record();
  const int n = rec.count();
  QStringList names;
  for (int i = 0; i < n; ++i) names << rec.fieldName(i);
  if (info_.engine == Engine::PostgreSQL) names = spelledAsWritten(sql, names);
  ++streaming_;
  const auto waited = qScopeGuard([this] {
    --streaming_;
    endLockWait();
  });
  while (q->next()) {
    // A row of its own each time: a caller that keeps it (OpenRecordset)
    // shares it instead of the next row copying it before it is filled.
    Row row;
    row.reserve(n);
    for (int i = 0; i < n; ++i) row.append(q->value(i));
    if (!each(names, row)) break;
  }
  if (q->lastError().isValid()) fail(q->lastError(), sql);
  if (whole) {  // kept for the next use as every statement is: forward-only
    q->finish();
    q->setForwardOnly(true);
  }
  release(sql, std::move(q));
  return names;
}

QVariant Connection::Scalar(const QString& sql, const Params& params) {
  QVariant result;
  ForEachRow(sql, params, [&](const QStringList&, const Row& r) {
    if (!r.isEmpty()) result = r[0];
    return false;
  });
  return result;
}

void Connection::BeginTrans(Reads reads) {
  if (level_ == 0) {
    if (readOnly_) reopenIfWritable();
    // A database that can still only be read is read in a transaction
    // that takes no write lock (which it could not): its first write then
    // fails, told plainly.
    if (info_.engine == Engine::SQLite)
      run(readOnly_ ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
    else
      run(reads == Reads::OneSnapshot ? QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ")
                                      : QStringLiteral("BEGIN"));
    oneSnapshot_ = reads == Reads::OneSnapshot;
    readSnapshot_ = false;
  } else {
    run(QStringLiteral("SAVEPOINT orv_sp%1").arg(level_));
  }
  ++level_;
}

void Connection::BeginReadSnapshot() {
  if (level_ > 0)
    throw AppError(errInvalidArgument, kConnectionSource, QStringLiteral("A read snapshot opens no transaction inside another."));
  if (info_.engine == Engine::PostgreSQL) {
    run(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY"));
    ++level_;
    oneSnapshot_ = readSnapshot_ = true;
    return;
  }
  run(QStringLiteral("BEGIN"));
  ++level_;
  oneSnapshot_ = readSnapshot_ = true;
  // One statement reads a row of each file's catalog: SQLite takes the
  // files' shared locks at its start, in the order the files were attached.
  QStringList firstRows{QStringLiteral("(SELECT 1 FROM main.sqlite_master LIMIT 1)")};
  for (const QString& s : siblingDatabases())
    firstRows << QStringLiteral("(SELECT 1 FROM %1.sqlite_master LIMIT 1)").arg(s);
  try {
    Scalar(QStringLiteral("SELECT ") + firstRows.join(QStringLiteral(", ")));
  } catch (...) {
    try {
      RollbackTrans();
    } catch (...) {
    }
    throw;
  }
}

void Connection::RequireOneSnapshot(const QString& what) const {
  if (level_ > 0 && !oneSnapshot_)
    throw AppError(errInvalidArgument, kConnectionSource,
                   QStringLiteral("%1 reads one state of the database inside a transaction that reads each "
                                  "statement's own: open the transaction with Reads::OneSnapshot.")
                       .arg(what));
}

ReadSnapshot::ReadSnapshot(Connection& c) : c_(c), opened_(c.TransactionLevel() == 0) {
  if (opened_) c_.BeginReadSnapshot();
  else c_.RequireOneSnapshot(QStringLiteral("A read snapshot"));
}

ReadSnapshot::~ReadSnapshot() {
  if (!opened_) return;
  try {
    c_.RollbackTrans();  // it wrote nothing
  } catch (...) {
  }
}

void Connection::CommitTrans() {
  if (level_ <= 0)
    throw AppError(errObjectClosed, kConnectionSource, QStringLiteral("No transaction is open."));
  if (lost_) throw AppError(errConnectionLost, kConnectionSource, kLostInTransaction);
  // The level closes only when the commit succeeded: a failed one is still
  // open for the rollback that follows it.
  if (level_ == 1) run(QStringLiteral("COMMIT"));
  else run(QStringLiteral("RELEASE SAVEPOINT orv_sp%1").arg(level_ - 1));
  --level_;
}

void Connection::RollbackTrans() {
  if (level_ <= 0)
    throw AppError(errObjectClosed, kConnectionSource, QStringLiteral("No transaction is open."));
  --level_;
  if (lost_) return;  // the server ended the transaction with the connection
  if (level_ == 0) {
    run(QStringLiteral("ROLLBACK"));
  } else {
    run(QStringLiteral("ROLLBACK TO SAVEPOINT orv_sp%1").arg(level_));
    run(QStringLiteral("RELEASE SAVEPOINT orv_sp%1").arg(level_));
  }
}

Recordset Connection::Call(const QString& name, const QVariantList& args) {
  const Procedure* fn = ProcedureRegistry::findForm(name, int(args.size()));
  if (!fn) fn = ProcedureRegistry::find(name);
  if (!fn)
    throw AppError(errProcedureNotFound, kConnectionSource, QStringLiteral("Could not find stored procedure '%1'.").arg(name));
  const bool oneState = ProcedureRegistry::readsOneState(name);
  const bool outermost = level_ == 0;
  if (!outermost) {
    if (oneState) RequireOneSnapshot(QStringLiteral("The procedure ") + name);
    // Inside the caller's transaction a procedure that refuses before it
    // writes runs bare: its refusal leaves nothing to roll back, and the
    // savepoint would cost two round trips a call.
    if (ProcedureRegistry::atomicity(name) == CallAtomicity::RefusesBeforeWriting) {
      Recordset rs = (*fn)(*this, args);
      rs.MoveFirst();
      noteProcedure(name);
      return rs;
    }
  }
  // Outside a transaction the call is the whole of its transaction: broken
  // off by the server for a deadlock or a serialization failure, it wrote
  // nothing and runs once more from its start.
  for (int attempt = 1;; ++attempt) {
    BeginTrans(oneState ? Reads::OneSnapshot : Reads::AsCommitted);
    try {
      Recordset rs = (*fn)(*this, args);
      CommitTrans();
      rs.MoveFirst();
      noteProcedure(name);
      return rs;
    } catch (...) {
      const AppError e = currentError();
      try {
        RollbackTrans();
      } catch (...) {
      }
      if (outermost && attempt == 1 && e.number() == errLockConflict && !lost_) continue;
      throw;
    }
  }
}

void Connection::CallEach(const QString& name, const QList<QVariantList>& calls) {
  if (calls.isEmpty()) return;
  const ManyRowsProcedure* many = ProcedureRegistry::findManyRows(name);
  if (!many) {
    Transaction t(*this);
    for (const QVariantList& args : calls) Call(name, args);
    t.commit();
    return;
  }
  // The many-row form checks every call before it writes: inside the
  // caller's transaction a refusal has nothing to roll back.
  if (level_ > 0) {
    (*many)(*this, calls);
  } else {
    Transaction t(*this);
    (*many)(*this, calls);
    t.commit();
  }
  for (qsizetype i = 0; i < calls.size(); ++i) noteProcedure(name);
}

bool Connection::TableExists(const QString& table) {
  const auto [schema, name] = splitTableName(table);
  if (info_.engine == Engine::SQLite) {
    const QString s = schema.isEmpty() ? QStringLiteral("main") : knownSibling(schema);
    return Scalar(QStringLiteral("SELECT count(*) FROM %1.sqlite_master WHERE type IN ('table','view') "
                                 "AND name = ? COLLATE NOCASE").arg(s),
                  Params{name}).toLongLong() > 0;
  }
  const QString s = schema.isEmpty() ? QStringLiteral("public") : knownSibling(schema).toLower();
  return Scalar(QStringLiteral("SELECT count(*) FROM information_schema.tables WHERE table_schema = ? "
                               "AND table_name = lower(?)"),
                Params{s, name}).toLongLong() > 0;
}

QStringList Connection::Columns(const QString& table) {
  const auto [schema, name] = splitTableName(table);
  QStringList out;
  Recordset rs;
  if (info_.engine == Engine::SQLite) {
    const QString s = schema.isEmpty() ? QStringLiteral("main") : knownSibling(schema);
    rs = OpenRecordset(QStringLiteral("SELECT name FROM pragma_table_info(?, ?) ORDER BY cid"), Params{name, s});
  } else {
    const QString s = schema.isEmpty() ? QStringLiteral("public") : knownSibling(schema).toLower();
    rs = OpenRecordset(QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = ? "
                                      "AND table_name = lower(?) ORDER BY ordinal_position"),
                       Params{s, name});
  }
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) out << rs.Text(0);
  return out;
}

bool Connection::ColumnExists(const QString& table, const QString& column) {
  return Columns(table).contains(column, Qt::CaseInsensitive);
}

// ---------------------------------------------------------------- Statement

Statement::Statement(Connection& c, const QString& sql)
    : conn_(c), sql_(sql), query_((c.ensureConnected(), c.db_)) {
  conn_.prepare(query_, sql_);
}

int Statement::Execute(const Params& params) {
  conn_.bindAll(query_, params);
  conn_.exec(query_, sql_);
  return query_.numRowsAffected();
}

// ---------------------------------------------------------------- procedures

namespace {
QHash<QString, Procedure>& registry() {
  static QHash<QString, Procedure> r;
  return r;
}
QHash<QString, QList<ProcedureParameter>>& declaredParameters() {
  static QHash<QString, QList<ProcedureParameter>> r;
  return r;
}
QHash<QString, ManyRowsProcedure>& manyRowsForms() {
  static QHash<QString, ManyRowsProcedure> r;
  return r;
}
QHash<QString, ListingProcedure>& listingForms() {
  static QHash<QString, ListingProcedure> r;
  return r;
}
// The procedures that refuse before they write (no savepoint of their own).
QSet<QString>& bareInTransaction() {
  static QSet<QString> r;
  return r;
}
// The procedures whose reads of several statements must agree.
QSet<QString>& oneStateReaders() {
  static QSet<QString> r;
  return r;
}
}  // namespace

QString ProcedureRegistry::normalize(const QString& name) {
  QString n = name.trimmed();
  const int dot = n.lastIndexOf(u'.');
  if (dot >= 0) n = n.mid(dot + 1);
  return n.toLower();
}

void ProcedureRegistry::add(const QString& name, Procedure fn, CallAtomicity atomicity) {
  const QString key = normalize(name);
  registry().insert(key, std::move(fn));
  // A procedure registered again may no longer do what its many-row form does.
  manyRowsForms().remove(key);
  listingForms().remove(key);
  oneStateReaders().remove(key);
  if (atomicity == CallAtomicity::RefusesBeforeWriting) bareInTransaction().insert(key);
  else bareInTransaction().remove(key);
}

void ProcedureRegistry::add(const QString& name, Procedure fn, QList<ProcedureParameter> parameters,
                            CallAtomicity atomicity) {
  declaredParameters().insert(normalize(name), std::move(parameters));
  add(name, std::move(fn), atomicity);
}

void ProcedureRegistry::addManyRows(const QString& name, ManyRowsProcedure fn) {
  manyRowsForms().insert(normalize(name), std::move(fn));
}

const ManyRowsProcedure* ProcedureRegistry::findManyRows(const QString& name) {
  auto& r = manyRowsForms();
  auto it = r.constFind(normalize(name));
  return it == r.constEnd() ? nullptr : &it.value();
}

void ProcedureRegistry::addListing(const QString& name, ListingProcedure fn) {
  listingForms().insert(normalize(name), std::move(fn));
}

const ListingProcedure* ProcedureRegistry::findListing(const QString& name) {
  auto& r = listingForms();
  auto it = r.constFind(normalize(name));
  return it == r.constEnd() ? nullptr : &it.value();
}

CallAtomicity ProcedureRegistry::atomicity(const QString& name) {
  return bareInTransaction().contains(normalize(name)) ? CallAtomicity::RefusesBeforeWriting
                                                      : CallAtomicity::OwnSavepoint;
}

void ProcedureRegistry::setReadsOneState(const QString& name) { oneStateReaders().insert(normalize(name)); }

bool ProcedureRegistry::readsOneState(const QString& name) { return oneStateReaders().contains(normalize(name)); }

QList<ProcedureParameter> ProcedureRegistry::parameters(const QString& name) {
  return declaredParameters().value(normalize(name));
}

const Procedure* ProcedureRegistry::find(const QString& name) {
  auto& r = registry();
  auto it = r.constFind(normalize(name));
  return it == r.constEnd() ? nullptr : &it.value();
}

QStringList ProcedureRegistry::names() { return registry().keys(); }

namespace {
QHash<QPair<QString, int>, Procedure>& procedureForms() {
  static QHash<QPair<QString, int>, Procedure> forms;
  return forms;
}
}  // namespace

void ProcedureRegistry::addForm(const QString& name, int argumentCount, Procedure fn) {
  procedureForms().insert(qMakePair(normalize(name), argumentCount), std::move(fn));
}

const Procedure* ProcedureRegistry::findForm(const QString& name, int argumentCount) {
  auto& r = procedureForms();
  auto it = r.constFind(qMakePair(normalize(name), argumentCount));
  return it == r.constEnd() ? nullptr : &it.value();
}

}  // namespace orv::db

namespace orv::db {
namespace {
Connection* g_program = nullptr;
}
Connection& DBConnection() {
  if (!g_program)
    throw AppError(errConnectionClosed, QStringLiteral("Orvanta.Connection"),
                   QStringLiteral("The connection cannot be used to perform this operation. It is either closed or invalid in this context."));
  return *g_program;
}
bool hasDBConnection() { return g_program != nullptr; }
void setDBConnection(Connection* c) { g_program = c; }
}  // namespace orv::db
