// Two clerks saving supplier vouchers at once: each on a connection of its
// own, the second in a thread of its own.
#include <QtTest>
#include <mutex>
#include <thread>

#include "LockWait.h"
#include "SaveRefusal.h"
#include "PurchasesFixture.h"
#include "TestMain.h"
#include "app/modNumbering.h"
#include "payables/VoucherSave.h"
#include "platform/runtime/Clock.h"

using namespace orv;
using db::Params;

namespace {

// A voucher built from receipts as the form hands it to the save: 100.00 of
// medicines payable to the supplier, with no documents to stamp.
payables::VoucherEntry raceEntry(const QString& vendor = QStringLiteral("S0001"), Currency amount = Currency(100)) {
  payables::VoucherEntry e;
  e.voucherDate = QDate(2026, 3, 10);
  e.vendorID = vendor;
  e.payee = QStringLiteral("SUPPLIER");
  e.amount = amount;
  e.terms = 3;
  e.userCode = QStringLiteral("E0002");
  e.account = QStringLiteral("2010");
  e.fromRR = true;
  e.department = QStringLiteral("PHA");
  e.lines = {{QStringLiteral("1050"), QStringLiteral("PHA"), QStringLiteral("Purchases"), amount, {}, 1},
             {e.account, QString(), QStringLiteral("Payable"), {}, amount, 2}};
  return e;
}

// The voucher as the form hands it back after reopening it.
payables::VoucherEntry raceEdit(const payables::LoadedVoucher& loaded) {
  payables::VoucherEntry e = raceEntry();
  e.voucher = loaded.entry.voucher;
  e.rowVersion = loaded.entry.rowVersion;
  e.printed = loaded.entry.printed;
  e.year = loaded.entry.year;
  e.month = loaded.entry.month;
  e.series = loaded.entry.series;
  e.transDate = loaded.entry.transDate;
  e.particular = loaded.entry.particular;
  return e;
}

}  // namespace

class TestSupplierVoucherRaces : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void cleanup() { app::sw_APVNo = QStringLiteral("0"); }

  // 2 × 50 new vouchers from two clerks under each numbering scheme: every
  // save goes through, no two share a number, and the counters end on the
  // highest number drawn.
  void newVouchersNeverShareNumbers_data() {
    QTest::addColumn<QString>("scheme");
    QTest::newRow("by period") << QStringLiteral("0");
    QTest::newRow("running") << QStringLiteral("1");
  }
  void newVouchersNeverShareNumbers() {
    QFETCH(QString, scheme);
    constexpr int kEach = 50;
    test::PurchasesDemo f;
    app::sw_APVNo = scheme;
    const int before = f.c().Scalar(QStringLiteral("SELECT COUNT(*) FROM AP")).toInt();
    const int printed = f.c().Scalar(QStringLiteral("SELECT COUNT(DISTINCT Voucher) FROM AP2")).toInt();
    std::mutex m;
    QStringList refusals, numbers;
    auto clerk = [&](db::Connection& own) {
      for (int i = 0; i < kEach; ++i) {
        QString number;
        const QString refusal = test::saveRefusal([&] { number = payables::saveVoucher(own, raceEntry()).voucher; });
        std::lock_guard<std::mutex> lock(m);
        if (!refusal.isEmpty()) refusals << refusal;
        else numbers << number;
      }
    };
    std::thread other([&] {
      auto b = f.db.openAnother();
      clerk(*b);
    });
    clerk(f.c());
    other.join();
    QVERIFY2(refusals.isEmpty(), qPrintable(refusals.join(u'\n')));
    QCOMPARE(QSet<QString>(numbers.begin(), numbers.end()).size(), 2 * kEach);
    QCOMPARE(f.c().Scalar(QStringLiteral("SELECT COUNT(*) FROM AP")).toInt(), before + 2 * kEach);
    qint64 highest = 0;
    for (const QString& n : numbers) highest = std::max(highest, n.toLongLong());
    QCOMPARE(f.c().Scalar(QStringLiteral("SELECT Voucher FROM SYS")).toString().toLongLong(), highest);
    if (scheme == QLatin1String("0"))
      QCOMPARE(f.c().Scalar(QStringLiteral("SELECT APVoucher FROM PERIODS WHERE Period = '202603'")).toLongLong(),
               highest);
    // Every voucher holds its own journal and AP2 row.
    QCOMPARE(f.c().Scalar(QStringLiteral("SELECT COUNT(DISTINCT Voucher) FROM AP2")).toInt(), printed + 2 * kEach);
  }

  // Two vouchers of the supplier apply all that is left of one advance at
  // once: one goes through, the other is refused by the advance's check and
  // leaves nothing written.
  void oneAdvanceAppliedTwice() {
    test::PurchasesDemo f;
    const QString cv = QStringLiteral("000002");  // CV-0002: 15,000.00, nothing applied yet
    const Currency left(15000);
    auto entry = [&] {
      payables::VoucherEntry e = raceEntry(QStringLiteral("S0001"), Currency(20000));
      e.amount = Currency(20000) - left;
      e.lines = {{QStringLiteral("1050"), QStringLiteral("PHA"), QStringLiteral("Purchases"), Currency(20000), {}, 1},
                 {QStringLiteral("1040"), QString(), QStringLiteral("Advances"), {}, left, 2},
                 {e.account, QString(), QStringLiteral("Payable"), {}, e.amount, 3}};
      app::clsDocumentAmount a;
      a.CVNo = cv;
      a.Amount = left;
      e.advances = QList<app::clsDocumentAmount>{a};
      return e;
    };
    const int before = f.c().Scalar(QStringLiteral("SELECT COUNT(*) FROM AP")).toInt();
    QString first, second;
    std::thread other([&] {
      auto b = f.db.openAnother();
      second = test::saveRefusal([&] { payables::saveVoucher(*b, entry()); });
    });
    first = test::saveRefusal([&] { payables::saveVoucher(f.c(), entry()); });
    other.join();
    QVERIFY2(first.isEmpty() != second.isEmpty(), qPrintable(first + u'|' + second));
    QCOMPARE(f.c().Scalar(QStringLiteral("SELECT COUNT(*) FROM AP")).toInt(), before + 1);
    QCOMPARE(Currency::fromVariant(
                 f.c().Scalar(QStringLiteral("SELECT SUM(Amount) FROM ADVANCES WHERE CVNo = ?"), Params{cv}), true),
             left);
  }

  // A check voucher pays the voucher while a clerk has it open: the
  // clerk's save waits for the payment, then is refused as paid and
  // changes nothing.
  void editedWhileACheckVoucherPaysIt() {
    test::PurchasesDemo f;
    const QString voucher = payables::saveVoucher(f.c(), raceEntry()).voucher;
    const auto loaded = payables::loadVoucher(f.c(), voucher);
    QVERIFY(loaded);
    payables::VoucherEntry edited = raceEdit(*loaded);
    edited.particular = QStringLiteral("changed by the clerk");

    f.c().Execute(QStringLiteral("INSERT INTO CDB (CVNo, CVDate, VendorID, Cancelled, Posted) "
                                 "VALUES ('CV-RACE', ?, 'S0001', 0, 0)"),
                  Params{QDate(2026, 3, 12)});
    f.c().BeginTrans();
    f.c().Call(QStringLiteral("sp_Insert_APCDB"), {voucher, QStringLiteral("CV-RACE"),
                                                   QVariant::fromValue(Currency(100)), QStringLiteral("2010")});
    QString refusal;
    std::thread clerk([&] {
      auto b = f.db.openAnother();
      refusal = test::saveRefusal([&] { payables::saveVoucher(*b, edited); });
    });
    QVERIFY(test::waitUntilBlocked(f.db));
    f.c().CommitTrans();
    clerk.join();
    QVERIFY2(refusal == QLatin1String("Check has been prepared for the AP Voucher Number. You can no longer edit it.") ||
                 refusal == QLatin1String("This voucher was changed by another user. Load it again to see the changes."),
             qPrintable(refusal));
    QCOMPARE(f.c().Scalar(QStringLiteral("SELECT Particular FROM AP WHERE Voucher = ?"), Params{voucher}).toString(),
             loaded->entry.particular);
  }

  // Two clerks save the same loaded voucher: the first wins, the second is
  // told it changed meanwhile.
  void twoEditsOfOneVoucher() {
    test::PurchasesDemo f;
    const QString voucher = payables::saveVoucher(f.c(), raceEntry()).voucher;
    const auto loaded = payables::loadVoucher(f.c(), voucher);
    QVERIFY(loaded);
    payables::VoucherEntry mine = raceEdit(*loaded), theirs = raceEdit(*loaded);
    mine.particular = QStringLiteral("mine");
    theirs.particular = QStringLiteral("theirs");
    QString first, second;
    std::thread other([&] {
      auto b = f.db.openAnother();
      second = test::saveRefusal([&] { payables::saveVoucher(*b, theirs); });
    });
    first = test::saveRefusal([&] { payables::saveVoucher(f.c(), mine); });
    other.join();
    const QString changed = QStringLiteral("This voucher was changed by another user. Load it again to see the changes.");
    QVERIFY2((first.isEmpty() && second == changed) || (second.isEmpty() && first == changed),
             qPrintable(first + u'|' + second));
    const QString kept =
        f.c().Scalar(QStringLiteral("SELECT Particular FROM AP WHERE Voucher = ?"), Params{voucher}).toString();
    QCOMPARE(kept, first.isEmpty() ? QStringLiteral("mine") : QStringLiteral("theirs"));
  }
};

ORV_TEST_CLASS(TestSupplierVoucherRaces)
#include "tst_supplierVoucherRaces.moc"
