/*
 * Runs the program's start-up from sign-in to main window against a demo database and checks how
 * far it gets and what it leaves behind. The fixture writes a settings file for that database and
 * installs a sign-in factory; the keystrokes for the modal sign-in are queued, and then Main is
 * called, which blocks in the dialog until they are played. Results are read from process-wide
 * globals and the main form's instance, so the teardown puts back the connection, user and factory
 * for the next case. Two cases call MainHospitalSettings directly on a connection set by hand, and
 * the last table checks GetServerName on plain text.
 */
#include <QLabel>
#include <QMainWindow>
#include <QTemporaryDir>
#include <sodium.h>

#include "FormDriver.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "TestMain.h"
#include "app/modLookups.h"
#include "ui/modReports.h"
#include "app/clsParameters.h"
#include "app/clsUserAccess.h"
#include "app/frmMain.h"
#include "app/modGeneral.h"
#include "app/module1.h"
#include "platform/forms/Form.h"
#include "app/SignInDatabase.h"
#include "platform/signin/PasswordHash.h"
#include "platform/signin/SignInSettings.h"
#include "platform/signin/clsCurrentUser.h"

using namespace orv;
using namespace orv::app;
using orv::test::ScriptedPrompts;

namespace {

const QString kAdminPassword = QStringLiteral("Adm1n-Secret!");
const QString kClerkPassword = QStringLiteral("Cl3rk-Secret!");

// The demo hospital with passwords, and Main's sign-in pointed at it.
struct StartupFixture {
  // The destructor body runs before members are destroyed, so the database still exists while the
  // form is unloaded and the global connection is cleared.
  test::TestDatabase db{test::TestDatabase::Demo};
  // Holds signin.ini. It must last as long as the factory can be called, because the directory is
  // deleted with this member.
  QTemporaryDir dir;
  StartupFixture() {
    app::setDemoPasswords(db.conn(), kAdminPassword, kClerkPassword);
    const QString ini = dir.filePath(QStringLiteral("signin.ini"));
    signin::SignInSettings::write(ini, db.info());
    // The path is captured by value: the factory is called from Main, long after this
    // constructor's local has gone.
    setSignInFactory([ini] {
      auto u = std::make_unique<signin::clsCurrentUser>();
      u->setSettingsFile(ini);
      return u;
    });
  }
  ~StartupFixture() {
    // Unloading comes first, while the connection and CurrentUser are still there. Cases whose
    // start failed or was cancelled pass through here too.
    forms::instance<frmMain>().Unload();
    // The global connection is the one CurrentUser supplies, so the pointer is cleared before that
    // object is destroyed on the next line.
    db::setDBConnection(nullptr);
    CurrentUser.reset();
    setSignInFactory(nullptr);
  }
};

// Only queues the typing, so it must be called before Main opens the sign-in. The lambda copies
// both strings because it runs after this function has returned.
void signInAs(const QString& userID, const QString& password) {
  test::whenModal([=](QWidget* w) {
    test::typeInto(test::find(w, QStringLiteral("txtUserID")), userID);
    test::typeInto(test::find(w, QStringLiteral("txtPassword")), password);
    test::pressEnter(test::find(w, QStringLiteral("txtPassword")));
  });
}

}  // namespace

class StartupTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    ORV_REQUIRE_ENGINE();
    // The lowest limits libsodium accepts keep password hashing quick. They are set before the
    // first fixture stores its passwords.
    signin::setHashCost(crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN);
  }

  void cancelledSignInShowsNothingAndSaysNothing() {
    StartupFixture f;
    ScriptedPrompts p;
    ScriptedPrompts::Scope scope(p);
    // An earlier case may have filled this global; emptied here, it shows at the end that a
    // cancelled start did not write it.
    Company = QString();
    test::whenModal([](QWidget* w) { test::click(test::find<QAbstractButton>(w, QStringLiteral("cmdCancel"))); });
    Main();
    ORV_VERIFY_PROMPTS(p);
    QVERIFY(p.seen().isEmpty());
    // A cancel makes Main return normally with CurrentUser still set, merely not connected, so it
    // can be dereferenced here.
    QVERIFY(!CurrentUser->Connected());
    QVERIFY(!db::hasDBConnection());
    QVERIFY(!forms::instance<frmMain>().IsLoaded());
    QVERIFY(Company.isEmpty());
    QVERIFY(!forms::startingUp());
  }

  // Rights before the settings row, the row before the parameters (a row
  // for the hospital's own client code is found), the formats last, and
  // the frame window with its caption and status.
  void signedInStartFillsTheGlobalsAndOpensTheFrame() {
    StartupFixture f;
    f.db->Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue, Client) VALUES (?, ?, ?)"),
                  {QStringLiteral("CHECKFORMAT"), QStringLiteral("0000000"), QStringLiteral("SRGH")});
    ScriptedPrompts p;
    ScriptedPrompts::Scope scope(p);
    signInAs(QStringLiteral("APCLERK"), kClerkPassword);
    Main();
    ORV_VERIFY_PROMPTS(p);
    QVERIFY(!forms::startingUp());
    // Addresses are compared: the global connection must be the signed-in user's own object, not a
    // second one to the same server.
    QCOMPARE(&DBConnection(), CurrentUser->SQLConnection());
    QCOMPARE(ServerName, f.db.info().serverName());
    QCOMPARE(UserCode, QStringLiteral("E0002"));
    QVERIFY(UserAccess->CanAccess(QStringLiteral("AP")));
    QVERIFY(!UserAccess->CanAccess(QStringLiteral("CDB")));
    // Rights are looked up in exact case: the same clerk has AP but not ap.
    QVERIFY(!UserAccess->CanAccess(QStringLiteral("ap")));
    QCOMPARE(Company, QStringLiteral("St. Raphael General Hospital"));
    QCOMPARE(Client, QStringLiteral("SRGH"));
    QCOMPARE(CVNumberingMode, 0);
    // Seven zeros are the value of the SRGH row inserted above, so that row was found. CVNoFormat,
    // for which this case inserts nothing, has six.
    QCOMPARE(CheckNoFormat, QStringLiteral("0000000"));
    QCOMPARE(CVNoFormat, QStringLiteral("000000"));
    QCOMPARE(Parameters().ReportAPDetailedPages(), qint16(5));

    frmMain& m = forms::instance<frmMain>();
    QVERIFY(m.IsLoaded());
    QVERIFY(m.window()->isVisible());
    QVERIFY(qobject_cast<QMainWindow*>(m.window()));
    QCOMPARE(m.window()->windowTitle(), QStringLiteral("HALVEX Accounting Version: 8.0 rev4.106"));
    QCOMPARE(m.Panel(1)->text(), QStringLiteral("Roberto Aquino"));
    QCOMPARE(m.Panel(2)->text(), ServerName);
    QCOMPARE(m.Panel(3)->text(), QStringLiteral("ACCOUNTING"));
    QCOMPARE(m.Panel(4)->text(), QStringLiteral("8.0 rev4.106"));

    // The report service prints for this hospital and this user; a changed
    // setting reaches it once the parameters are reloaded (by the prints that
    // reload them), not by each report.
    ui::ReportContext& rc = ui::reportContext();
    QCOMPARE(rc.client, QStringLiteral("SRGH"));
    QCOMPARE(rc.hospitalName, Company);
    QCOMPARE(rc.userName, GetEmployeeName(QStringLiteral("E0002")));
    QVERIFY(!rc.userName.isEmpty());
    QCOMPARE(rc.majorVersion, 8);
    QVERIFY(!rc.alwaysShowPrintDialog);
    f.db->Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue, Client) VALUES ('ALWAYSSHOWPRINTDIALOG', 'Y', '')"));
    // The new row is already in the table, but refresh does not read it, so the flag stays false.
    // After reloadParameters and another refresh it is true.
    rc.refresh(rc);
    QVERIFY(!rc.alwaysShowPrintDialog);
    rc.reloadParameters();
    rc.refresh(rc);
    QVERIFY(rc.alwaysShowPrintDialog);
  }

  void errorDuringStartUpCarriesTheChainOfLocations() {
    StartupFixture f;
    f.db->Execute(QStringLiteral("DROP TABLE ACCESS"));
    ScriptedPrompts p;
    ScriptedPrompts::Scope scope(p);
    signInAs(QStringLiteral("ADMIN"), kAdminPassword);
    try {
      Main();
      QFAIL("Main went on without its rights table");
    } catch (const AppError& e) {
      // The error seen here is the rethrown one, with Main as its source; where it began can be
      // read from the description.
      QCOMPARE(e.number(), kRethrowNumber);
      QCOMPARE(e.source(), QStringLiteral("Orvanta.module1.Main"));
      // Locations are appended on the way out, so the innermost comes first and Main last, with
      // nothing after it. The line numbers are matched as any digits, so edits to those sources do
      // not break the test.
      static const QRegularExpression chain(QStringLiteral(
          "\r\nin Orvanta\\.clsUserAccess\\.LoadSettings at line \\d+\r\nin Orvanta\\.module1\\.Main at line \\d+$"));
      QVERIFY2(chain.match(e.description()).hasMatch(), qPrintable(e.description()));
    }
    ORV_VERIFY_PROMPTS(p);
    QVERIFY(!forms::instance<frmMain>().IsLoaded());
    // The flag must be lowered even when Main is left by an exception.
    QVERIFY(!forms::startingUp());
  }

  // The order of the start shows in how far it got when one table is
  // missing: each step has run only once every step before it has, and
  // none after it has.
  void startStopsAtTheFirstMissingTable_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("rightsLoaded");
    QTest::addColumn<bool>("settingsRead");
    QTest::newRow("rights first") << "ACCESS" << "in Orvanta.clsUserAccess.LoadSettings" << false << false;
    // With SYS gone the rights are already loaded, so AP is granted, while Company and UserCode
    // are still empty.
    QTest::newRow("then the settings row") << "SYS" << "in Orvanta.module1.ResetGlobalVariables" << true << false;
    QTest::newRow("then the parameters") << "PARAMETERS" << "in Orvanta.module1.Main" << true << true;
  }
  void startStopsAtTheFirstMissingTable() {
    QFETCH(QString, table);
    QFETCH(QString, failure);
    QFETCH(bool, rightsLoaded);
    QFETCH(bool, settingsRead);
    StartupFixture f;
    // Both %1 marks take the name, so SYS becomes SYS_GONE.
    f.db->Execute(QStringLiteral("ALTER TABLE %1 RENAME TO %1_GONE").arg(table));
    // The globals outlive each row of the table. Left filled by an earlier start, they would make
    // a step look as if it had run in this one.
    Company.clear();
    UserCode.clear();
    CheckNoFormat.clear();
    CVNoFormat.clear();
    UserAccess.reset();
    ScriptedPrompts p;
    ScriptedPrompts::Scope scope(p);
    signInAs(QStringLiteral("APCLERK"), kClerkPassword);
    QString error;
    try {
      Main();
    } catch (const AppError& e) {
      // If Main returns without throwing, error stays empty and the contains check below fails.
      error = e.description();
    }
    ORV_VERIFY_PROMPTS(p);
    QVERIFY(p.seen().isEmpty());  // the first parameter load fails as start-up does, without the box
    QVERIFY2(error.contains(failure + QStringLiteral(" at line ")), qPrintable(error));
    QVERIFY2(error.contains(table, Qt::CaseInsensitive), qPrintable(error));
    // UserAccess was reset above and may still be null when the start stops early, hence the test
    // before the call.
    QCOMPARE(UserAccess && UserAccess->CanAccess(QStringLiteral("AP")), rightsLoaded);
    QCOMPARE(Company.isEmpty(), !settingsRead);
    QCOMPARE(UserCode.isEmpty(), !settingsRead);  // kept after the settings row
    QVERIFY(CheckNoFormat.isEmpty());             // the formats come last
    QVERIFY(CVNoFormat.isEmpty());
    QVERIFY(!forms::instance<frmMain>().IsLoaded());
  }

  // The formats are copied from the parameters as loaded the second time.
  void formatsFollowTheSecondParameterLoad() {
    test::TestDatabase d(test::TestDatabase::Demo);
    db::setDBConnection(&d.conn());
    // This fills Client and the other globals, and the next line does the first parameter load.
    // The rows are replaced only after that, so eight and seven zeros can come only from the load
    // inside MainHospitalSettings.
    ResetGlobalVariables();
    Parameters().LoadParameters();
    d->Execute(QStringLiteral("DELETE FROM PARAMETERS WHERE Code IN ('CHECKFORMAT', 'CVFORMAT')"));
    d->Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue, Client) VALUES ('CHECKFORMAT', '00000000', ''), "
                              "('CVFORMAT', '0000000', '')"));
    MainHospitalSettings();
    // Cleared before the checks: a failed QCOMPARE returns at once, and the global would be left
    // pointing at a destroyed connection.
    db::setDBConnection(nullptr);
    QCOMPARE(CheckNoFormat, QStringLiteral("00000000"));
    QCOMPARE(CVNoFormat, QStringLiteral("0000000"));
  }

  // An error in a handler of the sign-in (its user table is missing) shows
  // the box and ends the program once the sign-in has closed; nothing is
  // thrown through the sign-in's event loop.
  void errorInTheSignInEndsTheProgramCleanly() {
    StartupFixture f;
    f.db->Execute(QStringLiteral("ALTER TABLE PASSWORD.tbPasswordMain RENAME TO tbPasswordGone"));
    // Qt warns when an exception leaves an event handler; this turns such a warning into a
    // failure.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("exception")));
    ScriptedPrompts p;
    ScriptedPrompts::Scope scope(p);
    p.answer(forms::vbOK);
    signInAs(QStringLiteral("ADMIN"), kAdminPassword);
    // Main returning normally leaves 0, which fails the comparison with 1.
    int code = 0;
    try {
      Main();
    } catch (const forms::ProgramEnd& end) {
      code = end.code;
    }
    QCOMPARE(code, 1);
    ORV_VERIFY_PROMPTS(p);
    QCOMPARE(p.seen().size(), 1);
    QCOMPARE(p.last().title, QStringLiteral("Application Error"));
    QVERIFY2(p.last().text.contains(QStringLiteral("tbPasswordMain"), Qt::CaseInsensitive), qPrintable(p.last().text));
    QVERIFY2(p.last().text.contains(QStringLiteral("\r\nin Orvanta.frmSignIn.")), qPrintable(p.last().text));
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!forms::instance<frmMain>().IsLoaded());
    QVERIFY(!forms::startingUp());
  }

  void failedSecondParameterLoadShowsTheBoxAndEnds() {
    test::TestDatabase d(test::TestDatabase::Demo);
    db::setDBConnection(&d.conn());
    d->Execute(QStringLiteral("DROP TABLE PARAMETERS"));
    ScriptedPrompts p;
    ScriptedPrompts::Scope scope(p);
    p.answer(forms::vbOK);
    // Main is not run here, so the flag is raised by hand. In the same state the first parameter
    // load fails without a box; this second one has to show the box and end with a nonzero code.
    forms::setStartingUp(true);
    bool ended = false;
    try {
      MainHospitalSettings();
    } catch (const forms::ProgramEnd& e) {
      ended = e.code != 0;
    }
    // Both globals are put back before the first check, since a failed check leaves the method at
    // once.
    forms::setStartingUp(false);
    db::setDBConnection(nullptr);
    QVERIFY(ended);
    ORV_VERIFY_PROMPTS(p);
    QCOMPARE(p.last().title, QStringLiteral("Application Error"));
    QVERIFY(p.last().text.contains(QStringLiteral("\r\nin Orvanta.modGeneral.MainHospitalSettings at line ")));
  }

  void getServerName_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("server");
    QTest::newRow("ours") << "Server=db1.hospital;Port=5432;Database=acct;User=ana" << "db1.hospital";
    QTest::newRow("capitals") << "Provider=SQLOLEDB;SERVER=HOSP01;Database=ACCOUNTING" << "HOSP01";
    QTest::newRow("small letters") << "server=hosp02;uid=x" << "hosp02";
    QTest::newRow("empty server") << "Server=;Database=x" << "";
    // The result fits a 1-based position of "Server=" plus its seven characters, with 0 for not
    // found: reading starts at character 7, which drops "Provid", and stops before the semicolon.
    QTest::newRow("no Server: from the seventh character") << "Provider=SQLOLEDB;Data Source=H" << "er=SQLOLEDB";
    QTest::newRow("no ; after the server: the rest") << "Database=x;Server=hosp03" << "hosp03";
    QTest::newRow("local file") << "Server=(local);File=/data/orvanta.db" << "(local)";
  }
  void getServerName() {
    QFETCH(QString, text);
    QFETCH(QString, server);
    QCOMPARE(GetServerName(text), server);
  }
};

ORV_TEST_CLASS(StartupTest)
#include "tst_startup.moc"
