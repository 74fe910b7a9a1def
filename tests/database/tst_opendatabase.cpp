#include <QtTest>

#include <QTemporaryDir>
#include <latch>
#include <thread>

#include "TestDb.h"
#include "TestMain.h"
#include "database/Database.h"
#include "database/Schema.h"
#include "platform/runtime/AppError.h"

using orv::AppError;
using orv::database::OpenMode;
using orv::test::TestDatabase;
namespace schema = orv::schema;

// Opening a database: what may be created, and two copies opening at once.
class TestOpenDatabase : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    ORV_REQUIRE_ENGINE();
    orv::database::registerProcedures();
  }
  void twoCopiesBuildTheSchemaOnce_data();
  void twoCopiesBuildTheSchemaOnce();
  void onlyCreateMakesADatabase();
  void emptiedSiblingIsRefused();
};

namespace {
QString failureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const AppError& e) {
    return e.description();
  }
  return QString();
}
}  // namespace

void TestOpenDatabase::twoCopiesBuildTheSchemaOnce_data() {
  QTest::addColumn<int>("startSteps");
  QTest::newRow("new database") << 0;
  QTest::newRow("older database") << int(schema::steps().size() / 2);
}

// Both copies start together on a database that needs work: one does each
// step, the other waits for it and finds it done.
void TestOpenDatabase::twoCopiesBuildTheSchemaOnce() {
  QFETCH(int, startSteps);
  TestDatabase db(TestDatabase::Empty);
  if (startSteps) schema::upgrade(db.conn(), schema::steps().mid(0, startSteps));
  std::latch together(2);
  QString failures[2];
  auto copy = [&](int i) {
    try {
      auto c = orv::db::Connection::open(db.info());
      together.arrive_and_wait();
      schema::upgrade(*c);
    } catch (const AppError& e) {
      failures[i] = e.description();
    }
  };
  std::thread first(copy, 0), second(copy, 1);
  first.join();
  second.join();
  QCOMPARE(failures[0], QString());
  QCOMPARE(failures[1], QString());
  QCOMPARE(schema::currentVersion(db.conn()), schema::latestVersion());
  QCOMPARE(db->Scalar(QStringLiteral("SELECT count(*) FROM SYS")).toInt(), 1);
}

// A settings file naming a file that is not there, or a database without
// tables, is an error that says so; only Create makes files and tables.
void TestOpenDatabase::onlyCreateMakesADatabase() {
  TestDatabase db(TestDatabase::Empty);
  // An SQLite file without tables was emptied on the disk: damaged, as a
  // sibling so is; a server's database without them is set up with --setup.
  QCOMPARE(failureOf([&] { orv::database::openDatabase(db.info()); }),
           db.info().engine == orv::db::Engine::SQLite
               ? QStringLiteral("The database file %1 is damaged, and the database was not opened. Put back the last "
                                "copy of the database (all its files, copied together) and open it again.")
                     .arg(db.info().file)
               : QStringLiteral("The database %1 holds no Orvanta tables. A new database is set up with --setup.")
                     .arg(db.info().database));
  QCOMPARE(schema::currentVersion(db.conn()), 0);
  orv::database::openDatabase(db.info(), OpenMode::Create);
  QCOMPARE(schema::currentVersion(db.conn()), schema::latestVersion());
  orv::database::openDatabase(db.info());

  if (db.info().engine != orv::db::Engine::SQLite) return;
  QTemporaryDir dir;
  orv::db::ConnectionInfo elsewhere = db.info();
  elsewhere.file = dir.filePath(QStringLiteral("h.db"));
  QCOMPARE(failureOf([&] { orv::database::openDatabase(elsewhere); }),
           QStringLiteral("The database file %1 does not exist.").arg(elsewhere.file));
  QVERIFY(QDir(dir.path()).isEmpty());
  orv::database::openDatabase(elsewhere, OpenMode::Create);
  QCOMPARE(QDir(dir.path()).entryList(QStringList{QStringLiteral("*.db")}, QDir::Files).size(),
           1 + orv::db::siblingDatabases().size());
}

// The main file or a sibling emptied on the disk (cut to no bytes, which
// SQLite reads as a new database) is refused at open, naming it and the way
// back, instead of the hospital's windows failing later on its missing
// tables (or the clerk being sent to set up a new database); its copy put
// back opens again.
void TestOpenDatabase::emptiedSiblingIsRefused() {
  if (orv::test::engine() != orv::db::Engine::SQLite) QSKIP("SQLite's files");
  TestDatabase db(TestDatabase::Schema);
  QTemporaryDir dir;
  for (const QString& file : {db.info().file, db.info().siblingFile(QStringLiteral("BILLING"))}) {
    const QString copy = dir.filePath(QFileInfo(file).fileName());
    QVERIFY(QFile::copy(file, copy));
    QVERIFY(QFile::resize(file, 0));
    QCOMPARE(failureOf([&] { orv::database::openDatabase(db.info()); }),
             QStringLiteral("The database file %1 is damaged, and the database was not opened. Put back the last "
                            "copy of the database (all its files, copied together) and open it again.")
                 .arg(file));
    QCOMPARE(QFileInfo(file).size(), 0);
    QVERIFY(QFile::remove(file));
    QVERIFY(QFile::copy(copy, file));
    auto c = orv::database::openDatabase(db.info());
    QVERIFY(c->TableExists(QStringLiteral("BILLING.tbCharges")));
  }
}

ORV_TEST_CLASS(TestOpenDatabase)
#include "tst_opendatabase.moc"
