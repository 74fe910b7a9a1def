#include <QtTest>
#include <QtWidgets>

#include "FormDriver.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "TestMain.h"
#include "app/modReportContext.h"
#include "bank/Register.h"
#include "bank/clsBank.h"
#include "platform/db/Connection.h"
#include "platform/forms/Form.h"
#include "ui/frmSearch.h"
#include "ui/modReports.h"

using orv::bank::clsBank;
using orv::db::Params;
using orv::test::ScriptedPrompts;
using orv::test::TestDatabase;

namespace {

// Four banks: two active, one inactive, one with its own check file and no
// next number.
void addBanks(orv::db::Connection& c) {
  const QList<QVariantList> banks{
      {1, QStringLiteral("BDO - SAVINGS"), QStringLiteral("1021"), QStringLiteral("A"), QString(), 1500},
      {2, QStringLiteral("BPI - CURRENT"), QStringLiteral("1022"), QStringLiteral("A"), QStringLiteral("BPI_Checks.rpt"), QVariant()},
      {3, QStringLiteral("O'NEIL TRUST BANK"), QStringLiteral("1023"), QStringLiteral("A"), QString(), 10},
      {4, QStringLiteral("ZETA BANK (CLOSED)"), QStringLiteral("1024"), QStringLiteral("I"), QString(), 77},
  };
  for (const QVariantList& b : banks)
    c.Execute(QStringLiteral("INSERT INTO BANK (BankID, Description, Acct, Status, ChkReportName, CheckNo)"
                             " VALUES (?, ?, ?, ?, ?, ?)"),
              Params{b[0], b[1], b[2], b[3], b[4], b[5]});
}

void addCheck(orv::db::Connection& c, int bank, const QString& number, bool cancelled = false) {
  c.Execute(QStringLiteral("INSERT INTO CHECKS (BankID, CheckNo, Cancelled, Amount) VALUES (?, ?, ?, 100)"),
            Params{bank, number, cancelled ? 1 : 0});
}

QString lastIssued(orv::db::Connection& c, const QVariant& bank) {
  const orv::db::Recordset rs = c.Call(QStringLiteral("dbo.fn_GetLastIssuedCheck"), {bank});
  return rs.IsNull(0) ? QStringLiteral("<null>") : rs.Text(0);
}

}  // namespace

class TestBank : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }

  // The last check by value, cancelled ones counted, odd numbers ignored.
  void lastIssuedCheck_data() {
    QTest::addColumn<QStringList>("checks");  // "bank:number[:x]" (x = cancelled)
    QTest::addColumn<QString>("expected");    // of bank 1
    QTest::newRow("none") << QStringList{"2:000500"} << "<null>";
    QTest::newRow("highest cancelled") << QStringList{"1:000101", "1:000102:x"} << "000102";
    QTest::newRow("a million above 999999") << QStringList{"1:999999", "1:1000000", "1:000998"} << "1000000";
    QTest::newRow("leading zeros by value") << QStringList{"1:000124", "1:99", "1:123"} << "000124";
    QTest::newRow("non-digit and empty ignored") << QStringList{"1:000200", "1:A00999", "1:9999-1", "1:"} << "000200";
    QTest::newRow("only non-digit") << QStringList{"1:VOID"} << "<null>";
    QTest::newRow("two banks, equal numbers") << QStringList{"1:000300", "2:000300", "2:000301"} << "000300";
  }
  void lastIssuedCheck() {
    QFETCH(QStringList, checks);
    QFETCH(QString, expected);
    TestDatabase db;
    addBanks(db.conn());
    for (const QString& c : checks) {
      const QStringList p = c.split(u':');
      addCheck(db.conn(), p[0].toInt(), p[1], p.size() > 2);
    }
    QCOMPARE(lastIssued(db.conn(), 1), expected);
    QCOMPARE(lastIssued(db.conn(), QStringLiteral("x1")), QStringLiteral("<null>"));
  }

  // Search by code: digits only, silently; fields kept on a miss.
  void search() {
    TestDatabase db;
    orv::db::setDBConnection(&db.conn());
    addBanks(db.conn());
    addCheck(db.conn(), 2, QStringLiteral("004410"));
    clsBank bank;
    bank.Search(QStringLiteral("2"));
    QVERIFY(bank.Found());
    QCOMPARE(bank.BankID(), qint32(2));
    QCOMPARE(bank.Description(), QStringLiteral("BPI - CURRENT"));
    QCOMPARE(bank.AccountCode(), QStringLiteral("1022"));
    QCOMPARE(bank.ChkReportName(), QStringLiteral("BPI_Checks.rpt"));
    QCOMPARE(bank.CheckNum(), 0.0);  // Null next number
    QCOMPARE(bank.LastIssuedCheck(), QStringLiteral("004410"));
    QCOMPARE(bank.Status(), QStringLiteral("A"));
    for (const QString& miss : {QStringLiteral("9"), QStringLiteral("2x"), QStringLiteral("'2'"), QString()}) {
      bank.Search(miss);
      QVERIFY2(!bank.Found(), qPrintable(miss));
      QCOMPARE(bank.Description(), QStringLiteral("BPI - CURRENT"));
    }
    bank.Search(QStringLiteral(" 4 "));  // inactive banks are found by code
    QVERIFY(bank.Found());
    QCOMPARE(bank.CheckNum(), 77.0);
    QCOMPARE(bank.LastIssuedCheck(), QString());
    // Codes above 16 bits keep their value (BANK.BankID is a 32-bit integer).
    for (const qint32 code : {32768, 70002}) {
      db.conn().Execute(QStringLiteral("INSERT INTO BANK (BankID, Description, Acct, Status) VALUES (?, ?, '1021', 'A')"),
                        Params{code, QStringLiteral("WIDE %1").arg(code)});
      bank.Search(QString::number(code));
      QVERIFY(bank.Found());
      QCOMPARE(bank.BankID(), code);
    }
    orv::db::setDBConnection(nullptr);
  }

  // Validate: a code at once (inactive too), else the message when no name
  // starts so; Found untouched.
  void validate() {
    TestDatabase db;
    orv::db::setDBConnection(&db.conn());
    addBanks(db.conn());
    ScriptedPrompts prompts;
    ScriptedPrompts::Scope scope(prompts);
    clsBank bank;
    QVERIFY(bank.Validate(QStringLiteral("4")));  // inactive, by code: no list
    QCOMPARE(bank.Description(), QStringLiteral("ZETA BANK (CLOSED)"));
    QVERIFY(!bank.Found());

    prompts.answer(orv::forms::vbOK);
    QVERIFY(!bank.Validate(QStringLiteral("NOSUCH")));
    QCOMPARE(prompts.messages(), QStringList{QStringLiteral("Item does not exists.")});
    QCOMPARE(prompts.last().icon(), int(orv::forms::vbExclamation));
    ORV_VERIFY_PROMPTS(prompts);
    orv::db::setDBConnection(nullptr);
  }

  // The list: active banks only, by name, from the text typed (an
  // apostrophe included), and its Cancel returns false without a message.
  // The banks counted are the banks listed: a name that only inactive banks
  // start with opens no list (never an empty one) and says there is no such
  // item.
  void pickList() {
    TestDatabase db;
    orv::db::setDBConnection(&db.conn());
    addBanks(db.conn());
    ScriptedPrompts prompts;
    ScriptedPrompts::Scope scope(prompts);
    const auto listed = [](QStringList* rows, const QString& pick, int waitMs = 5000) {
      orv::test::whenModal(
          [rows, pick](QWidget* w) {
            auto* view = orv::test::find<QTableView>(w, QStringLiteral("grdDispWindow"));
            if (!orv::test::find<QPushButton>(w, QStringLiteral("cmdSelect"))->isEnabled()) *rows << QStringLiteral("<none>");
            for (int r = 0; r < view->model()->rowCount(); ++r) {
              const QString name = view->model()->index(r, 0).data().toString();
              if (!name.isEmpty()) *rows << name;
              if (name == pick) view->setCurrentIndex(view->model()->index(r, 0));
            }
            orv::test::click(orv::test::find<QPushButton>(
                w, pick.isEmpty() ? QStringLiteral("cmdCancel") : QStringLiteral("cmdSelect")));
          },
          waitMs);
    };
    clsBank bank;
    QStringList rows;
    listed(&rows, QStringLiteral("BPI - CURRENT"));
    QVERIFY(bank.Validate(QString()));
    QCOMPARE(rows, QStringList({"BDO - SAVINGS", "BPI - CURRENT", "O'NEIL TRUST BANK"}));
    QCOMPARE(bank.BankID(), qint32(2));

    rows.clear();
    listed(&rows, QStringLiteral("O'NEIL TRUST BANK"));
    QVERIFY(bank.Validate(QStringLiteral("o'n")));
    QCOMPARE(rows, QStringList{"O'NEIL TRUST BANK"});
    QCOMPARE(bank.AccountCode(), QStringLiteral("1023"));

    rows.clear();
    listed(&rows, QString());
    QVERIFY(!bank.Validate(QStringLiteral("bdo")));
    QCOMPARE(rows, QStringList{"BDO - SAVINGS"});  // cancelled
    QVERIFY(prompts.messages().isEmpty());

    rows.clear();
    listed(&rows, QString(), 300);
    prompts.answer(orv::forms::vbOK);
    QVERIFY(!bank.Validate(QStringLiteral("ZETA")));
    QTest::qWait(350);  // a list would have shown by now
    QCOMPARE(rows, QStringList());
    QCOMPARE(prompts.messages(), QStringList{QStringLiteral("Item does not exists.")});
    QCOMPARE(bank.BankID(), qint16(3));  // the earlier pick stays
    ORV_VERIFY_PROMPTS(prompts);
    orv::db::setDBConnection(nullptr);
  }

  void emptyTableSaysSo() {
    TestDatabase db;
    orv::db::setDBConnection(&db.conn());
    ScriptedPrompts prompts;
    ScriptedPrompts::Scope scope(prompts);
    prompts.answer(orv::forms::vbOK);
    clsBank bank;
    QVERIFY(!bank.Validate(QString()));
    QCOMPARE(prompts.messages(), QStringList{QStringLiteral("Item does not exists.")});
    ORV_VERIFY_PROMPTS(prompts);
    orv::db::setDBConnection(nullptr);
  }

  // The check prints find a bank's own check file through the context, also
  // after the context is set again.
  void checkReportOfTheBank() {
    TestDatabase db;
    orv::db::setDBConnection(&db.conn());
    addBanks(db.conn());
    orv::subsystems::register_bank();
    for (int round = 0; round < 2; ++round) {
      auto& c = orv::ui::reportContext();
      QVERIFY(c.bankCheckReport);
      QCOMPARE(c.bankCheckReport(2), QStringLiteral("BPI_Checks.rpt"));
      QCOMPARE(c.bankCheckReport(1), QString());
      QCOMPARE(c.bankCheckReport(9), QString());
      orv::app::SetReportContext();
    }
    orv::db::setDBConnection(nullptr);
  }
};

ORV_TEST_CLASS(TestBank)
#include "tst_bank.moc"
