// Retrieving the hospital's doctors' fees into the pending transactions and
// listing them: keys kept across retrievals, nothing doubled, fees on a
// voucher untouched, each retrieval whole or not at all.
#include <QtTest>

#include "FeesFixture.h"
#include "TestMain.h"
#include "hospital/upload/UploadPosting.h"

using namespace orv;
using test::feeDay;
using test::FeesFixture;

namespace {

const char* const kDayRows =
    "SELECT SeqNo, ReceiptNum, DoctorID, TransType, Patient, Company, Amount AS Amount_m, "
    "COALESCE(PFVoucher, '') FROM PFVoucherDetails WHERE ReceiptDate = ? ORDER BY SeqNo";

}  // namespace

class TestFeeRetrieval : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    ORV_REQUIRE_ENGINE();
    test::registerFeesDemo();
  }

  // A day's cash and company fees, never its PHIC ones; apostrophes kept.
  void oneDay() {
    FeesFixture f;
    QCOMPARE(fees::retrieveFeeDay(f.c(), feeDay(13)), 4);
    QCOMPARE(f.rows(QString::fromLatin1(kDayRows), {feeDay(13)}),
             QStringLiteral("1|CH-70021|DR-0101|AR|AQUINO, PAOLO S.|METRO HMO, INC.|4200.00|\n"
                            "2|OR-50201|DR-0103|C|LIM, ANTHONY C.||2500.00|\n"
                            "3|OR-50202|DR-0103|C|TAN, GRACE O.||1800.00|\n"
                            "4|OR-50203|DR-0102|C|VILLAR, JOSE D.||1000.00|"));
    // The demo retrieved the 12th: a patient and a company with apostrophes.
    QCOMPARE(f.rows(QStringLiteral("SELECT Patient, Company FROM PFVoucherDetails WHERE ReceiptNum IN ('OR-50102', "
                                   "'CH-70011') ORDER BY ReceiptNum")),
             QStringLiteral("ST. JUDE'S MULTI-PURPOSE COOPERATIVE|\nO'NEIL, MARIA T.|")
                 .replace(QStringLiteral("ST. JUDE'S MULTI-PURPOSE COOPERATIVE|"),
                          QStringLiteral("REYES, MARK A.|ST. JUDE'S MULTI-PURPOSE COOPERATIVE")));
    // Nothing of a day without fees.
    QCOMPARE(fees::retrieveFeeDay(f.c(), feeDay(1)), 0);
  }

  // "&Load Pending" fills each pending fee again with what changed since the
  // last press: a doctor linked to a payee, the hospital's house case of a
  // fee; a fee on a voucher keeps what it was saved with.
  void processingFollowsChanges() {
    FeesFixture f;
    fees::retrieveFeeDay(f.c(), feeDay(13));
    const auto shown = [&](const char* receipt) {
      for (const fees::FeeLine& l : f.pending(fees::CashSource))
        if (l.receiptNum == QLatin1String(receipt))
          return QStringLiteral("%1|%2|%3").arg(l.vendorID).arg(int(l.isHouseCase)).arg(l.houseCase.format(QStringLiteral("0.00")));
      return QStringLiteral("not listed");
    };
    QCOMPARE(shown("OR-50104") + u' ' + shown("OR-50202"), QStringLiteral("|0|0.00 D0003|0|0.00"));
    const QString onVoucher = QStringLiteral(
        "SELECT VendorID, IsHouseCase, HouseCase AS H_m FROM PFVoucherDetails WHERE ReceiptNum = 'OR-50101'");
    const QString saved = f.rows(onVoucher);
    f.c().Execute(QStringLiteral("INSERT INTO VENDDOCTOR (DoctorID, VendorID) VALUES ('DR-0104', 'D0002')"));
    f.c().Execute(QStringLiteral("UPDATE BILLING.tbDoctorsFee SET IsHouseCase = 1, HouseCase = ? WHERE RefNum IN "
                                 "('OR-50202', 'OR-50101')"),
                  {db::Params::money(Currency(300))});
    QCOMPARE(shown("OR-50104") + u' ' + shown("OR-50202"), QStringLiteral("D0002|0|0.00 D0003|1|300.00"));
    QCOMPARE(f.rows(onVoucher), saved);
  }

  // The hospital stamps a time of day on a fee's date (a cash fee's
  // TransDate, a PHIC fee's ORDate): the fee is its day's, pending under the
  // day, and retrieving again finds it there: one row, its number kept.
  void datesWithATimeOfDay() {
    FeesFixture f;
    const QDateTime stamp(feeDay(20), QTime(14, 30));
    f.addHospitalFee(QStringLiteral("OR-T1"), feeDay(20), QStringLiteral("DR-0101"), QStringLiteral("C"),
                     db::Params::money(Currency(1000)));
    f.addHospitalFee(QStringLiteral("PH-T1"), feeDay(20), QStringLiteral("DR-0101"), QStringLiteral("PH"),
                     db::Params::money(Currency(700)), QStringLiteral("PATIENT"), qint64(100000), qint64(0), QVariant(),
                     stamp, QStringLiteral("PHIC-T1"));
    f.c().Execute(QStringLiteral("UPDATE BILLING.tbDoctorsFee SET TransDate = ? WHERE RefNum IN ('OR-T1', 'PH-T1')"),
                  {stamp});
    const QString rows = QStringLiteral("SELECT ReceiptDate, SeqNo, ReceiptNum FROM PFVoucherDetails WHERE ReceiptNum "
                                        "IN ('OR-T1', 'PH-T1') ORDER BY ReceiptNum");
    QString first;
    for (int round = 0; round < 2; ++round) {
      QCOMPARE(fees::retrieveFeeDay(f.c(), feeDay(20)), 1);
      QCOMPARE(fees::retrievePhicFees(f.c(), feeDay(20), feeDay(20)), 1);
      const QString now = f.rows(rows);
      QCOMPARE(now.section(u'|', 0, 0), QStringLiteral("2026-03-20"));
      QCOMPARE(now.section(u'\n', 1).section(u'|', 0, 0), QStringLiteral("2026-03-20"));
      if (round == 0) first = now;
      QCOMPARE(now, first);
    }
  }

  // The same day again: the same rows and keys; a changed fee updated in
  // place, a vanished one removed, a new one added after the others; a fee
  // on a voucher untouched even when the hospital changed it.
  void sameDayAgain() {
    FeesFixture f;
    fees::retrieveFeeDay(f.c(), feeDay(13));
    const QString before = f.rows(QString::fromLatin1(kDayRows), {feeDay(13)});
    QCOMPARE(fees::retrieveFeeDay(f.c(), feeDay(13)), 4);
    QCOMPARE(f.rows(QString::fromLatin1(kDayRows), {feeDay(13)}), before);

    f.c().Execute(QStringLiteral("UPDATE BILLING.tbDoctorsFee SET Amount = ? WHERE RefNum = 'OR-50202'"),
                  {db::Params::money(Currency(1900))});
    f.c().Execute(QStringLiteral("DELETE FROM BILLING.tbDoctorsFee WHERE RefNum = 'OR-50201'"));
    f.addHospitalFee(QStringLiteral("OR-50299"), feeDay(13), QStringLiteral("DR-0101"), QStringLiteral("C"),
                     db::Params::money(Currency(750)), QStringLiteral("UY, LEA"));
    // The demo's voucher holds OR-50101 of the 12th.
    f.c().Execute(QStringLiteral("UPDATE BILLING.tbDoctorsFee SET Amount = ? WHERE RefNum = 'OR-50101'"),
                  {db::Params::money(Currency(9999))});
    const QString onVoucher = f.rows(QString::fromLatin1(kDayRows), {feeDay(12)});
    fees::retrieveFeeDay(f.c(), feeDay(13));
    fees::retrieveFeeDay(f.c(), feeDay(12));
    QCOMPARE(f.rows(QString::fromLatin1(kDayRows), {feeDay(13)}),
             QStringLiteral("1|CH-70021|DR-0101|AR|AQUINO, PAOLO S.|METRO HMO, INC.|4200.00|\n"
                            "3|OR-50202|DR-0103|C|TAN, GRACE O.||1900.00|\n"
                            "4|OR-50203|DR-0102|C|VILLAR, JOSE D.||1000.00|\n"
                            "5|OR-50299|DR-0101|C|UY, LEA||750.00|"));
    QCOMPARE(f.rows(QString::fromLatin1(kDayRows), {feeDay(12)}), onVoucher);
    QVERIFY(onVoucher.contains(QStringLiteral("OR-50101|DR-0101|C|DELA CRUZ, JUAN P.||3500.00|")));
  }

  // Null rates and handling are 0; a fee without an amount fails its day
  // whole, and the days retrieved before it stay.
  void nullsAndFailure() {
    FeesFixture f;
    f.addHospitalFee(QStringLiteral("OR-1"), feeDay(10), QStringLiteral("DR-0101"), QStringLiteral("C"),
                     db::Params::money(Currency(100)), QStringLiteral("A"), QVariant(), QVariant(), QVariant());
    QCOMPARE(fees::retrieveFeeDay(f.c(), feeDay(10)), 1);
    QCOMPARE(f.rows(QStringLiteral("SELECT TaxRate, VatRate, Handling FROM PFVoucherDetails WHERE ReceiptNum = 'OR-1'")),
             QStringLiteral("0|0|0"));
    f.addHospitalFee(QStringLiteral("OR-2"), feeDay(11), QStringLiteral("DR-0101"), QStringLiteral("C"),
                     db::Params::money(Currency(100)));
    f.addHospitalFee(QStringLiteral("OR-3"), feeDay(11), QStringLiteral("DR-0102"), QStringLiteral("C"), QVariant());
    QVERIFY_THROWS_EXCEPTION(AppError, fees::retrieveFeeDay(f.c(), feeDay(11)));
    QCOMPARE(f.rows(QStringLiteral("SELECT count(*) FROM PFVoucherDetails WHERE ReceiptDate = ?"), {feeDay(11)}),
             QStringLiteral("0"));
    QCOMPARE(f.rows(QStringLiteral("SELECT count(*) FROM PFVoucherDetails WHERE ReceiptDate = ?"), {feeDay(10)}),
             QStringLiteral("1"));
  }

  // PHIC fees by the date of their official receipt; a Null ID stays Null;
  // a narrower range again keeps the pending PHIC fees outside it.
  void phicRange() {
    FeesFixture f;
    QCOMPARE(fees::retrievePhicFees(f.c(), QDate(2026, 2, 1), QDate(2026, 2, 28)), 3);
    const char* const phic = "SELECT ReceiptDate, ReceiptNum, COALESCE(PHICID, '<null>') FROM PFVoucherDetails "
                             "WHERE TransType = 'PH' ORDER BY ReceiptDate";
    const QString all = QStringLiteral("2026-02-12|PH-90001|PHC-0001\n2026-02-13|PH-90002|<null>\n"
                                       "2026-02-14|PH-90003|PHC-0003");
    QCOMPARE(f.rows(QString::fromLatin1(phic)), all);
    // The day retrievals never take them, and a range again keeps one row each.
    for (int d : {12, 13, 14}) fees::retrieveFeeDay(f.c(), feeDay(d));
    QCOMPARE(fees::retrievePhicFees(f.c(), QDate(2026, 2, 13), QDate(2026, 2, 13)), 1);
    QCOMPARE(f.rows(QString::fromLatin1(phic)), all);
    // One the hospital dropped goes, within the range only.
    f.c().Execute(QStringLiteral("DELETE FROM BILLING.tbDoctorsFee WHERE RefNum IN ('PH-90001', 'PH-90002')"));
    fees::retrievePhicFees(f.c(), QDate(2026, 2, 13), QDate(2026, 2, 14));
    QCOMPARE(f.rows(QString::fromLatin1(phic)),
             QStringLiteral("2026-02-12|PH-90001|PHC-0001\n2026-02-14|PH-90003|PHC-0003"));
    QCOMPARE(fees::retrievePhicFees(f.c(), QDate(2026, 1, 1), QDate(2026, 1, 31)), 0);
  }

  // A pending fee whose date the hospital moved follows it when the new
  // date is retrieved: one row, its receipt key and what was set on it
  // kept, numbered after the new date's fees; retrieving the old date (or
  // PHIC range) again then leaves it in the pending list.
  void movedDate() {
    FeesFixture f;
    const char* const moved = "SELECT ReceiptDate, SeqNo, ReceiptNum, DoctorID, TransType, VendorID, Amount AS Amount_m "
                              "FROM PFVoucherDetails WHERE ReceiptNum = ?";
    for (int d : {13, 14}) fees::retrieveFeeDay(f.c(), feeDay(d));
    const int last14 = f.rows(QStringLiteral("SELECT MAX(SeqNo) FROM PFVoucherDetails WHERE ReceiptDate = ?"),
                              {feeDay(14)})
                           .toInt();
    f.c().Execute(QStringLiteral("UPDATE PFVoucherDetails SET VendorID = 'D0009' WHERE ReceiptNum = 'OR-50202'"));
    f.c().Execute(QStringLiteral("UPDATE BILLING.tbDoctorsFee SET TransDate = ?, Amount = ? WHERE RefNum = 'OR-50202'"),
                  {feeDay(14), db::Params::money(Currency(1850))});
    const QString onFourteenth = QStringLiteral("2026-03-14|%1|OR-50202|DR-0103|C|D0009|1850.00").arg(last14 + 1);
    fees::retrieveFeeDay(f.c(), feeDay(14));
    QCOMPARE(f.rows(QString::fromLatin1(moved), {QStringLiteral("OR-50202")}), onFourteenth);
    // The old day again: its other fees keep their numbers, the moved one stays.
    QCOMPARE(fees::retrieveFeeDay(f.c(), feeDay(13)), 3);
    QCOMPARE(f.rows(QString::fromLatin1(moved), {QStringLiteral("OR-50202")}), onFourteenth);
    QCOMPARE(f.rows(QString::fromLatin1(kDayRows), {feeDay(13)}),
             QStringLiteral("1|CH-70021|DR-0101|AR|AQUINO, PAOLO S.|METRO HMO, INC.|4200.00|\n"
                            "2|OR-50201|DR-0103|C|LIM, ANTHONY C.||2500.00|\n"
                            "4|OR-50203|DR-0102|C|VILLAR, JOSE D.||1000.00|"));
    QStringList listed;
    for (const fees::FeeLine& l : f.pending(fees::CashSource))
      if (l.receiptNum == QLatin1String("OR-50202")) listed << l.receiptDate.toString(Qt::ISODate);
    QCOMPARE(listed, QStringList{QStringLiteral("2026-03-14")});

    // A PHIC fee whose receipt date moved out of its range, the same.
    fees::retrievePhicFees(f.c(), QDate(2026, 2, 1), QDate(2026, 2, 28));
    f.c().Execute(QStringLiteral("UPDATE BILLING.tbDoctorsFee SET ORDate = ? WHERE RefNum = 'PH-90002'"),
                  {QDate(2026, 3, 2)});
    QCOMPARE(fees::retrievePhicFees(f.c(), QDate(2026, 3, 1), QDate(2026, 3, 31)), 1);
    QCOMPARE(fees::retrievePhicFees(f.c(), QDate(2026, 2, 1), QDate(2026, 2, 28)), 2);
    QCOMPARE(f.rows(QStringLiteral("SELECT ReceiptDate, ReceiptNum FROM PFVoucherDetails WHERE TransType = 'PH' "
                                   "ORDER BY ReceiptDate")),
             QStringLiteral("2026-02-12|PH-90001\n2026-02-14|PH-90003\n2026-03-02|PH-90002"));
  }

  // Fees that cannot be paid as the hospital reports them are listed with
  // the incomplete fees, saying why, on no source list, and refused if saved
  // all the same; a receipt number or doctor code is kept as it is (it is
  // how the fee is matched again). Names are made one line on the way in. A
  // voucher whose amount is not above zero is refused.
  void unpayableFees() {
    FeesFixture f;
    const QString dr = QStringLiteral("DR-0101"), cash = QStringLiteral("C");
    const auto fee = [&](const QString& ref, const QDate& day, const char* amount, const QString& doctor = QString(),
                         const QString& kind = QString()) {
      const QString type = kind.isEmpty() ? cash : kind;
      f.addHospitalFee(ref, day, doctor.isEmpty() ? dr : doctor, type,
                       db::Params::money(Currency::parse(QString::fromLatin1(amount))), QStringLiteral("PATIENT"),
                       qint64(100000), qint64(0), QVariant(), type == QLatin1String("PH") ? QVariant(day) : QVariant());
    };
    fee(QStringLiteral("OR-N1"), feeDay(6), "-300");
    fee(QStringLiteral("OR-Z1"), feeDay(6), "0");
    fee(QStringLiteral("OR-T\t1"), feeDay(6), "100");
    fee(QStringLiteral("OR-D1"), feeDay(6), "100", QStringLiteral("DR-01\t06"));
    fee(QStringLiteral("OR-OK"), feeDay(6), "500");
    f.c().Execute(QStringLiteral("UPDATE BILLING.tbDoctorsFee SET Patient = ?, Company = ? WHERE RefNum = 'OR-OK'"),
                  {QStringLiteral("LINE\nBREAK"), QStringLiteral("A\r\nB\tC")});
    fee(QStringLiteral("OR-OLD"), QDate(1901, 1, 2), "100");
    fee(QStringLiteral("OR-FAR"), QDate(2199, 12, 30), "100");
    fee(QStringLiteral("PH-OLD"), QDate(1901, 1, 3), "100", QString(), QStringLiteral("PH"));
    QStringList notes, all;
    fees::retrieveFeeDay(f.c(), feeDay(6), &notes);
    all << notes;
    for (const QDate& d : {QDate(1901, 1, 2), QDate(2199, 12, 30)}) {
      fees::retrieveFeeDay(f.c(), d, &notes);
      all << notes;
    }
    fees::retrievePhicFees(f.c(), QDate(1901, 1, 1), QDate(1901, 1, 31), &notes);
    all << notes;
    // What each retrieval said, in the order of its fees.
    const QStringList reasons{
        "Receipt OR-D1 of doctor DR-01?06: its doctor code holds a control character; the hospital must correct it.",
        "Receipt OR-N1 of doctor DR-0101 is -300.00: only a fee above zero is paid.",
        "Receipt OR-T?1 of doctor DR-0101: its receipt number holds a control character; the hospital must correct it.",
        "Receipt OR-Z1 of doctor DR-0101 is 0.00: only a fee above zero is paid.",
        "Receipt OR-OLD of doctor DR-0101 is dated 01/02/1901. No period is set up for January 1901.",
        "Receipt OR-FAR of doctor DR-0101 is dated 12/30/2199. No period is set up for December 2199.",
        "Receipt PH-OLD of doctor DR-0101 is dated 01/03/1901. No period is set up for January 1901."};
    QCOMPARE(all, reasons);
    QStringList listed;
    const auto incomplete = f.incomplete();
    for (const fees::FeeLine& l : incomplete) listed << l.incomplete;
    listed.sort();
    QStringList sorted = reasons;
    sorted.sort();
    QCOMPARE(listed, sorted);
    QCOMPARE(f.rows(QStringLiteral("SELECT count(*) FROM PFVoucherDetails WHERE ReceiptNum = ? AND DoctorID = ?"),
                    {QStringLiteral("OR-T\t1"), dr}) +
                 f.rows(QStringLiteral("SELECT count(*) FROM PFVoucherDetails WHERE DoctorID = ?"),
                        {QStringLiteral("DR-01\t06")}),
             QStringLiteral("11"));
    // Listed on no source; the payable one with its names on one line.
    QStringList payable;
    for (int source : {fees::CashSource, fees::PhicSource})
      for (const fees::FeeLine& l : f.pending(source))
        if (l.receiptDate == feeDay(6) || l.receiptDate.year() < 2000 || l.receiptDate.year() > 2100)
          payable << l.receiptNum + u'|' + l.patient + u'|' + l.company;
    QCOMPARE(payable, QStringList{QStringLiteral("OR-OK|LINE BREAK|A B C")});
    // Saved all the same (a list loaded before), beside a fee that can be
    // paid: refused, saying why.
    fees::FeeLine ok;
    for (const fees::FeeLine& l : f.pendingOf(fees::CashSource, QStringLiteral("D0001")))
      if (l.receiptNum == QLatin1String("OR-OK")) ok = l;
    for (fees::FeeLine l : incomplete) {
      l.vendorID = ok.vendorID;
      QCOMPARE(f.refusal(f.entry({ok, l})), l.incomplete);
    }
    // The voucher's amount must be above zero, as a hand-entered one's.
    for (const char* expense : {"1000", "0"}) {
      auto e = f.entry({ok});
      e.expenses = {{QStringLiteral("6790"), QString(), QStringLiteral("OTHER"),
                     *expense == '0' ? fees::pfVoucherAmount(e.ticked, {}) : Currency::parse(QString::fromLatin1(expense))}};
      QCOMPARE(f.refusal(e), QStringLiteral("The voucher amount must be greater than zero."));
    }
    QCOMPARE(f.refusal(f.entry({ok})), QString());
  }

  // The doctors' debit account moves from 2021 to 2029 after a day's
  // collection (a cash fee's) or charges (a company fee's) was booked:
  // "&Load Pending" gives that day's fees the account its batch credited
  // for them, whether the batch is by account or grouped by revenue, and
  // whenever the fee was first listed (the day booked again after the move:
  // the account it credits now); a day not booked yet the account as it
  // stands (a receipt charged on another day: where that day's charges
  // credited it); one voucher debits each.
  void debitAccountOfBookedDay_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("listedBefore");
    QTest::addColumn<bool>("bookedAgain");  // the day's batch replaced after the move
    QTest::addColumn<bool>("chargedNextDay");  // both slips charged on the 6th, the 6th booked
    QTest::newRow("by account, listed before the move") << 4 << true << false << false;
    QTest::newRow("by account, listed after the move") << 4 << false << false << false;
    QTest::newRow("grouped by revenue, listed after the move") << 20 << false << false << false;
    QTest::newRow("charges by account, listed after the move") << 1 << false << false << false;
    QTest::newRow("charges grouped by revenue, listed after the move") << 19 << false << false << false;
    QTest::newRow("by account, listed before, booked again after the move") << 4 << true << true << false;
    // The 5th's receipt charged on the 6th: its fee is paid from where the
    // 6th's charges credited it, not from the account linked since.
    QTest::newRow("charges of the next day, listed after the move") << 1 << false << false << true;
  }
  void debitAccountOfBookedDay() {
    QFETCH(int, kind);
    QFETCH(bool, listedBefore);
    QFETCH(bool, bookedAgain);
    QFETCH(bool, chargedNextDay);
    FeesFixture f;
    const bool charges = kind == 1 || kind == 19;
    const QString prefix = charges ? QStringLiteral("CH-MD") : QStringLiteral("OR-MD");
    for (const int d : {5, 6}) {
      const QString ref = prefix + QString::number(d);
      const QVariant amount = db::Params::money(Currency(1000));
      if (charges) {
        f.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCharges (ChargeSlip, LineNo, ChargeDate, IDNum, RevenueID, "
                                     "ItemID, Amount, DiscountAmount, NetAmount, Quantity) VALUES (?, 1, ?, 'IP-1', "
                                     "'MD', '', ?, 0, ?, 1)"),
                      {ref, feeDay(chargedNextDay ? 6 : d), amount, amount});
      } else {
        f.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCashReceipt (ORNo, TransDate, Status, PaymentFor, IDNum, "
                                     "CashAmount, CheckAmount, CardAmount, Amount, UserID) VALUES (?, ?, 'A', 'HOSP', "
                                     "'IP-1', ?, 0, 0, ?, 'CASHIER1')"),
                      {ref, feeDay(d), amount, amount});
        f.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCashReceiptDetail (ORNo, LineNo, RevenueID, ItemID, "
                                     "NetAmount, IDNum) VALUES (?, 1, 'MD', '', ?, 'IP-1')"),
                      {ref, amount});
      }
      f.addHospitalFee(ref, feeDay(d), QStringLiteral("DR-0101"), charges ? QStringLiteral("AR") : QStringLiteral("C"),
                       amount);
    }
    const hospital::upload::UploadDay day5{kind, feeDay(chargedNextDay ? 6 : 5), QStringLiteral("1"),
                                           QStringLiteral("E0002"), true};
    const auto booked = hospital::upload::postUploadDay(f.c(), day5);
    QVERIFY(!booked.batch.isEmpty());
    const int source = charges ? fees::CompanySource : fees::CashSource;
    for (int d : {5, 6}) fees::retrieveFeeDay(f.c(), feeDay(d));
    if (listedBefore) f.pending(source);
    f.c().Execute(QStringLiteral("INSERT INTO ACCTCODE (Code, Description, GLGroup, Mast_Dept, Type, Subsidiary, "
                                 "DefaultDept) SELECT '2029', 'Doctors'' Fees Payable - New', GLGroup, Mast_Dept, Type, "
                                 "0, '' FROM ACCTCODE WHERE Code = '2021'"));
    f.c().Execute(QStringLiteral("UPDATE RevenueCode SET CashAcct = '2029', ChargeInAcct = '2029', ChargeOutAcct = "
                                 "'2029' WHERE RevenueID = 'MD' AND ItemID = ''"));
    if (bookedAgain) QCOMPARE(hospital::upload::postUploadDay(f.c(), day5).batch, booked.batch);
    const QString day5Account = bookedAgain ? QStringLiteral("2029") : QStringLiteral("2021");
    const QString day6Account = chargedNextDay ? QStringLiteral("2021") : QStringLiteral("2029");
    QList<fees::FeeLine> ticked;
    QStringList accounts;
    for (const fees::FeeLine& l : f.pendingOf(source, QStringLiteral("D0001")))
      if (l.receiptNum.startsWith(prefix)) {
        ticked << l;
        accounts << l.receiptNum + u'|' + l.drCode;
      }
    QCOMPARE(accounts,
             QStringList({prefix + QStringLiteral("5|") + day5Account, prefix + QStringLiteral("6|") + day6Account}));
    const auto saved = fees::savePFVoucher(f.c(), f.entry(ticked));
    QCOMPARE(f.rows(QStringLiteral("SELECT Code, Debit AS D_m FROM APDT WHERE Voucher = ? AND Debit <> 0 ORDER BY SeqNo"),
                    {saved.voucher}),
             bookedAgain      ? QStringLiteral("2029|2000.00")
             : chargedNextDay ? QStringLiteral("2021|2000.00")
                              : QStringLiteral("2021|1000.00\n2029|1000.00"));
  }

  // "&Load Pending": each source's fees with the payee, the doctor's account,
  // the hospital's bank rate, house case and hemodialysis marks, and the
  // deductions; the handling value a flag; a doctor without a payee listed
  // without one.
  void loadPending() {
    FeesFixture f;
    for (int d : {13, 14}) fees::retrieveFeeDay(f.c(), feeDay(d));
    QStringList cash;
    for (const fees::FeeLine& l : f.pending(fees::CashSource))
      cash << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                  .arg(l.receiptNum, l.vendorID, l.drCode, l.hemo ? QStringLiteral("HEMO") : QString(),
                       l.isHouseCase ? l.houseCase.format(QStringLiteral("0.00")) : QString(),
                       l.d.bankCharge.format(QStringLiteral("0.00")), l.d.tax.format(QStringLiteral("0.00")),
                       l.d.handling.format(QStringLiteral("0.00")), l.d.net.format(QStringLiteral("0.00")));
    QCOMPARE(cash.join(u'\n'), QStringList({
                       "OR-50103|D0002|2021|||0.00|669.64|50.00|4280.36",
                       "OR-50104||2021|||0.00|150.00|0.00|1350.00",  // a doctor without a payee
                       "OR-50201|D0003|2021||1000.00|0.00|250.00|0.00|2250.00",
                       "OR-50202|D0003|2021|HEMO||0.00|180.00|0.00|1620.00",
                       "OR-50203|D0002|2021|||35.00|129.24|9.65|826.11",
                       "OR-50301|D0001|2021|HEMO||0.00|200.00|20.00|1780.00",
                       "OR-50302|D0003|2021||1500.00|60.00|294.00|0.00|2646.00",
                   }).join(u'\n'));
    QCOMPARE(f.pending(fees::CompanySource).size(), 3);
    QCOMPARE(f.pending(fees::PhicSource).size(), 0);

    // Handling 5 and 0.5 charge 1 %; 0, Null and −1 nothing.
    QStringList handled;
    for (const char* v : {"5", "0.5", "0", "", "-1"}) {
      const QString ref = QStringLiteral("H%1").arg(handled.size());
      f.addHospitalFee(ref, feeDay(9), QStringLiteral("DR-0101"), QStringLiteral("C"),
                       db::Params::money(Currency(1000)), QStringLiteral("P"), qint64(0), qint64(0),
                       *v ? db::Params::money(Currency::parse(QString::fromLatin1(v))) : QVariant());
      handled << QString();
    }
    fees::retrieveFeeDay(f.c(), feeDay(9));
    handled.clear();
    for (const fees::FeeLine& l : f.pending(fees::CashSource))
      if (l.receiptNum.startsWith(u'H')) handled << l.d.handling.format(QStringLiteral("0.00"));
    QCOMPARE(handled, QStringList({"10.00", "10.00", "0.00", "0.00", "0.00"}));
    // With the settings off neither the bank charge nor the handling counts.
    for (const fees::FeeLine& l : f.pending(fees::CashSource, {false, false}))
      QVERIFY(l.d.bankCharge.isZero() && l.d.handling.isZero());

    // Each line names its doctor as the doctors' file does and its account
    // as the chart does, whatever the case the hospital typed the code in; a
    // doctor not on file reads ",".
    f.addHospitalFee(QStringLiteral("N1"), feeDay(8), QStringLiteral("dr-0102"), QStringLiteral("C"),
                     db::Params::money(Currency(700)));
    f.addHospitalFee(QStringLiteral("N2"), feeDay(8), QStringLiteral("DR-0999"), QStringLiteral("C"),
                     db::Params::money(Currency(700)));
    fees::retrieveFeeDay(f.c(), feeDay(8));
    int named = 0;
    for (const fees::FeeLine& l : f.pending(fees::CashSource)) {
      const QString doctor = f.rows(QStringLiteral("SELECT TRIM(COALESCE(LastName, '') || ', ' || COALESCE(FirstName, "
                                                   "'') || ' ' || COALESCE(MiddleName, '')) FROM BUILD_FILE.tbCoDoctor "
                                                   "WHERE DoctorID = ?"),
                                    {l.doctorID});
      QCOMPARE(l.doctor, doctor.isEmpty() ? QStringLiteral(",") : doctor);
      QCOMPARE(l.drTitle, f.rows(QStringLiteral("SELECT Description FROM ACCTCODE WHERE Code = ?"), {l.drCode}));
      named += l.receiptNum.startsWith(u'N') ? 1 : 0;
    }
    QCOMPARE(named, 2);
    QCOMPARE(f.rows(QStringLiteral("SELECT DoctorID FROM BUILD_FILE.tbCoDoctor WHERE DoctorID = 'DR-0102'")),
             QStringLiteral("DR-0102"));
  }
};

ORV_TEST_CLASS(TestFeeRetrieval)
#include "tst_feeRetrieval.moc"
