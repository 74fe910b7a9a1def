#include <QtTest>

#include <mutex>
#include <thread>

#include "SaveSupport.h"
#include "TestMain.h"
#include "platform/runtime/AppError.h"

using namespace orv;
using test::SaveFixture;

class TestVoucherRace : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void twoClerksSaveAHundredEach_data();
  void twoClerksSaveAHundredEach();
};

void TestVoucherRace::twoClerksSaveAHundredEach_data() {
  QTest::addColumn<QString>("scheme");
  QTest::addColumn<bool>("printed");
  QTest::newRow("under the month") << "0" << false;
  QTest::newRow("counter, printed numbers") << "1" << true;
}

// Clerk A saves 100 vouchers on the program's connection while clerk B,
// on its own connection in its own thread, saves 100 of the same month:
// under either numbering scheme every internal and printed number is given
// once, with no gap, and no save fails.
void TestVoucherRace::twoClerksSaveAHundredEach() {
  QFETCH(QString, scheme);
  QFETCH(bool, printed);
  constexpr int kEach = 100;
  SaveFixture f;
  auto& c = f.c();
  c.Execute(QStringLiteral("UPDATE SYS SET sw_APVNo = ?"), db::Params{scheme});
  if (printed) {
    f.setParameter("USEPRINTVOUCHER", "Y");
    f.setParameter("PRINTVOUCHERFORMAT", "AP-MM-###");
  }
  app::ResetGlobalVariables();
  test::clearDemoVouchers(c);

  std::mutex m;
  QStringList failures;
  auto clerk = [&](db::Connection& own, int first) {
    payables::VoucherEntry e = test::medicines(own);
    for (int i = 0; i < kEach; ++i) {
      // A different amount each time, on the first line and the payables line.
      e.lines[0].debit = Currency(first + i);
      e.amount = e.payablesCredit = Currency(first + i + 110);
      try {
        payables::saveVoucher(own, e);
      } catch (const payables::VoucherRefusal& r) {
        std::lock_guard<std::mutex> lock(m);
        failures << r.text;
      } catch (const AppError& err) {
        std::lock_guard<std::mutex> lock(m);
        failures << err.description();
      }
    }
  };
  std::thread other([&] {
    auto b = f.db.openAnother();
    clerk(*b, 5000);
  });
  clerk(c, 100);
  other.join();
  QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));

  const auto numbers = c.OpenRecordset(
      QStringLiteral("SELECT count(*), count(DISTINCT a.Voucher), min(a.Voucher), max(a.Voucher), "
                     "count(DISTINCT p.PrintVoucher), min(p.PrintVoucher), max(p.PrintVoucher) "
                     "FROM AP a LEFT JOIN AP2 p ON p.Voucher = a.Voucher"));
  QCOMPARE(numbers.Value(0).toInt(), 2 * kEach);
  QCOMPARE(numbers.Value(1).toInt(), 2 * kEach);
  QCOMPARE(numbers.Value(3).toLongLong() - numbers.Value(2).toLongLong() + 1, qint64(2 * kEach));
  QCOMPARE(numbers.Value(4).toInt(), 2 * kEach);
  if (printed) {
    QCOMPARE(numbers.Text(5), QStringLiteral("AP-03-001"));
    QCOMPARE(numbers.Text(6), QStringLiteral("AP-03-200"));
  }
  // Every voucher was written whole.
  QCOMPARE(c.Scalar(QStringLiteral("SELECT count(DISTINCT Voucher) FROM APDT")).toInt(), 2 * kEach);
}

ORV_TEST_CLASS(TestVoucherRace)
#include "tst_voucherRace.moc"
