#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include "TestDb.h"
#include "TestMain.h"
#include "database/Schema.h"
#include "platform/db/Connection.h"

using orv::db::Dialect;
using orv::db::Params;
using orv::test::TestDatabase;
namespace schema = orv::schema;

// "Starts with, without regard to case" (Dialect::startsWith) and the index
// that serves it (schema::prefixIndex, "PX(col)").
class TestPrefixSearch : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void cleanupTestCase() { picks_.reset(); }
  void patternEscapesWildcards();
  void matches_data();
  void matches();
  void indexServesTheSearch();

 private:
  std::unique_ptr<TestDatabase> picks_;  // one filled database for every row of matches
};

namespace {

const QStringList kNamed{
    QStringLiteral("Mercury Drug"),     QStringLiteral("MERCURY SURGICAL"), QStringLiteral("mercantile supply"),
    QStringLiteral("O'Brien Medical"),  QStringLiteral("o'brien linen"),    QStringLiteral("OBrien Trading"),
    QStringLiteral("100% Pure Oxygen"), QStringLiteral("100 Percent Foods"), QStringLiteral("1000 Islands Water"),
    QStringLiteral("A_B Trading"),      QStringLiteral("a_b supply"),       QStringLiteral("AXB Trading"),
    QStringLiteral("Back\\Slash Co."),  QStringLiteral("Backslash Inc."),   QStringLiteral("Back Office Supply"),
};
constexpr int kFiller = 3000;

// A table declared with "PX(Name)" and a sibling database's table given its
// prefix index by a later step, as the schema steps of a subsystem do; a few
// thousand rows each, so that the planners prefer an index where one serves.
void createPickTables(orv::db::Connection& c) {
  schema::Step one;
  one.version = 1;
  one.title = QStringLiteral("pick list");
  one.tables << schema::table(QStringLiteral("PickName"), "Code code!\nName text", "PK(Code)\nPX(Name)");
  one.tables << schema::table(QStringLiteral("INVENTORY.PickItem"), "Code code!\nName text", "PK(Code)");
  schema::Step two;
  two.version = 2;
  two.title = QStringLiteral("pick list search");
  two.addIndexes << schema::prefixIndex(QStringLiteral("INVENTORY.PickItem"), QStringLiteral("Name"));
  schema::upgrade(c, {one, two});

  orv::db::Transaction tx(c);
  for (const QString& table : {QStringLiteral("PickName"), QStringLiteral("INVENTORY.PickItem")}) {
    orv::db::Statement insert(c, QStringLiteral("INSERT INTO %1 (Code, Name) VALUES (?, ?)").arg(table));
    for (int i = 0; i < kNamed.size(); ++i) insert.Execute(Params{QStringLiteral("N%1").arg(i), kNamed[i]});
    for (int i = 0; i < kFiller; ++i)
      insert.Execute(Params{QStringLiteral("F%1").arg(i), QStringLiteral("Filler %1").arg(i, 5, 10, QLatin1Char('0'))});
  }
  tx.commit();
  c.Execute(QStringLiteral("ANALYZE"));
}

QStringList namesStartingWith(orv::db::Connection& c, const QString& table, const QString& typed) {
  orv::db::Recordset rs = c.OpenRecordset(
      QStringLiteral("SELECT Name FROM %1 WHERE %2").arg(table, c.dialect().startsWith(QStringLiteral("Name"))),
      Params{Dialect::startsWithPattern(typed)});
  QStringList names;
  for (; !rs.Eof(); rs.MoveNext()) names << rs.Text(0);
  names.sort();
  return names;
}

// The engine's plan for the search of "mer". PostgreSQL does not prepare an
// EXPLAIN, so the test's own constant pattern is written into it there; the
// plan of a bound value is the same (a custom plan for the value).
QString planOf(orv::db::Connection& c, const QString& table) {
  const QString pattern = Dialect::startsWithPattern(QStringLiteral("mer"));
  QStringList lines;
  if (!c.isPostgres()) {
    orv::db::Recordset rs = c.OpenRecordset(
        QStringLiteral("EXPLAIN QUERY PLAN SELECT Code, Name FROM %1 WHERE %2")
            .arg(table, c.dialect().startsWith(QStringLiteral("Name"))),
        Params{pattern});
    for (; !rs.Eof(); rs.MoveNext()) lines << rs.Text(QStringLiteral("detail"));
    return lines.join(u'\n');
  }
  QSqlQuery q(c.qt());
  const QString sql = QStringLiteral("EXPLAIN SELECT Code, Name FROM %1 WHERE %2")
                          .arg(table, c.dialect().startsWith(QStringLiteral("Name"), u'\'' + pattern + u'\''));
  if (!q.exec(sql)) return q.lastError().text();
  while (q.next()) lines << q.value(0).toString();
  return lines.join(u'\n');
}

}  // namespace

void TestPrefixSearch::patternEscapesWildcards() {
  QCOMPARE(Dialect::startsWithPattern(QString()), QStringLiteral("%"));
  QCOMPARE(Dialect::startsWithPattern(QStringLiteral("O'Br")), QStringLiteral("O'Br%"));
  QCOMPARE(Dialect::startsWithPattern(QStringLiteral("100%_\\x")), QStringLiteral("100\\%\\_\\\\x%"));
}

void TestPrefixSearch::matches_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QStringList>("expected");
  QTest::newRow("any case") << "mERc" << QStringList{"Mercury Drug", "MERCURY SURGICAL", "mercantile supply"};
  QTest::newRow("with a space") << "mercury s" << QStringList{"MERCURY SURGICAL"};
  QTest::newRow("apostrophe") << "o'B" << QStringList{"O'Brien Medical", "o'brien linen"};
  QTest::newRow("percent is literal") << "100%" << QStringList{"100% Pure Oxygen"};
  QTest::newRow("underscore is literal") << "a_B" << QStringList{"A_B Trading", "a_b supply"};
  QTest::newRow("backslash is literal") << "back\\" << QStringList{"Back\\Slash Co."};
  QTest::newRow("a lone wildcard") << "%" << QStringList{};
  QTest::newRow("nothing starts so") << "Mercury Drugs" << QStringList{};
  QTest::newRow("whole name") << "MERCURY DRUG" << QStringList{"Mercury Drug"};
}

void TestPrefixSearch::matches() {
  QFETCH(QString, typed);
  QFETCH(QStringList, expected);
  expected.sort();
  if (!picks_) {
    picks_ = std::make_unique<TestDatabase>(TestDatabase::Empty);
    createPickTables(picks_->conn());
  }
  QCOMPARE(namesStartingWith(picks_->conn(), QStringLiteral("PickName"), typed), expected);
  QCOMPARE(namesStartingWith(picks_->conn(), QStringLiteral("INVENTORY.PickItem"), typed), expected);
}

void TestPrefixSearch::indexServesTheSearch() {
  TestDatabase db(TestDatabase::Empty);
  createPickTables(db.conn());
  if (db->isPostgres()) db->Execute(QStringLiteral("SET enable_seqscan = off"));
  for (const auto& [table, index] : {std::pair{QStringLiteral("PickName"), QStringLiteral("px_pickname_name")},
                                     std::pair{QStringLiteral("INVENTORY.PickItem"), QStringLiteral("px_pickitem_name")}}) {
    const QString plan = planOf(db.conn(), table);
    QVERIFY2(plan.contains(index, Qt::CaseInsensitive), qPrintable(table + QStringLiteral(": ") + plan));
    // SQLite walks the index as a range; PostgreSQL's condition is the range
    // of the folded prefix, not a filter over the whole index.
    if (db->isPostgres())
      QVERIFY2(plan.contains(QLatin1String("~>=~ 'mer'::text")), qPrintable(plan));
    else
      QVERIFY2(plan.contains(QLatin1String("(Name>? AND Name<?)"), Qt::CaseInsensitive), qPrintable(plan));
  }
}

ORV_TEST_CLASS(TestPrefixSearch)
#include "tst_prefixsearch.moc"
