/*
 * Checks when a book's month counts as open (1) or closed (2), and how a refusal and an error
 * read. The table-driven test fills a new database with closing rows in GL, makes it the program's
 * connection and then asks CheckPeriodDate, so the connection has to be set before the call. The
 * present day and the connection are shared by the whole program, which is why they are set and
 * cleared around each test.
 */
#include <QtTest>

#include "TestDb.h"
#include "TestMain.h"
#include "ledger/clsPeriod.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Clock.h"

using namespace orv;
using ledger::clsPeriod;

class TestClsPeriod : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void init() {
    // The row names of checkPeriodDate_data are relative to this day: the present month is March
    // 2024, the previous one February.
    runtime::setToday(QDate(2024, 3, 15));
  }
  void cleanup() {
    runtime::setToday(std::nullopt);
    // By now the test's own TestDatabase is destroyed, so a connection left set would point at a
    // dead object. errorsCarryTheLocation also relies on there being none.
    db::setDBConnection(nullptr);
  }
  void checkPeriodDate_data();
  void checkPeriodDate();
  void presentMonthIsReadAtOnce();
  void errorsCarryTheLocation();
};

namespace {
// Book goes into BatchType and the yyyyMM month into Period. The parameters follow the column
// order, period first, the reverse of this function's arguments.
void closeMonth(db::Connection& c, const char* book, const char* period) {
  c.Execute(QStringLiteral("INSERT INTO GL (Period, BatchType, SeqNo, Code, Description, Debit, Credit) "
                           "VALUES (?, ?, 0, '', 'MONTH CLOSED', 0, 0)"),
            db::Params{QString::fromLatin1(period), QString::fromLatin1(book)});
}
}  // namespace

void TestClsPeriod::checkPeriodDate_data() {
  QTest::addColumn<QDate>("date");
  QTest::addColumn<int>("book");
  QTest::addColumn<QStringList>("closed");  // "BOOK:yyyyMM" rows of GL
  QTest::addColumn<int>("expected");
  const QStringList none;
  const QStringList marchAP{"AP:202403"};
  // The present month is read like any other: closed before its end, it is closed.
  QTest::newRow("first of the month, closed") << QDate(2024, 3, 1) << 0 << marchAP << 2;
  QTest::newRow("day before the last, closed") << QDate(2024, 3, 30) << 0 << marchAP << 2;
  QTest::newRow("present month, open") << QDate(2024, 3, 15) << 0 << none << 1;
  QTest::newRow("last day, open") << QDate(2024, 3, 31) << 0 << none << 1;
  QTest::newRow("last day, present month closed") << QDate(2024, 3, 31) << 0 << marchAP << 2;
  QTest::newRow("previous month open") << QDate(2024, 2, 29) << 0 << none << 1;
  QTest::newRow("previous month closed") << QDate(2024, 2, 29) << 0 << QStringList{"AP:202402"} << 2;
  QTest::newRow("next month") << QDate(2024, 4, 1) << 0 << QStringList{"AP:202404"} << 2;
  QTest::newRow("closed for AP, asked for CD") << QDate(2024, 2, 1) << 1 << QStringList{"AP:202402"} << 1;
  QTest::newRow("closed for CD") << QDate(2024, 2, 1) << 1 << QStringList{"CD:202402"} << 2;
  QTest::newRow("AR") << QDate(2024, 2, 1) << 2 << QStringList{"AR:202402"} << 2;
  QTest::newRow("CR") << QDate(2024, 2, 1) << 3 << QStringList{"CR:202402"} << 2;
  QTest::newRow("index 4 is JV") << QDate(2024, 2, 1) << 4 << QStringList{"JV:202402"} << 2;
  // An index on either side of 0 to 3 is not refused but read as JV, as 4 is above.
  QTest::newRow("index -1 is JV") << QDate(2024, 2, 1) << -1 << QStringList{"JV:202402"} << 2;
  QTest::newRow("JV closed, AP asked") << QDate(2024, 2, 1) << 0 << QStringList{"JV:202402"} << 1;
  // March 2023 is looked up as 202303, so the closing row for 202403 must not match it.
  QTest::newRow("other year, same month") << QDate(2023, 3, 31) << 0 << marchAP << 1;
}

void TestClsPeriod::checkPeriodDate() {
  QFETCH(QDate, date);
  QFETCH(int, book);
  QFETCH(QStringList, closed);
  QFETCH(int, expected);
  test::TestDatabase db;
  for (const QString& row : closed) {
    // "AP:202402" gives the book "AP" and the period "202402".
    const QStringList parts = row.split(u':');
    closeMonth(db.conn(), qPrintable(parts[0]), qPrintable(parts[1]));
  }
  db::setDBConnection(&db.conn());
  const QDate before = date;
  QCOMPARE(clsPeriod().CheckPeriodDate(date, book), expected);
  QCOMPARE(date, before);
}

// A month closed a moment ago is seen at once (nothing is cached), the
// present month too; the refusal names the book and the month.
void TestClsPeriod::presentMonthIsReadAtOnce() {
  test::TestDatabase db;
  db::setDBConnection(&db.conn());
  runtime::setToday(QDate(2024, 1, 20));
  // One object answers before and after the closing, so an answer kept inside it would show as a
  // second 1.
  clsPeriod period;
  QCOMPARE(period.CheckPeriodDate(QDate(2024, 1, 10), 0), 1);
  closeMonth(db.conn(), "AP", "202401");
  QCOMPARE(period.CheckPeriodDate(QDate(2024, 1, 10), 0), 2);
  QCOMPARE(clsPeriod::ClosedMessage(QDate(2024, 1, 10), 0), QStringLiteral("The AP book is closed for January 2024 (202401)."));
  QCOMPARE(clsPeriod::ClosedMessage(QDate(2024, 12, 1), 1), QStringLiteral("The CD book is closed for December 2024 (202412)."));
  runtime::setToday(std::nullopt);
}

void TestClsPeriod::errorsCarryTheLocation() {
  try {
    clsPeriod().CheckPeriodDate(QDate(2024, 1, 10), 0);  // no connection
    // Reached only when nothing was thrown; QFAIL then ends the test as failed.
    QFAIL("no error");
  } catch (const AppError& e) {
    QCOMPARE(e.source(), QStringLiteral("Orvanta.clsPeriod.CheckPeriodDate"));
    QVERIFY(e.description().contains(QStringLiteral("in Orvanta.clsPeriod.CheckPeriodDate")));
  }
}

ORV_TEST_CLASS(TestClsPeriod)
#include "tst_clsPeriod.moc"
