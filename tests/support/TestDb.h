#pragma once
#include <QDate>
#include <QString>
#include <QTest>
#include <memory>

#include "platform/db/Connection.h"

namespace orv::test {

// Registers every data library (the list CMake generates), once.
void registerDataLibraries();

// The engine this run of a database test uses (ORVANTA_TEST_ENGINE).
db::Engine engine();
QString engineName();
// Whether that engine can be reached: SQLite always; PostgreSQL when
// ORVANTA_TEST_PG names a server ("host=… port=… user=…").
bool engineAvailable();

// What a statement may leave behind in a PostgreSQL test database: nothing;
// rows (put back when the test ends); the state of its session (the
// connection is closed); or what no restore puts back (the copy is dropped).
// A copy put back, or only read, is handed on to the next test of the same
// content in the process, instead of a new copy.
enum class StatementEffect { None, Rows, Session, Lasting };
StatementEffect statementEffect(const QString& sql);

// A fresh database for one test, dropped when this object goes (on
// PostgreSQL: handed on unchanged, see above).
class TestDatabase {
 public:
  enum Content { Empty, Schema, Demo };
  // A new database with nothing, the whole schema, or the schema and the
  // demo hospital (as of demoDate). Copied from a template built once per
  // build of the test program and shared by its classes, so each test
  // starts fresh without paying for the schema again. Its SQLite files do
  // not wait for the disk at each commit; on PostgreSQL the copy is made
  // ahead and dropped behind, on a thread of the process.
  explicit TestDatabase(Content content = Schema);
  ~TestDatabase();
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  db::Connection& conn() { return *conn_; }
  db::Connection* operator->() { return conn_.get(); }
  const db::ConnectionInfo& info() const { return info_; }
  // A second, independent connection to the same database (another user).
  std::unique_ptr<db::Connection> openAnother() const;

  // The date the demo hospital was built as of.
  static QDate demoDate();

 private:
  db::ConnectionInfo info_;
  std::unique_ptr<db::Connection> conn_;
  QString dropName_;
  QString from_;  // PostgreSQL: the template copied
  QString dir_;
};

}  // namespace orv::test

// In initTestCase(): skips the whole run when its engine is not there.
#define ORV_REQUIRE_ENGINE()                                                                     \
  do {                                                                                           \
    if (!::orv::test::engineAvailable())                                                        \
      QSKIP("No PostgreSQL server named by ORVANTA_TEST_PG; this engine's run is skipped");    \
  } while (0)
