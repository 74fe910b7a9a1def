/*
 * Drives the ledger's month, year and equity dialogs through their widgets and checks what they
 * tell the clerk and what they leave in the database. A test builds a fixture on the demo
 * database, queues the answers to the message boxes, gives test::whenModal a lambda that works the
 * widgets, and then opens the dialog. The answers and the lambda must be in place before the
 * opening call, because that call does not return until the dialog has closed. Results are read
 * back from tables such as GL, SYS and EQUITY and from the app globals, which the fixture first
 * brings to known values.
 */
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPointer>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "LateBankCharge.h"
#include "FormDriver.h"
#include "ProgressWatch.h"
#include "ScriptedPrompts.h"
#include "ShippedReports.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VoucherRows.h"
#include "DemoSaveFixture.h"
#include "app/clsParameters.h"
#include "app/modBooks.h"
#include "app/module1.h"
#include "database/WorkSteps.h"
#include "ledger/PeriodDialogs.h"
#include "ledger/clsPeriod.h"
#include "ledger/periods/Register.h"
#include "platform/runtime/Clock.h"
#include "ui/BookContext.h"
#include "ui/FormOpeners.h"

using namespace orv;

namespace {

// The demo hospital as the program's connection, its month March 2026, with
// distinct current periods so that each start month shows whose it is. The
// demo's closed and prepared February is opened again and its figures
// dropped, so that each test closes and prepares what it needs itself.
struct PeriodDialogFixture {
  // The tests leave their rows, and one of them a trigger on SYS, in this database without undoing
  // them, so a database shared between fixtures would carry them into the next test.
  test::TestDatabase db{test::TestDatabase::Demo};
  test::ScriptedPrompts prompts;
  // The scope refers to prompts and is therefore declared after it: members are destroyed in
  // reverse order, which ends the scope while prompts still exists.
  test::ScriptedPrompts::Scope scope{prompts};

  PeriodDialogFixture() {
    // A fixed date makes an option without a period of its own start on a known day: the row "77
    // no start" expects 15 March 2026, day included.
    runtime::setToday(QDate(2026, 3, 15));
    db::setDBConnection(&db.conn());
    // Takes the February lines of both books out of GL. The closing tests count those rows as 0
    // before their own closing, so a line left here would fail them.
    for (const char* book : {"AP", "JV"})
      db.conn().Call(QStringLiteral("sp_UnpostBook"), {QStringLiteral("202602"), QString::fromLatin1(book)});
    db.conn().Execute(QStringLiteral("DELETE FROM FinancialBalance"));
    // Four different months: AP on 202602, CDB on 202601, GL on 202512 and the reports on 202511.
    // A dialog that read the wrong column would open on a month that its row in opening_data does
    // not expect.
    db.conn().Execute(QStringLiteral("UPDATE SYS SET APPeriod = '202602', CDBPeriod = '202601', GLPeriod = '202512', "
                                     "rptpdStart = '202511', rptpdEnd = '202511'"));
    // Comes after the update of SYS, because globals such as app::APPERIOD take their values from
    // that table and the tests compare the two.
    app::ResetGlobalVariables();
    app::Parameters().LoadParameters();
    // The closing writes this code to GL.PostedBy, where closingTheAPMonth looks for it.
    app::UserCode = QStringLiteral("E0002");
    // Starting empty shows that a month found here later was put there by the dialog, as
    // cancelAfterMovingThePicker checks.
    app::SelectedPeriod.clear();
  }
  // The body runs before the members are destroyed, so the program's connection is cleared while
  // the database it points to still exists. The fixed date is lifted too, since it was set outside
  // this object and would outlive it.
  ~PeriodDialogFixture() {
    runtime::setToday(std::nullopt);
    db::setDBConnection(nullptr);
  }
  db::Connection& c() { return db.conn(); }
  // The column name goes into the SQL text because a bound parameter can stand for a value but not
  // for a column. The callers pass literals.
  QString sys(const char* column) {
    return c().Scalar(QStringLiteral("SELECT %1 FROM SYS").arg(QLatin1String(column))).toString();
  }
  // Counts the ledger lines of one book and month. The closing tests read 0 as not closed and more
  // than 0 as closed.
  int glRows(const char* book, const char* period) {
    return c().Scalar(QStringLiteral("SELECT COUNT(*) FROM GL WHERE BatchType = ? AND Period = ?"),
                      db::Params{QString::fromLatin1(book), QString::fromLatin1(period)})
        .toInt();
  }
};

// Shared by the two tests that close February from the AP window. Its month must agree with the
// fixture's APPeriod of 202602, since neither of them moves the picker.
const QString kCloseAPQuestion = QStringLiteral(
    "Closing the AP book for February 2026 (202602). Transactions on the current period can no longer be edited after "
    "closing. Do you wish to proceed?");

// Names the optional fields that the dialog offers, in the order of this array and joined by a
// blank. The "fields" column of opening_data has to follow the same order, as in "txtEntity
// cmdEntity".
QString visibleFields(QWidget* w) {
  QStringList out;
  // isVisibleTo asks whether a field would show inside w, so the answer does not depend on the
  // window itself being on the screen.
  for (const char* name : {"txtEntity", "cmdEntity", "txtPage", "chkForThePeriod", "optTrade(0)"})
    if (test::find<QWidget>(w, QString::fromLatin1(name))->isVisibleTo(w)) out << QString::fromLatin1(name);
  return out.join(u' ');
}

// Moves the month the way a clerk does, with the focus in the picker first, so that the next click
// on a button takes the focus out of it.
void pickMonth(QWidget* w, const QDate& month) {
  auto* picker = test::find<QDateEdit>(w, QStringLiteral("dtpPeriod"));
  picker->setFocus();
  picker->setDate(month);
}

}  // namespace

// Tests showPeriodDialog, which asks for a month, and showYearDialog, which asks for a year. One
// number can mean different tasks in the two: 23 posts beginning balances in the month dialog and
// runs the year-end closing in the year dialog. The button names differ too: OK and Cancel are
// cmdOption0 and cmdOption1 for the month, cmdOption(0) and cmdOption(1) for the year.
class TestPeriodDialog : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test calls this once before the first test function, so the registration is done before a
  // dialog opens.
  void initTestCase() {
    ORV_REQUIRE_ENGINE();
    subsystems::register_ledger_periods();
  }
  // Qt Test pairs a slot with the one of the same name ending in _data and runs the test once for
  // each row added there. The names must therefore stay in step.
  void opening_data();
  void opening();
  void cancelAfterMovingThePicker();
  void closingTheAPMonth();
  void closingShowsItsStepsAndStops();
  void journalBookClosingAndReopening();
  void reopenRefusesBadBooks();
  void currentPeriodChangesOneBook();
  void failedCurrentPeriodKeepsTheGlobal();
  void failedStepKeepsTheDialogOpen();
  void optionWithoutActionStoresTheMonth();
  void preparation();
  void yearField_data();
  void yearField();
  void yearSteps();
  void forwardingTellsASavedReconciliation();
  void yearReports();
  void beginningBalancesIntoAClosedYearAreTold();
  void demoWalkThroughClosesAndReopens();
};

// The manual's closing walk-through on the demo as shipped (February closed
// in the AP and JV books): the AP month closed again from the A/P window
// replaces its lines, a February date is refused; March's JV closed from the
// journal window refuses a March batch date until the GL window's "&Open
// Book" reopens it.
void TestPeriodDialog::demoWalkThroughClosesAndReopens() {
  // Not PeriodDialogFixture, which would open February again: this walk needs the month closed, as
  // the demo has it.
  test::DemoClerkFixture f;
  test::ScriptedPrompts& prompts = f.prompts;
  db::Connection& c = f.c();
  app::SelectedPeriod.clear();
  // Gives the ledger lines of a book and month as text, one string per row, so that two states can
  // be compared as lists. PostedBy is left out, because a new closing writes it again with the
  // user of the moment.
  const auto glLines = [&](const char* book, const char* period) {
    return test::queryRows(c, {qPrintable(QStringLiteral("SELECT Batch, Code, Debit, Credit FROM GL WHERE BatchType = "
                                                         "'%1' AND Period = '%2' ORDER BY Batch, SeqNo")
                                              .arg(QLatin1String(book), QLatin1String(period)))});
  };
  const QStringList februaryAP = glLines("AP", "202602");
  // Guards the comparison after the closing: with no lines to begin with, two empty lists would
  // agree and show nothing.
  QVERIFY(februaryAP.size() > 1);

  // 1. A/P › "&Close Period": the dialog starts at the current AP month;
  // February picked, OK, Yes: its lines replaced, not doubled.
  QDate shown;
  // Answers are used in the order queued: Yes to the closing question, then OK to the message that
  // the book has been closed.
  prompts.answer(forms::vbYes).answer(forms::vbOK);
  // The lambda runs while the dialog is open, so it is handed over before runBookAction, which
  // comes back after the Cancel click at its end.
  test::whenModal([&](QWidget* w) {
    // Read before pickMonth moves the picker, and compared after the dialog has gone.
    shown = test::find<QDateEdit>(w, QStringLiteral("dtpPeriod"))->date();
    pickMonth(w, QDate(2026, 2, 1));
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption0")));
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption1")));
  });
  ui::BookContext ap;
  ap.code = QStringLiteral("AP");
  QVERIFY(ui::runBookAction(QStringLiteral("frmAP.mnuInv7"), ap, nullptr));
  QCOMPARE(shown, QDate(2026, 3, 1));
  // Box 0 is the question and box 1 the result. value() gives an empty string when there are fewer
  // boxes, so a missing one fails the comparison instead of reading past the list.
  QCOMPARE(prompts.messages().value(1), QStringLiteral("The AP book for February 2026 (202602) has been closed."));
  // Doubled lines would make this list twice as long; lines in another order or with other amounts
  // would fail too.
  QCOMPARE(glLines("AP", "202602"), februaryAP);

  // 2. A voucher or a batch dated February is refused as its date is left.
  const ledger::clsPeriod periods;
  // CheckPeriodDate answers 1 for a date in an open month and 2 for one in a closed month. Its
  // second argument chooses the book: 0 is AP and 4 is JV.
  QCOMPARE(periods.CheckPeriodDate(QDate(2026, 2, 20), 0), 2);
  QCOMPARE(ledger::clsPeriod::ClosedMessage(QDate(2026, 2, 20), 0),
           QStringLiteral("The AP book is closed for February 2026 (202602)."));
  QCOMPARE(periods.CheckPeriodDate(QDate(2026, 2, 20), 4), 2);

  // 3. The JV window's "Close Period", March kept, OK, Yes: a March batch
  // date is refused too.
  QCOMPARE(periods.CheckPeriodDate(QDate(2026, 3, 10), 4), 1);
  // Drops the messages of the step before, so that index 1 counts from this step's question again.
  prompts.clear();
  // openForm takes neither a book nor an option, so frmEntPeriod finds them in these globals.
  // Option 3 closes the book named in BookCode.
  ui::BookCode = QStringLiteral("JV");
  app::FormOption = 3;
  app::FormSubOption = 0;
  prompts.answer(forms::vbYes).answer(forms::vbOK);
  test::whenModal([&](QWidget* w) {
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption0")));
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption1")));
  });
  QVERIFY(ui::openForm(QStringLiteral("frmEntPeriod"), nullptr));
  QCOMPARE(prompts.messages().value(1), QStringLiteral("The JV book for March 2026 (202603) has been closed. You must "
                                                       "rerun the Financial Preparation to update the Reports."));
  // The same date and book gave 1 before the closing, so the change to 2 comes from this step.
  QCOMPARE(periods.CheckPeriodDate(QDate(2026, 3, 10), 4), 2);

  // 4. The GL window's "&Open Book": JV typed, OK, Yes.
  prompts.clear();
  prompts.answer(forms::vbYes).answer(forms::vbOK);
  test::whenModal([&](QWidget* w) {
    pickMonth(w, QDate(2026, 3, 1));
    // Option 52 is not tied to a book; the one to open is whatever this field holds when OK is
    // clicked.
    test::typeInto(test::find<QLineEdit>(w, QStringLiteral("txtEntity")), QStringLiteral("JV"));
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption0")));
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption1")));
  });
  ledger::showPeriodDialog(52, 0, QString());
  QCOMPARE(prompts.messages().value(1), QStringLiteral("The month has been opened."));
  QCOMPARE(periods.CheckPeriodDate(QDate(2026, 3, 10), 4), 1);
  // Opening the month takes its JV lines out of GL again, so the list is empty and not merely
  // shorter.
  QCOMPARE(glLines("JV", "202603"), QStringList());
  ORV_VERIFY_PROMPTS(prompts);
}

// A row holds the call's option, sub-option and title, the value of sw_Compare, and then what the
// dialog must show. The last column sets the page counts before the dialog opens and is no
// expected value.
void TestPeriodDialog::opening_data() {
  QTest::addColumn<int>("option");
  QTest::addColumn<int>("sub");
  QTest::addColumn<QString>("title");
  QTest::addColumn<QString>("compare");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QDate>("month");
  QTest::addColumn<QString>("fields");
  QTest::addColumn<QString>("entityLabel");
  QTest::addColumn<int>("pages");  // the AP and CD detailed books' page counts
  // The start months expected, matching what the fixture writes to SYS. A stored period starts on
  // day 1, while today keeps its 15.
  const QDate ap(2026, 2, 1), cd(2026, 1, 1), gl(2025, 12, 1), rpt(2025, 11, 1), today(2026, 3, 15);
  const QString period = QStringLiteral("Period Selection");
  QTest::newRow("21 AP close") << 21 << 0 << "" << "0" << period << ap << "" << "Department :" << 5;
  QTest::newRow("61 AP period") << 61 << 0 << "" << "0" << period << ap << "" << "Department :" << 5;
  QTest::newRow("22 CD close") << 22 << 0 << "" << "0" << period << cd << "" << "Department :" << 5;
  QTest::newRow("3 journal close") << 3 << 0 << "" << "0" << period << gl << "" << "Department :" << 5;
  QTest::newRow("100 preparation") << 100 << 0 << "" << "0" << period << gl << "" << "Department :" << 5;
  // Although a title is passed, the caption stays "Period Selection"; options 11, 12 and 13 below
  // do show theirs.
  QTest::newRow("6 title ignored") << 6 << 0 << "Acct Group Schedules" << "0" << period << rpt
                                   << "txtEntity cmdEntity" << "Acct Group" << 5;
  QTest::newRow("11 title") << 11 << 1 << "Trial Balance Report" << "0" << "Trial Balance Report" << rpt << ""
                            << "Department :" << 5;
  // Starts one month before the reports' period: 202511 gives 1 October 2025.
  QTest::newRow("12 month before") << 12 << 2 << "Comparative" << "0" << "Comparative" << QDate(2025, 10, 1)
                                   << "txtEntity cmdEntity" << "Department :" << 5;
  // With sw_Compare at "1" the start goes back a year, from November 2025 to November 2024.
  QTest::newRow("13 last year") << 13 << 0 << "Comparative" << "1" << "Comparative" << QDate(2024, 11, 1) << ""
                                << "Department :" << 5;
  QTest::newRow("52 book") << 52 << 0 << "" << "0" << period << gl << "txtEntity" << "Book " << 5;
  // The fields of option 8 depend on the sub-option: 2 offers the trade choice, 4 a payee with its
  // button and check box.
  QTest::newRow("8/2 trade") << 8 << 2 << "" << "0" << period << ap << "optTrade(0)" << "Department :" << 5;
  QTest::newRow("8/4 payee") << 8 << 4 << "" << "0" << period << ap << "txtEntity cmdEntity chkForThePeriod"
                             << "VendorID   :" << 5;
  // The page count decides both the label and the fields. With 1 page the label ends in (1-1) and
  // txtEntity stays hidden; with 5 it ends in (1-5) and txtEntity shows, as in the next row.
  QTest::newRow("90 one page") << 90 << 0 << "" << "0" << period << cd << "txtPage" << "Page No.(1-1):" << 1;
  QTest::newRow("90 five pages") << 90 << 0 << "" << "0" << period << cd << "txtEntity txtPage" << "Page No.(1-5):" << 5;
  QTest::newRow("92 pages") << 92 << 0 << "" << "0" << period << gl << "txtEntity txtPage" << "Page No.(1-5):" << 5;
  QTest::newRow("94 one page") << 94 << 0 << "" << "0" << period << ap << "txtPage" << "Page No.(1-1):" << 1;
  // The label reads (1-0) although the parameters hold 5, and both fields show, so this option
  // does not follow the counts as 90 and 94 do.
  QTest::newRow("96 always") << 96 << 0 << "" << "0" << period << gl << "txtEntity txtPage" << "Page No.(1-0):" << 5;
  // No stored period applies to this option, so it starts on the fixture's today, the 15th, and
  // not on the first of the month.
  QTest::newRow("77 no start") << 77 << 0 << "" << "0" << period << today << "" << "Department :" << 5;
}

// Every option's caption, start month and fields (the trade choice reset to
// "All" whatever the last showing chose).
void TestPeriodDialog::opening() {
  QFETCH(int, option);
  QFETCH(int, sub);
  QFETCH(QString, title);
  QFETCH(QString, compare);
  QFETCH(QString, caption);
  QFETCH(QDate, month);
  QFETCH(QString, fields);
  QFETCH(QString, entityLabel);
  QFETCH(int, pages);
  PeriodDialogFixture f;
  // Both counts get the same number, so a row need not say which of the two its option reads.
  for (const char* code : {"REPORTAPDETAILEDPAGES", "REPORTCDDETAILEDPAGES"})
    f.c().Execute(QStringLiteral("UPDATE PARAMETERS SET ParamValue = ? WHERE Code = ?"),
                  db::Params{QString::number(pages), QString::fromLatin1(code)});
  // The fixture loaded the parameters before this update, so without a second load the dialog
  // would work with the old page counts.
  app::Parameters().LoadParameters();
  app::sw_Compare = compare;
  // The first showing leaves optTrade(2) chosen and the second must find optTrade(0) checked
  // again. For the other options the second showing repeats the same checks.
  for (int round = 0; round < 2; ++round) {
    test::whenModal([&](QWidget* w) {
      QCOMPARE(w->windowTitle(), caption);
      QCOMPARE(test::find<QDateEdit>(w, QStringLiteral("dtpPeriod"))->date(), month);
      QCOMPARE(visibleFields(w), fields);
      QCOMPARE(test::find<QLabel>(w, QStringLiteral("lblLabel2(1)"))->text(), entityLabel);
      if (option == 8 && sub == 2) {
        QVERIFY(test::find<QRadioButton>(w, QStringLiteral("optTrade(0)"))->isChecked());
        test::click(test::find<QRadioButton>(w, QStringLiteral("optTrade(2)")));
      }
      // Leaves through Cancel, so that showing an option does not also carry out its step.
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption1")));
    });
    ledger::showPeriodDialog(qint16(option), qint16(sub), title);
  }
  ORV_VERIFY_PROMPTS(f.prompts);
}

// Moving the picker is enough to set app::SelectedPeriod, and Cancel does not put the earlier
// value back. The closing itself does not run, so GL has no AP line for July 2025.
void TestPeriodDialog::cancelAfterMovingThePicker() {
  PeriodDialogFixture f;
  test::whenModal([&](QWidget* w) {
    pickMonth(w, QDate(2025, 7, 1));
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption1")));
  });
  ledger::showPeriodDialog(21, 0, QString());
  QCOMPARE(app::SelectedPeriod, QStringLiteral("202507"));
  QCOMPARE(f.glRows("AP", "202507"), 0);
}

// From the AP window's "&Close Period": No runs nothing; Yes closes the
// month, says so, and the dialog stays open with the same month; the
// current period does not move; the form's date check then answers 2.
void TestPeriodDialog::closingTheAPMonth() {
  PeriodDialogFixture f;
  // The first OK click uses up No; the second uses Yes and then OK for the message that the book
  // has been closed.
  f.prompts.answer(forms::vbNo).answer(forms::vbYes).answer(forms::vbOK);
  test::whenModal([&](QWidget* w) {
    auto* ok = test::find<QPushButton>(w, QStringLiteral("cmdOption0"));
    test::click(ok);
    // Checked between the two clicks, since after the second one it could no longer be seen
    // whether No had written something.
    QCOMPARE(f.glRows("AP", "202602"), 0);
    test::click(ok);
    QVERIFY(w->isVisible());
    QCOMPARE(test::find<QDateEdit>(w, QStringLiteral("dtpPeriod"))->date(), QDate(2026, 2, 1));
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption1")));
  });
  ui::BookContext ap;
  ap.code = QStringLiteral("AP");
  QVERIFY(ui::runBookAction(QStringLiteral("frmAP.mnuInv7"), ap, nullptr));
  QCOMPARE(f.prompts.messages(),
           (QStringList{kCloseAPQuestion,
                        kCloseAPQuestion,
                        "The AP book for February 2026 (202602) has been closed."}));
  QCOMPARE(f.prompts.seen()[0].title, QStringLiteral("Warning"));
  QCOMPARE(f.prompts.seen()[2].icon(), int(forms::vbInformation));
  QVERIFY(f.glRows("AP", "202602") > 0);
  // The ledger lines carry the fixture's user, taken from app::UserCode at the time of the
  // closing.
  QCOMPARE(f.c().Scalar(QStringLiteral("SELECT MAX(PostedBy) FROM GL WHERE BatchType = 'AP'")).toString(),
           QStringLiteral("E0002"));
  // Closing February leaves AP's current period on February, in the global and in SYS. Moving it
  // is the task of option 61.
  QCOMPARE(app::APPERIOD, QStringLiteral("202602"));
  QCOMPARE(f.sys("APPeriod"), QStringLiteral("202602"));
  QCOMPARE(ledger::clsPeriod().CheckPeriodDate(QDate(2026, 2, 10), 0), 2);
  // The closing concerns one book: the same date is still open for book 4, JV, which the fixture
  // opened again.
  QCOMPARE(ledger::clsPeriod().CheckPeriodDate(QDate(2026, 2, 10), 4), 1);
  ORV_VERIFY_PROMPTS(f.prompts);
}

// The closing shows a progress dialog naming the book, the month and each
// step; Cancel stops it before its commit (nothing kept, the clerk told),
// and the commit itself offers no Cancel. Run again, it closes the month.
void TestPeriodDialog::closingShowsItsStepsAndStops() {
  PeriodDialogFixture f;
  // Collects what the progress dialog shows as title, text and button, parted by a bar. A "-" in
  // the last place means that no Cancel is offered.
  test::ProgressWatch progress;
  // With 3 the first three steps are shown in full and a fourth entry is recorded before the stop
  // takes hold, which is the 4 in the count of entries below.
  progress.stopAt = 3;
  // Two runs with two boxes each: Yes and OK for the closing that is stopped, Yes and OK for the
  // one that goes through.
  f.prompts.answer(forms::vbYes).answer(forms::vbOK).answer(forms::vbYes).answer(forms::vbOK);
  test::whenModal([&](QWidget* w) {
    auto* ok = test::find<QPushButton>(w, QStringLiteral("cmdOption0"));
    test::click(ok);
    // Step 2 had already copied lines to the ledger. Finding none shows that the stop took them
    // back, as it came before the saving in step 6.
    QCOMPARE(f.glRows("AP", "202602"), 0);
    test::click(ok);
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption1")));
  });
  ui::BookContext ap;
  ap.code = QStringLiteral("AP");
  QVERIFY(ui::runBookAction(QStringLiteral("frmAP.mnuInv7"), ap, nullptr));
  const QString what = QStringLiteral("Closing|AP book, February 2026 (202602)\n");
  const QStringList steps{"Waiting for the month's saves to finish (step 1 of 6)…|Cancel",
                          "Copying the month's lines to the ledger (step 2 of 6)…|Cancel",
                          "Checking the accounts and that each document balances (step 3 of 6)…|Cancel"};
  QStringList expected;
  for (const QString& s : steps) expected << what + s;
  // The first three entries are compared word for word; the fourth counts in the size but is not
  // compared, as its text is not what this test is about.
  QCOMPARE(progress.seen.mid(0, 3), expected);
  QCOMPARE(progress.seen.size(), 4 + 6);  // stopped as step 4 began; then the whole closing
  QCOMPARE(progress.seen.last(), QStringLiteral("Closing|AP book, February 2026 (202602)\nSaving (step 6 of 6)…|-"));
  QCOMPARE(f.prompts.messages(),
           (QStringList{kCloseAPQuestion,
                        "The closing was stopped. Nothing was changed.",
                        kCloseAPQuestion,
                        "The AP book for February 2026 (202602) has been closed."}));
  QCOMPARE(f.prompts.seen()[1].icon(), int(forms::vbInformation));
  // The closing question frames No: an Enter closes nothing.
  QCOMPARE(f.prompts.seen()[0].style, int(forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2));
  QVERIFY(f.glRows("AP", "202602") > 0);
  ORV_VERIFY_PROMPTS(f.prompts);
}

// The journal window's "Close Period" (option 3, the open book) names the
// month's last day; the GL window's "&Open Book" reopens it.
void TestPeriodDialog::journalBookClosingAndReopening() {
  PeriodDialogFixture f;
  // A month end in a leap year: the question must name 29 February, which a fixed 28 would miss.
  // The dates are bound as QDate values, so no date format has to be chosen here.
  f.c().Execute(QStringLiteral("INSERT INTO PERIODS (Period, PD_Start, PD_END) VALUES ('202402', ?, ?)"),
                db::Params{QDate(2024, 2, 1), QDate(2024, 2, 29)});
  ui::BookCode = QStringLiteral("JV");
  app::FormOption = 3;
  app::FormSubOption = 0;
  f.prompts.answer(forms::vbYes).answer(forms::vbOK);
  test::whenModal([&](QWidget* w) {
    // This option starts at the GL period, December 2025 in the fixture, so the month has to be
    // picked.
    pickMonth(w, QDate(2024, 2, 1));
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption0")));
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption1")));
  });
  QVERIFY(ui::openForm(QStringLiteral("frmEntPeriod"), nullptr));
  QCOMPARE(f.prompts.messages(),
           (QStringList{"About to close the JV book for the month ending 29 Feb 2024. All transactions for this period "
                        "can no longer be edited. Are you sure?",
                        "The JV book for February 2024 (202402) has been closed. You must rerun the Financial "
                        "Preparation to update the Reports."}));
  QCOMPARE(f.prompts.seen()[1].icon(), int(forms::vbInformation));
  QCOMPARE(f.prompts.seen()[0].title, QStringLiteral("Confirmation"));
  QCOMPARE(f.prompts.seen()[0].style, int(forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2));
  // The test adds no JV batch to this month, and the closing leaves one row for it in GL. That row
  // is what the reopening has to remove for the count to fall to 0.
  QCOMPARE(f.glRows("JV", "202402"), 1);
  f.prompts.clear();
  f.prompts.answer(forms::vbYes).answer(forms::vbOK);
  test::whenModal([&](QWidget* w) {
    pickMonth(w, QDate(2024, 2, 1));
    // Typed in small letters on purpose: the question below names JV, so the step works with the
    // capitals the field makes of it.
    test::typeInto(test::find<QLineEdit>(w, QStringLiteral("txtEntity")), QStringLiteral("jv"));
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption0")));
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption1")));
  });
  ledger::showPeriodDialog(52, 0, QString());
  QCOMPARE(f.prompts.messages(), (QStringList{"Are you sure you want to open JV Book for month ending 29 Feb 2024?",
                                              "The month has been opened."}));
  QCOMPARE(f.glRows("JV", "202402"), 0);
  ORV_VERIFY_PROMPTS(f.prompts);
}

// "gl" becomes GL and is refused on leaving the field; OK with the field
// empty refuses too; neither asks the question.
void TestPeriodDialog::reopenRefusesBadBooks() {
  PeriodDialogFixture f;
  // Closes February's AP book directly, without the dialog. There is then a closed month that a
  // refusal must leave closed, which the count at the end checks.
  f.c().Call(QStringLiteral("sp_PostAPtoGL"), {QStringLiteral("202602")});
  f.prompts.answer(forms::vbOK).answer(forms::vbOK);
  test::whenModal([&](QWidget* w) {
    auto* book = test::find<QLineEdit>(w, QStringLiteral("txtEntity"));
    test::typeInto(book, QStringLiteral("gl"));
    QCOMPARE(book->text(), QStringLiteral("GL"));
    // The click takes the focus out of the field, whose check refuses GL and takes the focus back.
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption0")));
    QVERIFY(book->hasFocus());
    book->clear();
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption0")));
    // Three clicks give two messages: Cancel is not held up by the check on the book, although the
    // field is still empty.
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption1")));
  });
  ledger::showPeriodDialog(52, 0, QString());
  QCOMPARE(f.prompts.messages(), (QStringList{"Invalid book.", "Invalid book."}));
  QVERIFY(f.glRows("AP", "202602") > 0);
  ORV_VERIFY_PROMPTS(f.prompts);
}

// Option 61 moves only the AP book's period, in SYS and the global, and
// closes the dialog without a message.
void TestPeriodDialog::currentPeriodChangesOneBook() {
  PeriodDialogFixture f;
  bool closed = false;
  test::whenModal([&](QWidget* w) {
    const QPointer<QWidget> dialog(w);  // the click may close and delete it
    pickMonth(w, QDate(2026, 4, 1));
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption0")));
    // A dialog that has closed may be hidden or already deleted. The QPointer turns null on
    // deletion, so the first test keeps the second from touching an object that is gone.
    closed = !dialog || !dialog->isVisible();
  });
  // No code is set in the context: the action's own name is enough for the dialog to know that the
  // AP period is meant.
  ui::BookContext ap;
  QVERIFY(ui::runBookAction(QStringLiteral("frmAP.mnuGen0"), ap, nullptr));
  QVERIFY(closed);
  QCOMPARE(app::APPERIOD, QStringLiteral("202604"));
  QCOMPARE(f.sys("APPeriod"), QStringLiteral("202604"));
  // The other periods keep the fixture's months in memory and in the table, so an update that
  // moved them along with AP would show here.
  QCOMPARE(app::CDBPERIOD, QStringLiteral("202601"));
  QCOMPARE(app::glperiod, QStringLiteral("202512"));
  QCOMPARE(f.sys("CDBPeriod"), QStringLiteral("202601"));
  QCOMPARE(f.sys("GLPeriod"), QStringLiteral("202512"));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// A current period that SYS does not take: the error shows, the dialog
// stays open, and neither SYS nor the global moves.
void TestPeriodDialog::failedCurrentPeriodKeepsTheGlobal() {
  PeriodDialogFixture f;
  // The refusal has to come from the database, so a trigger raises it. PostgreSQL needs a function
  // behind its trigger, while the other engine takes the error inside the trigger. It is created
  // after the fixture, whose own update of SYS it would otherwise stop.
  if (f.c().isPostgres()) {
    f.c().Execute(QStringLiteral("CREATE FUNCTION orv_test_sys_refuses() RETURNS trigger AS $$ BEGIN "
                                 "RAISE EXCEPTION 'settings are read-only'; END $$ LANGUAGE plpgsql"));
    f.c().Execute(QStringLiteral("CREATE TRIGGER orv_test_sys_refuses BEFORE UPDATE ON SYS FOR EACH ROW "
                                 "EXECUTE FUNCTION orv_test_sys_refuses()"));
  } else {
    f.c().Execute(QStringLiteral("CREATE TRIGGER orv_test_sys_refuses BEFORE UPDATE ON SYS BEGIN "
                                 "SELECT RAISE(ABORT, 'settings are read-only'); END"));
  }
  f.prompts.answer(forms::vbOK);
  bool open = false;
  test::whenModal([&](QWidget* w) {
    pickMonth(w, QDate(2026, 4, 1));
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption0")));
    open = w->isVisible();
    // No override cursor may be left, or the program would go on showing a busy pointer after the
    // error has been told.
    QVERIFY(!QApplication::overrideCursor());
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption1")));
  });
  ui::BookContext ap;
  QVERIFY(ui::runBookAction(QStringLiteral("frmAP.mnuGen0"), ap, nullptr));
  QVERIFY(open);
  // Option 61 asks no question before it writes, so the error is the first and last box.
  QCOMPARE(f.prompts.seen().size(), 1);
  QVERIFY2(f.prompts.seen()[0].text.contains(QLatin1String("settings are read-only")),
           qPrintable(f.prompts.seen()[0].text));
  // A global set before the failed write would leave the program in April while the table stayed
  // in February, so both are compared.
  QCOMPARE(app::APPERIOD, QStringLiteral("202602"));
  QCOMPARE(f.sys("APPeriod"), QStringLiteral("202602"));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// A refused closing shows its error and leaves the dialog open with the
// pointer restored; nothing is written.
void TestPeriodDialog::failedStepKeepsTheDialogOpen() {
  PeriodDialogFixture f;
  // Amounts are stored in ten-thousandths, so 10000 adds 1.00 to a debit line of February's first
  // voucher. Its credits stay as they were, and the voucher no longer balances.
  f.c().Execute(QStringLiteral("UPDATE APDT SET Debit = Debit + 10000 WHERE Voucher = (SELECT MIN(Voucher) FROM AP "
                               "WHERE Period = '202602') AND Debit > 0"));
  // Yes lets the closing start, and OK dismisses the error that it ends with.
  f.prompts.answer(forms::vbYes).answer(forms::vbOK);
  bool open = false;
  test::whenModal([&](QWidget* w) {
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption0")));
    open = w->isVisible();
    QVERIFY(!QApplication::overrideCursor());
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption1")));
  });
  ledger::showPeriodDialog(21, 0, QString());
  QVERIFY(open);
  QCOMPARE(f.prompts.seen().size(), 2);
  QVERIFY2(f.prompts.seen()[1].text.contains(QLatin1String("does not balance")), qPrintable(f.prompts.seen()[1].text));
  // The balance check is step 3 and follows the copying of step 2, so 0 rows shows that the copied
  // lines were taken back.
  QCOMPARE(f.glRows("AP", "202602"), 0);
  ORV_VERIFY_PROMPTS(f.prompts);
}

// An option with no step and no report (11, or 8 with an unknown
// sub-option) stores the month and stays open.
void TestPeriodDialog::optionWithoutActionStoresTheMonth() {
  PeriodDialogFixture f;
  for (const auto& [option, sub] : {std::pair{11, 1}, std::pair{8, 99}}) {
    // Cleared for each pair, or the 202506 stored by the first would satisfy the check of the
    // second.
    app::SelectedPeriod.clear();
    bool open = false;
    test::whenModal([&](QWidget* w) {
      pickMonth(w, QDate(2025, 6, 1));
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption0")));
      open = w->isVisible();
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption1")));
    });
    ledger::showPeriodDialog(qint16(option), qint16(sub), QStringLiteral("Trial Balance Report"));
    QVERIFY(open);
    QCOMPARE(app::SelectedPeriod, QStringLiteral("202506"));
  }
  ORV_VERIFY_PROMPTS(f.prompts);
}

// The preparation (option 100): a refusal leaves the reporting period of
// SYS and the globals and the prepared figures on the old month; a success
// moves all of them and says so; the dialog stays open.
void TestPeriodDialog::preparation() {
  PeriodDialogFixture f;
  // Posts February's AP lines first, so that the preparation has ledger figures of that month to
  // work on.
  f.c().Call(QStringLiteral("sp_PostAPtoGL"), {QStringLiteral("202602")});
  // 100 ten-thousandths are one centavo. Added to the debits of a single account, it is enough to
  // make total debits and credits differ.
  f.c().Execute(QStringLiteral("UPDATE GLBalance SET Debit = Debit + 100 WHERE Period = '202602' AND Debit > 0 "
                               "AND Code = (SELECT MIN(Code) FROM GLBalance WHERE Debit > 0)"));
  f.prompts.answer(forms::vbOK).answer(forms::vbOK);
  test::whenModal([&](QWidget* w) {
    pickMonth(w, QDate(2026, 2, 1));
    auto* ok = test::find<QPushButton>(w, QStringLiteral("cmdOption0"));
    test::click(ok);
    // Looked at between the two clicks: the refused run must leave SYS, the global and the emptied
    // FinancialBalance as the fixture set them.
    QCOMPARE(f.sys("rptpdEnd"), QStringLiteral("202511"));
    QCOMPARE(f.sys("rptpdStart"), QStringLiteral("202511"));
    QCOMPARE(app::rptpdEnd, QStringLiteral("202511"));
    QCOMPARE(f.c().Scalar(QStringLiteral("SELECT COUNT(*) FROM FinancialBalance")).toInt(), 0);
    // Takes the centavo off again. The same conditions find the same rows, because the addition
    // turned no debit positive that was not so before. With the balance restored, the second OK
    // can succeed.
    f.c().Execute(QStringLiteral("UPDATE GLBalance SET Debit = Debit - 100 WHERE Period = '202602' AND Debit > 0 "
                                 "AND Code = (SELECT MIN(Code) FROM GLBalance WHERE Debit > 0)"));
    test::click(ok);
    QVERIFY(w->isVisible());
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption1")));
  });
  ledger::showPeriodDialog(100, 0, QString());
  // The preparation asks no question, so the two boxes are the refusal of the first click and the
  // success of the second.
  QCOMPARE(f.prompts.seen().size(), 2);
  QVERIFY2(f.prompts.seen()[0].text.contains(QLatin1String("does not balance through 202602")),
           qPrintable(f.prompts.seen()[0].text));
  QCOMPARE(f.prompts.seen()[1].text, QStringLiteral("Financial Report Preparation Completed."));
  QCOMPARE(f.prompts.seen()[1].title, QStringLiteral("Message"));
  // Preparing one month sets both ends of the report range to it: 202511 becomes 202602 at the
  // start and at the end.
  QCOMPARE(f.sys("rptpdEnd"), QStringLiteral("202602"));
  QCOMPARE(f.sys("rptpdStart"), QStringLiteral("202602"));
  QCOMPARE(app::rptpdEnd, QStringLiteral("202602"));
  QCOMPARE(app::rptpdstart, QStringLiteral("202602"));
  QVERIFY(f.c().Scalar(QStringLiteral("SELECT COUNT(*) FROM FinancialBalance WHERE Period = '202602'")).toInt() > 0);
  ORV_VERIFY_PROMPTS(f.prompts);
}

// The two limits and their neighbours outside: 1999 and 20000 pass, 1998 and 20001 do not. The
// empty field and ABC stand for text that gives no number.
void TestPeriodDialog::yearField_data() {
  QTest::addColumn<QString>("year");
  QTest::addColumn<bool>("valid");
  QTest::newRow("1998") << "1998" << false;
  QTest::newRow("1999") << "1999" << true;
  QTest::newRow("20000") << "20000" << true;
  QTest::newRow("20001") << "20001" << false;
  QTest::newRow("empty") << "" << false;
  QTest::newRow("ABC") << "ABC" << false;
}

// The year field's test, on leaving it and again on OK (a task without
// action, 99, shows only the test).
void TestPeriodDialog::yearField() {
  QFETCH(QString, year);
  QFETCH(bool, valid);
  PeriodDialogFixture f;
  // A valid year brings up no box at all with task 99, so answers are queued for the refused ones
  // alone.
  if (!valid) f.prompts.answer(forms::vbOK).answer(forms::vbOK);
  test::whenModal([&](QWidget* w) {
    auto* field = test::find<QLineEdit>(w, QStringLiteral("txtYear"));
    test::typeInto(field, year);
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption(0)")));
    // A refused year gets the focus back, while an accepted one lets it go.
    QCOMPARE(field->hasFocus(), !valid);
    if (!valid) {
      // OK with the field left untouched since: the test runs again.
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption(0)")));
    }
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption(1)")));
  });
  ledger::showYearDialog(99, 0, QString());
  // An invalid year is told once for each OK click. The Cancel that follows adds no third message,
  // so a bad year does not keep the clerk in the dialog.
  QCOMPARE(f.prompts.messages(), valid ? QStringList() : (QStringList{"Invalid Year!", "Invalid Year!"}));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// OK with the year never visited posts nothing; forwarded balances of 2026
// pass "2026", the year-end close of 2026 passes 2027 and closes 2026; a
// month of 2026 reopened after it says the close no longer stands.
void TestPeriodDialog::yearSteps() {
  PeriodDialogFixture f;
  // Chooses the account that is to receive the year's net from the chart itself, the lowest code
  // of type EQ outside the MAS rows, so no code is written into the test.
  f.c().Execute(QStringLiteral("UPDATE SYS SET RetainedEarning = (SELECT MIN(Code) FROM ACCTCODE WHERE Type = 'EQ' "
                               "AND COALESCE(Mast_Dept, '') <> 'MAS')"));
  // Brings the new account into app::RetainedEarning, which the expected message is built from
  // further down.
  app::ResetGlobalVariables();
  // An expense of February, closed in its book.
  const QString expense = f.c().Scalar(QStringLiteral("SELECT MIN(Code) FROM ACCTCODE WHERE Type = 'EX' AND "
                                                      "COALESCE(Mast_Dept, '') <> 'MAS'")).toString();
  // An asset account for the other side of the entry, so that the expense is what the batch adds
  // to the year's net.
  const QString cash = f.c().Scalar(QStringLiteral("SELECT MIN(Code) FROM ACCTCODE WHERE Type = 'AS' AND "
                                                   "COALESCE(Mast_Dept, '') <> 'MAS'")).toString();
  f.c().Execute(QStringLiteral("INSERT INTO JV (Batch, BatchDate, BatchType, Period, Cancelled) "
                               "VALUES ('Y1', ?, 'JV', '202602', 0)"), db::Params{QDate(2026, 2, 5)});
  // 250000 is 25.00 in ten-thousandths, the same on both sides, since a batch that does not
  // balance could not be posted.
  f.c().Execute(QStringLiteral("INSERT INTO JVDT (Batch, SeqNo, Period, Code, Dept, Debit, Credit) VALUES "
                               "('Y1', 1, '202602', ?, '', 250000, 0), ('Y1', 2, '202602', ?, '', 0, 250000)"),
                db::Params{expense, cash});
  f.c().Call(QStringLiteral("sp_PostGLtoGL"), {QStringLiteral("202602"), QStringLiteral("JV")});
  // One answer for each box to come: OK for the year refused, No and then Yes for the question
  // asked twice, OK for the result.
  f.prompts.answer(forms::vbOK).answer(forms::vbNo).answer(forms::vbYes).answer(forms::vbOK);
  test::whenModal([&](QWidget* w) {
    QCOMPARE(w->windowTitle(), QStringLiteral("Year End Closing"));
    QCOMPARE(test::find<QLabel>(w, QStringLiteral("lblLabel3"))->text(), QStringLiteral("Enter Year to close."));
    auto* ok = test::find<QPushButton>(w, QStringLiteral("cmdOption(0)"));
    test::click(ok);  // the year never visited
    test::typeInto(test::find<QLineEdit>(w, QStringLiteral("txtYear")), QStringLiteral("2026"));
    test::click(ok);
    test::click(ok);
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption(1)")));
  });
  ledger::showYearDialog(23, 0, QString());
  const QString question = QStringLiteral("Please run Financial Report Preparation for the last period of the year "
                                          "first. If it has been done, do you wish to proceed with year end closing "
                                          "procedure for the year 2026 ?");
  // The answer names the year and what went to retained earnings.
  const QString retained = app::RetainedEarning;
  // Takes the expected figure from the closing's own line on the retained earnings account. It is
  // credit less debit, so a loss is negative: -25.00 would be told as a net loss of 25.00.
  const Currency net = Currency::fromRaw(
      f.c().Scalar(QStringLiteral("SELECT SUM(Credit - Debit) FROM GL WHERE BatchType = 'YC' AND Period = '202612' "
                                  "AND Code = ?"),
                   db::Params{retained})
          .toLongLong());
  const QString closed = QStringLiteral("Year-End Closing of 2026 posted: the year's net %1 of %2 moved to retained "
                                        "earnings (%3).")
                             .arg(net < Currency() ? QStringLiteral("loss") : QStringLiteral("income"),
                                  net.abs().format(QStringLiteral("#,##0.00")), retained);
  // The question stands here twice but the result once: a No that closed the year all the same
  // would add a second result.
  QCOMPARE(f.prompts.messages(), (QStringList{"Invalid Year!", question, question, closed}));
  QCOMPARE(f.prompts.seen()[1].title, QStringLiteral("Warning!"));
  // The closing's lines lie in the last period of the year closed, 202612, under a batch named YC
  // and the year.
  QVERIFY(f.c().Scalar(QStringLiteral("SELECT COUNT(*) FROM GL WHERE BatchType = 'YC' AND Period = '202612' "
                                      "AND Batch = 'YC2026'")).toInt() > 0);

  // December prepared since the last change: the close does not ask; a line
  // posted into the year since makes it ask again.
  const auto closeAgain = [&] {
    test::whenModal([&](QWidget* w) {
      test::typeInto(test::find<QLineEdit>(w, QStringLiteral("txtYear")), QStringLiteral("2026"));
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption(0)")));
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption(1)")));
    });
    ledger::showYearDialog(23, 0, QString());
  };
  // Prepares December, the last period of the year, which is what the closing's question reminds
  // the clerk to do.
  f.c().Call(QStringLiteral("sp_PrepareFinance"), {QStringLiteral("202612")});
  f.prompts.clear();
  // A single answer is queued, because the dialog is expected to go straight to its result.
  f.prompts.answer(forms::vbOK);
  closeAgain();
  // The net is the same as the first time, as no book was posted between the two closings.
  QCOMPARE(f.prompts.messages(), QStringList{closed});
  f.c().Execute(QStringLiteral("INSERT INTO JV (Batch, BatchDate, BatchType, Period, Cancelled) "
                               "VALUES ('Y2', ?, 'JV', '202602', 0)"), db::Params{QDate(2026, 2, 6)});
  f.c().Execute(QStringLiteral("INSERT INTO JVDT (Batch, SeqNo, Period, Code, Dept, Debit, Credit) VALUES "
                               "('Y2', 1, '202602', ?, '', 10000, 0), ('Y2', 2, '202602', ?, '', 0, 10000)"),
                db::Params{expense, cash});
  // The February book is already posted, so the new batch gets into GL by taking the book out and
  // posting it again. That also makes the ledger newer than December's preparation.
  f.c().Call(QStringLiteral("sp_UnpostBook"), {QStringLiteral("202602"), QStringLiteral("JV")});
  f.c().Call(QStringLiteral("sp_PostGLtoGL"), {QStringLiteral("202602"), QStringLiteral("JV")});
  f.prompts.clear();
  // No is enough to see that the question has come back, and it leaves the closing as it was.
  f.prompts.answer(forms::vbNo);
  closeAgain();
  QCOMPARE(f.prompts.messages(), QStringList{question});
  f.prompts.clear();
  // Closes the year again with the second batch included, so that the forwarding that follows
  // starts from a current closing.
  f.prompts.answer(forms::vbYes).answer(forms::vbOK);
  closeAgain();

  f.prompts.clear();
  f.prompts.answer(forms::vbYes).answer(forms::vbOK);
  test::whenModal([&](QWidget* w) {
    QCOMPARE(w->windowTitle(), QStringLiteral("Report Year"));
    // The year typed is the one that receives the opening: for 2027 the lines go to 202701 under
    // the batch FB2027.
    test::typeInto(test::find<QLineEdit>(w, QStringLiteral("txtYear")), QStringLiteral("2027"));
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption(0)")));
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption(1)")));
  });
  ledger::showYearDialog(22, 0, QString());
  const Currency forwarded = Currency::fromRaw(
      f.c().Scalar(QStringLiteral("SELECT SUM(Debit) FROM GL WHERE BatchType = 'FB' AND Period = '202701'")).toLongLong());
  // An opening of zero would fit the message as well, so the amount has to be more than nothing
  // for that comparison to mean something.
  QVERIFY(forwarded > Currency());
  QCOMPARE(f.prompts.messages(),
           (QStringList{"Proceed with Posting Forwarded Balances for the Year 2027 ?",
                        QStringLiteral("Forward Balances of 2027 posted: %1 forwarded into its opening (its debits, "
                                       "equal to its credits).")
                            .arg(forwarded.format(QStringLiteral("#,##0.00")))}));
  QVERIFY(f.c().Scalar(QStringLiteral("SELECT COUNT(*) FROM GL WHERE BatchType = 'FB' AND Period = '202701' "
                                      "AND Batch = 'FB2027'")).toInt() > 0);
  // Reopening February of the closed year is told after its own message.
  f.prompts.clear();
  // Three boxes: the question, the message that the month is open, and the warning about the
  // year-end steps. Closing comes before forwarding in that warning, because the new opening
  // depends on the closed year.
  f.prompts.answer(forms::vbYes).answer(forms::vbOK).answer(forms::vbOK);
  test::whenModal([&](QWidget* w) {
    pickMonth(w, QDate(2026, 2, 1));
    test::typeInto(test::find<QLineEdit>(w, QStringLiteral("txtEntity")), QStringLiteral("JV"));
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption0")));
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption1")));
  });
  ledger::showPeriodDialog(52, 0, QString());
  QCOMPARE(f.prompts.messages(),
           (QStringList{"Are you sure you want to open JV Book for month ending 28 Feb 2026?",
                        "The month has been opened.",
                        "The year-end steps were run before this change: run again, in this order, Year-End "
                        "Closing of 2026 and Forward Balances of 2027."}));
  QCOMPARE(f.prompts.seen()[2].icon(), int(forms::vbExclamation));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// A bank charge of 31 December 2025 found late, before the first year kept,
// its month closed and the year before closed again: forwarding 2026's
// opening again moves BDO's balance under its saved January reconciliation,
// and the step's answer says so.
void TestPeriodDialog::forwardingTellsASavedReconciliation() {
  PeriodDialogFixture f;
  // The helper brings the books to the point where the forwarding alone is left for the dialog to
  // do.
  test::lateBankChargeBeforeTheFirstYear(f.c());
  // Two answers and not three: the changed reconciliation is told in the same box as the result,
  // after an empty line.
  f.prompts.answer(forms::vbYes).answer(forms::vbOK);
  test::whenModal([&](QWidget* w) {
    test::typeInto(test::find<QLineEdit>(w, QStringLiteral("txtYear")), QStringLiteral("2026"));
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption(0)")));
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption(1)")));
  });
  ledger::showYearDialog(22, 0, QString());
  const QStringList said = f.prompts.messages();
  QCOMPARE(said.size(), 2);
  QCOMPARE(said[0], QStringLiteral("Proceed with Posting Forwarded Balances for the Year 2026 ?"));
  // The step's own answer, then the reconciliation it changed.
  QVERIFY2(said[1].startsWith(QStringLiteral("Forward Balances of 2026 posted: ")), qPrintable(said[1]));
  // The start and the end of the message are compared separately, because the forwarded amount
  // between them is not fixed by this test.
  QVERIFY2(said[1].endsWith(QStringLiteral(" forwarded into its opening (its debits, equal to its credits).\n\nThe "
                                           "reconciliation of BDO - CURRENT ACCOUNT 0012-3456-78 for January 2026 was "
                                           "saved before this change: its book balance is now 2,499,650.00; prepare "
                                           "it again.")),
           qPrintable(said[1]));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// Beginning balances posted into December of a closed year: after its own
// message the dialog names the year-end steps to run again, in order (the
// demo's 2026 opening was forwarded).
void TestPeriodDialog::beginningBalancesIntoAClosedYearAreTold() {
  PeriodDialogFixture f;
  // The procedure is given the year after the one it closes: 2026 closes 2025, the year that the
  // last message names.
  f.c().Call(QStringLiteral("sp_YearEndClose"), {QStringLiteral("2026"), QStringLiteral("3020")});
  // One entry of two lines with 700.00 on each side. The count of BB rows at the end finds the
  // same two lines in the ledger.
  f.c().Execute(QStringLiteral("INSERT INTO BEGBALDT (Year, Period, BatchType, Acct, Dept, Debit, Credit) VALUES "
                               "('2025', '202512', 'JV', '6410', '', 7000000, 0), "
                               "('2025', '202512', 'JV', '2040', '', 0, 7000000)"));
  // The third answer is for the warning, which comes in a box of its own after the message that
  // the month has been closed.
  f.prompts.answer(forms::vbYes).answer(forms::vbOK).answer(forms::vbOK);
  test::whenModal([&](QWidget* w) {
    pickMonth(w, QDate(2025, 12, 1));
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption0")));
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption1")));
  });
  ledger::showPeriodDialog(23, 0, QString());
  QCOMPARE(f.prompts.messages(),
           (QStringList{"Posting the beginning balances of December 2025 (202512). Transactions on the current period "
                        "can no longer be edited after closing. Do you wish to proceed?",
                        "The month has been closed.",
                        "The year-end steps were run before this change: run again, in this order, Year-End Closing "
                        "of 2025 and Forward Balances of 2026."}));
  QCOMPARE(f.prompts.seen()[2].icon(), int(forms::vbExclamation));
  QCOMPARE(f.glRows("BB", "202512"), 2);
  ORV_VERIFY_PROMPTS(f.prompts);
}

// The year's two prints: the general ledger of a year and an account, and
// the beginning balances of a year, each in its shipped layout with the
// year (and the account) it was asked for.
void TestPeriodDialog::yearReports() {
  PeriodDialogFixture f;
  test::ShippedReportFolder folder;
  // Trimmed, so that blanks around the stored code get neither into the field nor into the
  // comparison with the report's values.
  const QString account = f.c().Scalar(QStringLiteral("SELECT MIN(Code) FROM ACCTCODE WHERE Type = 'AS' AND "
                                                      "COALESCE(Mast_Dept, '') <> 'MAS'")).toString().trimmed();
  test::ViewerShown gl, balances;
  test::whenModal([&](QWidget* w) {
    // Task 1 asks for an account as well as a year; for task 21 further down the same field is
    // hidden.
    QVERIFY(test::find<QLineEdit>(w, QStringLiteral("txtAcct"))->isVisible());
    test::typeInto(test::find<QLineEdit>(w, QStringLiteral("txtYear")), QStringLiteral("2026"));
    test::typeInto(test::find<QLineEdit>(w, QStringLiteral("txtAcct")), account);
    // Set up just before the OK click, because the viewer opens while that click is being handled.
    test::catchViewer(gl);
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption(0)")));
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption(1)")));
  });
  ledger::showYearDialog(1, 0, QString());
  QVERIFY(gl.shown);
  QCOMPARE(gl.file, QStringLiteral("ReportGL.rpt"));
  QCOMPARE(gl.caption, QStringLiteral("GL Report"));
  // Checks that both values reached the report, in whatever order. If one is missing, the whole
  // list is printed with the failure.
  QVERIFY2(gl.values.contains(QStringLiteral("2026")) && gl.values.contains(account), qPrintable(gl.values.join(u'|')));

  test::whenModal([&](QWidget* w) {
    QVERIFY(!test::find<QLineEdit>(w, QStringLiteral("txtAcct"))->isVisible());
    test::typeInto(test::find<QLineEdit>(w, QStringLiteral("txtYear")), QStringLiteral("2026"));
    test::catchViewer(balances);
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption(0)")));
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption(1)")));
  });
  ledger::showYearDialog(21, 0, QString());
  QVERIFY(balances.shown);
  QCOMPARE(balances.file, QStringLiteral("BegBalances_Ver2.rpt"));
  QCOMPARE(balances.caption, QStringLiteral("Beginning Balances"));
  // This layout gets the year inside a heading, so the bare number would not be found in the list.
  QVERIFY2(balances.values.contains(QStringLiteral("For the Year 2026")), qPrintable(balances.values.join(u'|')));
  ORV_VERIFY_PROMPTS(f.prompts);
}

ORV_TEST_CLASS(TestPeriodDialog)

// The equity set-up from File › "&Equity".
class TestEquity : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test calls this for each test class on its own, so this one does not rely on the class
  // above having run.
  void initTestCase() {
    ORV_REQUIRE_ENGINE();
    subsystems::register_ledger_periods();
  }
  void editAndSave();
  void figuresKeptToTheCentavo_data();
  void figuresKeptToTheCentavo();
};

// Follows one session from a refused year to a successful save. The boxes come in the order of the
// messages compared at the end, so a step added or moved here changes both that list and the
// number of answers queued.
void TestEquity::editAndSave() {
  PeriodDialogFixture f;
  QCOMPARE(f.c().Scalar(QStringLiteral("SELECT COUNT(*) FROM EQUITY")).toInt(), 2);  // the demo's
  // Removes the demo's years, so that the comparison at the end can list the whole table.
  f.c().Execute(QStringLiteral("DELETE FROM EQUITY"));
  // Stored in ten-thousandths, 1000000 shows as 100. Subscribed is NULL, to see that it appears as
  // an empty field and is still NULL after another year has been saved.
  f.c().Execute(QStringLiteral("INSERT INTO EQUITY (ReportYear, CapitalStock, Authorized, Issued, Subscribed, Treasury) "
                               "VALUES ('2025', 1000000, 9990000, 5000000, NULL, 0)"));
  f.prompts.answer(forms::vbOK).answer(forms::vbOK).answer(forms::vbOK).answer(forms::vbOK).answer(forms::vbOK);
  bool closed = false;
  test::whenModal([&](QWidget* w) {
    const QPointer<QWidget> dialog(w);  // the click may close and delete it
    auto* year = test::find<QLineEdit>(w, QStringLiteral("txtReportYear"));
    auto* edit = test::find<QPushButton>(w, QStringLiteral("cmdEdit"));
    auto* save = test::find<QPushButton>(w, QStringLiteral("cmdSave"));
    auto figure = [&](const char* name) { return test::find<QLineEdit>(w, QString::fromLatin1(name)); };
    // Enter sends a Tab, which arrives with the next events.
    auto enter = [](QLineEdit* field) {
      test::pressEnter(field);
      QApplication::processEvents();
    };
    // The figures are locked until Edit accepts the year. The same check after ABC shows that a
    // refused year does not unlock them.
    QVERIFY(!test::find<QWidget>(w, QStringLiteral("fraInfo"))->isEnabled());
    test::typeInto(year, QStringLiteral("ABC"));
    test::click(edit);  // "Please enter a four-digit year."
    QVERIFY(!test::find<QWidget>(w, QStringLiteral("fraInfo"))->isEnabled());
    test::typeInto(year, QStringLiteral("2025"));
    // Enter loads the row of the year typed, without Edit having been pressed.
    enter(year);
    QCOMPARE(figure("txtCapitalStock")->text(), QStringLiteral("100"));
    QCOMPARE(figure("txtSubscribed")->text(), QString());
    test::typeInto(year, QStringLiteral("2026"));
    enter(year);
    QCOMPARE(figure("txtCapitalStock")->text(), QString());  // no row clears the figures
    test::click(save);  // before Edit
    test::click(edit);
    test::typeInto(figure("txtCapitalStock"), QStringLiteral("1x"));
    enter(figure("txtCapitalStock"));  // "Invalid entry."
    // A figure that cannot be read keeps the focus, so the clerk corrects it before going on.
    QVERIFY(figure("txtCapitalStock")->hasFocus());
    test::typeInto(figure("txtCapitalStock"), QStringLiteral("100"));
    test::typeInto(figure("txtIssued"), QStringLiteral("500"));
    // 600 of treasury shares against 500 issued. Each figure is good by itself, so the refusal
    // comes at Save, where the two are compared.
    test::typeInto(figure("txtTreasury"), QStringLiteral("600"));
    test::click(save);  // refused: more treasury than issued
    // The refused save leaves the window open with its figures, so correcting the one field is
    // enough for the next try.
    QVERIFY(w->isVisible());
    test::typeInto(figure("txtTreasury"), QStringLiteral("50"));
    test::click(save);
    closed = !dialog || !dialog->isVisible();
  });
  QVERIFY(ui::openForm(QStringLiteral("frmBuildEquity"), nullptr));
  QVERIFY(closed);
  QCOMPARE(f.prompts.messages(),
           (QStringList{"Please enter a four-digit year.", "Press Edit to change the figures first.", "Invalid entry.",
                        "Saving unsuccessful. Treasury shares cannot exceed the issued shares.", "Saving successful."}));
  // The row of 2025 is unchanged, its NULL still shown as nothing. Authorized and Subscribed were
  // left blank for 2026 and are stored as 0, and 50 became 500000.
  QCOMPARE(test::queryRows(f.c(), {"SELECT ReportYear, CapitalStock, Authorized, Issued, Subscribed, Treasury FROM EQUITY "
                                   "ORDER BY ReportYear"}),
           (QStringList{"2025|1000000|9990000|5000000||0", "2026|1000000|0|5000000|0|500000"}));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// The figures typed would fit the table, which keeps four decimals: 0.005 would be 50. The refusal
// is therefore the dialog's own rule and not a limit of the storage.
void TestEquity::figuresKeptToTheCentavo_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("typed");  // empty: the stored figure saved unchanged
  QTest::addColumn<QString>("refusal");
  const QString centavo = QStringLiteral(" has more than two decimals; amounts are kept to the centavo.");
  QTest::newRow("third decimal") << "txtCapitalStock" << "100.125" << "Capital stock: 100.125" + centavo;
  QTest::newRow("fourth decimal") << "txtIssued" << "500.4449" << "Issued/Outstanding: 500.4449" + centavo;
  QTest::newRow("half a centavo") << "txtSubscribed" << "0.005" << "Subscribed: 0.005" + centavo;
  // Nothing is typed here: the figure comes from the row that the test inserts, and Save must
  // refuse it although the clerk did not touch it.
  QTest::newRow("stored past the centavo") << "txtCapitalStock" << "" << "Capital stock: 100.125" + centavo;
}

// A figure past the centavo is refused as it is left and again at the save,
// which stores nothing: a figure stored so before is not saved again unseen.
void TestEquity::figuresKeptToTheCentavo() {
  QFETCH(QString, field);
  QFETCH(QString, typed);
  QFETCH(QString, refusal);
  PeriodDialogFixture f;
  f.c().Execute(QStringLiteral("DELETE FROM EQUITY"));
  if (typed.isEmpty())
    f.c().Execute(QStringLiteral("INSERT INTO EQUITY (ReportYear, CapitalStock, Authorized, Issued, Subscribed, Treasury) "
                                 "VALUES ('2026', 1001250, 0, 0, 0, 0)"));  // 100.125
  // Taken before the dialog opens. For the typed figures the table is empty then and must still be
  // empty at the end, so even a row without the bad figure would be noticed.
  const QStringList before = test::queryRows(f.c(), {"SELECT ReportYear, CapitalStock FROM EQUITY"});
  QStringList messages;
  test::whenModal([&](QWidget* w) {
    auto* year = test::find<QLineEdit>(w, QStringLiteral("txtReportYear"));
    auto* box = test::find<QLineEdit>(w, field);
    test::typeInto(year, QStringLiteral("2026"));
    test::pressEnter(year);
    // Enter moves on by a Tab that arrives with the next events; without this call the year's
    // figures might not be loaded when Edit is clicked.
    QApplication::processEvents();
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdEdit")));
    // A typed figure is refused twice, once on leaving the field and once at Save.
    f.prompts.answer(forms::vbOK).answer(forms::vbOK);
    if (!typed.isEmpty()) {
      test::typeInto(box, typed);
      test::pressEnter(box);
      QApplication::processEvents();
      QVERIFY(box->hasFocus());
    } else {
      // A stored figure is not edited and left, so Save is the one place that refuses it, and a
      // single answer takes the place of the two queued above.
      f.prompts.clear();
      f.prompts.answer(forms::vbOK);
    }
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdSave")));
    QVERIFY(w->isVisible());
    // Save leads the clerk to the refused field, which still shows the figure as it was and not
    // rounded to two decimals.
    QVERIFY(box->hasFocus());
    QCOMPARE(box->text(), typed.isEmpty() ? QStringLiteral("100.125") : typed);
    // Copied before clear empties the list, so that the comparison can wait until the window has
    // closed.
    messages = f.prompts.messages();
    f.prompts.clear();
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdClose")));
  });
  QVERIFY(ui::openForm(QStringLiteral("frmBuildEquity"), nullptr));
  QCOMPARE(messages, typed.isEmpty() ? QStringList{refusal} : (QStringList{refusal, refusal}));
  QCOMPARE(test::queryRows(f.c(), {"SELECT ReportYear, CapitalStock FROM EQUITY"}), before);
}

// Both classes have Q_OBJECT and are declared in a source file, not in a header, so the generated
// moc code has to be included after them; without it their meta-object code would be missing at
// link time.
ORV_TEST_CLASS(TestEquity)
#include "tst_periodDialog.moc"
