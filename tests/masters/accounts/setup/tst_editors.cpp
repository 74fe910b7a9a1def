/*
 * Drives the account and GL group editors the way a user would, against a test database, and
 * compares the rows left on file and the prompts shown with the expected ones. A test queues its
 * answers to the prompts, then calls editAccount or editGroup with a callback that types, clicks
 * and checks while the modal window is up. After the window has closed, accountRow and groupRow
 * read back what was stored. Tests with a second user write through another connection to the same
 * database, from inside the callback or while a question is open, so the change falls between
 * loading and saving or deleting.
 */
#include <QLabel>
#include <QRadioButton>
#include <QtTest>

#include "ChartSupport.h"
#include "TestMain.h"
#include "UsePlaceRows.h"
#include "database/InUse.h"
#include "masters/accounts/ChartSave.h"

using namespace orv;
using namespace orv::test;
using masters::frmBuildAcct_2;
using masters::frmBuildGLGroup_2;

namespace {

// The full style of a question that may lose work: Yes and No, the exclamation icon, and the
// second button, No, as the default. Tests compare the whole value, so a changed default fails
// too.
const int kYesNoWarning = forms::vbYesNo + forms::vbExclamation + forms::vbDefaultButton2;

// Opens the account editor for a code ("NEW") as the chart does, and lets
// `act` drive it.
void editAccount(const QString& code, const QString& group, std::function<void(QWidget*)> act) {
  // This is a shared instance, not a fresh window: newAccountUntouched asks the same one for
  // Changed() after it has closed. Code and group are therefore set before each showing.
  auto& editor = forms::instance<frmBuildAcct_2>();
  editor.Code(code);
  editor.GroupCode(group);
  // Has to be arranged first, because ShowModal does not return until the window is gone.
  whenModal(std::move(act));
  editor.ShowModal();
}

// Shows the group editor and returns its result, which groupDialogResult pins down. For a group on
// file the tests leave type, class and main empty; with "NEW" they carry what the chart proposes.
int editGroup(const QString& code, const QString& type, const QString& cls, const QString& main,
              std::function<void(QWidget*)> act) {
  whenModal(std::move(act));
  return forms::instance<frmBuildGLGroup_2>().ShowDialog(code, type, cls, main);
}

// Runs a step when a given question comes up, then answers it as planned:
// another user at work while the question is open.
class PromptsWithHook : public ScriptedPrompts {
 public:
  // The start of the question's text, so a code further along in it need not be known. Left empty,
  // it would match every prompt.
  QString when;
  // Runs at each prompt that matches, not just the first. It may stay unset; messageBox tests for
  // that, since calling an empty std::function throws.
  std::function<void()> hook;
  int messageBox(const forms::PromptRecord& p) override {
    // The hook comes before the answer is given, so the other user's write is done by the time the
    // editor learns of the Yes.
    if (hook && p.text.startsWith(when)) hook();
    return ScriptedPrompts::messageBox(p);
  }
};

// Gives an account as one string, fields in the order of the SELECT. "Theirs|COH||AS|0||" reads:
// description, group COH, no master department, type AS, subsidiary 0, no default department, no
// payee. A missing row gives "(none)", which can't be mistaken for a row of empty fields, as that
// still has its six bars.
QString accountRow(ChartFixture& f, const QString& code) {
  const db::Recordset rs = f.c().OpenRecordset(
      QStringLiteral("SELECT Description, GLGroup, Mast_Dept, Type, Subsidiary, DefaultDept, VendorID FROM ACCTCODE"
                     " WHERE Code = ?"),
      db::Params{code});
  if (rs.Eof()) return QStringLiteral("(none)");
  QStringList out;
  for (int i = 0; i < rs.FieldCount(); ++i) out << rs.Text(i);
  return out.join(u'|');
}

// As accountRow, for a group: description, main group, type, class. "Test group|LTL|LI|O" is a
// sub-group of LTL, while "Test group||EQ|" has neither main group nor class.
QString groupRow(ChartFixture& f, const QString& code) {
  const db::Recordset rs = f.c().OpenRecordset(
      QStringLiteral("SELECT Description, MainGroup, Type, Class FROM GLGROUP WHERE GLGroup = ?"), db::Params{code});
  if (rs.Eof()) return QStringLiteral("(none)");
  return QStringList{rs.Text(0), rs.Text(1), rs.Text(2), rs.Text(3)}.join(u'|');
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table for the
// slot of the same name, which then runs once per row. A check that fails inside a callback
// returns from the callback only; the test is marked failed, but its remaining lines still run.
class TestEditors : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test calls this slot before the others, and a failure or skip here keeps them from running.
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void newAccountUntouched();
  void accountOpensAsStored_data();
  void accountOpensAsStored();
  void saveChecksInOrder();
  void failingPayeeLinkSavesNothing();
  void sameNewCodeFromAnotherUser();
  void accountDeletedMeanwhile();
  void accountChangedMeanwhile();
  void anyEditAsksBeforeIgnore();
  void deletesFollowThePlaceLists_data();
  void deletesFollowThePlaceLists();
  void deleteRechecksAfterTheYes();
  void groupSaves_data();
  void groupSaves();
  void groupWithoutKnownTypeChoosesOne();
  void unknownTypeIsKept();
  void groupDialogResult();
  void sameNewGroupFromAnotherUser();
};

// A new account saved without touching the lists: no departments, posting,
// the group's type.
void TestEditors::newAccountUntouched() {
  ChartFixture f;
  // One answer is enough, as the only prompt expected is the notice after a successful save.
  f.prompts.answer(forms::vbOK);
  editAccount(QStringLiteral("NEW"), QStringLiteral("REV"), [](QWidget* w) {
    // The group was handed over by the chart, so the user can't change it here.
    QVERIFY(!in<QLineEdit>(w, "txtGroup")->isEnabled());
    QCOMPARE(in<QLabel>(w, "lblSchedule")->text(), QStringLiteral("REVENUE FROM HOSPITAL SERVICES"));
    QVERIFY(!in<QPushButton>(w, "cmdDelete")->isVisible());
    typeInto(in<QLineEdit>(w, "txtAcctCode"), QStringLiteral("4090"));
    typeInto(in<QLineEdit>(w, "txtDescription"), QStringLiteral("Ambulance fees"));
    // cmdOpt_0 is Save in both editors; cmdOpt_1 leaves without saving.
    clickIn(w, "cmdOpt_0");
  });
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Successfully updated.")});
  // Nobody entered IN or 0: the type comes from group REV, and 0 is the subsidiary an untouched
  // list stands for.
  QCOMPARE(accountRow(f, QStringLiteral("4090")), QStringLiteral("Ambulance fees|REV||IN|0||"));
  QVERIFY(forms::instance<frmBuildAcct_2>().Changed());
  ORV_VERIFY_PROMPTS(f.prompts);
}

void TestEditors::accountOpensAsStored_data() {
  QTest::addColumn<QString>("subsidiary");
  QTest::addColumn<QString>("master");
  QTest::addColumn<QString>("shown");
  QTest::addColumn<QString>("saved");
  // 2 and -1 lie on either side of the values the list knows, 0 and 1. Both open as the first
  // entry, and Save then writes 0, giving "0|" with the empty master department after the bar.
  QTest::newRow("2") << "2" << "" << "0 - NONE|Posting" << "0|";
  QTest::newRow("-1") << "-1" << "" << "0 - NONE|Posting" << "0|";
  // A known value survives as it is. The master department is what turns the account from Posting
  // to Reporting Only, and it is saved back unchanged.
  QTest::newRow("1, master") << "1" << "MAS" << "1 - DEPARTMENTS|Reporting Only" << "1|MAS";
}

// Odd stored subsidiaries open as "0 - NONE"; saving without a change
// writes what the window shows.
void TestEditors::accountOpensAsStored() {
  QFETCH(QString, subsidiary);
  QFETCH(QString, master);
  QFETCH(QString, shown);
  QFETCH(QString, saved);
  ChartFixture f;
  // Written straight to the table, so that values the editor's list doesn't offer can be on file.
  f.c().Execute(QStringLiteral("UPDATE ACCTCODE SET Subsidiary = ?, Mast_Dept = ? WHERE Code = '1015'"),
                db::Params{subsidiary.toInt(), master});
  f.prompts.answer(forms::vbOK);
  // Filled while the window is up but compared after it has closed, so a mismatch can't end the
  // callback before it reaches Save.
  QString seen;
  editAccount(QStringLiteral("1015"), QString(), [&](QWidget* w) {
    seen = in<QComboBox>(w, "cboSubsidiary")->currentText() + u'|' +
           (in<QRadioButton>(w, "optPosting")->isChecked() ? QStringLiteral("Posting") : QStringLiteral("Reporting Only"));
    // The code of an account already on file is fixed; only a new account can be given one.
    QVERIFY(!in<QLineEdit>(w, "txtAcctCode")->isEnabled());
    clickIn(w, "cmdOpt_0");
  });
  QCOMPARE(seen, shown);
  QCOMPARE(f.scalar(QStringLiteral("SELECT Subsidiary || '|' || Mast_Dept FROM ACCTCODE WHERE Code = '1015'")), saved);
}

// Save's checks come first and write nothing; a new code on file is refused
// when the code box is left.
void TestEditors::saveChecksInOrder() {
  ChartFixture f;
  // Takes the group away, so that Save's check for it is the one that fails.
  f.c().Execute(QStringLiteral("UPDATE ACCTCODE SET GLGroup = '' WHERE Code = '1015'"));
  f.prompts.answer(forms::vbOK).answer(forms::vbOK);
  editAccount(QStringLiteral("1015"), QString(), [](QWidget* w) {
    clickIn(w, "cmdOpt_0");
    // A refused save leaves the editor open with the cursor in the field to fill, so the callback
    // has to close the window itself.
    QVERIFY(in<QLineEdit>(w, "txtGroup")->hasFocus());
    w->close();
  });
  editAccount(QStringLiteral("NEW"), QStringLiteral("COH"), [](QWidget* w) {
    // Two spaces, not an empty box: blanks alone don't count as a code.
    typeInto(in<QLineEdit>(w, "txtAcctCode"), QStringLiteral("  "));
    clickIn(w, "cmdOpt_0");
    w->close();
  });
  f.prompts.answer(forms::vbOK);
  editAccount(QStringLiteral("NEW"), QStringLiteral("COH"), [](QWidget* w) {
    // 1010 is taken. Pressing Save moves the focus out of the box, which sets off the refusal; the
    // list below shows that Save adds no second message of its own.
    typeInto(in<QLineEdit>(w, "txtAcctCode"), QStringLiteral("1010"));
    clickIn(w, "cmdOpt_0");
    QVERIFY(in<QLineEdit>(w, "txtAcctCode")->hasFocus());
    w->close();
  });
  QCOMPARE(f.prompts.messages(), QStringList({"Please assign this account's Schedule Group.",
                                              "The account code must not be blank.", "Account Code already exists!"}));
  QCOMPARE(f.prompts.seen().first().icon(), int(forms::vbInformation));
  QCOMPARE(f.scalar(QStringLiteral("SELECT Description FROM ACCTCODE WHERE Code = '1010'")),
           QStringLiteral("Cash on Hand - Cashier"));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// The account and its payee are saved together: a payee another user
// deleted meanwhile leaves no account behind.
void TestEditors::failingPayeeLinkSavesNothing() {
  ChartFixture f;
  // Takes whichever payee sorts first, so no particular one has to be in the demo data, but VEND
  // must not be empty.
  const QString payee = f.scalar(QStringLiteral("SELECT MIN(VendorID) FROM VEND"));
  auto other = f.db.openAnother();
  f.prompts.answer(forms::vbOK);
  editAccount(QStringLiteral("NEW"), QStringLiteral("APT"), [&](QWidget* w) {
    typeInto(in<QLineEdit>(w, "txtAcctCode"), QStringLiteral("2099"));
    typeInto(in<QLineEdit>(w, "txtDescription"), QStringLiteral("Payable to one supplier"));
    typeInto(in<QLineEdit>(w, "txtVendorID"), payee);
    // Leaving the box looks the payee up, and the company name appearing proves it was found. The
    // delete has to come after this, or the refusal would be met here and not inside the save.
    QTest::keyClick(in<QLineEdit>(w, "txtVendorID"), Qt::Key_Tab);
    QVERIFY(!in<QLabel>(w, "lblCompany")->text().isEmpty());
    other->Execute(QStringLiteral("DELETE FROM VEND WHERE VendorID = ?"), db::Params{payee});
    clickIn(w, "cmdOpt_0");
    QVERIFY(w->isVisible());
    w->close();
  });
  // A single prompt: the refusal was not followed by a success message.
  QCOMPARE(f.prompts.seen().size(), 1);
  // A refusal met inside the save: the plain message, no "Application Error".
  QCOMPARE(f.prompts.last().title, QStringLiteral("Orvanta"));
  QCOMPARE(f.prompts.last().text, QStringLiteral("Payee '%1' is not on file.").arg(payee));
  QCOMPARE(accountRow(f, QStringLiteral("2099")), QStringLiteral("(none)"));
}

// Two users add one code: the second save is refused and the first row
// stays as saved.
void TestEditors::sameNewCodeFromAnotherUser() {
  ChartFixture f;
  auto other = f.db.openAnother();
  f.prompts.answer(forms::vbOK);
  editAccount(QStringLiteral("NEW"), QStringLiteral("COH"), [&](QWidget* w) {
    // The code must still be free when Tab leaves the box, so that the check made there passes and
    // only the one made by Save can catch the duplicate.
    typeInto(in<QLineEdit>(w, "txtAcctCode"), QStringLiteral("1016"));
    QTest::keyClick(in<QLineEdit>(w, "txtAcctCode"), Qt::Key_Tab);  // free when left
    typeInto(in<QLineEdit>(w, "txtDescription"), QStringLiteral("Mine"));
    // Arguments go by position: first the code, second the description, seventh the group, eighth
    // the subsidiary. No type is among them, yet the row ends up with AS, taken from group COH.
    other->Call(QStringLiteral("sp_Update_AcctCode"), {QStringLiteral("1016"), QStringLiteral("Theirs"), QString(),
                                                       QString(), QString(), QString(), QStringLiteral("COH"),
                                                       QStringLiteral("0"), QString()});
    clickIn(w, "cmdOpt_0");
    QVERIFY(w->isVisible());
    // Closing the window asks nothing about the typed text, unlike cmdOpt_1, so the single queued
    // answer suffices.
    w->close();
  });
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Account Code already exists!")});
  QCOMPARE(accountRow(f, QStringLiteral("1016")), QStringLiteral("Theirs|COH||AS|0||"));
}

// An account that vanishes while it is open must not come back through Save: the editor knows it
// as an existing record, so it refuses instead of adding the row again.
void TestEditors::accountDeletedMeanwhile() {
  ChartFixture f;
  auto other = f.db.openAnother();
  f.prompts.answer(forms::vbOK);
  editAccount(QStringLiteral("1015"), QString(), [&](QWidget* w) {
    typeInto(in<QLineEdit>(w, "txtDescription"), QStringLiteral("Petty Cash"));
    other->Execute(QStringLiteral("DELETE FROM ACCTCODE WHERE Code = '1015'"));
    clickIn(w, "cmdOpt_0");
  });
  QCOMPARE(f.prompts.messages(),
           QStringList{QStringLiteral("Account Code 1015 was deleted by another user. It was not saved.")});
  QCOMPARE(accountRow(f, QStringLiteral("1015")), QStringLiteral("(none)"));
}

// Clerk A opens 1015, clerk B saves its title, A sets departments and
// saves: refused, nothing of A's written, B's title kept, the editor open
// with A's entry. Opened again, it shows B's title and A's save goes through.
void TestEditors::accountChangedMeanwhile() {
  ChartFixture f;
  auto other = f.db.openAnother();
  // In order: OK to the refusal, Yes to dropping A's entry, OK to the notice after the second
  // showing's save.
  f.prompts.answer(forms::vbOK).answer(forms::vbYes).answer(forms::vbOK);
  bool stayed = false;
  editAccount(QStringLiteral("1015"), QString(), [&](QWidget* w) {
    masters::AccountEntry theirs;
    theirs.isNew = false;
    theirs.code = QStringLiteral("1015");
    theirs.description = QStringLiteral("Petty Cash Fund - Main");
    theirs.group = QStringLiteral("COH");
    theirs.subsidiary = QStringLiteral("0");
    // Clerk B's view of the record, read just before B saves. It matches the row on file, so B's
    // save goes through, while A's editor still holds the older reading and is refused.
    theirs.loaded = database::LoadedRecord::read(*other, {masters::accountRecord(QStringLiteral("1015"))});
    QCOMPARE(int(masters::saveAccount(*other, theirs)), int(masters::ChartSaveOutcome::Saved));
    // Entry 1 is "1 - DEPARTMENTS", stored as 1. The rows compared below tell by this field
    // whether A's edit was written: 0 after the refusal, 1 after the second save.
    in<QComboBox>(w, "cboSubsidiary")->setCurrentIndex(1);
    clickIn(w, "cmdOpt_0");
    stayed = w->isVisible() && in<QComboBox>(w, "cboSubsidiary")->currentIndex() == 1;
    // Read before A leaves the editor, so it shows what the refused save itself left behind.
    QCOMPARE(accountRow(f, QStringLiteral("1015")), QStringLiteral("Petty Cash Fund - Main|COH||AS|0||"));
    clickIn(w, "cmdOpt_1");
  });
  QVERIFY(stayed);
  QString shown;
  // Opening again reads the record anew, so A now starts from B's title and the save no longer
  // meets a change it hasn't seen.
  editAccount(QStringLiteral("1015"), QString(), [&](QWidget* w) {
    shown = in<QLineEdit>(w, "txtDescription")->text();
    in<QComboBox>(w, "cboSubsidiary")->setCurrentIndex(1);
    clickIn(w, "cmdOpt_0");
  });
  QCOMPARE(shown, QStringLiteral("Petty Cash Fund - Main"));
  QCOMPARE(f.prompts.messages(),
           QStringList({QStringLiteral("This record was changed by another user. Ignore to see the changes."),
                        QStringLiteral("Changes will be ignored! Do you wish to Cancel?"),
                        QStringLiteral("Successfully updated.")}));
  QCOMPARE(accountRow(f, QStringLiteral("1015")), QStringLiteral("Petty Cash Fund - Main|COH||AS|1||"));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// Ignore asks once anything was edited; No keeps the editor, Yes leaves it
// without saving.
void TestEditors::anyEditAsksBeforeIgnore() {
  ChartFixture f;
  // The other half of the rule: with nothing edited, the editor closes without a question.
  editAccount(QStringLiteral("1015"), QString(), [](QWidget* w) { clickIn(w, "cmdOpt_1"); });
  QVERIFY(f.prompts.seen().isEmpty());
  f.prompts.answer(forms::vbNo).answer(forms::vbYes);
  bool stayed = false;
  editAccount(QStringLiteral("1015"), QString(), [&](QWidget* w) {
    in<QComboBox>(w, "cboSubsidiary")->setCurrentIndex(1);
    // Answered No, so the window stays and the edit is kept; the second press has to ask again and
    // gets the Yes.
    clickIn(w, "cmdOpt_1");
    stayed = w->isVisible();
    clickIn(w, "cmdOpt_1");
  });
  QVERIFY(stayed);
  QCOMPARE(f.prompts.last().title, QStringLiteral("Warning"));
  QCOMPARE(f.prompts.last().style, kYesNoWarning);
  QCOMPARE(f.prompts.messages().first(), QStringLiteral("Changes will be ignored! Do you wish to Cancel?"));
  QCOMPARE(f.scalar(QStringLiteral("SELECT Subsidiary FROM ACCTCODE WHERE Code = '1015'")), QStringLiteral("0"));
  ORV_VERIFY_PROMPTS(f.prompts);
}

void TestEditors::deletesFollowThePlaceLists_data() {
  QTest::addColumn<QString>("kind");
  // The text does two jobs: it picks the use list by name, and it decides whether the test works
  // on an account or a group.
  QTest::newRow("accounts") << "account";
  QTest::newRow("groups") << "GL group";
}

// Each place of the kind's list in turn holds the code: Delete refuses and
// keeps the row. Free again, the code goes after Yes.
void TestEditors::deletesFollowThePlaceLists() {
  QFETCH(QString, kind);
  ChartFixture f;
  // The demo's petty-cash funds make way for the row put in their place.
  f.c().Execute(QStringLiteral("DELETE FROM PC_FundCodes"));
  const bool accounts = kind == QStringLiteral("account");
  const QString code = accounts ? QStringLiteral("ZQ-9") : QStringLiteral("ZQG");
  // Puts the code on file through the update procedures, so there is a row to delete. Nothing
  // refers to it yet.
  if (accounts)
    f.c().Call(QStringLiteral("sp_Update_AcctCode"), {code, QStringLiteral("Held"), QString(), QString(), QString(),
                                                      QString(), QStringLiteral("COH"), QStringLiteral("0"), QString()});
  else
    f.c().Call(QStringLiteral("sp_Update_GLGroup"),
               {code, QStringLiteral("Held"), QString(), QStringLiteral("AS"), QStringLiteral("C")});
  // Holds the table and the key column together, so one query serves both kinds, as in SELECT
  // COUNT(*) FROM GLGROUP WHERE GLGroup = 'ZQG'.
  const QString table = accounts ? QStringLiteral("ACCTCODE WHERE Code") : QStringLiteral("GLGROUP WHERE GLGroup");
  auto onFile = [&] { return f.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 = '%2'").arg(table, code)); };
  auto pressDelete = [&] {
    auto act = [](QWidget* w) {
      const QPointer<QWidget> alive(w);  // what it presses may close and delete it
      clickIn(w, "cmdDelete");
      // A refusal or a No leaves the editor open, and it must be closed for the modal call to
      // return. After a real delete the pointer may be null, so it is tested first.
      if (alive && w->isVisible()) w->close();
    };
    if (accounts) editAccount(code, QString(), act);
    else editGroup(code, QString(), QString(), QString(), act);
  };
  const QString refused = QStringLiteral("Cannot delete Code %1 because it was used.").arg(code);
  // Walks the use list itself, so a place added there is tested without a change here, provided
  // holdCode can put a code into it.
  for (const database::UsePlace& p : database::UseList::named(kind)->places()) {
    const QString where = p.table + u'.' + p.column;
    QVERIFY2(holdCode(f.c(), p, code), qPrintable(where));
    // Starts each place with no earlier messages, so the comparison below demands exactly one
    // prompt: the refusal, without the "Are you sure" question before it.
    f.prompts.clear();
    f.prompts.answer(forms::vbOK);
    pressDelete();
    QVERIFY2(f.prompts.messages() == QStringList{refused}, qPrintable(where));
    QCOMPARE(f.prompts.last().icon(), int(forms::vbExclamation));
    QCOMPARE(onFile(), QStringLiteral("1"));
    // Frees the code again, so the next place is the only one holding it, and the final delete
    // finds none.
    releaseCode(f.c(), p, code);
  }
  f.prompts.clear();
  f.prompts.answer(forms::vbNo).answer(forms::vbYes);
  pressDelete();
  QCOMPARE(onFile(), QStringLiteral("1"));
  pressDelete();
  QCOMPARE(onFile(), QStringLiteral("0"));
  // The question says "Acct. #" for a GL group as well; both kinds share the wording.
  QCOMPARE(f.prompts.last().text, QStringLiteral("Are you sure you want to delete Acct. # '%1' ?").arg(code));
  QCOMPARE(f.prompts.last().title, QStringLiteral("Warning!"));
  QCOMPARE(f.prompts.last().style, kYesNoWarning);
  ORV_VERIFY_PROMPTS(f.prompts);
}

// A line another user saves while the question is open stops the delete.
void TestEditors::deleteRechecksAfterTheYes() {
  // Set up by hand and not with ChartFixture, because the prompts here must be the ones with the
  // hook.
  TestDatabase db(TestDatabase::Demo);
  PromptsWithHook prompts;
  ScriptedPrompts::Scope scope(prompts);
  db::setDBConnection(&db.conn());
  auto other = db.openAnother();
  prompts.when = QStringLiteral("Are you sure");
  prompts.hook = [&] {
    // One ledger line on 1015 is enough to make it used. The question came up at all only because
    // the first check found the code free, so the refusal that follows comes from a second check
    // made after the Yes.
    other->Execute(QStringLiteral("INSERT INTO GL (Period, BatchType, Batch, SeqNo, Code, Dept, Debit, Credit)"
                                  " VALUES ('202401', 'JV', '1', 1, '1015', '', 0, 0)"));
  };
  prompts.answer(forms::vbYes).answer(forms::vbOK);
  editAccount(QStringLiteral("1015"), QString(), [](QWidget* w) {
    const QPointer<QWidget> alive(w);  // what it presses may close and delete it
    clickIn(w, "cmdDelete");
    if (alive && w->isVisible()) w->close();
  });
  QCOMPARE(prompts.messages().last(), QStringLiteral("Cannot delete Code 1015 because it was used."));
  QCOMPARE(db->Scalar(QStringLiteral("SELECT COUNT(*) FROM ACCTCODE WHERE Code = '1015'")).toInt(), 1);
  ORV_VERIFY_PROMPTS(prompts);
  // The connection belongs to db, which is destroyed when the function ends, so the pointer set
  // above is taken back first.
  db::setDBConnection(nullptr);
}

void TestEditors::groupSaves_data() {
  QTest::addColumn<QString>("type");
  QTest::addColumn<QString>("cls");
  QTest::addColumn<QString>("main");
  QTest::addColumn<QString>("client");
  QTest::addColumn<QString>("shown");
  QTest::addColumn<QString>("stored");
  // The shown column is type, chosen class, then all classes on offer. Only LTL is given here, and
  // the type LI and class O both come from that main group.
  QTest::newRow("sub-group under LI/O") << "" << "" << "LTL" << "" << "LIABILITIES|NON-CURRENT|CURRENT,NON-CURRENT"
                                        << "Test group|LTL|LI|O";
  QTest::newRow("equity") << "EQ" << "" << "" << "" << "EQUITY||" << "Test group||EQ|";
  // Income offers classes but leaves the choice open, and an empty class is stored. An asset
  // without a class, in the next row, opens on NON-CURRENT instead and is stored with O.
  QTest::newRow("income, no class") << "IN" << "" << "" << "" << "INCOME||ROUTINE,SPECIAL,OTHER"
                                    << "Test group||IN|";
  QTest::newRow("asset, no class") << "AS" << "" << "" << "" << "ASSETS|NON-CURRENT|CURRENT,NON-CURRENT"
                                   << "Test group||AS|O";
  // The client decides which classes income offers: the list differs from the one two rows up.
  QTest::newRow("TORBA income") << "IN" << "S" << "" << "TORBA" << "INCOME|NON-OPERATION|OPERATION,NON-OPERATION,OTHER"
                                << "Test group||IN|S";
}

// A new group is made under the type and class (or main group) the chart
// proposes: shown so, fixed, stored so.
void TestEditors::groupSaves() {
  QFETCH(QString, type);
  QFETCH(QString, cls);
  QFETCH(QString, main);
  QFETCH(QString, client);
  QFETCH(QString, shown);
  QFETCH(QString, stored);
  ChartFixture f;
  // Set before the editor opens, since the class captions it shows depend on the client.
  app::Client = client;
  f.prompts.answer(forms::vbOK);
  QString seen;
  const int result = editGroup(QStringLiteral("NEW"), type, cls, main, [&](QWidget* w) {
    auto* types = in<QComboBox>(w, "cboType");
    auto* classes = in<QComboBox>(w, "cboClass");
    QStringList captions;
    for (int i = 0; i < classes->count(); ++i) captions << classes->itemText(i);
    seen = types->currentText() + u'|' + classes->currentText() + u'|' + captions.join(u',');
    QVERIFY(!types->isEnabled());
    // Typed in small letters on purpose: the box turns them into capitals, and the row is then
    // looked up as TG1.
    typeInto(in<QLineEdit>(w, "txtCode"), QStringLiteral("tg1"));
    QCOMPARE(in<QLineEdit>(w, "txtCode")->text(), QStringLiteral("TG1"));
    typeInto(in<QLineEdit>(w, "txtDescription"), QStringLiteral("Test group"));
    clickIn(w, "cmdOpt_0");
  });
  QCOMPARE(result, 1);
  QCOMPARE(seen, shown);
  QCOMPARE(groupRow(f, QStringLiteral("TG1")), stored);
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("GL Group file updated.")});
}

// "New Group..." on "(no group specified)": the user chooses the type (and
// may leave the class); Save needs a type.
void TestEditors::groupWithoutKnownTypeChoosesOne() {
  ChartFixture f;
  f.prompts.answer(forms::vbOK).answer(forms::vbOK);
  // "A." matches no known type, so the list opens with nothing chosen and, unlike in groupSaves,
  // can be used.
  editGroup(QStringLiteral("NEW"), QStringLiteral("A."), QString(), QString(), [](QWidget* w) {
    auto* types = in<QComboBox>(w, "cboType");
    QVERIFY(types->isEnabled());
    QCOMPARE(types->currentIndex(), -1);
    typeInto(in<QLineEdit>(w, "txtCode"), QStringLiteral("NG1"));
    typeInto(in<QLineEdit>(w, "txtDescription"), QStringLiteral("New kind"));
    clickIn(w, "cmdOpt_0");
    QVERIFY(w->isVisible());
    types->setFocus();
    // Real key presses, as a user would choose. From no selection the first Down lands on the
    // first entry, so four of them reach the fourth, EXPENSE.
    for (int i = 0; i < 4; ++i) QTest::keyClick(types, Qt::Key_Down);
    QCOMPARE(types->currentText(), QStringLiteral("EXPENSE"));
    clickIn(w, "cmdOpt_0");
  });
  QCOMPARE(f.prompts.messages(),
           QStringList({QStringLiteral("Please choose the group's type."), QStringLiteral("GL Group file updated.")}));
  QCOMPARE(groupRow(f, QStringLiteral("NG1")), QStringLiteral("New kind||EX|"));
}

// A group of a type none of the five opens with no type and is saved with
// the type and class it had, unless the user picks one.
void TestEditors::unknownTypeIsKept() {
  ChartFixture f;
  // Inserted directly, since the editor's own list has no ZZ to choose.
  f.c().Execute(QStringLiteral("INSERT INTO GLGROUP (GLGroup, Description, MainGroup, Type, Class)"
                               " VALUES ('ODD', 'Odd group', '', 'ZZ', 'Q')"));
  f.prompts.answer(forms::vbOK);
  editGroup(QStringLiteral("ODD"), QString(), QString(), QString(), [](QWidget* w) {
    QCOMPARE(in<QComboBox>(w, "cboType")->currentIndex(), -1);
    // The classes on offer depend on the type, so without a known type there are none.
    QCOMPARE(in<QComboBox>(w, "cboClass")->count(), 0);
    QVERIFY(in<QPushButton>(w, "cmdDelete")->isVisible());
    typeInto(in<QLineEdit>(w, "txtDescription"), QStringLiteral("Odd group, renamed"));
    clickIn(w, "cmdOpt_0");
  });
  // Only the title changed: the empty boxes on screen did not overwrite ZZ and Q.
  QCOMPARE(groupRow(f, QStringLiteral("ODD")), QStringLiteral("Odd group, renamed||ZZ|Q"));
}

// 1 after Save or Delete, 2 after Close or the close box, whatever an
// earlier showing returned.
void TestEditors::groupDialogResult() {
  ChartFixture f;
  f.prompts.answer(forms::vbOK);
  QCOMPARE(editGroup(QStringLiteral("REV"), QString(), QString(), QString(), [](QWidget* w) { clickIn(w, "cmdOpt_0"); }),
           1);
  // Same group right after a save that returned 1: the result must be set anew at each showing, or
  // the 1 would still be there.
  QCOMPARE(editGroup(QStringLiteral("REV"), QString(), QString(), QString(), [](QWidget* w) { w->close(); }), 2);
  QCOMPARE(editGroup(QStringLiteral("NEW"), QStringLiteral("AS"), QStringLiteral("C"), QString(),
                     [](QWidget* w) { clickIn(w, "cmdOpt_1"); }),
           2);
  QCOMPARE(f.prompts.seen().size(), 1);  // nothing typed: Close asked nothing
}

void TestEditors::sameNewGroupFromAnotherUser() {
  ChartFixture f;
  auto other = f.db.openAnother();
  f.prompts.answer(forms::vbOK);
  const int result = editGroup(QStringLiteral("NEW"), QStringLiteral("AS"), QStringLiteral("C"), QString(), [&](QWidget* w) {
    typeInto(in<QLineEdit>(w, "txtCode"), QStringLiteral("DUP"));
    // The code is free at this point, so the check on leaving the box passes and the duplicate is
    // left for Save to find.
    QTest::keyClick(in<QLineEdit>(w, "txtCode"), Qt::Key_Tab);
    typeInto(in<QLineEdit>(w, "txtDescription"), QStringLiteral("Mine"));
    other->Call(QStringLiteral("sp_Update_GLGroup"),
                {QStringLiteral("DUP"), QStringLiteral("Theirs"), QString(), QStringLiteral("LI"), QStringLiteral("C")});
    clickIn(w, "cmdOpt_0");
    QVERIFY(w->isVisible());
    w->close();
  });
  // A refused save doesn't count as one: closing afterwards gives 2, so the caller isn't told that
  // a group was made.
  QCOMPARE(result, 2);
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Code is already on file.")});
  QCOMPARE(groupRow(f, QStringLiteral("DUP")), QStringLiteral("Theirs||LI|C"));
}

ORV_TEST_CLASS(TestEditors)
#include "tst_editors.moc"
