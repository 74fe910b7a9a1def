#include <QtTest>

#include <thread>

#include "AdjustSupport.h"
#include "LockWait.h"
#include "TestMain.h"
#include "disbursements/checks/CheckAdjust.h"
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
  void twoReleasesOfOneCheck();
  void adjustmentsOfOneCheck();
  void takeBacksOfOneCheck();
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

namespace {

// Runs `first` on the fixture's connection inside a transaction held open
// while another user runs `second` on a connection of its own: the second
// waits for the first to commit, then gives its outcome (its refusal's
// text, or "done").
QString secondAfterFirst(test::ChecksFixture& f, const std::function<void(db::Connection&)>& first,
                         const std::function<void(db::Connection&)>& second) {
  db::Transaction held(f.c());
  first(f.c());
  QString outcome;
  std::thread other([&] {
    auto own = f.db.openAnother();
    try {
      second(*own);
      outcome = QStringLiteral("done");
    } catch (const disbursements::CheckAdjustRefusal& r) {
      outcome = r.text;
    } catch (const AppError& e) {
      outcome = e.description();
    }
  });
  if (!test::waitUntilBlocked(f.db)) outcome = QStringLiteral("not blocked");
  held.commit();
  other.join();
  return outcome;
}

disbursements::VoidEntry voidToday(qint64 id) {
  return {id, QDate(2026, 3, 12), QStringLiteral("Void"), QStringLiteral("E0002"), QString()};
}

}  // namespace

// Two clerks release one check at once: the second waits for the first,
// then finds it released since it was shown and is refused; the first's
// receipt stays. A cleared check is neither released nor unreleased.
void TestCheckRaces::twoReleasesOfOneCheck() {
  test::ChecksFixture f;
  const qint64 id = f.addCheck(QStringLiteral("CV-1"), QStringLiteral("000801"), test::kChecksBDO);
  const disbursements::CheckReceipt first{QStringLiteral("OR-1"), QDate(2026, 3, 12), QStringLiteral("JUAN")};
  QCOMPARE(secondAfterFirst(
               f, [&](db::Connection& c) { disbursements::releaseCheck(c, id, first); },
               [&](db::Connection& c) {
                 disbursements::releaseCheck(c, id, {QStringLiteral("OR-2"), QDate(2026, 3, 14), QStringLiteral("PEDRO")});
               }),
           QStringLiteral("The release of check 000801 was changed by another user since it was shown. "
                          "Please enter the check again."));
  const QString receipt = QStringLiteral("SELECT ORNo, Receivedby FROM CheckOR WHERE CVNo = 'CV-1'");
  QCOMPARE(f.rows(receipt), QStringList{QStringLiteral("OR-1|JUAN")});
  // Shown as it is now, the release may change.
  const disbursements::CheckReceipt again{QStringLiteral("OR-3"), QDate(2026, 3, 15), QStringLiteral("JUAN")};
  disbursements::releaseCheck(f.c(), id, again, first);
  QCOMPARE(f.rows(receipt), QStringList{QStringLiteral("OR-3|JUAN")});

  f.c().Execute(QStringLiteral("UPDATE CHECKS SET Date_Cleared = ? WHERE CheckID = ?"), db::Params{QDate(2026, 3, 20), id});
  for (const QDate& date : {QDate(2026, 3, 25), QDate()}) {
    try {
      disbursements::releaseCheck(f.c(), id, {QStringLiteral("OR-4"), date, QStringLiteral("JUAN")}, again);
      QFAIL("a cleared check was released");
    } catch (const AppError& e) {
      QCOMPARE(e.description(), QStringLiteral("Check 000801 was already cleared on 03/20/2026."));
    }
  }
  QCOMPARE(f.rows(receipt), QStringList{QStringLiteral("OR-3|JUAN")});
  QCOMPARE(f.count(QStringLiteral("SELECT Released FROM CHECKS WHERE CVNo = 'CV-1'")), 1);
}

// Two voids of one check, a void against a cancellation of it, and the
// release of a check whose CV is being cancelled: the second waits, then
// is refused and writes nothing.
void TestCheckRaces::adjustmentsOfOneCheck() {
  test::ChecksFixture f;
  const qint64 twice = test::addExampleCV(f, QStringLiteral("CV-1"), QStringLiteral("000921"));
  QString batch;
  const QString second = secondAfterFirst(
      f, [&](db::Connection& c) { batch = disbursements::voidCheck(c, voidToday(twice)).document; },
      [&](db::Connection& c) { disbursements::voidCheck(c, voidToday(twice)); });
  QCOMPARE(second, QStringLiteral("Check 000921 was already adjusted by %1.").arg(batch));
  QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM JV WHERE BatchType = 'SC'")), 1);

  const qint64 cancelled = test::addExampleCV(f, QStringLiteral("CV-2"), QStringLiteral("000922"));
  QCOMPARE(secondAfterFirst(
               f,
               [&](db::Connection& c) {
                 c.Call(QStringLiteral("sp_CancelCheck"),
                        {QStringLiteral("000922"), QStringLiteral("CV-2"), QString(), QStringLiteral("4900.00"),
                         QStringLiteral("E0002"), QStringLiteral("Spoiled"), QString::number(cancelled)});
               },
               [&](db::Connection& c) { disbursements::voidCheck(c, voidToday(cancelled)); }),
           QStringLiteral("Check 000922 was cancelled; it cannot be voided or staled."));

  const qint64 released = test::addExampleCV(f, QStringLiteral("CV-3"), QStringLiteral("000923"));
  QCOMPARE(secondAfterFirst(
               f, [](db::Connection& c) { c.Call(QStringLiteral("sp_CancelChkVoucher"), {QStringLiteral("CV-3")}); },
               [&](db::Connection& c) {
                 disbursements::releaseCheck(c, released, {QStringLiteral("OR-1"), QDate(2026, 3, 12),
                                                           QStringLiteral("JUAN")});
               }),
           QStringLiteral("Check number was already cancelled! Please enter another."));
  QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM JV WHERE BatchType = 'SC'")), 1);
  QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM CheckOR WHERE CVNo = 'CV-3'")), 0);
}

// Two clerks take one void back at once: the second waits, then finds the
// check outstanding and is refused. A check voucher paying the voucher the
// void opened again, saved at the same time as the take-back: the take-back
// waits for it, then is refused, and the void stands.
void TestCheckRaces::takeBacksOfOneCheck() {
  test::ChecksFixture f;
  const qint64 id = test::addExampleCV(f, QStringLiteral("CV-1"), QStringLiteral("000921"));
  const QString batch = disbursements::voidCheck(f.c(), voidToday(id)).document;
  const auto takeBack = [&](const QString& document) {
    return [id, document](db::Connection& c) {
      disbursements::takeBackAdjustment(c, {id, document, QStringLiteral("E0002")});
    };
  };
  QCOMPARE(secondAfterFirst(f, takeBack(batch), takeBack(batch)), QStringLiteral("Check 000921 is not voided or staled."));
  QCOMPARE(f.count(QStringLiteral("SELECT Cancelled FROM JV WHERE Batch = ?"), {batch}), 1);

  const QString again = disbursements::voidCheck(f.c(), voidToday(id)).document;
  QString payer;
  const QString second = secondAfterFirst(
      f,
      [&](db::Connection& c) {
        payer = disbursements::saveCheckVoucher(c, test::payment(QStringLiteral("V-CV-1"), QStringLiteral("000940"))).cvNo;
      },
      takeBack(again));
  QCOMPARE(second, QStringLiteral("Voucher V-CV-1, which check 000921 paid, was paid again by CD %1 after the void; "
                                  "taking the void back would pay it twice.")
                       .arg(payer));
  QCOMPARE(f.text(QStringLiteral("SELECT Batch FROM CHECKS WHERE CheckID = ?"), {id}), again);
  QCOMPARE(f.count(QStringLiteral("SELECT Cancelled FROM JV WHERE Batch = ?"), {again}), 0);
}

ORV_TEST_CLASS(TestCheckRaces)
#include "tst_checkRaces.moc"
