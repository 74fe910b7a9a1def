/*
 * Tests the month arithmetic on six-digit periods, and two questions put to the database: whether
 * a date lies in a period and whether a book is still open for it. The arithmetic runs from a
 * table of rows, in which a refusal is written as the word "error" beside the ordinary answers.
 * The database tests each start from a test database of their own, insert the rows they need and
 * compare the answers before and after.
 */
#include <QtTest>

#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "TestMain.h"
#include "app/module1.h"
#include "platform/runtime/AppError.h"

using namespace orv;
using namespace orv::app;
using test::ScriptedPrompts;

class TestPeriods : public QObject {
  Q_OBJECT
 private slots:
  // QtTest finds this slot by its name and runs it before the tests; if it fails or skips, none of
  // them run.
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void strictProcedures_data();
  void strictProcedures();
  void validPeriodDate();
  void isBookOpen();
};

void TestPeriods::strictProcedures_data() {
  QTest::addColumn<QString>("period");
  QTest::addColumn<QString>("start");     // "yyyy-MM-dd", or "error"
  QTest::addColumn<QString>("end");
  QTest::addColumn<QString>("previous");
  QTest::addColumn<QString>("lastYear");
  QTest::addColumn<QString>("lastPeriod");  // lenient
  QTest::newRow("leap February") << "202402" << "2024-02-01" << "2024-02-29" << "202401" << "202302" << "202401";
  QTest::newRow("December") << "202312" << "2023-12-01" << "2023-12-31" << "202311" << "202212" << "202311";
  QTest::newRow("January") << "202401" << "2024-01-01" << "2024-01-31" << "202312" << "202301" << "202312";
  // Month 13 counts on into the next year: 202413 starts on 2025-01-01, so the month before is
  // 202412 and the year before is 202401. The lenient procedure answers "" here.
  QTest::newRow("month 13 rolls into the year")
      << "202413" << "2025-01-01" << "2025-01-31" << "202412" << "202401" << "";
  QTest::newRow("month 00 is December before") << "202400" << "2023-12-01" << "2023-12-31" << "202311" << "202212"
                                               << "";
  // Too short, too long, a letter, a sign and nothing at all. "2024A1" and "2024-1" do have six
  // characters, so a check of the length alone would let them through.
  for (const char* bad : {"20241", "2024011", "2024A1", "2024-1", ""})
    QTest::newRow(bad) << bad << "error" << "error" << "error" << "error" << "";
}

// GetPeriodStartDate, GetPeriodEndDate, GetPreviousPeriod and
// GetLastYearPeriod refuse what is not six numeric characters; GetLastPeriod
// answers "" instead.
void TestPeriods::strictProcedures() {
  QFETCH(QString, period);
  QFETCH(QString, start);
  QFETCH(QString, end);
  QFETCH(QString, previous);
  QFETCH(QString, lastYear);
  QFETCH(QString, lastPeriod);
  const std::pair<const char*, std::function<QString()>> procedures[] = {
      {"GetPeriodStartDate", [&] { return GetPeriodStartDate(period).toString(Qt::ISODate); }},
      {"GetPeriodEndDate", [&] { return GetPeriodEndDate(period).toString(Qt::ISODate); }},
      {"GetPreviousPeriod", [&] { return GetPreviousPeriod(period); }},
      {"GetLastYearPeriod", [&] { return GetLastYearPeriod(period); }},
  };
  // Must stay in the order of the procedures above, since the loop pairs the two by index.
  const QString expected[] = {start, end, previous, lastYear};
  int i = 0;
  for (const auto& [name, call] : procedures) {
    QString got;
    try {
      got = call();
    } catch (const AppError& e) {
      // A refusal becomes a value like any other, so the one comparison below catches both a
      // missing error and an unexpected one.
      got = QStringLiteral("error");
      QCOMPARE(e.number(), kRethrowNumber);
      QCOMPARE(e.source(), QStringLiteral("Orvanta.module1.%1").arg(QString::fromLatin1(name)));
      QVERIFY2(e.description().startsWith(QStringLiteral("Period \u00AB%1\u00BB is not valid.").arg(period)),
               qPrintable(e.description()));
    }
    QCOMPARE(got, expected[i++]);
  }
  QCOMPARE(GetLastPeriod(period), lastPeriod);
  // Goes back from the start date to a period. The expected text is cut from the date and not
  // taken from the row's period, because 202413 starts on 2025-01-01 and must give 202501.
  if (start != QLatin1String("error")) QCOMPARE(GetPeriod(QDate::fromString(start, Qt::ISODate)), start.left(4) + start.mid(5, 2));
}

void TestPeriods::validPeriodDate() {
  test::TestDatabase db;
  db->Execute(QStringLiteral("INSERT INTO PERIODS (Period, PD_Start, PD_END) VALUES ('202403', ?, ?)"),
              db::Params{QDate(2024, 3, 1), QDate(2024, 3, 31)});
  // Both edges of March 2024 are tried: the 1st and the last second of the 31st are inside, 29
  // February and 1 April outside.
  const struct {
    QDateTime date;
    const char* period;
    bool valid;
  } cases[] = {
      {QDateTime(QDate(2025, 7, 9), QTime()), "209901", true},  // a period PERIODS does not hold
      {QDateTime(QDate(2024, 3, 1), QTime()), "202403", true},
      {QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59)), "202403", true},  // the time of day does not count
      {QDateTime(QDate(2024, 4, 1), QTime()), "202403", false},
      {QDateTime(QDate(2024, 2, 29), QTime()), "202403", false},
  };
  for (const auto& k : cases) {
    ScriptedPrompts p;
    ScriptedPrompts::Scope scope(p);
    // An OK is queued just for the refused dates; an accepted one should show no message.
    if (!k.valid) p.answer(forms::vbOK);
    QCOMPARE(ValidPeriodDate(k.date, QString::fromLatin1(k.period), db.conn()), k.valid);
    ORV_VERIFY_PROMPTS(p);
    if (!k.valid) {
      QCOMPARE(p.last().text, QStringLiteral("Date is not covered by the period."));
      QCOMPARE(p.last().icon(), int(forms::vbExclamation));
      QCOMPARE(p.last().title, forms::applicationTitle());
    }
  }
}

void TestPeriods::isBookOpen() {
  test::TestDatabase db;
  auto& c = db.conn();
  QVERIFY(IsBookOpen(QStringLiteral("AP"), QStringLiteral("202403"), c));
  // None of these closes AP for 202403: two rows belong to other books, and the AP row is of
  // another month.
  c.Execute(QStringLiteral("INSERT INTO GL (Period, BatchType) VALUES ('202403', 'CD'), ('202402', 'AP'), "
                           "('202403', 'BB')"));
  QVERIFY(IsBookOpen(QStringLiteral("AP"), QStringLiteral("202403"), c));
  // This row has the book, the month and the closing description together, which is what closes
  // AP.
  c.Execute(QStringLiteral("INSERT INTO GL (Period, BatchType, Debit, Credit, Description) "
                           "VALUES ('202403', 'AP', 0, 0, 'MONTH CLOSED')"));
  QVERIFY(!IsBookOpen(QStringLiteral("AP"), QStringLiteral("202403"), c));
  // The book code is matched in any case, and closing AP leaves JV open.
  QVERIFY(!IsBookOpen(QStringLiteral("ap"), QStringLiteral("202403"), c));
  QVERIFY(IsBookOpen(QStringLiteral("JV"), QStringLiteral("202403"), c));
}

ORV_TEST_CLASS(TestPeriods)
#include "tst_periods.moc"
