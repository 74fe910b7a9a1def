/*
 * Drives the sign-in component through its real dialogs and checks who gets a connection, what the
 * user is told and what is left in the database and on disk. A test queues the answers to the
 * expected message boxes, registers with whenModal what to do in the dialog, and then calls
 * ShowMain, which returns once the dialogs are closed; so both must be set up before that call.
 * Afterwards the test looks at the component's state and at the messages shown. The retry delay
 * and clock and the hash cost are shared by the whole process, so tests that change the first two
 * have them restored.
 */
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <sodium.h>
#include <sys/stat.h>

#include "FormDriver.h"
#include "FileModes.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "TestMain.h"
#include "app/SignInDatabase.h"
#include "app/modAdminCode.h"
#include "platform/runtime/AppError.h"
#include "platform/signin/PasswordHash.h"
#include "platform/signin/RetryGate.h"
#include "platform/signin/SignInSettings.h"
#include "platform/signin/clsCurrentUser.h"

using namespace orv;
using namespace orv::signin;
using orv::test::ScriptedPrompts;

namespace {

// The two passwords must differ, because several tests use one user's valid password as the wrong
// one for the other.
const QString kAdminPassword = QStringLiteral("Adm1n-Secret!");
const QString kClerkPassword = QStringLiteral("Cl3rk-Secret!");
// The same sentence is expected for a wrong password, an unknown user, an inactive user and one of
// another department, so the message does not give away which it was.
const QString kRefused = QStringLiteral("The user ID or password is incorrect, or this user may not sign in.");

const QString kAdminCode = QStringLiteral("Ledger#Keeper9");

// The component as the program hands it the hospital's database, reading
// the given settings file (or the embedded database when there is none).
std::unique_ptr<clsCurrentUser> signIn(const QString& settings, const QString& embedded) {
  // The setters come before ShowMain, which needs to know where to look. The caller owns the
  // component, and with it the connection it hands out.
  auto u = std::make_unique<clsCurrentUser>();
  u->setHospitalDatabase(app::hospitalDatabase());
  u->setSettingsFile(settings);
  u->setDemoDatabaseFile(embedded);
  // Users are admitted for this department only: a later test moves the clerk to department 12 and
  // expects a refusal.
  u->setPasswordDeptCode(QStringLiteral("55"));
  return u;
}

// The demo hospital with both users' passwords set, and a settings file
// naming it.
struct SigninFixture {
  test::TestDatabase db{test::TestDatabase::Demo};
  QTemporaryDir dir;
  // The path is built from dir, so this member has to stay declared after it.
  QString settings = dir.filePath(QStringLiteral("signin.ini"));
  SigninFixture() {
    // Passwords are set through the fixture's own connection. The component under test later opens
    // the same database by way of the settings file.
    app::setDemoPasswords(db.conn(), kAdminPassword, kClerkPassword);
    SignInSettings::write(settings, db.info());
  }
  std::unique_ptr<clsCurrentUser> component() const {
    // The settings file exists, so the embedded path is given but not needed. Calling this more
    // than once gives independent components on one database, which the restart test relies on.
    return signIn(settings, dir.filePath(QStringLiteral("unused.db")));
  }
};

// Whether anyone but the owner may do anything with the file or folder.
bool othersMay(const QString& path) {
  // Six permission bits are tested together, and one of them being set is enough for true.
  return QFile::permissions(path) & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                     QFile::WriteOther | QFile::ExeOther);
}

QLineEdit* field(QWidget* w, const char* name) { return test::find<QLineEdit>(w, QString::fromLatin1(name)); }
QPushButton* button(QWidget* w, const char* name) { return test::find<QPushButton>(w, QString::fromLatin1(name)); }

// Types a user ID and a password as a user does: Enter after each.
void typeSignIn(QWidget* w, const QString& userID, const QString& password) {
  test::typeInto(field(w, "txtUserID"), userID);
  test::pressEnter(field(w, "txtUserID"));
  // Enter in the user ID field moves the focus on, and the password must not be typed before that
  // has happened. A failure here leaves this helper only, not the test that called it.
  QTRY_COMPARE(QApplication::focusWidget(), field(w, "txtPassword"));
  // keyClicks adds to what the field already holds. Repeated tries therefore depend on the dialog
  // emptying the password after each refusal.
  QTest::keyClicks(field(w, "txtPassword"), password);
  test::pressEnter(field(w, "txtPassword"));
}

}  // namespace

// Tests build their own database or temporary folder, so they can run in any order and leave no
// users, failures or files for one another.
class SignInTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    ORV_REQUIRE_ENGINE();
    // The lowest cost libsodium allows keeps the many hashes in these tests quick. It changes how
    // long a hash takes, not which password matches it.
    setHashCost(crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN);
  }
  // Qt Test runs this after each test and each data row, also when a check has failed, so the
  // short delay set by one test cannot leak into the next.
  void cleanup() { RetryGate::setDelayMs(RetryGate::kDefaultDelayMs); }

  void rightPasswordSignsIn_data() {
    QTest::addColumn<QString>("userID");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("employee");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("rights");
    QTest::newRow("administrator") << "ADMIN" << kAdminPassword << "E0001" << "CARMEN VILLANUEVA" << "S";
    // The user ID is stored as APCLERK, so this row passes only if blanks are trimmed and case is
    // ignored. The empty last column is a user without special rights.
    QTest::newRow("clerk, user ID in small letters and blanks") << " apclerk " << kClerkPassword << "E0002"
                                                                 << "ROBERTO AQUINO" << "";
  }
  void rightPasswordSignsIn() {
    QFETCH(QString, userID);
    QFETCH(QString, password);
    SigninFixture f;
    // No answer is queued, because a successful sign-in shows no message.
    ScriptedPrompts p;
    ScriptedPrompts::Scope scope(p);
    auto u = f.component();
    test::whenModal([&](QWidget* w) { typeSignIn(w, userID, password); });
    u->ShowMain();
    ORV_VERIFY_PROMPTS(p);
    QVERIFY(u->Connected());
    QVERIFY(u->SQLConnection());
    QTEST(u->EmployeeCode(), "employee");
    QTEST(u->EmployeeName(), "name");
    QTEST(u->UserRights(), "rights");
    // The ID is kept as typed apart from the blanks: apclerk stays in small letters although it
    // matched APCLERK.
    QCOMPARE(u->UserID(), userID.trimmed());
    QCOMPARE(u->ServerName(), f.db.info().serverName());
    QVERIFY(u->ConnectionString().startsWith(QStringLiteral("Server=") + u->ServerName() + u';'));
    // The connection string may be shown or passed on, so the password must not be part of it.
    QVERIFY(!u->ConnectionString().contains(password));
    // The connection is open on the hospital's database.
    QCOMPARE(u->SQLConnection()->Scalar(QStringLiteral("SELECT Client FROM SYS")).toString(), QStringLiteral("SRGH"));
  }

  // One message, whichever is wrong; nothing the user typed reaches SQL.
  void wrongPasswordOrUnknownUserIsRefused_data() {
    QTest::addColumn<QString>("userID");
    QTest::addColumn<QString>("password");
    // This password is valid for the clerk, so the row also shows that a password counts for its
    // own user only.
    QTest::newRow("wrong password") << "ADMIN" << kClerkPassword;
    QTest::newRow("empty password") << "ADMIN" << "";
    QTest::newRow("unknown user") << "NOBODY" << kAdminPassword;
    QTest::newRow("quotes and SQL") << "' OR '1'='1" << "' OR '1'='1";
    // If the ID were pasted into a statement, this would empty ACCESS. The row count at the end of
    // the test would then no longer be 17.
    QTest::newRow("statement") << "x'; DELETE FROM ACCESS; --" << kAdminPassword;
  }
  void wrongPasswordOrUnknownUserIsRefused() {
    QFETCH(QString, userID);
    QFETCH(QString, password);
    SigninFixture f;
    ScriptedPrompts p;
    ScriptedPrompts::Scope scope(p);
    // One OK for the single message box a refused try brings up.
    p.answer(forms::vbOK);
    auto u = f.component();
    test::whenModal([&](QWidget* w) {
      typeSignIn(w, userID, password);
      // A refusal keeps the dialog open with the password emptied. The test must therefore cancel,
      // or ShowMain would not return.
      QVERIFY(w->isVisible());
      QVERIFY(field(w, "txtPassword")->text().isEmpty());
      test::click(button(w, "cmdCancel"));
    });
    u->ShowMain();
    ORV_VERIFY_PROMPTS(p);
    QCOMPARE(p.messages(), QStringList{kRefused});
    QCOMPARE(p.last().icon(), int(forms::vbExclamation));
    QVERIFY(!u->Connected());
    // No connection may be handed out after a failure, not even one that was opened to look the
    // user up.
    QVERIFY(!u->SQLConnection());
    QVERIFY(u->EmployeeCode().isEmpty());
    QCOMPARE(f.db->Scalar(QStringLiteral("SELECT count(*) FROM ACCESS")).toInt(), 17);
  }

  void cancelOrCloseBoxLeavesItUnconnected_data() {
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Cancel") << false;
    QTest::newRow("close box") << true;
  }
  void cancelOrCloseBoxLeavesItUnconnected() {
    QFETCH(bool, closeBox);
    SigninFixture f;
    ScriptedPrompts p;
    ScriptedPrompts::Scope scope(p);
    auto u = f.component();
    test::whenModal([&](QWidget* w) {
      // An ID is typed but not submitted, so leaving by either way has something to discard and
      // must do so without a question.
      test::typeInto(field(w, "txtUserID"), QStringLiteral("ADMIN"));
      if (closeBox) w->close();
      else test::click(button(w, "cmdCancel"));
    });
    u->ShowMain();
    ORV_VERIFY_PROMPTS(p);
    QVERIFY(p.seen().isEmpty());
    QVERIFY(!u->Connected());
  }

  void fiveFailuresInARowMakeTheDialogWait() {
    SigninFixture f;
    // QTRY_VERIFY gives up after five seconds by default, so the wait has to end well before that.
    RetryGate::setDelayMs(300);
    ScriptedPrompts p;
    ScriptedPrompts::Scope scope(p);
    // Five answers for five refused guesses. The sixth try falls into the wait and brings no
    // message, which the count of five at the end confirms.
    for (int i = 0; i < 5; ++i) p.answer(forms::vbOK);
    auto u = f.component();
    bool waited = false;
    test::whenModal([&](QWidget* w) {
      for (int i = 0; i < 5; ++i) typeSignIn(w, QStringLiteral("ADMIN"), QStringLiteral("guess%1").arg(i));
      QVERIFY(!button(w, "cmdOK")->isEnabled());
      QVERIFY(test::find<QLabel>(w, QStringLiteral("lblWait"))->text().startsWith(QStringLiteral("Too many")));
      // Even the right password is not taken while the dialog waits.
      typeSignIn(w, QStringLiteral("ADMIN"), kAdminPassword);
      QVERIFY(w->isVisible());
      // The button comes back by itself once the delay is over, without further input.
      QTRY_VERIFY(button(w, "cmdOK")->isEnabled());
      // A failed check inside the callback leaves only the callback. This flag lets the test
      // itself notice that the steps were cut short.
      waited = true;
      typeSignIn(w, QStringLiteral("ADMIN"), kAdminPassword);
    });
    u->ShowMain();
    QVERIFY(waited);
    ORV_VERIFY_PROMPTS(p);
    QCOMPARE(p.messages().size(), 5);
    QVERIFY(u->Connected());
  }

  // The failed tries are the user ID's, kept in the database: a restart
  // still waits for that user ID (not for another), and a sign-in after the
  // wait clears them.
  void failedTriesOutliveARestart() {
    SigninFixture f;
    // A made-up time in milliseconds. The gate's clock reads this variable by reference, so adding
    // to it moves time on without waiting.
    qint64 now = qint64(1) << 41;
    RetryGate::setClock([&now] { return now; });
    // Declared after now and so destroyed before it: the clock that refers to now is removed while
    // the variable still exists, even when a check ends the test early.
    struct Restore {
      ~Restore() { RetryGate::setClock(nullptr); }
    } restore;
    ScriptedPrompts p;
    ScriptedPrompts::Scope scope(p);
    for (int i = 0; i < 5; ++i) p.answer(forms::vbOK);
    // Counts through the fixture's own connection, so what it sees has really been stored and is
    // not just held by the component.
    const auto failuresOf = [&f](const QString& userID) {
      return f.db->Scalar(QStringLiteral("SELECT COUNT(*) FROM SIGNINFAILURES WHERE Kind = 'SIGNIN' AND Subject = ?"),
                          db::Params{userID})
          .toInt();
    };
    // One run: five wrong passwords, then the user gives up.
    auto first = f.component();
    test::whenModal([&](QWidget* w) {
      // The guesses are typed for admin in small letters but counted under ADMIN, so changing the
      // case does not start a new count.
      for (int i = 0; i < 5; ++i) typeSignIn(w, QStringLiteral("admin"), QStringLiteral("guess%1").arg(i));
      test::click(button(w, "cmdCancel"));
    });
    first->ShowMain();
    QCOMPARE(failuresOf(QStringLiteral("ADMIN")), 5);

    // Restarted: the right password of ADMIN waits; another user signs in.
    const auto restart = [&](const QString& userID, const QString& password) {
      // A fresh component on the same database stands for the restarted program.
      auto u = f.component();
      QString waitShown;
      test::whenModal([&](QWidget* w) {
        typeSignIn(w, userID, password);
        // A successful sign-in has closed the dialog, and the text stays empty. That is why
        // success is expected as true with an empty string.
        if (!w->isVisible()) return;
        waitShown = test::find<QLabel>(w, QStringLiteral("lblWait"))->text();
        QVERIFY(!button(w, "cmdOK")->isEnabled());
        test::click(button(w, "cmdCancel"));
      });
      u->ShowMain();
      return std::make_pair(u->Connected(), waitShown);
    };
    // The right password does not shorten the wait: the result is no connection and the waiting
    // text.
    QCOMPARE(restart(QStringLiteral("ADMIN"), kAdminPassword),
             std::make_pair(false, QStringLiteral("Too many failed attempts. Please wait 30 seconds before the next try.")));
    // The wait belongs to the user ID, so another user is let in at the same moment.
    QCOMPARE(restart(QStringLiteral("APCLERK"), kClerkPassword), std::make_pair(true, QString()));
    // 29,000 ms is one second short of the 30 the message names, so the try still has to wait.
    now += 29000;
    QCOMPARE(restart(QStringLiteral("ADMIN"), kAdminPassword).first, false);
    // Now exactly 30,000 ms have passed and the try is taken. The tries made during the wait
    // neither counted as failures nor started it again, or this one would be refused too.
    now += 1000;
    QCOMPARE(restart(QStringLiteral("ADMIN"), kAdminPassword), std::make_pair(true, QString()));
    QCOMPARE(failuresOf(QStringLiteral("ADMIN")), 0);
    ORV_VERIFY_PROMPTS(p);
  }

  // A user who may not sign in hears what a wrong password hears, whether
  // the password typed is right or not.
  void userOfAnotherDepartmentOrInactiveMayNotSignIn_data() {
    // The change is the SET part of an UPDATE, put into the statement below as it stands, so it
    // must be valid SQL.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("password");
    QTest::newRow("other department, right password") << "DeptCode = '12'" << kClerkPassword;
    QTest::newRow("inactive, right password") << "Active = 0" << kClerkPassword;
    // With the wrong password the answer must be the same as in the row above. A different message
    // would show that the password had been right there.
    QTest::newRow("inactive, wrong password") << "Active = 0" << kAdminPassword;
  }
  void userOfAnotherDepartmentOrInactiveMayNotSignIn() {
    QFETCH(QString, change);
    QFETCH(QString, password);
    SigninFixture f;
    // The row is changed after the fixture has set the passwords, so the clerk's password is still
    // valid and only the changed column can cause the refusal.
    f.db->Execute(QStringLiteral("UPDATE PASSWORD.tbPasswordMain SET %1 WHERE UserID = 'APCLERK'").arg(change));
    ScriptedPrompts p;
    ScriptedPrompts::Scope scope(p);
    p.answer(forms::vbOK);
    auto u = f.component();
    test::whenModal([&](QWidget* w) {
      typeSignIn(w, QStringLiteral("APCLERK"), password);
      test::click(button(w, "cmdCancel"));
    });
    u->ShowMain();
    ORV_VERIFY_PROMPTS(p);
    QCOMPARE(p.messages(), QStringList{kRefused});
    QVERIFY(!u->Connected());
  }

  // Only salted argon2id hashes are kept: the same password gives two
  // different hashes, and the clear text is nowhere in the database or the
  // settings file.
  void noClearTextPasswordIsKept() {
    SigninFixture f;
    const auto rs = f.db->OpenRecordset(QStringLiteral("SELECT * FROM PASSWORD.tbPasswordMain ORDER BY EmployeeID"));
    QCOMPARE(rs.RecordCount(), 2);
    // All columns of all rows in one string, so a password kept in an unexpected column would be
    // found too.
    const QString everything = rs.GetString(QStringLiteral("|"), QStringLiteral("\n"));
    QVERIFY(!everything.contains(kAdminPassword));
    QVERIFY(!everything.contains(kClerkPassword));
    // The prefix names the algorithm in the text form libsodium gives its password hashes.
    for (const auto& row : rs.Rows()) QVERIFY(row[rs.FieldIndex(QStringLiteral("PasswordHash"))].toString().startsWith(
        QStringLiteral("$argon2id$")));
    // Each hash draws its own random salt, so hashes cannot be compared to see whether two users
    // share a password.
    QVERIFY(hashPassword(kAdminPassword) != hashPassword(kAdminPassword));
    QFile ini(f.settings);
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QByteArray text = ini.readAll();
    // The search covers key names as well as values: the file must not even have an entry for a
    // password.
    QVERIFY(!text.toLower().contains("password"));
    if (f.db.info().engine == db::Engine::SQLite) {
      // SQLite may still hold recent writes in the write-ahead log. The checkpoint moves them into
      // the main file, so the search through its bytes below covers them.
      f.db->Execute(QStringLiteral("PRAGMA PASSWORD.wal_checkpoint(TRUNCATE)"));
      QFile file(f.db.info().siblingFile(QStringLiteral("PASSWORD")));
      QVERIFY(file.open(QIODevice::ReadOnly));
      QVERIFY(!file.readAll().contains(kAdminPassword.toUtf8()));
    }
  }

  // Without a settings file: the embedded demo database, created on the
  // first start (in a folder only its owner may enter), which asks for the
  // administrator's password and the administrator code, telling their
  // length before OK.
  void firstStartCreatesTheDemoAndAsksThePasswordAndTheCode() {
    QTemporaryDir dir;
    // The data folder does not exist yet, so the first start has to create it along with the
    // database.
    const QString demo = dir.filePath(QStringLiteral("data/orvanta.db"));
    const QString none = dir.filePath(QStringLiteral("none.ini"));
    ScriptedPrompts p;
    ScriptedPrompts::Scope scope(p);
    // One OK for each of the four refusals provoked below; their order is checked after ShowMain
    // returns.
    for (int i = 0; i < 4; ++i) p.answer(forms::vbOK);
    auto u = signIn(none, demo);
    test::whenModal([&](QWidget* w) {
      QCOMPARE(w->objectName(), QStringLiteral("frmDemoPassword"));
      // The length is told before OK, not only in the refusal after it.
      QVERIFY(test::find<QLabel>(w, QStringLiteral("lblInfo"))
                  ->text()
                  .contains(QStringLiteral("Each password and the administrator code must have at least 8 characters.")));
      // Five characters with the confirmation still empty: the length is complained about first,
      // not the mismatch.
      test::typeInto(field(w, "txtPassword"), QStringLiteral("short"));
      test::click(button(w, "cmdOK"));
      test::typeInto(field(w, "txtPassword"), kAdminPassword);
      test::typeInto(field(w, "txtConfirm"), QStringLiteral("something else"));
      test::click(button(w, "cmdOK"));
      QVERIFY(w->isVisible());
      test::typeInto(field(w, "txtConfirm"), kAdminPassword);
      test::click(button(w, "cmdOK"));  // no administrator code yet
      // The passwords typed before stay in place after a refusal, so only the code fields need
      // filling now.
      test::typeInto(field(w, "txtAdminCode"), kAdminCode);
      test::typeInto(field(w, "txtAdminCodeConfirm"), kAdminCode + u'x');
      test::click(button(w, "cmdOK"));
      test::typeInto(field(w, "txtAdminCodeConfirm"), kAdminCode);
      // Registered before the Enter that completes this form, because the sign-in dialog opens
      // within the same ShowMain call and would otherwise wait with nobody to answer it.
      test::whenModal([&](QWidget* signIn) { typeSignIn(signIn, QStringLiteral("admin"), kAdminPassword); });
      test::pressEnter(field(w, "txtAdminCodeConfirm"));
    });
    u->ShowMain();
    ORV_VERIFY_PROMPTS(p);
    QCOMPARE(p.messages(), (QStringList{QStringLiteral("A password must have at least 8 characters."),
                                         QStringLiteral("The two passwords do not match."),
                                         QStringLiteral("The administrator code must have at least 8 characters."),
                                         QStringLiteral("The two administrator codes do not match.")}));
    QVERIFY(u->Connected());
    // The embedded database has no server, and this fixed text stands in the name's place.
    QCOMPARE(u->ServerName(), QStringLiteral("(local)"));
    QCOMPARE(u->SQLConnection()->info().file, demo);
    QVERIFY(!othersMay(QFileInfo(demo).absolutePath()));
    // The code is the hospital's, kept as a hash.
    db::setDBConnection(u->SQLConnection());
    // The check takes no connection of its own and uses the one set just before. That is taken
    // back right after, so the shared pointer does not outlast this component.
    QVERIFY(app::VerifyAdminCode(kAdminCode));
    db::setDBConnection(nullptr);

    // The next start goes straight to the sign-in; the clerk has no password yet.
    auto again = signIn(none, demo);
    // Forgets the four earlier messages and queues one OK, for the clerk's refusal.
    p.clear();
    p.answer(forms::vbOK);
    test::whenModal([&](QWidget* w) {
      QCOMPARE(w->objectName(), QStringLiteral("frmSignIn"));
      // An empty password must not match a user who has none set. The dialog stays open after the
      // refusal, and the administrator then signs in through it.
      typeSignIn(w, QStringLiteral("APCLERK"), QString());
      typeSignIn(w, QStringLiteral("ADMIN"), kAdminPassword);
    });
    again->ShowMain();
    ORV_VERIFY_PROMPTS(p);
    QVERIFY(again->Connected());
  }

  // Cancelled, nothing is written: the next start asks again.
  void cancelledFirstStartDoesNotSignIn() {
    QTemporaryDir dir;
    const QString demo = dir.filePath(QStringLiteral("orvanta.db"));
    ScriptedPrompts p;
    ScriptedPrompts::Scope scope(p);
    auto u = signIn(dir.filePath(QStringLiteral("none.ini")), demo);
    test::whenModal([](QWidget* w) {
      test::typeInto(field(w, "txtPassword"), kAdminPassword);
      test::typeInto(field(w, "txtConfirm"), kAdminPassword);
      // Both passwords are valid and equal, but closing the form gives them up.
      w->close();
    });
    u->ShowMain();
    ORV_VERIFY_PROMPTS(p);
    QVERIFY(!u->Connected());
    // The same component asks for the passwords again, which shows that neither it nor the
    // database kept those typed before.
    test::whenModal([](QWidget* w) {
      QCOMPARE(w->objectName(), QStringLiteral("frmDemoPassword"));
      w->close();
    });
    u->ShowMain();
    QVERIFY(!u->Connected());
  }

  // A server that asks for a password (or cannot be reached): the dialog
  // offers the server's password and reports the failure.
  void unreachableServerIsReportedInTheDialog() {
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("signin.ini"));
    db::ConnectionInfo info;
    // The settings name a server on this machine at port 1, where none is expected to answer, so
    // opening the database fails without needing a real server.
    info.engine = db::Engine::PostgreSQL;
    info.host = QStringLiteral("127.0.0.1");
    info.port = 1;
    info.database = QStringLiteral("hospital");
    info.user = QStringLiteral("acct");
    SignInSettings::write(ini, info);
    ScriptedPrompts p;
    ScriptedPrompts::Scope scope(p);
    p.answer(forms::vbOK);
    auto u = signIn(ini, dir.filePath(QStringLiteral("unused.db")));
    test::whenModal([&](QWidget* w) {
      // The field for the server's own password is separate from the user's and must be on show
      // for these settings.
      QVERIFY(field(w, "txtServerPassword")->isVisible());
      test::typeInto(field(w, "txtUserID"), QStringLiteral("ADMIN"));
      test::typeInto(field(w, "txtPassword"), kAdminPassword);
      test::typeInto(field(w, "txtServerPassword"), QStringLiteral("server-secret"));
      test::click(button(w, "cmdOK"));
      // The server's password is emptied after a failure, as the user's is after a refusal.
      QVERIFY(field(w, "txtServerPassword")->text().isEmpty());
      test::click(button(w, "cmdCancel"));
    });
    u->ShowMain();
    ORV_VERIFY_PROMPTS(p);
    // The driver's own words follow this opening and vary, so only the start is compared. They
    // must not repeat the password typed.
    QVERIFY(p.last().text.startsWith(QStringLiteral("Cannot open the database:\r\n")));
    QVERIFY(!p.last().text.contains(QStringLiteral("server-secret")));
    QVERIFY(!u->Connected());
  }

  // A database that can only be read (its main file's mode) opens with a
  // word before the sign-in, which still lets its users in; once the file
  // can be written again, the next save works without signing in again.
  void readOnlyDatabaseIsToldAtSignIn() {
    if (test::engine() != db::Engine::SQLite) QSKIP("SQLite's files");
    SigninFixture f;
    const QByteArray file = QFile::encodeName(f.db.info().file);
    test::FileModesHeld modes;
    // The owner may now only read the file. This happens after the fixture has written its data
    // and before the component opens the database.
    QVERIFY(::chmod(file.constData(), 0400) == 0);
    // Gives the write permission back even when a check below ends the test early. It is declared
    // after the fixture and so runs before the fixture is destroyed.
    const auto writable = qScopeGuard([&] { ::chmod(file.constData(), 0600); });
    ScriptedPrompts p;
    ScriptedPrompts::Scope scope(p);
    p.answer(forms::vbOK);
    auto u = f.component();
    test::whenModal([&](QWidget* w) { typeSignIn(w, QStringLiteral("ADMIN"), kAdminPassword); });
    u->ShowMain();
    ORV_VERIFY_PROMPTS(p);
    QCOMPARE(p.last().text,
             QStringLiteral("The database %1 can only be read: what it holds can be looked at, but nothing can be "
                            "saved. Once its files and their folder can be written again, the next save works.")
                 .arg(f.db.info().file));
    QVERIFY(u->Connected());
    // The connection opened while the file was read-only is kept for both saves, which is what
    // shows that no new sign-in is needed.
    db::Connection& c = *u->SQLConnection();
    const auto save = [&] {
      // commit is reached only if the update did not throw, so the refused save stores nothing.
      db::Transaction tx(c);
      c.Execute(QStringLiteral("UPDATE SYS SET Company = ?"), db::Params{QStringLiteral("SAVED")});
      tx.commit();
    };
    QVERIFY_THROWS_EXCEPTION(AppError, save());
    QVERIFY(::chmod(file.constData(), 0600) == 0);
    save();
    // Read through the fixture's connection, so the change has been committed and is visible
    // outside the component's own connection.
    QCOMPARE(f.db->Scalar(QStringLiteral("SELECT Company FROM SYS")).toString(), QStringLiteral("SAVED"));
  }

  void settingsFile_data() {
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("described");  // "" = no file, "!" = refused
    // A null string, not an empty one: the test tells them apart, and only null means that no file
    // is written.
    QTest::newRow("no file") << QString() << "";
    QTest::newRow("sqlite") << "[Database]\nEngine=sqlite\nFile=/data/h.db\n" << "File=/data/h.db";
    QTest::newRow("postgres") << "[Database]\nEngine=PostgreSQL\nHost=db1\nPort=5433\nDatabase=acct\nUser=ana\n"
                              << "Server=db1;Port=5433;Database=acct;User=ana";
    QTest::newRow("unknown engine") << "[Database]\nEngine=oracle\n" << "!";
    QTest::newRow("sqlite without file") << "[Database]\nEngine=sqlite\n" << "!";
    // Text after the exclamation mark is the exact message expected, with %1 standing for the
    // path, known only once the folder exists. A mark alone asks for a refusal with whatever text.
    QTest::newRow("port not a number") << "[Database]\nEngine=postgres\nPort=abc\nDatabase=acct\n"
                                       << "!The settings file %1 gives Port as \"abc\": Port must be a number from 1 "
                                          "to 65535.";
    QTest::newRow("port out of range") << "[Database]\nEngine=postgres\nPort=70000\nDatabase=acct\n"
                                       << "!The settings file %1 gives Port as \"70000\": Port must be a number from "
                                          "1 to 65535.";
    // What is left out is filled in: localhost and port 5432. The user stays empty. A missing port
    // is thus accepted, unlike one that is wrong.
    QTest::newRow("port left out") << "[Database]\nEngine=postgres\nDatabase=acct\n"
                                   << "Server=localhost;Port=5432;Database=acct;User=";
  }
  void settingsFile() {
    QFETCH(QString, content);
    QFETCH(QString, described);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.ini"));
    if (!content.isNull()) {
      // The file object ends with this block, which closes it and writes out its buffer before the
      // settings are read.
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(content.toUtf8());
    }
    if (described.startsWith(u'!')) {
      try {
        SignInSettings::read(path);
        QFAIL("the settings were taken");
      } catch (const AppError& e) {
        if (described.size() > 1) QCOMPARE(e.description(), described.mid(1).arg(path));
      }
      return;
    }
    // A missing file gives an empty optional and no error; the component then turns to the
    // embedded database.
    const auto info = SignInSettings::read(path);
    QCOMPARE(info ? info->describe() : QString(), described);
  }

  // Only its owner reads the settings file, in a folder only the owner
  // enters; writing it again keeps it so.
  void settingsFileIsTheOwnersOnly() {
    QTemporaryDir dir;
    // Neither folder exists yet, so write has to create both, and both are checked below.
    const QString file = dir.filePath(QStringLiteral("config/Orvanta/signin.ini"));
    db::ConnectionInfo info;
    info.engine = db::Engine::PostgreSQL;
    info.host = QStringLiteral("db1");
    info.database = QStringLiteral("acct");
    info.user = QStringLiteral("ana");
    for (int i = 0; i < 2; ++i) {
      // On the second pass the file is first opened up to group and others. Without this, a write
      // that simply kept the existing permissions would pass too.
      if (i == 1) QFile::setPermissions(file, QFile::permissions(file) | QFile::ReadGroup | QFile::ReadOther);
      SignInSettings::write(file, info);
      QVERIFY(!othersMay(file));
      QVERIFY(QFile::permissions(file) & QFile::ReadOwner);
      for (const char* folder : {"config", "config/Orvanta"}) QVERIFY(!othersMay(dir.filePath(QString::fromLatin1(folder))));
      // Reading the file back shows that the tight permissions still let the owner use it and that
      // the second write lost nothing.
      QCOMPARE(SignInSettings::read(file)->describe(), info.describe());
    }
  }
};

ORV_TEST_CLASS(SignInTest)
#include "tst_signin.moc"
