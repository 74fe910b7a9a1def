// Two users at once, each on a connection of their own, the second in a
// thread of its own held up by the first one's lock: two postings of one
// day, a retrieval of kind 19 while kind 1 is posted, a month's closing
// while a day is posted.
#include <QtTest>
#include <thread>

#include "LockWait.h"
#include "TestMain.h"
#include "UploadFixture.h"
#include "database/Periods.h"

using namespace orv;
using test::UploadFixture;

namespace {

hospital::upload::UploadDay dayOf(UploadFixture& f, int kind, bool extract) {
  hospital::upload::UploadDay u;
  u.kind = kind;
  u.date = f.day;
  u.mode = QStringLiteral("1");
  u.user = QStringLiteral("E0002");
  u.extract = extract;
  return u;
}

// The first user's work runs inside a transaction held until the second
// user's, in its own thread, waits for it; then commits. Answers whether the
// second waited, and what it was refused ("" when it went through).
QPair<bool, QString> holdThenRace(UploadFixture& f, const std::function<void(db::Connection&)>& first,
                                  const std::function<void(db::Connection&)>& second) {
  QString secondRefused;
  bool waited = false;
  {
    db::Transaction t(f.c());
    first(f.c());
    std::thread other([&] {
      auto b = f.db.openAnother();
      secondRefused = UploadFixture::refusal([&] { second(*b); });
    });
    waited = test::waitUntilBlocked(f.db);
    t.commit();
    other.join();
  }
  return {waited, secondRefused};
}

}  // namespace

class TestUploadRaces : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }

  // One kind and day posted by two users at once: the second waits, then
  // replaces the first one's batch: one batch, two log entries.
  void twoPostingsOfOneDay() {
    UploadFixture f;
    f.charge("CS1", 1, "9001", "LAB", "", "10.00");
    f.charge("CS1", 2, "9001", "RB", "", "20.00");
    QString firstBatch;
    const auto [waited, refused] = holdThenRace(
        f, [&](db::Connection& c) { firstBatch = hospital::upload::postUploadDay(c, dayOf(f, 1, true)).batch; },
        [&](db::Connection& c) { hospital::upload::postUploadDay(c, dayOf(f, 1, true)); });
    QVERIFY(waited);
    QCOMPARE(refused, QString());
    QCOMPARE(f.rows("SELECT Batch FROM AR WHERE BatchDate = ? AND BatchType = '1'", {f.day}), QStringList{firstBatch});
    QCOMPARE(f.one("SELECT COUNT(*) FROM ARDT WHERE Batch = ?", {firstBatch}), QString("3"));
    QCOMPARE(f.one("SELECT COUNT(*) FROM Reports.tbUploadLog WHERE ReportDate = ?", {f.day}), QString("2"));
  }

  // A retrieval of kind 19 (staged as kind 1) waits while kind 1 of the day
  // is posted, and the posted batch holds the lines the posting retrieved.
  void retrievalWaitsForThePosting() {
    UploadFixture f;
    f.charge("CS1", 1, "9001", "LAB", "", "10.00");
    const QDate next = f.day.addDays(1);
    f.charge("CS2", 1, "9001", "RB", "", "99.00", next);
    QString batch;
    const auto [waited, refused] = holdThenRace(
        f, [&](db::Connection& c) { batch = hospital::upload::postUploadDay(c, dayOf(f, 1, true)).batch; },
        [&](db::Connection& c) {
          hospital::upload::extractUploadDay(c, 19, next, QStringLiteral("1"), QStringLiteral("E0002"));
        });
    QVERIFY(waited);
    QCOMPARE(refused, QString());
    QCOMPARE(f.rows("SELECT Code, Debit, Credit FROM ARDT WHERE Batch = ? ORDER BY SeqNo", {batch}),
             (QStringList{"1030|100000|0", "4030|0|100000"}));
    QCOMPARE(f.one("SELECT ReportDate FROM tbUploadRetrieval WHERE UploadKind = '1'"), dates::isoDate(next));
  }

  // The month closed in the AR book while a day is posted: the posting waits
  // for the closing and is then refused; no batch stays.
  void closingAndPosting() {
    UploadFixture f;
    f.charge("CS1", 1, "9001", "LAB", "", "10.00");
    const QString period = dates::period(f.day);
    const auto [waited, refused] = holdThenRace(
        f,
        [&](db::Connection& c) {
          database::lockMonthForClosing(c, QStringLiteral("AR"), period);
          c.Execute(QStringLiteral("INSERT INTO GL (Period, BatchType, Description) VALUES (?, 'AR', 'MONTH CLOSED')"),
                    {period});
        },
        [&](db::Connection& c) { hospital::upload::postUploadDay(c, dayOf(f, 1, true)); });
    QVERIFY(waited);
    QVERIFY2(refused.contains("closed"), qPrintable(refused));
    QCOMPARE(f.one("SELECT COUNT(*) FROM AR WHERE BatchDate = ?", {f.day}), QString("0"));
    QCOMPARE(f.one("SELECT COUNT(*) FROM Reports.tbUploadLog WHERE ReportDate = ?", {f.day}), QString("0"));
  }
};

ORV_TEST_CLASS(TestUploadRaces)
#include "tst_races.moc"
