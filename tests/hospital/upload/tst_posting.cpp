// Posting a day: one batch in the kind's book with its lines, daily lines,
// marks and log entry; posting again replaces it; a posted day, the other
// kind of a pair, a closed month and stale staged rows are refused; a
// failure leaves nothing; an empty day is logged without a batch; a JV
// kind's cancelled batch gives way to a new one.
#include <QtTest>

#include "TestMain.h"
#include "UploadFixture.h"
#include "platform/db/Procedures.h"

using namespace orv;
using test::UploadFixture;

namespace {

void smallChargeDay(UploadFixture& f) {
  f.charge("CS1", 1, "9001", "LB", "LB030", "100.00");
  f.charge("CS1", 2, "9001", "RB", "", "333.33");
  f.charge("CS2", 1, "OPD-9", "XR", "XR003", "200.00");
}

// What the books and the log hold of the fixture's day.
struct DayState {
  QStringList batches, lines, daily, marks, log, revenues;
  QString counters;
  bool operator==(const DayState&) const = default;
};
DayState dayState(UploadFixture& f) {
  DayState s;
  s.batches = f.rows("SELECT 'AR', Batch, BatchType, Particular, Debits, Credits, Posted FROM AR WHERE BatchDate = ? "
                     "UNION ALL SELECT 'CR', Batch, BatchType, Particular, Debits, Credits, Posted FROM CRB WHERE "
                     "BatchDate = ? UNION ALL SELECT 'JV', Batch, BatchType, Particular, Debits, Credits, Cancelled "
                     "FROM JV WHERE BatchDate = ? ORDER BY 1, 2",
                     {f.day, f.day, f.day});
  s.lines = f.rows("SELECT d.Batch, d.SeqNo, d.Code, d.Dept, d.Debit, d.Credit FROM ARDT d JOIN AR h ON h.Batch = "
                   "d.Batch WHERE h.BatchDate = ? ORDER BY 1, 2",
                   {f.day});
  s.daily = f.rows("SELECT Batch, Code, Side, Amount FROM tbDailyCharges WHERE DatePosted = ? ORDER BY 1, 2, 3, 4",
                   {f.day});
  s.marks = f.rows("SELECT UploadKind, RefNum, Amount, COALESCE(BATCHNO, '-'), COALESCE(STATUS, '-'), BookCode "
                   "FROM tbAcctgLink WHERE TransDate = ? ORDER BY 1, 2, 4",
                   {f.day});
  s.log = f.rows("SELECT UploadKind, UploadMode, EmployeeID, UserName FROM Reports.tbUploadLog WHERE ReportDate = ? "
                 "ORDER BY TransDate",
                 {f.day});
  s.revenues = f.rows("SELECT r.BookCode, r.Batch, r.RevenueID, r.AccountCode FROM tbUploadRevenueAccount r JOIN AR h "
                      "ON h.Batch = r.Batch WHERE r.BookCode = 'AR' AND h.BatchDate = ? ORDER BY 3",
                      {f.day});
  s.counters = f.rows("SELECT ARBatch, CRBBatch, JVBatch FROM SYS").join(u',');
  return s;
}

}  // namespace

class TestUploadPosting : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }

  // The day's batch in the AR book, and posting it again: the same number,
  // the same lines, marks, daily lines and account of its doctors' fees,
  // one more log entry; posted again once the day has no lines, the batch
  // and all it kept are gone.
  void postAndPostAgain() {
    UploadFixture f;
    smallChargeDay(f);
    f.charge("CS3", 1, "9001", "MD", "", "50.00");
    const auto first = f.post(1);
    QVERIFY(first.isNew);
    const DayState once = dayState(f);
    QCOMPARE(once.batches, QStringList{"AR|" + first.batch + "|1|Daily Charges " + dates::shownDate(f.day) +
                                       "|6833300|6833300|0"});
    QCOMPARE(once.lines.size(), 5);  // AR, then 2021 (the doctors' fees), 4010/NS2, 4030/LAB, 4040/RAD
    QVERIFY(once.lines[0].endsWith("|1030||6833300|0"));
    QCOMPARE(once.daily.size(), 5);
    QCOMPARE(once.marks, (QStringList{"1|CS1|4333300|" + first.batch + "|P|AR", "1|CS2|2000000|" + first.batch + "|P|AR",
                                      "1|CS3|500000|" + first.batch + "|P|AR"}));
    QCOMPARE(once.log, QStringList{"1|1|E0001|CARMEN VILLANUEVA"});
    // The batch is by account: it keeps the account it credits the
    // doctors' fees on, what their processing pays them from.
    QCOMPARE(once.revenues, (QStringList{"AR|" + first.batch + "|MD|2021"}));

    const auto again = f.post(1);
    QCOMPARE(again.batch, first.batch);
    QVERIFY(!again.isNew);
    DayState twice = dayState(f);
    QCOMPARE(twice.log.size(), 2);
    twice.log = once.log;
    QVERIFY(twice == once);

    f.c().Execute(QStringLiteral("DELETE FROM BILLING.tbCharges WHERE ChargeSlip IN ('CS1', 'CS2', 'CS3')"));
    QVERIFY(f.post(1).batch.isEmpty());
    QCOMPARE(f.one("SELECT COUNT(*) FROM tbUploadRevenueAccount WHERE Batch = ?", {first.batch}), QString("0"));
  }

  // Refusals, each leaving the books and the log as they were.
  void refusals() {
    UploadFixture f;
    smallChargeDay(f);
    const auto posted = f.post(1);
    f.c().Execute(QStringLiteral("UPDATE AR SET Posted = 1 WHERE Batch = ?"), {posted.batch});
    const DayState before = dayState(f);
    const QString d = dates::format(f.day, QStringLiteral("d MMM yyyy"));
    QCOMPARE(UploadFixture::refusal([&] { f.post(1); }),
             QStringLiteral("Data for %1 is already posted. This will not be re-uploaded.").arg(d));
    QCOMPARE(UploadFixture::refusal([&] { f.post(19); }),
             QStringLiteral("Data for %1 is already uploaded as Daily Charges.").arg(d));
    QVERIFY(dayState(f) == before);

    // Another user has retrieved another day of the kind since.
    const QDate next = f.day.addDays(1);
    f.charge("CS9", 1, "9001", "LB", "", "10.00", next);
    f.extract(1, next);
    QCOMPARE(UploadFixture::refusal([&] { f.post(19, false, next.addDays(1)); }),
             QStringLiteral("Data of %1 was not extracted. Retrieve it again.")
                 .arg(dates::format(next.addDays(1), QStringLiteral("d MMM yyyy"))));

    // A code without an account is named.
    f.charge("CS9", 2, "OPD-9", "VC", "", "5.00", next);
    QCOMPARE(UploadFixture::refusal([&] { f.post(1, true, next); }),
             QString("Hospital code VC has no account link: Revenue code VC (VACCINES) has no out-patient "
                     "account. Link it, then retrieve the day again."));

    // The month closed in the AR book.
    f.c().Execute(QStringLiteral("DELETE FROM BILLING.tbCharges WHERE RevenueID = 'VC'"));
    f.c().Execute(QStringLiteral("INSERT INTO GL (Period, BatchType) VALUES (?, 'AR')"), {dates::period(next)});
    QVERIFY(UploadFixture::refusal([&] { f.post(1, true, next); }).contains("closed"));
    QCOMPARE(f.one("SELECT COUNT(*) FROM AR WHERE BatchDate = ?", {next}), QString("0"));
  }

  // Debits that differ from credits by less than the "0.00" the window
  // shows are refused to the ten-thousandth.
  void unbalancedToTheTenThousandth() {
    UploadFixture f;
    smallChargeDay(f);
    f.extract(1);
    f.c().Execute(QStringLiteral("UPDATE tbUploadData SET Debit = Debit + 40 WHERE UploadKind = '1' AND SeqNo = 1"));
    QVERIFY(UploadFixture::refusal([&] { f.post(1, false); }).startsWith("The debits (633.334) and credits (633.33)"));
    QCOMPARE(f.one("SELECT COUNT(*) FROM AR WHERE BatchDate = ?", {f.day}), QString("0"));
  }

  // A line on an account that needs a department (4010 in the demo; 4030
  // made so here), left without one, stops the day, naming the first such
  // line's hospital code; a line on an account that needs none (4040, the
  // AR side) goes without one.
  void lineWithoutNeededDepartment_data() {
    QTest::addColumn<QStringList>("blanked");
    QTest::addColumn<QString>("said");
    QTest::newRow("first by line, not by account")
        << QStringList{"4040", "4030", "4010"}
        << "Account 4030 needs a department, and hospital code LB / LB030 gives none.";
    QTest::newRow("one code") << QStringList{"4010"} << "Account 4010 needs a department, and hospital code RB gives none.";
    QTest::newRow("needs none") << QStringList{"4040"} << QString();
  }
  void lineWithoutNeededDepartment() {
    QFETCH(QStringList, blanked);
    QFETCH(QString, said);
    UploadFixture f;
    smallChargeDay(f);
    f.c().Execute(QStringLiteral("UPDATE ACCTCODE SET Subsidiary = 1 WHERE Code = '4030'"));
    f.extract(1);
    for (const QString& account : blanked)
      f.c().Execute(QStringLiteral("UPDATE tbUploadData SET CostingCode = '' WHERE UploadKind = '1' AND AccountCode = ?"),
                    {account});
    if (said.isEmpty()) {
      QVERIFY(!f.post(1, false).batch.isEmpty());
      return;
    }
    QCOMPARE(UploadFixture::refusal([&] { f.post(1, false); }), said);
    QCOMPARE(f.one("SELECT COUNT(*) FROM AR WHERE BatchDate = ?", {f.day}), QString("0"));
  }

  // A failure after the batch, its lines and marks are written (here the
  // log's) leaves nothing: no batch, line, mark, log entry or moved counter.
  void failureLeavesNothing() {
    UploadFixture f;
    for (int n = 1; n <= 40; ++n) f.charge(QStringLiteral("CS%1").arg(n), 1, "9001", n % 2 ? "LB" : "RB", "", "12.50");
    const DayState before = dayState(f);
    const db::Procedure* log = db::ProcedureRegistry::find(QStringLiteral("Reports..spUpload_SaveLogFile"));
    QVERIFY(log);
    const db::Procedure saved = *log;
    db::ProcedureRegistry::add(QStringLiteral("Reports..spUpload_SaveLogFile"),
                               [](db::Connection&, const QVariantList&) -> db::Recordset {
                                 throw AppError(1, QStringLiteral("test"), QStringLiteral("The log is unreachable."));
                               });
    const QString failed = UploadFixture::refusal([&] { f.post(1); });
    db::ProcedureRegistry::add(QStringLiteral("Reports..spUpload_SaveLogFile"), saved,
                               db::CallAtomicity::RefusesBeforeWriting);
    QCOMPARE(failed, QString("The log is unreachable."));
    QVERIFY(dayState(f) == before);
  }

  // A retrieved day without lines writes no batch, is logged, and counts as
  // done.
  void emptyDay() {
    UploadFixture f;
    const auto done = f.post(4);
    QVERIFY(done.batch.isEmpty());
    QCOMPARE(f.one("SELECT COUNT(*) FROM CRB WHERE BatchDate = ?", {f.day}), QString("0"));
    QCOMPARE(dayState(f).log, QStringList{"4|1|E0001|CARMEN VILLANUEVA"});
  }

  // A JV kind (staged by hand): its batch with a printed number; cancelled,
  // the day is uploaded again into a new batch and the old marks are freed.
  void cancelledJournalBatchGivesWay() {
    UploadFixture f;
    const auto stage = [&] {
      f.c().Execute(QStringLiteral("DELETE FROM tbUploadData WHERE UploadKind = '21'"));
      f.c().Execute(QStringLiteral("INSERT INTO tbUploadData (UploadKind, ReportDate, SeqNo, Tag, AccountCode, "
                                   "AccountName, Debit, Credit, CostingCode, RefNum) VALUES "
                                   "('21', ?, 1, 'REVENUE', '4040', 'Radiology Fees', 150000, 0, 'RAD', 'RF1'), "
                                   "('21', ?, 2, 'PAYABLE', '2021', 'Doctors'' Fees Payable', 0, 150000, '', 'RF1')"),
                    {f.day, f.day});
      f.c().Execute(QStringLiteral("DELETE FROM tbUploadRetrieval WHERE UploadKind = '21'"));
      f.c().Execute(QStringLiteral("INSERT INTO tbUploadRetrieval (UploadKind, ReportDate) VALUES ('21', ?)"), {f.day});
    };
    stage();
    const auto first = f.post(21, false);
    QVERIFY(!first.printed.isEmpty());
    QCOMPARE(f.one("SELECT BatchType FROM JV WHERE Batch = ?", {first.batch}), QString("21"));
    f.c().Call(QStringLiteral("sp_Cancel_Batch"), {QStringLiteral("JV"), first.batch});
    stage();
    const auto second = f.post(21, false);
    QVERIFY(second.batch != first.batch);
    QVERIFY(second.printed != first.printed);
    QCOMPARE(f.rows("SELECT COALESCE(BATCHNO, '-') FROM tbAcctgLink WHERE UploadKind = '21' AND TransDate = ? "
                    "ORDER BY 1",
                    {f.day}),
             (QStringList{"-", second.batch}));
  }
};

ORV_TEST_CLASS(TestUploadPosting)
#include "tst_posting.moc"
