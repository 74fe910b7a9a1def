#include <QtTest>
#include <algorithm>

#include "TestDb.h"
#include "TestMain.h"
#include "platform/db/Connection.h"
#include "platform/db/Pages.h"

using orv::db::Pages;
using orv::db::Params;
using orv::db::Row;
using orv::test::TestDatabase;

namespace {

// Names with long runs of equal keys (some differing only in case, which a
// case-blind column counts as equal), rows without a name, and rows equal
// in every listed column.
void pagesFixture(orv::db::Connection& c) {
  const QString text = c.isPostgres() ? QStringLiteral("citext") : QStringLiteral("TEXT COLLATE NOCASE");
  c.Execute(QStringLiteral("CREATE TABLE tstPage (Code %1 NOT NULL PRIMARY KEY, Name %1, Kind INTEGER NOT NULL)").arg(text));
  orv::db::Transaction tx(c);
  int n = 0;
  auto add = [&](const QVariant& name, int count) {
    for (int i = 0; i < count; ++i, ++n)
      c.Execute(QStringLiteral("INSERT INTO tstPage (Code, Name, Kind) VALUES (?, ?, ?)"),
                Params{QStringLiteral("C%1").arg(n, 3, 10, QLatin1Char('0')), name, n % 4});
  };
  add(QStringLiteral("ACME"), 2);
  add(QStringLiteral("BETA"), 7);  // across two pages of 3
  add(QStringLiteral("beta"), 3);
  add(QVariant(), 4);
  add(QStringLiteral("DELTA"), 1);
  add(QStringLiteral("delta"), 1);
  add(QStringLiteral("ZULU"), 5);
  tx.commit();
}

// Every row of the statement, read three at a time.
QVector<Row> allPages(orv::db::Connection& c, const Pages& pages) {
  QVector<Row> shown = pages.first(c, 3).Rows();
  for (int guard = 0; guard < 100; ++guard) {
    const QVector<Row> next = pages.after(c, shown, 3);
    if (next.isEmpty()) break;
    shown += next;
  }
  return shown;
}

// Each row's first `columns` values as one text.
QStringList texts(const QVector<Row>& rows, int columns = 99) {
  QStringList out;
  for (const Row& r : rows) {
    QStringList cells;
    for (const QVariant& v : r.mid(0, columns)) cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
    out << cells.join(u'|');
  }
  return out;
}

}  // namespace

class TestPages : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void everyRowOncePageByPage_data();
  void everyRowOncePageByPage();
  void rowsAddedBeforeThePageShiftNothing();
};

void TestPages::everyRowOncePageByPage_data() {
  QTest::addColumn<QString>("sql");
  QTest::addColumn<bool>("keyed");
  QTest::addColumn<int>("key");  // the column of the first key
  QTest::newRow("equal names, the name only") << "SELECT Name, Code FROM tstPage ORDER BY Name" << true << 0;
  QTest::newRow("condition with OR, descending") << "SELECT Code, Name FROM tstPage WHERE Kind = 1 OR Kind <> 1 "
                                                    "ORDER BY Name DESC" << true << 1;
  QTest::newRow("by alias, code breaking ties") << "SELECT Name AS \"N\", Code AS C FROM tstPage ORDER BY \"N\", C" << true << 0;
  QTest::newRow("nulls first, mixed directions") << "SELECT Name, Code FROM tstPage ORDER BY Name NULLS FIRST, Code DESC"
                                                 << true << 0;
  QTest::newRow("rows equal in every column") << "SELECT Name FROM tstPage ORDER BY 1" << true << 0;
  QTest::newRow("expression key") << "SELECT Kind * 10 AS K, Name FROM tstPage WHERE Kind < 3 ORDER BY Kind * 10, Name"
                                  << true << 0;
  QTest::newRow("keys not listed") << "SELECT Code FROM tstPage WHERE Kind <> 2 ORDER BY lower(Name), Code" << true
                                   << 0;
  QTest::newRow("window function: by offset") << "SELECT Code, row_number() OVER (ORDER BY Code) AS R FROM tstPage "
                                                "ORDER BY R" << false << 1;
  QTest::newRow("grouped: by offset") << "SELECT Name, COUNT(*) AS N FROM tstPage GROUP BY Name ORDER BY Name" << false
                                      << 0;
}

// The pages read one after another hold the statement's rows, each once, in
// its order, and the count is theirs.
void TestPages::everyRowOncePageByPage() {
  QFETCH(QString, sql);
  QFETCH(bool, keyed);
  QFETCH(int, key);
  TestDatabase db(TestDatabase::Schema);
  orv::db::Connection& c = db.conn();
  pagesFixture(c);
  const std::optional<Pages> pages = Pages::of(sql, {}, c.dialect());
  QVERIFY(pages);
  QCOMPARE(pages->keyed(), keyed);
  const QVector<Row> whole = c.OpenRecordset(sql).Rows();
  const QVector<Row> paged = allPages(c, *pages);
  QCOMPARE(pages->count(c), qint64(whole.size()));
  const int columns = c.OpenRecordset(sql).FieldCount();
  QCOMPARE(pages->first(c, 3).FieldNames(), c.OpenRecordset(sql).FieldNames());
  QStringList a = texts(whole), b = texts(paged, columns);
  // Rows of equal keys may come in either order: the same rows, and the
  // first key (without regard to case) in the same place.
  for (int i = 0; i < std::min(whole.size(), paged.size()); ++i)
    QCOMPARE(paged[i].value(key).toString().toUpper(), whole[i].value(key).toString().toUpper());
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  QCOMPARE(b, a);
}

// Read by key, a row another user adds before the last row shown moves no
// row of the next page back onto the list (by offset it would list the last
// row twice).
void TestPages::rowsAddedBeforeThePageShiftNothing() {
  TestDatabase db(TestDatabase::Schema);
  orv::db::Connection& c = db.conn();
  pagesFixture(c);
  const QString sql = QStringLiteral("SELECT Name, Code FROM tstPage WHERE Name IS NOT NULL ORDER BY Name, Code");
  const std::optional<Pages> pages = Pages::of(sql, {}, c.dialect());
  QVERIFY(pages && pages->keyed());
  const QVector<Row> before = c.OpenRecordset(sql).Rows();
  QVector<Row> shown = pages->first(c, 5).Rows();
  c.Execute(QStringLiteral("INSERT INTO tstPage (Code, Name, Kind) VALUES ('A000', 'AAA', 0)"));
  for (QVector<Row> next; !(next = pages->after(c, shown, 5)).isEmpty();) shown += next;
  QCOMPARE(texts(shown), texts(before));
}

ORV_TEST_CLASS(TestPages)
#include "tst_pages.moc"
