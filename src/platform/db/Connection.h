#pragma once
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <functional>
#include <memory>
#include <map>
#include <source_location>

#include "platform/db/ConnectionInfo.h"
#include "platform/db/Params.h"
#include "platform/db/Recordset.h"

namespace orv::db {

// The few pieces of SQL that differ between the engines.
class Dialect {
 public:
  explicit Dialect(Engine e) : engine_(e) {}
  Engine engine() const { return engine_; }
  bool isPostgres() const { return engine_ == Engine::PostgreSQL; }
  // The server's clock: a datetime and a date expression.
  QString now() const;
  QString today() const;
  // Case-insensitive pattern match of an expression against a bound value,
  // a backslash escaping the next character (see escapeLike).
  QString likeInsensitive(const QString& expr, const QString& placeholder = QStringLiteral("?")) const;
  // "Starts with, without regard to case" on a case-blind text column, in
  // the form the column's prefix index (schema::prefixIndex) serves:
  //   SQLite      col LIKE ? ESCAPE '\'                 (a NOCASE column)
  //   PostgreSQL  lower(col::text) LIKE lower(?) ESCAPE '\'
  // Bind startsWithPattern(typed text) to the placeholder. Both engines fold
  // case the same way for ASCII letters; only PostgreSQL folds other letters.
  QString startsWith(const QString& column, const QString& placeholder = QStringLiteral("?")) const;
  // The value bound to startsWith: the text with LIKE's wildcards (% and _)
  // and the escape character itself escaped by a backslash, then "%".
  static QString startsWithPattern(const QString& prefix);
  // Typed text to be matched literally inside a LIKE pattern: %, _ and the
  // backslash each escaped by a backslash.
  static QString escapeLike(const QString& text);
  // An auto-numbered primary key column type.
  QString identityColumn() const;
  // "LIMIT n" (both engines).
  QString limit(int n) const;
  // Upsert: INSERT … ON CONFLICT (keys) DO UPDATE SET col = excluded.col …
  QString upsert(const QString& table, const QStringList& columns, const QStringList& keys) const;
  // Integer division that truncates on both engines.
  QString intDiv(const QString& a, const QString& b) const;

 private:
  Engine engine_;
};

class Connection;

// How the statements of a transaction see what other connections commit
// while it is open.
enum class Reads {
  // PostgreSQL: each statement sees what was committed when it started.
  // No read of several statements that must agree (ReadSnapshot, a
  // procedure that reads one state) may run inside it, on either engine.
  AsCommitted,
  // Every statement sees one state of the database: on PostgreSQL the
  // snapshot its first statement takes (REPEATABLE READ); a row it writes
  // that another connection changed since fails with errLockConflict, and
  // the caller may run the transaction again.
  OneSnapshot,
};

// A statement prepared once and run many times (bulk loads).
class Statement {
 public:
  Statement(Connection& c, const QString& sql);
  int Execute(const Params& params);

 private:
  Connection& conn_;
  QString sql_;
  QSqlQuery query_;
};

// The program's database connection. One per running copy, used on the one
// user-interface thread. Every failure raises AppError with the engine's text,
// except the machine's under an SQLite file (a full disk, a file or folder
// that cannot be written, another program's write lock, a damaged file) and
// a lost server, which are plain messages naming what to do (errDatabaseFile,
// errConnectionLost): their statement goes to the error output.
class Connection {
 public:
  static constexpr int kCommandTimeoutSeconds = 120;
  // A dead server or network is noticed within about this long: TCP
  // keep-alive probes on an idle connection, and a limit on unacknowledged
  // data while a statement is sent.
  static constexpr int kDeadServerSeconds = 30;

  // Opens the database described. SQLite: a missing main or sibling file is
  // an error naming it, unless createFiles, which creates the missing ones
  // readable and writable by their owner only (and their folder, 0700).
  // Every SQLite file keeps a rollback journal, so that a transaction that
  // writes several of them commits in all or in none.
  static std::unique_ptr<Connection> open(const ConnectionInfo& info, bool createFiles = false);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  const ConnectionInfo& info() const { return info_; }
  Engine engine() const { return info_.engine; }
  const Dialect& dialect() const { return dialect_; }
  bool isPostgres() const { return info_.engine == Engine::PostgreSQL; }
  QSqlDatabase& qt() { return db_; }

  // Runs a statement; the rows it changed.
  int Execute(const QString& sql, const Params& params = {});
  // Runs a query and reads all its rows.
  Recordset OpenRecordset(const QString& sql, const Params& params = {});
  // The first field of the first row, or an invalid QVariant when no row.
  QVariant Scalar(const QString& sql, const Params& params = {});
  // How the engine hands the rows of a query over.
  enum class Fetch {
    Streamed,  // a row at a time, never all held at once
    Whole,     // for a caller that keeps every row anyway: PostgreSQL sends
               // them as one result, not as one result a row
  };
  // Streams rows one at a time without holding them (reports, exports).
  // The callback returns false to stop.
  void ForEachRow(const QString& sql, const Params& params,
                  const std::function<bool(const QStringList& names, const Row& row)>& each,
                  Fetch fetch = Fetch::Streamed);

  // Transactions nest: the outermost is a real transaction, inner ones are
  // savepoints. Rolling back an inner one keeps the outer work. A commit
  // that fails leaves its level open for the caller's rollback.
  //
  // PostgreSQL: when the connection to the server is lost, the failing
  // statement says so (and, inside a transaction, that its work was not
  // saved); the transaction's levels then roll back without the server, and
  // the next statement outside a transaction reconnects.
  //
  // SQLite's transactions each take the write lock of every file first
  // (BEGIN IMMEDIATE), which no other connection then commits under: their
  // reads are one state whatever `reads` asks; still a read that asks for
  // one state is refused inside one opened AsCommitted, as on PostgreSQL
  // (see ReadSnapshot), so that a test on either engine finds it.
  void BeginTrans(Reads reads = Reads::AsCommitted);
  void CommitTrans();
  void RollbackTrans();
  int TransactionLevel() const { return level_; }
  // Outside a transaction, opens one for reads alone (see ReadSnapshot);
  // its statements see one state of the database. PostgreSQL: REPEATABLE
  // READ, READ ONLY. SQLite: its first statement takes the shared lock of
  // every file at once, in the order a writer's commit takes their
  // exclusive locks, so that another connection's commit waits for its end
  // (the files keep rollback journals) and neither waits for the other
  // forever.
  void BeginReadSnapshot();
  // Whether the open transaction was opened to read one state
  // (Reads::OneSnapshot, or a read snapshot).
  bool ReadsOneSnapshot() const { return level_ > 0 && oneSnapshot_; }
  // Inside a transaction, a read of several statements that must agree:
  // refused, as an error of the program, unless the transaction was opened
  // to read one state. PostgreSQL cannot give a snapshot to a transaction
  // already reading each statement's own.
  void RequireOneSnapshot(const QString& what) const;

  // The statements sent to the engine since the connection opened, each a
  // round trip on PostgreSQL (transaction control and savepoints included).
  quint64 StatementsSent() const { return sent_; }
  // Whether a statement found the server gone (PostgreSQL); the next
  // statement outside a transaction opens the connection again.
  bool ConnectionLost() const { return lost_; }

  // SQLite: a file of the database could only be opened for reading (its
  // mode, or a read-only disk). Each transaction that begins opens the files
  // again while this holds, so that a file made writable meanwhile takes the
  // next save without a restart.
  bool ReadOnly() const { return readOnly_; }
  // What the user is told when the database can only be read.
  QString ReadOnlyNotice() const;
  // SQLite: the busy waits of every connection of the process so far (a
  // test sees by it that a connection is waiting for a lock).
  static quint64 LockWaitsSeen();
  // What the user is told of a damaged database file: the way back.
  static QString damagedFileMessage(const QString& file);

  // A stored procedure or server function by name ("sp_X", "dbo.fn_Y",
  // "BILLING..spZ"), run atomically; its rows (possibly none). Outside a
  // transaction the call is a transaction of its own: one that reads one
  // state when the procedure says it reads so
  // (ProcedureRegistry::setReadsOneState), and run once more when the
  // server broke it off for a deadlock or a serialization failure.
  Recordset Call(const QString& name, const QVariantList& args = {});
  // The procedure called once for each argument list, in order, as one
  // atomic step: by its many-row form when it has one (a few statements for
  // a hundred rows), else call by call. A refusal names what the first
  // refusing call would; the rows are wanted from none of the calls.
  void CallEach(const QString& name, const QList<QVariantList>& calls);

  // The engine's own catalog. A table name may carry a sibling prefix.
  bool TableExists(const QString& table);
  bool ColumnExists(const QString& table, const QString& column);
  QStringList Columns(const QString& table);

  // Converts one value to what the engine stores (money to ten-thousandths,
  // dates to ISO text on SQLite, flags to 0/1).
  QVariant toEngine(const QVariant& v) const;

 private:
  friend class Statement;
  explicit Connection(const ConnectionInfo& info);
  void prepare(QSqlQuery& q, const QString& sql);
  void bindAll(QSqlQuery& q, const Params& params);
  void exec(QSqlQuery& q, const QString& sql);
  [[noreturn]] void fail(const QSqlError& e, const QString& sql);
  void run(const QString& sql);  // no parameters, no rows
  void noteSent(const QString& sql);  // counts it and tells the observer
  void openSqlite(bool createFiles);
  void startSqliteSession(bool checkFiles);  // after each opening of the files
  void checkSqliteFile(const QString& schema, const QString& file);  // refuses it damaged
  void reopenIfWritable();                   // ReadOnly: the files opened again
  QString readOnlyFile();                     // the first file opened for reading only
  QString damagedFile();                      // the first file that fails its quick check
  QString lockedFile();                       // the first file another program holds locked
  QString databaseFileOf(const QByteArray& path) const;  // the file of a failed path (itself, its journal)
  bool readsOnly(const QString& sql);         // SQLite: a failed statement read and wrote nothing
  void failSqlite(const QSqlError& e, const QString& text, const QString& sql);  // throws when the file failed
  static int busyHandler(void* connection, int count);  // SQLite's, calls lockWait
  int lockWait(int count);
  void endLockWait();                        // after each statement
  void openPostgres();
  void startPostgresSession();
  bool serverLost() const;
  void reconnect();
  void ensureConnected();  // before each statement
  // Parameterised statements are prepared once per connection and kept by
  // their text: on PostgreSQL a prepared statement then costs one round trip
  // instead of three (prepare, execute, deallocate). A statement in use is
  // taken out of the cache, so a nested use of the same text prepares its own.
  std::unique_ptr<QSqlQuery> acquire(const QString& sql);
  void release(const QString& sql, std::unique_ptr<QSqlQuery> q);
  void dropCachedStatements();
  QStringList eachRow(const QString& sql, const Params& params,
                      const std::function<bool(const QStringList&, const Row&)>& each, Fetch fetch);

  ConnectionInfo info_;
  Dialect dialect_;
  QString qtName_;
  QSqlDatabase db_;
  int level_ = 0;
  bool oneSnapshot_ = false;  // the outermost transaction was opened to read one state
  bool readSnapshot_ = false;  // the outermost transaction was opened for reads alone
  quint64 sent_ = 0;
  bool lost_ = false;  // PostgreSQL: the server went away
  bool startingSession_ = false;  // the session settings of an opening
  bool readOnly_ = false;         // SQLite: a file opened for reading only
  bool lastFileDamaged_ = false;  // SQLite: the last failure found a file damaged
  bool lockWaitTold_ = false;
  bool inLockWait_ = false;       // SQLite: the lock waiter is running
  int streaming_ = 0;             // queries handing their rows over (ForEachRow)     // SQLite: the lock waiter was told of this wait
  QElapsedTimer lockWaitClock_;
  std::map<QString, std::unique_ptr<QSqlQuery>> statements_;
};

// Rolls back on scope exit unless committed: the guard every save uses.
class Transaction {
 public:
  // Where the transaction was opened is told to the write observer when it
  // commits (see setWriteObserver).
  explicit Transaction(Connection& c, std::source_location at = std::source_location::current()) : c_(c), at_(at) {
    c_.BeginTrans();
  }
  Transaction(Connection& c, Reads reads, std::source_location at = std::source_location::current())
      : c_(c), at_(at) {
    c_.BeginTrans(reads);
  }
  ~Transaction() {
    if (!done_) {
      try {
        c_.RollbackTrans();
      } catch (...) {
      }
    }
  }
  void commit() {
    c_.CommitTrans();
    done_ = true;
    noteCommitted(at_);
  }
  void rollback() {
    c_.RollbackTrans();
    done_ = true;
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

 private:
  static void noteCommitted(const std::source_location& at);
  Connection& c_;
  std::source_location at_;
  bool done_ = false;
};

// Reads of several statements that must agree (a figure summed from a few
// tables, read while other clerks close months or post) see one state of
// the database while it lives, whatever other connections commit
// meanwhile. Nothing is written under it. Outside a transaction it opens a
// read transaction of its own (BeginReadSnapshot) and ends it; inside one it
// adds nothing, and the transaction must have been opened to read one state
// (Reads::OneSnapshot, a read snapshot, the call of a procedure that says it
// reads one): else it is refused as an error of the program, on both
// engines (Connection::RequireOneSnapshot).
class ReadSnapshot {
 public:
  explicit ReadSnapshot(Connection& c);
  ~ReadSnapshot();
  ReadSnapshot(const ReadSnapshot&) = delete;
  ReadSnapshot& operator=(const ReadSnapshot&) = delete;

 private:
  Connection& c_;
  bool opened_;
};

}  // namespace orv::db

namespace orv::db {
// Told of each statement a connection sends, before it is sent, with the
// connection's parameters: every statement of every connection of the
// process, from any thread, except the settings a connection gives its own
// session when it opens. Statements sent on the driver's handle (qt())
// directly are not seen. One observer at most; nullptr removes it.
using StatementObserver = void (*)(const ConnectionInfo& info, const QString& sql);
void setStatementObserver(StatementObserver observer);
StatementObserver statementObserver();

// Told of each write that succeeded: a stored procedure called by name
// (Call, once for each call of CallEach) that returned, and a Transaction
// that committed, with the place in the source where it was opened. For a
// test that counts which writers a run reached; production sets none.
// One observer at most, from any thread; nullptr removes it.
struct WriteEvent {
  enum class Kind { Procedure, Transaction } kind = Kind::Procedure;
  QString procedure;     // Procedure: the name called
  const char* file = "";  // Transaction: where it was opened
  unsigned line = 0;
  const char* function = "";
};
using WriteObserver = void (*)(const WriteEvent& event);
void setWriteObserver(WriteObserver observer);
}  // namespace orv::db

namespace orv::db {
// SQLite: told while a statement of the program's connection waits for the
// write lock another program holds on the database (after kLockWaitTellMs,
// then at each retry) with the milliseconds waited so far; its answer false
// stops the wait, and the statement fails as when the wait ran out
// (Connection::kCommandTimeoutSeconds). Told -1 once the statement waits no
// more. The user-interface thread's alone; nullptr (the default) waits
// without a word.
constexpr int kLockWaitTellMs = 1000;
using LockWaiter = std::function<bool(const ConnectionInfo& info, int waitedMs)>;
void setLockWaiter(LockWaiter waiter);

// A write past the process's file-size limit (ulimit -f) fails with EFBIG,
// told as a full disk, instead of the kernel's SIGXFSZ ending the program
// without a word. main() calls it first; so do the tests of that failure.
void refuseWritesPastFileSizeLimit();

// While one lives on the thread (the sign-in), a database file another
// program holds locked is told as a sign-in refused, not a save.
class SigningIn {
 public:
  SigningIn();
  ~SigningIn();
  SigningIn(const SigningIn&) = delete;
  SigningIn& operator=(const SigningIn&) = delete;
  static bool active();
};

// The program's one connection (DBConnection), shared by every window once
// start-up has opened it. DBConnection() raises an error when none is set.
Connection& DBConnection();
bool hasDBConnection();
void setDBConnection(Connection* c);  // not owned; nullptr clears it
}  // namespace orv::db
