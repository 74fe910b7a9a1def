// Two users saving links at once: each on a connection of its own, the
// second in a thread of its own, held up by the first one's lock.
#include <QtTest>
#include <thread>

#include "HospitalLinksFixture.h"
#include "LockWait.h"
#include "TestMain.h"
#include "hospital/links/PayrollLinks.h"
#include "hospital/links/RevenueLinks.h"

using namespace orv;
using test::HospitalLinksFixture;
using test::refusalOf;

namespace {

// The first user writes inside a transaction and holds it until the second
// user's save, in its own thread, waits for the lock; then commits. Answers
// what each was refused.
QPair<QString, QString> hospitalHoldThenRace(HospitalLinksFixture& f, const std::function<void(db::Connection&)>& first,
                                             const std::function<void(db::Connection&)>& second) {
  QString firstRefused, secondRefused;
  db::Transaction t(f.c());
  firstRefused = refusalOf([&] { first(f.c()); });
  std::thread other([&] {
    auto b = f.db.openAnother();
    secondRefused = refusalOf([&] { second(*b); });
  });
  const bool waited = test::waitUntilBlocked(f.db);
  t.commit();
  other.join();
  if (!waited) return {QStringLiteral("the second save never waited"), secondRefused};
  return {firstRefused, secondRefused};
}

hospital::RevenueLink raceLink(const char* in, const char* dept) {
  hospital::RevenueLink l;
  l.revenueID = QStringLiteral("LB");
  l.inpatient = l.outpatient = l.cash = QString::fromLatin1(in);
  l.dept = QString::fromLatin1(dept);
  return l;
}

}  // namespace

class TestHospitalLinkRaces : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }

  // Two users save one code's links: the later save stands whole, never a
  // mix of the two, and the code keeps one row.
  void oneCodeByTwoUsers() {
    HospitalLinksFixture f;
    const auto r = hospitalHoldThenRace(
        f, [](db::Connection& c) { hospital::saveRevenueCodeLink(c, raceLink("4030", "LAB")); },
        [](db::Connection& c) { hospital::saveRevenueCodeLink(c, raceLink("4590", "ADM")); });
    QCOMPARE(r.first + u'|' + r.second, QStringLiteral("|"));
    QCOMPARE(f.rows(QStringLiteral("SELECT ChargeInAcct, ChargeOutAcct, CashAcct, Dept FROM RevenueCode "
                                   "WHERE RevenueID = 'LB' AND ItemID = ''")),
             QStringLiteral("4590|4590|4590|ADM"));
  }

  // Two users add payable names: one code added by both is the first one's,
  // the second is told; different codes are both kept.
  void payableNamesByTwoUsers() {
    HospitalLinksFixture f;
    const auto add = [](const char* code, const char* name) {
      return [=](db::Connection& c) {
        hospital::PayableNameChanges ch;
        ch.added << hospital::PayableName{QString::fromLatin1(code), QString::fromLatin1(name)};
        hospital::savePayableNames(c, ch);
      };
    };
    const auto same = hospitalHoldThenRace(f, add("GSIS", "FIRST"), add("gsis", "SECOND"));
    QCOMPARE(same.first + u'|' + same.second, QStringLiteral("|Payable name code gsis is already used."));
    QCOMPARE(f.row(QStringLiteral("SELECT PPDescription FROM payroll_payableName WHERE PPNameCode = 'GSIS'")),
             QStringLiteral("FIRST"));
    // Different codes: on PostgreSQL the second need not wait at all.
    QString firstRefused, secondRefused;
    {
      db::Transaction t(f.c());
      firstRefused = refusalOf([&] { add("UNION", "EMPLOYEES' UNION")(f.c()); });
      std::thread other([&] {
        auto b = f.db.openAnother();
        secondRefused = refusalOf([&] { add("MUTUAL", "MUTUAL AID")(*b); });
      });
      t.commit();
      other.join();
    }
    QCOMPARE(firstRefused + u'|' + secondRefused, QStringLiteral("|"));
    QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM payroll_payableName")), 9);
  }

  // An account deleted from the chart while a link to it is saved: the
  // delete that waits finds the account used; the save that waits is
  // refused and writes nothing.
  void chartDeleteAgainstLinkSave() {
    HospitalLinksFixture f;
    f.c().Execute(QStringLiteral("INSERT INTO ACCTCODE (Code, Description, Mast_Dept, Type, Subsidiary) "
                                 "VALUES ('4099', 'RACE INCOME', '', 'IN', 0)"));
    const auto removeUnlessUsed = [](db::Connection& c) {
      if (!c.Call(QStringLiteral("sp_VerifyAcct"), {QStringLiteral("4099")}).Eof())
        throw AppError(errInUse, QStringLiteral("test"), QStringLiteral("in use"));
      c.Execute(QStringLiteral("DELETE FROM ACCTCODE WHERE Code = '4099'"));
    };
    const auto link = [](db::Connection& c) { hospital::saveRevenueCodeLink(c, raceLink("4099", "LAB")); };
    const auto saveFirst = hospitalHoldThenRace(f, link, removeUnlessUsed);
    QCOMPARE(saveFirst.first + u'|' + saveFirst.second, QStringLiteral("|in use"));
    QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM ACCTCODE WHERE Code = '4099'")), 1);

    hospital::saveRevenueCodeLink(f.c(), raceLink("4030", "LAB"));
    const auto deleteFirst = hospitalHoldThenRace(f, removeUnlessUsed, link);
    QCOMPARE(deleteFirst.first + u'|' + deleteFirst.second, QStringLiteral("|Account 4099 is no longer on file."));
    QCOMPARE(f.row(QStringLiteral("SELECT ChargeInAcct FROM RevenueCode WHERE RevenueID = 'LB' AND ItemID = ''")),
             QStringLiteral("4030"));
  }
};

ORV_TEST_CLASS(TestHospitalLinkRaces)
#include "tst_linkRaces.moc"
