#include <QtTest>
#include <QtWidgets>

#include "FormDriver.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "TestMain.h"
#include "app/FormOpeners.h"
#include "app/clsParameters.h"
#include "app/clsUserAccess.h"
#include "app/frmMain.h"
#include "app/module1.h"
#include "disbursements/vouchers/Register.h"
#include "disbursements/vouchers/frmCDB.h"
#include "platform/db/Procedures.h"

using namespace orv;

namespace {

struct CDBWindowFixture {
  test::TestDatabase db{test::TestDatabase::Demo};
  test::ScriptedPrompts prompts;
  test::ScriptedPrompts::Scope scope{prompts};
  QStringList opened;
  QStringList recorded;
  QStringList recordedActions;

  CDBWindowFixture() {
    db::setDBConnection(&db.conn());
    subsystems::register_disbursements_vouchers();
  }
  ~CDBWindowFixture() {
    forms::instance<disbursements::frmCDB>().Unload();
    forms::instance<app::frmMain>().Unload();
    for (const QString& name : recorded) app::unregisterFormOpener(name);
    for (const QString& name : recordedActions) ui::unregisterBookAction(name);
    db::setDBConnection(nullptr);
    app::UserAccess.reset();
  }
  void record(const QString& name) {
    recorded << name;
    app::registerFormOpener(name, [this, name](QWidget*) { opened << name; });
  }
  void recordAction(const QString& entry) {
    const QString name = disbursements::frmCDB::ActionName(entry);
    recordedActions << name;
    ui::registerBookAction(name, [this, name](const ui::BookContext& book, QWidget*) {
      opened << name + u'@' + book.code;
    });
  }
  void setParameter(const char* code, const char* value) {
    db.conn().Execute(QStringLiteral("DELETE FROM PARAMETERS WHERE Code = ?"), db::Params{QString::fromLatin1(code)});
    db.conn().Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue, Client) VALUES (?, ?, '')"),
                      db::Params{QString::fromLatin1(code), QString::fromLatin1(value)});
  }
  app::frmMain& main() {
    app::ResetGlobalVariables();
    app::Parameters().LoadParameters();
    app::UserCode = QStringLiteral("E0001");
    app::UserAccess = std::make_unique<app::clsUserAccess>();
    app::UserAccess->LoadSettings(app::UserCode);
    auto& m = forms::instance<app::frmMain>();
    m.Show();
    return m;
  }
  disbursements::frmCDB& book() {
    QTest::mouseClick(main().Button(QStringLiteral("cmdCDB")), Qt::LeftButton);
    return forms::instance<disbursements::frmCDB>();
  }
  QAction* entry(const char* name) {
    return forms::instance<disbursements::frmCDB>().control<QAction>(QString::fromLatin1(name));
  }
};

// Every setting the window's entries follow.
const char* const kCDBSwitches[] = {"ENABLEDEBITMEMO",          "ENABLETRANSACTIONPOSTING",    "ENABLEPFVOUCHER",
                                    "ENABLECHECKENDORSEMENT",   "ENABLECDBDETAILEDSUNDRY",     "ENABLEDAILYCHECKCLEARING",
                                    "ENABLEPFBANKREMITTANCEEXPORT", "ENABLECANCELLEDCHECKSREPORT", "ENABLEBIR2307"};
// The entries the switches show, and those that never show.
const char* const kSwitchedEntries[] = {
    "mnuSepDM",   "mnuDebitMemo", "mnuChk8",  "mnuPost",  "mnuUnpost", "mnuPFVoucher", "mnuCheckEndorsement",
    "mnurpt8", "mnuCDBSundrySummary", "mnuSep3", "mnuClearedCheckDate", "mnuBankRemittanceExport",
    "mnuCancelledChecks", "mnuBIR2307"};
const char* const kNeverShown[] = {
    "mnuPFSep", "mnuReportPFMonthly", "mnuReportPFQuarterly", "mnuPFSep2",
    "mnuReportPFCertificateMonth", "mnuReportPFCertificate", "mnurpt5", "mnuReportSummaryPostDatedChecks",
    "mnuWTax1", "mnuWTax2", "mnuWTax3", "mnuWTax4", "mnuWTax5", "mnuWTax6", "mnuWTax7", "mnuAnnual",
    "mnuAlphalistSuppliers", "mnuAlphalistDoctors", "mnuSep5", "mnuReportRepairMaintenance", "mnuWindow", "mnuHelp"};

}  // namespace

class TestCDBookWindow : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void opensOnceFromTheMainWindow();
  void settingsDecideTheEntries();
  void registeredActionsLightUp();
  void doctorsGuards_data();
  void doctorsGuards();
  void doctorCodes_data();
  void doctorCodes();
  void unpostAsksThePeriod();
  void remittanceNeedsItsProcedure();
};

// The CDB button opens the window inside the frame once, a second click
// brings it forward; F2 (and "prepare") opens the pending list; "close"
// unloads the window.
void TestCDBookWindow::opensOnceFromTheMainWindow() {
  CDBWindowFixture f;
  f.record(QStringLiteral("frmListCDB"));
  auto& m = f.main();
  QPushButton* cdb = m.Button(QStringLiteral("cmdCDB"));
  QVERIFY(cdb->isEnabled());
  QTest::mouseClick(cdb, Qt::LeftButton);
  QTest::mouseClick(cdb, Qt::LeftButton);
  int children = 0;
  for (QMdiSubWindow* sub : m.MdiArea()->subWindowList())
    if (sub->widget() && sub->widget()->objectName() == QLatin1String("frmCDB")) ++children;
  QCOMPARE(children, 1);
  auto& book = forms::instance<disbursements::frmCDB>();
  QCOMPARE(book.window()->windowTitle(), QStringLiteral("Cash Disbursement Book"));
  QCOMPARE(book.control<QLabel>(QStringLiteral("Label1"))->text(), QStringLiteral("Disbursements"));
  QCOMPARE(book.book().code, QStringLiteral("CD"));
  QCOMPARE(book.book().table, QStringLiteral("CDB"));
  QCOMPARE(f.entry("mnuChkPrepare")->text(), QStringLiteral("&Write disbursement voucher"));
  QCOMPARE(f.entry("mnuChkPrepare")->shortcut(), QKeySequence(Qt::Key_F2));
  QCOMPARE(book.control<QAction>(QStringLiteral("mnuExit"))->text(), QStringLiteral("E&xit   "));

  auto* sub = qobject_cast<QMdiSubWindow*>(book.window()->parentWidget());
  m.MdiArea()->setActiveSubWindow(sub);
  sub->setFocus();
  QTRY_VERIFY(QApplication::focusWidget() == sub || sub->isAncestorOf(QApplication::focusWidget()));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
  f.entry("prepare")->trigger();
  QCOMPARE(f.opened, (QStringList{"frmListCDB", "frmListCDB"}));
  f.entry("close")->trigger();
  QVERIFY(!book.IsLoaded());
  ORV_VERIFY_PROMPTS(f.prompts);
}

// With every switch off the switched entries are absent, with every one on
// they show; the never-shown entries stay hidden either way. "Form 2307
// (Monthly by Suppliers)" follows the setting as it stood before the
// window's own reload.
void TestCDBookWindow::settingsDecideTheEntries() {
  for (const bool on : {false, true}) {
    CDBWindowFixture f;
    for (const char* s : kCDBSwitches) f.setParameter(s, on ? "Y" : "N");
    f.book();
    for (const char* name : kSwitchedEntries)
      QVERIFY2(f.entry(name)->isVisible() == on, name);
    for (const char* name : kNeverShown) QVERIFY2(!f.entry(name)->isVisible(), name);
  }
  CDBWindowFixture f;
  f.setParameter("ENABLEBIR2307", "N");
  auto& book = f.book();
  book.Unload();
  f.setParameter("ENABLEBIR2307", "Y");
  f.setParameter("ENABLETRANSACTIONPOSTING", "Y");
  app::openForm(QStringLiteral("frmCDB"), nullptr);
  QVERIFY(!f.entry("mnuBIR2307")->isVisible());  // read before the reload
  QVERIFY(f.entry("mnuPost")->isVisible());
  book.Unload();
  app::openForm(QStringLiteral("frmCDB"), nullptr);
  QVERIFY(f.entry("mnuBIR2307")->isVisible());
}

// An entry of another part of the program is greyed until its action or
// form is registered, then runs it on the CD book; the toolbar's "post"
// runs the closing of the month, as "Close Period" does, and its tip says so.
void TestCDBookWindow::registeredActionsLightUp() {
  CDBWindowFixture f;
  f.setParameter("ENABLEDEBITMEMO", "Y");
  for (const char* name : {"frmCDB.mnuChkReceive", "frmCDB.mnuChk9"})
    if (ui::hasBookAction(QString::fromLatin1(name))) QSKIP("another part registers these entries in this program");
  f.book();
  for (const char* name : {"mnuChkReceive", "mnuChk9", "post", "mnuDebitMemo"})
    QVERIFY2(!f.entry(name)->isEnabled(), name);
  QVERIFY(f.entry("mnuPost")->isEnabled());  // this window's own
  forms::instance<disbursements::frmCDB>().Unload();
  f.recordAction(QStringLiteral("mnuChkReceive"));
  f.recordAction(QStringLiteral("mnuChk9"));
  f.record(QStringLiteral("frmDebitMemo"));
  f.book();
  for (const char* name : {"mnuChkReceive", "mnuChk9", "post", "mnuDebitMemo"}) QVERIFY2(f.entry(name)->isEnabled(), name);
  f.entry("mnuChkReceive")->trigger();
  f.entry("post")->trigger();
  f.entry("mnuDebitMemo")->trigger();
  QCOMPARE(f.opened, (QStringList{"frmCDB.mnuChkReceive@CD", "frmCDB.mnuChk9@CD", "frmDebitMemo"}));
  QCOMPARE(f.entry("post")->toolTip(), QStringLiteral("Close Period"));
}

void TestCDBookWindow::doctorsGuards_data() {
  QTest::addColumn<QString>("entry");
  QTest::addColumn<bool>("revenueMD");
  QTest::addColumn<QString>("houseCase");  // "": off; else the code ("-" for none)
  QTest::addColumn<QString>("readersFeeCode");
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("opened");
  const QString payments = QStringLiteral("Please asssign account code for professional fee payments first.");
  const QString house = QStringLiteral("Please asssign account code for professional fee house case first.");
  const QString readers = QStringLiteral("Please set the readers fee accounts payable code in 'Program Settings'.");
  QTest::newRow("PF: no MD row, house case set") << "mnuPFV1" << false << "HC1" << "" << payments << "";
  QTest::newRow("PF: house case without a code") << "mnuPFV1" << true << "-" << "" << house << "";
  QTest::newRow("PF: house case off") << "mnuPFV1" << true << "" << "" << "" << "frmPFVDetail";
  QTest::newRow("PF: house case with its code") << "mnuPFV1" << true << "HC1" << "" << "" << "frmPFVDetail";
  QTest::newRow("RF: no payable code") << "mnuRFV" << false << "" << "" << readers << "";
  QTest::newRow("RF: payable code set") << "mnuRFV" << false << "" << "2050" << "" << "frmRFVDetail";
}

// The professional-fee upload needs the cash account of the revenue code
// "MD" (its own row), then the house-case code when house cases are on;
// the readers'-fee upload its payable code. A refusal opens nothing.
void TestCDBookWindow::doctorsGuards() {
  QFETCH(QString, entry);
  QFETCH(bool, revenueMD);
  QFETCH(QString, houseCase);
  QFETCH(QString, readersFeeCode);
  QFETCH(QString, message);
  QFETCH(QString, opened);
  CDBWindowFixture f;
  f.setParameter("ENABLEPFVOUCHER", "Y");
  f.setParameter("ENABLEPFHOUSECASE", houseCase.isEmpty() ? "N" : "Y");
  f.setParameter("PFHOUSECASECODE", houseCase == QLatin1String("-") ? "" : qPrintable(houseCase));
  f.setParameter("ReadersFeeAPCode", qPrintable(readersFeeCode));
  // An item row of MD never stands for the code's own row (the demo's own
  // MD rows set aside).
  f.db.conn().Execute(QStringLiteral("DELETE FROM RevenueCode WHERE RevenueID = 'MD'"));
  f.db.conn().Execute(QStringLiteral("INSERT INTO RevenueCode (RevenueID, ItemID, CashAcct) VALUES ('MD', 'X1', '1011')"));
  if (revenueMD)
    f.db.conn().Execute(QStringLiteral("INSERT INTO RevenueCode (RevenueID, ItemID, CashAcct) VALUES ('MD', '', '1011')"));
  f.record(QStringLiteral("frmPFVDetail"));
  f.record(QStringLiteral("frmRFVDetail"));
  f.book();
  QVERIFY(f.entry(qPrintable(entry))->isEnabled());
  if (!message.isEmpty()) f.prompts.answer(forms::vbOK);
  f.entry(qPrintable(entry))->trigger();
  QCOMPARE(f.prompts.messages(), message.isEmpty() ? QStringList() : QStringList{message});
  QCOMPARE(f.opened, opened.isEmpty() ? QStringList() : QStringList{opened});
  ORV_VERIFY_PROMPTS(f.prompts);
}

void TestCDBookWindow::doctorCodes_data() {
  QTest::addColumn<QString>("payable");
  QTest::addColumn<QString>("withholding");
  QTest::addColumn<QString>("message");
  QTest::newRow("neither") << "" << "" << "Please set the account for doctors' payable under Program Settings.";
  QTest::newRow("no withholding")
      << "2040" << "" << "Please set the account for doctors' withholding Tax under Program Settings.";
  QTest::newRow("both") << "2040" << "2031" << "";
}

// The hidden PF data entry checks the doctors' payable account first, then
// the withholding one.
void TestCDBookWindow::doctorCodes() {
  QFETCH(QString, payable);
  QFETCH(QString, withholding);
  QFETCH(QString, message);
  CDBWindowFixture f;
  f.setParameter("DRPAYABLECODE", qPrintable(payable));
  f.setParameter("DRWTAXCODE", qPrintable(withholding));
  // The hospital's withholding account stands in for an empty one, and
  // revenue code "MD"'s cash account for an empty payable (set aside here).
  f.db.conn().Execute(QStringLiteral("UPDATE SYS SET WTax = ''"));
  f.db.conn().Execute(QStringLiteral("DELETE FROM RevenueCode WHERE RevenueID = 'MD'"));
  app::Parameters().LoadParameters();
  if (!message.isEmpty()) f.prompts.answer(forms::vbOK);
  QCOMPARE(disbursements::frmCDB::ValidateDoctorCodes(), message.isEmpty());
  QCOMPARE(f.prompts.messages(), message.isEmpty() ? QStringList() : QStringList{message});
  ORV_VERIFY_PROMPTS(f.prompts);
}

// "Unpost checks" asks the month: a cancelled dialog does nothing, a month
// whose disbursement book is closed is refused before the checklist opens,
// an open one opens the checklist on that month.
void TestCDBookWindow::unpostAsksThePeriod() {
  CDBWindowFixture f;
  f.setParameter("ENABLETRANSACTIONPOSTING", "Y");
  f.db.conn().Execute(QStringLiteral("INSERT INTO GL (Period, BatchType, SeqNo, Code, Description, Debit, Credit) "
                                     "VALUES ('202401', 'CD', 0, '', 'MONTH CLOSED', 0, 0)"));
  f.book();
  auto choose = [](const QDate& month, bool ok) {
    test::whenModal([month, ok](QWidget* w) {
      w->findChild<QDateEdit*>(QStringLiteral("dtpReportDate"))->setDate(month);
      QTest::mouseClick(w->findChild<QPushButton*>(ok ? QStringLiteral("cmdOption(0)") : QStringLiteral("cmdOption(1)")),
                        Qt::LeftButton);
    });
  };
  choose(QDate(2024, 1, 15), false);
  f.entry("mnuUnpost")->trigger();
  QVERIFY(f.prompts.seen().isEmpty());

  f.prompts.answer(forms::vbOK);
  choose(QDate(2024, 1, 15), true);
  f.entry("mnuUnpost")->trigger();
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Book is already closed.")});

  QString checklist;
  choose(QDate(2024, 2, 15), true);
  QTimer::singleShot(0, [&] {
    test::whenModal([&](QWidget* w) {
      checklist = w->objectName() + u'|' + w->findChild<QPushButton*>(QStringLiteral("cmdPost"))->text();
      w->close();
    });
  });
  f.entry("mnuUnpost")->trigger();
  QCOMPARE(checklist, QStringLiteral("frmChecklistCDB|Un&post"));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// The bank remittance export has nothing to run until the hospital's
// procedure is there.
void TestCDBookWindow::remittanceNeedsItsProcedure() {
  if (db::ProcedureRegistry::find(QStringLiteral("sp_PFBankRemittanceExport")))
    QSKIP("the procedure is registered in this program");
  CDBWindowFixture f;
  f.setParameter("ENABLEPFBANKREMITTANCEEXPORT", "Y");
  f.book();
  QVERIFY(f.entry("mnuBankRemittanceExport")->isVisible());
  QVERIFY(!f.entry("mnuBankRemittanceExport")->isEnabled());
  db::ProcedureRegistry::add(QStringLiteral("sp_PFBankRemittanceExport"),
                             [](db::Connection&, const QVariantList&) { return db::Recordset(); });
  forms::instance<disbursements::frmCDB>().Unload();
  f.book();
  QVERIFY(f.entry("mnuBankRemittanceExport")->isEnabled());
}

ORV_TEST_CLASS(TestCDBookWindow)
#include "tst_cdBookWindow.moc"
