#include <QtTest>

#include "TestMain.h"
#include "platform/runtime/Clock.h"

namespace runtime = orv::runtime;

// The one clock: the system's date until a test fixes the day, and the
// fixed day (at the current time of day) once it has.
class TestClock : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { runtime::setToday(std::nullopt); }

  void systemDateUntilFixed() {
    const QDate before = QDate::currentDate();
    const QDate today = runtime::today();
    const QDateTime now = runtime::now();
    const QDate after = QDate::currentDate();
    QVERIFY(today >= before && today <= after);
    QVERIFY(now.date() >= before && now.date() <= after);
  }

  void fixedDayHoldsForDateAndNow() {
    const QDate day(2024, 2, 29);
    runtime::setToday(day);
    QCOMPARE(runtime::today(), day);
    const QTime before = QTime::currentTime();
    const QDateTime now = runtime::now();
    QCOMPARE(now.date(), day);
    // The time of day stays the workstation's (a stamp keeps its order).
    QVERIFY(qAbs(before.msecsTo(now.time())) < 5000);
    runtime::setToday(std::nullopt);
    QVERIFY(runtime::today() != day || QDate::currentDate() == day);
  }

  // A scoped day restores the one set before it, also when nested.
  void scopedDayRestoresTheOuterOne() {
    runtime::setToday(QDate(2024, 1, 31));
    {
      const runtime::FixedToday month(QDate(2024, 3, 1));
      QCOMPARE(runtime::today(), QDate(2024, 3, 1));
      {
        const runtime::FixedToday turn(QDate(2024, 3, 31));
        QCOMPARE(runtime::today(), QDate(2024, 3, 31));
      }
      QCOMPARE(runtime::today(), QDate(2024, 3, 1));
    }
    QCOMPARE(runtime::today(), QDate(2024, 1, 31));
  }
};

ORV_TEST_CLASS(TestClock)
#include "tst_clock.moc"
