/*
 * Drives the check clearing, other-transaction clearing and monthly reconciliation windows as a
 * user would, through the actions of the CD window. A test sets up its rows in ReconWindowFixture,
 * plans the dialogs with reconPickBank and then calls run. Plans and prompt answers must be in
 * place before the step that needs them, because a modal window holds up the code that opened it.
 * What the windows show is gathered in lists inside the callbacks and compared after run returns,
 * along with the messages and the stored rows. The other-transaction window is not modal: it stays
 * open after run and is reached through forms::instance.
 */
#include <QtTest>
#include <QtWidgets>

#include "BankMonth.h"
#include "FormDriver.h"
#include "ReportUiSupport.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "TestMain.h"
#include "app/clsParameters.h"
#include "app/modLookups.h"
#include "app/module1.h"
#include "bank/Register.h"
#include "bank/recon/Register.h"
#include "bank/recon/frmBankRecon.h"
#include "bank/recon/frmCheckClear.h"
#include "bank/recon/frmChkClear_2.h"
#include "database/BankLines.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Clock.h"
#include "ui/FormOpeners.h"
#include "ui/modReports.h"

using namespace orv;
using db::Params;
using test::BankMonth;

namespace {

// The month, the program's connection on it, the CD window's actions and a
// user answering from a plan; checks 1 and 3 released.
struct ReconWindowFixture {
  // Members go in reverse order, so the scope ends before the prompts it refers to, and the
  // database goes last.
  test::TestDatabase db;
  test::ScriptedPrompts prompts;
  test::ScriptedPrompts::Scope scope{prompts};
  ReconWindowFixture() {
    BankMonth::fill(db.conn());
    db->Execute(QStringLiteral("INSERT INTO CheckOR (CVNo, CheckNo, BankID, ORNo, ORDate) VALUES"
                               " ('CV-03', '000003', 2, 'OR-3', '2024-03-10'), ('CV-01', '000001', 2, 'OR-1', '2024-03-05')"));
    // The connection and the date are program-wide, so the destructor has to put both back or the
    // next test would find a connection to a database that is gone.
    db::setDBConnection(&db.conn());
    runtime::setToday(QDate(2024, 3, 31));
    app::UserCode = QStringLiteral("E0001");
    app::Parameters().LoadParameters();
    subsystems::register_bank();
    subsystems::register_bank_recon();
  }
  ~ReconWindowFixture() {
    // A test may end with this window still open, as otherTransactionsOfTheReportDate does. It is
    // unloaded first, while the connection it was opened on is still there.
    forms::instance<bank::frmChkClear_2>().Unload();
    runtime::setToday(std::nullopt);
    db::setDBConnection(nullptr);
  }
  // For an action with modal windows this returns only when they are closed, so each planned
  // callback has to close its own window.
  void run(const char* entry) { ui::runBookAction(QStringLiteral("frmCDB.") + QString::fromLatin1(entry), {}, nullptr); }
  QString cleared(const QString& sql) {
    const db::Recordset rs = db->OpenRecordset(sql);
    return rs.Eof() ? QStringLiteral("<none>") : rs.Date(0).toString(Qt::ISODate);
  }
};

// Picks METROBANK in the bank dialog that opens next (a month's or a day's),
// on the given day, then `then` on the window that follows; Cancel when
// `cancel`.
void reconPickBank(const QDate& day, std::function<void(QWidget*)> then, bool cancel = false) {
  // The callback runs later, when the dialog opens, and this function has returned by then. Day,
  // follow-up and cancel flag are therefore captured by value.
  test::whenModal([day, then, cancel](QWidget* w) {
    if (cancel) {
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption(1)")));
      return;
    }
    test::find<QDateEdit>(w, QStringLiteral("dtpReportDate"))->setDate(day);
    // Planned just before the click on cmdCashInBank that opens the list. The row is found by its
    // name, so the order of the banks doesn't matter.
    test::whenModal([](QWidget* list) {
      auto* view = test::find<QTableView>(list, QStringLiteral("grdDispWindow"));
      for (int r = 0; view && r < view->model()->rowCount(); ++r)
        if (view->model()->index(r, 0).data().toString() == QStringLiteral("METROBANK"))
          view->setCurrentIndex(view->model()->index(r, 0));
      test::click(test::find<QPushButton>(list, QStringLiteral("cmdSelect")));
    });
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdCashInBank")));
    // The follow-up must be planned before OK is clicked, as OK leads to the window it works on.
    // For the window that is not modal `then` is null and no plan is left waiting for a dialog
    // that never comes.
    if (then) test::whenModal(then);
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption(0)")));
  });
}

// The month's bank charge dated the 25th, so that the clearing window of
// the 26th offers it (cleared on the 31st).
void chargeOnThe25th(ReconWindowFixture& f) {
  f.db->Execute(QStringLiteral("UPDATE JV SET BatchDate = ? WHERE Batch = 'JV-CHG'"), Params{QDate(2024, 3, 25)});
}

// Enter makes the box act on the text. The queued events are run before returning, so the caller
// reads the window as it stands after the look-up.
void reconEnter(QWidget* w, const char* box, const QString& text) {
  auto* field = test::find<QLineEdit>(w, QString::fromLatin1(box));
  test::typeInto(field, text);
  test::pressEnter(field);
  QApplication::processEvents();
}

}  // namespace

class TestReconWindows : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }

  // "&Cleared Checks Data Entry": the month's last day; the look-up by value,
  // the states, F1 and F2 (the File menu's keys) on the check looked up only.
  void clearingChecks() {
    ReconWindowFixture f;
    // The voucher paid two payables vouchers: the first by its line shows.
    f.db->Execute(QStringLiteral("INSERT INTO APCDB (CVNo, CVSeries, APVoucher, Amount, SeqNo) VALUES"
                                 " ('CV-03', 'CD', 'APV-32', 500, 2), ('CV-03', 'CD', 'APV-31', 25000.5, 1)"));
    QStringList states;
    reconPickBank(QDate(2024, 3, 15), [&](QWidget* w) {
      auto* clear = test::find<QPushButton>(w, QStringLiteral("cmdClear"));
      auto* cancel = test::find<QPushButton>(w, QStringLiteral("cmdCancel"));
      // Two digits, Clear then Cancel, 1 for enabled: "10" is a check that can be cleared, "01"
      // one whose clearing can be taken back, "00" neither.
      const auto state = [&] { states << QStringLiteral("%1%2").arg(clear->isEnabled()).arg(cancel->isEnabled()); };
      state();
      // The dialog was given 15 March; the window takes the end of that month as the clearing
      // date.
      QCOMPARE(test::find<QLabel>(w, QStringLiteral("lblDate"))->text(), QStringLiteral("Clearing Date: 03/31/2024"));
      QStringList file;
      for (QAction* a : test::find<QMenu>(w, QStringLiteral("mnuFile"))->actions())
        file << a->objectName() + u' ' + a->text() + u' ' + a->shortcut().toString();
      QCOMPARE(file, (QStringList{"mnuF1 Clear F1", "mnuF2 Cancel F2", "mnuF3 Ignore F3", "mnuF12 Close F12"}));
      QTest::keyClick(w, Qt::Key_F2);  // nothing looked up: nothing happens
      // Answers are used up by the prompts as they come, so each is queued right before the step
      // that asks. The F2 above has none, since it must not ask.
      f.prompts.answer(forms::vbOK);
      reconEnter(w, "txtCheckNo", QStringLiteral("77"));
      f.prompts.answer(forms::vbOK);
      reconEnter(w, "txtCheckNo", QStringLiteral("9"));  // not released
      state();
      // Typed without leading zeros, so check 000003 is found by value. It is released and open,
      // which enables Clear alone.
      reconEnter(w, "txtCheckNo", QStringLiteral("3"));
      QCOMPARE(test::find<QLineEdit>(w, QStringLiteral("txtPayee"))->text(), QStringLiteral("PAYEE 3"));
      QCOMPARE(test::find<QLineEdit>(w, QStringLiteral("txtAmount"))->text(), QStringLiteral("25,500.50"));
      // APV-31 was inserted second but has SeqNo 1, so the line number decides and not the order
      // of entry. The amount is that of both vouchers, 25,000.50 and 500.
      QCOMPARE(test::find<QLineEdit>(w, QStringLiteral("txtAPVNo"))->text(), QStringLiteral("APV-31"));
      state();
      f.prompts.answer(forms::vbOK);
      QTest::keyClick(w, Qt::Key_F1);
      // After the clearing no check is looked up any more, so both buttons are off again until the
      // next number is entered.
      state();
      // Check 1 already has a clearing date, so only Cancel is offered.
      reconEnter(w, "txtCheckNo", QStringLiteral("000001"));
      state();
      f.prompts.answer(forms::vbOK);
      QTest::keyClick(w, Qt::Key_F2);
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdClose")));
    });
    f.run("mnuRecon0");
    // Taken at opening, after the refused 9, after 3, after its clearing, and after 1.
    QCOMPARE(states, (QStringList{"00", "00", "10", "00", "01"}));
    QCOMPARE(f.prompts.messages(),
             (QStringList{"Check Number does not exist! Please enter another.",
                          "Check not yet released. Only released checks can be cleared.", "Update complete.",
                          "Update complete."}));
    QCOMPARE(f.cleared(QStringLiteral("SELECT Date_Cleared FROM CHECKS WHERE CVNo = 'CV-03'")), QStringLiteral("2024-03-31"));
    QCOMPARE(f.cleared(QStringLiteral("SELECT Date_Cleared FROM CHECKS WHERE CVNo = 'CV-01'")), QString());
  }

  // "Clear non-check transactions": ticks and colours as loaded, the
  // question over another clearing date, and a save of the changes only.
  void clearingOtherTransactions() {
    ReconWindowFixture f;
    // Puts CR-04 on the very date the window is opened for, so that the list has a row cleared on
    // that date beside an open one and one cleared later.
    f.db->Execute(QStringLiteral("UPDATE BankClearing SET Date_Cleared = '2024-03-26' WHERE DocNum = 'CR-04'"));
    chargeOnThe25th(f);
    reconPickBank(QDate(2024, 3, 26), nullptr);
    f.run("mnuClearNoncheck");
    auto& form = forms::instance<bank::frmChkClear_2>();
    QVERIFY(form.IsLoaded());
    auto* lvw = form.control<QTreeWidget>(QStringLiteral("lvwChecks"));
    QStringList rows;
    QHash<QString, QTreeWidgetItem*> item;
    for (int i = 0; i < lvw->topLevelItemCount(); ++i) {
      QTreeWidgetItem* it = lvw->topLevelItem(i);
      const QColor c = it->foreground(1).color();
      // Red is a row cleared on the window's date, blue one cleared on another date, and no colour
      // an open one. Only the red one comes up ticked: CR-04 on the 26th is ticked, JV-CHG on the
      // 31st is not.
      rows << QStringLiteral("%1 %2 %3").arg(it->text(8), it->checkState(0) == Qt::Checked ? "x" : "-",
                                            c == QColor(255, 0, 0) ? "red" : c == QColor(0, 0, 255) ? "blue" : "");
      item[it->text(3)] = it;
    }
    // Cleared before the 26th: not listed.
    QCOMPARE(rows, (QStringList{"CR/CR-04 x red", "CR/CR-05 - ", "JV/JV-CHG - blue"}));
    // JV-CHG is cleared on 31 March, so ticking it here would move it to the 26th and the window
    // asks first. With No the tick is taken off again within the same call.
    f.prompts.answer(forms::vbNo);
    item[QStringLiteral("JV-CHG")]->setCheckState(0, Qt::Checked);
    QCOMPARE(item[QStringLiteral("JV-CHG")]->checkState(0), Qt::Unchecked);
    QCOMPARE(f.prompts.last().text, QStringLiteral("Do you want to change the clearing date?"));
    // CR-05 has no date to replace and CR-04 is only being opened, so neither change has an answer
    // queued.
    item[QStringLiteral("CR-05")]->setCheckState(0, Qt::Checked);
    item[QStringLiteral("CR-04")]->setCheckState(0, Qt::Unchecked);
    f.prompts.answer(forms::vbOK);
    test::click(form.control<QPushButton>(QStringLiteral("cmdSave")));
    // JV-CHG is not named: its tick was put back, so it stands as it was loaded and is no change.
    QCOMPARE(f.prompts.last().text, QStringLiteral("Cleared on 03/26/2024: CR/CR-05. Clearing taken off: CR/CR-04."));
    QVERIFY(!form.IsLoaded());
    QCOMPARE(f.cleared(QStringLiteral("SELECT Date_Cleared FROM BankClearing WHERE DocNum = 'CR-05'")),
             QStringLiteral("2024-03-26"));
    // Taken back: the row stays, open (no date).
    QCOMPARE(f.cleared(QStringLiteral("SELECT Date_Cleared FROM BankClearing WHERE DocNum = 'CR-04'")), QString());
    QCOMPARE(f.cleared(QStringLiteral("SELECT Date_Cleared FROM BankClearing WHERE DocNum = 'JV-CHG'")),
             QStringLiteral("2024-03-31"));
  }

  // Only what is dated by the report date is offered; "Payee / Memo" is
  // the document's payee, or its particulars, not the bank line's account
  // name; the answer names what was saved, or that nothing was.
  void otherTransactionsOfTheReportDate() {
    ReconWindowFixture f;
    // Gives the bank line a text of its own, so that "Deposit 5" in the list can't have come from
    // the line's account name.
    f.db->Execute(QStringLiteral("UPDATE CRBDT SET Description = 'Metrobank' WHERE Batch = 'CR-05' AND Code = '1022'"));
    // One memo has no payee and falls in March, the other has one and falls in April. Together
    // they cover both sources of the text and both sides of the date limit.
    for (const auto& [memo, day, payee] : {std::tuple{"DM000001", QDate(2024, 3, 29), ""},
                                           std::tuple{"DM000002", QDate(2024, 4, 3), "METROBANK"}}) {
      f.db->Execute(QStringLiteral("INSERT INTO CDB (CVNo, CVDate, CVAmt, Payee, Particular, Period, Posted, BankID)"
                                   " VALUES (?, ?, 150, ?, 'Service charge', ?, 0, 2)"),
                    Params{QString::fromLatin1(memo), day, QString::fromLatin1(payee), day.toString(QStringLiteral("yyyyMM"))});
      // A balanced pair: 150 to the expense account and 150 out of the bank's account 1022. The
      // second line is the one that belongs to the bank.
      f.db->Execute(QStringLiteral("INSERT INTO CDBDT (CVNo, SeqNo, Code, Description, Debit, Credit, Period) VALUES"
                                   " (?, 1, '6100', 'Bank charges', 150, 0, ?), (?, 2, '1022', 'Metrobank', 0, 150, ?)"),
                    Params{QString::fromLatin1(memo), day.toString(QStringLiteral("yyyyMM")), QString::fromLatin1(memo),
                           day.toString(QStringLiteral("yyyyMM"))});
      // The memos are put in by plain INSERT, so their bank lines have to be noted here, after
      // both lines exist.
      database::noteBankLines(f.db.conn(), QStringLiteral("CD"), {QString::fromLatin1(memo)});
    }
    const auto open = [&](const QDate& day) {
      reconPickBank(day, nullptr);
      f.run("mnuClearNoncheck");
      auto* lvw = forms::instance<bank::frmChkClear_2>().control<QTreeWidget>(QStringLiteral("lvwChecks"));
      QStringList rows;
      // Without a list the messages are returned instead of rows, so the failed comparison shows
      // what the program answered.
      if (!lvw) return f.prompts.messages();
      for (int i = 0; i < lvw->topLevelItemCount(); ++i)
        rows << lvw->topLevelItem(i)->text(bank::frmChkClear_2::colDocument) + u' ' +
                    lvw->topLevelItem(i)->text(bank::frmChkClear_2::colParticular);
      return rows;
    };
    // On the 28th neither the memo of the 29th nor the bank charge is listed; both appear below
    // when the date is the 31st.
    QCOMPARE(open(QDate(2024, 3, 28)), (QStringList{"CR/CR-05 Deposit 5"}));
    auto& form = forms::instance<bank::frmChkClear_2>();
    f.prompts.answer(forms::vbOK);
    // Saved with no tick touched, which also closes the window and lets the next call to open load
    // a new list.
    test::click(form.control<QPushButton>(QStringLiteral("cmdSave")));
    QCOMPARE(f.prompts.last().text, QStringLiteral("Nothing changed: no clearing was saved."));

    QCOMPARE(open(QDate(2024, 3, 31)),
             (QStringList{"CR/CR-05 Deposit 5", "CD/DM000001 Service charge", "JV/JV-CHG Bank charge"}));
    auto* lvw = form.control<QTreeWidget>(QStringLiteral("lvwChecks"));
    // Row 1 is DM000001, as the comparison above has just established.
    lvw->topLevelItem(1)->setCheckState(0, Qt::Checked);
    f.prompts.answer(forms::vbOK);
    test::click(form.control<QPushButton>(QStringLiteral("cmdSave")));
    QCOMPARE(f.prompts.last().text, QStringLiteral("Cleared on 03/31/2024: CD/DM000001."));
    QCOMPARE(f.cleared(QStringLiteral("SELECT Date_Cleared FROM BankClearing WHERE DocNum = 'DM000001'")),
             QStringLiteral("2024-03-31"));
    // The April memo, with a payee, shows it once April's date is given.
    QCOMPARE(open(QDate(2024, 4, 30)).filter(QStringLiteral("DM000002")), (QStringList{"CD/DM000002 METROBANK"}));
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // The list loads on opening and when the action brings another date,
  // asking first over unsaved ticks, whatever order the list was sorted in;
  // the same date again keeps the ticks; the close box asks.
  void otherTransactionsReloadOnlyWhenAsked() {
    ReconWindowFixture f;
    f.db->Execute(QStringLiteral("UPDATE BankClearing SET Date_Cleared = '2024-03-26' WHERE DocNum = 'CR-04'"));
    chargeOnThe25th(f);
    reconPickBank(QDate(2024, 3, 26), nullptr);
    f.run("mnuClearNoncheck");
    auto& form = forms::instance<bank::frmChkClear_2>();
    auto* lvw = form.control<QTreeWidget>(QStringLiteral("lvwChecks"));
    auto* date = form.control<QDateEdit>(QStringLiteral("dtpPeriodDate"));
    // Reads the rows from top to bottom as now sorted, so it shows the order as well as the ticks.
    const auto rows = [&] {
      QStringList out;
      for (int i = 0; i < lvw->topLevelItemCount(); ++i)
        out << lvw->topLevelItem(i)->text(bank::frmChkClear_2::colDocNo) +
                   (lvw->topLevelItem(i)->checkState(0) == Qt::Checked ? " x" : " -");
      return out;
    };
    // Searches by document number each time, because sorting moves the rows and a reload replaces
    // them.
    const auto item = [&](const QString& doc) {
      for (int i = 0; i < lvw->topLevelItemCount(); ++i)
        if (lvw->topLevelItem(i)->text(bank::frmChkClear_2::colDocNo) == doc) return lvw->topLevelItem(i);
      return static_cast<QTreeWidgetItem*>(nullptr);
    };
    // Two changes that, sorted the other way round, put the ticks where the
    // loaded ones were.
    item(QStringLiteral("CR-04"))->setCheckState(0, Qt::Unchecked);
    // Yes lets the tick on JV-CHG stand, although the table has it cleared on the 31st and the
    // window is on the 26th.
    f.prompts.answer(forms::vbYes);
    item(QStringLiteral("JV-CHG"))->setCheckState(0, Qt::Checked);
    lvw->sortByColumn(bank::frmChkClear_2::colDocument, Qt::DescendingOrder);
    // At loading the marks ran x, -, - for CR-04, CR-05, JV-CHG; now they run x, -, - for JV-CHG,
    // CR-05, CR-04. A comparison by row position would find nothing changed and would drop the
    // ticks without asking.
    const QStringList changed{"JV-CHG x", "CR-05 -", "CR-04 -"};
    QCOMPARE(rows(), changed);

    reconPickBank(QDate(2024, 3, 26), nullptr);  // the same date: nothing asked, nothing lost
    f.run("mnuClearNoncheck");
    QCOMPARE(rows(), changed);
    // Another date would reload the list over unsaved ticks. After No both the rows and the
    // window's own date must stay, so the 26th is checked too.
    f.prompts.answer(forms::vbNo);
    reconPickBank(QDate(2024, 3, 31), nullptr);
    f.run("mnuClearNoncheck");
    QCOMPARE(rows(), changed);
    QCOMPARE(date->date(), QDate(2024, 3, 26));
    // With Yes the list is loaded for the 31st and the unsaved changes are gone.
    f.prompts.answer(forms::vbYes);
    reconPickBank(QDate(2024, 3, 31), nullptr);
    f.run("mnuClearNoncheck");
    QCOMPARE(date->date(), QDate(2024, 3, 31));
    // Sorted again explicitly, so the expected order doesn't hang on the earlier descending sort.
    lvw->sortByColumn(bank::frmChkClear_2::colDocument, Qt::AscendingOrder);
    // CR-04 still has 26 March in the table, which is before the 31st, so it is no longer listed.
    // JV-CHG is cleared on this date and comes up ticked.
    QCOMPARE(rows(), (QStringList{"CR-05 -", "JV-CHG x"}));

    // A tick changed since the load: leaving asks, No (the default) stays.
    item(QStringLiteral("JV-CHG"))->setCheckState(0, Qt::Unchecked);
    f.prompts.answer(forms::vbNo);
    // The window's close box and the Cancel button below must ask the same question; here No keeps
    // the window loaded.
    form.window()->close();
    QVERIFY(form.IsLoaded());
    f.prompts.answer(forms::vbYes);
    test::click(form.control<QPushButton>(QStringLiteral("cmdCancel")));
    QVERIFY(!form.IsLoaded());
    const QString question = QStringLiteral("Changes will be ignored! Do you wish to cancel?");
    // Five questions: one for the tick on JV-CHG, two for the new date, two for leaving. The
    // reopening with the same date adds none.
    QCOMPARE(f.prompts.messages(), (QStringList{"Do you want to change the clearing date?", question, question,
                                                question, question}));
    QCOMPARE(f.prompts.last().style, forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2);
    // CR-04 was unticked but never saved, so its date in the table is untouched.
    QCOMPARE(f.cleared(QStringLiteral("SELECT Date_Cleared FROM BankClearing WHERE DocNum = 'CR-04'")),
             QStringLiteral("2024-03-26"));
  }

  // "&Bank Reconciliation Adjustments Entry": the month as built, the
  // adjusted balances and their difference after each change, a bad
  // amount, the save; a box of one page brings its page forward; the last
  // editor only once the month is saved.
  void reconcilingTheMonth() {
    ReconWindowFixture f;
    QStringList seen, difference, edited, pages;
    reconPickBank(QDate(2024, 3, 1), [&](QWidget* w) {
      auto* tabs = test::find<QTabWidget>(w, QStringLiteral("sstabRecon"));
      // Setting the focus is meant to bring the box's page forward, so the page is read only after
      // the queued events have run.
      const auto focusOn = [&](const char* box) {
        test::find<QLineEdit>(w, QString::fromLatin1(box))->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        pages << QString::fromLatin1(box) + u' ' + tabs->tabText(tabs->currentIndex());
      };
      // The boxes alternate between the Bank and the Book page, so each step after the first needs
      // a change of page.
      for (const char* box : {"txtOutstanding", "txtBookAdj", "txtDeposit", "txtBookBalance", "txtBankAdj"}) focusOn(box);
      edited << test::find<QLabel>(w, QStringLiteral("lblLastEdited"))->text();
      const auto text = [&](const char* box) { return test::find<QLineEdit>(w, QString::fromLatin1(box))->text(); };
      // The book side adds up: 500,000.00 less 12,287.19 is 487,712.81, and the charge of 350.00
      // brings it to 487,362.81. The bank balance is still empty.
      seen << text("txtPreviousBalancePerBook") << text("txtDisbursements") << text("txtBookBalance")
           << text("txtBookAdj") << text("txtBankBalance") << text("txtDeposit") << text("txtOutstanding");
      auto* grid = test::find<QTableWidget>(w, QStringLiteral("grdRecon"));
      seen << QString::number(grid->rowCount()) << grid->item(0, 1)->text() + u' ' + grid->item(0, 2)->text();
      QVERIFY(test::find<QLineEdit>(w, QStringLiteral("txtPreviousBalancePerBook"))->isReadOnly());
      test::find<QTabWidget>(w, QStringLiteral("sstabRecon"))->setCurrentIndex(1);
      f.prompts.answer(forms::vbOK);
      // The text is not a number: the window reports it and the difference stays empty, as there
      // is still no bank balance to compare.
      reconEnter(w, "txtBankBalance", QStringLiteral("abc"));
      difference << text("txtDifference");
      // 540,394.75 plus deposits of 12,345.10 less outstanding checks of 65,377.04 gives
      // 487,362.81, the adjusted book balance, so the difference is 0.00.
      test::typeInto(test::find<QLineEdit>(w, QStringLiteral("txtBankBalance")), QStringLiteral("540,394.75"));
      seen << text("txtBankAdj");
      difference << text("txtDifference");
      // 5.25 more at the bank makes the difference -5.25, which fixes its sign.
      test::typeInto(test::find<QLineEdit>(w, QStringLiteral("txtBankBalance")), QStringLiteral("540,400.00"));
      difference << text("txtDifference");
      // The matching balance is typed again, since this is the figure the stored row is compared
      // with below.
      test::typeInto(test::find<QLineEdit>(w, QStringLiteral("txtBankBalance")), QStringLiteral("540,394.75"));
      // The save prints the month's reconciliation.
      bool shown = false;
      // Planned before Save is clicked, because the viewer opens during the save. The flag proves
      // that it did open.
      test::whenViewerShown(
          [&](QDialog& v) { seen << v.windowTitle() + u'|' + QFileInfo(ui::CurrentReport()->file()).fileName(); },
          &shown);
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdSave")));
      QVERIFY(shown);
      edited << test::find<QLabel>(w, QStringLiteral("lblLastEdited"))->text();
      // The stamp must survive a refresh, so it is read a third time and compared with the one
      // after the save.
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdRefresh")));  // still saved
      edited << test::find<QLabel>(w, QStringLiteral("lblLastEdited"))->text();
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdCancel")));
    });
    // Set before run, because the save inside it prints and needs the layouts by then.
    ui::ReportContext shipped;  // the program's folder holds the shipped layouts
    shipped.applicationFolder = QStringLiteral(ORV_REPORTS_DIR);
    ui::setReportContext(shipped);
    f.run("mnuRecon2");
    // The report is released and the default context put back, so later tests don't print with
    // this folder.
    ui::ReleaseCurrentReport();
    ui::setReportContext(ui::ReportContext());
    QCOMPARE(seen, (QStringList{"500,000.00", "12,287.19", "487,712.81", "487,362.81", "", "12,345.10", "65,377.04",
                                "2", "JV JV-CHG -350.00", "487,362.81", "Bank Recon Report|BankReconReport.rpt"}));
    QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Invalid amount. Please check your entry.")});
    QCOMPARE(pages, (QStringList{"txtOutstanding Bank", "txtBookAdj Book", "txtDeposit Bank", "txtBookBalance Book",
                                 "txtBankAdj Bank"}));
    // Book less bank: none before a bank balance, then 0.00, then 5.25 short.
    QCOMPARE(difference, (QStringList{"", "0.00", "-5.25"}));
    QCOMPARE(edited.value(0), QStringLiteral("Not saved yet"));
    QVERIFY2(edited.value(1).startsWith(QStringLiteral("Last edited ")) &&
                 edited.value(1).endsWith(QStringLiteral(" by ") + app::GetEmployeeName(QStringLiteral("E0001"))),
             qPrintable(edited.value(1)));
    QCOMPARE(edited.value(2), edited.value(1));
    const db::Recordset rs = f.db->OpenRecordset(
        QStringLiteral("SELECT BalancePerBook, BalancePerBank, Adjustments, LastEditedBy FROM BANKRECON WHERE Period = '202403'"));
    QVERIFY(!rs.Eof());
    // The stored book balance is the one before adjustments; the -350 is kept in a column of its
    // own.
    QCOMPARE(rs.Money(0), Currency::parse(QStringLiteral("487712.81")));
    QCOMPARE(rs.Money(1), Currency::parse(QStringLiteral("540394.75")));
    QCOMPARE(rs.Money(2), Currency::parse(QStringLiteral("-350")));
    QCOMPARE(rs.Text(3), QStringLiteral("E0001"));

    // A cancelled dialog does nothing.
    reconPickBank(QDate(2024, 3, 1), nullptr, true);
    f.run("mnuRecon2");
    QVERIFY(!forms::instance<bank::frmBankRecon>().IsLoaded());
  }

  // Close, Esc or the close box over a typed bank balance that was not
  // saved asks first, No the default; No keeps the window and the balance.
  void closeAsksBeforeATypedBalanceGoes() {
    ReconWindowFixture f;
    // Counted before and after instead of expecting a fixed number, so the test holds whether or
    // not the fill has a row for March.
    const int reconRows = f.db->Scalar(QStringLiteral("SELECT COUNT(*) FROM BANKRECON WHERE Period = '202403'")).toInt();
    QStringList seen;
    reconPickBank(QDate(2024, 3, 1), [&](QWidget* w) {
      auto* bank = test::find<QLineEdit>(w, QStringLiteral("txtBankBalance"));
      test::find<QTabWidget>(w, QStringLiteral("sstabRecon"))->setCurrentIndex(1);
      test::typeInto(bank, QStringLiteral("540,394.75"));
      // One answer for each of the three attempts to leave: No for the button, No for Esc, then
      // Yes, without which the modal window would stay and run would not return.
      f.prompts.answer(forms::vbNo);
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdCancel")));
      // Both the window and the typed text must outlive the No; a window that stayed but lost the
      // balance would fail here.
      seen << QString::number(w->isVisible()) << bank->text();
      f.prompts.answer(forms::vbNo);
      QTest::keyClick(bank, Qt::Key_Escape);
      seen << QString::number(w->isVisible());
      f.prompts.answer(forms::vbYes);
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdCancel")));
    });
    f.run("mnuRecon2");
    QCOMPARE(seen, (QStringList{"1", "540,394.75", "1"}));
    QCOMPARE(f.prompts.messages(), QStringList(3, QStringLiteral("Changes will be ignored. Do you wish to proceed?")));
    QCOMPARE(f.prompts.last().style, forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2);
    QVERIFY(!forms::instance<bank::frmBankRecon>().IsLoaded());
    QCOMPARE(f.db->Scalar(QStringLiteral("SELECT COUNT(*) FROM BANKRECON WHERE Period = '202403'")).toInt(), reconRows);

    // Nothing typed: Close asks nothing.
    f.prompts.clear();
    // No answer is queued, as an untouched window must close without a question.
    reconPickBank(QDate(2024, 3, 1), [&](QWidget* w) { test::click(test::find<QPushButton>(w, QStringLiteral("cmdCancel"))); });
    f.run("mnuRecon2");
    QVERIFY(f.prompts.messages().isEmpty());
  }

  // Three adjustments of 33.3333 each: the adjusted book balance comes from
  // the amounts, rounded once (from the rounded texts it would be a cent
  // more).
  void adjustedBalanceRoundedOnce() {
    ReconWindowFixture f;
    // Together they are 99.9999, and 487,362.81 less that is 487,262.8101, shown as 487,262.81.
    // Three amounts first rounded to 33.33 would take off 99.99 and give 487,262.82.
    for (const char* jv : {"JV-A1", "JV-A2", "JV-A3"})
      BankMonth::batch(f.db.conn(), QStringLiteral("JV"), QString::fromLatin1(jv), QDate(2024, 3, 15), false,
                       QStringLiteral("Charge"), Currency::parse(QStringLiteral("33.3333")), false);
    QString adjusted;
    reconPickBank(QDate(2024, 3, 1), [&](QWidget* w) {
      adjusted = test::find<QLineEdit>(w, QStringLiteral("txtBookAdj"))->text();
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdCancel")));
    });
    f.run("mnuRecon2");
    // 487,712.81 - 350.00 - 3 x 33.3333
    QCOMPARE(adjusted, QStringLiteral("487,262.81"));
  }

  // No month before saved: the previous balance is typed (four decimals
  // kept) and the book balance follows it; an empty bank balance is refused
  // at save. A month before saved at 0.00 refuses a typed 100.00.
  void firstMonthTyped() {
    ReconWindowFixture f;
    // With no reconciliation on file there is no earlier month to take the previous balance from,
    // so March opens with that box empty and open for typing.
    f.db->Execute(QStringLiteral("DELETE FROM BANKRECON"));
    QStringList seen;
    reconPickBank(QDate(2024, 3, 1), [&](QWidget* w) {
      auto* previous = test::find<QLineEdit>(w, QStringLiteral("txtPreviousBalancePerBook"));
      const auto text = [&](const char* box) { return test::find<QLineEdit>(w, QString::fromLatin1(box))->text(); };
      seen << previous->text() << QString::number(previous->isReadOnly());
      // 1,000.5678 less disbursements of 12,287.19 is -11,286.6222, and less the charge of 350.00
      // it is -11,636.6222. Both are shown with two decimals, while the typed four are stored.
      test::typeInto(previous, QStringLiteral("1,000.5678"));
      seen << text("txtBookBalance") << text("txtBookAdj");
      f.prompts.answer(forms::vbOK);
      // The bank balance is still empty here, so this save is refused; the next one, with a
      // balance, goes through.
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdSave")));
      // A negative bank balance is accepted and stored as such.
      test::typeInto(test::find<QLineEdit>(w, QStringLiteral("txtBankBalance")), QStringLiteral("-5"));
      f.prompts.answer(forms::vbOK);
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdSave")));
      // If the save has left another modal window on top, that one is closed first, so that the
      // click below reaches the reconciliation window.
      if (QApplication::activeModalWidget() != w) QApplication::activeModalWidget()->close();
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdCancel")));
    });
    f.run("mnuRecon2");
    QCOMPARE(seen, (QStringList{"", "0", "-11,286.62", "-11,636.62"}));
    QCOMPARE(f.prompts.messages().value(0), QStringLiteral("Invalid amount. Please check your entry."));
    const db::Recordset rs = f.db->OpenRecordset(
        QStringLiteral("SELECT PreviousBalancePerBook, BalancePerBank FROM BANKRECON WHERE Period = '202403'"));
    QCOMPARE(rs.Money(0), Currency::parse(QStringLiteral("1000.5678")));
    QCOMPARE(rs.Money(1), Currency::parse(QStringLiteral("-5")));

    // April: March is saved, so its balance per book is taken and locked.
    f.db->Execute(QStringLiteral("UPDATE BANKRECON SET BalancePerBook = 0 WHERE Period = '202403'"));
    // April starts from March's book balance, set to 0.00 just above. The box can be typed in, but
    // the save compares it with the stored 0.00 and refuses 100.00.
    reconPickBank(QDate(2024, 4, 1), [&](QWidget* w) {
      auto* previous = test::find<QLineEdit>(w, QStringLiteral("txtPreviousBalancePerBook"));
      QVERIFY(!previous->isReadOnly());  // saved at 0.00: open again
      test::typeInto(previous, QStringLiteral("100"));
      test::typeInto(test::find<QLineEdit>(w, QStringLiteral("txtBankBalance")), QStringLiteral("100"));
      // Two answers in the order they are needed: OK for the refusal, then Yes to drop what was
      // typed when the window is closed.
      f.prompts.answer(forms::vbOK).answer(forms::vbYes);
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdSave")));
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdCancel")));  // the refused balances dropped
    });
    f.run("mnuRecon2");
    // Only the last two messages are April's; those before them come from the March part of the
    // test.
    QCOMPARE(f.prompts.messages().mid(f.prompts.messages().size() - 2),
             (QStringList{"The balance per book at the start of April 2024 is 0.00. Refresh this month.",
                          "Changes will be ignored. Do you wish to proceed?"}));
    // The refused save left no row for April.
    QCOMPARE(f.db->Scalar(QStringLiteral("SELECT COUNT(*) FROM BANKRECON WHERE Period = '202404'")).toInt(), 0);
  }
};

ORV_TEST_CLASS(TestReconWindows)
#include "tst_reconWindows.moc"
