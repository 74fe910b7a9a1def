#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <sodium.h>
#include <thread>

#include "LockWait.h"
#include "MainWindowSupport.h"
#include "ScriptedPrompts.h"
#include "TestMain.h"
#include "app/frmPassword.h"
#include "app/frmUserSettings.h"
#include "app/modAdminCode.h"
#include "app/SignInDatabase.h"
#include "platform/db/Procedures.h"
#include "platform/signin/PasswordHash.h"
#include "platform/signin/RetryGate.h"
#include "platform/signin/SignInSettings.h"
#include "platform/signin/clsCurrentUser.h"

using namespace orv;
using namespace orv::app;
using test::MainWindowFixture;
using test::ScriptedPrompts;

namespace {

// The hospital's administrator code in these tests; there is no built-in
// one.
const QString kAdminCode = QStringLiteral("Ledger#Keeper9");

// Gives the hospital of the program's connection the tests' code unless it
// has one.
void ensureAdminCode() {
  if (!HasAdminCode()) SetAdminCode(DBConnection(), kAdminCode);
}

QLineEdit* box(QWidget* w, const char* name) { return test::find<QLineEdit>(w, QString::fromLatin1(name)); }
QAbstractButton* button(QWidget* w, const char* name) {
  return test::find<QAbstractButton>(w, QString::fromLatin1(name));
}

// The administrator prompt answered with a code and O&K, then `rights`
// acting on the user-rights form that opens.
void throughPrompt(const QString& code, std::function<void(QWidget*)> rights) {
  ensureAdminCode();
  test::whenModalNamed(QStringLiteral("frmPassword"), [code, rights](QWidget* w) {
    if (rights) test::whenModalNamed(QStringLiteral("frmUserSettings"), rights);
    test::typeInto(box(w, "txtPassword"), code);
    test::click(button(w, "cmdOK"));
  });
}

// Enter in the prompt's code box; O&K's press follows the key.
void pressEnterInCode(QWidget* prompt) {
  test::pressEnter(box(prompt, "txtPassword"));
  QCoreApplication::processEvents();
}

// Chooses a user as the administrator does: types the id and presses Enter.
void chooseUser(QWidget* w, const QString& userID) {
  test::typeInto(box(w, "txtUserID"), userID);
  test::pressEnter(box(w, "txtUserID"));
  QTRY_VERIFY(!box(w, "txtUserID")->hasFocus());
}

QMap<QString, int> rightsOf(test::TestDatabase& db, const QString& user) {
  QMap<QString, int> out;
  const db::Recordset rs =
      db->OpenRecordset(QStringLiteral("SELECT AccessID, CanAccess FROM ACCESS WHERE UserID = ?"), db::Params{user});
  for (const db::Row& r : rs.Rows()) out.insert(r[0].toString(), r[1].toInt());
  return out;
}

QStringList ticked(QWidget* w) {
  QStringList out;
  auto* list = test::find<QListWidget>(w, QStringLiteral("lvwAccess"));
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->checkState() == Qt::Checked) out << list->item(i)->data(Qt::UserRole).toString();
  return out;
}

void untick(QWidget* w, const QString& id) {
  auto* list = test::find<QListWidget>(w, QStringLiteral("lvwAccess"));
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->data(Qt::UserRole).toString() == id) {
      QListWidgetItem* item = list->item(i);
      const QRect r = list->visualItemRect(item);
      list->scrollToItem(item);
      // A click on the item's check box.
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 10, r.center().y()));
      if (item->checkState() != Qt::Unchecked) item->setCheckState(Qt::Unchecked);
    }
}

// A failure partway through inserting a user's rows: the row for "EQ"
// is refused by the database.
void failInsertOfEQ(test::TestDatabase& db) {
  if (db->isPostgres()) {
    db->Execute(QStringLiteral("CREATE FUNCTION orv_refuse() RETURNS trigger AS $$ BEGIN "
                               "RAISE EXCEPTION 'disk full'; END $$ LANGUAGE plpgsql"));
    db->Execute(QStringLiteral("CREATE TRIGGER refuse_eq BEFORE INSERT ON ACCESS FOR EACH ROW "
                               "WHEN (NEW.AccessID = 'EQ') EXECUTE FUNCTION orv_refuse()"));
  } else {
    db->Execute(QStringLiteral("CREATE TRIGGER refuse_eq BEFORE INSERT ON ACCESS WHEN NEW.AccessID = 'EQ' "
                               "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
  }
}

}  // namespace

class TestUserSettings : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    ORV_REQUIRE_ENGINE();
    signin::setHashCost(crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN);
  }
  void wrongCodeIsRefused();
  void withoutCodeNothingOpens_data();
  void withoutCodeNothingOpens();
  void fiveWrongCodesMakeThePromptWait();
  void rightCodeOpensOnlyTheChosenForm();
  void saveWritesOneRowPerAccessType();
  void userWithoutAccountingAccessIsRefused();
  void failureHalfwayKeepsTheOldRights();
  void unlistedAccessIdIsShownAndKept();
  void ownRightsReloadIntoTheMainWindow();
  void administratorChangesTheCode();
  void accessIdsCompareWithoutRegardToCase();
  void failedLoadLeavesNoUserChosen();
  void twoAdministratorsSavingOneUserTakeTurns();
  void rightRemovedMeanwhileStaysRemoved();
};

// Small letters are refused; the focus stays in the box and the button's
// press does not take place; Cancel leaves without a check.
void TestUserSettings::wrongCodeIsRefused() {
  MainWindowFixture f;
  frmMain& m = f.show(QStringLiteral("E0001"));
  ensureAdminCode();
  ScriptedPrompts p;
  ScriptedPrompts::Scope scope(p);
  p.answer(forms::vbOK);
  test::whenModalNamed(QStringLiteral("frmPassword"), [&](QWidget* w) {
    QCOMPARE(w->windowTitle(), QStringLiteral("Password Entry"));
    QCOMPARE(box(w, "txtPassword")->echoMode(), QLineEdit::Password);
    test::typeInto(box(w, "txtPassword"), kAdminCode.toLower());
    test::click(button(w, "cmdOK"));
    QCOMPARE(p.messages(), QStringList({QStringLiteral("Invalid password!")}));
    QCOMPARE(p.last().icon(), int(forms::vbExclamation));
    QVERIFY(w->isVisible());
    QVERIFY(box(w, "txtPassword")->hasFocus());
    QCOMPARE(box(w, "txtPassword")->text(), kAdminCode.toLower());
    test::click(button(w, "cmdCancel"));
  });
  m.Menu(QStringLiteral("mnuUserSettings"))->trigger();
  ORV_VERIFY_PROMPTS(p);
  QVERIFY(!forms::instance<frmPassword>().IsLoaded());
  QVERIFY(!forms::instance<frmUserSettings>().IsLoaded());
}

// A hospital without an administrator code: either entry behind the
// prompt says so, and nothing opens.
void TestUserSettings::withoutCodeNothingOpens_data() {
  QTest::addColumn<QString>("entry");
  QTest::newRow("User Settings") << "mnuUserSettings";
  QTest::newRow("Program Settings") << "mnuFileSettings";
}
void TestUserSettings::withoutCodeNothingOpens() {
  QFETCH(QString, entry);
  MainWindowFixture f;
  registerFormOpener(QStringLiteral("frmHospitalInfo"), [&f](QWidget*) { f.opened << QStringLiteral("frmHospitalInfo"); });
  struct Unregister {
    ~Unregister() { unregisterFormOpener(QStringLiteral("frmHospitalInfo")); }
  } unregister;
  frmMain& m = f.show(QStringLiteral("E0001"));
  QVERIFY(!HasAdminCode());
  ScriptedPrompts p;
  ScriptedPrompts::Scope scope(p);
  p.answer(forms::vbOK);
  m.Menu(entry)->trigger();
  ORV_VERIFY_PROMPTS(p);
  QCOMPARE(p.messages(), QStringList{QStringLiteral("No administrator code is set. Ask your administrator to set one.")});
  QCOMPARE(p.last().icon(), int(forms::vbExclamation));
  QVERIFY(!forms::instance<frmPassword>().IsLoaded());
  QVERIFY(!forms::instance<frmUserSettings>().IsLoaded());
  QVERIFY(f.opened.isEmpty());
}

// Five wrong codes in a row: the next code, even the right one, is not
// checked until 30 seconds have passed, also when the prompt is opened
// again and in another copy of the program (a second connection: the tries
// are the hospital's, kept in its database, as a restart finds them).
void TestUserSettings::fiveWrongCodesMakeThePromptWait() {
  MainWindowFixture f;
  frmMain& m = f.show(QStringLiteral("E0001"));
  ensureAdminCode();
  qint64 now = qint64(1) << 40;
  signin::RetryGate::setClock([&now] { return now; });
  struct Restore {
    ~Restore() { signin::RetryGate::setClock(nullptr); }
  } restore;
  ScriptedPrompts p;
  ScriptedPrompts::Scope scope(p);
  // The right code starts the count again (the prompt keeps it between
  // showings).
  throughPrompt(kAdminCode, [](QWidget* w) { test::click(button(w, "cmdClose")); });
  m.Menu(QStringLiteral("mnuUserSettings"))->trigger();
  for (int i = 0; i < 7; ++i) p.answer(forms::vbOK);
  const QString wait = QStringLiteral("Too many failed attempts. Please wait 30 seconds before the next try.");
  test::whenModalNamed(QStringLiteral("frmPassword"), [&](QWidget* w) {
    for (int i = 0; i < 5; ++i) {
      test::typeInto(box(w, "txtPassword"), QStringLiteral("guess%1").arg(i));
      pressEnterInCode(w);
    }
    test::typeInto(box(w, "txtPassword"), kAdminCode);
    test::click(button(w, "cmdOK"));
    QVERIFY(w->isVisible());
    test::click(button(w, "cmdCancel"));
  });
  m.Menu(QStringLiteral("mnuUserSettings"))->trigger();
  QStringList expected(5, QStringLiteral("Invalid password!"));
  expected << wait;
  QCOMPARE(p.messages(), expected);
  const std::unique_ptr<db::Connection> otherCopy = f.db.openAnother();
  QCOMPARE(AdminCodeGate(*otherCopy).failures(), 5);
  QCOMPARE(AdminCodeGate(*otherCopy).waitMessage(), wait);
  QCOMPARE(otherCopy->Scalar(QStringLiteral("SELECT MAX(Subject) FROM SIGNINFAILURES WHERE Kind = 'ADMINCODE'"))
               .toString(),
           QStringLiteral("SRGH"));

  // Opened again: still waiting; 30 seconds later the right code opens.
  bool opened = false;
  test::whenModalNamed(QStringLiteral("frmPassword"), [&](QWidget* w) {
    test::whenModalNamed(QStringLiteral("frmUserSettings"), [&](QWidget* u) {
      opened = true;
      test::click(button(u, "cmdClose"));
    });
    now += 29000;
    test::typeInto(box(w, "txtPassword"), kAdminCode);
    pressEnterInCode(w);
    QVERIFY(w->isVisible());
    now += 1000;
    pressEnterInCode(w);  // opens the rights form, and the prompt goes when it closes
  });
  m.Menu(QStringLiteral("mnuUserSettings"))->trigger();
  ORV_VERIFY_PROMPTS(p);
  expected << QStringLiteral("Too many failed attempts. Please wait 1 second before the next try.");
  QCOMPARE(p.messages(), expected);
  QVERIFY(opened);
  QCOMPARE(AdminCodeGate(*otherCopy).failures(), 0);  // the right code cleared them
}

// FormOption 3 opens nothing even with the right code; 2 opens the rights
// form, and the prompt goes when it closes.
void TestUserSettings::rightCodeOpensOnlyTheChosenForm() {
  MainWindowFixture f;
  f.show(QStringLiteral("E0001"));
  ensureAdminCode();
  ScriptedPrompts p;
  ScriptedPrompts::Scope scope(p);
  FormOption = 3;
  test::whenModalNamed(QStringLiteral("frmPassword"), [&](QWidget* w) {
    test::typeInto(box(w, "txtPassword"), kAdminCode);
    test::click(button(w, "cmdOK"));
    QVERIFY(w->isVisible());
    QVERIFY(!forms::instance<frmUserSettings>().IsLoaded());
    test::click(button(w, "cmdCancel"));
  });
  forms::instance<frmPassword>().ShowModal();

  FormOption = 2;
  bool opened = false;
  throughPrompt(kAdminCode, [&](QWidget* w) {
    opened = true;
    QCOMPARE(w->windowTitle(), QStringLiteral("Data Entry"));
    test::click(button(w, "cmdClose"));
  });
  forms::instance<frmPassword>().ShowModal();
  QVERIFY(opened);
  QVERIFY(!forms::instance<frmPassword>().IsLoaded());
  ORV_VERIFY_PROMPTS(p);
}

// Every offered access type gets a row, 0 for the unticked ones; the form
// goes back to its first state.
void TestUserSettings::saveWritesOneRowPerAccessType() {
  MainWindowFixture f;
  frmMain& m = f.show(QStringLiteral("E0001"));
  ScriptedPrompts p;
  ScriptedPrompts::Scope scope(p);
  p.answer(forms::vbOK);
  throughPrompt(kAdminCode, [&](QWidget* w) {
    auto* list = test::find<QListWidget>(w, QStringLiteral("lvwAccess"));
    QCOMPARE(list->count(), 15);
    QVERIFY(!list->isEnabled());
    chooseUser(w, QStringLiteral("E0002"));
    QCOMPARE(box(w, "txtUser")->text(), QStringLiteral("AQUINO, ROBERTO MENDOZA"));
    QVERIFY(!box(w, "txtUserID")->isEnabled());
    QVERIFY(list->isEnabled());
    QCOMPARE(ticked(w), QStringList({QStringLiteral("AP"), QStringLiteral("AP7")}));
    QCOMPARE(QApplication::focusWidget(), button(w, "cmdGrant"));  // Enter moved on to Grant All
    test::pressEnter(QApplication::focusWidget());
    QTRY_COMPARE(ticked(w).size(), 15);
    untick(w, QStringLiteral("GL"));
    test::click(button(w, "cmdSave"));
    QCOMPARE(p.messages(), QStringList({QStringLiteral("Access restrictions has been set.")}));
    QCOMPARE(p.last().icon(), int(forms::vbInformation));
    QVERIFY(box(w, "txtUserID")->isEnabled());
    QVERIFY(box(w, "txtUserID")->text().isEmpty());
    QVERIFY(box(w, "txtUser")->text().isEmpty());
    QVERIFY(ticked(w).isEmpty());
    QVERIFY(!list->isEnabled());
    test::click(button(w, "cmdClose"));
  });
  m.Menu(QStringLiteral("mnuUserSettings"))->trigger();
  ORV_VERIFY_PROMPTS(p);
  const QMap<QString, int> rights = rightsOf(f.db, QStringLiteral("E0002"));
  QCOMPARE(rights.size(), 15);
  QCOMPARE(rights.value(QStringLiteral("GL")), 0);
  QCOMPARE(rights.value(QStringLiteral("CDB")), 1);
  QCOMPARE(rights.value(QStringLiteral("AP7")), 1);
}

void TestUserSettings::userWithoutAccountingAccessIsRefused() {
  MainWindowFixture f;
  f.db->Execute(QStringLiteral("UPDATE PASSWORD.tbPasswordMain SET DeptCode = '40' WHERE EmployeeID = 'E0002'"));
  frmMain& m = f.show(QStringLiteral("E0001"));
  ScriptedPrompts p;
  ScriptedPrompts::Scope scope(p);
  p.answer(forms::vbOK).answer(forms::vbOK);
  throughPrompt(kAdminCode, [&](QWidget* w) {
    for (const char* id : {"E0099", "E0002"}) {
      test::typeInto(box(w, "txtUserID"), QString::fromLatin1(id));
      test::click(button(w, "cmdSave"));  // Save checks the id first
      QVERIFY(box(w, "txtUserID")->hasFocus());
      QVERIFY(box(w, "txtUserID")->isEnabled());
      QVERIFY(!test::find<QListWidget>(w, QStringLiteral("lvwAccess"))->isEnabled());
    }
    QCOMPARE(p.messages(), QStringList(2, QStringLiteral("User does not have Accounting access.")));
    QCOMPARE(p.last().icon(), int(forms::vbCritical));
    test::click(button(w, "cmdClose"));
  });
  m.Menu(QStringLiteral("mnuUserSettings"))->trigger();
  ORV_VERIFY_PROMPTS(p);
  QCOMPARE(rightsOf(f.db, QStringLiteral("E0002")).size(), 2);
}

void TestUserSettings::failureHalfwayKeepsTheOldRights() {
  MainWindowFixture f;
  failInsertOfEQ(f.db);
  frmMain& m = f.show(QStringLiteral("E0001"));
  ScriptedPrompts p;
  ScriptedPrompts::Scope scope(p);
  p.answer(forms::vbOK);
  throughPrompt(kAdminCode, [&](QWidget* w) {
    chooseUser(w, QStringLiteral("E0002"));
    test::click(button(w, "cmdGrant"));
    test::click(button(w, "cmdSave"));
    QCOMPARE(p.seen().size(), 1);
    QCOMPARE(p.last().title, QStringLiteral("Application Error"));
    QVERIFY(p.last().text.contains(QStringLiteral("disk full")));
    QVERIFY(p.last().text.contains(QStringLiteral("\r\nin Orvanta.frmUserSettings.cmdSave_Click at line ")));
    // The entry stays as the administrator left it.
    QCOMPARE(box(w, "txtUserID")->text(), QStringLiteral("E0002"));
    QCOMPARE(ticked(w).size(), 15);
    test::click(button(w, "cmdClose"));
  });
  m.Menu(QStringLiteral("mnuUserSettings"))->trigger();
  ORV_VERIFY_PROMPTS(p);
  QCOMPARE(rightsOf(f.db, QStringLiteral("E0002")),
           (QMap<QString, int>{{QStringLiteral("AP"), 1}, {QStringLiteral("AP7"), 1}}));
  QCOMPARE(f.db->TransactionLevel(), 0);
}

// A right for an id the list does not offer (a retired type, or one whose
// Sequence is empty) is shown ticked as stored, saved back, and gone from
// the list when the form is cleared.
void TestUserSettings::unlistedAccessIdIsShownAndKept() {
  MainWindowFixture f;
  f.db->Execute(QStringLiteral("INSERT INTO ACCESSTYPES (Sequence, AccessID, Description) VALUES (NULL, 'NOSEQ', 'Hidden')"));
  f.db->Execute(QStringLiteral("INSERT INTO ACCESS (UserID, AccessID, CanAccess) VALUES ('E0002', 'OLDID', 1), "
                               "('E0002', 'NOSEQ', 0)"));
  frmMain& m = f.show(QStringLiteral("E0001"));
  ScriptedPrompts p;
  ScriptedPrompts::Scope scope(p);
  p.answer(forms::vbOK);
  throughPrompt(kAdminCode, [&](QWidget* w) {
    auto* list = test::find<QListWidget>(w, QStringLiteral("lvwAccess"));
    QCOMPARE(list->count(), 15);  // NOSEQ is not offered
    chooseUser(w, QStringLiteral("E0002"));
    QCOMPARE(list->count(), 17);
    QCOMPARE(ticked(w), QStringList({QStringLiteral("AP"), QStringLiteral("AP7"), QStringLiteral("OLDID")}));
    test::click(button(w, "cmdSave"));
    QCOMPARE(list->count(), 15);
    test::click(button(w, "cmdClose"));
  });
  m.Menu(QStringLiteral("mnuUserSettings"))->trigger();
  ORV_VERIFY_PROMPTS(p);
  const QMap<QString, int> rights = rightsOf(f.db, QStringLiteral("E0002"));
  QCOMPARE(rights.size(), 17);
  QCOMPARE(rights.value(QStringLiteral("OLDID")), 1);
  QCOMPARE(rights.value(QStringLiteral("NOSEQ"), -1), 0);
}

// The signed-in administrator denies themselves every right: the main
// window's entries follow as soon as the prompt has closed.
void TestUserSettings::ownRightsReloadIntoTheMainWindow() {
  MainWindowFixture f;
  QTemporaryDir dir;
  const QString password = QStringLiteral("Adm1n-Secret!");
  app::setDemoPasswords(f.db.conn(), password, QString());
  const QString ini = dir.filePath(QStringLiteral("signin.ini"));
  signin::SignInSettings::write(ini, f.db.info());
  setSignInFactory([ini] {
    auto u = std::make_unique<signin::clsCurrentUser>();
    u->setSettingsFile(ini);
    return u;
  });
  test::whenModal([&](QWidget* w) {
    test::typeInto(box(w, "txtUserID"), QStringLiteral("ADMIN"));
    test::typeInto(box(w, "txtPassword"), password);
    test::pressEnter(box(w, "txtPassword"));
  });
  Main();
  setSignInFactory(nullptr);
  frmMain& m = forms::instance<frmMain>();
  QVERIFY(m.IsLoaded());
  QVERIFY(m.Button(QStringLiteral("cmdAP"))->isEnabled());
  ScriptedPrompts p;
  ScriptedPrompts::Scope scope(p);
  p.answer(forms::vbOK);
  throughPrompt(kAdminCode, [&](QWidget* w) {
    chooseUser(w, QStringLiteral("e0001"));  // ids compare without regard to case
    test::click(button(w, "cmdDeny"));
    test::click(button(w, "cmdSave"));
    QVERIFY(m.Button(QStringLiteral("cmdAP"))->isEnabled());  // not before the prompt closes
    test::click(button(w, "cmdClose"));
  });
  m.Menu(QStringLiteral("mnuUserSettings"))->trigger();
  ORV_VERIFY_PROMPTS(p);
  QVERIFY(!m.Button(QStringLiteral("cmdAP"))->isEnabled());
  QVERIFY(!m.Menu(QStringLiteral("mnuFileAccounts"))->isEnabled());
  QVERIFY(m.Menu(QStringLiteral("mnuLinkAR"))->isEnabled());
}

// Reached from the rights form: the new code typed twice, kept only as a
// hash; the old code no longer opens the prompt.
void TestUserSettings::administratorChangesTheCode() {
  MainWindowFixture f;
  frmMain& m = f.show(QStringLiteral("E0001"));
  const QString newCode = QStringLiteral("Ledger#2026");
  ScriptedPrompts p;
  ScriptedPrompts::Scope scope(p);
  p.answer(forms::vbOK).answer(forms::vbOK).answer(forms::vbOK);
  throughPrompt(kAdminCode, [&](QWidget* w) {
    test::whenModalNamed(QStringLiteral("frmAdminCode"), [&](QWidget* d) {
      test::typeInto(box(d, "txtNewCode"), QStringLiteral("short"));
      test::typeInto(box(d, "txtConfirm"), QStringLiteral("short"));
      test::click(button(d, "cmdOK"));
      test::typeInto(box(d, "txtNewCode"), newCode);
      test::typeInto(box(d, "txtConfirm"), newCode + u'x');
      test::click(button(d, "cmdOK"));
      test::typeInto(box(d, "txtConfirm"), newCode);
      test::pressEnter(box(d, "txtConfirm"));
    });
    test::click(button(w, "cmdAdminCode"));
    test::click(button(w, "cmdClose"));
  });
  m.Menu(QStringLiteral("mnuUserSettings"))->trigger();
  ORV_VERIFY_PROMPTS(p);
  QCOMPARE(p.messages(), QStringList({QStringLiteral("The administrator code must have at least 8 characters."),
                                      QStringLiteral("The two codes typed differ. Please type the new code again."),
                                      QStringLiteral("The administrator code has been changed.")}));
  const QString stored =
      f.db->Scalar(QStringLiteral("SELECT ParamValue FROM PARAMETERS WHERE Code = 'ADMINCODE'")).toString();
  QVERIFY(stored.startsWith(QStringLiteral("$argon2id$")));
  QVERIFY(!stored.contains(newCode));
  QVERIFY(VerifyAdminCode(newCode));
  QVERIFY(!VerifyAdminCode(kAdminCode));
}

// A stored "ap" is the listed "AP" (the database compares ids without
// regard to case): one item, ticked, and saved back as one row.
void TestUserSettings::accessIdsCompareWithoutRegardToCase() {
  MainWindowFixture f;
  f.db->Execute(QStringLiteral("UPDATE ACCESS SET AccessID = 'ap' WHERE UserID = 'E0002' AND AccessID = 'AP'"));
  ScriptedPrompts p;
  ScriptedPrompts::Scope scope(p);
  p.answer(forms::vbOK).answer(forms::vbOK);
  test::whenModalNamed(QStringLiteral("frmUserSettings"), [&](QWidget* w) {
    chooseUser(w, QStringLiteral("E0002"));
    QCOMPARE(test::find<QListWidget>(w, QStringLiteral("lvwAccess"))->count(), 15);
    QCOMPARE(ticked(w), QStringList({QStringLiteral("AP"), QStringLiteral("AP7")}));
    test::click(button(w, "cmdSave"));
    chooseUser(w, QStringLiteral("E0002"));  // and again: no key is broken
    test::click(button(w, "cmdSave"));
    test::click(button(w, "cmdClose"));
  });
  forms::instance<frmUserSettings>().ShowModal();
  ORV_VERIFY_PROMPTS(p);
  QCOMPARE(p.messages(), QStringList(2, QStringLiteral("Access restrictions has been set.")));
  const QMap<QString, int> rights = rightsOf(f.db, QStringLiteral("E0002"));
  QCOMPARE(rights.size(), 15);
  QCOMPARE(rights.value(QStringLiteral("AP")), 1);
  QCOMPARE(rights.value(QStringLiteral("CDB")), 0);
}

// Rights that cannot be read whole leave the form with no user chosen, so
// Save cannot write a half-read set over the stored rights.
void TestUserSettings::failedLoadLeavesNoUserChosen() {
  MainWindowFixture f;
  f.db->Execute(QStringLiteral("INSERT INTO ACCESS (UserID, AccessID, CanAccess) VALUES ('E0002', 'GL', 1)"));
  // The first row reads, the second has no id.
  const db::Procedure stored = *db::ProcedureRegistry::find(QStringLiteral("sp_Load_UserAccess"));
  db::ProcedureRegistry::add(QStringLiteral("sp_Load_UserAccess"), [](db::Connection& c, const QVariantList&) {
    return c.OpenRecordset(QStringLiteral("SELECT 'CDB' AS AccessID, 1 AS CanAccess UNION ALL "
                                          "SELECT NULL AS AccessID, 1 AS CanAccess"));
  });
  struct Restore {
    db::Procedure p;
    ~Restore() { db::ProcedureRegistry::add(QStringLiteral("sp_Load_UserAccess"), p); }
  } restore{stored};
  ScriptedPrompts p;
  ScriptedPrompts::Scope scope(p);
  p.answer(forms::vbOK).answer(forms::vbOK);
  test::whenModalNamed(QStringLiteral("frmUserSettings"), [&](QWidget* w) {
    test::typeInto(box(w, "txtUserID"), QStringLiteral("E0002"));
    test::pressEnter(box(w, "txtUserID"));
    QTRY_COMPARE(p.seen().size(), 1);
    QCOMPARE(p.last().title, QStringLiteral("Application Error"));
    QVERIFY(p.last().text.contains(QStringLiteral("in Orvanta.frmUserSettings.LoadUserAccess at line ")));
    QVERIFY(box(w, "txtUserID")->isEnabled());
    QVERIFY(box(w, "txtUser")->text().isEmpty());
    QVERIFY(!test::find<QListWidget>(w, QStringLiteral("lvwAccess"))->isEnabled());
    QVERIFY(ticked(w).isEmpty());
    test::click(button(w, "cmdSave"));  // checks the id again, and fails again
    test::click(button(w, "cmdClose"));
  });
  forms::instance<frmUserSettings>().ShowModal();
  ORV_VERIFY_PROMPTS(p);
  QCOMPARE(p.seen().size(), 2);
  QCOMPARE(rightsOf(f.db, QStringLiteral("E0002")),
           (QMap<QString, int>{{QStringLiteral("AP"), 1}, {QStringLiteral("AP7"), 1}, {QStringLiteral("GL"), 1}}));
}

// Two administrators save one user's rights at once, each having chosen
// the user before either saved: the second waits for the first and is then
// refused; the first's rights stay.
void TestUserSettings::twoAdministratorsSavingOneUserTakeTurns() {
  test::TestDatabase db(test::TestDatabase::Demo);
  const QList<QPair<QString, bool>> first = {{QStringLiteral("AP"), true}, {QStringLiteral("CDB"), true}};
  const QList<QPair<QString, bool>> second = {{QStringLiteral("AP"), false}, {QStringLiteral("GL"), true},
                                              {QStringLiteral("JV"), true}};
  db->BeginTrans();  // the first is between its writes and its commit
  clsUserAccess::SaveSettings(db.conn(), QStringLiteral("E0002"), first,
                              clsUserAccess::StoredRights(db.conn(), QStringLiteral("E0002"), QString()));

  QString secondError = QStringLiteral("did not run");
  std::atomic<bool> secondDone = false;
  std::thread other([&] {
    try {
      auto conn = db.openAnother();
      clsUserAccess::SaveSettings(*conn, QStringLiteral("E0002"), second,
                                  clsUserAccess::StoredRights(*conn, QStringLiteral("E0002"), QString()));
      secondError.clear();
    } catch (const AppError& e) {
      secondError = e.description();
    }
    secondDone = true;
  });
  // The second save waits for the first.
  const bool secondWaited = test::waitUntilBlocked(db) && !secondDone;
  db->CommitTrans();
  other.join();
  QVERIFY(secondWaited);
  QCOMPARE(secondError, QStringLiteral("This record was changed by another user."));
  QCOMPARE(rightsOf(db, QStringLiteral("E0002")),
           (QMap<QString, int>{{QStringLiteral("AP"), 1}, {QStringLiteral("CDB"), 1}}));
}

// Administrator A chooses a user; administrator B, at another copy, takes
// the user's "AP" away; A grants everything and saves: refused, nothing of
// A's written, "AP" stays taken away. Chosen again, the user shows B's
// rights and A's save goes through.
void TestUserSettings::rightRemovedMeanwhileStaysRemoved() {
  MainWindowFixture f;
  frmMain& m = f.show(QStringLiteral("E0001"));
  auto other = f.db.openAnother();
  ScriptedPrompts p;
  ScriptedPrompts::Scope scope(p);
  p.answer(forms::vbOK).answer(forms::vbOK);
  QMap<QString, int> afterRefusal;
  QStringList shownAgain;
  bool kept = false;
  throughPrompt(kAdminCode, [&](QWidget* w) {
    chooseUser(w, QStringLiteral("E0002"));
    clsUserAccess::SaveSettings(*other, QStringLiteral("E0002"),
                                {{QStringLiteral("AP"), false}, {QStringLiteral("AP7"), true}},
                                clsUserAccess::StoredRights(*other, QStringLiteral("E0002"), QString()));
    test::click(button(w, "cmdGrant"));
    test::click(button(w, "cmdSave"));
    afterRefusal = rightsOf(f.db, QStringLiteral("E0002"));
    kept = box(w, "txtUserID")->text() == QStringLiteral("E0002") && ticked(w).size() == 15;
    test::click(button(w, "cmdIgnore"));
    chooseUser(w, QStringLiteral("E0002"));
    shownAgain = ticked(w);
    test::click(button(w, "cmdGrant"));
    test::click(button(w, "cmdSave"));
    test::click(button(w, "cmdClose"));
  });
  m.Menu(QStringLiteral("mnuUserSettings"))->trigger();
  ORV_VERIFY_PROMPTS(p);
  QCOMPARE(p.messages(), QStringList({QStringLiteral("This record was changed by another user. Ignore to see the changes."),
                                      QStringLiteral("Access restrictions has been set.")}));
  QCOMPARE(afterRefusal, (QMap<QString, int>{{QStringLiteral("AP"), 0}, {QStringLiteral("AP7"), 1}}));
  QVERIFY(kept);
  QCOMPARE(shownAgain, QStringList{QStringLiteral("AP7")});
  QCOMPARE(rightsOf(f.db, QStringLiteral("E0002")).size(), 15);
  QCOMPARE(rightsOf(f.db, QStringLiteral("E0002")).value(QStringLiteral("AP")), 1);
}

ORV_TEST_CLASS(TestUserSettings)
#include "tst_userSettings.moc"
