// The demo hospital's days as an accountant takes them in: day 1's charges
// already posted, the other days' charges and collections in both
// groupings and the pharmacy's, the codes and card the demo leaves
// without links, and the rest of the week day by day.
#include <QtTest>

#include "TestMain.h"
#include "UploadFixture.h"

using namespace orv;
using test::UploadFixture;

namespace {

QDate demoDay(int d) {
  const QDate demo = test::TestDatabase::demoDate();
  return QDate(demo.year(), demo.month(), d);
}

QStringList missingOf(UploadFixture& f, int kind, const QDate& day) {
  QStringList out;
  const db::Recordset rs = hospital::upload::missingCodes(f.c(), kind, day);
  for (const db::Row& r : rs.Rows()) out << r[1].toString();
  return out;
}

// The book's batch of a kind and day: its debits and credits, as stored.
QString batchTotals(UploadFixture& f, const char* header, int kind, const QDate& day) {
  return f.one(QStringLiteral("SELECT Debits || '=' || Credits FROM %1 WHERE BatchType = ? AND BatchDate = ? AND "
                              "Cancelled = 0")
                   .arg(QLatin1String(header)),
               {QString::number(kind), day});
}

}  // namespace

class TestUploadDemoDays : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }

  void demoDays() {
    UploadFixture f;
    // Day 1's daily charges: posted, 300 lines over the demo's codes.
    QVERIFY(hospital::upload::isPosted(f.c(), 1, demoDay(1)));
    QCOMPARE(f.one("SELECT COUNT(*) FROM tbAcctgLink WHERE UploadKind = '1' AND TransDate = ? AND STATUS = 'P'",
                   {demoDay(1)}),
             QString("100"));  // one mark per charge slip
    const QString first = dates::format(demoDay(1), QStringLiteral("d MMM yyyy"));
    QCOMPARE(UploadFixture::refusal([&] { f.post(1, true, demoDay(1)); }),
             QStringLiteral("Data for %1 is already posted. This will not be re-uploaded.").arg(first));
    QCOMPARE(UploadFixture::refusal([&] { f.post(19, true, demoDay(1)); }),
             QStringLiteral("Data for %1 is already uploaded as Daily Charges.").arg(first));

    // Day 1's deposit, saved in the Bank Deposit window, is not in the CR
    // book until the Bank Deposit kind books it: the two banks' 32,000.00
    // against the cash on hand.
    QCOMPARE(f.one("SELECT COUNT(*) FROM CRB WHERE BatchType = '12'"), QString("0"));
    QVERIFY(!f.post(12, true, demoDay(1)).batch.isEmpty());
    QCOMPARE(batchTotals(f, "CRB", 12, demoDay(1)), QString("320000000=320000000"));

    // Collections of day 2 by account, of day 3 by revenue code, the
    // pharmacy's of day 2: each a balanced CR batch.
    f.post(4, true, demoDay(2));
    f.post(20, true, demoDay(3));
    f.post(15, true, demoDay(2));
    for (const auto& [kind, d] : {std::pair{4, 2}, std::pair{20, 3}, std::pair{15, 2}}) {
      const QStringList sums = batchTotals(f, "CRB", kind, demoDay(d)).split(u'=');
      QCOMPARE(sums.size(), 2);
      QCOMPARE(sums[0], sums[1]);
      QVERIFY(sums[0].toLongLong() > 0);
    }

    // Day 3's charges lack two links, day 4's collections a card's.
    f.extract(1, demoDay(3));
    QCOMPARE(missingOf(f, 1, demoDay(3)), (QStringList{"PT / PT001", "VC"}));
    f.extract(4, demoDay(4));
    QCOMPARE(missingOf(f, 4, demoDay(4)), QStringList{"AMEX"});

    // Linked, the rest of the week goes in day by day; the days without
    // hospital data are logged without a batch.
    f.c().Execute(QStringLiteral("INSERT INTO RevenueCode (RevenueID, ItemID, ChargeInAcct, ChargeOutAcct, CashAcct, "
                                 "Dept) VALUES ('VC', '', '4040', '4040', '4040', 'RAD')"));
    f.c().Execute(QStringLiteral("UPDATE RevenueCode SET ChargeOutAcct = '4590' WHERE RevenueID = 'PT' AND ItemID = ''"));
    for (int d = 2; d <= 7; ++d) {
      const auto posted = f.post(1, true, demoDay(d));
      QCOMPARE(posted.batch.isEmpty(), d > 5);
    }
    QCOMPARE(f.one("SELECT COUNT(*) FROM AR WHERE BatchType = '1'"), QString("5"));
  }

  // The demo's first five days put to the book (charges, discharges, the
  // cashiers' and the pharmacy's collections), the codes the demo leaves
  // without links linked: each receivable account's lines of the days
  // (the AR closing account, which is also the demo's discharge account,
  // the companies' and the business classes', but for the cards' debits:
  // what the card companies owe) add up to what "A/R Patients" leaves owed
  // by the patients over those days.
  void receivablesOfTheWeek() {
    UploadFixture f;
    f.c().Execute(QStringLiteral("INSERT INTO RevenueCode (RevenueID, ItemID, ChargeInAcct, ChargeOutAcct, CashAcct, "
                                 "Dept) VALUES ('VC', '', '4040', '4040', '4040', 'RAD')"));
    f.c().Execute(QStringLiteral("UPDATE RevenueCode SET ChargeOutAcct = '4590' WHERE RevenueID = 'PT' AND ItemID = ''"));
    f.c().Execute(QStringLiteral("INSERT INTO CardLink (CardID, GLCode) VALUES ('AMEX', '1021')"));
    for (int d = 1; d <= 5; ++d) {
      if (d > 1) QVERIFY(!f.post(1, true, demoDay(d)).batch.isEmpty());
      f.extract(2, demoDay(d));
      const db::Recordset incomplete = f.c().Call(QStringLiteral("sp_DischargesUpload_IncompleteData"));
      for (const db::Row& r : incomplete.Rows())
        f.c().Call(r[1].toString().front().isDigit() ? QStringLiteral("BILLING..sp_VUNO_RecomputeInPatient")
                                                     : QStringLiteral("BILLING..sp_VUNO_RecomputeOutPatient"),
                   {r[1]});
      QVERIFY2(UploadFixture::refusal([&] { f.post(2, true, demoDay(d)); }).isEmpty(), qPrintable(QString::number(d)));
      for (int kind : {4, 15})
        QVERIFY2(UploadFixture::refusal([&] { f.post(kind, true, demoDay(d)); }).isEmpty(),
                 qPrintable(QString::number(kind)));
    }
    const qint64 lines =
        f.one("SELECT CAST(COALESCE(SUM(x.Debit) - SUM(x.Credit), 0) AS BIGINT) FROM (SELECT l.Code, l.Debit, l.Credit "
              "FROM ARDT l JOIN AR h ON h.Batch = l.Batch WHERE h.Cancelled = 0 AND h.BatchDate >= ? AND h.BatchDate <= ? "
              "UNION ALL SELECT l.Code, l.Debit, l.Credit FROM CRBDT l JOIN CRB h ON h.Batch = l.Batch WHERE "
              "h.Cancelled = 0 AND h.BatchDate >= ? AND h.BatchDate <= ? AND (l.Credit <> 0 OR l.Code NOT IN (SELECT "
              "GLCode FROM CardLink))) x WHERE x.Code IN (SELECT ARAcct FROM SYS) OR x.Code IN (SELECT ARGL FROM "
              "BUILD_FILE.tbCoCompany) OR x.Code IN (SELECT ACode FROM tbVUNO_Acct_CodeLink)",
              {demoDay(1), demoDay(5), demoDay(1), demoDay(5)})
            .toLongLong();
    qint64 owed = 0;
    for (db::Recordset r = f.c().Call(QStringLiteral("sp_Report_ARPatients"),
                                      {dates::isoDate(demoDay(1)), dates::isoDate(demoDay(5))});
         !r.Eof(); r.MoveNext())
      owed += r.Money("Balance").raw();
    QCOMPARE(Currency::fromRaw(owed).format(), Currency::fromRaw(lines).format());
  }

  // The other kinds' days: day 2's discharges, one bill 500.00 short; the
  // payroll of the 15th with its unlinked code; days 1 to 3's issuances,
  // cost of sales and readings, the month's depreciation and day 1's
  // deposit, each posted.
  void otherKindsDays() {
    UploadFixture f;
    f.bookCharges({demoDay(2)});
    f.extract(2, demoDay(2));
    QCOMPARE(f.one("SELECT CAST(SUM(Debit) - SUM(Credit) AS BIGINT) FROM tbUploadData WHERE UploadKind = '2'"),
             QString("-5000000"));
    QCOMPARE(f.c().Call(QStringLiteral("sp_DischargesUpload_IncompleteData")).RecordCount(), 1);
    QVERIFY(missingOf(f, 2, demoDay(2)).isEmpty());
    const QDate payday(demoDay(1).year(), demoDay(1).month(), 15);
    f.extract(10, payday);
    QCOMPARE(missingOf(f, 10, payday), QStringList{"UNIF"});
    for (const auto& [kind, d] : {std::pair{13, 1}, std::pair{11, 1}, std::pair{14, 2}, std::pair{13, 3}, std::pair{11, 3},
                                  std::pair{21, 1}, std::pair{12, 1}})
      QVERIFY2(!f.post(kind, true, demoDay(d)).batch.isEmpty(), qPrintable(QString::number(kind)));
    // Day 1's retail issuances and their cost of sales: 1,088.00 of
    // medicines out of inventory into their cost, once.
    QCOMPARE(f.rows("SELECT d.Code, CAST(SUM(d.Debit) - SUM(d.Credit) AS BIGINT) FROM JVDT d JOIN JV h ON h.Batch = "
                    "d.Batch WHERE h.BatchDate = ? AND h.BatchType IN ('13', '11') AND h.Cancelled = 0 GROUP BY d.Code "
                    "ORDER BY d.Code",
                    {demoDay(1)}),
             (QStringList{"1050|-10880000", "5010|10880000"}));
    // Day 2's 15 readings: 15 % of each patient's X-rays of that day
    // (23,847.50 in all), each fee to the centavo.
    f.extract(21, demoDay(2));
    QCOMPARE(f.rows("SELECT AccountCode, CAST(SUM(Debit) AS BIGINT), CAST(SUM(Credit) AS BIGINT) FROM tbUploadData "
                    "WHERE UploadKind = '21' GROUP BY AccountCode HAVING SUM(Debit) <> 0"),
             QStringList{"4040|35771400|0"});
    QCOMPARE(f.one("SELECT COUNT(*) || '|' || CAST(SUM(Credit) AS BIGINT) FROM tbUploadData WHERE UploadKind = '21' AND "
                   "Credit <> 0"),
             QString("15|35771400"));
    const QDate last(demoDay(1).year(), demoDay(1).month(), demoDay(1).daysInMonth());
    f.extract(25, demoDay(1));
    QVERIFY(!f.post(25, false, last).batch.isEmpty());
    QCOMPARE(f.one("SELECT COUNT(*) FROM tbDailyReadersFee WHERE ResultDate = ?", {demoDay(1)}).toInt() > 0, true);
  }

  // Every demo day with readings (the upload's days and the fees' two days
  // before the demo day), each exam code the check names linked, posted as
  // "Readers Fee": each day's readers' fees are in the ledger once, the
  // demo's own batch of a day replaced under its number.
  void readersFeesOnceADay() {
    UploadFixture f;
    const QString payable = f.one("SELECT ParamValue FROM PARAMETERS WHERE Code = 'ReadersFeeAPCode' AND Client = ''");
    const db::Recordset days = f.c().OpenRecordset(
        QStringLiteral("SELECT DISTINCT ResultDate FROM BILLING.tbReadersFee ORDER BY ResultDate"));
    QCOMPARE(days.RecordCount(), 5);
    for (const db::Row& r : days.Rows()) {
      const QDate day = r[0].toDate();
      const QString batch = f.one("SELECT Batch FROM JV WHERE BatchType = '21' AND BatchDate = ?", {day});
      f.extract(21, day);
      QSet<QString> codes;
      for (const QString& code : missingOf(f, 21, day)) codes << code.section(QStringLiteral(" / "), 0, 0);
      for (const QString& code : codes)
        f.c().Execute(QStringLiteral("INSERT INTO RevenueCode (RevenueID, ItemID, ChargeInAcct, ChargeOutAcct, Dept) "
                                     "VALUES (?, '', '4040', '4040', 'RAD')"),
                      {code});
      const QString posted = f.post(21, true, day).batch;
      if (!batch.isEmpty()) QCOMPARE(posted, batch);
      QCOMPARE(f.one("SELECT CAST(SUM(d.Credit) - SUM(d.Debit) AS BIGINT) FROM JVDT d JOIN JV h ON h.Batch = d.Batch "
                     "WHERE h.BatchDate = ? AND h.Cancelled = 0 AND d.Code = ?",
                     {day, payable}),
               f.one("SELECT CAST(SUM(ReadersFee) AS BIGINT) FROM tbDailyReadersFee WHERE ResultDate = ?", {day}));
    }
    // The fees' days: 2,900.00 and 2,850.00.
    QCOMPARE(f.one("SELECT CAST(SUM(ReadersFee) AS BIGINT) FROM tbDailyReadersFee WHERE ResultDate >= ?",
                   {test::TestDatabase::demoDate().addDays(-2)}),
             QString("57500000"));
  }
};

ORV_TEST_CLASS(TestUploadDemoDays)
#include "tst_demoDays.moc"
