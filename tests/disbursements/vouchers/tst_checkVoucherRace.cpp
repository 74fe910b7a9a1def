#include <QtTest>

#include <mutex>
#include <thread>

#include "CheckVoucherSupport.h"
#include "LockWait.h"
#include "TestMain.h"
#include "platform/runtime/AppError.h"

using namespace orv;
using test::CheckVoucherFixture;
using disbursements::CheckVoucherEntry;
using disbursements::CheckVoucherRefusal;

namespace {

// A direct-expense voucher of `amount` on bank 1 (no payables paid).
CheckVoucherEntry cvRaceExpense(int amount, const QString& checkNo) {
  CheckVoucherEntry e = test::payment(QString(), checkNo);
  e.payments.clear();
  e.wtax.clear();
  e.amount = e.checkAmount = Currency(amount);
  e.lines = {{QStringLiteral("6150"), QStringLiteral("ADM"), QStringLiteral("Security services"), Currency(amount), {}},
             {test::kBDOAccount, QString(), QStringLiteral("BDO"), {}, Currency(amount)}};
  return e;
}

// A voucher paying the given vouchers 100.00 each.
CheckVoucherEntry cvRacePaying(const QStringList& vouchers, const QString& checkNo) {
  CheckVoucherEntry e = cvRaceExpense(100 * int(vouchers.size()), checkNo);
  e.lines.removeFirst();
  for (const QString& v : vouchers) {
    e.payments << disbursements::CheckVoucherPayment{v, Currency(100), QStringLiteral("2010")};
    e.lines.prepend({QStringLiteral("2010"), QString(), v, Currency(100), {}});
  }
  return e;
}

QString cvRaceOutcome(db::Connection& c, const CheckVoucherEntry& e) {
  try {
    disbursements::saveCheckVoucher(c, e);
    return QStringLiteral("saved");
  } catch (const CheckVoucherRefusal& r) {
    return r.text;
  } catch (const AppError& err) {
    return QStringLiteral("error: ") + err.description();
  }
}

}  // namespace

class TestCheckVoucherRace : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void twoClerksNeverShareNumbers();
  void secondSaveWaitsThenIsJudged_data();
  void secondSaveWaitsThenIsJudged();
};

// Two clerks each save 100 new vouchers at once, each taking the bank's next
// check number as the form proposes it: no CV, printed or check number is
// given twice; a proposal another clerk used meanwhile is refused and
// proposed again.
void TestCheckVoucherRace::twoClerksNeverShareNumbers() {
  constexpr int kEach = 100;
  CheckVoucherFixture f;
  f.setParameter("USEPRINTCVNO", "Y");
  f.setParameter("PRINTCVNOFORMAT", "CV-MM-###");
  const QStringList before = test::queryRows(f.c(), {"SELECT CVNo FROM CDB"});
  std::mutex m;
  QStringList failures;
  auto clerk = [&](db::Connection& own, int first) {
    for (int i = 0; i < kEach; ++i) {
      for (int attempt = 0;; ++attempt) {
        const double counter = own.Scalar(QStringLiteral("SELECT CheckNo FROM BANK WHERE BankID = 1")).toDouble();
        const QString proposal = disbursements::GetNextCheckNo(own, 1, qint64(counter), QStringLiteral("000000"));
        const QString outcome = cvRaceOutcome(own, cvRaceExpense(first + i, proposal));
        if (outcome == QLatin1String("saved")) break;
        if (!outcome.startsWith(QLatin1String("Check Number ")) || attempt > 1000) {
          std::lock_guard<std::mutex> lock(m);
          failures << outcome;
          break;
        }
      }
    }
  };
  std::thread other([&] {
    auto b = f.db.openAnother();
    clerk(*b, 5000);
  });
  clerk(f.c(), 100);
  other.join();
  QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
  // The clerks' vouchers: those on file now that were not before.
  QSet<QString> cvs, printed, checks;
  int saved = 0;
  for (const QString& row : test::queryRows(f.c(), {"SELECT d.CVNo, b.PrintCVNo, k.CheckNo FROM CDB d JOIN CDB2 b "
                                                    "ON b.CVNo = d.CVNo JOIN CHECKS k ON k.CVNo = d.CVNo"})) {
    const QStringList v = row.split(u'|');
    if (before.contains(v[0])) continue;
    ++saved;
    cvs << v[0];
    printed << v[1];
    checks << v[2];
  }
  QCOMPARE(saved, 2 * kEach);
  QCOMPARE(cvs.size(), 2 * kEach);
  QCOMPARE(printed.size(), 2 * kEach);
  QCOMPARE(checks.size(), 2 * kEach);
  QCOMPARE(f.c().Scalar(QStringLiteral("SELECT CheckNo FROM BANK WHERE BankID = 1")).toInt(), 104521 + 2 * kEach);
}

void TestCheckVoucherRace::secondSaveWaitsThenIsJudged_data() {
  QTest::addColumn<QString>("first");   // what the first clerk does, holding its transaction
  QTest::addColumn<QString>("second");  // the second clerk's save
  QTest::addColumn<QString>("outcome");
  QTest::newRow("one voucher overpaid") << "pay V1" << "pay V1" << "Voucher «V1» would be overpaid by 50.00.";
  QTest::newRow("opposite orders") << "pay V2 V3" << "pay V3 V2" << "saved";
  QTest::newRow("posted meanwhile") << "post" << "edit" << "can no longer change: Posted.";
  QTest::newRow("cancelled meanwhile") << "cancel" << "edit" << "can no longer change: Cancelled.";
  QTest::newRow("edited meanwhile") << "edit" << "edit" << "This voucher was changed by another user. Close it and open it again.";
  QTest::newRow("month closed meanwhile") << "close" << "edit" << "The CD book is closed for March 2026 (202603).";
}

// The first clerk's work is still open when the second saves: the second
// waits for it, then is judged on what the first committed.
void TestCheckVoucherRace::secondSaveWaitsThenIsJudged() {
  QFETCH(QString, first);
  QFETCH(QString, second);
  QFETCH(QString, outcome);
  CheckVoucherFixture f;
  auto& c = f.c();
  f.addPayable(QStringLiteral("V1"), Currency(150));
  f.addPayable(QStringLiteral("V2"), Currency(500));
  f.addPayable(QStringLiteral("V3"), Currency(500));
  // The voucher both edit, saved before.
  const auto stored = disbursements::saveCheckVoucher(c, cvRacePaying({QStringLiteral("V2")}, QStringLiteral("104521")));
  const CheckVoucherEntry loaded = disbursements::loadCheckVoucher(c, stored.cvNo)->entry;
  auto work = [&](db::Connection& own, const QString& what, const QString& check) -> QString {
    if (what == QLatin1String("edit")) return cvRaceOutcome(own, loaded);
    if (what == QLatin1String("post"))
      return QString::number(own.Execute(QStringLiteral("UPDATE CDB SET Posted = 1, RowVersion = RowVersion + 1 "
                                                        "WHERE CVNo = ?"), db::Params{stored.cvNo}));
    if (what == QLatin1String("cancel"))
      return QString::number(own.Execute(QStringLiteral("UPDATE CDB SET Cancelled = 1, RowVersion = RowVersion + 1 "
                                                        "WHERE CVNo = ?"), db::Params{stored.cvNo}));
    if (what == QLatin1String("close")) {
      own.Execute(QStringLiteral("SELECT CVNo FROM SYS WHERE SysID = 1") +
                  (own.isPostgres() ? QStringLiteral(" FOR UPDATE") : QString()));
      return QString::number(own.Execute(QStringLiteral("INSERT INTO GL (Period, BatchType, SeqNo, Code, Description, "
                                                        "Debit, Credit) VALUES ('202603', 'CD', 0, '', 'MONTH CLOSED', 0, 0)")));
    }
    return cvRaceOutcome(own, cvRacePaying(what.mid(4).split(u' '), check));
  };
  db::Transaction held(c);
  const QString firstOutcome = work(c, first, QStringLiteral("104522"));
  QString secondOutcome;
  std::thread other([&] {
    auto b = f.db.openAnother();
    secondOutcome = work(*b, second, QStringLiteral("104523"));
  });
  QVERIFY(test::waitUntilBlocked(f.db));
  held.commit();
  other.join();
  QVERIFY2(!firstOutcome.startsWith(QLatin1String("error")) && !firstOutcome.startsWith(QLatin1String("Voucher")),
           qPrintable(firstOutcome));
  QVERIFY2(secondOutcome.contains(outcome), qPrintable(secondOutcome));
}

ORV_TEST_CLASS(TestCheckVoucherRace)
#include "tst_checkVoucherRace.moc"
