#include "TestDb.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "LockWait.h"
#include "database/Database.h"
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

// SQLite: the template's files, copied for each test.
QString sqliteTemplate(TestDatabase::Content content) {
  static QHash<int, QString> built;
  if (built.contains(content)) return built[content];
  db::ConnectionInfo info;
  info.engine = db::Engine::SQLite;
  info.file = scratch()->filePath(QStringLiteral("template-%1.db").arg(contentTag(content)));
  {
    auto c = db::Connection::open(info, true);
    fill(*c, content);
  }
  built[content] = info.file;
  return info.file;
}

void copySqlite(const QString& from, const QString& to) {
  db::ConnectionInfo a, b;
  a.file = from;
  b.file = to;
  QFile::copy(a.file, b.file);
  for (const QString& s : db::siblingDatabases()) QFile::copy(a.siblingFile(s), b.siblingFile(s));
}

void dropPostgres(const QString& name) {
  auto admin = db::Connection::open(postgresAdmin());
  admin->Execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
}

// Dropped when the application object goes, before static objects do.
QHash<int, QString>& postgresTemplates() {
  static QHash<int, QString> names;
  return names;
}

void cleanUp() {
  try {
    // The templates stay for the program's other test classes.
  } catch (...) {
  }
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

// From PostgreSQL 15 on a database is copied block by block through the
// write-ahead log unless told otherwise; copying the template's files is
// several times faster for the small databases of the tests.
QString copyStrategy(db::Connection& admin) {
  static const bool fileCopy =
      admin.OpenRecordset(QStringLiteral("SELECT current_setting('server_version_num')::int AS v")).Int(0) >=
      150000;
  return fileCopy ? QStringLiteral(" STRATEGY FILE_COPY") : QString();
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

QString postgresTemplate(TestDatabase::Content content) {
  auto& templates = postgresTemplates();
  if (templates.contains(content)) return templates[content];
  const QString program = QStringLiteral("orv_tpl_%1_").arg(programStamp(false));
  const QString name = program + programStamp(true) + QLatin1Char('_') + contentTag(content);
  auto admin = db::Connection::open(postgresAdmin());
  const qint64 lockKey = qint64(qHash(name)) & 0x7fffffff;
  admin->OpenRecordset(QStringLiteral("SELECT 1 AS locked FROM (SELECT pg_advisory_lock(?)) AS l"), db::Params{lockKey});
  const bool built =
      !admin->OpenRecordset(QStringLiteral("SELECT 1 AS found FROM pg_database WHERE datname = ?"), db::Params{name})
           .Eof();
  if (!built) {
    // Older builds' templates of this program, of the same content.
    QStringList older;
    for (auto r = admin->OpenRecordset(
             QStringLiteral("SELECT datname FROM pg_database WHERE datname LIKE ? AND datname <> ?"),
             db::Params{program + QStringLiteral("%_") + contentTag(content), name});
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
    }
    admin->Execute(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(part, name));
  }
  admin->OpenRecordset(QStringLiteral("SELECT 1 AS unlocked FROM (SELECT pg_advisory_unlock(?)) AS l"),
                       db::Params{lockKey});
  templates[content] = name;
  return name;
}

}  // namespace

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
    dropName_ = QStringLiteral("orv_t_%1_%2").arg(QCoreApplication::applicationPid()).arg(n);
    {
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
  countBusyWaits(*conn_);
  if (content != Empty) schema::createSessionViews(*conn_);
}

std::unique_ptr<db::Connection> TestDatabase::openAnother() const {
  auto c = db::Connection::open(info_);
  countBusyWaits(*c);
  schema::createSessionViews(*c);
  return c;
}

TestDatabase::~TestDatabase() {
  conn_.reset();
  try {
    if (!dropName_.isEmpty()) dropPostgres(dropName_);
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
