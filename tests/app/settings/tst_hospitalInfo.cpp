/*
 * Tests the program settings window end to end, on a test database with a real main window. Each
 * test starts a fixture, scripts the answers to the message boxes it expects, opens the window
 * through the menu and the administrator code prompt, and works it with clicks and keys inside a
 * callback. Once the windows have closed it reads the stores directly: the SYS row, the PARAMETERS
 * rows and the tax registration row. Snapshots of all three, taken before and after, show that a
 * refused, failed or abandoned save left nothing behind. The order matters: start comes before the
 * snapshot, and the prompts are scripted before the window opens.
 */
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>
#include <atomic>
#include <sodium.h>
#include <thread>

#include "LockWait.h"
#include "MainWindowSupport.h"
#include "ScriptedPrompts.h"
#include "TestMain.h"
#include "app/clsBirSettings.h"
#include "app/frmPassword.h"
#include "app/modAdminCode.h"
#include "app/settings/HospitalSettings.h"
#include "app/settings/Register.h"
#include "app/settings/frmHospitalInfo.h"
#include "platform/signin/PasswordHash.h"
#include "ui/ctlGrid.h"

using namespace orv;
using namespace orv::app;
using test::MainWindowFixture;
using test::ScriptedPrompts;

namespace {

// Used twice, and both uses must agree: start stores it when no code is set yet, and openSettings
// types it into the prompt.
const QString kAdminCode = QStringLiteral("Ledger#Keeper9");
// The exact text of the message after a successful save; tests compare the whole list of messages
// with it, so an extra prompt fails them too.
const QString kSaved = QStringLiteral("Program settings saved.");

QLineEdit* box(QWidget* w, const QString& name) { return test::find<QLineEdit>(w, name); }
QAbstractButton* button(QWidget* w, const QString& name) { return test::find<QAbstractButton>(w, name); }
QRadioButton* option(QWidget* w, const QString& name) { return test::find<QRadioButton>(w, name); }
ui::ctlGrid* codes(QWidget* w) { return test::find<ui::ctlGrid>(w, QStringLiteral("ctlCodes")); }
// A click on a choice's round button (a wide choice with a short caption
// takes no click at its centre).
void choose(QWidget* w, const QString& name) {
  QRadioButton* o = option(w, name);
  // Eight pixels from the left edge at half height lands on the round button whatever the width of
  // the caption.
  QTest::mouseClick(o, Qt::LeftButton, {}, QPoint(8, o->height() / 2));
}
// Tabs count from 0. The tests find the hospital name and year type on 0, the account codes on 1,
// the numbering and check choices on 2, and the tax registration on 3.
void showTab(QWidget* w, int index) { test::find<QTabWidget>(w, QStringLiteral("sstEntry"))->setCurrentIndex(index); }
void save(QWidget* w) { test::click(button(w, QStringLiteral("cmdOption(0)"))); }
void leave(QWidget* w) { test::click(button(w, QStringLiteral("cmdOption(1)"))); }

// The main window of the demo's administrator, the hospital's
// administrator code set.
frmMain& start(MainWindowFixture& f) {
  frmMain& m = f.show(QStringLiteral("E0001"));
  if (!HasAdminCode()) SetAdminCode(DBConnection(), kAdminCode);
  return m;
}

// File Maintenance → Program Settings, the administrator code, O&K; then
// `act` on the settings form. Returns once the prompt has closed.
void openSettings(frmMain& m, std::function<void(QWidget*)> act) {
  // Both callbacks are set up before the window they wait for, because a modal window holds up the
  // code that opened it: trigger returns only after the prompt has closed, and the click on OK
  // opens the settings form on top of it.
  test::whenModalNamed(QStringLiteral("frmPassword"), [act](QWidget* w) {
    test::whenModalNamed(QStringLiteral("frmHospitalInfo"), act);
    test::typeInto(box(w, QStringLiteral("txtPassword")), kAdminCode);
    test::click(button(w, QStringLiteral("cmdOK")));
  });
  m.Menu(QStringLiteral("mnuFileSettings"))->trigger();
}

// Clicks a code cell of the grid (opening its entry box) and types.
void typeCode(QWidget* w, int row, const QString& text) {
  showTab(w, 1);
  auto* table = codes(w)->findChild<QTableWidget*>(QStringLiteral("grdGrid"));
  // The grid counts rows and columns from 1 and the table model from 0, so grid row 7 is model row
  // 6, and model column 1 is the grid's column 2, which holds the code.
  const QModelIndex cell = table->model()->index(row - 1, 1);
  // Without the scroll a lower row such as 31 could lie outside the viewport, and the click would
  // miss it.
  table->scrollTo(cell);
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cell).center());
  auto* entry = codes(w)->findChild<QLineEdit*>(QStringLiteral("txtEntry"));
  // The entry box opens in answer to the click, so wait for it to have the focus. The text is
  // selected first so that typing replaces the old code; it is left uncommitted, and the caller
  // presses Enter or saves.
  QTRY_VERIFY(entry->isVisible() && entry->hasFocus());
  entry->selectAll();
  QTest::keyClicks(entry, text);
}

QString sys(test::TestDatabase& db, const QString& column) {
  // A column name cannot be bound as a parameter, so it is put into the statement as text; pass
  // only names written in the tests.
  return db->Scalar(QStringLiteral("SELECT %1 FROM SYS").arg(column)).toString();
}
QString param(test::TestDatabase& db, const QString& code) {
  return db->Scalar(QStringLiteral("SELECT ParamValue FROM PARAMETERS WHERE Code = ?"), db::Params{code}).toString();
}
void setParam(test::TestDatabase& db, const QString& code, const QString& value) {
  db->Call(QStringLiteral("sp_Update_Parameters"), {code, value, QString()});
}
QString registration(test::TestDatabase& db, const QString& column) {
  return db->Scalar(QStringLiteral("SELECT %1 FROM tbBIRRegistration").arg(column)).toString();
}

// Every stored value: the SYS row, the parameters, the registration.
QStringList snapshot(test::TestDatabase& db) {
  // Each value becomes "column=value", so two snapshots compare as plain lists and a difference
  // names its column. Field names are lowered because engines report them in different case. A
  // null and an empty text look the same here.
  QStringList out;
  for (const QString& sql : {QStringLiteral("SELECT * FROM SYS"),
                             QStringLiteral("SELECT Code, ParamValue FROM PARAMETERS ORDER BY Code"),
                             QStringLiteral("SELECT * FROM tbBIRRegistration")}) {
    const db::Recordset rs = db->OpenRecordset(sql);
    for (const db::Row& r : rs.Rows())
      for (int i = 0; i < rs.FieldCount(); ++i) out << rs.FieldName(i).toLower() + u'=' + r.value(i).toString();
  }
  return out;
}

// A statement writing the given parameter fails (after the ones before it).
void refuseParameter(test::TestDatabase& db, const QString& code) {
  // PostgreSQL needs a function for its triggers to call; the other branch uses SQLite's
  // RAISE(ABORT). Both give the text "disk full", which the failure test looks for in the error
  // box.
  if (db->isPostgres()) {
    db->Execute(QStringLiteral("CREATE FUNCTION orv_refuse() RETURNS trigger AS $$ BEGIN "
                               "RAISE EXCEPTION 'disk full'; END $$ LANGUAGE plpgsql"));
    // Both statements are covered because the save may either add the parameter's row or change
    // one that exists.
    for (const char* when : {"INSERT", "UPDATE"})
      db->Execute(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %1 ON PARAMETERS FOR EACH ROW "
                                 "WHEN (NEW.Code = '%2') EXECUTE FUNCTION orv_refuse()")
                      .arg(QString::fromLatin1(when), code));
  } else {
    for (const char* when : {"INSERT", "UPDATE"})
      db->Execute(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %1 ON PARAMETERS WHEN NEW.Code = '%2' "
                                 "BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                      .arg(QString::fromLatin1(when), code));
  }
}

}  // namespace

// Qt Test runs the private slots in the order declared, and a slot ending in _data supplies the
// rows for the slot of the same name. Each test builds its own fixture and so does not depend on
// what an earlier one saved.
class TestHospitalInfo : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    ORV_REQUIRE_ENGINE();
    // The lowest cost libsodium allows keeps password hashing quick; at a normal cost each hash
    // would slow the run.
    signin::setHashCost(crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN);
    subsystems::register_app_settings();
  }
  void unchangedSaveNormalisesOnly();
  void choicesAreStored_data();
  void choicesAreStored();
  void badFormatsAreRefused_data();
  void badFormatsAreRefused();
  void codesAreLookedUp();
  void failureMidwayChangesNothing();
  void counterMovedByAnotherCopySurvives();
  void twoAdministratorsSavingAtOnce();
  void savedValuesReachTheRunningCopy();
  void exitWritesNothing();
  void missingRowsAreCreated();
  void taxRegistration_data();
  void taxRegistration();
  void taxAuthorityPayee();
};

// Odd stored values open as the nearest choice; an unchanged save writes
// back everything as it was except those normalisations, and keeps a
// parameter stored under a mixed-case code.
void TestHospitalInfo::unchangedSaveNormalisesOnly() {
  MainWindowFixture f;
  // Each odd value has a choice it must open as: the empty sw_CheckNo as the second option,
  // "fiscal" as fiscal, 7 in sw_Compare as the second option. sw_APVNo 0 together with
  // UsePrintVoucher Y opens as the third option, which stores sw_APVNo as 1.
  f.db->Execute(QStringLiteral("UPDATE SYS SET sw_CheckNo = '', sw_wDirect = '0', YearType = 'fiscal', "
                               "sw_APVNo = '0', sw_Compare = '7'"));
  setParam(f.db, QStringLiteral("UsePrintVoucher"), QStringLiteral("Y"));
  setParam(f.db, QStringLiteral("READERSFEEAPCODE"), QStringLiteral("2105"));
  frmMain& m = start(f);
  // Taken after start, so that anything stored while setting the administrator code does not count
  // as a change made by the save.
  QStringList before = snapshot(f.db);
  ScriptedPrompts p;
  ScriptedPrompts::Scope scope(p);
  p.answer(forms::vbOK);
  openSettings(m, [](QWidget* w) {
    QCOMPARE(w->windowTitle(), QStringLiteral("Settings"));
    QVERIFY(option(w, QStringLiteral("optCheckNo(1)"))->isChecked());
    QVERIFY(option(w, QStringLiteral("optDirect(1)"))->isChecked());
    QVERIFY(option(w, QStringLiteral("optYearType(1)"))->isChecked());
    QVERIFY(option(w, QStringLiteral("optAPVNo(2)"))->isChecked());
    QVERIFY(option(w, QStringLiteral("optCompare(1)"))->isChecked());
    QCOMPARE(codes(w)->GetText(24, 1), QStringLiteral("Readers Fee AP"));
    QCOMPARE(codes(w)->GetText(24, 2), QStringLiteral("2105"));
    save(w);
  });
  ORV_VERIFY_PROMPTS(p);
  QCOMPARE(p.messages(), QStringList{kSaved});
  QCOMPARE(p.last().title, QStringLiteral("Orvanta Program Settings"));
  QCOMPARE(p.last().icon(), int(forms::vbInformation));
  // A save closes both windows: the settings form and the code prompt that opened it.
  QVERIFY(!forms::instance<frmHospitalInfo>().IsLoaded());
  QVERIFY(!forms::instance<frmPassword>().IsLoaded());

  // Parameters the save adds (shown with their defaults) are new rows.
  QStringList after = snapshot(f.db);
  // Takes the new values out of the old list one for one, so repeated values are counted
  // separately. What remains in before is what the save changed or removed.
  QStringList changed;
  for (const QString& v : after)
    if (!before.removeOne(v)) changed << v;
  QCOMPARE(sys(f.db, QStringLiteral("sw_CheckNo")), QStringLiteral("1"));
  QCOMPARE(sys(f.db, QStringLiteral("sw_Compare")), QStringLiteral("1"));
  QCOMPARE(sys(f.db, QStringLiteral("YearType")), QStringLiteral("FISCAL"));
  QCOMPARE(sys(f.db, QStringLiteral("sw_APVNo")), QStringLiteral("1"));
  QCOMPARE(sys(f.db, QStringLiteral("sw_wDirect")), QStringLiteral("0"));
  QCOMPARE(param(f.db, QStringLiteral("ReadersFeeAPCode")), QStringLiteral("2105"));
  // Nothing that stood before was changed except the three normalised columns.
  QCOMPARE(before.size(), 4);
  // The four leftovers are the old values of these four columns. sw_wDirect is not among them,
  // because its second option stores the 0 that was already there.
  for (const QString& v : before)
    QVERIFY2(v.startsWith(QStringLiteral("sw_checkno=")) || v.startsWith(QStringLiteral("sw_compare=")) ||
                 v.startsWith(QStringLiteral("yeartype=")) || v.startsWith(QStringLiteral("sw_apvno=")),
             qPrintable(v));
}

// Each choice stores its values (AP numbering over two stores, the
// reversed direct-disbursement switch) and opens again as chosen.
void TestHospitalInfo::choicesAreStored_data() {
  QTest::addColumn<QString>("choice");
  QTest::addColumn<QStringList>("stored");  // "SYS.column=value" or "code=value"
  // The three AP choices need both stores to be told apart: the second and third both write
  // sw_APVNo=1 and differ only in UsePrintVoucher. For sw_wDirect the first option stores 1 and
  // the second 0, the other way round from sw_CheckNo.
  QTest::newRow("AP yyyymm") << "optAPVNo(0)" << QStringList{"SYS.sw_APVNo=0", "UsePrintVoucher=N"};
  QTest::newRow("AP sequence") << "optAPVNo(1)" << QStringList{"SYS.sw_APVNo=1", "UsePrintVoucher=N"};
  QTest::newRow("AP periodic") << "optAPVNo(2)" << QStringList{"SYS.sw_APVNo=1", "UsePrintVoucher=Y"};
  QTest::newRow("CV periodic") << "optCVNo(1)" << QStringList{"UsePrintCVNo=Y"};
  QTest::newRow("JV sequence") << "optJVNo(0)" << QStringList{"UsePrintJVBatch=N"};
  QTest::newRow("with direct") << "optDirect(0)" << QStringList{"SYS.sw_wDirect=1"};
  QTest::newRow("APV always") << "optDirect(1)" << QStringList{"SYS.sw_wDirect=0"};
  QTest::newRow("check number") << "optCheckNo(0)" << QStringList{"SYS.sw_CheckNo=0"};
  QTest::newRow("check voucher") << "optCV(1)" << QStringList{"SYS.SW_CV=1"};
  QTest::newRow("fiscal") << "optYearType(1)" << QStringList{"SYS.YearType=FISCAL"};
  QTest::newRow("calendar") << "optYearType(0)" << QStringList{"SYS.YearType=CALENDAR"};
  QTest::newRow("release through the cashier") << "optCheckRelease(0)" << QStringList{"ISDIRECTCHECKRELEASE=N"};
  QTest::newRow("direct release") << "optCheckRelease(1)" << QStringList{"ISDIRECTCHECKRELEASE=Y"};
}
void TestHospitalInfo::choicesAreStored() {
  QFETCH(QString, choice);
  QFETCH(QStringList, stored);
  MainWindowFixture f;
  frmMain& m = start(f);
  ScriptedPrompts p;
  ScriptedPrompts::Scope scope(p);
  // Two answers, one for the saved message of each of the two openings.
  p.answer(forms::vbOK).answer(forms::vbOK);
  openSettings(m, [choice](QWidget* w) {
    // The tab must be in front before the choice is clicked, as a mouse click needs a visible
    // button. Year type is on the first tab, the other choices on the third.
    showTab(w, choice.startsWith(QStringLiteral("optYearType")) ? 0 : 2);
    choose(w, choice);
    save(w);
  });
  for (const QString& s : stored) {
    // Splits at the first "=" only. "SYS.YearType=FISCAL" is read from the SYS column YearType
    // after mid(4) cuts the prefix; a key without the prefix is a parameter code.
    const QString key = s.section(u'=', 0, 0), value = s.section(u'=', 1);
    if (key.startsWith(QStringLiteral("SYS.")))
      QCOMPARE(sys(f.db, key.mid(4)), value);
    else
      QCOMPARE(param(f.db, key), value);
  }
  // Starts false and is checked after the window has closed, so the test also fails if the second
  // opening never reached the callback.
  bool chosen = false;
  openSettings(m, [&](QWidget* w) {
    chosen = option(w, choice)->isChecked();
    save(w);
  });
  ORV_VERIFY_PROMPTS(p);
  QVERIFY(chosen);
}

// A number format holds only "0" and "#"; a template of a frame whose
// periodic numbering is chosen needs "###". The box is named, keeps the
// focus, and nothing is saved.
void TestHospitalInfo::badFormatsAreRefused_data() {
  QTest::addColumn<QString>("boxName");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("choice");
  QTest::addColumn<QString>("message");  // empty: accepted and saved
  const QString digits = QStringLiteral(" may hold only \"0\" and \"#\".");
  const QString series = QStringLiteral(" must contain \"###\" when custom periodic numbering is chosen.");
  // "00A0" fails on its letter and "9999" because 9 is neither 0 nor #. "JV-##-MM" has two hashes
  // where three are needed. "APDMM-YY" is refused with periodic numbering but accepted with
  // sequence numbering, where the template is not used.
  QTest::newRow("AP format") << "txtVoucherFormat" << "00A0" << "" << "VoucherFormat" + digits;
  QTest::newRow("CV format") << "txtCVFormat" << "9999" << "" << "CVFormat" + digits;
  QTest::newRow("JV format") << "txtJVFormat" << "0-0" << "" << "JVFormat" + digits;
  QTest::newRow("AP template") << "txtPrintVoucherFormat" << "APDMM-YY" << "optAPVNo(2)"
                               << "PrintVoucherFormat" + series;
  QTest::newRow("CV template empty") << "txtPrintCVNoFormat" << "" << "optCVNo(1)" << "PrintCVNoFormat" + series;
  QTest::newRow("JV template") << "txtPrintJVBatchFormat" << "JV-##-MM" << "optJVNo(1)"
                               << "PrintJVBatchFormat" + series;
  QTest::newRow("template not in use") << "txtPrintVoucherFormat" << "APDMM-YY" << "optAPVNo(1)" << "";
  QTest::newRow("format of hashes") << "txtVoucherFormat" << "##0000" << "" << "";
  QTest::newRow("empty format") << "txtJVFormat" << "" << "" << "";
}
void TestHospitalInfo::badFormatsAreRefused() {
  QFETCH(QString, boxName);
  QFETCH(QString, text);
  QFETCH(QString, choice);
  QFETCH(QString, message);
  MainWindowFixture f;
  frmMain& m = start(f);
  const QStringList before = snapshot(f.db);
  ScriptedPrompts p;
  ScriptedPrompts::Scope scope(p);
  // One answer is enough for either outcome: the refusal or the saved message.
  p.answer(forms::vbOK);
  openSettings(m, [&](QWidget* w) {
    showTab(w, 2);
    if (!choice.isEmpty()) choose(w, choice);
    test::typeInto(box(w, boxName), text);
    save(w);
    // An accepted save has closed the form, so there is nothing left to leave; only a refused one
    // is still open and needs Exit.
    if (message.isEmpty()) return;
    QVERIFY(w->isVisible());
    QVERIFY(box(w, boxName)->hasFocus());
    leave(w);
  });
  ORV_VERIFY_PROMPTS(p);
  if (message.isEmpty()) {
    QCOMPARE(p.messages(), QStringList{kSaved});
    // Without its "txt" the box name is the parameter code: txtVoucherFormat is stored as
    // VoucherFormat.
    QCOMPARE(param(f.db, boxName.mid(3)), text);
    return;
  }
  QCOMPARE(p.messages(), QStringList{message});
  QCOMPARE(p.last().icon(), int(forms::vbExclamation));
  QCOMPARE(snapshot(f.db), before);
}

// Row 7 takes a GL group, the other rows accounts; an unknown code still
// in entry when Save is pressed is refused once and nothing is saved; a
// good code in entry is saved with its title shown.
void TestHospitalInfo::codesAreLookedUp() {
  MainWindowFixture f;
  frmMain& m = start(f);
  const QStringList before = snapshot(f.db);
  ScriptedPrompts p;
  ScriptedPrompts::Scope scope(p);
  // Three prompts are expected, in this order: the unknown account, the account code refused as a
  // GL group, and the saved message.
  p.answer(forms::vbOK).answer(forms::vbOK).answer(forms::vbOK);
  openSettings(m, [&](QWidget* w) {
    ui::ctlGrid* g = codes(w);
    auto* entry = g->findChild<QLineEdit*>(QStringLiteral("txtEntry"));
    // One entry box serves every cell of the grid, so the pointer stays good from row to row.
    // Enter commits the code, which typeCode leaves undone.
    auto retype = [entry](const QString& text) {
      entry->selectAll();
      QTest::keyClicks(entry, text);
      test::pressEnter(entry);
    };
    QCOMPARE(g->GetText(7, 1), QStringLiteral("Cash In Bank"));
    // Keeps the good code of row 2, so that it can be put back after the refusal and the final
    // save is not stopped by it.
    const QString payable = g->GetText(2, 2);
    typeCode(w, 2, QStringLiteral("ZZZ9"));
    save(w);
    QCOMPARE(p.messages(), QStringList{QStringLiteral("Item does not exists: no account has the code ZZZ9.")});
    QVERIFY(w->isVisible());
    QVERIFY(entry->hasFocus());
    QCOMPARE(snapshot(f.db), before);
    retype(payable);
    // An account code is no GL group.
    typeCode(w, 7, QStringLiteral("1010"));
    test::pressEnter(entry);
    QCOMPARE(p.messages().size(), 2);
    retype(QStringLiteral("CIB"));
    QCOMPARE(g->GetText(7, 3), QStringLiteral("CASH IN BANKS"));
    // The output VAT account, a parameter of its own.
    QCOMPARE(g->GetText(31, 1), QStringLiteral("Output VAT"));
    // Enter looks the code up at once, and the title in column 3 shows that it was found.
    typeCode(w, 31, QStringLiteral("2030"));
    test::pressEnter(entry);
    QCOMPARE(g->GetText(31, 3), QStringLiteral("Output VAT"));
    // Still in entry when Save is pressed by its key.
    typeCode(w, 30, QStringLiteral("1015"));
    // The shortcut is pressed while the code is still uncommitted in the entry box, so the save
    // itself has to take it up. The DepreciationCode check below proves that it did.
    QTest::keyClick(entry, Qt::Key_S, Qt::AltModifier);
  });
  ORV_VERIFY_PROMPTS(p);
  QCOMPARE(p.messages().last(), kSaved);
  // Rows of the one grid go to different stores: row 7 to a SYS column, rows 30 and 31 to
  // parameters.
  QCOMPARE(sys(f.db, QStringLiteral("CashInBank")), QStringLiteral("CIB"));
  QCOMPARE(param(f.db, QStringLiteral("DepreciationCode")), QStringLiteral("1015"));
  QCOMPARE(param(f.db, QStringLiteral("OUTPUTVATCODE")), QStringLiteral("2030"));
  // Loads the parameters again so that OutputVATCode is checked against what the database now
  // holds.
  Parameters().LoadParameters();
  QCOMPARE(Parameters().OutputVATCode(), QStringLiteral("2030"));
}

// The 20th parameter's write fails: the error is shown, every store is as
// it was, and the window stays with the entries typed; a later save goes
// through.
void TestHospitalInfo::failureMidwayChangesNothing() {
  MainWindowFixture f;
  frmMain& m = start(f);
  // Placed after start, so only the save under test meets the trigger, and before the snapshot, so
  // both snapshots are taken in the same setting.
  refuseParameter(f.db, QStringLiteral("VoucherFormat"));
  const QStringList before = snapshot(f.db);
  ScriptedPrompts p;
  ScriptedPrompts::Scope scope(p);
  p.answer(forms::vbOK);
  openSettings(m, [&](QWidget* w) {
    // Changes a SYS column as well as a parameter written before the refused one. Both must be
    // undone, so the save has to be one transaction over all the stores.
    test::typeInto(box(w, QStringLiteral("txtHospital")), QStringLiteral("St. Jude Medical Center"));
    showTab(w, 1);
    codes(w)->SetText(15, 2, QStringLiteral("1010"));  // the first parameter written
    save(w);
    QVERIFY(w->isVisible());
    QCOMPARE(box(w, QStringLiteral("txtHospital"))->text(), QStringLiteral("St. Jude Medical Center"));
    leave(w);
  });
  ORV_VERIFY_PROMPTS(p);
  QCOMPARE(p.messages().size(), 1);
  QCOMPARE(p.last().title, QStringLiteral("Application Error"));
  QVERIFY(p.last().text.contains(QStringLiteral("disk full")));
  QCOMPARE(snapshot(f.db), before);
  // The running copy must keep the old name too; its globals may change only after a save that
  // succeeded.
  QCOMPARE(Company, QStringLiteral("St. Raphael General Hospital"));
}

// A counter another copy moves while the form is open is not written back.
void TestHospitalInfo::counterMovedByAnotherCopySurvives() {
  MainWindowFixture f;
  frmMain& m = start(f);
  // A second connection stands in for another running copy of the program.
  auto other = f.db.openAnother();
  ScriptedPrompts p;
  ScriptedPrompts::Scope scope(p);
  p.answer(forms::vbOK);
  openSettings(m, [&](QWidget* w) {
    // Runs after the form has loaded its values and before the save. If the save wrote back the
    // whole SYS row as it was loaded, these counters would return to their old values and new
    // documents would repeat numbers.
    other->Execute(QStringLiteral("UPDATE SYS SET Voucher = '202612-0099', CVNo = 77, CreditMemo = 12, JVBatch = 40, "
                                  "APPERIOD = '209901'"));
    save(w);
  });
  ORV_VERIFY_PROMPTS(p);
  QCOMPARE(sys(f.db, QStringLiteral("Voucher")), QStringLiteral("202612-0099"));
  QCOMPARE(sys(f.db, QStringLiteral("CVNo")), QStringLiteral("77"));
  QCOMPARE(sys(f.db, QStringLiteral("CreditMemo")), QStringLiteral("12"));
  QCOMPARE(sys(f.db, QStringLiteral("JVBatch")), QStringLiteral("40"));
  QCOMPARE(sys(f.db, QStringLiteral("APPERIOD")), QStringLiteral("209901"));
}

// Another administrator's save holds its transaction while this one saves:
// this save waits, then its values stand in every store, none of the
// other's left in between.
void TestHospitalInfo::twoAdministratorsSavingAtOnce() {
  MainWindowFixture f;
  frmMain& m = start(f);
  const QString compare = sys(f.db, QStringLiteral("sw_Compare"));
  HospitalSettings theirs;
  // Their save flips sw_Compare, which this window leaves alone. The final check for the original
  // value therefore shows that this save writes its unchanged choices too, so the result is not a
  // mix of two saves.
  theirs.sys = {{QStringLiteral("Company"), QStringLiteral("THEIR HOSPITAL")},
                {QStringLiteral("sw_Compare"), compare == QStringLiteral("0") ? QStringLiteral("1") : QStringLiteral("0")}};
  theirs.parameters = {{QStringLiteral("VoucherPrefix"), QStringLiteral("THEIRS-"), QString()},
                       {QStringLiteral("ApprovedByPosition"), QStringLiteral("Their Director"), QString()}};
  theirs.registration = {{QStringLiteral("TradeName"), QStringLiteral("Their Trade Name")}};
  // Both flags pass between the two threads and so are atomic. The plain failure text is written
  // by the other thread and read only after the join.
  std::atomic<bool> holding = false;
  QString failure;
  std::thread them;
  std::atomic<bool> ourSaveWaited = false;
  ScriptedPrompts p;
  ScriptedPrompts::Scope scope(p);
  p.answer(forms::vbOK);
  openSettings(m, [&](QWidget* w) {
    test::typeInto(box(w, QStringLiteral("txtHospital")), QStringLiteral("OUR HOSPITAL"));
    showTab(w, 2);
    test::typeInto(box(w, QStringLiteral("txtVoucherPrefix")), QStringLiteral("OURS-"));
    them = std::thread([&] {
      try {
        auto other = f.db.openAnother();
        other->BeginTrans();
        SaveHospitalSettings(*other, theirs);
        // Raised only once their rows are written and still uncommitted, so this window's save is
        // certain to meet an open transaction.
        holding = true;
        // Their commit waits until this save is seen to be blocked. Committing earlier could let
        // the save through without a wait, and the test would prove nothing.
        ourSaveWaited = test::waitUntilBlocked(f.db);
        other->CommitTrans();
      } catch (const AppError& e) {
        failure = e.description();
        // Raised on failure too, so the window's wait ends at once and the reason is reported
        // after the join.
        holding = true;
      }
    });
    // Waits while still handling events. Saving before their rows are written would turn the order
    // round and leave their values standing last.
    QTRY_VERIFY(holding.load());
    save(w);
  });
  them.join();
  ORV_VERIFY_PROMPTS(p);
  QVERIFY2(failure.isEmpty(), qPrintable(failure));
  QCOMPARE(p.messages(), QStringList{kSaved});
  QVERIFY2(ourSaveWaited, "the save did not wait for their transaction");
  QCOMPARE(sys(f.db, QStringLiteral("Company")), QStringLiteral("OUR HOSPITAL"));
  QCOMPARE(sys(f.db, QStringLiteral("sw_Compare")), compare);
  QCOMPARE(param(f.db, QStringLiteral("VoucherPrefix")), QStringLiteral("OURS-"));
  // Never typed in this window: the form loaded it at opening, and the save put it back over their
  // "Their Director". The trade name below is restored in the same way.
  QCOMPARE(param(f.db, QStringLiteral("ApprovedByPosition")), QStringLiteral("Hospital Administrator"));
  QCOMPARE(registration(f.db, QStringLiteral("TradeName")), QStringLiteral("St. Raphael General Hospital"));
}

// After the save the running copy numbers and shows with the new values:
// the settings globals, the parameters, the check voucher format, the main
// window's name and its Fiscal Years entry.
void TestHospitalInfo::savedValuesReachTheRunningCopy() {
  MainWindowFixture f;
  frmMain& m = start(f);
  // The entry is hidden under the calendar year the demo data starts with and appears once the
  // fiscal year is saved, without a restart.
  QVERIFY(!m.Menu(QStringLiteral("mnuFiscalYears"))->isVisible());
  ScriptedPrompts p;
  ScriptedPrompts::Scope scope(p);
  p.answer(forms::vbOK);
  openSettings(m, [](QWidget* w) {
    test::typeInto(box(w, QStringLiteral("txtHospital")), QStringLiteral("St. Jude Medical Center"));
    test::typeInto(box(w, QStringLiteral("txtReviewedBy")), QStringLiteral("ANA C. TORRES"));
    test::typeInto(box(w, QStringLiteral("txtCDBClerk")), QStringLiteral("E0002"));
    choose(w, QStringLiteral("optYearType(1)"));
    // The clerk is entered by code and the name is looked up from it; the name also has to reach
    // the CDBClerkName global.
    QCOMPARE(box(w, QStringLiteral("txtCDBClerkName"))->text(), QStringLiteral("ROBERTO M. AQUINO"));
    showTab(w, 2);
    test::typeInto(box(w, QStringLiteral("txtCVFormat")), QStringLiteral("00000000"));
    test::typeInto(box(w, QStringLiteral("txtCVPrefix")), QStringLiteral("CV-"));
    save(w);
  });
  ORV_VERIFY_PROMPTS(p);
  QCOMPARE(Company, QStringLiteral("St. Jude Medical Center"));
  QCOMPARE(CDBClerkName, QStringLiteral("ROBERTO M. AQUINO"));
  QCOMPARE(Parameters().ReviewedBy(), QStringLiteral("ANA C. TORRES"));
  // The reviewer is stored under the code ReviewName, which differs from both the box's name and
  // the accessor's.
  QCOMPARE(param(f.db, QStringLiteral("ReviewName")), QStringLiteral("ANA C. TORRES"));
  QCOMPARE(Parameters().CVPrefix(), QStringLiteral("CV-"));
  // The format and the prefix are kept apart: CVNoFormat holds only the zeros, while "CV-" is read
  // from the parameters.
  QCOMPARE(CVNoFormat, QStringLiteral("00000000"));
  QCOMPARE(m.control<QLabel>(QStringLiteral("lblCompany"))->text(), QStringLiteral("St. Jude Medical Center"));
  QVERIFY(m.Menu(QStringLiteral("mnuFiscalYears"))->isVisible());
}

// Exit after edits writes nothing, asks nothing, and closes the prompt.
void TestHospitalInfo::exitWritesNothing() {
  MainWindowFixture f;
  frmMain& m = start(f);
  const QStringList before = snapshot(f.db);
  ScriptedPrompts p;
  ScriptedPrompts::Scope scope(p);
  openSettings(m, [](QWidget* w) {
    test::typeInto(box(w, QStringLiteral("txtHospital")), QStringLiteral("Changed"));
    showTab(w, 2);
    // Save would refuse this text as a number format. Exit must not check it, which is why no
    // answer is scripted and no prompt may be seen.
    test::typeInto(box(w, QStringLiteral("txtVoucherFormat")), QStringLiteral("bad"));
    leave(w);
  });
  ORV_VERIFY_PROMPTS(p);
  QVERIFY(p.seen().isEmpty());
  QCOMPARE(snapshot(f.db), before);
  QVERIFY(!forms::instance<frmPassword>().IsLoaded());
}

// Without the settings row or the registration row, opening and Exit add
// nothing; Save creates both rows rather than skip them.
void TestHospitalInfo::missingRowsAreCreated() {
  MainWindowFixture f;
  frmMain& m = start(f);
  // The rows are removed only once the main window is up, so the program has started with complete
  // settings.
  f.db->Execute(QStringLiteral("DELETE FROM SYS"));
  f.db->Execute(QStringLiteral("DELETE FROM tbBIRRegistration"));
  ScriptedPrompts p;
  ScriptedPrompts::Scope scope(p);
  // A single answer covers both openings: the first is left with Exit and must ask nothing.
  p.answer(forms::vbOK);
  openSettings(m, [](QWidget* w) { leave(w); });
  // Guards against a row being added merely by opening the form; only the save that follows may
  // create it.
  QCOMPARE(f.db->Scalar(QStringLiteral("SELECT COUNT(*) FROM tbBIRRegistration")).toInt(), 0);
  openSettings(m, [](QWidget* w) {
    test::typeInto(box(w, QStringLiteral("txtHospital")), QStringLiteral("St. Jude Medical Center"));
    showTab(w, 3);
    test::typeInto(box(w, QStringLiteral("txtTIN")), QStringLiteral("111-222-333-444"));
    save(w);
  });
  ORV_VERIFY_PROMPTS(p);
  QCOMPARE(p.messages(), QStringList{kSaved});
  QCOMPARE(sys(f.db, QStringLiteral("Company")), QStringLiteral("St. Jude Medical Center"));
  QCOMPARE(registration(f.db, QStringLiteral("TIN")), QStringLiteral("111-222-333-444"));
}

// Taxpayer numbers: an empty one shows and saves empty; dashes at either
// end go; twelve digits show in four groups at the next opening; an
// apostrophe is stored as typed. clsBirSettings splits what was stored.
void TestHospitalInfo::taxRegistration_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("stored");
  QTest::addColumn<QString>("shown");  // at the next opening
  QTest::addColumn<QString>("tin");
  QTest::addColumn<QString>("branch");
  QTest::newRow("empty") << "" << "" << "" << "" << "";
  QTest::newRow("only dashes") << " ---" << "" << "" << "" << "";
  // The first nine digits are the number and the rest the branch, so 123456789012 gives 123456789
  // and 012. Without a branch it is 000, and a five-digit 00007 is cut to its last three, 007.
  QTest::newRow("twelve digits") << "123456789012" << "123456789012" << "123-456-789-012" << "123456789" << "012";
  QTest::newRow("nine in groups") << "123-456-789-" << "123-456-789" << "123-456-789-" << "123456789" << "000";
  QTest::newRow("with branch") << "123-456-789-00007" << "123-456-789-00007" << "123-456-789-00007" << "123456789"
                               << "007";
  // Digits are regrouped by threes when shown: 12-34 is stored as typed but opens as 123-4--, the
  // dashes marking groups not yet filled.
  QTest::newRow("short") << "12-34" << "12-34" << "123-4--" << "1234" << "000";
}
void TestHospitalInfo::taxRegistration() {
  QFETCH(QString, typed);
  QFETCH(QString, stored);
  QFETCH(QString, shown);
  QFETCH(QString, tin);
  QFETCH(QString, branch);
  MainWindowFixture f;
  // With no registration row the form must open with empty boxes, and the save must leave exactly
  // one row.
  f.db->Execute(QStringLiteral("DELETE FROM tbBIRRegistration"));
  frmMain& m = start(f);
  ScriptedPrompts p;
  ScriptedPrompts::Scope scope(p);
  p.answer(forms::vbOK).answer(forms::vbOK);
  openSettings(m, [&](QWidget* w) {
    showTab(w, 3);
    QCOMPARE(box(w, QStringLiteral("txtTIN"))->text(), QString());
    QCOMPARE(box(w, QStringLiteral("txtRepresentativeTIN"))->text(), QString());
    test::typeInto(box(w, QStringLiteral("txtTIN")), typed);
    // The apostrophe and the double dash both mean something in SQL and must be stored as plain
    // text. Dashes inside a name stay, unlike those at the ends of a taxpayer number; the trailing
    // blank is cut.
    test::typeInto(box(w, QStringLiteral("txtRegisteredName")), QStringLiteral("St. Luke's -- Hospital, Inc. "));
    save(w);
  });
  QCOMPARE(f.db->Scalar(QStringLiteral("SELECT COUNT(*) FROM tbBIRRegistration")).toInt(), 1);
  QCOMPARE(registration(f.db, QStringLiteral("TIN")), stored);
  QCOMPARE(registration(f.db, QStringLiteral("RepresentativeTIN")), QString());
  QCOMPARE(registration(f.db, QStringLiteral("RegisteredName")), QStringLiteral("St. Luke's -- Hospital, Inc."));
  // Created after the save, so that it splits the number just stored.
  const clsBirSettings bir;
  QCOMPARE(bir.TIN(), tin);
  QCOMPARE(bir.BranchCode(), branch);
  openSettings(m, [&](QWidget* w) {
    QCOMPARE(box(w, QStringLiteral("txtTIN"))->text(), shown);
    save(w);
  });
  ORV_VERIFY_PROMPTS(p);
  // The second save stores the number as the form showed it, so the expected value comes from the
  // shown text and not from what was first typed.
  QCOMPARE(registration(f.db, QStringLiteral("TIN")), shown.isEmpty() ? QString() : StoredTin(shown));
}

// The tax authority's payee: an unknown code is refused with the focus
// kept; a known one shows its name; an emptied one saves empty.
void TestHospitalInfo::taxAuthorityPayee() {
  MainWindowFixture f;
  frmMain& m = start(f);
  QCOMPARE(registration(f.db, QStringLiteral("RDOCode")), QStringLiteral("031"));
  ScriptedPrompts p;
  ScriptedPrompts::Scope scope(p);
  // Two prompts: the refusal of the unknown payee, then the saved message.
  p.answer(forms::vbOK).answer(forms::vbOK);
  openSettings(m, [&](QWidget* w) {
    showTab(w, 3);
    QLineEdit* code = box(w, QStringLiteral("txtBIRVendorID"));
    QLineEdit* name = box(w, QStringLiteral("txtBIRVendorDesc"));
    QCOMPARE(code->text(), QStringLiteral("G0001"));
    QCOMPARE(name->text(), QStringLiteral("BUREAU OF INTERNAL REVENUE"));
    test::typeInto(code, QStringLiteral("ZZZ9"));
    test::pressEnter(code);
    QTRY_COMPARE(p.messages().size(), 1);
    QVERIFY(code->hasFocus());
    // Emptying the box clears the refused code, and no payee at all is allowed, so the save goes
    // through.
    test::typeInto(code, QString());
    save(w);
  });
  ORV_VERIFY_PROMPTS(p);
  // The extra parentheses keep the commas inside the braces from being read as separate macro
  // arguments.
  QCOMPARE(p.messages(), (QStringList{QStringLiteral("Item does not exists: no payee has the code ZZZ9."), kSaved}));
  QCOMPARE(param(f.db, QStringLiteral("BIRVendorID")), QString());
}

// The moc file is included below because a class with Q_OBJECT declared in a source file needs its
// generated code in that same file.
ORV_TEST_CLASS(TestHospitalInfo)
#include "tst_hospitalInfo.moc"
