#include <QtTest>

#include <thread>

#include "ChecksSupport.h"
#include "LockWait.h"
#include "TestMain.h"
#include "disbursements/checks/CheckRelease.h"
#include "disbursements/checks/data/Checks.h"
#include "platform/runtime/AppError.h"

using namespace orv;

class TestCheckRaces : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void twoReceiptsOfOneBankAndDay();
  void cancelThenRelease();
};

// Two cashiers save the same bank and day: the second waits for the first,
// and its ticks stand whole.
void TestCheckRaces::twoReceiptsOfOneBankAndDay() {
  test::ChecksFixture f;
  const qint64 a = f.addCheck(QStringLiteral("CV-1"), QStringLiteral("000801"), test::kChecksBDO);
  const qint64 b = f.addCheck(QStringLiteral("CV-2"), QStringLiteral("000802"), test::kChecksBDO);
  const QDate day(2026, 3, 12);
  db::Transaction held(f.c());
  database::saveCheckReceipt(f.c(), test::kChecksBDO, day, {a});
  QString second;
  std::thread other([&] {
    auto own = f.db.openAnother();
    try {
      disbursements::receiveChecks(*own, test::kChecksBDO, day, {b});
      second = QStringLiteral("saved");
    } catch (const AppError& e) {
      second = e.description();
    }
  });
  QVERIFY(test::waitUntilBlocked(f.db));
  held.commit();
  other.join();
  QCOMPARE(second, QStringLiteral("saved"));
  QCOMPARE(f.rows(QStringLiteral("SELECT CheckNo, COALESCE(Transfer, '') FROM CHECKS WHERE CheckID IN (?, ?) "
                                 "ORDER BY CheckID"),
                  {a, b}),
           (QStringList{QStringLiteral("000801|"), QStringLiteral("000802|A")}));
}

// A clerk cancels the check while another releases it: the release waits,
// then finds it cancelled and writes nothing.
void TestCheckRaces::cancelThenRelease() {
  test::ChecksFixture f;
  const qint64 id = f.addCheck(QStringLiteral("CV-1"), QStringLiteral("000801"), test::kChecksBDO);
  db::Transaction held(f.c());
  f.c().Call(QStringLiteral("sp_CancelCheck"), {QStringLiteral("000801"), QStringLiteral("CV-1"), QString(),
                                               QStringLiteral("1500.00"), QStringLiteral("E0002"),
                                               QStringLiteral("Spoiled"), QString::number(id)});
  QString second;
  std::thread other([&] {
    auto own = f.db.openAnother();
    try {
      disbursements::releaseCheck(*own, id, {QStringLiteral("OR-1"), QDate(2026, 3, 12), QStringLiteral("JUAN")});
      second = QStringLiteral("released");
    } catch (const AppError& e) {
      second = e.description();
    }
  });
  QVERIFY(test::waitUntilBlocked(f.db));
  held.commit();
  other.join();
  QCOMPARE(second, QStringLiteral("Check number was already cancelled! Please enter another."));
  QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM CheckOR WHERE CVNo = 'CV-1'")), 0);
}

ORV_TEST_CLASS(TestCheckRaces)
#include "tst_checkRaces.moc"
