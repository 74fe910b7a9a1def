#include "TestDb.h"

#include "database/LoadedRecord.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "LockWait.h"
#include "database/Database.h"
#include "database/Demo.h"
#include "database/LoadedRecord.h"
#include "database/Schema.h"

#define ORV_DATA_LIBRARY(id) \
  namespace orv::data { \
  void register_##id(); \
  }
#include "DataLibraries.inc"
#undef ORV_DATA_LIBRARY

namespace orv::test {

void registerDataLibraries() {
  static const bool done = [] {
#define ORV_DATA_LIBRARY(id) orv::data::register_##id();
#include "DataLibraries.inc"
#undef ORV_DATA_LIBRARY
    // A save handed a record its editor never read is a forgotten
    // comparison: refused here, so that a test of that save fails.
    database::setUnloadedSavesRefused(true);
    return true;
  }();
  (void)done;
}

namespace {

std::unique_ptr<QTemporaryDir>& scratch() {
  static std::unique_ptr<QTemporaryDir> d(new QTemporaryDir(QDir::tempPath() + QStringLiteral("/orvanta-test-XXXXXX")));
  return d;
}

int g_counter = 0;

db::ConnectionInfo postgresAdmin() {
  return db::ConnectionInfo::fromPostgresKeywords(qEnvironmentVariable("ORVANTA_TEST_PG"));
}

QString contentTag(TestDatabase::Content c) {
  return c == TestDatabase::Empty ? QStringLiteral("empty")
                                  : c == TestDatabase::Schema ? QStringLiteral("schema") : QStringLiteral("demo");
}

void fill(db::Connection& c, TestDatabase::Content content) {
  if (content == TestDatabase::Empty) return;
  registerDataLibraries();
  database::registerProcedures();
  schema::upgrade(c);
  if (content == TestDatabase::Demo) database::createDemoHospital(c, TestDatabase::demoDate());
}

// A test database's SQLite files are thrown away with the test: each commit
// need not wait for the disk (a killed process still leaves its writes to the
// system). The durability of the program's own connections is tested on
// connections opened as the program opens them.
void testDbNoDiskWaits(db::Connection& c) {
  if (c.engine() != db::Engine::SQLite) return;
  for (const QString& s : QStringList{QStringLiteral("main")} + db::siblingDatabases())
    c.Execute(QStringLiteral("PRAGMA %1.synchronous = OFF").arg(s));
}

// The program's template databases are shared by its test classes, each of
// which runs as a process of its own: they are named after the program and
// its build (path, size and time of the executable), built once under an
// advisory lock by the first process that needs them, and kept. A newer
// build of the same program drops the templates of the older ones.
QString programStamp(bool withBuild) {
  const QFileInfo exe(QCoreApplication::applicationFilePath());
  QByteArray key = exe.absoluteFilePath().toUtf8();
  if (withBuild) key += '|' + QByteArray::number(exe.size()) + '|' + QByteArray::number(exe.lastModified().toMSecsSinceEpoch());
  return QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Md5).toHex().left(withBuild ? 10 : 8));
}

// What a template is made by: the code of the archives that make it
// (TemplateArchives.inc), which every test program of a build links, and the
// schema steps and demo parts the program has added (the windows' libraries
// add parts where they are linked). A program linked after each of those
// archives shares the build's templates of the same steps and parts; a
// program older than one of them (a partial build) makes its own. Building
// the demo hospital's template takes the server about a second, for each of
// some forty programs.
struct TemplateOwner {
  QString name;    // "build-<id>" when shared, else the program's
  QString server;  // the server's templates: <id> when shared, else the program's stamp
  QString build;   // changes with each build of what makes the templates
  bool shared = false;
};

const TemplateOwner& templateOwner() {
  static const TemplateOwner owner = [] {
    static const char* const archives[] = {
#include "TemplateArchives.inc"
    };
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    QByteArray key;
    bool linkedAfterAll = true;
    for (const char* a : archives) {
      const QFileInfo f(QString::fromUtf8(a));
      if (!f.exists() || f.lastModified() > exe.lastModified()) linkedAfterAll = false;
      key += a + QByteArray("|") + QByteArray::number(f.size()) + '|' +
             QByteArray::number(f.lastModified().toMSecsSinceEpoch()) + '\n';
    }
    TemplateOwner o;
    if (linkedAfterAll) {
      const QByteArray root = QByteArrayLiteral(ORV_TEST_TEMPLATE_ROOT);
      o.server = QString::fromLatin1(QCryptographicHash::hash(root, QCryptographicHash::Md5).toHex().left(8));
      o.name = QStringLiteral("build-") + o.server;
      o.build = QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Md5).toHex().left(10));
      o.shared = true;
    } else {
      o.name = exe.completeBaseName();
      o.server = programStamp(false);
      o.build = programStamp(true);
    }
    return o;
  }();
  return owner;
}

// The steps and parts a template of `content` is made of, as a short stamp.
QString recipeStamp(TestDatabase::Content content) {
  QByteArray key = contentTag(content).toLatin1();
  if (content != TestDatabase::Empty)
    for (const schema::Step& step : schema::steps()) key += ' ' + QByteArray::number(step.version);
  if (content == TestDatabase::Demo)
    for (int rank : database::demo::fillRanks()) key += " d" + QByteArray::number(rank);
  return QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Md5).toHex().left(6));
}

// SQLite: the templates are files in the build's test-templates folder when
// shared, else beside the test program, shared by the test classes (each a
// process of its own) as the PostgreSQL ones are: built once per build under
// a lock file by the first process that needs them, in a folder of their own
// that is renamed when whole, and kept. A newer build drops the folders of
// the older ones.
QString sqliteTemplate(TestDatabase::Content content) {
  static QHash<int, QString> built;
  if (built.contains(content)) return built[content];
  const TemplateOwner& owner = templateOwner();
  QDir root(owner.shared ? QStringLiteral(ORV_TEST_TEMPLATE_ROOT)
                         : QCoreApplication::applicationDirPath() + QStringLiteral("/test-templates"));
  if (!root.mkpath(QStringLiteral("."))) qFatal("Cannot make the folder %s", qPrintable(root.path()));
  const QString program = owner.name;
  const QString tag = contentTag(content);
  const QString folder = QStringLiteral("%1-%2%3-%4").arg(program, owner.build, recipeStamp(content), tag);
  const QString file = root.filePath(folder + QStringLiteral("/template.db"));
  QLockFile lock(root.filePath(program + QStringLiteral(".lock")));
  // Never taken as stale while its holder lives, however long the build.
  lock.setStaleLockTime(0);
  if (!lock.lock()) qFatal("Cannot lock the test templates in %s", qPrintable(root.path()));
  if (!QFileInfo::exists(file)) {
    for (const QString& older :
         root.entryList({program + QStringLiteral("-*-") + tag, program + QStringLiteral("-*-") + tag + QStringLiteral(".part")},
                        QDir::Dirs))
      if (!older.startsWith(program + u'-' + owner.build)) QDir(root.filePath(older)).removeRecursively();
    const QString part = folder + QStringLiteral(".part");
    QDir(root.filePath(part)).removeRecursively();
    root.mkpath(part);
    db::ConnectionInfo info;
    info.engine = db::Engine::SQLite;
    info.file = root.filePath(part + QStringLiteral("/template.db"));
    {
      auto c = db::Connection::open(info, true);
      testDbNoDiskWaits(*c);
      fill(*c, content);
    }
    for (const QString& j : QDir(root.filePath(part)).entryList({QStringLiteral("*-journal")}, QDir::Files))
      QFile::remove(root.filePath(part + u'/' + j));
    if (!root.rename(part, folder)) qFatal("Cannot rename the test template %s", qPrintable(part));
  }
  built[content] = file;
  return file;
}

void copySqlite(const QString& from, const QString& to) {
  db::ConnectionInfo a, b;
  a.file = from;
  b.file = to;
  QFile::copy(a.file, b.file);
  for (const QString& s : db::siblingDatabases()) QFile::copy(a.siblingFile(s), b.siblingFile(s));
}

// Dropped when the application object goes, before static objects do.
QHash<int, QString>& postgresTemplates() {
  static QHash<int, QString> names;
  return names;
}

// From PostgreSQL 15 on a database is copied block by block through the
// write-ahead log unless told otherwise; copying the template's files is
// several times faster for the small databases of the tests.
QString copyStrategy(db::Connection& admin) {
  static const bool fileCopy =
      admin.OpenRecordset(QStringLiteral("SELECT current_setting('server_version_num')::int AS v")).Int(0) >=
      150000;
  return fileCopy ? QStringLiteral(" STRATEGY FILE_COPY") : QString();
}

// A PostgreSQL template also holds what puts a copy back as it was made, so
// that a test's copy serves the next test of its process instead of being
// dropped and copied again (a copy, a drop and a connection cost the server
// about a tenth of a second, most of what a short test costs there). In the
// schema orv_test, which the program never reads:
//  - every table notes, by a statement trigger, that a statement wrote it
//    (orv_test.changed; not unique, so that writers never wait on each
//    other there); DDL on anything but temporary objects notes 0, and such
//    a copy is dropped;
//  - a copy of each table's rows, and each sequence's position;
//  - orv_test.restore(): empties the tables written (by DELETE, or for a
//    table of many rows by TRUNCATE with the tables that refer to it), puts
//    the rows back, resets the sequences that moved, forgets the
//    notes and has the session's pending statistics reported; false when the
//    copy cannot be put back.
void prepareRestore(db::Connection& c) {
  c.Execute(QStringLiteral(R"sql(
CREATE SCHEMA orv_test;
CREATE UNLOGGED TABLE orv_test.changed (rel oid NOT NULL);
CREATE INDEX ON orv_test.changed (rel);
CREATE TABLE orv_test.kept (rel oid PRIMARY KEY, copy text NOT NULL, many boolean NOT NULL);
CREATE TABLE orv_test.seqs (seq oid PRIMARY KEY, last_value bigint NOT NULL, is_called boolean NOT NULL);
CREATE FUNCTION orv_test.note() RETURNS trigger LANGUAGE plpgsql AS $f$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM orv_test.changed WHERE rel = TG_RELID) THEN
    INSERT INTO orv_test.changed VALUES (TG_RELID);
  END IF;
  RETURN NULL;
END $f$;
CREATE FUNCTION orv_test.note_ddl() RETURNS event_trigger LANGUAGE plpgsql AS $f$
BEGIN
  IF EXISTS (SELECT 1 FROM pg_event_trigger_ddl_commands()
             WHERE schema_name IS NULL OR schema_name NOT LIKE 'pg\_temp%') THEN
    INSERT INTO orv_test.changed VALUES (0);
  END IF;
END $f$;
CREATE FUNCTION orv_test.note_drop() RETURNS event_trigger LANGUAGE plpgsql AS $f$
BEGIN
  IF EXISTS (SELECT 1 FROM pg_event_trigger_dropped_objects() WHERE NOT is_temporary) THEN
    INSERT INTO orv_test.changed VALUES (0);
  END IF;
END $f$;
CREATE FUNCTION orv_test.restore() RETURNS boolean LANGUAGE plpgsql AS $f$
DECLARE
  rels oid[];
  emptied oid[];
  more oid[];
  r record;
BEGIN
  PERFORM set_config('lock_timeout', '2s', true);
  IF EXISTS (SELECT 1 FROM orv_test.changed WHERE rel = 0) THEN
    RETURN false;
  END IF;
  SELECT array_agg(DISTINCT rel) INTO rels FROM orv_test.changed;
  IF rels IS NOT NULL THEN
    PERFORM set_config('session_replication_role', 'replica', true);
    -- A table that kept many rows is emptied by TRUNCATE, with every table
    -- that refers to it, as TRUNCATE asks. The others, most of what a test
    -- writes, by DELETE: a TRUNCATE makes new files for the table and its
    -- indexes and has every session plan its statements on it again, which
    -- cost the server about as much as the test's own statements.
    SELECT array_agg(k.rel) INTO emptied FROM orv_test.kept AS k WHERE k.rel = ANY (rels) AND k.many;
    IF emptied IS NOT NULL THEN
      LOOP
        SELECT array_agg(DISTINCT conrelid) INTO more FROM pg_constraint
         WHERE contype = 'f' AND confrelid = ANY (emptied) AND NOT conrelid = ANY (emptied);
        EXIT WHEN more IS NULL;
        emptied := emptied || more;
      END LOOP;
      EXECUTE 'TRUNCATE ' || (SELECT string_agg(x::regclass::text, ', ') FROM unnest(emptied) AS x);
    ELSE
      emptied := '{}';
    END IF;
    FOR r IN SELECT x AS rel FROM unnest(rels) AS x WHERE NOT x = ANY (emptied) LOOP
      EXECUTE format('DELETE FROM %s', r.rel::regclass);
    END LOOP;
    FOR r IN SELECT k.rel, k.copy FROM orv_test.kept AS k WHERE k.rel = ANY (rels || emptied) LOOP
      EXECUTE format('INSERT INTO %s OVERRIDING SYSTEM VALUE SELECT * FROM orv_test.%I', r.rel::regclass, r.copy);
    END LOOP;
    PERFORM set_config('session_replication_role', 'origin', true);
    DELETE FROM orv_test.changed;
  END IF;
  FOR r IN SELECT s.seq, s.last_value, s.is_called FROM orv_test.seqs AS s
            WHERE pg_sequence_last_value(s.seq) IS DISTINCT FROM CASE WHEN s.is_called THEN s.last_value END LOOP
    PERFORM setval(r.seq, r.last_value, r.is_called);
  END LOOP;
  -- The session's statistics not yet reported (which a transaction's own
  -- figures include from PostgreSQL 15 on) go before the next test begins.
  IF to_regproc('pg_stat_force_next_flush') IS NOT NULL THEN
    PERFORM pg_stat_force_next_flush();
  END IF;
  RETURN true;
END $f$;
DO $d$
DECLARE
  t record;
  n bigint;
BEGIN
  FOR t IN SELECT c.oid FROM pg_class AS c JOIN pg_namespace AS s ON s.oid = c.relnamespace
            WHERE c.relkind = 'r' AND s.nspname NOT IN ('pg_catalog', 'information_schema', 'orv_test')
              AND s.nspname NOT LIKE 'pg\_%' LOOP
    EXECUTE format('CREATE TRIGGER orv_test_note AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON %s '
                   'FOR EACH STATEMENT EXECUTE FUNCTION orv_test.note()', t.oid::regclass);
    EXECUTE format('SELECT count(*) FROM (SELECT 1 FROM %s LIMIT 201) AS x', t.oid::regclass) INTO n;
    IF n > 0 THEN
      EXECUTE format('CREATE TABLE orv_test.%I AS SELECT * FROM %s', 'rows_' || t.oid, t.oid::regclass);
      INSERT INTO orv_test.kept VALUES (t.oid, 'rows_' || t.oid, n > 200);
    END IF;
  END LOOP;
  FOR t IN SELECT c.oid FROM pg_class AS c JOIN pg_namespace AS s ON s.oid = c.relnamespace
            WHERE c.relkind = 'S' AND s.nspname <> 'orv_test' LOOP
    EXECUTE format('INSERT INTO orv_test.seqs SELECT %s, last_value, is_called FROM %s', t.oid, t.oid::regclass);
  END LOOP;
END $d$;
CREATE EVENT TRIGGER orv_test_ddl ON ddl_command_end EXECUTE FUNCTION orv_test.note_ddl();
CREATE EVENT TRIGGER orv_test_drop ON sql_drop EXECUTE FUNCTION orv_test.note_drop();
)sql"));
}

QString postgresTemplate(TestDatabase::Content content) {
  auto& templates = postgresTemplates();
  if (templates.contains(content)) return templates[content];
  const TemplateOwner& owner = templateOwner();
  const QString program = QStringLiteral("orv_tpl_%1_").arg(owner.server);
  const QString name = program + owner.build + recipeStamp(content) + QLatin1Char('_') + contentTag(content);
  auto admin = db::Connection::open(postgresAdmin());
  const qint64 lockKey = qint64(qHash(name)) & 0x7fffffff;
  admin->OpenRecordset(QStringLiteral("SELECT 1 AS locked FROM (SELECT pg_advisory_lock(?)) AS l"), db::Params{lockKey});
  const bool built =
      !admin->OpenRecordset(QStringLiteral("SELECT 1 AS found FROM pg_database WHERE datname = ?"), db::Params{name})
           .Eof();
  if (!built) {
    // Older builds' templates of this program (or build), of the same content.
    QStringList older;
    for (auto r = admin->OpenRecordset(
             QStringLiteral("SELECT datname FROM pg_database WHERE datname LIKE ? AND datname NOT LIKE ?"),
             db::Params{program + QStringLiteral("%_") + contentTag(content), program + owner.build + u'%'});
         !r.Eof(); r.MoveNext())
      older << r.Text(0);
    for (const QString& n : older) {
      try {
        admin->Execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(n));
      } catch (...) {
        // still in use by a run of the older build: left for later
      }
    }
    // Filled under a second name and renamed when whole, so that a run that
    // dies half-way never leaves a half-built template behind.
    const QString part = name + QStringLiteral("_part");
    admin->Execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(part));
    admin->Execute(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(part));
    {
      db::ConnectionInfo info = postgresAdmin();
      info.database = part;
      auto c = db::Connection::open(info);
      fill(*c, content);
      prepareRestore(*c);
    }
    admin->Execute(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(part, name));
  }
  admin->OpenRecordset(QStringLiteral("SELECT 1 AS unlocked FROM (SELECT pg_advisory_unlock(?)) AS l"),
                       db::Params{lockKey});
  templates[content] = name;
  return name;
}


// PostgreSQL: a copy of a template and its drop each take a checkpoint and a
// connection of their own. A thread of the process makes them with one
// connection, a copy ahead: while a test runs, the copy the next test will
// take is made and the database of the test before is dropped.
class PostgresCopies {
 public:
  PostgresCopies() : thread_([this] { run(); }) {}

  // A new database copied from `tpl`: the one made ahead when it is of that
  // template, else one made now. Empty when the thread failed to make it
  // (the caller then makes it itself, to raise the engine's error).
  QString take(const QString& tpl) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!ready_.isEmpty() && readyFrom_ != tpl) {
      drops_.push_back(ready_);
      ready_.clear();
    }
    want_ = tpl;
    failed_ = false;
    changed_.notify_all();
    changed_.wait(lock, [this] { return !ready_.isEmpty() || failed_; });
    const QString name = ready_;
    ready_.clear();
    changed_.notify_all();
    return name;
  }

  void drop(const QString& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    drops_.push_back(name);
    changed_.notify_all();
  }

  // Drops what is left and ends the thread.
  void stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_) return;
      stopping_ = true;
      changed_.notify_all();
    }
    thread_.join();
  }

 private:
  void run() {
    std::unique_ptr<db::Connection> admin;
    int counter = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      const bool make = !stopping_ && !want_.isEmpty() && ready_.isEmpty() && !failed_;
      if (!make && drops_.empty()) {
        if (stopping_) break;
        changed_.wait(lock);
        continue;
      }
      QString dropName, from;
      if (make) from = want_;
      else {
        dropName = drops_.front();
        drops_.pop_front();
      }
      lock.unlock();
      QString made;
      try {
        if (!admin) admin = db::Connection::open(postgresAdmin());
        if (make) {
          made = QStringLiteral("orv_t_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
          admin->Execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(made));
          admin->Execute(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2%3").arg(made, from, copyStrategy(*admin)));
        } else {
          admin->Execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(dropName));
        }
      } catch (const std::exception&) {
        made.clear();
        admin.reset();
      }
      lock.lock();
      if (make) {
        if (made.isEmpty()) failed_ = true;
        else if (want_ == from) {
          ready_ = made;
          readyFrom_ = from;
        } else drops_.push_back(made);
        changed_.notify_all();
      }
    }
    // A copy made ahead that no test took.
    if (!ready_.isEmpty() && admin) {
      try {
        admin->Execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(ready_));
      } catch (const std::exception&) {
      }
    }
    ready_.clear();
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<QString> drops_;
  QString want_, ready_, readyFrom_;
  bool failed_ = false, stopping_ = false;
  std::thread thread_;
};

// Made on first use and never deleted: stop() in the application's clean-up
// joins its thread; a process that ends otherwise just ends it.
PostgresCopies* postgresCopies(bool make) {
  static PostgresCopies* copies = nullptr;
  if (!copies && make) copies = new PostgresCopies;
  return copies;
}

// What the statements of a test did to its PostgreSQL copy, as far as the
// copy's connection is concerned, told by every statement any connection of
// the process sends to it (db::setStatementObserver). The rows written are
// put back by orv_test.restore() (the server knows which); what the
// statements cannot tell it is the session's own state (temporary tables,
// settings, session locks: the connection is then not handed on) and what
// no restore puts back (statistics, other sessions, configuration, large
// objects: the copy is then dropped).
StatementEffect effectOf(const QString& sql) {
  static const QRegularExpression firstWords(QStringLiteral("^[\\s(]*([A-Za-z]+)(?:\\s+([A-Za-z]+))?"));
  static const QRegularExpression sequences(QStringLiteral("\\b(nextval|setval)\\s*\\("),
                                            QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression session(QStringLiteral("\\bpg_(try_)?advisory_(lock|unlock)(_shared|_all)?\\s*\\("),
                                          QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression lasting(
      QStringLiteral("\\b(pg_terminate_backend|pg_cancel_backend|set_config|pg_reload_conf|lo_\\w+|dblink\\w*|"
                     "pg_notify)\\b"),
      QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression writes(QStringLiteral("\\b(insert|update|delete|merge)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
  const auto m = firstWords.match(sql);
  const QString word = m.captured(1).toUpper(), next = m.captured(2).toUpper();
  auto inQuery = [&](StatementEffect plain) {
    if (lasting.match(sql).hasMatch()) return StatementEffect::Lasting;
    if (session.match(sql).hasMatch()) return StatementEffect::Session;
    if (sequences.match(sql).hasMatch()) return StatementEffect::Rows;
    return plain;
  };
  if (word == QLatin1String("BEGIN") || word == QLatin1String("COMMIT") || word == QLatin1String("END") ||
      word == QLatin1String("ROLLBACK") || word == QLatin1String("SAVEPOINT") || word == QLatin1String("RELEASE") ||
      word == QLatin1String("SHOW") || word == QLatin1String("LOCK"))
    return StatementEffect::None;
  static const QRegularExpression into(QStringLiteral("\\binto\\b"), QRegularExpression::CaseInsensitiveOption);
  if (word == QLatin1String("SELECT") && into.match(sql).hasMatch()) return StatementEffect::Lasting;  // a new table
  if (word == QLatin1String("SELECT") || word == QLatin1String("VALUES") || word == QLatin1String("TABLE"))
    return inQuery(StatementEffect::None);
  if (word == QLatin1String("WITH"))
    return inQuery(writes.match(sql).hasMatch() ? StatementEffect::Rows : StatementEffect::None);
  if (word == QLatin1String("EXPLAIN"))
    return sql.contains(QLatin1String("ANALYZE"), Qt::CaseInsensitive) ? StatementEffect::Lasting : StatementEffect::None;
  if (word == QLatin1String("INSERT") || word == QLatin1String("UPDATE") || word == QLatin1String("DELETE") ||
      word == QLatin1String("MERGE") || word == QLatin1String("TRUNCATE"))
    return inQuery(StatementEffect::Rows);
  if (word == QLatin1String("SET"))
    return next == QLatin1String("LOCAL") || next == QLatin1String("TRANSACTION") ? StatementEffect::None
                                                                                  : StatementEffect::Session;
  // A temporary table, its index, its statistics, or its drop (a drop of
  // anything else the server notes itself); prepared statements, cursors,
  // notifications.
  if ((word == QLatin1String("CREATE") &&
       (next == QLatin1String("TEMP") || next == QLatin1String("TEMPORARY") || next == QLatin1String("LOCAL") ||
        next == QLatin1String("INDEX") || next == QLatin1String("UNIQUE"))) ||
      word == QLatin1String("DROP") || word == QLatin1String("ANALYZE") || word == QLatin1String("VACUUM") ||
      word == QLatin1String("PREPARE") ||
      word == QLatin1String("DEALLOCATE") || word == QLatin1String("DECLARE") || word == QLatin1String("CLOSE") ||
      word == QLatin1String("FETCH") || word == QLatin1String("LISTEN") || word == QLatin1String("UNLISTEN") ||
      word == QLatin1String("DISCARD") || word == QLatin1String("RESET"))
    return StatementEffect::Session;
  return StatementEffect::Lasting;
}

std::mutex g_effectsMutex;
QHash<QString, StatementEffect> g_effects;

void noteEffects(const db::ConnectionInfo& info, const QString& sql) {
  if (info.engine != db::Engine::PostgreSQL || info.database.isEmpty()) return;
  const StatementEffect e = effectOf(sql);
  if (e == StatementEffect::None) return;
  std::lock_guard<std::mutex> lock(g_effectsMutex);
  StatementEffect& had = g_effects[info.database.toLower()];
  had = std::max(had, e);
}

StatementEffect effectsOn(const QString& database) {
  std::lock_guard<std::mutex> lock(g_effectsMutex);
  return g_effects.value(database.toLower(), StatementEffect::None);
}

void forgetEffects(const QString& database) {
  std::lock_guard<std::mutex> lock(g_effectsMutex);
  g_effects.remove(database.toLower());
}

struct SpareCopy {
  QString name, from;
  std::unique_ptr<db::Connection> conn;
};

SpareCopy& spare() {
  static SpareCopy s;
  return s;
}

void dropSpare() {
  SpareCopy& s = spare();
  s.conn.reset();
  if (!s.name.isEmpty())
    if (PostgresCopies* copies = postgresCopies(false)) copies->drop(s.name);
  s.name.clear();
  s.from.clear();
}

void cleanUp() {
  // The templates stay for the program's other test classes; the copies
  // still to drop are dropped.
  dropSpare();
  if (PostgresCopies* copies = postgresCopies(false)) copies->stop();
  postgresTemplates().clear();
  scratch().reset();
}

void ensureCleanUp() {
  static const bool registered = [] {
    qAddPostRoutine(cleanUp);
    return true;
  }();
  (void)registered;
}

}  // namespace

StatementEffect statementEffect(const QString& sql) { return effectOf(sql); }

db::Engine engine() {
  return qEnvironmentVariable("ORVANTA_TEST_ENGINE").compare(QLatin1String("postgres"), Qt::CaseInsensitive) == 0
             ? db::Engine::PostgreSQL
             : db::Engine::SQLite;
}

QString engineName() { return engine() == db::Engine::PostgreSQL ? QStringLiteral("postgres") : QStringLiteral("sqlite"); }

bool engineAvailable() {
  return engine() == db::Engine::SQLite || !qEnvironmentVariable("ORVANTA_TEST_PG").trimmed().isEmpty();
}

QDate TestDatabase::demoDate() { return QDate(2026, 3, 15); }

TestDatabase::TestDatabase(Content content) {
  ensureCleanUp();
  const int n = ++g_counter;
  if (engine() == db::Engine::SQLite) {
    info_.engine = db::Engine::SQLite;
    info_.file = scratch()->filePath(QStringLiteral("t%1.db").arg(n));
    if (content != Empty) copySqlite(sqliteTemplate(content), info_.file);
  } else {
    const QString tpl = content == Empty ? QStringLiteral("template0") : postgresTemplate(content);
    db::setStatementObserver(noteEffects);
    from_ = tpl;
    SpareCopy& s = spare();
    if (!s.name.isEmpty() && s.from == tpl) {
      dropName_ = s.name;
      conn_ = std::move(s.conn);
      s.name.clear();
      s.from.clear();
      info_ = postgresAdmin();
      info_.database = dropName_;
      if (conn_) return;
      conn_ = db::Connection::open(info_);
      return;
    }
    dropName_ = postgresCopies(true)->take(tpl);
    if (dropName_.isEmpty()) {
      // Made here, so that the engine's error reaches the test.
      dropName_ = QStringLiteral("orv_t_%1_x%2").arg(QCoreApplication::applicationPid()).arg(n);
      auto admin = db::Connection::open(postgresAdmin());
      admin->Execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(dropName_));
      admin->Execute(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2%3").arg(dropName_, tpl, copyStrategy(*admin)));
    }
    info_ = postgresAdmin();
    info_.database = dropName_;
  }
  registerDataLibraries();
  database::registerProcedures();
  conn_ = db::Connection::open(info_, content == Empty);
  testDbNoDiskWaits(*conn_);
  if (content != Empty) schema::createSessionViews(*conn_);
}

std::unique_ptr<db::Connection> TestDatabase::openAnother() const {
  auto c = db::Connection::open(info_);
  testDbNoDiskWaits(*c);
  schema::createSessionViews(*c);
  return c;
}

TestDatabase::~TestDatabase() {
  // A PostgreSQL copy put back as it was made goes on to the next test.
  try {
    const StatementEffect effects = dropName_.isEmpty() ? StatementEffect::Lasting : effectsOn(dropName_);
    if (from_ != QLatin1String("template0") && effects != StatementEffect::Lasting && conn_ &&
        conn_->TransactionLevel() == 0 && !conn_->ConnectionLost() &&
        conn_->Scalar(QStringLiteral("SELECT orv_test.restore() AS restored")).toBool()) {
      forgetEffects(dropName_);
      if (effects == StatementEffect::Session) conn_.reset();
      dropSpare();
      spare() = SpareCopy{dropName_, from_, std::move(conn_)};
      return;
    }
  } catch (...) {
  }
  conn_.reset();
  try {
    if (!dropName_.isEmpty()) postgresCopies(true)->drop(dropName_);
    else {
      QStringList files{info_.file};
      for (const QString& s : db::siblingDatabases()) files << info_.siblingFile(s);
      for (const QString& f : files) {
        QFile::remove(f);
        QFile::remove(f + QStringLiteral("-journal"));
      }
    }
  } catch (...) {
  }
}

}  // namespace orv::test
