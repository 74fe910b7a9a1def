#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "FormDriver.h"
#include "JournalFixture.h"
#include "ScriptedPrompts.h"
#include "TestMain.h"
#include "app/modBooks.h"
#include "books/journal/data/JournalBatches.h"
#include "books/journal/data/JournalSave.h"
#include "books/journal/frmJournEntry.h"
#include "platform/runtime/DateText.h"
#include "ui/ctlGrid.h"

using namespace orv;
using namespace orv::test::journal;
using books::journal::frmJournEntry;
using db::Params;
using forms::vbNo;
using forms::vbOK;
using forms::vbYes;

namespace {

// The entry form of one book on the demo hospital, driven as a clerk does.
struct EntryFixture : Fixture {
  test::ScriptedPrompts prompts;
  test::ScriptedPrompts::Scope scope{prompts};
  explicit EntryFixture(const char* book, const QString& setup = QString()) : Fixture(setup) {
    const QString code = QString::fromLatin1(book);
    app::BookCode = code;
    app::BookTitle = code == QLatin1String("JV")   ? QStringLiteral("Journal Vouchers Book")
                     : code == QLatin1String("AR") ? QStringLiteral("Accounts Receivable Book")
                                                   : QStringLiteral("Cash Receipts Book");
    app::BookTable = code == QLatin1String("CR") ? QStringLiteral("CRB") : code;
    app::BookDetailTable = app::BookTable + QStringLiteral("DT");
    app::Client = QStringLiteral("GUD");
  }
  frmJournEntry& form() { return forms::instance<frmJournEntry>(); }
  template <class W = QWidget>
  W* ctl(const char* name) {
    return form().control<W>(QString::fromLatin1(name));
  }
  ui::ctlGrid* grid() { return ctl<ui::ctlGrid>("grdAccounts"); }
  // Types into a cell of the lines and accepts it with Enter.
  void cell(int row, int col, const QString& text) {
    ui::ctlGrid* g = grid();
    if (auto* table = g->findChild<QWidget*>(QStringLiteral("grdGrid")); table && !g->isAncestorOf(QApplication::focusWidget()))
      table->setFocus(Qt::TabFocusReason);
    if (row >= g->Rows()) g->Rows(qint16(row + 1));  // the clerk went on to a new line
    g->Row(qint16(row));
    g->Col(qint16(col));
    g->ShowEntry();
    auto* entry = g->findChild<QLineEdit*>(QStringLiteral("txtEntry"));
    entry->selectAll();
    QTest::keyClicks(entry, text);
    QTest::keyClick(entry, Qt::Key_Return);
  }
  QString text(int row, int col) { return grid()->GetText(qint16(row), qint16(col)); }
  void click(const char* button) { QTest::mouseClick(ctl<QPushButton>(button), Qt::LeftButton); }
  void verifyPrompts() {
    QString why;
    QVERIFY2(prompts.verify(&why), qPrintable(why));
  }
  // The demo's JV batch 1 saved again with its credit on the payables
  // account and no voucher named: the batch's own voucher ("JV1").
  void creditPayablesOnBatchOne() {
    const QDate date = c().Scalar(QStringLiteral("SELECT BatchDate FROM JV WHERE Batch = '1'")).toDate();
    database::BatchLines b{database::journalBook(QStringLiteral("JV")), QStringLiteral("1"), date, {}};
    for (auto r = c().OpenRecordset(QStringLiteral("SELECT Code, Dept, Description, Debit, Credit FROM JVDT "
                                                   "WHERE Batch = '1' ORDER BY SeqNo"));
         !r.Eof(); r.MoveNext()) {
      database::BatchLine l;
      l.code = r.Text(0).trimmed();
      l.dept = r.Text(1).trimmed();
      l.description = r.Text(2).trimmed();
      l.debit = r.Money(3);
      l.credit = r.Money(4);
      if (!l.credit.isZero()) {
        l.code = QStringLiteral("2010");
        l.isPayables = true;
      }
      b.lines << l;
    }
    database::writeBatchLines(c(), b);
  }
};

}  // namespace

class TestJournalEntry : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void newBatchChecksThenSaves();
  void aLetterInAnAmountIsRefusedAsTyped();
  void addRowOpensALineBelowTheOneInHand();
  void departmentAndClosedMonth();
  void payablesLineOfThisBatch();
  void ownVoucherLineReopensAndCancelKeepsTheLine();
  void editCancelAndChangedBatch();
  void resavingAnAppliedBatchAsks_data();
  void resavingAnAppliedBatchAsks();
  void saveStopsAtARefusedCell_data();
  void saveStopsAtARefusedCell();
};

// A new AR batch: no batch types, nothing to delete yet; the checks in
// their order; then the save and its message.
void TestJournalEntry::newBatchChecksThenSaves() {
  EntryFixture f("AR");
  f.prompts.answer(vbOK).answer(vbOK).answer(vbYes).answer(vbOK);
  test::whenModal([&](QWidget* w) {
    QCOMPARE(w->windowTitle(), QStringLiteral("Accounts Receivable Book"));
    QVERIFY(!f.ctl("cboBatchType")->isVisible());
    QCOMPARE(f.ctl<QPushButton>("cmdOption6")->text(), QStringLiteral("Delete &Batch"));
    QVERIFY(!f.ctl<QPushButton>("cmdOption6")->isEnabled());
    QCOMPARE(f.ctl<QLabel>("lblLabel14")->text(), QStringLiteral("NEW"));
    QCOMPARE(f.ctl<QLabel>("lblTotals0")->text(), QString());
    f.cell(1, 1, QStringLiteral("1030"));
    QCOMPARE(f.grid()->Col(), qint16(5));  // no department on 1030
    f.cell(1, 5, QStringLiteral("100"));
    f.cell(2, 1, QStringLiteral("4020"));
    f.cell(2, 6, QStringLiteral("99.99"));
    f.click("cmdOption0");
    QCOMPARE(f.prompts.last().title, QStringLiteral("Warning"));
    f.cell(2, 6, QStringLiteral("100"));
    f.cell(3, 5, QStringLiteral("5"));  // an amount without an account
    QCOMPARE(f.ctl<QLabel>("lblTotals2")->text(), QStringLiteral("0.00"));
    f.click("cmdOption0");
    f.grid()->Row(3);
    f.click("cmdOption3");
    f.click("cmdOption0");
  });
  f.form().Add();
  f.verifyPrompts();
  QCOMPARE(f.prompts.messages(),
           QStringList({QStringLiteral("Debit Total must be equal to Credit Total "),
                        QStringLiteral("Please enter an account for line #3."),
                        QStringLiteral("Are you sure you want to delete this row ?"),
                        QStringLiteral("Batch 3 is successfully saved.")}));
  QVERIFY(f.form().Changed());
  QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM ARDT WHERE Batch = '3'")), 2);
  QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM tbDailyCharges WHERE Batch = '3'")), 2);
  QCOMPARE(app::BatchNumber, QStringLiteral("3"));  // AR 1 and 2 are the demo's
}

// "&Add Row" opens an empty line below the line in hand, never above the
// first: the lines typed keep their order and the clerk types on.
void TestJournalEntry::addRowOpensALineBelowTheOneInHand() {
  EntryFixture f("JV");
  QStringList seen;
  test::whenModal([&](QWidget*) {
    f.cell(1, 1, QStringLiteral("1030"));
    f.cell(1, 5, QStringLiteral("100"));
    f.cell(2, 1, QStringLiteral("4020"));
    f.cell(2, 6, QStringLiteral("100"));
    auto* table = f.grid()->findChild<QTableWidget*>(QStringLiteral("grdGrid"));
    const QRect line1 = table->visualRect(table->model()->index(0, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, line1.center());  // the clerk clicks line 1
    f.click("cmdOption2");
    seen << f.text(1, 1) << f.text(2, 1) << f.text(3, 1) << QString::number(f.grid()->Row());
    f.form().Unload();
  });
  f.form().Add();
  QCOMPARE(seen, (QStringList{"1030", "", "4020", "2"}));
}

// "1O00" (letter O) typed as a JV line's debit stays as typed and Enter
// refuses it naming the column: the cell keeps the typed text and the
// focus, never taking 100.00; put right, it is taken.
void TestJournalEntry::aLetterInAnAmountIsRefusedAsTyped() {
  EntryFixture f("JV");
  QStringList seen;
  f.prompts.answer(vbOK);
  test::whenModal([&](QWidget*) {
    f.cell(1, 1, QStringLiteral("1030"));
    f.cell(1, 5, QStringLiteral("1O00"));
    auto* entry = f.grid()->findChild<QLineEdit*>(QStringLiteral("txtEntry"));
    seen << (entry->hasFocus() ? entry->text() : QStringLiteral("(left)")) << f.text(1, 5);
    entry->selectAll();
    QTest::keyClicks(entry, QStringLiteral("1,000"));
    QTest::keyClick(entry, Qt::Key_Return);
    seen << f.text(1, 5) << f.ctl<QLabel>("lblTotals0")->text();
    f.form().Unload();
  });
  f.form().Add();
  QCOMPARE(seen, (QStringList{"1O00", "", "1,000.00", "1,000.00"}));
  QCOMPARE(f.prompts.messages(), QStringList{"Debit: 1O00 is not a number."});
  f.verifyPrompts();
}

// An account that needs a department (told at the save, which looks the
// accounts up again); a batch date in a closed month, refused on leaving
// the date with Tab or Enter and again by the save.
void TestJournalEntry::departmentAndClosedMonth() {
  EntryFixture f("JV", QStringLiteral("INSERT INTO GL (Period, BatchType, Description) VALUES ('202602', 'JV', 'MONTH CLOSED')"));
  f.prompts.answer(vbOK).answer(vbOK).answer(vbOK).answer(vbOK).answer(vbYes);
  test::whenModal([&](QWidget*) {
    QVERIFY(f.ctl("cboBatchType")->isVisible());
    QCOMPARE(f.ctl<QComboBox>("cboBatchType")->currentText(), QStringLiteral("GENERAL JOURNAL"));
    f.cell(1, 1, QStringLiteral("1030"));
    f.cell(1, 5, QStringLiteral("10"));
    f.cell(2, 1, QStringLiteral("1021"));
    f.cell(2, 6, QStringLiteral("10"));
    f.c().Execute(QStringLiteral("UPDATE ACCTCODE SET Subsidiary = 1 WHERE Code = '1030'"));
    f.click("cmdOption0");
    QCOMPARE(f.text(1, 9), QStringLiteral("1"));
    auto* date = f.ctl<QDateEdit>("dtpBatchDate");
    date->setFocus();
    date->setDate(QDate(2026, 2, 10));
    QTest::keyClick(date, Qt::Key_Tab);
    QVERIFY(date->hasFocus());
    QCOMPARE(f.prompts.messages().size(), 2);
    QTest::keyClick(date, Qt::Key_Return);  // Enter moves on as Tab does
    QTRY_COMPARE(f.prompts.messages().size(), 3);
    QVERIFY(date->hasFocus());
    f.click("cmdOption0");
    QVERIFY(date->hasFocus());
    QCOMPARE(f.prompts.messages().size(), 4);
    f.click("cmdOption1");
  });
  f.form().Add();
  f.verifyPrompts();
  QCOMPARE(f.prompts.messages(),
           QStringList({QStringLiteral("Please select a department for account 1030."),
                        QStringLiteral("The JV book is closed for February 2026 (202602)."),
                        QStringLiteral("The JV book is closed for February 2026 (202602)."),
                        QStringLiteral("The JV book is closed for February 2026 (202602)."),
                        QStringLiteral("Changes will be ignored! Do you really wish to Exit?")}));
  QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM JV WHERE Batch NOT LIKE 'BC-%' AND Batch NOT LIKE 'ACR-%' AND Batch NOT LIKE 'DP-%' AND Batch NOT LIKE 'RA-%'")), 1);
}

// "THIS" on a payables line of a new batch becomes the new batch's own
// voucher when it is saved, whatever batch was opened before.
void TestJournalEntry::payablesLineOfThisBatch() {
  EntryFixture f("JV");
  app::BatchNumber = QStringLiteral("1");  // the batch opened last
  f.prompts.answer(vbOK);
  test::whenModal([&](QWidget*) {
    test::whenModal([&](QWidget* dialog) {
      test::find<QRadioButton>(dialog, QStringLiteral("optThis"))->setChecked(true);
      test::typeInto(test::find<QLineEdit>(dialog, QStringLiteral("txtVendorID")), QStringLiteral("S0001"));
      test::click(test::find<QPushButton>(dialog, QStringLiteral("cmdOk")));
    });
    f.cell(1, 1, QStringLiteral("2010"));
    QCOMPARE(f.text(1, 7), QStringLiteral("THIS"));
    QCOMPARE(f.text(1, 3), QString());
    QCOMPARE(f.text(1, 8), QStringLiteral("S0001"));
    QVERIFY(f.text(1, 4).endsWith(QStringLiteral(" - LUZON PHARMA DISTRIBUTORS, INC.")));
    f.grid()->Col(6);
    f.cell(1, 6, QStringLiteral("1250.50"));
    f.cell(2, 1, QStringLiteral("1021"));
    f.cell(2, 5, QStringLiteral("1250.5"));
    f.click("cmdOption0");
  });
  f.form().Add();
  f.verifyPrompts();
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Batch 2 is successfully saved.")});
  QCOMPARE(f.scalar(QStringLiteral("SELECT APVoucher FROM APCDB WHERE CVNo = '2' AND CVSeries = 'JV'")).toString(),
           QStringLiteral("JV2"));
  QCOMPARE(f.scalar(QStringLiteral("SELECT VendorID FROM Vouchers WHERE Voucher = 'JV2'")).toString(),
           QStringLiteral("S0001"));
  QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM APCDB WHERE APVoucher = 'JV1' AND CVNo = '2'")), 0);
}

// A loaded payables line on the batch's own voucher ("JV1") re-opens in the
// dialog as the batch's own voucher, not as a voucher to look up; Cancel
// leaves the line as it was and the clerk moves on, on a loaded line and on
// a new one.
void TestJournalEntry::ownVoucherLineReopensAndCancelKeepsTheLine() {
  EntryFixture f("JV");
  f.creditPayablesOnBatchOne();
  QStringList seen;
  QStringList lineBefore, lineAfter;
  const auto line = [&](int row) {
    QStringList out;
    for (int c = 1; c <= 9; ++c) out << f.text(row, c);
    return out;
  };
  test::whenModal([&](QWidget*) {
    QCOMPARE(f.text(3, 7), QStringLiteral("THIS"));
    // Checked again: the dialog offers the batch's own voucher; OK keeps it.
    test::whenModal([&](QWidget* dialog) {
      seen << QString::number(test::find<QRadioButton>(dialog, QStringLiteral("optThis"))->isChecked())
           << test::find<QLineEdit>(dialog, QStringLiteral("txtVoucher"))->text();
      test::click(test::find<QPushButton>(dialog, QStringLiteral("cmdOk")));
    });
    f.cell(3, 1, QStringLiteral("2010"));
    QCOMPARE(f.text(3, 7), QStringLiteral("THIS"));
    lineBefore = line(3);
    // Cancel on the line: nothing of it changes.
    test::whenModal([&](QWidget* dialog) { test::click(test::find<QPushButton>(dialog, QStringLiteral("cmdCancel"))); });
    f.cell(3, 1, QStringLiteral("2010"));
    lineAfter = line(3);
    QVERIFY(!f.grid()->findChild<QLineEdit*>(QStringLiteral("txtEntry"))->isVisible() ||
            f.grid()->Col() != 1 || f.grid()->Row() != 3);
    // Cancel on a new line over another account: the line keeps its account.
    f.cell(4, 1, QStringLiteral("1021"));
    const QStringList newLine = line(4);
    test::whenModal([&](QWidget* dialog) { test::click(test::find<QPushButton>(dialog, QStringLiteral("cmdCancel"))); });
    f.cell(4, 1, QStringLiteral("2010"));
    QCOMPARE(line(4), newLine);
    f.form().Unload();
  });
  f.prompts.answer(vbYes);  // leaving without saving
  QVERIFY(f.form().Edit(QStringLiteral("1")));
  QCOMPARE(seen, (QStringList{QStringLiteral("1"), QString()}));
  QCOMPARE(lineAfter, lineBefore);
}

// A stored batch opens with its lines and header; No keeps it; Yes cancels
// it. A batch another user removed since the list showed it does not open.
void TestJournalEntry::editCancelAndChangedBatch() {
  EntryFixture f("JV");
  f.creditPayablesOnBatchOne();
  f.prompts.answer(vbNo).answer(vbYes);
  test::whenModal([&](QWidget*) {
    QCOMPARE(f.ctl<QLabel>("lblLabel14")->text(), QStringLiteral("1"));
    QCOMPARE(f.ctl<QLineEdit>("txtParticular")->text(), QStringLiteral("Accrual of electricity for the month"));
    QCOMPARE(f.text(3, 1), QStringLiteral("2010"));
    QCOMPARE(f.text(3, 3), QStringLiteral("JV1"));
    QCOMPARE(f.ctl<QLabel>("lblTotals0")->text(), QStringLiteral("30,000.00"));
    QCOMPARE(f.ctl<QPushButton>("cmdOption6")->text(), QStringLiteral("Cancel &Batch"));
    f.click("cmdOption6");
    QVERIFY(f.form().IsLoaded());
    f.click("cmdOption6");
  });
  QVERIFY(f.form().Edit(QStringLiteral("1")));
  f.verifyPrompts();
  QCOMPARE(f.prompts.messages(), QStringList(2, QStringLiteral("Are you sure you want to cancel this batch ?")));
  QCOMPARE(f.count(QStringLiteral("SELECT Cancelled FROM JV WHERE Batch = '1'")), 1);
  QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM Vouchers WHERE Voucher = 'JV1'")), 0);

  f.prompts.clear();
  f.prompts.answer(vbOK);
  QVERIFY(!f.form().Edit(QStringLiteral("1")));
  QCOMPARE(f.prompts.messages(),
           QStringList{QStringLiteral("Batch 1 was changed by another user. Close it and open it again.")});
}

void TestJournalEntry::resavingAnAppliedBatchAsks_data() {
  QTest::addColumn<bool>("voids");
  QTest::addColumn<QString>("question");
  QTest::newRow("applied") << false
                           << "This batch was applied to AP vouchers. Saving it replaces that application. "
                              "Do you wish to continue?";
  QTest::newRow("a check's void") << true
                                  << "This batch voided check 104890 of BDO - CURRENT ACCOUNT 0012-3456-78 and takes "
                                     "back its payments of AP vouchers. Saving it keeps that application as it is. "
                                     "Do you wish to continue?";
}

// Saving the lines of a JV batch that was applied to payables vouchers
// replaces that application; the batch that voided a check keeps it (what
// the void takes back of the check's payments). The user is asked first,
// told which, and No saves nothing.
void TestJournalEntry::resavingAnAppliedBatchAsks() {
  QFETCH(bool, voids);
  QFETCH(QString, question);
  EntryFixture f("JV");
  f.apVoucher(QStringLiteral("V300"), 500, test::TestDatabase::demoDate());
  f.c().Call(QStringLiteral("sp_Insert_APCDB"), {QStringLiteral("V300"), QStringLiteral("1"), QStringLiteral("200.00"),
                                                 QStringLiteral("2010"), QStringLiteral("JV"), 0});
  if (voids)
    f.c().Execute(QStringLiteral("INSERT INTO CHECKS (CVNo, GLBank, CheckNo, ChkDate, Amount, BankID, Period, "
                                 "Date_Adjusted, Batch, AdjustBook) VALUES ('000901', '1021', '104890', ?, ?, 1, ?, "
                                 "?, '1', 'JV')"),
                  db::Params{test::TestDatabase::demoDate(), db::Params::money(Currency(200)),
                             dates::period(test::TestDatabase::demoDate()), test::TestDatabase::demoDate()});
  f.prompts.answer(vbNo);
  test::whenModal([&](QWidget*) {
    f.click("cmdOption0");
    QVERIFY(f.form().IsLoaded());
    f.form().Unload();
  });
  QVERIFY(f.form().Edit(QStringLiteral("1")));
  f.verifyPrompts();
  QCOMPARE(f.prompts.last().text, question);
  QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM APCDB WHERE CVNo = '1' AND CVSeries = 'JV' AND SeqNo = 0")), 1);
  QCOMPARE(f.count(QStringLiteral("SELECT RowVersion FROM JV WHERE Batch = '1'")), 1);
}

void TestJournalEntry::saveStopsAtARefusedCell_data() {
  QTest::addColumn<bool>("byKey");  // Alt+S, else a click on Save Batch
  QTest::newRow("clicked") << false;
  QTest::newRow("Alt+S") << true;
}

// Save Batch with a refused amount still in the cell: the refusal once, the
// cell still being typed, no batch saved, the window open.
void TestJournalEntry::saveStopsAtARefusedCell() {
  QFETCH(bool, byKey);
  EntryFixture f("JV");
  const qint64 batches = f.count(QStringLiteral("SELECT count(*) FROM JV"));
  QStringList messages;
  QString typed;
  bool stillOpen = false;
  f.prompts.answer(vbOK);
  test::whenModal([&](QWidget* w) {
    f.cell(1, 1, QStringLiteral("1010"));
    f.cell(1, 5, QStringLiteral("100"));
    f.cell(2, 1, QStringLiteral("3010"));
    f.cell(2, 6, QStringLiteral("100"));
    ui::ctlGrid* g = f.grid();
    g->Row(1);
    g->Col(5);
    g->ShowEntry();
    auto* entry = g->findChild<QLineEdit*>(QStringLiteral("txtEntry"));
    entry->selectAll();
    QTest::keyClicks(entry, QStringLiteral("100.555"));
    auto* save = f.ctl<QPushButton>("cmdOption0");
    if (byKey) QTest::keyClick(entry, Qt::Key_S, Qt::AltModifier);
    else QTest::mouseClick(save, Qt::LeftButton);
    messages = f.prompts.messages();
    QCOMPARE(messages.size(), 1);
    QVERIFY(!save->isDown());  // no press waits to come
    typed = entry->isVisible() && entry->hasFocus() ? entry->text() : QString();
    stillOpen = w->isVisible();
    QCOMPARE(f.text(1, 5), QStringLiteral("100.00"));
    // Leaving: the refusal again as the focus leaves the cell, then the
    // question over the unsaved lines.
    f.prompts.answer(vbOK).answer(vbYes);
    f.click("cmdOption1");
  });
  f.form().Add();
  QCOMPARE(messages.size(), 1);
  QVERIFY2(messages.first().startsWith(QStringLiteral("Debit: 100.555 has more than two decimals")), qPrintable(messages.first()));
  QVERIFY(stillOpen);
  QCOMPARE(typed, QStringLiteral("100.555"));
  QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM JV")), batches);
}

ORV_TEST_CLASS(TestJournalEntry)
#include "tst_journalEntry.moc"
