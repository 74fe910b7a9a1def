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
struct Fixture {
  test::TestDatabase db{test::TestDatabase::Demo};
  QTemporaryDir dir;
  Fixture() {
    signin::setDemoPasswords(db.conn(), kAdminPassword, kClerkPassword);
    const QString ini = dir.filePath(QStringLiteral("signin.ini"));
    signin::SignInSettings::write(ini, db.info());
    setSignInFactory([ini] {
      auto u = std::make_unique<signin::clsCurrentUser>();
      u->setSettingsFile(ini);
      return u;
    });
  }
  ~Fixture() {
    forms::instance<frmMain>().Unload();
    db::setDBConnection(nullptr);
    CurrentUser.reset();
    setSignInFactory(nullptr);
  }
};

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
    signin::setHashCost(crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN);
  }

  void cancelledSignInShowsNothingAndSaysNothing() {
    Fixture f;
    ScriptedPrompts p;
    ScriptedPrompts::Scope scope(p);
    Company = QString();
    test::whenModal([](QWidget* w) { test::click(test::find<QAbstractButton>(w, QStringLiteral("cmdCancel"))); });
    Main();
    ORV_VERIFY_PROMPTS(p);
    QVERIFY(p.seen().isEmpty());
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
    Fixture f;
    f.db->Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue, Client) VALUES (?, ?, ?)"),
                  {QStringLiteral("CHECKFORMAT"), QStringLiteral("0000000"), QStringLiteral("SRGH")});
    ScriptedPrompts p;
    ScriptedPrompts::Scope scope(p);
    signInAs(QStringLiteral("APCLERK"), kClerkPassword);
    Main();
    ORV_VERIFY_PROMPTS(p);
    QVERIFY(!forms::startingUp());
    QCOMPARE(&DBConnection(), CurrentUser->SQLConnection());
    QCOMPARE(ServerName, f.db.info().serverName());
    QCOMPARE(UserCode, QStringLiteral("E0002"));
    QVERIFY(UserAccess->CanAccess(QStringLiteral("AP")));
    QVERIFY(!UserAccess->CanAccess(QStringLiteral("CDB")));
    QVERIFY(!UserAccess->CanAccess(QStringLiteral("ap")));
    QCOMPARE(Company, QStringLiteral("St. Raphael General Hospital"));
    QCOMPARE(Client, QStringLiteral("SRGH"));
    QCOMPARE(CVNumberingMode, 0);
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
    rc.refresh(rc);
    QVERIFY(!rc.alwaysShowPrintDialog);
    rc.reloadParameters();
    rc.refresh(rc);
    QVERIFY(rc.alwaysShowPrintDialog);
  }

  void errorDuringStartUpCarriesTheChainOfLocations() {
    Fixture f;
    f.db->Execute(QStringLiteral("DROP TABLE ACCESS"));
    ScriptedPrompts p;
    ScriptedPrompts::Scope scope(p);
    signInAs(QStringLiteral("ADMIN"), kAdminPassword);
    try {
      Main();
      QFAIL("Main went on without its rights table");
    } catch (const AppError& e) {
      QCOMPARE(e.number(), kRethrowNumber);
      QCOMPARE(e.source(), QStringLiteral("Orvanta.module1.Main"));
      static const QRegularExpression chain(QStringLiteral(
          "\r\nin Orvanta\\.clsUserAccess\\.LoadSettings at line \\d+\r\nin Orvanta\\.module1\\.Main at line \\d+$"));
      QVERIFY2(chain.match(e.description()).hasMatch(), qPrintable(e.description()));
    }
    ORV_VERIFY_PROMPTS(p);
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
    forms::setStartingUp(true);
    bool ended = false;
    try {
      MainHospitalSettings();
    } catch (const forms::ProgramEnd& e) {
      ended = e.code != 0;
    }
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
