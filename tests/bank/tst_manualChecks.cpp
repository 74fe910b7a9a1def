#include <QtTest>
#include <QtWidgets>

#include <thread>

#include "BankMonth.h"
#include "FormDriver.h"
#include "LockWait.h"
#include "PickListDriver.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "TestMain.h"
#include "app/clsParameters.h"
#include "app/module1.h"
#include "bank/ManualChecks.h"
#include "bank/Register.h"
#include "bank/recon/Register.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Clock.h"
#include "ui/FormOpeners.h"

using namespace orv;
using test::BankMonth;

namespace {

// Metrobank's month (its checks 000001 to 000010 issued by check vouchers)
// and a second bank, BDO; the GL window's actions registered.
struct ManualFixture {
  test::TestDatabase db;
  test::ScriptedPrompts prompts;
  test::ScriptedPrompts::Scope scope{prompts};
  ManualFixture() {
    BankMonth::fill(db.conn());
    db->Execute(QStringLiteral("INSERT INTO BANK (BankID, Description, Acct, Status, ChkReportName, CheckNo)"
                               " VALUES (1, 'BDO', '1021', 'A', '', 1)"));
    db::setDBConnection(&db.conn());
    runtime::setToday(QDate(2024, 3, 31));
    app::UserCode = QStringLiteral("E0001");
    app::CheckNoFormat = QStringLiteral("000000");
    app::Parameters().LoadParameters();
    subsystems::register_bank();
    subsystems::register_bank_recon();
  }
  ~ManualFixture() {
    runtime::setToday(std::nullopt);
    db::setDBConnection(nullptr);
  }
  db::Connection& c() { return db.conn(); }
  // The rows of the number, "bank|payee|account|amount|date|period|cvno|posted|cleared".
  QStringList manualRows(const QString& number) {
    QStringList out;
    const db::Recordset rs = c().OpenRecordset(
        QStringLiteral("SELECT BankID, Payee, GLBank, Amount, ChkDate, Date_Prepared, Period, CVNo, Posted, Date_Cleared "
                       "FROM CHECKS WHERE CheckNo = ? ORDER BY BankID, CheckID"),
        db::Params{number});
    for (const db::Row& r : rs.Rows()) {
      QStringList cells;
      for (const QVariant& v : r) cells << db::Recordset::textOf(v);
      out << cells.join(u'|');
    }
    return out;
  }
};

// Opens "&Outstanding Checks" of the GL window; `work` drives the form,
// which is closed afterwards.
void runOutstanding(const std::function<void(QWidget*)>& work) {
  test::whenModal([work](QWidget* w) {
    work(w);
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption1")));
  });
  QVERIFY(ui::runBookAction(QStringLiteral("frmGL.mnuRecon1"), ui::BookContext{}, nullptr));
}

void pickOutstandingBank(QWidget* w, const QString& bank) {
  test::Seen seen;
  test::plan(seen, [bank](QWidget* list) {
    const QStringList lines = test::gridLines(list);
    for (int r = 0; r < lines.size(); ++r)
      if (lines[r].contains(bank)) test::clickRow(list, r);
    test::click(list->findChild<QPushButton*>(QStringLiteral("cmdSelect")));
  });
  test::click(test::find<QPushButton>(w, QStringLiteral("cmdCashInBank")));
  QApplication::setActiveWindow(w);
  QVERIFY(QTest::qWaitForWindowActive(w));
}

QLineEdit* outstandingBox(QWidget* w, const char* name) { return test::find<QLineEdit>(w, QString::fromLatin1(name)); }

// Types into the box and leaves it with Enter.
void enterOutstanding(QWidget* w, const char* box, const QString& text) {
  QLineEdit* field = outstandingBox(w, box);
  field->setFocus();
  field->clear();
  test::typeInto(field, text);
  test::pressEnter(field);
  QApplication::processEvents();
}

bank::ManualCheck manualCheck(int bankID, const char* number, const char* amount) {
  return {bankID, bankID == 1 ? QStringLiteral("1021") : QStringLiteral("1022"), QString::fromLatin1(number),
          QStringLiteral("O'BRIEN SUPPLY"), Currency::parse(QString::fromLatin1(amount)), QDate(2024, 1, 15),
          QStringLiteral("E0001")};
}

QString manualRefusal(db::Connection& c, const bank::ManualCheck& m, bool isNew) {
  try {
    bank::saveManualCheck(c, m, isNew);
    return QStringLiteral("saved");
  } catch (const AppError& e) {
    return e.description();
  }
}

}  // namespace

class TestManualChecks : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void enterThenCorrect();
  void refusedNumbers();
  void saveRules();
  void twoClerksOneNumber();
};

// A clerk picks the bank, enters 123 (written 000123) with a payee typed
// in lower case, a date and an amount: one posted manual check of the bank,
// the boxes emptied and the bank kept. Typing the number again loads it;
// the save corrects that row only, leaving the same number of another bank.
void TestManualChecks::enterThenCorrect() {
  ManualFixture f;
  bank::saveManualCheck(f.c(), manualCheck(1, "000123", "99.00"), true);  // BDO's own 000123
  QString bankShown, loaded;
  runOutstanding([&](QWidget* w) {
    QVERIFY(outstandingBox(w, "txtBank")->isEnabled());
    pickOutstandingBank(w, QStringLiteral("METROBANK"));
    enterOutstanding(w, "txtCheckNo", QStringLiteral("123"));
    QCOMPARE(outstandingBox(w, "txtCheckNo")->text(), QStringLiteral("000123"));
    enterOutstanding(w, "txtPayee", QStringLiteral("o'brien supply"));
    enterOutstanding(w, "txtDate", QStringLiteral("02/28/2024"));
    enterOutstanding(w, "txtAmount", QStringLiteral("12500.5"));
    QCOMPARE(outstandingBox(w, "txtAmount")->text(), QStringLiteral("12,500.50"));
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption0")));
    QCOMPARE(outstandingBox(w, "txtCheckNo")->text(), QString());
    QCOMPARE(outstandingBox(w, "txtPayee")->text(), QString());
    bankShown = outstandingBox(w, "txtBank")->text();

    enterOutstanding(w, "txtCheckNo", QStringLiteral("000123"));
    loaded = QStringList{outstandingBox(w, "txtPayee")->text(), outstandingBox(w, "txtDate")->text(),
                         outstandingBox(w, "txtAmount")->text()}
                 .join(u'|');
    enterOutstanding(w, "txtAmount", QStringLiteral("13000"));
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption0")));
  });
  QCOMPARE(bankShown, QStringLiteral("METROBANK"));
  QCOMPARE(loaded, QStringLiteral("O'BRIEN SUPPLY|02/28/2024|12,500.50"));
  QCOMPARE(f.manualRows(QStringLiteral("000123")),
           (QStringList{QStringLiteral("1|O'BRIEN SUPPLY|1021|990000|2024-01-15|2024-01-15|000000||1|"),
                        QStringLiteral("2|O'BRIEN SUPPLY|1022|130000000|2024-02-28|2024-02-28|000000||1|")}));
  // February's reconciliation is on file: each save tells it the check is
  // outstanding in it now.
  const QString told = QStringLiteral("The reconciliation of METROBANK for February 2024 was saved before this change: its "
                                      "outstanding checks are now %1; prepare it again.");
  QCOMPARE(f.prompts.messages(), (QStringList{told.arg(QStringLiteral("12,500.50")), told.arg(QStringLiteral("13,000.00"))}));
}

// Numbers of the bank that are not manual checks are refused as the box is
// left, and the focus stays: a check voucher's check, a cancelled number;
// an amount or date that is none is refused too.
void TestManualChecks::refusedNumbers() {
  ManualFixture f;
  f.c().Execute(QStringLiteral("UPDATE CHECKS SET Cancelled = 1 WHERE CheckNo = '000004' AND BankID = 2"));
  QList<bool> focusKept;
  runOutstanding([&](QWidget* w) {
    pickOutstandingBank(w, QStringLiteral("METROBANK"));
    const std::pair<const char*, const char*> entries[] = {
        {"txtCheckNo", "3"}, {"txtCheckNo", "000004"}, {"txtAmount", "12x"}, {"txtDate", "02/30/2024"}};
    for (const auto& [box, text] : entries) {
      enterOutstanding(w, box, QString::fromLatin1(text));
      focusKept << (QApplication::focusWidget() == outstandingBox(w, box));
      outstandingBox(w, box)->clear();
    }
  });
  QCOMPARE(focusKept, (QList<bool>{true, true, true, true}));
  QCOMPARE(f.prompts.messages(),
           (QStringList{"Check already exists.", "Check number was already cancelled! Please enter another.",
                        "Invalid Amount.", "Invalid Date!"}));
  QCOMPARE(f.manualRows(QStringLiteral("000003")).size(), 1);
}

// The save repeats the look-up's rules and needs a bank, number, payee,
// amount and date; each refusal writes nothing.
void TestManualChecks::saveRules() {
  ManualFixture f;
  f.c().Execute(QStringLiteral("UPDATE CHECKS SET Cancelled = 1 WHERE CheckNo = '000004' AND BankID = 2"));
  bank::saveManualCheck(f.c(), manualCheck(2, "000500", "10.00"), true);
  const auto change = [](bank::ManualCheck m, const std::function<void(bank::ManualCheck&)>& edit) {
    edit(m);
    return m;
  };
  const bank::ManualCheck base = manualCheck(2, "000600", "10.00");
  const struct {
    const char* name;
    bank::ManualCheck check;
    bool isNew;
    const char* answer;
  } cases[] = {
      {"no bank", change(base, [](auto& m) { m.bankID = 0; }), true, "Please choose the bank account."},
      {"no number", change(base, [](auto& m) { m.checkNo.clear(); }), true, "Please enter the check number."},
      {"no payee", change(base, [](auto& m) { m.payee = QStringLiteral("  "); }), true, "Please enter the payee."},
      {"a payee with a NUL", change(base, [](auto& m) { m.payee = QStringLiteral("O'BRIEN\0"); }), true,
       "Payee holds a character that cannot be stored."},
      {"a payee of tabs and breaks", change(base, [](auto& m) { m.payee = QStringLiteral("\t\r\n"); }), true,
       "Please enter the payee."},
      {"zero amount", change(base, [](auto& m) { m.amount = Currency(); }), true, "Invalid Amount."},
      {"no date", change(base, [](auto& m) { m.date = QDate(); }), true, "Invalid Date!"},
      {"check voucher's", change(base, [](auto& m) { m.checkNo = QStringLiteral("000003"); }), false,
       "Check already exists."},
      {"cancelled", change(base, [](auto& m) { m.checkNo = QStringLiteral("000004"); }), true,
       "Check number was already cancelled! Please enter another."},
      {"entered meanwhile", change(base, [](auto& m) { m.checkNo = QStringLiteral("000500"); }), true,
       "Check already exists."},
  };
  const QString before = f.manualRows(QStringLiteral("000500")).join(u';');
  for (const auto& k : cases) QCOMPARE(manualRefusal(f.c(), k.check, k.isNew), QString::fromLatin1(k.answer));
  QCOMPARE(f.manualRows(QStringLiteral("000500")).join(u';'), before);
  QCOMPARE(f.manualRows(QStringLiteral("000600")), QStringList{});
  QCOMPARE(f.manualRows(QStringLiteral("000003")).value(0).section(u'|', 6, 6), QStringLiteral("202403"));
  // The payee is kept on one line.
  bank::saveManualCheck(f.c(), change(base, [](auto& m) { m.payee = QStringLiteral("O'BRIEN\r\nSUPPLY\tCO."); }), true);
  QCOMPARE(f.c().Scalar(QStringLiteral("SELECT Payee FROM CHECKS WHERE CheckNo = '000600' AND BankID = 2")).toString(),
           QStringLiteral("O'BRIEN SUPPLY CO."));
}

// Two clerks enter one number of one bank at once: the second waits for
// the first and is told the check exists; one row.
void TestManualChecks::twoClerksOneNumber() {
  ManualFixture f;
  // Opened as a save that reads the reconciliations' figures after it needs.
  db::Transaction held(f.c(), db::Reads::OneSnapshot);
  bank::saveManualCheck(f.c(), manualCheck(2, "000900", "10.00"), true);
  QString second;
  std::thread other([&] {
    auto own = f.db.openAnother();
    second = manualRefusal(*own, manualCheck(2, "000900", "20.00"), true);
  });
  QVERIFY(test::waitUntilBlocked(f.db));
  held.commit();
  other.join();
  QCOMPARE(second, bank::kManualCheckExists);
  QCOMPARE(f.manualRows(QStringLiteral("000900")).size(), 1);
}

ORV_TEST_CLASS(TestManualChecks)
#include "tst_manualChecks.moc"
