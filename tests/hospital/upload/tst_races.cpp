// Two users at once, each on a connection of their own, the second in a
// thread of its own held up by the first one's lock: two postings of one
// day, two overlapping issuance kinds of one day, a day's cost of sales
// and the cancel of its retail batch, a retrieval of kind 19
// while kind 1 is posted, a month's closing
// while a day is posted, a discharge recomputed while the discharges are
// retrieved, two users fixing one payroll code.
#include <QtTest>
#include <thread>

#include "LockWait.h"
#include "TestMain.h"
#include "UploadFixture.h"
#include "books/journal/JournalSave.h"
#include "hospital/upload/data/UploadData.h"
#include "database/Periods.h"
#include "hospital/links/PayrollLinks.h"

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
    f.charge("CS1", 1, "9001", "LB", "", "10.00");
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

  // Retail issuances (13) and both kinds at once (8) posted for one day by
  // two users at once: the second waits for the first, then sees its batch
  // and is refused; inventory is relieved once.
  void overlappingIssuancesPostedAtOnce_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<QString>("uploadedAs");
    QTest::newRow("8 held, 13 waits") << 8 << 13 << "Inventory Stock Issuance (Retail and Consumption)";
    QTest::newRow("13 held, 8 waits") << 13 << 8 << "Inventory Stock Issuance (Retail)";
  }
  void overlappingIssuancesPostedAtOnce() {
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QString, uploadedAs);
    UploadFixture f;
    f.retailIssuance(1400000, f.day);
    const auto [waited, refused] =
        holdThenRace(f, [&](db::Connection& c) { hospital::upload::postUploadDay(c, dayOf(f, first, true)); },
                     [&](db::Connection& c) { hospital::upload::postUploadDay(c, dayOf(f, second, true)); });
    QVERIFY(waited);
    QCOMPARE(refused, QStringLiteral("Data for %1 is already uploaded as %2.")
                          .arg(f.day.toString(QStringLiteral("d MMM yyyy")), uploadedAs));
    QCOMPARE(f.rows("SELECT BatchType FROM JV WHERE BatchDate = ? AND Cancelled = 0", {f.day}),
             QStringList{QString::number(first)});
    QCOMPARE(f.one("SELECT CAST(SUM(d.Credit) - SUM(d.Debit) AS BIGINT) FROM JVDT d JOIN JV h ON h.Batch = d.Batch "
                   "WHERE h.BatchDate = ? AND h.Cancelled = 0 AND d.Code = '1050'",
                   {f.day}),
             QString("1400000"));
  }

  // A day's retail batch cancelled while its cost of sales is posted, by two
  // users at once: whichever holds the day first, the other waits for it and
  // is then refused, so the cost of sales is never in the book without the
  // retail issuances it relieves.
  void costOfSalesAndTheRetailBatchCancelled_data() {
    QTest::addColumn<bool>("cancelFirst");
    QTest::newRow("cancel held, cost of sales waits") << true;
    QTest::newRow("cost of sales held, cancel waits") << false;
  }
  void costOfSalesAndTheRetailBatchCancelled() {
    QFETCH(bool, cancelFirst);
    UploadFixture f;
    f.retailIssuance(1400000, f.day);
    QVERIFY(!hospital::upload::postUploadDay(f.c(), dayOf(f, 13, true)).batch.isEmpty());
    const db::Recordset h = f.c().OpenRecordset(
        QStringLiteral("SELECT Batch, RowVersion FROM JV WHERE BatchType = '13' AND BatchDate = ?"), {f.day});
    books::journal::BatchEntry e;
    e.book = QStringLiteral("JV");
    e.batch = e.display = h.Text(0);
    e.rowVersion = h.Value(1).toLongLong();
    const auto cancel = [&](db::Connection& c) {
      try {
        books::journal::removeBatch(c, e);
      } catch (const books::journal::BatchRefusal& r) {
        throw hospital::upload::UploadRefusal{r.text};
      }
    };
    const auto cost = [&](db::Connection& c) { hospital::upload::postUploadDay(c, dayOf(f, 11, true)); };
    const auto [waited, refused] = cancelFirst ? holdThenRace(f, cancel, cost) : holdThenRace(f, cost, cancel);
    QVERIFY(waited);
    QCOMPARE(refused, cancelFirst ? QStringLiteral("Cost of sales of %1 cannot be uploaded: retail issuance IS1 of that "
                                                   "day is not in the book. Post the day's Inventory Stock Issuance "
                                                   "(Retail) first.")
                                        .arg(database::uploadDayText(f.day))
                                  : QStringLiteral("The cost of sales of %1 is in the book (batch %2): cancel it before "
                                                   "the day's stock issuances.")
                                        .arg(database::uploadDayText(f.day),
                                             f.one("SELECT p.PrintJVBatch FROM JV h JOIN JV2 p ON p.Batch = h.Batch "
                                                   "WHERE h.BatchType = '11'")
                                                 .trimmed()));
    QCOMPARE(f.rows("SELECT BatchType FROM JV WHERE BatchDate = ? AND Cancelled = 0 ORDER BY BatchType", {f.day}),
             cancelFirst ? QStringList{} : (QStringList{"11", "13"}));
  }

  // A retrieval of kind 19 (staged as kind 1) waits while kind 1 of the day
  // is posted, and the posted batch holds the lines the posting retrieved.
  void retrievalWaitsForThePosting() {
    UploadFixture f;
    f.charge("CS1", 1, "9001", "LB", "", "10.00");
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
    f.charge("CS1", 1, "9001", "LB", "", "10.00");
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

  // A bill recomputed while another user retrieves the discharges of its
  // day, in either order: the two take turns, and the retrieval stages the
  // bill as it stood before the recompute (short by 250.00) or after it
  // (balanced), never a part of it. Retrieved again, the day balances.
  void recomputeAndRetrieval_data() {
    QTest::addColumn<bool>("recomputeFirst");
    QTest::newRow("recompute held, retrieval waits") << true;
    QTest::newRow("retrieval held, recompute waits") << false;
  }
  void recomputeAndRetrieval() {
    QFETCH(bool, recomputeFirst);
    UploadFixture f;
    f.setting("DISCHARGECODE", "1031");
    f.c().Execute(QStringLiteral("INSERT INTO BILLING.tbPatient (IDNum, LastName, FirstName, DcrDate) VALUES "
                                 "('9101', 'REYES', 'ANA', ?)"),
                  {QDateTime(f.day, QTime(9, 0))});
    f.charge("CS-R", 1, "9101", "LB", "", "400.00");
    f.bookCharges({f.day});
    // Two lines of the patient's own share: the recompute keeps the first
    // (at 400.00) and drops the second, in two statements.
    f.c().Execute(QStringLiteral("INSERT INTO BILLING.tbPatientBill (IDNum, LineNo, ARCode, AccountNum, Amount) "
                                 "VALUES ('9101', 1, '', '', 1000000), ('9101', 2, '', '', 500000)"));
    const auto difference = [&] {
      return f.one("SELECT CAST(SUM(Debit) - SUM(Credit) AS BIGINT) FROM tbUploadData WHERE UploadKind = '2'");
    };
    const auto recompute = [](db::Connection& c) {
      c.Call(QStringLiteral("BILLING..sp_VUNO_RecomputeInPatient"), {QStringLiteral("9101")});
    };
    const auto retrieve = [&](db::Connection& c) {
      hospital::upload::extractUploadDay(c, 2, f.day, QStringLiteral("1"), QStringLiteral("E0002"));
    };
    const auto [waited, refused] =
        recomputeFirst ? holdThenRace(f, recompute, retrieve) : holdThenRace(f, retrieve, recompute);
    QVERIFY(waited);
    QCOMPARE(refused, QString());
    QCOMPARE(difference(), recomputeFirst ? QString("0") : QString("-2500000"));
    QCOMPARE(f.rows("SELECT LineNo, Amount FROM BILLING.tbPatientBill WHERE IDNum = '9101' ORDER BY LineNo"),
             QStringList{"1|4000000"});
    f.extract(2);
    QCOMPARE(difference(), QString("0"));
  }

  // Two users fix one missing payroll code at once, each having read it
  // missing: the second waits for the first and is refused; the first's
  // link stands whole (account, title, rule and department together), not
  // a mix of the two.
  void twoFixesOfOnePayrollCode() {
    UploadFixture f;
    // As the missing-code dialog opens it: the code's link read first.
    const auto opened = [](db::Connection& c, hospital::PayrollCodeLink l) {
      l.loaded = database::LoadedRecord::read(c, {hospital::payrollCodeLinkRecord(l.code)});
      return l;
    };
    const hospital::PayrollCodeLink first{QStringLiteral("UNIF"), QStringLiteral("UNIFORM DEDUCTION"),
                                          QStringLiteral("6030"), QString(), 2, QStringLiteral("ADM"), QString()};
    const hospital::PayrollCodeLink second{QStringLiteral("UNIF"), QStringLiteral("UNIFORM DEDUCTION"),
                                           QStringLiteral("1041"), QString(), 0, QString(), QString()};
    const auto [waited, refused] =
        holdThenRace(f, [&](db::Connection& c) { hospital::savePayrollCodeLinks(c, {opened(c, first)}); },
                     [&](db::Connection& c) { hospital::savePayrollCodeLinks(c, {opened(c, second)}); });
    QVERIFY(waited);
    QCOMPARE(refused, QStringLiteral("This record was changed by another user."));
    QCOMPARE(f.rows("SELECT l.aCode, CASE WHEN l.ADescription = a.Description THEN 1 ELSE 0 END, l.Subsidiary, "
                    " COALESCE(l.DefaultDept, '') "
                    "FROM Payroll_Codes_Link l JOIN ACCTCODE a ON a.Code = l.aCode WHERE l.ppCode = 'UNIF'"),
             QStringList{"6030|1|2|ADM"});
  }
};

ORV_TEST_CLASS(TestUploadRaces)
#include "tst_races.moc"
