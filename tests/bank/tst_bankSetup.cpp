/*
 * Drives the two bank setup windows and the stored procedures behind them against the demo
 * database. The tests, the menu one apart, build a BankSetupFixture first, act through a
 * SetupWindow or call a procedure directly, then read the tables with SQL, so what the user is
 * told and what was stored are checked separately. Prompts are answered from a plan, which has to
 * be laid before the action that raises them. The fixture also ties the program-wide connection
 * and the shared forms to the life of one test.
 */
#include <QtTest>
#include <QtWidgets>

#include "FormDriver.h"
#include "MainWindowSupport.h"
#include "ScriptedPrompts.h"
#include "SetupWindowDriver.h"
#include "TestDb.h"
#include "TestMain.h"
#include "app/clsParameters.h"
#include "app/module1.h"
#include "bank/setup/BankSetupForm.h"
#include "bank/setup/Register.h"
#include "platform/runtime/AppError.h"

using namespace orv;
using bank::frmBuildBank;
using bank::frmBuildBankDeposit;
using db::Params;
using ui::SetupTabForm;

namespace {

// Expected in two cases: a save with no bank loaded, and a save with the account left empty.
const QString kBankSetupComplete = QStringLiteral("Please complete the data before saving.");
const QString kBankSetupChanged =
    QStringLiteral("This record was changed by another user. Cancel to see the changes.");

// The demo hospital (banks 1 to 3 on 1021 to 1023) with the program's
// connection and a user answering from a plan.
struct BankSetupFixture {
  // Members are built in this order and destroyed in reverse. The scope refers to prompts, so
  // prompts must be declared before it; the database, declared first, outlives both.
  test::TestDatabase db{test::TestDatabase::Demo};
  test::ScriptedPrompts prompts;
  test::ScriptedPrompts::Scope scope{prompts};
  BankSetupFixture() {
    // The connection comes first, so that resetting the globals and loading the parameters already
    // run with this test's database as the program's.
    db::setDBConnection(&db.conn());
    app::ResetGlobalVariables();
    app::Parameters().LoadParameters();
  }
  // A destructor's body runs before the members are destroyed, so the forms unload and the
  // program's connection is cleared while the database still exists. The forms are shared
  // instances: without the unload, a bank loaded in one test could still be there in the next.
  ~BankSetupFixture() {
    forms::instance<frmBuildBank>().Unload();
    forms::instance<frmBuildBankDeposit>().Unload();
    db::setDBConnection(nullptr);
  }
  QString row(const QString& sql, const Params& params = {}) {
    const db::Recordset rs = db->OpenRecordset(sql, params);
    if (rs.Eof()) return QStringLiteral("<none>");
    QStringList out;
    for (int i = 0; i < rs.FieldCount(); ++i) out << rs.Text(i);
    return out.join(u'|');
  }
  // The message of a procedure's refusal, "" when it went through.
  QString refusal(const QString& procedure, const QVariantList& args) {
    // Only an AppError counts as a refusal; another kind of exception passes through and fails the
    // test. An accepted call leaves its change in the database for the caller to check.
    try {
      db->Call(procedure, args);
    } catch (const AppError& e) {
      return e.description();
    }
    return QString();
  }
};

// Compares the first column exactly and stops at the first match. "<absent>" makes a missing bank
// fail differently from a bank with the wrong picture.
QString bankSetupPicture(test::SetupWindow& w, const QString& description) {
  auto* lvw = w.get<QTreeWidget>(QStringLiteral("lvwList"));
  for (int i = 0; i < lvw->topLevelItemCount(); ++i)
    if (lvw->topLevelItem(i)->text(0) == description) return SetupTabForm::pictureKey(lvw->topLevelItem(i));
  return QStringLiteral("<absent>");
}

}  // namespace

// Qt Test runs the private slots in the order declared and feeds a slot from the one of the same
// name ending in _data. As the Q_OBJECT class is declared in a source file, the .moc include after
// it has to stay.
class TestBankSetup : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }

  // A new bank: NEW, numbered max + 1, the check file by name only (an
  // apostrophe kept); the next check number of the others untouched.
  void addBank() {
    BankSetupFixture f;
    // Declared after the fixture, so the driver is gone before the fixture unloads the form it
    // drives.
    test::SetupWindow w(forms::instance<frmBuildBank>());
    QCOMPARE(w.listed(0).first(), QStringLiteral("BDO - CURRENT ACCOUNT 0012-3456-78"));
    QCOMPARE(bankSetupPicture(w, QStringLiteral("LAND BANK - CURRENT ACCOUNT 0011-2233-44 (CLOSED)")),
             QStringLiteral("inactive"));
    w.add();
    QCOMPARE(w.get(QStringLiteral("txtCode"))->text(), QStringLiteral("NEW"));
    w.enter(QStringLiteral("txtDescription"), QStringLiteral("O'NEIL SAVINGS"));
    w.enter(QStringLiteral("txtGLBank"), QStringLiteral("1021"));
    QCOMPARE(w.get(QStringLiteral("txtGLBankDesc"))->text(), QStringLiteral("Cash in Bank - BDO Current Account"));
    // Planned before the click, because the button asks for the file at once. Of the whole path
    // only the part after the last slash may reach the field.
    f.prompts.openFile(QStringLiteral("/somewhere/Reports_X/sub/O'Neil Checks.rpt"));
    test::click(w.button(QStringLiteral("cmdFileName")));
    QCOMPARE(f.prompts.last().title, QStringLiteral("Check file name"));
    QCOMPARE(w.get(QStringLiteral("txtFileName"))->text(), QStringLiteral("O'Neil Checks.rpt"));
    f.prompts.answer(forms::vbOK);
    w.save();
    QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Banks updated.")});
    // The demo's codes end at 3, so max + 1 gives 4. The closing bar with nothing after it is
    // CheckNo: a new bank has no next check number yet.
    QCOMPARE(f.row(QStringLiteral("SELECT Description, Acct, Status, ChkReportName, CheckNo FROM BANK WHERE BankID = 4")),
             QStringLiteral("O'NEIL SAVINGS|1021|A|O'Neil Checks.rpt|"));
    QCOMPARE(w.tabs()->currentIndex(), int(SetupTabForm::tabList));
    QVERIFY(w.listed(1).contains(QStringLiteral("4")));
    QCOMPARE(f.row(QStringLiteral("SELECT CheckNo FROM BANK WHERE BankID = 2")), QStringLiteral("2200315"));
  }

  // Editing: "a" loads inactive and saves "I"; a wrong account keeps the
  // focus; the account titles; nothing loaded, or no account, saves nothing.
  void editBank() {
    BankSetupFixture f;
    // Sets up two oddities in one row: a lower-case status, which must not pass for the active
    // "A", and an account that does not exist, which the window shows as "<< Invalid Code >>".
    f.db->Execute(QStringLiteral("UPDATE BANK SET Status = 'a', Acct = '9999' WHERE BankID = 3"));
    test::SetupWindow w(forms::instance<frmBuildBank>());
    QCOMPARE(bankSetupPicture(w, QStringLiteral("LAND BANK - CURRENT ACCOUNT 0011-2233-44 (CLOSED)")), QStringLiteral("inactive"));

    // Nothing loaded: the edit tab with no row selected.
    w.clickTab(SetupTabForm::tabEdit);
    // The whole message list is compared next, so this also shows that opening the window and
    // changing tabs told the user nothing.
    w.save();
    QCOMPARE(f.prompts.messages(), QStringList{kBankSetupComplete});
    w.cancel();

    w.open(QStringLiteral("LAND"));
    QCOMPARE(w.get(QStringLiteral("txtCode"))->text(), QStringLiteral("3"));
    QCOMPARE(w.get(QStringLiteral("txtGLBankDesc"))->text(), QStringLiteral("<< Invalid Code >>"));
    QVERIFY(!w.get<QCheckBox>(QStringLiteral("chkActive"))->isChecked());
    f.prompts.answer(forms::vbOK);  // "Item does not exists."
    w.enter(QStringLiteral("txtGLBank"), QStringLiteral("zz-no-such"));
    QCOMPARE(f.prompts.last().text, QStringLiteral("Item does not exists: no account has the code zz-no-such."));
    QVERIFY(w.get(QStringLiteral("txtGLBank"))->hasFocus());
    // Clears the refused code, so that the next save meets an empty account and not an unknown
    // one.
    w.type(QStringLiteral("txtGLBank"), QString());
    w.save();
    QCOMPARE(f.prompts.last().text, kBankSetupComplete);
    w.enter(QStringLiteral("txtGLBank"), QStringLiteral("1021"));
    f.prompts.answer(forms::vbOK);
    w.save();
    QCOMPARE(f.prompts.last().text, QStringLiteral("Banks updated."));
    // RowVersion is 1 after the one save that went through; the save refused for the empty account
    // did not raise it.
    QCOMPARE(f.row(QStringLiteral("SELECT Acct, Status, RowVersion FROM BANK WHERE BankID = 3")),
             QStringLiteral("1021|I|1"));

    // Another user saved the bank since it was loaded.
    w.open(QStringLiteral("LAND"));
    // The order matters: the window has loaded version 1, and this call passes the same 1 from a
    // second connection and is accepted. The window's own save then still carries the old version
    // and is refused, so the description stays LAND and never becomes MINE.
    f.db.openAnother()->Call(QStringLiteral("sp_Update_Bank"),
                             {3, QStringLiteral("LAND"), QStringLiteral("1021"), QStringLiteral("A"), QString(), 1});
    w.type(QStringLiteral("txtDescription"), QStringLiteral("MINE"));
    f.prompts.answer(forms::vbOK);
    w.save();
    QCOMPARE(f.prompts.last().text, kBankSetupChanged);
    QCOMPARE(f.row(QStringLiteral("SELECT Description FROM BANK WHERE BankID = 3")), QStringLiteral("LAND"));
  }

  // A check file typed with a folder in it is refused at the field; nothing
  // is saved.
  void checkFileIsAFileNameAlone() {
    BankSetupFixture f;
    test::SetupWindow w(forms::instance<frmBuildBank>());
    w.open(QStringLiteral("LAND"));
    w.type(QStringLiteral("txtFileName"), QStringLiteral("../scratch/Checks.rpt"));
    f.prompts.answer(forms::vbOK);
    w.save();
    QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("The check printing file must be a file name alone, "
                                                              "without \"/\", \"\\\" or \"..\".")});
    QVERIFY(w.get(QStringLiteral("txtFileName"))->hasFocus());
    QCOMPARE(f.row(QStringLiteral("SELECT COALESCE(ChkReportName, '') FROM BANK WHERE BankID = 3")), QString());
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // The procedure refuses what the window would not send.
  void updateBankRefuses_data() {
    // The arguments are code, description, account, status and check file. The record version that
    // the other user's save passes as a sixth is left out here. An empty message means that the
    // procedure must accept the call.
    QTest::addColumn<QVariantList>("args");
    QTest::addColumn<bool>("outstanding");  // bank 2 has an uncleared check
    QTest::addColumn<QString>("message");
    const QString acct = QStringLiteral("1022");
    QTest::newRow("unknown code") << QVariantList{77, "X", acct, "A", ""} << false
                                  << "There is no record of code 77.";
    // The two spaces in the message are right: the empty code is printed between them.
    QTest::newRow("empty code") << QVariantList{"", "X", acct, "A", ""} << false << "The code  is not a number.";
    QTest::newRow("empty description") << QVariantList{2, "  ", acct, "A", ""} << false
                                       << "The description cannot be empty.";
    // QStringLiteral takes its length from the literal, so the NUL stays in the string as a fourth
    // character. A plain "BDO\0" would be cut at the NUL and arrive as an ordinary "BDO".
    QTest::newRow("a NUL in the description") << QVariantList{2, QStringLiteral("BDO\0"), acct, "A", ""} << false
                                              << "The description holds a character that cannot be stored.";
    QTest::newRow("empty account") << QVariantList{2, "X", "", "A", ""} << false
                                   << "The GL cash account cannot be empty.";
    QTest::newRow("unknown account") << QVariantList{2, "X", "9'9", "A", ""} << false
                                     << "Account 9'9 does not exist.";
    // The message names 1022, the account the bank is leaving, not the 1021 it was asked to move
    // to.
    QTest::newRow("new account, check outstanding") << QVariantList{2, "X", "1021", "A", ""} << true
                                                    << "Bank has outstanding checks on account 1022.";
    QTest::newRow("new account, none outstanding") << QVariantList{2, "X", "1021", "A", ""} << false << "";
    // An outstanding check bars only a change of account; with the account kept, the description
    // and status may still change.
    QTest::newRow("same account, check outstanding") << QVariantList{2, "X", acct, "I", ""} << true << "";
    const QString folders = QStringLiteral(
        "The check printing file must be a file name alone, without \"/\", \"\\\" or \"..\".");
    // Covers a parent folder, a subfolder with either slash, an absolute path and a bare "..".
    // Each file name also serves as the name of its row.
    for (const char* file : {"../Reports_X/Checks.rpt", "sub/Checks.rpt", "sub\\Checks.rpt", "/tmp/Checks.rpt", ".."})
      QTest::newRow(file) << QVariantList{2, "X", acct, "A", file} << false << folders;
  }
  void updateBankRefuses() {
    QFETCH(QVariantList, args);
    QFETCH(bool, outstanding);
    QFETCH(QString, message);
    BankSetupFixture f;
    f.db->Execute(QStringLiteral("DELETE FROM CHECKS WHERE BankID = 2"));  // the demo month's, some outstanding
    // A cleared, a voided and a cancelled check never hold the account.
    const char* insert = "INSERT INTO CHECKS (BankID, CheckNo, Amount, Cancelled, Date_Cleared, Date_Adjusted)"
                         " VALUES (2, ?, 100, ?, ?, ?)";
    f.db->Execute(QString::fromLatin1(insert), Params{QStringLiteral("1"), 0, QDate(2024, 1, 5), QVariant()});
    f.db->Execute(QString::fromLatin1(insert), Params{QStringLiteral("2"), 0, QVariant(), QDate(2024, 1, 5)});
    f.db->Execute(QString::fromLatin1(insert), Params{QStringLiteral("3"), 1, QVariant(), QVariant()});
    // Check 4 has no clearing date, no adjustment date and no cancellation, so it alone is
    // outstanding. Checks 1 to 3 are there in every row, which proves that they do not block the
    // accepted change to 1021.
    if (outstanding)
      f.db->Execute(QString::fromLatin1(insert), Params{QStringLiteral("4"), 0, QVariant(), QVariant()});
    // Takes every column, so a refusal that still touched any of them, the version included, would
    // show.
    const QString before = f.row(QStringLiteral("SELECT * FROM BANK WHERE BankID = 2"));
    QCOMPARE(f.refusal(QStringLiteral("sp_Update_Bank"), args), message);
    if (!message.isEmpty()) {
      QCOMPARE(f.row(QStringLiteral("SELECT * FROM BANK WHERE BankID = 2")), before);
    } else {
      // The accepted rows all send "X" as description, and the account expected is the third
      // argument. CheckNo must come through unchanged, since the call does not pass it.
      QCOMPARE(f.row(QStringLiteral("SELECT Description, Acct, CheckNo FROM BANK WHERE BankID = 2")),
               QStringLiteral("X|%1|2200315").arg(args[2].toString()));
    }
  }

  // Deposit banks: the same window without a check file, on the billing
  // side's table only.
  void depositBanks() {
    BankSetupFixture f;
    // The count would show a bank added to the wrong table, and the sum of versions a bank saved
    // there.
    const QString bankRows = f.row(QStringLiteral("SELECT COUNT(*), SUM(RowVersion) FROM BANK"));
    test::SetupWindow w(forms::instance<frmBuildBankDeposit>());
    QVERIFY(!w.form.control<QLineEdit>(QStringLiteral("txtFileName")));
    QVERIFY(w.listed(0).isEmpty());
    for (const char* name : {"CHINABANK DEPOSITS", "PNB DEPOSITS"}) {
      w.add();
      w.enter(QStringLiteral("txtDescription"), QString::fromLatin1(name));
      w.enter(QStringLiteral("txtGLBank"), QStringLiteral("1022"));
      f.prompts.answer(forms::vbOK);
      w.save();
    }
    w.open(QStringLiteral("PNB"));
    // A new bank is active, so ticking the box once turns it off and the save stores "I".
    w.tick(QStringLiteral("chkActive"));
    f.prompts.answer(forms::vbOK);
    w.save();
    // Descending order puts the second bank in the first row, the only one that row() reads. Its
    // version is 1 from the edit that followed its adding.
    QCOMPARE(f.row(QStringLiteral("SELECT BankID, Description, Acct, Status, RowVersion FROM BUILD_FILE.tbCoBank"
                                  " ORDER BY BankID DESC")),
             QStringLiteral("2|PNB DEPOSITS|1022|I|1"));
    QCOMPARE(f.row(QStringLiteral("SELECT COUNT(*), SUM(RowVersion) FROM BANK")), bankRows);
    // The procedure answers under its qualified name and its bare one. Code 1 exists, so the first
    // refusal can only concern the account; code 9 does not.
    QCOMPARE(f.refusal(QStringLiteral("BILLING..spCash_UpdateBank"), {1, "X", "", "A"}),
             QStringLiteral("The GL cash account cannot be empty."));
    QCOMPARE(f.refusal(QStringLiteral("spCash_UpdateBank"), {9, "X", "1022", "A"}),
             QStringLiteral("There is no record of code 9."));
  }

  // File › "&Bank Accounts" and File › Hospital Links › "Depository Banks".
  void menuEntriesOpenTheWindows() {
    test::MainWindowFixture mf;
    subsystems::register_bank_setup();
    app::frmMain& m = mf.show(QStringLiteral("E0001"));
    for (const char* entry : {"mnuFileBank", "mnuLinkBank"}) {
      QString seen;
      // Set before the trigger, which does not return while the modal window is open; the click on
      // the button lets it go on. If no window opened, seen would stay empty and the comparison
      // fail.
      test::whenModal([&seen](QWidget* w) {
        seen = w->windowTitle() + u'/' + w->objectName();
        test::click(test::find<QAbstractButton>(w, QStringLiteral("cmdOption(0)")));
      });
      m.Menu(QString::fromLatin1(entry))->trigger();
      QCOMPARE(seen.section(u'/', 0, 0), QStringLiteral("Bank Accounts"));
    }
  }
};

ORV_TEST_CLASS(TestBankSetup)
#include "tst_bankSetup.moc"
