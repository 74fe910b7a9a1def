#include <QLabel>
#include <QtTest>

#include "DialogTestSupport.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "TestMain.h"
#include "ui/dialogs/DialogSupport.h"
#include "ui/dialogs/frmSelectDateEntity.h"
#include "ui/dialogs/frmSelectPeriodAccountCstCtr.h"

using namespace orv::ui::dialogs;
using orv::forms::instance;
using orv::test::click;
using orv::test::drive;
using orv::test::find;
using orv::test::option;
using orv::test::picker;
using orv::test::pickWhenListed;
using orv::test::ScriptedPrompts;
using orv::test::TestDatabase;
using orv::test::typeInto;

namespace {

const QDate kEntityToday(2024, 2, 15);
const QString kNoItem = QStringLiteral("Item does not exists.");

// Accounts kept by department (5010, 4010) and not (1010, and one with an
// apostrophe in its code), two departments, two payees whose names start
// alike, two banks.
void addMasters(orv::db::Connection& c) {
  c.Execute(QStringLiteral("INSERT INTO ACCTCODE (Code, Description, GLGroup, Mast_Dept, Type, Subsidiary) VALUES "
                           "('5010', 'SALARIES - NURSING', '', '', 'EX', 1), ('4010', 'ROOM REVENUE', '', '', 'IN', 1), "
                           "('1010', 'CASH ON HAND', '', '', 'AS', 0), ('D''ORO', 'D''ORO SUPPLIES PAYABLE', '', '', 'LI', 0)"));
  c.Execute(QStringLiteral("INSERT INTO CSTCTR (CstCtr, Description) VALUES ('NUR', 'NURSING SERVICE'), ('PHA', 'PHARMACY')"));
  c.Execute(QStringLiteral("INSERT INTO VEND (VendorID, Company, Class, Active) VALUES "
                           "('V001', 'APEX MEDICAL SUPPLY', 'S', 1), ('V002', 'APEX LABS', 'S', 1)"));
  orv::test::addBanks(c);
}

QLineEdit* edit(QWidget* w, const char* name) { return find<QLineEdit>(w, QString::fromLatin1(name)); }

// Leaves a box by Tab, as the user would.
void leave(QWidget* box) { QTest::keyClick(box, Qt::Key_Tab); }

}  // namespace

class TestEntityDialogs : public QObject {
  Q_OBJECT

  std::unique_ptr<orv::test::DialogSession> s_;

 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void init() {
    s_ = std::make_unique<orv::test::DialogSession>(kEntityToday);
    addMasters(s_->db.conn());
  }
  void cleanup() {
    ORV_VERIFY_PROMPTS(s_->prompts);
    s_.reset();
  }

  // Each entry's look-up, by a typed code (Enter moves on and looks it up)
  // and by the list; the dates come back "MM/dd/yyyy" whatever was handed
  // in.
  void entityModes_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("typed");  // "" picks `pick` from the list
    QTest::addColumn<QString>("pick");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("account typed") << "ACCOUNT" << "5010" << "" << "5010" << "SALARIES - NURSING";
    QTest::newRow("account with an apostrophe") << "ACCOUNT" << "d'oro" << "" << "D'ORO" << "D'ORO SUPPLIES PAYABLE";
    QTest::newRow("account picked") << "ACCOUNT" << "" << "CASH ON HAND" << "1010" << "CASH ON HAND";
    QTest::newRow("payee typed") << "VEND" << "v001" << "" << "V001" << "APEX MEDICAL SUPPLY";
    QTest::newRow("payee by a name's start") << "VEND" << "APEX" << "APEX LABS" << "V002" << "APEX LABS";
    QTest::newRow("payee picked") << "VEND" << "" << "APEX LABS" << "V002" << "APEX LABS";
    QTest::newRow("bank typed: its number") << "BANK" << "2" << "" << "2" << "BPI - CURRENT";
    QTest::newRow("bank picked: its number") << "BANK" << "" << "BDO - SAVINGS" << "1" << "BDO - SAVINGS";
  }
  void entityModes() {
    QFETCH(QString, mode);
    QFETCH(QString, typed);
    QFETCH(QString, pick);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QString start = QStringLiteral("2024-01-01"), end = QStringLiteral("2024-01-31"), gotCode, gotName;
    auto& f = instance<frmSelectDateEntity>();
    const bool ok = drive(
        [&](QWidget* w) {
          QCOMPARE(picker(w, "dtpReportDate1")->date(), kEntityToday);  // the dates handed in are not shown
          picker(w, "dtpReportDate2")->setDate(QDate(2024, 3, 31));
          auto* box = edit(w, "txtCode");
          if (!pick.isEmpty()) pickWhenListed(pick);
          if (typed.isEmpty()) {
            click(find<QPushButton>(w, QStringLiteral("cmdCode")));
          } else {
            typeInto(box, typed);
            // Enter moves on once, past "...", looking the code up; a list
            // is driven by Tab, which opens it at once.
            QTest::keyClick(box, pick.isEmpty() ? Qt::Key_Return : Qt::Key_Tab);
            QTRY_COMPARE(w->focusWidget(), option(w, 0));
          }
          QTRY_COMPARE(box->text(), code);
          QCOMPARE(find<QLabel>(w, QStringLiteral("lblDescription"))->text(), name);
          click(option(w, 0));
        },
        [&] {
          return mode == QLatin1String("BANK")      ? f.ShowDialogBank(start, end, gotCode, gotName)
                 : mode == QLatin1String("VEND") ? f.ShowDialogVend(start, end, gotCode, gotName)
                                                   : f.ShowDialogAccount(start, end, gotCode, gotName);
        });
    QVERIFY(ok);
    QCOMPARE(start, QStringLiteral("02/15/2024"));
    QCOMPARE(end, QStringLiteral("03/31/2024"));
    QCOMPARE(gotCode, code);
    QCOMPARE(gotName, name);
  }

  // A code that names nothing keeps the focus and OK waits; Cancel then
  // leaves the caller's four values alone. A cleared code takes its name
  // with it, and the next showing starts empty.
  void entityRefusalsAndClearing() {
    auto& f = instance<frmSelectDateEntity>();
    QString start = QStringLiteral("a"), end = QStringLiteral("b"), code = QStringLiteral("c"), name = QStringLiteral("d");
    s_->prompts.answer(orv::forms::vbOK);
    QVERIFY(!drive(
        [&](QWidget* w) {
          auto* box = edit(w, "txtCode");
          typeInto(box, QStringLiteral("9999"));
          click(option(w, 0));
          QVERIFY(w->isVisible());
          QVERIFY(box->hasFocus());
          click(option(w, 1));
        },
        [&] { return f.ShowDialogAccount(start, end, code, name); }));
    QCOMPARE(s_->prompts.messages(), QStringList{QStringLiteral("Item does not exists: no account has the code 9999.")});
    QCOMPARE(QStringList({start, end, code, name}), QStringList({"a", "b", "c", "d"}));

    QVERIFY(drive(
        [&](QWidget* w) {
          auto* box = edit(w, "txtCode");
          typeInto(box, QStringLiteral("1010"));
          leave(box);
          QCOMPARE(find<QLabel>(w, QStringLiteral("lblDescription"))->text(), QStringLiteral("CASH ON HAND"));
          box->setFocus();
          typeInto(box, QString());
          click(option(w, 0));
        },
        [&] { return f.ShowDialogAccount(start, end, code, name); }));
    QCOMPARE(code, QString());
    QCOMPARE(name, QString());

    QVERIFY(!drive(
        [&](QWidget* w) {
          QCOMPARE(edit(w, "txtCode")->text(), QString());
          QCOMPARE(find<QLabel>(w, QStringLiteral("lblDescription"))->text(), QString());
          w->close();
        },
        [&] { return f.ShowDialogVend(start, end, code, name); }));
    QVERIFY(!f.Valid());
  }

  // Opening: the periods handed in, or this month when they are none; the
  // department box locked unless a department is handed in. Every way out
  // but OK gives 2 and the caller's values.
  void periodAccountEndings_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::newRow("ok") << "ok" << 1;
    QTest::newRow("cancel") << "cancel" << 2;
    QTest::newRow("esc") << "esc" << 2;
    QTest::newRow("close box") << "close" << 2;
  }
  void periodAccountEndings() {
    QFETCH(QString, how);
    QFETCH(int, result);
    QString start = QStringLiteral("202401"), end = QStringLiteral("202403"), account = QStringLiteral("5010"),
            dept = QStringLiteral("NUR");
    const int got = drive(
        [&](QWidget* w) {
          QCOMPARE(picker(w, "dtpStart")->date(), QDate(2024, 1, 1));
          QCOMPARE(picker(w, "dtpEnd")->date(), QDate(2024, 3, 1));
          QCOMPARE(picker(w, "dtpEnd")->displayFormat(), QStringLiteral("MMM yyyy"));
          QVERIFY(!edit(w, "txtCstCtr")->isReadOnly());
          picker(w, "dtpStart")->setDate(QDate(2024, 5, 1));  // after the end: returned as it is
          if (how == QLatin1String("ok")) click(find<QPushButton>(w, QStringLiteral("OKButton")));
          else if (how == QLatin1String("cancel")) click(find<QPushButton>(w, QStringLiteral("CancelButton")));
          else if (how == QLatin1String("esc")) QTest::keyClick(w, Qt::Key_Escape);
          else w->close();
        },
        [&] { return instance<frmSelectPeriodAccountCstCtr>().ShowDialog(start, end, account, dept); });
    QCOMPARE(got, result);
    QCOMPARE(start, result == 1 ? QStringLiteral("202405") : QStringLiteral("202401"));
    QCOMPARE(QStringList({end, account, dept}), QStringList({"202403", "5010", "NUR"}));

    // Nothing handed in (or no periods): this month twice, no codes.
    QString s = QStringLiteral("2024x1"), e, a, d;
    QCOMPARE(drive(
                 [&](QWidget* w) {
                   QVERIFY(edit(w, "txtCstCtr")->isReadOnly());
                   click(find<QPushButton>(w, QStringLiteral("OKButton")));
                 },
                 [&] { return instance<frmSelectPeriodAccountCstCtr>().ShowDialog(s, e, a, d); }),
             1);
    QCOMPARE(QStringList({s, e, a, d}), QStringList({"202402", "202402", "", ""}));
  }

  // The department box follows the account: kept by department unlocks it,
  // another account locks and empties it, a cleared account empties it;
  // codes that name nothing keep the focus.
  void accountAndDepartment() {
    QString s, e, account, dept;
    s_->prompts.answer(orv::forms::vbOK).answer(orv::forms::vbOK);
    const int got = drive(
        [&](QWidget* w) {
          auto* acct = edit(w, "txtAccount");
          auto* cc = edit(w, "txtCstCtr");
          typeInto(acct, QStringLiteral("5010"));
          leave(acct);
          QVERIFY(!cc->isReadOnly());
          typeInto(cc, QStringLiteral("XX"));
          leave(cc);
          QVERIFY(cc->hasFocus());  // "Item does not exists."
          typeInto(cc, QStringLiteral("nur"));
          leave(cc);
          QCOMPARE(cc->text(), QStringLiteral("NUR"));

          acct->setFocus();
          typeInto(acct, QStringLiteral("1010"));  // not kept by department
          leave(acct);
          QVERIFY(cc->isReadOnly());
          QCOMPARE(cc->text(), QString());

          typeInto(acct, QStringLiteral("4010"));
          leave(acct);
          typeInto(cc, QStringLiteral("PHA"));
          acct->setFocus();
          typeInto(acct, QString());  // cleared: no department either
          leave(acct);
          QCOMPARE(cc->text(), QString());

          acct->setFocus();
          typeInto(acct, QStringLiteral("0000"));
          leave(acct);
          QVERIFY(acct->hasFocus());
          QVERIFY(cc->isReadOnly());
          typeInto(acct, QStringLiteral("d'oro"));
          click(find<QPushButton>(w, QStringLiteral("OKButton")));
        },
        [&] { return instance<frmSelectPeriodAccountCstCtr>().ShowDialog(s, e, account, dept); });
    QCOMPARE(got, 1);
    QCOMPARE(s_->prompts.messages(),
             QStringList({kNoItem, QStringLiteral("Item does not exists: no account has the code 0000.")}));
    QCOMPARE(account, QStringLiteral("D'ORO"));
    QCOMPARE(dept, QString());
  }

  // The browse buttons: the account list, then the department list once
  // the account is kept by department.
  void browseButtons() {
    QString s, e, account, dept;
    QCOMPARE(drive(
                 [&](QWidget* w) {
                   pickWhenListed(QStringLiteral("SALARIES - NURSING"));
                   click(find<QPushButton>(w, QStringLiteral("cmdAccount")));
                   QTRY_COMPARE(edit(w, "txtAccount")->text(), QStringLiteral("5010"));
                   pickWhenListed(QStringLiteral("PHARMACY"));
                   click(find<QPushButton>(w, QStringLiteral("cmdCstCtr")));
                   QTRY_COMPARE(edit(w, "txtCstCtr")->text(), QStringLiteral("PHA"));
                   click(find<QPushButton>(w, QStringLiteral("OKButton")));
                 },
                 [&] { return instance<frmSelectPeriodAccountCstCtr>().ShowDialog(s, e, account, dept); }),
             1);
    QCOMPARE(account, QStringLiteral("5010"));
    QCOMPARE(dept, QStringLiteral("PHA"));
  }
};

ORV_TEST_CLASS(TestEntityDialogs)
#include "tst_entity.moc"
