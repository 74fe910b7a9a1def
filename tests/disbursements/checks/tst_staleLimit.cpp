/*
 * Checks a table of dates against the stale limit and the yes/no test built around it, with no
 * fixture.
 */
#include <QtTest>

#include "TestMain.h"
#include "disbursements/checks/data/Checks.h"

using namespace orv;

class TestStaleLimit : public QObject {
  Q_OBJECT
 private slots:
  void sixMonthsBackWithTheDayCarried();
};

// The mark, then a check dated on it (stale), a day after (not), and one
// without a date (never).
void TestStaleLimit::sixMonthsBackWithTheDayCarried() {
  // A day the target month lacks spills into the next: 31 Aug 2023 goes back to 31 Feb, three past
  // the 28th, so 3 Mar; leap year 2024 gives 2 Mar. QDate::addMonths would stop at the month's end
  // instead.
  const struct {
    QDate today, limit;
  } cases[] = {
      {{2023, 8, 31}, {2023, 3, 3}},  {{2024, 8, 31}, {2024, 3, 2}}, {{2026, 3, 15}, {2025, 9, 15}},
      {{2025, 3, 31}, {2024, 10, 1}}, {{2025, 8, 29}, {2025, 3, 1}}, {{2025, 12, 31}, {2025, 7, 1}},
      {{2025, 1, 31}, {2024, 7, 31}},
  };
  for (const auto& k : cases) {
    // Tells which row failed; QVERIFY2 returns at once, so later rows go unchecked.
    const QString what = k.today.toString(Qt::ISODate);
    QVERIFY2(database::staleLimit(k.today) == k.limit, qPrintable(what));
    QVERIFY2(database::isStaleCheck(k.limit, k.today), qPrintable(what));
    QVERIFY2(!database::isStaleCheck(k.limit.addDays(1), k.today), qPrintable(what));
    QVERIFY2(!database::isStaleCheck(QDate(), k.today), qPrintable(what));
  }
}

ORV_TEST_CLASS(TestStaleLimit)
#include "tst_staleLimit.moc"
