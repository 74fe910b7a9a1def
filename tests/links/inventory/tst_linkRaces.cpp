// Two users saving links at once: each on a connection of its own, the
// second in a thread of its own, held up by the first one's lock.
#include <QtTest>
#include <thread>

#include "LinksFixture.h"
#include "LockWait.h"
#include "TestMain.h"
#include "links/inventory/ClassificationLink.h"

using namespace orv;
using test::LinksFixture;

namespace {

// The first user writes inside a transaction and holds it until the second
// user's save, in its own thread, waits for the lock; then commits. Answers
// what each was refused.
QPair<QString, QString> holdThenRace(LinksFixture& f, const std::function<void(db::Connection&)>& first,
                                     const std::function<void(db::Connection&)>& second) {
  QString firstRefused, secondRefused;
  {
    db::Transaction t(f.c());
    firstRefused = test::refusalOf([&] { first(f.c()); });
    std::thread other([&] {
      auto b = f.db.openAnother();
      secondRefused = test::refusalOf([&] { second(*b); });
    });
    const bool waited = test::waitUntilBlocked(f.db);
    t.commit();
    other.join();
    if (!waited) return {QStringLiteral("the second save never waited"), secondRefused};
  }
  return {firstRefused, secondRefused};
}

}  // namespace

class TestLinkRaces : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }

  // One link loaded by two users and saved by both: the later save is
  // refused and the first one's payee stays.
  void oneLinkByTwoUsers() {
    LinksFixture f;
    const qint64 loaded = f.c().Scalar(QStringLiteral("SELECT RowVersion FROM VENDSUPPLIER WHERE SupplierID = 'SUP-0001'")).toLongLong();
    const auto result = holdThenRace(
        f, [&](db::Connection& c) { c.Call(QStringLiteral("sp_Update_Vend_Supplier"), {"SUP-0001", "S0005", loaded}); },
        [&](db::Connection& c) { c.Call(QStringLiteral("sp_Update_Vend_Supplier"), {"SUP-0001", "S0006", loaded}); });
    QCOMPARE(result.first, QString());
    QCOMPARE(result.second, test::kLinkChanged);
    QCOMPARE(f.row(QStringLiteral("SELECT VendorID, RowVersion FROM VENDSUPPLIER WHERE SupplierID = 'SUP-0001'")),
             QStringLiteral("S0005|%1").arg(loaded + 1));
  }

  // The same new link added by two users (no link row when both loaded):
  // one is added, the other refused; the classification's accounts too.
  void oneNewLinkByTwoUsers() {
    LinksFixture f;
    const auto suppliers = holdThenRace(
        f, [](db::Connection& c) { c.Call(QStringLiteral("sp_Update_Vend_Supplier"), {"SUP-0005", "S0005", 0}); },
        [](db::Connection& c) { c.Call(QStringLiteral("sp_Update_Vend_Supplier"), {"SUP-0005", "S0006", 0}); });
    QCOMPARE(suppliers.first + u'|' + suppliers.second, u'|' + test::kLinkChanged);
    QCOMPARE(f.row(QStringLiteral("SELECT VendorID, RowVersion FROM VENDSUPPLIER WHERE SupplierID = 'SUP-0005'")),
             QStringLiteral("S0005|1"));
    const auto classes = holdThenRace(
        f,
        [](db::Connection& c) {
          links::saveClassificationLink(c, {QStringLiteral("LIN"), QStringLiteral("LINEN"), QStringLiteral("1054"), {}, {}, {}, 0});
        },
        [](db::Connection& c) {
          links::saveClassificationLink(c, {QStringLiteral("LIN"), QStringLiteral("OTHER"), QStringLiteral("1051"), {}, {}, {}, 0});
        });
    QCOMPARE(classes.first + u'|' + classes.second, u'|' + test::kLinkChanged);
    QCOMPARE(f.row(QStringLiteral("SELECT ClassDesc, PurchaseCode FROM tbinvclass_Link WHERE ClassID = 'LIN'")),
             QStringLiteral("LINEN|1054"));
  }

  // A purchase voucher records a pair's purchase account while the matrix
  // saves the pair: after the voucher the window's save is refused; before
  // it, the voucher keeps the window's other accounts. No column is lost.
  void matrixAgainstPurchaseVoucher() {
    LinksFixture f;
    const auto pair = [&] {
      return f.row(QStringLiteral("SELECT PurchaseCode, RetailCode, CostCode FROM tbInvClassLocation_Link "
                                  "WHERE LocationID = 'RAD' AND ItemClassificationID = 'XRF'"));
    };
    const auto voucher = [](db::Connection& c) {
      c.Call(QStringLiteral("sp_Insert_InvClassLocation"), {"RAD", "XRF", "1050", QVariant(), QVariant()});
    };
    const auto window = [](db::Connection& c) {
      c.Call(QStringLiteral("sp_Insert_InvClassLocation"), {"RAD", "XRF", "1053", "4080", "", "5030", 1});
    };
    const auto voucherFirst = holdThenRace(f, voucher, window);
    QCOMPARE(voucherFirst.first + u'|' + voucherFirst.second, u'|' + test::kLinkChanged);
    QCOMPARE(pair(), QStringLiteral("1050|4040|5040"));

    const auto windowFirst = holdThenRace(
        f, [](db::Connection& c) { c.Call(QStringLiteral("sp_Insert_InvClassLocation"), {"RAD", "XRF", "1053", "4080", "", "5030", 2}); },
        [](db::Connection& c) {
          c.Call(QStringLiteral("sp_Insert_InvClassLocation"), {"RAD", "XRF", "1052", QVariant(), QVariant()});
        });
    QCOMPARE(windowFirst.first + u'|' + windowFirst.second, QStringLiteral("|"));
    QCOMPARE(pair(), QStringLiteral("1052|4080|5030"));
  }

  // The supplier window links a supplier while a purchase voucher's
  // hand-over finds it without a payee (and would make one): whichever
  // comes second leaves the first one's link as it is.
  void supplierWindowAgainstHandOver() {
    LinksFixture f;
    const auto payees = [&] { return f.c().Scalar(QStringLiteral("SELECT COUNT(*) FROM VEND")).toInt(); };
    const int before = payees();
    const auto link = [&] {
      return f.c().Scalar(QStringLiteral("SELECT VendorID FROM VENDSUPPLIER WHERE SupplierID = 'SUP-0005'")).toString();
    };
    const auto handOver = [](db::Connection& c) { c.Call(QStringLiteral("sp_Check_VendSupplier"), {"SUP-0005"}); };
    const auto window = [](db::Connection& c) {
      c.Call(QStringLiteral("sp_Update_Vend_Supplier"), {"SUP-0005", "S0005", 0});
    };
    const auto handOverFirst = holdThenRace(f, handOver, window);
    QCOMPARE(handOverFirst.first + u'|' + handOverFirst.second, u'|' + test::kLinkChanged);
    QCOMPARE(payees(), before + 1);
    const QString made = link();
    QVERIFY(made != QLatin1String("S0005") && !made.isEmpty());

    f.c().Execute(QStringLiteral("DELETE FROM VENDSUPPLIER WHERE SupplierID = 'SUP-0005'"));
    const auto windowFirst = holdThenRace(f, window, handOver);
    QCOMPARE(windowFirst.first + u'|' + windowFirst.second, QStringLiteral("|"));
    QCOMPARE(link(), QStringLiteral("S0005"));
    QCOMPARE(payees(), before + 1);
  }
};

ORV_TEST_CLASS(TestLinkRaces)
#include "tst_linkRaces.moc"
