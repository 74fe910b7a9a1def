#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>
#include <sodium.h>

#include "DemoSaveFixture.h"
#include "FormDriver.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "TestMain.h"
#include "app/FormOpeners.h"
#include "app/SignInDatabase.h"
#include "app/clsParameters.h"
#include "app/clsUserAccess.h"
#include "app/frmMain.h"
#include "app/module1.h"
#include "ledger/PeriodDialogs.h"
#include "ledger/statements/Register.h"
#include "ledger/statements/frmGL.h"
#include "platform/signin/PasswordHash.h"
#include "platform/signin/SignInSettings.h"
#include "platform/signin/clsCurrentUser.h"
#include "ReportUiSupport.h"
#include "platform/reports/Report.h"
#include "platform/runtime/Clock.h"
#include "ledger/statements/StatementReports.h"
#include "ui/BookContext.h"
#include "ui/FormOpeners.h"
#include "ui/dialogs/frmSelectRange.h"

using namespace orv;
using ledger::statements::frmGL;

namespace {

const QString kGLTestPassword = QStringLiteral("Gl-W1ndow-Test!");

// The demo hospital's main window for its administrator, signed in with
// the rights text each case sets; the ledger's dialogs and the forms the
// window opens by name recorded instead of shown.
struct GLWindowFixture : test::DemoSaveFixture {
  test::ScriptedPrompts prompts;
  test::ScriptedPrompts::Scope scope{prompts};
  QTemporaryDir dir;
  QStringList opened;

  GLWindowFixture() {
    app::setDemoPasswords(db.conn(), kGLTestPassword, kGLTestPassword);
    signin::SignInSettings::write(dir.filePath(QStringLiteral("signin.ini")), db.info());
    subsystems::register_ledger_statements();
    ledger::setPeriodDialogOpener([this](qint16 o, qint16 s, const QString& t) {
      opened << QStringLiteral("period %1/%2 %3").arg(o).arg(s).arg(t).trimmed();
    });
    ledger::setYearDialogOpener([this](qint16 o, qint16 s, const QString&) {
      opened << QStringLiteral("year %1/%2").arg(o).arg(s);
    });
    ledger::setPeriodRangeDialogOpener([this](qint16 o, qint16 s) { opened << QStringLiteral("range %1/%2").arg(o).arg(s); });
    for (const char* form : {"frmBegBalanceYear", "frmBegBalancePeriod"})
      app::registerFormOpener(QString::fromLatin1(form), [this, form](QWidget*) { opened << QString::fromLatin1(form); });
  }
  ~GLWindowFixture() {
    forms::instance<frmGL>().Unload();
    forms::instance<app::frmMain>().Unload();
    ledger::setPeriodDialogOpener(nullptr);
    ledger::setYearDialogOpener(nullptr);
    ledger::setPeriodRangeDialogOpener(nullptr);
    for (const char* form : {"frmBegBalanceYear", "frmBegBalancePeriod"}) app::unregisterFormOpener(QString::fromLatin1(form));
    ui::unregisterBookAction(QStringLiteral("frmGL.mnuRecon1"));
    app::UserAccess.reset();
    app::CurrentUser.reset();
  }
  void signIn(const QString& rights) {
    db.conn().Execute(QStringLiteral("UPDATE PASSWORD.tbPasswordMain SET UserRights = ? WHERE UserID = 'ADMIN'"),
                      db::Params{rights});
    auto u = std::make_unique<signin::clsCurrentUser>();
    u->setSettingsFile(dir.filePath(QStringLiteral("signin.ini")));
    u->setHospitalDatabase(app::hospitalDatabase());
    test::whenModal([](QWidget* w) {
      test::typeInto(test::find(w, QStringLiteral("txtUserID")), QStringLiteral("ADMIN"));
      test::typeInto(test::find(w, QStringLiteral("txtPassword")), kGLTestPassword);
      test::pressEnter(test::find(w, QStringLiteral("txtPassword")));
    });
    u->ShowMain();
    QVERIFY(u->Connected());
    QCOMPARE(u->UserRights(), rights);
    app::CurrentUser = std::move(u);
  }
  app::frmMain& main() {
    auto& m = forms::instance<app::frmMain>();
    if (m.IsLoaded()) return m;
    app::ResetGlobalVariables();
    app::Parameters().LoadParameters();
    app::UserCode = app::CurrentUser ? app::CurrentUser->EmployeeCode() : QStringLiteral("E0001");
    app::UserAccess = std::make_unique<app::clsUserAccess>();
    app::UserAccess->LoadSettings(app::UserCode);
    m.Show();
    return m;
  }
  frmGL& window() {
    QTest::mouseClick(main().Button(QStringLiteral("cmdGL")), Qt::LeftButton);
    return forms::instance<frmGL>();
  }
  QAction* entry(const char* name) { return forms::instance<frmGL>().control<QAction>(QString::fromLatin1(name)); }
};

// Entries that are in the window but never show.
const char* const kGLNeverShown[] = {"mnuEnter_1", "mnuEnter_3", "mnuEnter_5", "mnuTrialBalance1", "mnuReport9",
                                     "mnuSep", "mnuIRep", "mnuReceiptsMonth"};

}  // namespace

class TestGLWindow : public QObject {
  Q_OBJECT
 private slots:
  // Each case signs in: the slowest hash a clerk's password gets is not what
  // this class tests, so its passwords are hashed at the least cost.
  void initTestCase() {
    ORV_REQUIRE_ENGINE();
    signin::setHashCost(crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN);
  }
  void opensOnceAndCloses();
  void rightsAndSettingsGreyEntries();
  void dialogEntriesPassTheirOptions();
  void statementsPrintForTheReportingMonth();
  void statementsTellAChangedYearEnd();
  void balanceSheetSharesAsTheEquityWindowKeepsThem();
  void badMonthsAndMissingFilesPrintNothing();
  void hiddenReportsPrint();
};

// The GL button opens one child window on the GL book whatever book was
// open; hidden entries never show; "&Outstanding Checks" waits for its
// action; "E&xit", "&Quit" and the toolbar close without asking.
void TestGLWindow::opensOnceAndCloses() {
  GLWindowFixture f;
  f.signIn(QStringLiteral("S"));
  auto& m = f.main();
  ui::BookCode = QStringLiteral("AP");
  f.window();
  auto& gl = f.window();
  int children = 0;
  for (QMdiSubWindow* sub : m.MdiArea()->subWindowList())
    if (sub->widget() && sub->widget()->objectName() == QLatin1String("frmGL")) ++children;
  QCOMPARE(children, 1);
  QCOMPARE(gl.window()->windowTitle(), QStringLiteral("General Ledger"));
  QCOMPARE(gl.control<QLabel>(QStringLiteral("Label1"))->text(), QStringLiteral("General Ledger"));
  QCOMPARE(ui::BookCode, QStringLiteral("GL"));
  QCOMPARE(gl.book().table, QStringLiteral("GLBatch"));
  QCOMPARE(gl.book().detailTable, QStringLiteral("Batchdet"));
  QCOMPARE(gl.PeriodStart(), app::GetPeriodStartDate(app::glperiod).toString(QStringLiteral("yyyy-MM-dd")));
  QCOMPARE(gl.PeriodEnd(), app::GetPeriodEndDate(app::glperiod).toString(QStringLiteral("yyyy-MM-dd")));
  for (const char* name : kGLNeverShown) QVERIFY2(!f.entry(name)->isVisible(), name);
  for (const char* name : {"mnuPayrollUpload", "mnuEnter_6", "mnuReport7", "mnuGeneral_1", "mnuWindow", "mnuHelp"})
    QVERIFY2(!f.entry(name), name);
  QVERIFY(f.entry("mnuTrialBalance2")->isVisible() && f.entry("mnuTrialBalance2")->isEnabled());
  QVERIFY(!f.entry("mnuRecon1")->isEnabled());

  ui::registerBookAction(QStringLiteral("frmGL.mnuRecon1"),
                         [&f](const ui::BookContext& book, QWidget*) { f.opened << QStringLiteral("recon@") + book.code; });
  gl.Unload();
  f.window();
  QVERIFY(f.entry("mnuRecon1")->isEnabled());
  f.entry("mnuRecon1")->trigger();
  QCOMPARE(f.opened, QStringList{QStringLiteral("recon@GL")});

  for (const char* closer : {"mnuEnter_8", "mnuQuit", "close"}) {
    f.window();
    QVERIFY(gl.IsLoaded());
    f.entry(closer)->trigger();
    QVERIFY2(!gl.IsLoaded(), closer);
  }
  QVERIFY(f.prompts.messages().isEmpty());
}

// "&Open Book" needs a capital S in the rights; the four ENABLE_GL_*
// settings grey (never hide) their entries, read again at each load.
void TestGLWindow::rightsAndSettingsGreyEntries() {
  GLWindowFixture f;
  struct Case {
    const char* rights;
    bool openBook;
  } cases[] = {{"S", true}, {"AS", true}, {"s", false}, {"", false}};
  for (const Case& c : cases) {
    f.signIn(QString::fromLatin1(c.rights));
    f.window();
    QCOMPARE(f.entry("mnuGeneral_3")->isEnabled(), c.openBook);
    QVERIFY(f.entry("mnuGeneral_0")->isEnabled());
    forms::instance<frmGL>().Unload();
  }
  const char* const switched[][2] = {{"ENABLE_GL_ISREP2", "mnuISRep2"},
                                     {"ENABLE_GL_ISREP3", "mnuISRep3"},
                                     {"ENABLE_GL_ISREP4", "mnuISRep4"},
                                     {"ENABLE_GL_BS2", "mnuBS2"}};
  for (const auto& s : switched) f.setParameter(s[0], "Y");
  f.window();
  for (const auto& s : switched) QVERIFY2(f.entry(s[1])->isEnabled() && f.entry(s[1])->isVisible(), s[1]);
  forms::instance<frmGL>().Unload();
  for (const auto& s : switched) f.setParameter(s[0], "N");
  f.window();
  for (const auto& s : switched) QVERIFY2(!f.entry(s[1])->isEnabled() && f.entry(s[1])->isVisible(), s[1]);
  QVERIFY(f.entry("mnuISRep1")->isEnabled());
}

// Each entry that opens a dialog passes the option, sub-option and title
// of its row; the beginning-balance forms open by name.
void TestGLWindow::dialogEntriesPassTheirOptions() {
  GLWindowFixture f;
  f.signIn(QStringLiteral("S"));
  f.window();
  const char* const cases[][2] = {
      {"mnuEnter_0", "period 100/0"},       {"mnuBegBal0", "frmBegBalanceYear"},
      {"mnuBegBalPeriod", "frmBegBalancePeriod"}, {"mnuBegBal1", "year 21/0"},
      {"mnuBegBal2", "year 22/0"},          {"mnuBegBal3", "period 23/0"},
      {"mnuGL_0", "year 1/0"},              {"mnuGL_1", "year 1/1"},
      {"mnuTrialBalance1", "period 11/1 Trial Balance Report"},
      {"mnuReport5", "period 6/0 Acct Group Schedules"},
      {"mnuReport6", "range 7/0"},          {"mnuGeneral_0", "period 51/0"},
      {"mnuGeneral_3", "period 52/0"},      {"mnuYear_0", "year 23/0"},
  };
  for (const auto& c : cases) {
    f.opened.clear();
    f.entry(c[0])->trigger();
    QCOMPARE(f.opened, QStringList{QString::fromLatin1(c[1])});
  }
}

namespace {

// The report service on the shipped layouts (or on an empty folder).
struct StatementReportService {
  explicit StatementReportService(const QString& folder = QStringLiteral(ORV_REPORTS_DIR)) {
    ui::ReportContext c;
    c.applicationFolder = folder;
    c.client = QStringLiteral("TEST");
    ui::setReportContext(c);
  }
  ~StatementReportService() {
    ui::ReleaseCurrentReport();
    ui::setReportContext(ui::ReportContext());
  }
};

// What the viewer showed for an entry: its caption and the values by
// position ("" when no viewer showed).
struct ShownStatement {
  bool shown = false;
  QString caption;
  QStringList values;
  QStringList equity;  // the "EQUITY" sub-report's values, when it has them
  QString note;        // the line it prints above every page
};

// Fills `out` from the next viewer that shows.
void watchStatementViewer(ShownStatement& out) {
  test::whenViewerShown(
      [&out](QDialog& v) {
        out.caption = v.windowTitle();
        out.note = ui::CurrentReport()->note();
        for (int i = 0; i < ui::CurrentReport()->parameterCount(); ++i)
          out.values << ui::CurrentReport()->parameterValue(i).toString();
        if (const reports::Report* equity = ui::CurrentReport()->subreport(QStringLiteral("EQUITY")))
          for (int i = 0; i < equity->parameterCount(); ++i) out.equity << equity->parameterValue(i).toString();
      },
      &out.shown);
}

ShownStatement printEntry(GLWindowFixture& f, const char* entry) {
  ShownStatement out;
  watchStatementViewer(out);
  f.entry(entry)->trigger();
  QTest::qWait(20);
  return out;
}

}  // namespace

// The demo's prepared month prints each statement from its menu entry with
// the values of its row; the trial balance's heading names the month.
void TestGLWindow::statementsPrintForTheReportingMonth() {
  GLWindowFixture f;
  StatementReportService service;
  f.window();
  app::rptpdEnd = QStringLiteral("202602");
  app::sw_Compare = QStringLiteral("0");
  struct Case {
    const char* entry;
    const char* caption;
    int valueIndex;
    const char* value;
  } cases[] = {
      {"mnuBSOriginal", " Balance Sheet", 3, "202602"},
      {"mnuReport3", "Balance Sheet", 3, "As of January 2026"},
      {"mnuBS2", "Balance Sheet", 3, "1"},
      {"mnuISRep0", "Income Statement", 2, "FEB 28, 2026"},
      {"mnuISTORBA", "Statement of Income and Retained Earnings", 2, "FOR THE SECOND MONTH ENDED FEBRUARY, 2026"},
      {"mnuTrialBalance2", "Trial Balance", 2, "FEBRUARY 28, 2026"},
      {"mnuTBperBook", "Trial Balance", 3, "For the month ending February 28, 2026"},
  };
  for (const Case& c : cases) {
    const ShownStatement shown = printEntry(f, c.entry);
    QVERIFY2(shown.shown, c.entry);
    QCOMPARE(shown.caption, QString::fromLatin1(c.caption));
    QCOMPARE(shown.values.value(c.valueIndex), QString::fromLatin1(c.value));
  }
  QVERIFY2(f.prompts.messages().isEmpty(), qPrintable(f.prompts.messages().join(u'|')));

  // A cancelled range prints nothing and says nothing.
  bool cancelled = false;
  test::whenModal([&cancelled](QWidget* w) {
    cancelled = w->objectName() == QLatin1String("frmSelectRange");
    QTest::keyClick(w, Qt::Key_Escape);
  });
  QVERIFY(!printEntry(f, "mnuTrialBalance3").shown);
  QVERIFY(cancelled);
  QVERIFY(f.prompts.messages().isEmpty());
}

// The year 2025 changed since its year-end close: the statements of the
// demo's prepared month, in the next year, print the line that says so;
// once the close and the forwarding have run again, they print none.
void TestGLWindow::statementsTellAChangedYearEnd() {
  GLWindowFixture f;
  StatementReportService service;
  f.window();
  app::rptpdEnd = QStringLiteral("202602");
  app::sw_Compare = QStringLiteral("0");
  f.db.conn().Execute(QStringLiteral("INSERT INTO YearEndState (Year, Changed, ForwardDue) VALUES ('2025', 1, 0)"));
  const QString told = QStringLiteral(
      "The year-end steps were run before this change: run Year-End Closing of 2025 again.");
  for (const char* entry : {"mnuBSOriginal", "mnuISRep0", "mnuTrialBalance2"}) {
    const ShownStatement shown = printEntry(f, entry);
    QVERIFY2(shown.shown, entry);
    QCOMPARE(shown.note, told);
  }
  f.db.conn().Execute(QStringLiteral("UPDATE YearEndState SET Changed = 0"));
  const ShownStatement shown = printEntry(f, "mnuBSOriginal");
  QVERIFY(shown.shown);
  QCOMPARE(shown.note, QString());
  QVERIFY2(f.prompts.messages().isEmpty(), qPrintable(f.prompts.messages().join(u'|')));
}

// The landscape balance sheet prints the demo's share figures as the equity
// window keeps them (par value 100, 50,000 shares authorized), through the
// procedure's own sections, not ten thousand times over.
void TestGLWindow::balanceSheetSharesAsTheEquityWindowKeepsThem() {
  GLWindowFixture f;
  StatementReportService service;
  f.window();
  app::rptpdEnd = QStringLiteral("202602");
  const ShownStatement shown = printEntry(f, "mnuBS2");
  QVERIFY(shown.shown);
  QCOMPARE(shown.equity.mid(0, 10), (QStringList{"2", "2025", "2024", "100", "50,000", "25,000", "20,000", "6,000",
                                                 "5,000", "1,000"}));
  QVERIFY2(f.prompts.messages().isEmpty(), qPrintable(f.prompts.messages().join(u'|')));
}

// A reporting month that is no month is refused by every family before
// anything runs; a missing layout is reported; the window stays.
void TestGLWindow::badMonthsAndMissingFilesPrintNothing() {
  GLWindowFixture f;
  f.window();
  {
    StatementReportService service;
    for (const char* bad : {"", "2024", "202413"}) {
      for (const char* entry : {"mnuBSOriginal", "mnuISRep1", "mnuISRep4", "mnuTrialBalance2", "mnuTBperBook", "mnuNP_FP"}) {
        app::rptpdEnd = QString::fromLatin1(bad);
        const int before = int(f.prompts.messages().size());
        QVERIFY2(!printEntry(f, entry).shown, entry);
        QCOMPARE(int(f.prompts.messages().size()), before + 1);
        QVERIFY2(f.prompts.messages().last().contains(QStringLiteral("Period «%1» is not valid.").arg(QString::fromLatin1(bad))),
                 qPrintable(f.prompts.messages().last()));
      }
    }
  }
  QTemporaryDir empty;
  StatementReportService service(empty.path());
  app::rptpdEnd = QStringLiteral("202602");
  QVERIFY(!printEntry(f, "mnuReport3").shown);
  QVERIFY2(f.prompts.messages().last().contains(QStringLiteral("File not found")), qPrintable(f.prompts.messages().last()));
  QVERIFY(forms::instance<frmGL>().IsLoaded());
}

// The hidden hospital reports print through the same runner: a month with
// its PERIODS row heads the income report with its name, a month without
// one prints it unheaded and gives no cash payments report; the flux report
// takes the year typed.
void TestGLWindow::hiddenReportsPrint() {
  GLWindowFixture f;
  StatementReportService service;
  f.window();
  auto okOn = [](QWidget* w) { QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdOption(0)")), Qt::LeftButton); };
  auto print = [&](const char* entry) {
    ShownStatement out;
    test::whenModal(okOn);
    watchStatementViewer(out);
    ledger::statements::runStatement(*ledger::statements::statementReport(QString::fromLatin1(entry)));
    QTest::qWait(20);
    return out;
  };
  {
    runtime::FixedToday day(QDate(2026, 2, 10));
    const ShownStatement income = print("mnuIncomerep");
    QVERIFY(income.shown);
    QCOMPARE(income.caption, QStringLiteral("Monthly of Income Report"));
    QCOMPARE(income.values.mid(0, 2), (QStringList{"202602", "2"}));
    QCOMPARE(income.values.value(3), QStringLiteral("February 2026"));
    QVERIFY(print("mnuCashPayment").shown);
  }
  {
    runtime::FixedToday day(QDate(2099, 12, 10));
    const ShownStatement income = print("mnuIncomerepDet");
    QVERIFY(income.shown);
    QCOMPARE(income.values.value(3), QString());
    QVERIFY(!print("mnuCashPayment").shown);
    QTest::qWait(50);
  }
  const ShownStatement flux = print("mnuReport9");
  QVERIFY(flux.shown);
  QCOMPARE(flux.caption, QStringLiteral("Monthly Flux Report"));
  QCOMPARE(flux.values.value(2), runtime::today().toString(QStringLiteral("yyyy")));
  QVERIFY2(f.prompts.messages().isEmpty(), qPrintable(f.prompts.messages().join(u'|')));
}

ORV_TEST_CLASS(TestGLWindow)
#include "tst_glWindow.moc"
