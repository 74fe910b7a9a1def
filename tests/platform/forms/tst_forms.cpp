/*
 * Tests the handler wrapper that turns exceptions into message boxes, together with modal and
 * modeless forms, the Save As box, the busy cursor, the progress window and text casing. A test
 * queues the answers to the prompts it expects, runs the code, then checks the text, title and
 * icon that were asked for. Modal windows block their caller, so the action that clicks or closes
 * one is registered before the window is shown. The start-up flag, the database connection and the
 * lock waiter outlive a single test, so they have to be put back before the next one runs.
 */
#include <QApplication>
#include <QCursor>
#include <QProgressDialog>
#include <QDialog>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>
#include <stdexcept>

#include "FormDriver.h"
#include "ModalWatch.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "TestMain.h"
#include "platform/forms/Busy.h"
#include "platform/forms/Form.h"
#include "platform/forms/Text.h"

using namespace orv;
using namespace orv::forms;
using orv::test::ScriptedPrompts;

namespace {

// A small dialog: a name field kept between showings, and OK.
class frmSample : public Form {
 public:
  explicit frmSample(const QString& name = QStringLiteral("frmSample")) : Form(name) {}
  QString KeptName;  // a field of the form, kept between showings
  std::function<void()> okAction;  // what OK does instead, when set
  // Form_Load raises loads before failLoad can throw, so loads counts attempts, including failed
  // ones.
  int loads = 0, unloads = 0;
  bool refuseClose = false;
  bool failLoad = false;

 protected:
  // The widgets made here last for one showing only. Other code finds them again by object name
  // and must not keep pointers to them after the form is unloaded.
  void buildControls(QWidget* w) override {
    auto* layout = new QVBoxLayout(w);
    auto* txt = new QLineEdit(w);
    txt->setObjectName(QStringLiteral("txtName"));
    auto* ok = new QPushButton(QStringLiteral("OK"), w);
    ok->setObjectName(QStringLiteral("cmdOK"));
    layout->addWidget(txt);
    layout->addWidget(ok);
    on(ok, &QPushButton::clicked, QStringLiteral("cmdOK_Click"), [this] {
      // With okAction set, the name is not kept and the dialog is not accepted: the form stays
      // open unless the action, or an error in it, closes it.
      if (okAction) return okAction();
      KeptName = control<QLineEdit>(QStringLiteral("txtName"))->text();
      // Accepting is what ends ShowModal with QDialog::Accepted. The cast relies on the form's
      // window being a QDialog.
      static_cast<QDialog*>(window())->accept();
    });
  }
  // Copying KeptName into the newly built field is how a name typed in one showing appears in the
  // next. The throw comes first, so a failed load leaves the field untouched.
  void Form_Load() override {
    ++loads;
    if (failLoad) throw AppError(errNotFound, QStringLiteral("x"), QStringLiteral("Cannot load"));
    control<QLineEdit>(QStringLiteral("txtName"))->setText(KeptName);
  }
  void Form_QueryUnload(bool& cancel) override { cancel = refuseClose; }
  void Form_Unload() override { ++unloads; }
};

}  // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// test of the same name, which then runs once for each row, and cleanup runs after each of these
// runs.
class FormsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  // A failed check returns from its test at once, so the resets are here, where they happen
  // whether the test passed or not. A start-up flag left set would make the next handler error end
  // the program instead of just showing its box.
  void cleanup() {
    setStartingUp(false);
    db::setDBConnection(nullptr);
  }

  // The box's exact text for each kind of failure; the handler is abandoned
  // and the program goes on.
  void handlerErrorsShowTheApplicationErrorBox_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("description");
    // This description already carries a location, as an error passed on by a lower procedure
    // does. The handler must keep it and add its own location on a further line, not replace it.
    QTest::newRow("AppError") << 0 << QStringLiteral("Vendor not found.\r\nin Orvanta.clsVendor.Load at line 12");
    QTest::newRow("std::exception") << 1 << QStringLiteral("bad thing");
    QTest::newRow("anything else") << 2 << QStringLiteral("Unknown error");
  }
  void handlerErrorsShowTheApplicationErrorBox() {
    QFETCH(int, kind);
    QFETCH(QString, description);
    ScriptedPrompts p;
    ScriptedPrompts::Scope scope(p);
    p.answer(vbOK);
    bool after = false;
    // The box names the line on which RunHandler is called. This statement must stay directly
    // above that call, or the expected number is wrong.
    const int line = __LINE__ + 1;
    const bool ok = RunHandler(QStringLiteral("frmAP"), QStringLiteral("cmdSave_Click"), [&] {
      if (kind == 0) throw AppError(kRethrowNumber, QStringLiteral("Orvanta.clsVendor.Load"), description);
      if (kind == 1) throw std::runtime_error("bad thing");
      // An int is not derived from std::exception, so no message can be read from it and the box
      // has to fall back on "Unknown error".
      throw 42;
      after = true;
    });
    QVERIFY(!ok);
    QVERIFY(!after);
    ORV_VERIFY_PROMPTS(p);
    QCOMPARE(p.last().text,
             description + QStringLiteral("\r\nin Orvanta.frmAP.cmdSave_Click at line ") + QString::number(line));
    QCOMPARE(p.last().title, QStringLiteral("Application Error"));
    QCOMPARE(p.last().icon(), int(vbExclamation));
    QCOMPARE(p.last().buttons(), int(vbOKOnly));
  }

  // The Save As box opens in the user's documents folder unless the
  // program proposes a whole path; with no documents folder, in the home
  // folder, proposing no name: Enter in the real box then writes nothing
  // (it took the missing folder's name for the file).
  void saveAsOpensInTheDocumentsFolder() {
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    // The guard restores the environment even when a check fails and leaves the test early. A
    // variable that was not set is told apart from an empty one by isNull, so it is unset again
    // and not left behind as an empty value.
    const auto restore = qScopeGuard([&] {
      qputenv("HOME", oldHome);
      if (oldConfig.isNull()) qunsetenv("XDG_CONFIG_HOME");
      else qputenv("XDG_CONFIG_HOME", oldConfig);
    });
    qputenv("HOME", QFile::encodeName(home.path()));
    // On Linux, Qt looks up the documents folder in user-dirs.dirs under the configuration folder.
    // With this variable unset it looks in the temporary home, finds no such file and falls back
    // to Documents there, whatever the user's own settings are.
    qunsetenv("XDG_CONFIG_HOME");
    const QString documents = home.filePath(QStringLiteral("Documents"));
    // Proposed, whether the folder is there, offered.
    const QList<std::tuple<QString, bool, QString>> cases{
        {QString(), false, home.path()},
        {QStringLiteral("Aging.csv"), false, home.filePath(QStringLiteral("Aging.csv"))},
        {QString(), true, documents},
        {QStringLiteral("Aging.csv"), true, QDir(documents).filePath(QStringLiteral("Aging.csv"))},
        {QDir::temp().filePath(QStringLiteral("VAT.DAT")), false, QDir::temp().filePath(QStringLiteral("VAT.DAT"))}};
    for (const auto& [proposed, folder, offered] : cases) {
      // The folder is made or removed for each row, so a row does not depend on what the one
      // before it left on the disk.
      if (folder) QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Documents")));
      else QDir(documents).removeRecursively();
      ScriptedPrompts p;
      ScriptedPrompts::Scope scope(p);
      // An empty answer plays a cancelled box, so SaveAsBox must return an empty string. The check
      // that matters is the next one, on the path the box was opened with.
      p.saveAs(QString());
      QCOMPARE(SaveAsBox(QStringLiteral("Save File"), proposed, QString()), QString());
      QCOMPARE(p.last().defaultValue, offered);
    }
    // The real box, no documents folder: Enter, then Cancel.
    QDir(documents).removeRecursively();
    QString shownFolder, shownName;
    bool stillOpen = false;
    // The scripted prompts went out of scope with the loop, so SaveAsBox now opens a real
    // QFileDialog and blocks. The watcher has to be set up before that call, as nothing after it
    // runs until the box closes.
    test::watchModal([](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; },
                     [&](QWidget* w) {
                       auto* box = qobject_cast<QFileDialog*>(w);
                       // fileNameEdit is the object name Qt gives the name field in its own file
                       // dialog. If no such field is found, the text "(no name box)" makes the
                       // later comparison fail with a readable reason.
                       auto* name = box->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                       shownFolder = box->directory().absolutePath();
                       shownName = name ? name->text() : QStringLiteral("(no name box)");
                       if (name) QTest::keyClick(name, Qt::Key_Return);
                       stillOpen = box->isVisible();
                       // Enter on an empty name should leave the box open. It is then rejected
                       // here, since SaveAsBox would otherwise never return.
                       if (stillOpen) box->reject();
                     });
    const QString chosen = SaveAsBox(QStringLiteral("Save File"), QString(), QStringLiteral("Excel (*.xlsx)"));
    QCOMPARE(shownFolder, QDir(home.path()).absolutePath());
    QCOMPARE(shownName, QString());
    QVERIFY(stillOpen);
    QCOMPARE(chosen, QString());
    QCOMPARE(QDir(home.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
  }

  void handlerErrorRollsBackItsTransaction() {
    test::TestDatabase d(test::TestDatabase::Schema);
    db::setDBConnection(&d.conn());
    ScriptedPrompts p;
    ScriptedPrompts::Scope scope(p);
    p.answer(vbOK);
    d->BeginTrans();  // the caller's own work stays open
    RunHandler(QStringLiteral("frmAP"), QStringLiteral("cmdSave_Click"), [&] {
      d->BeginTrans();
      d->Execute(QStringLiteral("INSERT INTO PERIODS (Period, PD_Start, PD_END) VALUES (?, ?, ?)"),
                 {QStringLiteral("202601"), QDate(2026, 1, 1), QDate(2026, 1, 31)});
      // Level 1 is the caller's, and levels 2 and 3 are opened inside the handler. After the error
      // the level must be back at 1: both inner levels are undone, the inserted row is gone and
      // the caller's transaction is still open.
      d->BeginTrans();
      throw AppError(errNotFound, QStringLiteral("x"), QStringLiteral("failed"));
    });
    QCOMPARE(d->TransactionLevel(), 1);
    QCOMPARE(d->Scalar(QStringLiteral("SELECT count(*) FROM PERIODS")).toInt(), 0);
    // The level the test opened itself is closed by the test, as the handler must not have touched
    // it.
    d->RollbackTrans();
    ORV_VERIFY_PROMPTS(p);
  }

  // A refusal, a lost connection or a lock conflict met inside the
  // handler's transaction,
  // however deep and through however many located procedures, is a plain
  // message: no "Application Error" title, no location; the transaction is
  // undone.
  void handlerRefusalIsAPlainMessage_data() {
    QTest::addColumn<long>("number");
    // The conversion to long makes each value fit the column's declared type, which Qt Test
    // requires of a row and of QFETCH.
    QTest::newRow("refused") << long(errRefused);
    QTest::newRow("in use") << long(errInUse);
    QTest::newRow("not on file") << long(errNotOnFile);
    QTest::newRow("connection lost") << long(errConnectionLost);
    QTest::newRow("lock conflict") << long(errLockConflict);
    QTest::newRow("database file") << long(errDatabaseFile);
  }
  void handlerRefusalIsAPlainMessage() {
    QFETCH(long, number);
    test::TestDatabase d(test::TestDatabase::Schema);
    db::setDBConnection(&d.conn());
    ScriptedPrompts p;
    ScriptedPrompts::Scope scope(p);
    p.answer(vbOK);
    const QString text = QStringLiteral("The AP book is closed for January 2026 (202601).");
    const bool ok = RunHandler(QStringLiteral("frmAPVEntry"), QStringLiteral("Save_Routine"), [&] {
      d->BeginTrans();
      d->Execute(QStringLiteral("INSERT INTO PERIODS (Period, PD_Start, PD_END) VALUES (?, ?, ?)"),
                 {QStringLiteral("202601"), QDate(2026, 1, 1), QDate(2026, 1, 31)});
      try {
        throw AppError(number, QStringLiteral("Orvanta.database.sp_Insert_APDT"), text);
      }
      // The macro supplies the catch clause for the try above and passes the error on with a
      // location, as a nested procedure would. The checks below show that neither this location
      // nor the handler's own reaches the text for these error numbers.
      ORV_CATCH_RETHROW("modStatements", "Execute")
    });
    QVERIFY(!ok);
    // No transaction was open before the handler, so undoing its work brings the level back to 0.
    QCOMPARE(d->TransactionLevel(), 0);
    QCOMPARE(d->Scalar(QStringLiteral("SELECT count(*) FROM PERIODS")).toInt(), 0);
    ORV_VERIFY_PROMPTS(p);
    QCOMPARE(p.messages(), QStringList{text});
    QCOMPARE(p.last().title, QStringLiteral("Orvanta"));  // no title of its own
    QCOMPARE(p.last().icon(), int(vbExclamation));
    db::setDBConnection(nullptr);
  }

  // A save that waits for the write lock another program holds on the
  // database shows, after a moment, that it waits and for whom; Cancel stops
  // the wait: nothing is saved, the clerk reads what to do, and the same
  // save goes through once the other program lets go.
  void lockWaitIsShownAndCanBeCancelled() {
    if (test::engine() != db::Engine::SQLite) QSKIP("another program's lock on an SQLite file");
    test::TestDatabase d(test::TestDatabase::Schema);
    db::setDBConnection(&d.conn());
    auto other = d.openAnother();
    // The insert is left uncommitted, so this second connection keeps SQLite's write lock until
    // RollbackTrans further down.
    other->BeginTrans();
    other->Execute(QStringLiteral("INSERT INTO PERIODS (Period, PD_Start, PD_END) VALUES (?, ?, ?)"),
                   {QStringLiteral("209901"), QDate(2099, 1, 1), QDate(2099, 1, 31)});
    tellDatabaseLockWaits();
    // The waiter stays installed until it is taken out, so the guard removes it even if a check
    // fails halfway.
    const auto noWaits = qScopeGuard([] { db::setLockWaiter(nullptr); });
    QString shown;
    // save() does not return while it waits for the lock, so the Cancel click has to come from a
    // timer. It looks for the wait's window every 20 ms, and it can fire only because events are
    // still processed during the wait.
    QTimer cancel;
    cancel.setInterval(20);
    connect(&cancel, &QTimer::timeout, [&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QProgressDialog*>(w);
            dialog && dialog->isVisible() && shown.isEmpty() && w->objectName() == QLatin1String("frmLockWait")) {
          // The seconds waited so far, whatever they are by now.
          shown = QString(dialog->windowTitle() + u'|' + dialog->labelText())
                      .replace(QRegularExpression(QStringLiteral("\\d+ of 120")), QStringLiteral("N of 120"));
          test::click(dialog->findChild<QPushButton*>());
        }
    });
    cancel.start();
    ScriptedPrompts p;
    ScriptedPrompts::Scope scope(p);
    p.answer(vbOK);
    // One lambda is used for both attempts, so the second differs from the first only in that the
    // lock has been released.
    const auto save = [&] {
      return RunHandler(QStringLiteral("frmAPVEntry"), QStringLiteral("Save_Routine"), [&] {
        db::Transaction tx(d.conn());
        d->Execute(QStringLiteral("INSERT INTO PERIODS (Period, PD_Start, PD_END) VALUES (?, ?, ?)"),
                   {QStringLiteral("202601"), QDate(2026, 1, 1), QDate(2026, 1, 31)});
        tx.commit();
      });
    };
    QVERIFY(!save());
    cancel.stop();
    ORV_VERIFY_PROMPTS(p);
    const QString file = d.info().file;
    QCOMPARE(shown, QStringLiteral("Waiting for the Database|Another program has the database %1 open for writing.\n"
                                   "Waiting for it to finish: N of 120 seconds. Cancel stops waiting; nothing is saved "
                                   "then.")
                        .arg(file));
    QCOMPARE(p.messages(), QStringList{QStringLiteral("Another program has the database %1 open for writing: nothing "
                                                      "was saved. Close it and save again.")
                                           .arg(file)});
    for (QWidget* w : QApplication::topLevelWidgets())
      QVERIFY2(!(qobject_cast<QProgressDialog*>(w) && w->isVisible()), "the wait's window stays");
    other->RollbackTrans();
    // Both inserts must be gone: the other connection's was rolled back and the cancelled save
    // wrote nothing. The repeated save then brings the count to exactly 1.
    QCOMPARE(d->Scalar(QStringLiteral("SELECT count(*) FROM PERIODS")).toInt(), 0);
    QVERIFY(save());
    QCOMPARE(d->Scalar(QStringLiteral("SELECT count(*) FROM PERIODS")).toInt(), 1);
  }

  void handlerErrorWhileStartingUpEndsTheProgram() {
    ScriptedPrompts p;
    ScriptedPrompts::Scope scope(p);
    p.answer(vbOK);
    setStartingUp(true);
    bool ended = false;
    try {
      RunHandler(QStringLiteral("frmMain"), QStringLiteral("MDIForm_Load"),
                 [] { throw AppError(errNotFound, QStringLiteral("x"), QStringLiteral("No settings")); });
    } catch (const ProgramEnd& e) {
      // ProgramEnd leaves RunHandler as an exception here because no modal loop is running. Its
      // code must be 1, so ended stays false for a different code as well as for no exception.
      ended = e.code == 1;
    }
    QVERIFY(ended);
    ORV_VERIFY_PROMPTS(p);
    QVERIFY(p.last().text.startsWith(QStringLiteral("No settings\r\nin Orvanta.frmMain.MDIForm_Load at line ")));
  }

  // While the program starts, an error in a handler of a modal form (the
  // sign-in, or a form it opened) shows the box, closes the modal forms and
  // ends the program once their loops have returned: nothing is thrown
  // through Qt's event loop.
  void handlerErrorInAModalFormWhileStartingUpEndsAfterItCloses() {
    // Qt prints a warning that mentions an exception when one is thrown out of an event handler.
    // Turning that warning into a failure catches an error that travels through the event loop
    // even if the end result looks right.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("exception")));
    ScriptedPrompts p;
    ScriptedPrompts::Scope scope(p);
    p.answer(vbOK);
    frmSample signIn(QStringLiteral("frmSignIn")), inner(QStringLiteral("frmFirstStart"));
    bool innerReturned = false;
    inner.okAction = [] { throw AppError(errNotFound, QStringLiteral("x"), QStringLiteral("no such table")); };
    signIn.okAction = [&] {
      // Registered from inside the sign-in's own click, just before the inner form blocks. The
      // click then finds the inner form as the active modal window, which puts two modal loops on
      // the stack when the error is thrown.
      test::whenModal([](QWidget* w) { test::click(test::find<QPushButton>(w, QStringLiteral("cmdOK"))); });
      inner.ShowModal();
      innerReturned = true;
    };
    test::whenModal([](QWidget* w) { test::click(test::find<QPushButton>(w, QStringLiteral("cmdOK"))); });
    setStartingUp(true);
    int code = 0;
    try {
      signIn.ShowModal();
    } catch (const ProgramEnd& e) {
      code = e.code;
    }
    QCOMPARE(code, 1);
    // The flag is set just after inner.ShowModal(), so false shows that the call did not return
    // normally and the rest of the sign-in's handler was abandoned.
    QVERIFY(!innerReturned);
    QVERIFY(!signIn.IsLoaded());
    QVERIFY(!inner.IsLoaded());
    QVERIFY(!QApplication::activeModalWidget());
    ORV_VERIFY_PROMPTS(p);
    // The error passes two nested handlers, but the user must read it only once.
    QCOMPARE(p.seen().size(), 1);
    // The location joins the name given to the form, not its class name, with the procedure name
    // passed to on() in buildControls.
    QVERIFY(p.last().text.startsWith(QStringLiteral("no such table\r\nin Orvanta.frmFirstStart.cmdOK_Click at line ")));

    // The next start is not ended by what is left of this one.
    setStartingUp(false);
    test::whenModal([](QWidget* w) { w->close(); });
    QCOMPARE(signIn.ShowModal(), int(QDialog::Rejected));
  }

  // Fields stay, controls are new at each showing; the close box cancels.
  void formKeepsItsFieldsButBuildsItsControlsAnew() {
    frmSample f;
    test::whenModal([](QWidget* w) {
      test::typeInto(test::find(w, QStringLiteral("txtName")), QStringLiteral("Ana"));
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdOK")));
    });
    QCOMPARE(f.ShowModal(), int(QDialog::Accepted));
    QCOMPARE(f.KeptName, QStringLiteral("Ana"));
    // Accepting the dialog is enough to unload the form; the caller does not call Unload after
    // ShowModal.
    QVERIFY(!f.IsLoaded());
    QCOMPARE(f.unloads, 1);

    QWidget* firstField = nullptr;
    f.Show();
    QVERIFY(f.IsLoaded());
    firstField = f.control(QStringLiteral("txtName"));
    QCOMPARE(f.control<QLineEdit>(QStringLiteral("txtName"))->text(), QStringLiteral("Ana"));
    f.Show();  // already shown: the same window comes forward
    // The same pointer shows that the second Show built no new controls, and so did not overwrite
    // what a user might have typed.
    QCOMPARE(f.control(QStringLiteral("txtName")), firstField);
    f.Unload();
    QVERIFY(!f.IsLoaded());
    // The modal showing was the first load and the first Show the second. The repeated Show adds
    // none, so both counters stand at 2 after Unload.
    QCOMPARE(f.loads, 2);
    QCOMPARE(f.unloads, 2);

    test::whenModal([](QWidget* w) { w->close(); });
    QCOMPARE(f.ShowModal(), int(QDialog::Rejected));
    // Only OK copies the field into KeptName, so closing the window leaves the name from the first
    // showing.
    QCOMPARE(f.KeptName, QStringLiteral("Ana"));
  }

  void queryUnloadCanKeepTheWindowOpen() {
    frmSample f;
    f.refuseClose = true;
    f.Show();
    // QWidget::close returns false when the close event is refused, which is how the answer of
    // Form_QueryUnload shows from outside.
    QVERIFY(!f.window()->close());
    QVERIFY(f.IsLoaded());
    f.refuseClose = false;
    f.Unload();
    QVERIFY(!f.IsLoaded());
  }

  void failingLoadShowsTheErrorAndNoWindow() {
    ScriptedPrompts p;
    ScriptedPrompts::Scope scope(p);
    p.answer(vbOK);
    frmSample f;
    f.failLoad = true;
    // A failed load is reported like a cancelled dialog, so a caller that tests for Accepted does
    // nothing further. The exception itself does not reach the caller.
    QCOMPARE(f.ShowModal(), int(QDialog::Rejected));
    QVERIFY(!f.IsLoaded());
    ORV_VERIFY_PROMPTS(p);
    QVERIFY(p.last().text.startsWith(QStringLiteral("Cannot load\r\nin Orvanta.frmSample.Form_Load at line ")));
  }

  void singleInstanceIsTheSameObject() { QCOMPARE(&instance<frmSample>(), &instance<frmSample>()); }

  // Qt keeps override cursors on a stack, and overrideCursor returns null when that stack is
  // empty. Leaving the inner scope must still leave a cursor set, and leaving the outer one must
  // leave none, or the wait cursor would stay for good.
  void hourglassNestsAndRestores() {
    QVERIFY(!QApplication::overrideCursor());
    {
      Hourglass outer;
      {
        Hourglass inner;
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
      }
      QVERIFY(QApplication::overrideCursor());
    }
    QVERIFY(!QApplication::overrideCursor());
  }

  void progressFollowsTheWorkAndCanBeCancelled() {
    Progress p(QStringLiteral("Posting"), QStringLiteral("Posting vouchers…"), 3, true);
    // Two steps of three keep the bar below its maximum, where a QProgressDialog by default resets
    // itself and its value would no longer show the steps.
    p.step();
    p.step();
    QCOMPARE(p.value(), 2);
    QVERIFY(!p.canceled());
    p.dialog()->cancel();
    QVERIFY(p.canceled());
  }

  void properCase_data() {
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("upper") << "JUAN DELA CRUZ" << "Juan Dela Cruz";
    QTest::newRow("mixed, hyphen") << "maria-LUISA santos" << "Maria-Luisa Santos";
    // Letters after a blank or a hyphen become capitals and the others small. An apostrophe does
    // not start a new word, so the B of O'BRIEN becomes small.
    QTest::newRow("apostrophe") << "PATRICK O'BRIEN" << "Patrick O'brien";
    QTest::newRow("empty") << "" << "";
  }
  void properCase() {
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(ProperCase(in), out);
  }
};

// The include below brings in the code moc generates for a Q_OBJECT class declared in a .cpp file,
// and it must come after the class.
ORV_TEST_CLASS(FormsTest)
#include "tst_forms.moc"
