/*
 * Tests the command-line tools that set up a hospital and look after its users, passwords and
 * administrator code. Each test makes a database and a settings file naming it, scripts what a
 * user would type, and runs a command just as the program would. It then checks the exit code, the
 * questions asked, the messages shown and what the database holds. The exit code is 0 for success,
 * 1 for a refusal or failure and 2 for arguments not understood. Hashing is made cheap before the
 * tests start, since many of them store and check passwords.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sodium.h>

#include "FormDriver.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "TestMain.h"
#include "app/SetupTool.h"
#include "app/SignInDatabase.h"
#include "database/Database.h"
#include "platform/signin/PasswordHash.h"
#include "platform/signin/SignInSettings.h"
#include "platform/signin/clsCurrentUser.h"

using namespace orv;
using namespace orv::app::setup;
using orv::test::ScriptedPrompts;

namespace {

// Both secrets pass the minimum of eight characters, and they differ, so that a password stored in
// place of the code would be noticed.
const QString kPassword = QStringLiteral("Adm1n-Secret!");
const QString kCode = QStringLiteral("Ledger#Keeper9");

// A user at the terminal: the answers typed in order, and what the tools
// asked and said.
struct Session {
  QStringList answers;
  // A prompt read without echo is listed in both prompts and hidden, so hidden shows which answers
  // were kept off the screen.
  QStringList prompts, hidden, out, err;
  // The callbacks keep a pointer to this session, so it must outlive the terminal and must not be
  // moved meanwhile.
  Terminal terminal() {
    Terminal t;
    t.readLine = [this](const QString& prompt, bool echo) -> std::optional<QString> {
      prompts << prompt;
      if (!echo) hidden << prompt;
      // Running out of answers stands for the end of the input, so a tool that asks more than
      // expected gives up instead of waiting.
      if (answers.isEmpty()) return std::nullopt;
      return answers.takeFirst();
    };
    t.say = [this](const QString& line) { out << line; };
    t.error = [this](const QString& line) { err << line; };
    return t;
  }
  // Messages come first and errors after them, not in the order in which they were shown.
  QString said() const { return (out + err).join(u'\n'); }
};

// A database for the tools, named by a settings file of its own.
struct Hospital {
  test::TestDatabase db;
  QTemporaryDir dir;
  // Must stay declared after dir: members are initialised in the order of their declaration, and
  // this one needs the folder's path.
  QString settings = dir.filePath(QStringLiteral("signin.ini"));
  explicit Hospital(test::TestDatabase::Content content) : db(content) {
    // The tools find their database through this file, so they open the same one that db looks
    // into.
    signin::SignInSettings::write(settings, db.info());
  }
  Places places() const { return {settings, dir.filePath(QStringLiteral("embedded.db"))}; }
  int run(const QStringList& args, Session& s) {
    Terminal t = s.terminal();
    return runToolCommand(args, t, places());
  }
  // A column name cannot be bound as a parameter, so it is put into the statement and has to be a
  // fixed name from the tests; the user ID is bound.
  QString userText(const QString& column, const QString& userID) {
    return db->Scalar(QStringLiteral("SELECT %1 FROM PASSWORD.tbPasswordMain WHERE UserID = ?").arg(column),
                      db::Params{userID})
        .toString();
  }
  // What is stored is a hash, so a password is checked by verifying it against the hash and not by
  // comparing texts.
  bool passwordIs(const QString& userID, const QString& password) {
    return signin::verifyPassword(userText(QStringLiteral("PasswordHash"), userID), password);
  }
  // The administrator code is a row of PARAMETERS, hashed in the same way as a password.
  bool adminCodeIs(const QString& code) {
    return signin::verifyPassword(
        db->Scalar(QStringLiteral("SELECT ParamValue FROM PARAMETERS WHERE Code = 'ADMINCODE'")).toString(), code);
  }
};

// The answers in the order in which setup asks: hospital name, client code, employee ID, last
// name, first name, one left blank, user ID. The secrets are added by each test.
const QStringList kNewHospital = {QStringLiteral("Holy Family Medical Center"), QStringLiteral("HFMC"),
                                  QStringLiteral("E0100"), QStringLiteral("Dela Cruz"), QStringLiteral("Ana"),
                                  QString(), QStringLiteral("ana")};

}  // namespace

class SetupToolTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    ORV_REQUIRE_ENGINE();
    // The lowest cost libsodium accepts. At a normal cost each hash is slow on purpose, and these
    // tests make a great many.
    signin::setHashCost(crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN);
  }

  // A new hospital: its name and code, its first administrator with every
  // right, the administrator code; the administrator then signs in.
  void setupMakesTheHospitalAndItsAdministrator() {
    Hospital h(test::TestDatabase::Empty);
    Session s;
    s.answers = kNewHospital;
    // The first password has five characters and is refused at once, without a second entry. The
    // next pair differs, the third pair matches, and the code is typed twice. That makes 1 + 2 + 2
    // + 2 = 7 hidden prompts, the number checked below.
    s.answers << QStringLiteral("short") << kPassword << kPassword + u'x' << kPassword << kPassword << kCode << kCode;
    QCOMPARE(h.run({QStringLiteral("--setup")}, s), 0);
    QVERIFY2(s.err.join(u'\n') == QStringLiteral("The password must have at least 8 characters.\nThe two entries differ."),
             qPrintable(s.said()));
    QCOMPARE(h.db->Scalar(QStringLiteral("SELECT Company FROM SYS")).toString(), kNewHospital[0]);
    QCOMPARE(h.db->Scalar(QStringLiteral("SELECT Client FROM SYS")).toString(), QStringLiteral("HFMC"));
    // The user was entered as "ana"; finding it as "ANA" shows that the case of a user ID does not
    // count.
    QCOMPARE(h.userText(QStringLiteral("EmployeeID"), QStringLiteral("ANA")), QStringLiteral("E0100"));
    QCOMPARE(h.userText(QStringLiteral("DeptCode"), QStringLiteral("ana")), QStringLiteral("55"));
    QCOMPARE(h.userText(QStringLiteral("UserRights"), QStringLiteral("ana")), QStringLiteral("S"));
    QVERIFY(h.passwordIs(QStringLiteral("ana"), kPassword));
    QVERIFY(h.adminCodeIs(kCode));
    // Compared with the list of access types and not with a fixed number, so a type added later
    // has to be granted as well.
    QCOMPARE(h.db->Scalar(QStringLiteral("SELECT count(*) FROM ACCESS WHERE UserID = 'E0100' AND CanAccess = 1")).toInt(),
             h.db->Scalar(QStringLiteral("SELECT count(*) FROM ACCESSTYPES")).toInt());
    // Secrets are read without echo and never shown.
    QCOMPARE(s.hidden.size(), 7);
    QVERIFY(!s.said().contains(kPassword) && !s.said().contains(kCode));

    // The administrator signs in through the program's sign-in.
    ScriptedPrompts p;
    ScriptedPrompts::Scope scope(p);
    signin::clsCurrentUser u;
    u.setHospitalDatabase(app::hospitalDatabase());
    u.setSettingsFile(h.settings);
    // The department under which setup stored the user, checked above.
    u.setPasswordDeptCode(QStringLiteral("55"));
    // Has to be arranged before ShowMain(), which returns only when the dialog is closed; the
    // typing happens while it is open.
    test::whenModal([](QWidget* w) {
      test::typeInto(test::find(w, QStringLiteral("txtUserID")), QStringLiteral("ana"));
      test::typeInto(test::find(w, QStringLiteral("txtPassword")), kPassword);
      test::pressEnter(test::find(w, QStringLiteral("txtPassword")));
    });
    u.ShowMain();
    ORV_VERIFY_PROMPTS(p);
    QVERIFY(u.Connected());
    QCOMPARE(u.EmployeeCode(), QStringLiteral("E0100"));

    // Run again: the schema is brought up to date, nothing is asked.
    Session again;
    // This session has no answers at all, so a question would meet the end of the input.
    QCOMPARE(h.run({QStringLiteral("--setup")}, again), 0);
    QVERIFY(again.prompts.isEmpty());
    QVERIFY(again.said().contains(QStringLiteral("The hospital \"Holy Family Medical Center\" in the")));
  }

  void setupLoadsTheDemoHospital() {
    Hospital h(test::TestDatabase::Empty);
    Session s;
    // Password and code, each typed twice; the demo brings its own hospital and administrator, so
    // no names are asked for.
    s.answers = {kPassword, kPassword, kCode, kCode};
    QCOMPARE(h.run({QStringLiteral("--demo"), QStringLiteral("--setup")}, s), 0);
    QCOMPARE(h.db->Scalar(QStringLiteral("SELECT Client FROM SYS")).toString(), QStringLiteral("SRGH"));
    QVERIFY(h.passwordIs(QStringLiteral("ADMIN"), kPassword));
    // The demo's other user has no password until one is set with the password command.
    QVERIFY(h.userText(QStringLiteral("PasswordHash"), QStringLiteral("APCLERK")).isEmpty());
    QVERIFY(h.adminCodeIs(kCode));
  }

  // Given up halfway (the input ends, or the password never matches, or is
  // too short to the last try): nothing is written, and the tool says why
  // with a failing exit.
  void setupGivenUpWritesNothing_data() {
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("says");
    // The password is accepted, and the input ends where the code should be typed again. The
    // password must not be stored even so.
    QTest::newRow("input ends") << (kNewHospital + QStringList{kPassword, kPassword, kCode})
                                << QStringLiteral("nothing was changed");
    // Three pairs that differ use up the tries.
    QTest::newRow("passwords differ") << (kNewHospital + QStringList{kPassword, QStringLiteral("a"), kPassword,
                                                                     QStringLiteral("b"), kPassword,
                                                                     QStringLiteral("c")})
                                      << QStringLiteral("The password was not typed alike twice; nothing was changed.");
    // Three tries that fail in different ways: too short, not alike, and "7chars!", which is one
    // character short. The message gives the reason of the last one.
    QTest::newRow("password too short")
        << (kNewHospital + QStringList{QStringLiteral("short"), kPassword, QStringLiteral("b"), QStringLiteral("7chars!")})
        << QStringLiteral("The password was too short (at least 8 characters); nothing was changed.");
    // Stops among the hospital's own details, before a password is asked for.
    QTest::newRow("client code with a slash") << QStringList{QStringLiteral("H"), QStringLiteral("../x"),
                                                             QStringLiteral("a b"), QStringLiteral("a/b")}
                                              << QStringLiteral("nothing was changed");
  }
  void setupGivenUpWritesNothing() {
    QFETCH(QStringList, answers);
    QFETCH(QString, says);
    Hospital h(test::TestDatabase::Empty);
    Session s;
    s.answers = answers;
    QCOMPARE(h.run({QStringLiteral("--setup")}, s), 1);
    QVERIFY(s.err.last().startsWith(QStringLiteral("orvanta: ")));
    QVERIFY2(s.err.last().contains(says), qPrintable(s.err.last()));
    // The hospital and its users are stored in different tables, so both are checked for
    // leftovers.
    QVERIFY(database::isEmptyHospital(h.db.conn()));
    QCOMPARE(h.db->Scalar(QStringLiteral("SELECT count(*) FROM PASSWORD.tbPasswordMain")).toInt(), 0);
  }

  // The commands on a hospital's users, and what each refuses.
  void userCommands() {
    Hospital h(test::TestDatabase::Demo);
    const QString newUser = QStringLiteral("Cl3rk-Secret!");
    struct Step {
      QStringList args, answers;
      int exit;
      QString says;
    };
    // The steps run in order on one database, and later ones build on earlier ones. The first adds
    // lsantos for employee E0200; the second is refused because LSANTOS is the same user ID in
    // capitals, the third because E0200 already has a user. The user ID made of quotes must be
    // taken as plain text that matches nobody.
    const Step steps[] = {
        {{QStringLiteral("--add-user")},
         {QStringLiteral("E0200"), QStringLiteral("Santos"), QStringLiteral("Lea"), QStringLiteral("M"),
          QStringLiteral("lsantos"), newUser, newUser},
         0, QStringLiteral("The user lsantos (employee E0200, Santos, Lea) is added to department 55.")},
        {{QStringLiteral("--add-user")},
         {QStringLiteral("E0201"), QStringLiteral("Other"), QStringLiteral("Lea"), QString(), QStringLiteral("LSANTOS")},
         1, QStringLiteral("orvanta: A user with the user ID LSANTOS already exists.")},
        {{QStringLiteral("--add-user")},
         {QStringLiteral("E0200"), QStringLiteral("Other"), QStringLiteral("Lea"), QString(), QStringLiteral("lea2")},
         1, QStringLiteral("orvanta: The employee E0200 already has a user.")},
        {{QStringLiteral("--set-password"), QStringLiteral("APCLERK")}, {QStringLiteral("y"), kPassword, kPassword},
         0, QStringLiteral("The password of APCLERK is changed.")},
        {{QStringLiteral("--set-password"), QStringLiteral("NOBODY")}, {},
         1, QStringLiteral("orvanta: No user has the user ID NOBODY.")},
        {{QStringLiteral("--deactivate"), QStringLiteral("lsantos")}, {},
         0, QStringLiteral("The user lsantos is deactivated and can no longer sign in; sessions already open go on "
                           "until they sign out.")},
        {{QStringLiteral("--deactivate"), QStringLiteral("' OR '1'='1")}, {},
         1, QStringLiteral("orvanta: No user has the user ID ' OR '1'='1.")},
        {{QStringLiteral("--set-admin-code")}, {QStringLiteral("yes"), kCode, kCode},
         0, QStringLiteral("The administrator code of St. Raphael General Hospital is set.")},
    };
    for (const Step& step : steps) {
      Session s;
      s.answers = step.answers;
      QCOMPARE(h.run(step.args, s), step.exit);
      QVERIFY2(s.said().contains(step.says), qPrintable(step.args.join(u' ') + u'\n' + s.said()));
      // Every answer must have been used, which shows how far a refused command got: the user ID
      // is the last thing asked before the refusal.
      QVERIFY(s.answers.isEmpty());
    }
    // Checked after the user was deactivated: that clears Active and leaves the password as it
    // was.
    QVERIFY(h.passwordIs(QStringLiteral("LSANTOS"), newUser));
    QCOMPARE(h.userText(QStringLiteral("DeptCode"), QStringLiteral("lsantos")), QStringLiteral("55"));
    QCOMPARE(h.userText(QStringLiteral("Active"), QStringLiteral("lsantos")).toInt(), 0);
    // Still active, so neither deactivation reached a user other than the one named.
    QCOMPARE(h.userText(QStringLiteral("Active"), QStringLiteral("ADMIN")).toInt(), 1);
    QVERIFY(h.passwordIs(QStringLiteral("APCLERK"), kPassword));
    QVERIFY(h.adminCodeIs(kCode));
  }

  // The password and code tools name the hospital and its database and ask
  // before anything is typed or written; only "y" or "yes" goes on.
  void changingASecretAsksFirst_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("changes");
    const QStringList code{QStringLiteral("--set-admin-code")};
    const QStringList password{QStringLiteral("--set-password"), QStringLiteral("ADMIN")};
    const QString codeQuestion = QStringLiteral("Change the administrator code of St. Raphael General Hospital? (y/N) ");
    const QString passwordQuestion =
        QStringLiteral("Change the password of ADMIN in St. Raphael General Hospital? (y/N) ");
    // An empty answer, as from pressing Enter alone, takes the default, which is no.
    QTest::newRow("code, Enter") << code << codeQuestion << QString() << false;
    QTest::newRow("code, n") << code << codeQuestion << QStringLiteral("n") << false;
    // The whole word counts: an answer that merely begins with "yes" is a no.
    QTest::newRow("code, yess") << code << codeQuestion << QStringLiteral("yess") << false;
    QTest::newRow("code, Y") << code << codeQuestion << QStringLiteral("Y") << true;
    QTest::newRow("password, no") << password << passwordQuestion << QStringLiteral("no") << false;
    QTest::newRow("password, y") << password << passwordQuestion << QStringLiteral("y") << true;
  }
  void changingASecretAsksFirst() {
    QFETCH(QStringList, args);
    QFETCH(QString, question);
    QFETCH(QString, answer);
    QFETCH(bool, changes);
    Hospital h(test::TestDatabase::Demo);
    // Gives ADMIN a password first, so that there is a stored hash to compare with afterwards.
    app::setDemoPasswords(h.db.conn(), kPassword, QString());
    const QString hashBefore = h.userText(QStringLiteral("PasswordHash"), QStringLiteral("ADMIN"));
    const QString codeBefore =
        h.db->Scalar(QStringLiteral("SELECT ParamValue FROM PARAMETERS WHERE Code = 'ADMINCODE'")).toString();
    // Differs from the password set above, so finding it stored proves that the command changed
    // something.
    const QString secret = QStringLiteral("N3w-Secret-42");
    Session s;
    // The new secret is queued even where the answer is no, so nothing but the refusal keeps it
    // from being used.
    s.answers = {answer, secret, secret};
    QCOMPARE(h.run(args, s), changes ? 0 : 1);
    QCOMPARE(s.prompts.value(0), question);
    QVERIFY2(s.out.value(0).startsWith(QStringLiteral("The hospital \"St. Raphael General Hospital\" in the ")),
             qPrintable(s.said()));
    // One check for both commands: the secret ends up as the password or as the code, depending on
    // the arguments, and in neither place after a no.
    QCOMPARE(h.passwordIs(QStringLiteral("ADMIN"), secret) || h.adminCodeIs(secret), changes);
    if (!changes) {
      QCOMPARE(s.prompts.size(), 1);  // no secret was asked for
      QVERIFY2(s.err.join(u'\n').contains(QStringLiteral("Nothing was changed.")), qPrintable(s.said()));
      // The stored text itself is compared, so even a new hash of the same password would count as
      // a change.
      QCOMPARE(h.userText(QStringLiteral("PasswordHash"), QStringLiteral("ADMIN")), hashBefore);
      QCOMPARE(h.db->Scalar(QStringLiteral("SELECT ParamValue FROM PARAMETERS WHERE Code = 'ADMINCODE'")).toString(),
               codeBefore);
    }
  }

  // No database, an unknown engine, a database without a hospital: a clear
  // message and a failing exit, and no file is made.
  void failuresAreReported_data() {
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("says");
    // %1 stands for the test's temporary folder, which is known only once the test runs; inDir()
    // fills it in for both the settings and the message.
    QTest::newRow("missing file") << "[Database]\nEngine=sqlite\nFile=%1/missing.db\n"
                                  << "The database file %1/missing.db does not exist.";
    QTest::newRow("unknown engine") << "[Database]\nEngine=oracle\n" << "names an unknown engine \"oracle\"";
    // No server is expected to listen on port 1, so the connection fails without any setting up.
    QTest::newRow("no server") << "[Database]\nEngine=postgres\nHost=127.0.0.1\nPort=1\nDatabase=h\nUser=u\n"
                               << "orvanta: Cannot open the PostgreSQL database h on 127.0.0.1:1 as user u:";
    // Empty settings leave the fixture's own file in place. It names a database that has its
    // tables but no hospital.
    QTest::newRow("no hospital") << "" << "orvanta: There is no hospital in the ";
  }
  void failuresAreReported() {
    QFETCH(QString, settings);
    QFETCH(QString, says);
    Hospital h(test::TestDatabase::Schema);
    // Takes its text by value because replace() changes the string it is called on.
    const auto inDir = [&h](QString text) { return text.replace(QStringLiteral("%1"), h.dir.path()); };
    if (!settings.isEmpty()) {
      QFile f(h.settings);
      // Truncating removes the settings written by the fixture, so none of its lines remain behind
      // the new ones.
      QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(inDir(settings).toUtf8());
    }
    // The commands that need an existing hospital. Setup is left out, as it is the one that makes
    // a hospital.
    for (const QStringList& args : {QStringList{QStringLiteral("--add-user")},
                                    QStringList{QStringLiteral("--set-password"), QStringLiteral("ADMIN")},
                                    QStringList{QStringLiteral("--deactivate"), QStringLiteral("ADMIN")},
                                    QStringList{QStringLiteral("--set-admin-code")}}) {
      Session s;
      QCOMPARE(h.run(args, s), 1);
      QVERIFY2(s.err.join(u'\n').contains(inDir(says)), qPrintable(s.said()));
      // The failure has to come before the first question, so that nobody types a secret for
      // nothing.
      QVERIFY(s.prompts.isEmpty());
    }
    // By default SQLite creates a missing file when it opens it, which would leave an empty
    // database behind and hide the mistake on the next run.
    QVERIFY(!QFile::exists(h.dir.filePath(QStringLiteral("missing.db"))));
  }

  void argumentsNotUnderstood_data() {
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no user ID") << QStringList{QStringLiteral("--set-password")};
    // What follows the command looks like an option, so it must not be taken as the user ID
    // "--setup".
    QTest::newRow("option for a user ID") << QStringList{QStringLiteral("--deactivate"), QStringLiteral("--setup")};
    QTest::newRow("two commands") << QStringList{QStringLiteral("--setup"), QStringLiteral("--add-user")};
    QTest::newRow("demo alone") << QStringList{QStringLiteral("--demo")};
    QTest::newRow("demo with another") << QStringList{QStringLiteral("--demo"), QStringLiteral("--add-user")};
    // A secret given as an argument could stay in the shell's history and show in the list of
    // processes, so it is refused and has to be typed.
    QTest::newRow("password on the command line") << QStringList{QStringLiteral("--set-admin-code"), kCode};
  }
  void argumentsNotUnderstood() {
    QFETCH(QStringList, args);
    // Wrong arguments must still count as a tool command; otherwise the program would start as
    // usual and the usage text would never appear.
    QVERIFY(isToolCommand(args));
    Hospital h(test::TestDatabase::Demo);
    Session s;
    QCOMPARE(h.run(args, s), 2);
    QVERIFY(s.err.join(u'\n').contains(QStringLiteral("Usage: orvanta")));
    QVERIFY(s.prompts.isEmpty());
  }

  // Without one of the tools' options the program starts as usual (Qt's
  // own options pass through).
  void otherArgumentsStartTheProgram() {
    QVERIFY(!isToolCommand({}));
    QVERIFY(!isToolCommand({QStringLiteral("-platform"), QStringLiteral("offscreen")}));
    // Asking for help is handled by the tools too, so it does not open the program.
    QVERIFY(isToolCommand({QStringLiteral("--help")}));
  }
};

ORV_TEST_CLASS(SetupToolTest)
#include "tst_setup.moc"
