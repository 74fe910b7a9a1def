// Readers' fees: marking the settled patients' fees, listing them with the
// reader's tax, the VAT column, and the readers'-fee voucher's save.
#include <QtTest>
#include <thread>

#include "FeesFixture.h"
#include "LockWait.h"
#include "TestMain.h"
#include "VoucherRows.h"
#include "hospital/fees/ReadersFeeSave.h"
#include "hospital/fees/data/FeesData.h"
#include "hospital/upload/UploadPosting.h"

using namespace orv;
using test::feeDay;
using test::FeesFixture;

namespace {

QStringList pendingFees(FeesFixture& f) {
  QStringList out;
  for (const fees::ReaderFeeLine& l : fees::loadPendingReadersFees(f.c()))
    out << QStringLiteral("%1|%2|%3|%4").arg(l.refNum, l.readerID, l.fee.format(QStringLiteral("0.00")),
                                            l.tax.format(QStringLiteral("0.00")));
  return out;
}

qint64 seqOf(FeesFixture& f, const char* ref) {
  return f.c().Scalar(QStringLiteral("SELECT SeqNo FROM tbDailyReadersFee WHERE RefNum = ?"),
                      {QString::fromLatin1(ref)}).toLongLong();
}

// A fee as the window lists it: its number and its reading.
fees::ReaderFeeLine listed(FeesFixture& f, qint64 seqNo) {
  const auto rs = f.c().OpenRecordset(QStringLiteral("SELECT IDNum, COALESCE(ItemID, ''), ReaderID, RefNum, ReadersFee "
                                                     "FROM tbDailyReadersFee WHERE SeqNo = ?"),
                                      {seqNo});
  fees::ReaderFeeLine l;
  l.seqNo = seqNo;
  if (rs.Eof()) return l;
  l.idNum = rs.Text(0).trimmed();
  l.itemID = rs.Text(1).trimmed();
  l.readerID = rs.Text(2).trimmed();
  l.refNum = rs.Text(3).trimmed();
  l.fee = Currency::fromVariant(rs.Value(4), true);
  return l;
}

fees::ReadersFeeEntry rfEntry(FeesFixture& f, const QList<qint64>& checked) {
  fees::ReadersFeeEntry e;
  e.reportDate = feeDay(14);
  for (qint64 s : checked) e.checked << listed(f, s);
  e.userCode = QStringLiteral("E0002");
  e.payableAccount = QStringLiteral("2022");
  e.taxAccount = fees::feeAccountsOf(f.c()).tax;
  return e;
}

QString rfRefusal(db::Connection& c, const fees::ReadersFeeEntry& e, QString* saved = nullptr) {
  return test::saveAnswer([&] { return fees::saveReadersFeeVoucher(c, e); }, saved);
}

// What a procedure call refused; "" when it ran.
QString callRefusal(db::Connection& c, const char* procedure, const QVariantList& args) {
  try {
    c.Call(QString::fromLatin1(procedure), args);
  } catch (const AppError& err) {
    return err.description();
  }
  return QString();
}

// A called-up voucher as the window saves it again, every fee on it checked.
fees::ReadersFeeEntry resaveEntry(FeesFixture& f, const QString& voucher) {
  const auto loaded = fees::loadReadersFeeVoucherEntry(f.c(), voucher);
  auto e = rfEntry(f, {});
  static_cast<fees::FeeVoucherKeys&>(e) = loaded->entry;
  e.userCode = QStringLiteral("E0002");
  e.checked = loaded->lines;
  return e;
}

// One X-ray read on `day`: RAD / XR-HAND at 15 % of its 2,000.00 charge,
// read by DR-0101 (RF-7101), the patient settled in cash.
void oneReadingDay(FeesFixture& f, const QDate& day) {
  f.c().Execute(QStringLiteral("INSERT INTO RevenueCode (RevenueID, ItemID, ChargeInAcct, ChargeOutAcct, Dept, "
                               "RFAmountPercent) VALUES ('RAD', 'XR-HAND', '4040', '4040', 'RAD', 150000)"));
  f.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCharges (ChargeSlip, LineNo, ChargeDate, IDNum, RevenueID, "
                               "ItemID, NetAmount) VALUES ('CS-7101', 1, ?, 'OP-25001', 'RAD', 'XR-HAND', ?)"),
                {day, db::Params::money(Currency(2000))});
  f.c().Execute(QStringLiteral("INSERT INTO BILLING.tbReadersFee (IDNum, ResultDate, ReaderID, Patient, RefNum, "
                               "RevenueID, ItemID, IsCash) VALUES ('OP-25001', ?, 'DR-0101', 'ABAD, CORA L.', "
                               "'RF-7101', 'RAD', 'XR-HAND', 1)"),
                {day});
}

// The readers' fees day put to the book as the window does it: retrieved
// first (extract) or from what was retrieved before.
hospital::upload::UploadDay readersDay(const QDate& day, bool extract) {
  hospital::upload::UploadDay u;
  u.kind = 21;
  u.date = day;
  u.mode = QStringLiteral("1");
  u.user = QStringLiteral("E0002");
  u.extract = extract;
  return u;
}

QString postRefusal(db::Connection& c, const QDate& day, bool extract) {
  try {
    hospital::upload::postUploadDay(c, readersDay(day, extract));
  } catch (const hospital::upload::UploadRefusal& r) {
    return r.text;
  }
  return QString();
}

// The rows of a reading in the list, and whether a day's list is what its
// live batch credits to the payable (2022).
QString readingRows(FeesFixture& f, const char* ref) {
  return f.rows(QStringLiteral("SELECT ReadersFee AS F_m, COALESCE(Voucher, '') FROM tbDailyReadersFee WHERE RefNum = ? "
                               "ORDER BY SeqNo"),
                {QString::fromLatin1(ref)});
}
QString listAndBatch(FeesFixture& f, const QDate& day) {
  return f.rows(QStringLiteral("SELECT (SELECT SUM(ReadersFee) FROM tbDailyReadersFee WHERE ResultDate = ?) AS L_m, "
                               "(SELECT SUM(d.Credit) - SUM(d.Debit) FROM JVDT d JOIN JV h ON h.Batch = d.Batch WHERE "
                               "h.BatchType = '21' AND h.BatchDate = ? AND h.Cancelled = 0 AND d.Code = '2022') AS B_m"),
                {day, day});
}

}  // namespace

class TestReadersFees : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    ORV_REQUIRE_ENGINE();
    test::registerFeesDemo();
  }

  // Nothing listed before the marking (the demo's voucher holds the one fee
  // marked); the patients settled in cash, by PHIC or by the hospital are
  // marked, the unsettled one is not; marking again changes nothing. The tax is the reader's rate, half-even to the
  // centavo.
  void markAndLoad() {
    FeesFixture f;
    QCOMPARE(pendingFees(f), QStringList());
    QCOMPARE(fees::markReadersFees(f.c()), 4);
    const QStringList marked = {"RF-7001|DR-0101|350.00|35.00", "RF-7002|DR-0103|800.00|80.00",
                                "RF-7003|DR-0101|1500.00|150.00", "RF-7004|DR-0102|250.00|37.50"};
    QCOMPARE(pendingFees(f), marked);
    fees::markReadersFees(f.c());
    QCOMPARE(pendingFees(f), marked);
    // Half-way at the third decimal: 0.25 at 15 % is 0.0375 → 0.04.
    QCOMPARE(database::readersFeeTax(Currency::parse(QStringLiteral("0.25")), Currency(15).raw()),
             Currency::parse(QStringLiteral("0.04")));
    QCOMPARE(database::readersFeeTax(Currency::parse(QStringLiteral("0.05")), Currency(10).raw()),
             Currency::parse(QStringLiteral("0.00")));  // 0.005: to the even cent
  }

  void vatColumn_data() {
    QTest::addColumn<QString>("fee");
    QTest::addColumn<int>("rate");
    QTest::addColumn<QString>("vat");
    QTest::newRow("112 at 12") << "112.00" << 12 << "12.0000";
    QTest::newRow("100 at 12") << "100.00" << 12 << "10.7143";
    QTest::newRow("no rate") << "100.00" << 0 << "0.0000";
  }
  void vatColumn() {
    QFETCH(QString, fee);
    QFETCH(int, rate);
    QFETCH(QString, vat);
    QCOMPARE(fees::readersFeeVat(Currency::parse(fee), Currency(rate)).format(QStringLiteral("0.0000")), vat);
  }

  // Three fees of one reader: G − T, the journal, the kind; called up, one
  // fee taken off: released, the amounts rebuilt, the number kept.
  void saveAndResave() {
    FeesFixture f;
    fees::markReadersFees(f.c());
    // The first reader's two fees and one more of the same payee.
    f.c().Execute(QStringLiteral("UPDATE tbDailyReadersFee SET ReaderID = 'DR-0101' WHERE RefNum = 'RF-7002'"));
    const auto saved = fees::saveReadersFeeVoucher(
        f.c(), rfEntry(f, {seqOf(f, "RF-7001"), seqOf(f, "RF-7003"), seqOf(f, "RF-7002")}));
    QCOMPARE(f.rows(QStringLiteral("SELECT VendorID, Particular, Amount AS A_m, Acct FROM AP WHERE Voucher = ?"),
                    {saved.voucher}),
             QStringLiteral("D0001|READERS FEES|2385.00|2022"));
    QCOMPARE(f.rows(QStringLiteral("SELECT SeqNo, Code, Debit AS D_m, Credit AS C_m FROM APDT WHERE Voucher = ? "
                                   "ORDER BY SeqNo"),
                    {saved.voucher}),
             QStringLiteral("1|2022|2650.00|0.00\n2|2034|0.00|265.00\n3|2022|0.00|2385.00"));
    QCOMPARE(f.rows(QStringLiteral("SELECT VoucherType FROM PFVoucher WHERE PFVoucher = ?"), {saved.voucher}),
             QStringLiteral("RF"));
    QVERIFY(!f.rows(QStringLiteral("SELECT PrintVoucher FROM AP2 WHERE Voucher = ?"), {saved.voucher}).isEmpty());

    auto loaded = fees::loadReadersFeeVoucherEntry(f.c(), saved.voucher);
    QVERIFY(loaded);
    QCOMPARE(loaded->lines.size(), 3);
    auto e = loaded->entry;
    e.payableAccount = QStringLiteral("2022");
    e.taxAccount = QStringLiteral("2034");
    e.userCode = QStringLiteral("E0002");
    e.released = {seqOf(f, "RF-7002")};
    e.checked = {listed(f, seqOf(f, "RF-7001"))};
    QCOMPARE(fees::saveReadersFeeVoucher(f.c(), e).voucher, saved.voucher);
    QCOMPARE(f.rows(QStringLiteral("SELECT Amount AS A_m FROM AP WHERE Voucher = ?"), {saved.voucher}),
             QStringLiteral("1665.00"));  // 350 + 1,500 − 35 − 150
    QCOMPARE(f.rows(QStringLiteral("SELECT COALESCE(Voucher, '') FROM tbDailyReadersFee WHERE RefNum = 'RF-7002'")),
             QString());
  }

  // A fee computed again after the list was loaded: the hospital raises the
  // exam's charge and the day is put to the book again, the reading keeping
  // its number. The list's save is refused, writing nothing; from the list
  // loaded again the voucher pays the fee as it now stands.
  void refusesAFeeTheUploadChanged() {
    FeesFixture f;
    const QDate day = feeDay(16);
    oneReadingDay(f, day);
    const auto putToTheBook = [&] { hospital::upload::postUploadDay(f.c(), readersDay(day, true)); };
    putToTheBook();
    fees::markReadersFees(f.c());
    auto e = rfEntry(f, {});
    e.reportDate = day;
    for (const fees::ReaderFeeLine& l : fees::loadPendingReadersFees(f.c()))
      if (l.refNum == QLatin1String("RF-7101")) e.checked << l;
    QCOMPARE(e.checked.size(), 1);
    QCOMPARE(e.checked.first().fee, Currency(300));
    f.c().Execute(QStringLiteral("UPDATE BILLING.tbCharges SET NetAmount = ? WHERE ChargeSlip = 'CS-7101'"),
                  {db::Params::money(Currency(4000))});
    putToTheBook();
    QCOMPARE(f.rows(QStringLiteral("SELECT SeqNo, ReadersFee AS F_m FROM tbDailyReadersFee WHERE RefNum = 'RF-7101'")),
             QStringLiteral("%1|600.00").arg(e.checked.first().seqNo));
    const QString before = test::voucherRows(f.c()).join(u'\n');
    QCOMPARE(rfRefusal(f.c(), e),
             QStringLiteral("The fee of RF-7101 changed since the list was loaded: load the pending fees again."));
    QCOMPARE(test::voucherRows(f.c()).join(u'\n'), before);
    QCOMPARE(f.rows(QStringLiteral("SELECT COALESCE(Voucher, '') FROM tbDailyReadersFee WHERE RefNum = 'RF-7101'")),
             QString());

    e.checked.clear();
    for (const fees::ReaderFeeLine& l : fees::loadPendingReadersFees(f.c()))
      if (l.refNum == QLatin1String("RF-7101")) e.checked << l;
    const auto saved = fees::saveReadersFeeVoucher(f.c(), e);
    QCOMPARE(f.rows(QStringLiteral("SELECT SeqNo, Code, Debit AS D_m, Credit AS C_m FROM APDT WHERE Voucher = ? "
                                   "ORDER BY SeqNo"),
                    {saved.voucher}),
             QStringLiteral("1|2022|600.00|0.00\n2|2034|0.00|60.00\n3|2022|0.00|540.00"));
    QCOMPARE(f.rows(QStringLiteral("SELECT Tax AS T_m FROM tbDailyReadersFee WHERE RefNum = 'RF-7101'")),
             QStringLiteral("60.00"));
  }

  // The upload changes a pending fee while a save is taking it: the save,
  // having read the fee before the upload committed, waits for the fee's lock
  // and finds another amount there. It is refused as a fee changed since the
  // list was loaded, writing nothing, and so is the same list saved again.
  void feeChangedWhileSaving() {
    FeesFixture f;
    if (!f.c().isPostgres()) QSKIP("PostgreSQL only: SQLite's write transaction runs alone");
    fees::markReadersFees(f.c());
    const auto e = rfEntry(f, {seqOf(f, "RF-7001")});
    const QString before = test::voucherRows(f.c()).join(u'\n');
    auto clerk = f.db.openAnother();
    auto upload = f.db.openAnother();
    upload->BeginTrans();
    upload->Execute(QStringLiteral("UPDATE tbDailyReadersFee SET ReadersFee = ? WHERE RefNum = 'RF-7001'"),
                    {db::Params::money(Currency(400))});
    QString answer;
    std::thread save([&] { answer = rfRefusal(*clerk, e); });
    const bool waited = test::waitUntilBlocked(f.db);
    upload->CommitTrans();
    save.join();
    QVERIFY(waited);
    const QString changed = database::feeChangedRefusal(QStringLiteral("RF-7001"));
    QCOMPARE(answer, changed);
    QCOMPARE(test::voucherRows(f.c()).join(u'\n'), before);
    QCOMPARE(f.rows(QStringLiteral("SELECT COALESCE(Voucher, '') FROM tbDailyReadersFee WHERE RefNum = 'RF-7001'")),
             QString());
    QCOMPARE(rfRefusal(*clerk, e), changed);
    QCOMPARE(test::voucherRows(f.c()).join(u'\n'), before);
  }

  // A day's fees put to the book while a clerk saves one of them: the two
  // take turns. The save held open, the posting waits and then books the
  // fee as paid; the posting held open (the hospital having raised the
  // exam's charge), the save waits and then finds the fee computed anew. A
  // day retrieved before the save is refused at its posting until it is
  // retrieved again. Every way the reading is in the list once and the list
  // is what the day's batch books.
  void saveWhileItsDayIsPosted_data() {
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("after");  // the reading's rows: fee and voucher ("V" the saved one)
    QTest::addColumn<QString>("booked");  // the day's list and its batch's payable
    QTest::newRow("save held, posting waits") << "save first" << "300.00|V" << "300.00|300.00";
    QTest::newRow("posting held, save waits") << "post first" << "600.00|" << "600.00|600.00";
    QTest::newRow("retrieved, saved, then posted") << "retrieved" << "300.00|V" << "300.00|300.00";
  }
  void saveWhileItsDayIsPosted() {
    QFETCH(QString, order);
    QFETCH(QString, after);
    QFETCH(QString, booked);
    FeesFixture f;
    const bool race = order != QLatin1String("retrieved");
    if (race && !f.c().isPostgres()) QSKIP("PostgreSQL only: SQLite's write transaction runs alone");
    const QDate day = feeDay(16);
    oneReadingDay(f, day);
    hospital::upload::postUploadDay(f.c(), readersDay(day, true));
    fees::markReadersFees(f.c());
    auto e = rfEntry(f, {seqOf(f, "RF-7101")});
    e.reportDate = day;
    auto clerk = f.db.openAnother();
    auto upload = f.db.openAnother();
    QString saved, refused;
    if (order == QLatin1String("save first")) {
      clerk->BeginTrans();
      saved = fees::saveReadersFeeVoucher(*clerk, e).voucher;
      std::thread post([&] { refused = postRefusal(*upload, day, true); });
      const bool waited = test::waitUntilBlocked(f.db);
      clerk->CommitTrans();
      post.join();
      QVERIFY(waited);
      QCOMPARE(refused, QString());
    } else if (order == QLatin1String("post first")) {
      f.c().Execute(QStringLiteral("UPDATE BILLING.tbCharges SET NetAmount = ? WHERE ChargeSlip = 'CS-7101'"),
                    {db::Params::money(Currency(4000))});
      upload->BeginTrans();
      hospital::upload::postUploadDay(*upload, readersDay(day, true));
      std::thread save([&] { refused = rfRefusal(*clerk, e, &saved); });
      const bool waited = test::waitUntilBlocked(f.db);
      upload->CommitTrans();
      save.join();
      QVERIFY(waited);
      QCOMPARE(refused, database::feeChangedRefusal(QStringLiteral("RF-7101")));
    } else {
      hospital::upload::extractUploadDay(*upload, 21, day, QStringLiteral("1"), QStringLiteral("E0002"));
      saved = fees::saveReadersFeeVoucher(*clerk, e).voucher;
      const QString before = listAndBatch(f, day);
      QCOMPARE(postRefusal(*upload, day, false),
               QStringLiteral("The readers' fees of %1 were put on or taken off a voucher since the day was "
                              "retrieved. Retrieve it again.")
                   .arg(day.toString(QStringLiteral("d MMM yyyy"))));
      QCOMPARE(listAndBatch(f, day), before);
      QCOMPARE(postRefusal(*upload, day, true), QString());
    }
    QCOMPARE(readingRows(f, "RF-7101"), QString(after).replace(u'V', saved));
    QCOMPARE(listAndBatch(f, day), booked);
  }

  // "&Retrieve Transactions" marks a settled patient's fee while the
  // reading's day is put to the book again (which rewrites the day's pending
  // fees): held open first, either one makes the other wait, and the mark
  // stays on the fee the day's batch books, whichever commits first.
  void markWhileItsDayIsPosted_data() {
    QTest::addColumn<bool>("markFirst");
    QTest::newRow("mark held, posting waits") << true;
    QTest::newRow("posting held, mark waits") << false;
  }
  void markWhileItsDayIsPosted() {
    QFETCH(bool, markFirst);
    FeesFixture f;
    if (!f.c().isPostgres()) QSKIP("PostgreSQL only: SQLite's write transaction runs alone");
    const QDate day = feeDay(16);
    oneReadingDay(f, day);
    hospital::upload::postUploadDay(f.c(), readersDay(day, true));
    auto clerk = f.db.openAnother();
    auto upload = f.db.openAnother();
    QString refused;
    int marked = -1;
    if (markFirst) {
      clerk->BeginTrans();
      marked = fees::markReadersFees(*clerk);
      std::thread post([&] { refused = postRefusal(*upload, day, true); });
      const bool waited = test::waitUntilBlocked(f.db);
      clerk->CommitTrans();
      post.join();
      QVERIFY(waited);
    } else {
      upload->BeginTrans();
      hospital::upload::postUploadDay(*upload, readersDay(day, true));
      std::thread mark([&] {
        try {
          marked = fees::markReadersFees(*clerk);
        } catch (const AppError& err) {
          refused = err.description();
        }
      });
      const bool waited = test::waitUntilBlocked(f.db);
      upload->CommitTrans();
      mark.join();
      QVERIFY(waited);
    }
    QCOMPARE(refused, QString());
    QVERIFY(marked > 0);
    QCOMPARE(f.rows(QStringLiteral("SELECT ReadersFee AS F_m, ForPayment FROM tbDailyReadersFee WHERE RefNum = 'RF-7101'")),
             QStringLiteral("300.00|1"));
    QCOMPARE(listAndBatch(f, day), QStringLiteral("300.00|300.00"));
    QCOMPARE(pendingFees(f).filter(QStringLiteral("RF-7101")).size(), 1);
  }

  // Refusals write nothing: none checked, two payees, a reader without a
  // payee, another kind of voucher, a date before a fee's reading (saved
  // or saved again); a fee already on another voucher.
  void refusals() {
    FeesFixture f;
    fees::markReadersFees(f.c());
    const QString before = test::voucherRows(f.c()).join(u'\n');
    QCOMPARE(rfRefusal(f.c(), rfEntry(f, {})), QStringLiteral("Please tick the readers' fees to put on the voucher."));
    QCOMPARE(rfRefusal(f.c(), rfEntry(f, {seqOf(f, "RF-7001"), seqOf(f, "RF-7002")})),
             QStringLiteral("One payee per voucher."));
    f.c().Execute(QStringLiteral("DELETE FROM VENDDOCTOR WHERE DoctorID = 'DR-0102'"));
    QCOMPARE(rfRefusal(f.c(), rfEntry(f, {seqOf(f, "RF-7004")})),
             QStringLiteral("Doctor DR-0102 is not linked to a payee."));
    auto other = rfEntry(f, {seqOf(f, "RF-7001")});
    other.voucher = QStringLiteral("2026030004");
    QCOMPARE(rfRefusal(f.c(), other), QStringLiteral("Voucher 2026030004 is not a readers' fee voucher."));
    // A voucher dated before a fee's reading would pay it before its day's
    // batch owes it.
    const QDate read = f.c().Scalar(QStringLiteral("SELECT ResultDate FROM tbDailyReadersFee WHERE RefNum = 'RF-7001'")).toDate();
    const QString readLater = QStringLiteral("Readers' fee RF-7001 was read on %1: date the voucher on that day or later.")
                                  .arg(read.toString(QStringLiteral("MM/dd/yyyy")));
    auto early = rfEntry(f, {seqOf(f, "RF-7001")});
    early.reportDate = read.addDays(-1);
    QCOMPARE(rfRefusal(f.c(), early), readLater);
    // A voucher of nothing or less (a fee the hospital's reversals took
    // below nothing) pays no one.
    const QVariant fee = f.c().Scalar(QStringLiteral("SELECT ReadersFee FROM tbDailyReadersFee WHERE RefNum = 'RF-7001'"));
    for (const char* lowered : {"-9.59", "0"}) {
      f.c().Execute(QStringLiteral("UPDATE tbDailyReadersFee SET ReadersFee = ? WHERE RefNum = 'RF-7001'"),
                    {db::Params::money(Currency::parse(QString::fromLatin1(lowered)))});
      QCOMPARE(rfRefusal(f.c(), rfEntry(f, {seqOf(f, "RF-7001")})),
               QStringLiteral("The voucher amount must be greater than zero."));
    }
    f.c().Execute(QStringLiteral("UPDATE tbDailyReadersFee SET ReadersFee = ? WHERE RefNum = 'RF-7001'"), {fee});
    QCOMPARE(test::voucherRows(f.c()).join(u'\n'), before);
    // Two clerks take one fee: the second save is refused, naming the fee
    // and where it went.
    auto clerk2 = f.db.openAnother();
    const auto first = fees::saveReadersFeeVoucher(f.c(), rfEntry(f, {seqOf(f, "RF-7001")}));
    QVERIFY(!first.voucher.isEmpty());
    // Nor may the voucher be dated back before a fee it holds.
    auto back = resaveEntry(f, first.voucher);
    back.reportDate = read.addDays(-1);
    QCOMPARE(rfRefusal(f.c(), back), readLater);
    QCOMPARE(rfRefusal(*clerk2, rfEntry(f, {seqOf(f, "RF-7001")})),
             QStringLiteral("Readers' fee RF-7001 is already on voucher %1.").arg(first.voucher));
  }

  // A save releases only the fees of the voucher it saves: another
  // voucher's fee, listed as taken off, is refused and stays where it is.
  void releasesOnlyItsOwnFees() {
    FeesFixture f;
    fees::markReadersFees(f.c());
    const qint64 f1 = seqOf(f, "RF-7001"), f3 = seqOf(f, "RF-7003");
    const QString v1 = fees::saveReadersFeeVoucher(f.c(), rfEntry(f, {f1})).voucher;
    const QString v2 = fees::saveReadersFeeVoucher(f.c(), rfEntry(f, {f3})).voucher;
    test::markVoucher(f.c(), QStringLiteral("paid"), v1);
    const QString before = test::voucherRows(f.c()).join(u'\n');
    auto resave = resaveEntry(f, v2);
    resave.released = {f1};
    auto fresh = rfEntry(f, {seqOf(f, "RF-7004")});
    fresh.released = {f1};
    for (const auto& e : {resave, fresh})
      QCOMPARE(rfRefusal(f.c(), e), QStringLiteral("Readers' fee RF-7001 is not on this voucher."));
    QCOMPARE(test::voucherRows(f.c()).join(u'\n'), before);
    QCOMPARE(f.rows(QStringLiteral("SELECT Voucher FROM tbDailyReadersFee WHERE SeqNo = ?"), {f1}), v1);
  }

  // The assignment procedure refuses what the professional fees' refuses:
  // a release from a voucher paid, posted or in a closed month; a voucher
  // of another kind, a payables voucher that is no fee voucher, and one
  // paid, posted, cancelled or in a closed month. Nothing is written.
  void procedureRefusals() {
    FeesFixture f;
    fees::markReadersFees(f.c());
    const qint64 f1 = seqOf(f, "RF-7001"), f3 = seqOf(f, "RF-7003");
    const QString v1 = fees::saveReadersFeeVoucher(f.c(), rfEntry(f, {f1})).voucher;
    const QString paid = QStringLiteral("Voucher %1 is already paid.").arg(v1),
                  posted = QStringLiteral("Voucher %1 was already posted.").arg(v1),
                  closed = QStringLiteral("This report month is already closed. Please use current date.");
    struct Case {
      const char* marks;
      qint64 fee;
      QString voucher;  // empty: a release
      QString refusal;
    };
    const QList<Case> cases = {
        {"paid", f1, {}, paid},
        {"posted", f1, {}, posted},
        {"closed", f1, {}, closed},
        {"paid", f3, v1, paid},
        {"posted", f3, v1, posted},
        {"closed", f3, v1, closed},
        {"cancelled", f3, v1, QStringLiteral("Voucher %1 was cancelled.").arg(v1)},
        {"", f3, test::kOpen, QStringLiteral("Voucher %1 is not a readers' fee voucher.").arg(test::kOpen)},
        {"", f3, QStringLiteral("2026030004"), QStringLiteral("Voucher 2026030004 is not a readers' fee voucher.")},
    };
    for (const Case& k : cases) {
      f.c().BeginTrans();
      test::markVoucher(f.c(), QString::fromLatin1(k.marks), v1);
      const QString refusal =
          callRefusal(f.c(), "sp_Update_RFVoucherDetails", {k.fee, k.voucher.isEmpty() ? QVariant() : k.voucher});
      f.c().RollbackTrans();
      QCOMPARE(refusal, k.refusal);
    }
    QCOMPARE(f.rows(QStringLiteral("SELECT SeqNo, COALESCE(Voucher, '') FROM tbDailyReadersFee WHERE SeqNo IN (?, ?) "
                                   "ORDER BY SeqNo"),
                    {f1, f3}),
             QStringLiteral("%1|%2\n%3|").arg(f1).arg(v1).arg(f3));
    // A cancelled voucher's fee is free to go.
    test::markVoucher(f.c(), QStringLiteral("cancelled"), v1);
    QCOMPARE(callRefusal(f.c(), "sp_Update_RFVoucherDetails", {f1, QVariant()}), QString());
  }

  // The upload numbers a day's pending readings anew: a list loaded before
  // names RF-7001 by a number that now holds RF-7003 (RF-7001 moved to
  // another number, or gone). Saving the list's fee is refused and writes
  // nothing; under its lock the assignment refuses it too.
  void listedFeeRenumbered_data() { test::movedOrRemovedRows(); }
  void listedFeeRenumbered() {
    QFETCH(bool, moved);
    FeesFixture f;
    fees::markReadersFees(f.c());
    fees::ReaderFeeLine fee;
    for (const fees::ReaderFeeLine& l : fees::loadPendingReadersFees(f.c()))
      if (l.refNum.trimmed() == QLatin1String("RF-7001")) fee = l;
    QVERIFY(fee.seqNo != 0);
    const qint64 other = seqOf(f, "RF-7003");
    if (moved)
      f.c().Execute(QStringLiteral("UPDATE tbDailyReadersFee SET SeqNo = 99999 WHERE SeqNo = ?"), {fee.seqNo});
    else
      f.c().Execute(QStringLiteral("DELETE FROM tbDailyReadersFee WHERE SeqNo = ?"), {fee.seqNo});
    f.c().Execute(QStringLiteral("UPDATE tbDailyReadersFee SET SeqNo = ? WHERE SeqNo = ?"), {fee.seqNo, other});
    const QString before = test::voucherRows(f.c()).join(u'\n');
    fees::ReadersFeeEntry e = rfEntry(f, {});
    e.checked = {fee};
    const QString refusal =
        QStringLiteral("Readers' fee RF-7001 is no longer where the list shows it: load the pending fees again.");
    QCOMPARE(rfRefusal(f.c(), e), refusal);
    QCOMPARE(test::voucherRows(f.c()).join(u'\n'), before);
    const QString v = fees::saveReadersFeeVoucher(f.c(), rfEntry(f, {seqOf(f, "RF-7004")})).voucher;
    QCOMPARE(callRefusal(f.c(), "sp_Update_RFVoucherDetails",
                         {fee.seqNo, v, fee.idNum, fee.itemID, fee.readerID, fee.refNum}),
             refusal);
    QCOMPARE(f.rows(QStringLiteral("SELECT COALESCE(Voucher, '') FROM tbDailyReadersFee WHERE SeqNo = ?"), {fee.seqNo}),
             QString());
  }

  // Two clerks at once, each on its own connection and thread: one saves
  // the called-up voucher again with a pending fee added, the other a new
  // voucher with the same fee. Every round exactly one of them takes it; the
  // other is told where it went, and every voucher's amount is its fees'.
  void oneFeeTwoClerks() {
    FeesFixture f;
    fees::markReadersFees(f.c());
    const int rounds = f.c().isPostgres() ? 40 : 5;
    for (int i = 0; i < rounds; ++i)
      f.c().Execute(QStringLiteral("INSERT INTO tbDailyReadersFee (SeqNo, IDNum, ResultDate, ReaderID, Patient, RefNum, "
                                   "ReadersFee, SC_PWD, VatRate, Tax, ForPayment) VALUES (?, 'IP-9', ?, 'DR-0101', "
                                   "'PATIENT', ?, ?, '', 0, 0, 1)"),
                    {9001 + i, feeDay(14), QStringLiteral("RF-%1").arg(9001 + i), db::Params::money(Currency(100 + i))});
    const QString v1 = fees::saveReadersFeeVoucher(f.c(), rfEntry(f, {seqOf(f, "RF-7001")})).voucher;
    auto other = f.db.openAnother();
    for (int i = 0; i < rounds; ++i) {
      auto resave = resaveEntry(f, v1);
      resave.checked << listed(f, 9001 + i);
      const auto fresh = rfEntry(f, {9001 + i});
      QString saved;
      const auto [a, b] = test::atOnce([&] { return rfRefusal(*other, resave); },
                                       [&] { return rfRefusal(f.c(), fresh, &saved); });
      const QString winner = a.isEmpty() ? v1 : saved;
      QVERIFY2(a.isEmpty() != b.isEmpty(), qPrintable(a + u'/' + b));
      QCOMPARE(a.isEmpty() ? b : a,
               QStringLiteral("Readers' fee RF-%1 is already on voucher %2.").arg(9001 + i).arg(winner));
      QCOMPARE(f.rows(QStringLiteral("SELECT Voucher FROM tbDailyReadersFee WHERE SeqNo = ?"), {9001 + i}), winner);
    }
    // Each readers'-fee voucher's gross (its first line) is its fees'.
    QCOMPARE(f.rows(QStringLiteral("SELECT d.Voucher FROM APDT d JOIN PFVoucher p ON p.PFVoucher = d.Voucher AND "
                                   "p.VoucherType = 'RF' WHERE d.SeqNo = 1 AND d.Debit <> (SELECT SUM(r.ReadersFee) "
                                   "FROM tbDailyReadersFee r WHERE r.Voucher = d.Voucher)")),
             QString());
  }
};

ORV_TEST_CLASS(TestReadersFees)
#include "tst_readersFees.moc"
