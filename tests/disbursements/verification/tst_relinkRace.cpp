/*
 * Races a check voucher relink against a cancellation on a second connection, once per data row.
 * The cancellation runs first and holds its transaction open while a thread saves the relink; once
 * that thread is seen blocked, the main thread commits or rolls back, joins it and compares the
 * outcome text.
 */
#include <QtTest>

#include <thread>

#include "LockWait.h"
#include "TestMain.h"
#include "VerificationFixture.h"
#include "disbursements/CheckVoucherRelink.h"

using namespace orv;
using test::VerificationFixture;

class TestRelinkRace : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void relinkWaitsForACancellation_data();
  void relinkWaitsForACancellation();
};

void TestRelinkRace::relinkWaitsForACancellation_data() {
  QTest::addColumn<bool>("commit");
  QTest::newRow("cancellation committed: relink refused") << true;
  QTest::newRow("cancellation rolled back: relink saved") << false;
}

// Another clerk cancels the check voucher (the cancellation's procedure, in
// a transaction still open) while a relink of it is saved: the relink waits
// for the header, then is judged on what the other committed.
void TestRelinkRace::relinkWaitsForACancellation() {
  QFETCH(bool, commit);
  VerificationFixture f;
  const QString cv = f.saveCV();
  disbursements::CheckVoucherRelink r;
  r.cvNo = cv;
  r.rowVersion = f.c().Scalar(QStringLiteral("SELECT RowVersion FROM CDB WHERE CVNo = ?"), db::Params{cv}).toLongLong();
  // 1,000 and 250 use up the voucher's 1,250, so with the cancellation rolled back nothing refuses
  // the links.
  r.links = {{QStringLiteral("V1"), Currency(1000), QStringLiteral("2010")},
             {QStringLiteral("V2"), Currency(250), QStringLiteral("2020")}};
  // Needs its own connection: a session does not wait on locks it holds itself.
  auto other = f.db.openAnother();
  QString outcome;
  {
    db::Transaction cancel(*other);
    other->Call(QStringLiteral("sp_CancelChkVoucher"), {cv});
    std::thread relink([&] {
      try {
        disbursements::relinkCheckVoucher(f.c(), r);
        outcome = QStringLiteral("saved");
      } catch (const disbursements::CheckVoucherRefusal& refusal) {
        outcome = refusal.text;
      }
    });
    // Ending the cancellation before the relink blocks would leave the wait untested.
    QVERIFY(test::waitUntilBlocked(f.db));
    if (commit) cancel.commit();
    else cancel.rollback();
    // Joining first makes the thread's write to outcome visible to the comparison.
    relink.join();
  }
  QCOMPARE(outcome, commit ? QStringLiteral("Check voucher %1 can no longer change: Cancelled.").arg(cv)
                           : QStringLiteral("saved"));
}

ORV_TEST_CLASS(TestRelinkRace)
#include "tst_relinkRace.moc"
