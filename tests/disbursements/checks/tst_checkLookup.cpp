#include <QtTest>

#include "ChecksSupport.h"
#include "disbursements/checks/data/Checks.h"
#include "TestMain.h"
#include "disbursements/checks/clsSearchCheck.h"

using namespace orv;
using disbursements::clsSearchCheck;

class TestCheckLookup : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void validateTakesOneOrOffersThePickList();
  void listChecks();
  void pickListKeepsTheTypedNumber();
  void demoChecksStandInTheirStates();
};

// One check is taken at once, as stored; a number of two banks goes
// through the pick list, which hands back the chosen check by its key.
void TestCheckLookup::validateTakesOneOrOffersThePickList() {
  test::ChecksFixture f;
  const qint64 single = f.addCheck(QStringLiteral("CV-7"), QStringLiteral("000777"), test::kChecksBDO);
  f.addCheck(QStringLiteral("CV-1"), QStringLiteral("000555"), test::kChecksBDO);
  const qint64 metro = f.addCheck(QStringLiteral("CV-2"), QStringLiteral("000555"), test::kChecksMetro);

  clsSearchCheck one;
  QVERIFY(one.Validate(QStringLiteral("000777")));
  QCOMPARE(one.CheckID, single);
  QCOMPARE(one.CVNo, QStringLiteral("CV-7"));
  QCOMPARE(one.CheckNo, QStringLiteral("000777"));
  QCOMPARE(one.BankID, QStringLiteral("1"));

  test::Seen seen;
  test::pickRowWith(seen, QStringLiteral("METROBANK"));
  clsSearchCheck picked;
  QVERIFY(picked.Validate(QStringLiteral("000555")));
  QCOMPARE(seen.caption, QStringLiteral("Check #000555"));
  QCOMPARE(seen.total, QStringLiteral("2"));
  QCOMPARE(picked.CheckID, metro);
  QCOMPARE(picked.CVNo, QStringLiteral("CV-2"));
  QCOMPARE(picked.BankID, QStringLiteral("2"));
  // Each line shows its amount as money and its date as MM/dd/yyyy.
  QCOMPARE(seen.lines.size(), 2);
  for (const QString& line : seen.lines) {
    const QStringList cells = line.split(u'|');
    QCOMPARE(cells.value(0), QStringLiteral("000555"));
    QCOMPARE(cells.value(4), QStringLiteral("1,500.00"));
    QCOMPARE(cells.value(5), QStringLiteral("03/10/2026"));
  }

  test::Seen cancelled;
  test::plan(cancelled, [](QWidget* w) { test::click(w->findChild<QPushButton*>(QStringLiteral("cmdCancel"))); });
  clsSearchCheck none;
  QVERIFY(!none.Validate(QStringLiteral("000555")));
  QVERIFY(cancelled.shown);
  QVERIFY(none.CVNo.isEmpty());

  // Unknown numbers, apostrophes included, are simply not found.
  for (const char* typed : {"999999", "12'3", ""}) {
    clsSearchCheck missing;
    QVERIFY2(!missing.Validate(QString::fromLatin1(typed)), typed);
  }
  ORV_VERIFY_PROMPTS(f.prompts);
}

// The list of live checks hands back a number; cancelling gives "".
void TestCheckLookup::listChecks() {
  test::ChecksFixture f;
  f.addCheck(QStringLiteral("CV-8"), QStringLiteral("000888"), test::kChecksBDO);
  f.addCheck(QStringLiteral("CV-9"), QStringLiteral("000999"), test::kChecksBDO, true);

  test::Seen seen;
  test::pickRowWith(seen, QStringLiteral("000888"));
  QCOMPARE(clsSearchCheck().ListChecks(), QStringLiteral("000888"));
  QCOMPARE(seen.caption, QStringLiteral("Checks"));
  QVERIFY(!seen.lines.join(u'\n').contains(QStringLiteral("000999")));
  const QStringList line = seen.lines.filter(QStringLiteral("000888")).value(0).split(u'|');
  QCOMPARE(line.mid(3, 3), (QStringList{"O'NEIL TRADING", "1,500.00", "03/10/2026"}));

  test::Seen cancelled;
  test::plan(cancelled, [](QWidget* w) { test::click(w->findChild<QPushButton*>(QStringLiteral("cmdCancel"))); });
  QCOMPARE(clsSearchCheck().ListChecks(), QString());
  QVERIFY(cancelled.shown);
}

// The pick list of a number shared by two checks offers only those two:
// typing another number into its search box changes nothing, so the check
// taken carries the number typed in the window. The hospital's name shows
// in proper case.
void TestCheckLookup::pickListKeepsTheTypedNumber() {
  test::ChecksFixture f;
  f.addCheck(QStringLiteral("CV-7"), QStringLiteral("000777"), test::kChecksBDO);
  f.addCheck(QStringLiteral("CV-1"), QStringLiteral("000555"), test::kChecksBDO);
  f.addCheck(QStringLiteral("CV-2"), QStringLiteral("000555"), test::kChecksMetro);
  f.c().Execute(QStringLiteral("UPDATE SYS SET Company = 'ST. RAPHAEL GENERAL HOSPITAL'"));

  test::Seen seen;
  QString hospital;
  QStringList afterTyping;
  test::plan(seen, [&](QWidget* w) {
    hospital = w->findChild<QLabel*>(QStringLiteral("lblHospital"))->text();
    QLineEdit* box = test::searchBox(w);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("000777"));
    afterTyping = test::gridLines(w);
    QTest::keyClick(box, Qt::Key_Return);
  });
  clsSearchCheck picked;
  QVERIFY(picked.Validate(QStringLiteral("000555")));
  QCOMPARE(afterTyping, seen.lines);
  QCOMPARE(picked.CheckNo, QStringLiteral("000555"));
  QCOMPARE(picked.CVNo, QStringLiteral("CV-1"));
  QCOMPARE(hospital, QStringLiteral("St. Raphael General Hospital"));
  ORV_VERIFY_PROMPTS(f.prompts);
}

ORV_TEST_CLASS(TestCheckLookup)
// The demo's BDO checks, each in the state the demo walk-through names, read
// as the actions read them.
void TestCheckLookup::demoChecksStandInTheirStates() {
  test::ChecksFixture f;
  auto& c = f.c();
  const auto idOf = [&](const char* number) {
    return c.Scalar(QStringLiteral("SELECT CheckID FROM CHECKS WHERE BankID = 1 AND CheckNo = ?"),
                    db::Params{QString::fromLatin1(number)})
        .toLongLong();
  };
  const database::CheckState handed = database::lockCheck(c, idOf("104401"));
  QCOMPARE(handed.transfer, QStringLiteral("A"));
  QCOMPARE(f.text(QStringLiteral("SELECT count(*) FROM CHECKS WHERE CheckNo = '104402' AND Transfer = 'A' "
                                 "AND Date_Transfer IS NOT NULL")),
           QStringLiteral("1"));
  QVERIFY(database::lockCheck(c, idOf("104403")).orDate.isValid());
  QCOMPARE(f.text(QStringLiteral("SELECT Released FROM CHECKS WHERE CheckNo = '104403'")), QStringLiteral("1"));
  QVERIFY(database::lockCheck(c, idOf("104404")).cancelled);
  const database::CheckState old = database::lockCheck(c, idOf("104405"));
  QVERIFY(!old.cancelled && !old.cleared.isValid() && !old.isAdjusted());
  // Seven months before the month's checks: past the six-month mark.
  const auto dateOf = [&](qint64 id) {
    return c.Scalar(QStringLiteral("SELECT ChkDate FROM CHECKS WHERE CheckID = ?"), db::Params{id}).toDate();
  };
  QVERIFY(database::isStaleCheck(dateOf(old.checkID), dateOf(handed.checkID)));
  QCOMPARE(f.text(QStringLiteral("SELECT CVNo || '|' || Period || '|' || Posted FROM CHECKS WHERE BankID = 1 AND "
                                 "CheckNo = '100950'")),
           QStringLiteral("|000000|1"));
}

#include "tst_checkLookup.moc"
