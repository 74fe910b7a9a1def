/*
 * Checks how a database is brought from one schema version to the next, how the compact table text
 * is parsed, and which row the parameter procedure writes. Most upgrade tests pass schema::upgrade
 * a short list of their own steps, so the versions they expect do not move when the program gains
 * real steps. Handing the upgrader a shorter or longer list stands for an older or newer program
 * working on the same database. Tests that touch data open their own TestDatabase, and the exact
 * row counts rely on it starting without another test's rows.
 */
#include <QtTest>

#include "TestDb.h"
#include "TestMain.h"
#include "database/Database.h"
#include "database/Schema.h"
#include "platform/runtime/AppError.h"

using orv::AppError;
using orv::db::Params;
using orv::test::TestDatabase;
namespace schema = orv::schema;

class TestDatabaseLayer : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void freshDatabaseIsAtLatestVersion();
  void olderSchemaIsUpgraded();
  void newerSchemaIsRefused();
  void laterStepBelowTheHighestRuns();
  void failedStepLeavesVersion();
  void tableNotation();
  void updateParameters();
  void updateParametersRefusesEmptyCode();
  void demoHospital();
};

void TestDatabaseLayer::freshDatabaseIsAtLatestVersion() {
  TestDatabase db(TestDatabase::Empty);
  orv::database::registerProcedures();
  schema::upgrade(db.conn());
  QCOMPARE(schema::currentVersion(db.conn()), schema::latestVersion());
  // The upgrade itself puts the settings row in. The count is taken again after the second
  // upgrade, where 2 would mean that a step had run twice.
  QCOMPARE(db->Scalar(QStringLiteral("SELECT count(*) FROM SYS")).toInt(), 1);
  // Opening again changes nothing.
  schema::upgrade(db.conn());
  QCOMPARE(db->Scalar(QStringLiteral("SELECT count(*) FROM SYS")).toInt(), 1);
}

namespace {
// Step two depends on step one: it adds column C to T1, which must exist by then. Callers change
// the returned list, giving step two another version or another apply, before they pass it on.
QList<schema::Step> twoSteps() {
  schema::Step one;
  one.version = 1;
  one.title = QStringLiteral("one");
  one.tables << schema::table(QStringLiteral("T1"), "A code!\nB money!=0", "PK(A)");
  schema::Step two;
  two.version = 2;
  two.title = QStringLiteral("two");
  two.tables << schema::table(QStringLiteral("INVENTORY.T2"), "X int!\nY text", "PK(X)\nIX(Y)");
  two.addColumns << qMakePair(QStringLiteral("T1"), schema::Column{QStringLiteral("C"), schema::Type::Date, 0, false, {}});
  // The insert names C, so it can work only once the same step has added that column. It leaves
  // out B, which is then filled from the default 0.
  two.apply = [](orv::db::Connection& c) {
    c.Execute(QStringLiteral("INSERT INTO T1 (A, C) VALUES ('a', ?)"), Params{QDate(2026, 1, 2)});
  };
  return {one, two};
}
}  // namespace

void TestDatabaseLayer::olderSchemaIsUpgraded() {
  TestDatabase db(TestDatabase::Empty);
  auto steps = twoSteps();
  // Only step one is passed, which leaves the database as an older program would have: at version
  // 1 and without the second table.
  schema::upgrade(db.conn(), steps.mid(0, 1));
  QCOMPARE(schema::currentVersion(db.conn()), 1);
  QVERIFY(!db->TableExists(QStringLiteral("INVENTORY.T2")));
  // A step may run longer than a clerk's statement; the session keeps its
  // timeout afterwards.
  QString timeoutInStep;
  // Does the same insert as the apply it replaces and also reads the timeout from inside the step.
  // The string is captured by reference, so it must outlive the upgrade call below; on SQLite it
  // stays empty and is not compared.
  steps[1].apply = [&timeoutInStep](orv::db::Connection& c) {
    c.Execute(QStringLiteral("INSERT INTO T1 (A, C) VALUES ('a', ?)"), Params{QDate(2026, 1, 2)});
    if (c.isPostgres()) timeoutInStep = c.Scalar(QStringLiteral("SELECT current_setting('statement_timeout')")).toString();
  };
  schema::upgrade(db.conn(), steps);
  QCOMPARE(schema::currentVersion(db.conn()), 2);
  if (db->isPostgres()) {
    // In PostgreSQL a statement_timeout of 0 means no limit. The next check shows that the session
    // has its two minutes back once the upgrade is over.
    QCOMPARE(timeoutInStep, QStringLiteral("0"));
    QCOMPARE(db->Scalar(QStringLiteral("SELECT current_setting('statement_timeout')")).toString(), QStringLiteral("2min"));
  }
  QVERIFY(db->TableExists(QStringLiteral("INVENTORY.T2")));
  QVERIFY(db->ColumnExists(QStringLiteral("T1"), QStringLiteral("C")));
  // The one row was inserted without B, so 0 proves that the default written as money!=0 reached
  // the real table.
  QCOMPARE(db->Scalar(QStringLiteral("SELECT B FROM T1")).toLongLong(), 0LL);
}

void TestDatabaseLayer::newerSchemaIsRefused() {
  TestDatabase db(TestDatabase::Empty);
  const auto steps = twoSteps();
  schema::upgrade(db.conn(), steps);
  try {
    // The database holds version 2 while the list passed here ends at 1. The message must name
    // both numbers, the database's first.
    schema::upgrade(db.conn(), steps.mid(0, 1));
    QFAIL("a newer database was accepted");
  } catch (const AppError& e) {
    QCOMPARE(e.description(), QStringLiteral("This database is at schema version 2, newer than version 1 that this "
                                             "program knows. Please use the newer Orvanta program that last wrote it."));
  }
}

// Blocks of versions grow apart: a step added after a database already
// holds a higher one still runs there, once; a database that recorded only
// its highest version has had every step up to it; a step the program does
// not know is a newer program's.
void TestDatabaseLayer::laterStepBelowTheHighestRuns() {
  auto steps = twoSteps();
  // Moving step two to version 5 leaves a gap, into which step three is fitted below.
  steps[1].version = 5;
  schema::Step three;
  three.version = 3;
  three.title = QStringLiteral("three");
  three.apply = [](orv::db::Connection& c) { c.Execute(QStringLiteral("INSERT INTO T1 (A) VALUES ('three')")); };
  // The first list has versions 1 and 5, the second 1, 3 and 5, each in rising order.
  const QList<schema::Step> released{steps[0], steps[1]}, later{steps[0], three, steps[1]};
  // Step three inserts one such row each time it runs, so this count tells how often it ran.
  auto rows = [](TestDatabase& db) { return db->Scalar(QStringLiteral("SELECT count(*) FROM T1 WHERE A = 'three'")).toInt(); };
  {
    TestDatabase db(TestDatabase::Empty);
    schema::upgrade(db.conn(), released);
    // Versions 1 and 5 are on record and 3 is not, so step three runs although 5 is higher. The
    // current version stays 5, because it is the highest step held and not the last one run.
    schema::upgrade(db.conn(), later);
    QCOMPARE(rows(db), 1);
    QCOMPARE(schema::currentVersion(db.conn()), 5);
    schema::upgrade(db.conn(), later);
    QCOMPARE(rows(db), 1);
    try {
      // The highest version, 5, is known to this list, so comparing the highest versions would
      // find nothing wrong. The refusal comes from the recorded step 3, and it has its own
      // message.
      schema::upgrade(db.conn(), released);
      QFAIL("a database with an unknown step was accepted");
    } catch (const AppError& e) {
      QCOMPARE(e.description(), QStringLiteral("This database has schema step 3, which this program does not know. "
                                               "Please use the newer Orvanta program that last wrote it."));
    }
  }
  {
    // Written before steps were recorded one by one: only its highest version.
    TestDatabase db(TestDatabase::Empty);
    schema::upgrade(db.conn(), released);
    // The highest version survives this drop, so the next upgrade has to rebuild the list of steps
    // from that number alone.
    db->Execute(QStringLiteral("DROP TABLE SchemaStep"));
    schema::Step six;
    six.version = 6;
    six.title = QStringLiteral("six");
    // Step six declares nothing to create, so it adds only its own record. Versions 1, 3 and 5 are
    // entered as already done and 6 is run, which makes the four rows counted below.
    schema::upgrade(db.conn(), later + QList<schema::Step>{six});
    QCOMPARE(rows(db), 0);  // step 3 lies below version 5: counted as had
    QCOMPARE(db->Scalar(QStringLiteral("SELECT count(*) FROM SchemaStep")).toInt(), 4);
    QCOMPARE(schema::currentVersion(db.conn()), 6);
  }
}

void TestDatabaseLayer::failedStepLeavesVersion() {
  TestDatabase db(TestDatabase::Empty);
  auto steps = twoSteps();
  // A may not be null, so this insert fails after the step has already made its table and column.
  // The checks below need both the version and INVENTORY.T2 undone, which means a step is kept
  // whole or not at all.
  steps[1].apply = [](orv::db::Connection& c) { c.Execute(QStringLiteral("INSERT INTO T1 (A) VALUES (NULL)")); };
  schema::upgrade(db.conn(), steps.mid(0, 1));
  QVERIFY_THROWS_EXCEPTION(AppError, schema::upgrade(db.conn(), steps));
  QCOMPARE(schema::currentVersion(db.conn()), 1);
  QVERIFY(!db->TableExists(QStringLiteral("INVENTORY.T2")));
}

void TestDatabaseLayer::tableNotation() {
  // The part of the name before the dot becomes the database. No PK is given here, so the identity
  // column becomes the primary key, and text after two dashes is dropped from the column line.
  const auto t = schema::table(QStringLiteral("PASSWORD.Users"), R"(
    ID identity
    Name code(10)!=''   -- comment
    Amount money!=0
    Stamp datetime
  )", "UK(Name) where Name <> ''");
  QCOMPARE(t.database, QStringLiteral("PASSWORD"));
  QCOMPARE(t.columns.size(), 4);
  QCOMPARE(t.primaryKey, QStringList{QStringLiteral("ID")});
  QCOMPARE(t.columns[1].width, 10);
  // The default is kept as SQL text, so an empty string is stored as its two quotes.
  QCOMPARE(*t.columns[1].defaultSql, QStringLiteral("''"));
  QVERIFY(t.indexes[0].unique);
  QCOMPARE(t.indexes[0].where, QStringLiteral("Name <> ''"));
  // Mistakes in the notation are raised while it is parsed, before any SQL runs: first an unknown
  // type, then a key on a column that was not declared.
  QVERIFY_THROWS_EXCEPTION(AppError, schema::table(QStringLiteral("X"), "A nosuchtype"));
  QVERIFY_THROWS_EXCEPTION(AppError, schema::table(QStringLiteral("X"), "A code", "PK(B)"));
}

void TestDatabaseLayer::updateParameters() {
  TestDatabase db;
  auto value = [&](const QString& code) {
    // As the settings load reads them: all clients first, the hospital's after.
    auto rs = db->OpenRecordset(QStringLiteral("SELECT ParamValue FROM PARAMETERS WHERE Code = ? AND (Client = '' OR "
                                               "Client = (SELECT Client FROM SYS)) ORDER BY Client"),
                                Params{code});
    // The empty client sorts first, so the last row is the hospital's own if it has one and the
    // all-clients row otherwise.
    rs.MoveLast();
    return rs.Text(0);
  };
  db->Execute(QStringLiteral("UPDATE SYS SET Client = 'SRGH'"));
  // A new code becomes an all-clients row.
  db->Call(QStringLiteral("sp_Update_Parameters"), {QStringLiteral("VoucherPrefix"), QStringLiteral("AP-"), QStringLiteral("Voucher prefix")});
  QCOMPARE(value(QStringLiteral("VOUCHERPREFIX")), QStringLiteral("AP-"));
  QCOMPARE(db->Scalar(QStringLiteral("SELECT Client FROM PARAMETERS")).toString(), QString());
  // The hospital's own row wins and is the one written.
  db->Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue, Client) VALUES ('VOUCHERPREFIX', 'X', 'SRGH')"));
  // The code is given in lower case and still finds the hospital's row. The checks after it show
  // that no third row appears and that the all-clients row keeps AP-.
  db->Call(QStringLiteral("SP_UPDATE_PARAMETERS"), {QStringLiteral("voucherprefix"), QStringLiteral("APV-"), QString()});
  QCOMPARE(value(QStringLiteral("VoucherPrefix")), QStringLiteral("APV-"));
  QCOMPARE(db->Scalar(QStringLiteral("SELECT count(*) FROM PARAMETERS")).toInt(), 2);
  QCOMPARE(db->Scalar(QStringLiteral("SELECT ParamValue FROM PARAMETERS WHERE Client = ''")).toString(), QStringLiteral("AP-"));
}

void TestDatabaseLayer::updateParametersRefusesEmptyCode() {
  TestDatabase db;
  try {
    // A code of blanks counts as empty, and the refusal must come before anything is written.
    db->Call(QStringLiteral("dbo.sp_Update_Parameters"), {QStringLiteral("  "), QStringLiteral("x"), QString()});
    QFAIL("empty code accepted");
  } catch (const AppError& e) {
    QCOMPARE(e.description(), QStringLiteral("Parameter code is required."));
  }
  QCOMPARE(db->Scalar(QStringLiteral("SELECT count(*) FROM PARAMETERS")).toInt(), 0);
}

void TestDatabaseLayer::demoHospital() {
  TestDatabase db(TestDatabase::Demo);
  QVERIFY(!orv::database::isEmptyHospital(db.conn()));
  auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM SYS"));
  QCOMPARE(rs.Text("glperiod"), QStringLiteral("202603"));
  QCOMPARE(rs.Text("YearType"), QStringLiteral("CALENDAR"));
  QCOMPARE(db->Scalar(QStringLiteral("SELECT count(*) FROM PERIODS")).toInt(), 36);
  // Only the first ten characters are compared, so a time after the date would not matter.
  QCOMPARE(db->Scalar(QStringLiteral("SELECT PD_END FROM PERIODS WHERE Period = '202602'")).toString().left(10),
           QStringLiteral("2026-02-28"));
  QVERIFY(db->Scalar(QStringLiteral("SELECT count(*) FROM ACCESSTYPES")).toInt() > 0);
}

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included after
// it.
ORV_TEST_CLASS(TestDatabaseLayer)
#include "tst_database.moc"
