// Two users saving links at once: each on a connection of its own, the
// second in a thread of its own, held up by the first one's lock.
#include <QComboBox>
#include <QTabWidget>
#include <QtTest>
#include <atomic>
#include <thread>

#include "HospitalLinksFixture.h"
#include "LockWait.h"
#include "TestMain.h"
#include "hospital/links/CodeLinks.h"
#include "hospital/links/PayrollLinks.h"
#include "hospital/links/RevenueLinks.h"

using namespace orv;
using namespace orv::test;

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

// Another user who saves in a transaction of their own, on a connection of
// their own in a thread of their own, and holds it until this user's save
// in a window waits for it; then commits.
class OtherUser {
 public:
  OtherUser(TestDatabase& db, std::function<void(db::Connection&)> save) {
    thread_ = std::thread([this, &db, save = std::move(save)] {
      try {
        auto other = db.openAnother();
        other->BeginTrans();
        save(*other);
        holding_ = true;
        waited_ = waitUntilBlocked(db);
        other->CommitTrans();
      } catch (const AppError& e) {
        failure_ = e.description();
        holding_ = true;
      }
    });
  }
  ~OtherUser() {
    if (thread_.joinable()) thread_.join();
  }
  // True once their save is done and held (or failed).
  bool holding() const { return holding_; }
  // After they committed: "" when this user's save waited for them and
  // theirs went through, else what went wrong.
  QString finish() {
    thread_.join();
    if (!failure_.isEmpty()) return failure_;
    return waited_ ? QString() : QStringLiteral("this user's save never waited");
  }

 private:
  std::thread thread_;
  std::atomic<bool> holding_ = false;
  std::atomic<bool> waited_ = false;
  QString failure_;
};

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

  // Two users save one link (a code's own, an item's, a payroll code's),
  // each having opened it before either saved: the first save stands whole,
  // the second waits for it and is refused, never a mix of the two.
  void oneLinkByTwoUsers_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");
    QTest::newRow("code") << 0
                          << "SELECT ChargeInAcct, ChargeOutAcct, CashAcct, Dept, COUNT(*) FROM RevenueCode "
                             "WHERE RevenueID = 'LB' AND ItemID = '' GROUP BY ChargeInAcct, ChargeOutAcct, CashAcct, Dept"
                          << "4590|4590|4590|ADM|1";
    QTest::newRow("item") << 1
                          << "SELECT ChargeInAcct, ChargeOutAcct, CashAcct, Dept, COUNT(*) FROM RevenueCode "
                             "WHERE RevenueID = 'LB' AND ItemID = 'LB001' GROUP BY ChargeInAcct, ChargeOutAcct, CashAcct, Dept"
                          << "4590|4590|4590|ADM|1";
    QTest::newRow("payroll code") << 2
                                  << "SELECT aCode, Subsidiary, DefaultDept, COUNT(*) FROM Payroll_Codes_Link "
                                     "WHERE ppCode = 'UNIF' GROUP BY aCode, Subsidiary, DefaultDept"
                                  << "2032|0||1";
  }
  void oneLinkByTwoUsers() {
    QFETCH(int, kind);
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    HospitalLinksFixture f;
    const auto save = [kind](const char* account, const char* dept) {
      return [=](db::Connection& c) {
        if (kind == 2) {
          hospital::savePayrollCodeLinks(
              c, {opened(c, hospital::PayrollCodeLink{QStringLiteral("UNIF"), QStringLiteral("UNIFORM DEDUCTION"),
                                                      QString::fromLatin1(account), QString(), *dept ? 2 : 0,
                                                      QString::fromLatin1(dept), QString()})});
          return;
        }
        hospital::RevenueLink l = raceLink(account, dept);
        if (kind == 1) {
          l.itemID = QStringLiteral("LB001");
          hospital::saveRevenueItemLink(c, opened(c, l));
        } else {
          hospital::saveRevenueCodeLink(c, opened(c, l));
        }
      };
    };
    const auto r = kind == 2 ? hospitalHoldThenRace(f, save("2032", ""), save("6010", "ER"))
                             : hospitalHoldThenRace(f, save("4590", "ADM"), save("4030", "LAB"));
    QCOMPARE(r.first + u'|' + r.second, QStringLiteral("|This record was changed by another user."));
    QCOMPARE(f.rows(stored), expected);
  }

  // Two users save the same two payroll codes' links, listed in opposite
  // orders, the first user's save having taken its first code when the
  // second's starts: the second waits, never a deadlock, then is refused
  // when the first changed what it loaded, or goes through when not.
  void twoCodesSavedInOppositeOrders_data() {
    QTest::addColumn<bool>("firstChanges");
    QTest::newRow("first changes them") << true;
    QTest::newRow("first writes them as they were") << false;
  }
  void twoCodesSavedInOppositeOrders() {
    QFETCH(bool, firstChanges);
    HospitalLinksFixture f;
    const QString reload = QStringLiteral("Close the window and open it again to see the changes.");
    const auto link = [](const char* code, const char* account, const database::LoadedRecords& loaded) {
      return hospital::PayrollCodeLink{QString::fromLatin1(code), QString(), QString::fromLatin1(account), QString(),
                                       0, QString(), QString(), loaded.of({QString::fromLatin1(code)})};
    };
    const database::LoadedRecords loadedByA = hospital::payrollCodeLinks(f.c(), reload);
    QString firstRefused, secondRefused;
    std::atomic<bool> secondLoaded = false;
    {
      db::Transaction t(f.c());
      // The first user's save has taken its first code.
      loadedByA.of({QStringLiteral("SSS")}).requireUnchanged(f.c(), "savePayrollCodeLinks");
      std::thread other([&] {
        auto b = f.db.openAnother();
        const database::LoadedRecords loadedByB = hospital::payrollCodeLinks(*b, reload);
        secondLoaded = true;
        secondRefused = refusalOf([&] {
          hospital::savePayrollCodeLinks(*b, {link("WTAX", "2032", loadedByB), link("SSS", "2035", loadedByB)});
        });
      });
      const bool waited = test::waitUntilBlocked(f.db);
      firstRefused = refusalOf([&] {
        hospital::savePayrollCodeLinks(f.c(), {link("SSS", firstChanges ? "2032" : "2035", loadedByA),
                                               link("WTAX", firstChanges ? "2035" : "2032", loadedByA)});
      });
      t.commit();
      other.join();
      QVERIFY(secondLoaded);
      QVERIFY2(waited, "the second save never waited");
    }
    QCOMPARE(firstRefused, QString());
    QCOMPARE(secondRefused, firstChanges ? QStringLiteral("This record was changed by another user. ") + reload : QString());
    QCOMPARE(f.rows(QStringLiteral("SELECT ppCode, aCode FROM Payroll_Codes_Link WHERE ppCode IN ('SSS', 'WTAX') "
                                   "ORDER BY ppCode")),
             firstChanges ? QStringLiteral("SSS|2032;WTAX|2035") : QStringLiteral("SSS|2035;WTAX|2032"));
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

  // A cost center deleted while a payroll department is linked to it: the
  // delete that waits finds it used; the link save that waits is refused.
  void costCenterDeleteAgainstLinkSave() {
    HospitalLinksFixture f;
    f.c().Execute(QStringLiteral("INSERT INTO CSTCTR (CstCtr, Description) VALUES ('RCC', 'RACE CENTER')"));
    const auto removeUnlessUsed = [](db::Connection& c) {
      if (!c.Call(QStringLiteral("sp_VerifyCstCtr"), {QStringLiteral("RCC")}).Eof())
        throw AppError(errInUse, QStringLiteral("test"), QStringLiteral("in use"));
      c.Execute(QStringLiteral("DELETE FROM CSTCTR WHERE CstCtr = 'RCC'"));
    };
    const auto link = [](const char* center) {
      return [=](db::Connection& c) {
        hospital::saveDepartmentLinks(c, opened(c, QList<hospital::DepartmentLink>{{QStringLiteral("D08"),
                                                                                    QStringLiteral("ENGINEERING"),
                                                                                    QString::fromLatin1(center), QString()}}));
      };
    };
    const auto saveFirst = hospitalHoldThenRace(f, link("RCC"), removeUnlessUsed);
    QCOMPARE(saveFirst.first + u'|' + saveFirst.second, QStringLiteral("|in use"));
    hospital::saveDepartmentLinks(
        f.c(), opened(f.c(), QList<hospital::DepartmentLink>{
                                 {QStringLiteral("D08"), QStringLiteral("ENGINEERING"), QString(), QString()}}));
    const auto deleteFirst = hospitalHoldThenRace(f, removeUnlessUsed, link("RCC"));
    QCOMPARE(deleteFirst.first + u'|' + deleteFirst.second, QStringLiteral("|Cost center RCC is not on file."));
    QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Payroll_Dept_Link WHERE pdCode = 'D08'")), 0);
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
    const auto link = [](db::Connection& c) { hospital::saveRevenueCodeLink(c, opened(c, raceLink("4099", "LAB"))); };
    const auto saveFirst = hospitalHoldThenRace(f, link, removeUnlessUsed);
    QCOMPARE(saveFirst.first + u'|' + saveFirst.second, QStringLiteral("|in use"));
    QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM ACCTCODE WHERE Code = '4099'")), 1);

    hospital::saveRevenueCodeLink(f.c(), opened(f.c(), raceLink("4030", "LAB")));
    const auto deleteFirst = hospitalHoldThenRace(f, removeUnlessUsed, link);
    QCOMPARE(deleteFirst.first + u'|' + deleteFirst.second, QStringLiteral("|Account 4099 is not on file."));
    QCOMPARE(f.row(QStringLiteral("SELECT ChargeInAcct FROM RevenueCode WHERE RevenueID = 'LB' AND ItemID = ''")),
             QStringLiteral("4030"));
  }
};

// Two users at the code link windows: this user in the window, on the
// program's connection; the other on a connection of their own, in a
// thread of their own, holding their save until this one waits for it.
class TestCodeLinkRaces : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }

  // One AR code opened by this user, then saved by another while this
  // user's save waits: this user's save is refused, nothing of it written,
  // the other's row kept whole and the entry left as typed; opened again,
  // it saves.
  void oneLinkByTwoUsers() {
    HospitalLinksFixture f;
    f.prompts.answer(forms::vbOK).answer(forms::vbYes).answer(forms::vbOK);
    QString other, kept, theirs;
    f.fromMenu("mnuLinkARCode", [&](QWidget* w) {
      openListEntry(w, QStringLiteral("SC"));
      typeInto(box(w, "txtDescription"), QStringLiteral("SENIOR CITIZEN DISCOUNT (20%)"));
      typeAndLeave(w, "txtDr", QStringLiteral("5920"));
      typeAndLeave(w, "txtCr", QStringLiteral("1031"));
      find<QComboBox>(w, QStringLiteral("cmbIncome"))->setCurrentIndex(1);
      OtherUser them(f.db, [](db::Connection& c) {
        hospital::saveARCode(c, {"SC", "THEIR DISCOUNT", "5910", "1030", "D"}, false, opened(c, hospital::arCodeRecord("SC")));
      });
      QTRY_VERIFY_WITH_TIMEOUT(them.holding(), 20000);
      click(button(w, "cmdOpt(0)"));
      other = them.finish();
      kept = box(w, "txtDescription")->text() + u'|' + box(w, "txtDr")->text();
      theirs = f.row(QStringLiteral("SELECT ARDescription, DebitCode, CreditCode, Income FROM BUILD_FILE.tbCoARCode "
                                    "WHERE ARCode = 'SC'"));
      // Cancel (Yes, drop the entry) and open it again: their row is shown
      // and this user's change saves.
      click(button(w, "cmdOpt(1)"));
      openListEntry(w, QStringLiteral("SC"));
      QCOMPARE(box(w, "txtDescription")->text(), QStringLiteral("THEIR DISCOUNT"));
      typeAndLeave(w, "txtCr", QStringLiteral("1031"));
      click(button(w, "cmdOpt(0)"));
    });
    QCOMPARE(other, QString());
    QCOMPARE(kept, QStringLiteral("SENIOR CITIZEN DISCOUNT (20%)|5920"));
    QCOMPARE(theirs, QStringLiteral("THEIR DISCOUNT|5910|1030|D"));
    QCOMPARE(f.prompts.messages(),
             QStringList({QStringLiteral("This record was changed by another user. Cancel to see the changes."),
                          QStringLiteral("Changes will be ignored! Do you wish to Cancel?"),
                          QStringLiteral("Code updated.")}));
    QCOMPARE(f.row(QStringLiteral("SELECT ARDescription, DebitCode, CreditCode, Income FROM BUILD_FILE.tbCoARCode "
                                  "WHERE ARCode = 'SC'")),
             QStringLiteral("THEIR DISCOUNT|5910|1031|D"));
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // Two users add one new AR code: the second waits for the first and is
  // refused with the window's message; the first one's code stays, the
  // entry stays open for another code.
  void twoNewARCodes() {
    HospitalLinksFixture f;
    f.prompts.answer(forms::vbOK);
    QString other;
    int tab = -1;
    f.fromMenu("mnuLinkARCode", [&](QWidget* w) {
      find<QTabWidget>(w, QStringLiteral("tabAcct"))->setCurrentIndex(1);
      click(button(w, "cmdOption(1)"));
      typeAndLeave(w, "txtCode", QStringLiteral("VET"));
      typeInto(box(w, "txtDescription"), QStringLiteral("MINE"));
      OtherUser them(f.db, [](db::Connection& c) {
        hospital::saveARCode(c, {"VET", "VETERAN'S DISCOUNT", "5910", "1030", "D"}, true);
      });
      QTRY_VERIFY_WITH_TIMEOUT(them.holding(), 20000);
      click(button(w, "cmdOpt(0)"));
      other = them.finish();
      tab = find<QTabWidget>(w, QStringLiteral("tabAcct"))->currentIndex();
      QCOMPARE(box(w, "txtCode")->text(), QStringLiteral("VET"));
    });
    QCOMPARE(other, QString());
    QCOMPARE(tab, 1);
    QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("'VET' already exists. Please select another code.")});
    QCOMPARE(f.row(QStringLiteral("SELECT ARDescription FROM BUILD_FILE.tbCoARCode WHERE ARCode = 'VET'")),
             QStringLiteral("VETERAN'S DISCOUNT"));
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // Two users add a petty-cash fund at once, both shown the code 10: the
  // second waits, is saved as 11 and told so.
  void twoFundsAtOnce() {
    HospitalLinksFixture f;
    f.prompts.answer(forms::vbOK);
    QString other, shown, theirs;
    f.fromMenu("mnuPCmaitenance", [&](QWidget* w) {
      shown = box(w, "txtCode")->text();
      typeInto(box(w, "txtDesc"), QStringLiteral("mine"));
      OtherUser them(f.db, [&theirs](db::Connection& c) {
        theirs = hospital::savePettyCashFund(c, {QString(), QStringLiteral("theirs"), QString()});
      });
      QTRY_VERIFY_WITH_TIMEOUT(them.holding(), 20000);
      click(button(w, "Command1"));
      other = them.finish();
    });
    QCOMPARE(shown + u'|' + theirs, QStringLiteral("10|10"));
    QCOMPARE(other, QString());
    QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Saved as fund 11.")});
    QCOMPARE(f.rows(QStringLiteral("SELECT Code, Description FROM PC_FundCodes WHERE Code IN ('10', '11') ORDER BY Code")),
             QStringLiteral("10|THEIRS;11|MINE"));
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // An account deleted from the chart while a link naming it is saved: the
  // window's save that waits is refused and writes nothing, the entry kept;
  // a delete that waits for a link's save finds the account used.
  void chartDeleteAgainstLinkSave() {
    HospitalLinksFixture f;
    f.c().Execute(QStringLiteral("INSERT INTO ACCTCODE (Code, Description, Mast_Dept, Type, Subsidiary) "
                                 "VALUES ('1099', 'RACE RECEIVABLE', '', 'AS', 0)"));
    const auto removeUnlessUsed = [](db::Connection& c) {
      if (!c.Call(QStringLiteral("sp_VerifyAcct"), {QStringLiteral("1099")}).Eof())
        throw AppError(errInUse, QStringLiteral("test"), QStringLiteral("in use"));
      c.Execute(QStringLiteral("DELETE FROM ACCTCODE WHERE Code = '1099'"));
    };
    const QString before = f.row(QStringLiteral("SELECT ARGL FROM BUILD_FILE.tbCoCompany WHERE AccountNum = 'C001'"));
    f.prompts.answer(forms::vbOK);
    QString other;
    int tab = -1;
    f.fromMenu("mnuLinkCompanyAR", [&](QWidget* w) {
      openListEntry(w, QStringLiteral("C001"));
      typeAndLeave(w, "txtGL", QStringLiteral("1099"));
      QCOMPARE(box(w, "txtGLDesc")->text(), QStringLiteral("RACE RECEIVABLE"));
      OtherUser them(f.db, removeUnlessUsed);
      QTRY_VERIFY_WITH_TIMEOUT(them.holding(), 20000);
      click(button(w, "cmdOpt(0)"));
      other = them.finish();
      tab = find<QTabWidget>(w, QStringLiteral("tabAcct"))->currentIndex();
    });
    QCOMPARE(other, QString());
    QCOMPARE(tab, 1);
    QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Account 1099 is not on file.")});
    QCOMPARE(f.row(QStringLiteral("SELECT ARGL FROM BUILD_FILE.tbCoCompany WHERE AccountNum = 'C001'")), before);
    ORV_VERIFY_PROMPTS(f.prompts);

    f.c().Execute(QStringLiteral("INSERT INTO ACCTCODE (Code, Description, Mast_Dept, Type, Subsidiary) "
                                 "VALUES ('1099', 'RACE RECEIVABLE', '', 'AS', 0)"));
    const auto r = hospitalHoldThenRace(
        f,
        [](db::Connection& c) {
          hospital::saveCardLink(c, QStringLiteral("AMEX"), QStringLiteral("1099"), opened(c, hospital::cardLinkRecord("AMEX")));
        },
        removeUnlessUsed);
    QCOMPARE(r.first + u'|' + r.second, QStringLiteral("|in use"));
    QCOMPARE(f.row(QStringLiteral("SELECT GLCode FROM CardLink WHERE CardID = 'AMEX'")), QStringLiteral("1099"));
  }
};

ORV_TEST_CLASS(TestHospitalLinkRaces)
ORV_TEST_CLASS(TestCodeLinkRaces)
#include "tst_linkRaces.moc"
