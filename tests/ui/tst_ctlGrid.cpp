#include <QtTest>
#include <QtWidgets>
#include <functional>
#include <memory>

#include "GridDriver.h"
#include "ScriptedPrompts.h"
#include "TestMain.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Currency.h"
#include "ui/AmountEntry.h"
#include "ui/ctlGrid.h"

using orv::AppError;
using orv::ui::ctlGrid;

namespace {

// A small entry form holding one grid, as the voucher and journal forms do:
// column 1 an account (capitals), 2 an amount, 3 a computed column (locked),
// 4 a date; and a text box after the grid to leave it for.
class GridHost : public QWidget {
 public:
  explicit GridHost(int filter1 = 1) {
    grid = new ctlGrid(this);
    grid->setObjectName(QStringLiteral("grdLines"));
    other = new QLineEdit(this);
    other->setObjectName(QStringLiteral("txtOther"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid);
    layout->addWidget(other);
    resize(640, 260);

    grid->Cols(5);
    grid->Rows(3);
    grid->SetText(0, 0, QStringLiteral("#"));
    const QStringList headings{"", "Account", "Amount", "Balance", "Date"};
    for (int c = 1; c < 5; ++c) {
      grid->SetText(0, qint16(c), headings[c]);
      grid->SetColWidth(qint16(c), 1500);
    }
    grid->SetColWidth(0, 450);
    grid->SetColumnFilter(1, filter1);
    grid->SetColumnFilter(2, 2);
    grid->SetColumnLock(3, true);
    grid->SetColumnFilter(4, 4);

    connect(grid, &ctlGrid::ValidateEntry, this, [this](bool& cancel) {
      log << event(QStringLiteral("ValidateEntry"));
      if (onValidate) onValidate(cancel);
    });
    connect(grid, &ctlGrid::AfterValidate, this, [this] {
      log << event(QStringLiteral("AfterValidate"));
      if (onAfterValidate) onAfterValidate();
    });
    connect(grid, &ctlGrid::EnterCell, this, [this](bool& cancel) {
      log << event(QStringLiteral("EnterCell"));
      if (onEnterCell) onEnterCell(cancel);
    });
    connect(grid, &ctlGrid::FocusEntry, this, [this] { log << event(QStringLiteral("FocusEntry")); });
    connect(grid, &ctlGrid::Browse, this, [this] {
      log << event(QStringLiteral("Browse")) + QStringLiteral(" [") + grid->TextEntry() + u']';
      if (onBrowse) onBrowse();
    });
    connect(grid, &ctlGrid::KeyDownF1, this, [this] { log << QStringLiteral("KeyDownF1"); });
    connect(grid, &ctlGrid::KeyDownCtrl1, this, [this] { log << QStringLiteral("KeyDownCtrl1"); });
    connect(grid, &ctlGrid::KeyDownCtrl2, this, [this] { log << QStringLiteral("KeyDownCtrl2"); });
  }

  QString event(const QString& name) const {
    return QStringLiteral("%1 %2,%3").arg(name).arg(grid->Row()).arg(grid->Col());
  }
  QString at() const { return QStringLiteral("%1,%2").arg(grid->Row()).arg(grid->Col()); }
  QLineEdit* entry() const { return grid->findChild<QLineEdit*>(QStringLiteral("txtEntry")); }
  QTableWidget* table() const { return grid->findChild<QTableWidget*>(QStringLiteral("grdGrid")); }
  QPushButton* button() const { return grid->findChild<QPushButton*>(QStringLiteral("cmdEntry")); }

  void clickCell(int row, int col) {
    const QRect r = table()->visualRect(table()->model()->index(row - 1, col - 1));
    QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, r.center());
  }
  void type(const QString& keys) { QTest::keyClicks(entry(), keys); }
  void enter() { QTest::keyClick(entry(), Qt::Key_Return); }
  // Starts editing as a user does: a click into the grid.
  void start(int row = 1, int col = 1) {
    clickCell(row, col);
    log.clear();
  }
  bool editing() const { return entry()->isVisible() && entry()->hasFocus(); }

  ctlGrid* grid;
  QLineEdit* other;
  QStringList log;
  std::function<void(bool&)> onValidate, onEnterCell;
  std::function<void()> onAfterValidate, onBrowse;
};

// Shows the form; the grid is first in its tab order, so it takes the focus
// (and opens its entry box) when the window activates, unless setUp moves it.
std::unique_ptr<GridHost> openHost(int filter1 = 1, const std::function<void(GridHost&)>& setUp = {}) {
  auto host = std::make_unique<GridHost>(filter1);
  if (setUp) setUp(*host);
  host->show();
  host->activateWindow();
  if (!QTest::qWaitForWindowActive(host.get())) qWarning("host window not active");
  return host;
}

QStringList rowTexts(ctlGrid* g, int row) {
  QStringList t;
  for (int c = 0; c < g->Cols(); ++c) t << g->GetText(qint16(row), qint16(c));
  return t;
}

}  // namespace

class TestCtlGrid : public QObject {
  Q_OBJECT
 private slots:
  void keyFiltersAndAcceptedText_data();
  void keyFiltersAndAcceptedText();
  void typedNumbersAreNeverTakenAsAnother_data();
  void typedNumbersAreNeverTakenAsAnother();
  void refusedDateKeysAreHeardAndSeen();
  void numberColumnsRefuseWhatIsNoNumber_data();
  void numberColumnsRefuseWhatIsNoNumber();
  void enterAdvancesOverLockedColumnsAndAddsRowsOnlyAtTheEnd();
  void validateEntryRefusesOrRewrites();
  void emptyEntryValidatesOnlyWithBlankValidation();
  void enterCellCancelSkipsCells();
  void refusingEveryCellStops();
  void firstEntryIsRefusedOnceWhenOpenedFromCode();
  void leavingByTabOrClickAcceptsWithoutAdvancing();
  void presetColumnSteersTheAdvance();
  void browseButtonAndKeys();
  void rowsRemovedInsertedAndNumbered();
  void clearingTheGridClosesItsEntry();
  void tabMovesCellByCellWhenAsked();
  void rowLabelsAndCellsShowWhatIsWritten();
  void indexesOutsideTheGridAreErrors();
  void enabledScrollAndTooltip();
  void scrollingWhileTypingAcceptsTheEntryFirst_data();
  void scrollingWhileTypingAcceptsTheEntryFirst();
  void whatIsTypedReplacesTheCell_data();
  void whatIsTypedReplacesTheCell();
};

void TestCtlGrid::keyFiltersAndAcceptedText_data() {
  QTest::addColumn<int>("filter");
  QTest::addColumn<QString>("keys");
  QTest::addColumn<QString>("box");
  QTest::addColumn<QString>("cell");

  QTest::newRow("1: capitals") << 1 << "acct-1x b" << "ACCT-1X B" << "ACCT-1X B";
  QTest::newRow("2: grouped") << 2 << "1234.5" << "1234.5" << "1,234.50";
  QTest::newRow("2: four decimals shown") << 2 << "0.1255" << "0.1255" << "0.1255";
  QTest::newRow("2: negative") << 2 << "-0.5" << "-0.5" << "-0.50";
  QTest::newRow("2: commas group the digits") << 2 << "1,000" << "1,000" << "1,000.00";
  QTest::newRow("3: plus passes") << 3 << "+7" << "+7" << "7.00";
  QTest::newRow("4: date") << 4 << "1/5/2024" << "1/5/2024" << "01/05/2024";
  QTest::newRow("4: letters refused, short year") << 4 << "12x/31/y24" << "12/31/24" << "12/31/2024";
  QTest::newRow("4: not a date kept") << 4 << "13/45/2024" << "13/45/2024" << "13/45/2024";
  QTest::newRow("space passes every filter") << 4 << "1 2" << "1 2" << "1 2";
  QTest::newRow("0: anything") << 0 << "abc.-" << "abc.-" << "abc.-";
}

void TestCtlGrid::keyFiltersAndAcceptedText() {
  QFETCH(int, filter);
  QFETCH(QString, keys);
  QFETCH(QString, box);
  QFETCH(QString, cell);
  auto host = openHost(filter);
  host->start();
  QVERIFY(host->editing());
  host->type(keys);
  QCOMPARE(host->entry()->text(), box);
  host->enter();
  QCOMPARE(host->grid->GetText(1, 1), cell);
  QCOMPARE(host->at(), QStringLiteral("1,2"));
}

// A key that is no part of a number stays in the box as typed, and leaving
// the cell by Enter, Tab or a click refuses the entry naming the column: the
// box keeps the typed text and the focus, the cell what it had. The box is
// framed red for as long as its text is no number; put right, it is taken.
void TestCtlGrid::typedNumbersAreNeverTakenAsAnother_data() {
  QTest::addColumn<int>("filter");
  QTest::addColumn<QString>("keys");
  QTest::addColumn<QString>("leave");  // Enter, Tab or a click on another cell
  QTest::addColumn<QString>("refusal");

  QTest::newRow("letter O, Enter") << 2 << "1O000" << "enter" << "Amount: 1O000 is not a number.";
  QTest::newRow("letter O, Tab") << 2 << "1O000" << "tab" << "Amount: 1O000 is not a number.";
  QTest::newRow("letter O, click") << 2 << "1O000" << "click" << "Amount: 1O000 is not a number.";
  QTest::newRow("a second point") << 2 << "12.5." << "enter" << "Amount: 12.5. is not a number.";
  QTest::newRow("a comma after the point") << 2 << "1.5,0" << "enter" << "Amount: 1.5,0 is not a number.";
  QTest::newRow("minus, unsigned column") << 3 << "-12.25" << "enter" << "Amount: -12.25 is less than zero.";
}

void TestCtlGrid::typedNumbersAreNeverTakenAsAnother() {
  QFETCH(int, filter);
  QFETCH(QString, keys);
  QFETCH(QString, leave);
  QFETCH(QString, refusal);
  orv::test::ScriptedPrompts prompts;
  orv::test::ScriptedPrompts::Scope scope(prompts);
  auto host = openHost(1, [filter](GridHost& h) { h.grid->SetColumnFilter(2, filter); });
  host->grid->SetText(1, 2, QStringLiteral("5.00"));
  host->start(1, 2);
  QStringList marks;
  for (const QChar k : keys) {
    host->type(QString(k));
    marks << (orv::ui::keyRefused(host->entry()) ? QStringLiteral("x") : QStringLiteral("-"));
  }
  QCOMPARE(host->entry()->text(), keys);
  prompts.answer(orv::forms::vbOK);
  if (leave == QLatin1String("enter")) host->enter();
  else if (leave == QLatin1String("tab")) QTest::keyClick(host->entry(), Qt::Key_Tab);
  else host->clickCell(2, 1);
  QCOMPARE(prompts.messages(), QStringList{refusal});
  QVERIFY(host->editing());
  QCOMPARE(host->at(), QStringLiteral("1,2"));
  QCOMPARE(host->entry()->text(), keys);
  QCOMPARE(host->grid->GetText(1, 2), QStringLiteral("5.00"));
  QVERIFY(!host->log.contains(QStringLiteral("ValidateEntry 1,2")));
  if (filter == 2) {
    // Marked from the first key that makes it no number to the end.
    const int first = marks.indexOf(QStringLiteral("x"));
    QVERIFY(first > 0);
    QCOMPARE(marks.mid(first), QStringList(marks.size() - first, QStringLiteral("x")));
  }
  // Put right, the entry is taken and the frame goes.
  host->entry()->selectAll();
  host->type(QStringLiteral("10,000"));
  QVERIFY(!orv::ui::keyRefused(host->entry()));
  host->enter();
  QCOMPARE(host->grid->GetText(1, 2), QStringLiteral("10,000.00"));
  ORV_VERIFY_PROMPTS(prompts);
}

// A key a date column does not take is refused aloud and the cell marked
// until the next key it takes; the next cell opens unmarked.
void TestCtlGrid::refusedDateKeysAreHeardAndSeen() {
  auto host = openHost(2);
  host->start(1, 4);
  host->type(QStringLiteral("x"));
  QCOMPARE(host->entry()->text(), QString());
  QVERIFY(orv::ui::keyRefused(host->entry()));
  QVERIFY(!host->entry()->styleSheet().isEmpty());
  host->type(QStringLiteral("1"));
  QVERIFY(!orv::ui::keyRefused(host->entry()));
  QVERIFY(host->entry()->styleSheet().isEmpty());
  host->type(QStringLiteral("x"));
  host->clickCell(1, 1);
  QVERIFY(!orv::ui::keyRefused(host->entry()));
}

// Text that reaches a number column other than by its keys (pasted, handed
// to the box by the host) is refused naming the column when it is no number
// or an amount the column does not take; the cell keeps what it had.
void TestCtlGrid::numberColumnsRefuseWhatIsNoNumber_data() {
  QTest::addColumn<int>("money");  // 0 plain numbers, 1 amounts, 2 to the centavo
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("refusal");
  QTest::addColumn<QString>("cell");

  QTest::newRow("letters") << 0 << "12abc" << "Amount: 12abc is not a number." << "5.00";
  QTest::newRow("exponent") << 0 << "1e9" << "Amount: 1e9 is not a number." << "5.00";
  QTest::newRow("two signs") << 0 << "12-3" << "Amount: 12-3 is not a number." << "5.00";
  QTest::newRow("spaced digits") << 1 << "1 2" << "Amount: 1 2 is not a number." << "5.00";
  QTest::newRow("plain number, no limit") << 0 << "1234567890123.5" << "" << "1,234,567,890,123.50";
  QTest::newRow("the limit") << 2 << "999,999,999,999.99" << "" << "999,999,999,999.99";
  QTest::newRow("past the limit")
      << 2 << "1000000000000" << orv::moneyRefusal(QStringLiteral("Amount"), orv::Currency::fromUnits(1000000000000LL))
      << "5.00";
  QTest::newRow("far past the money type")
      << 1 << "99999999999999999999"
      << QStringLiteral("Amount: 99999999999999999999 is more than the largest amount the program takes "
                        "(999,999,999,999.99).")
      << "5.00";
  QTest::newRow("third decimal, centavos")
      << 2 << "10.125" << QStringLiteral("Amount: 10.125 has more than two decimals; amounts are kept to the centavo.")
      << "5.00";
  QTest::newRow("four decimals in a rate") << 1 << "10.125" << "" << "10.125";
}

void TestCtlGrid::numberColumnsRefuseWhatIsNoNumber() {
  QFETCH(int, money);
  QFETCH(QString, text);
  QFETCH(QString, refusal);
  QFETCH(QString, cell);
  orv::test::ScriptedPrompts prompts;
  orv::test::ScriptedPrompts::Scope scope(prompts);
  auto host = openHost(1, [money](GridHost& h) {
    if (money) h.grid->SetMoneyColumn(2, money == 2);
  });
  host->grid->SetText(1, 2, QStringLiteral("5.00"));
  host->start(1, 2);
  if (!refusal.isEmpty()) prompts.answer(orv::forms::vbOK);
  // As a paste would: the text lands in the box whole.
  host->entry()->selectAll();
  host->entry()->insert(text);
  host->enter();
  QCOMPARE(prompts.messages(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
  QCOMPARE(host->grid->GetText(1, 2), cell);
  if (!refusal.isEmpty()) {
    QVERIFY(host->editing());
    QCOMPARE(host->at(), QStringLiteral("1,2"));
    QVERIFY(!host->log.contains(QStringLiteral("ValidateEntry 1,2")));
  }
  ORV_VERIFY_PROMPTS(prompts);
}

void TestCtlGrid::enterAdvancesOverLockedColumnsAndAddsRowsOnlyAtTheEnd() {
  auto host = openHost();
  host->start();
  host->type(QStringLiteral("1001"));
  host->enter();
  // One Enter: validated, written, then the next cell is entered twice (by
  // the advance and by opening the box) before the box opens.
  QCOMPARE(host->log, (QStringList{"ValidateEntry 1,1", "AfterValidate 1,1", "EnterCell 1,2", "EnterCell 1,2",
                                   "FocusEntry 1,2"}));
  QVERIFY(host->editing());
  QCOMPARE(host->entry()->geometry().topLeft(),
           host->table()->viewport()->mapTo(host->grid, host->table()->visualRect(host->table()->model()->index(0, 1)).topLeft()));

  host->type(QStringLiteral("50"));
  host->enter();  // over the locked column 3
  QCOMPARE(host->at(), QStringLiteral("1,4"));
  QCOMPARE(host->grid->GetText(1, 2), QStringLiteral("50.00"));
  host->enter();  // last column of a row that is not the last: next row, no row added
  QCOMPARE(host->at(), QStringLiteral("2,1"));
  QCOMPARE(host->grid->Rows(), qint16(3));

  host->clickCell(2, 4);
  QCOMPARE(host->at(), QStringLiteral("2,4"));
  host->type(QStringLiteral("3/1/2025"));
  host->enter();  // last unlocked cell of the last row: a row is added
  QCOMPARE(host->grid->Rows(), qint16(4));
  QCOMPARE(host->at(), QStringLiteral("3,1"));
  QVERIFY(host->editing());
  QCOMPARE(host->grid->GetText(2, 4), QStringLiteral("03/01/2025"));

  // With the first data column locked, a wrap lands on the first unlocked one.
  host->grid->SetColumnLock(1, true);
  host->clickCell(3, 4);
  host->enter();
  QCOMPARE(host->at(), QStringLiteral("4,2"));
  QCOMPARE(host->grid->Rows(), qint16(5));
}

void TestCtlGrid::validateEntryRefusesOrRewrites() {
  auto host = openHost();
  host->onValidate = [&](bool& cancel) {
    if (host->grid->TextEntry() == QLatin1String("BAD")) cancel = true;
    else host->grid->TextEntry(host->grid->TextEntry() + QStringLiteral("-OK"));
  };
  host->start();
  host->type(QStringLiteral("bad"));
  host->enter();
  QCOMPARE(host->log, QStringList{"ValidateEntry 1,1"});
  QVERIFY(host->editing());
  QCOMPARE(host->entry()->text(), QStringLiteral("BAD"));
  QCOMPARE(host->grid->GetText(1, 1), QString());
  QCOMPARE(host->at(), QStringLiteral("1,1"));

  // A refused entry also holds against Tab and against a click elsewhere in the grid.
  QTest::keyClick(host->entry(), Qt::Key_Tab);
  QVERIFY(host->editing());
  host->clickCell(2, 2);
  QVERIFY(host->editing());
  QCOMPARE(host->at(), QStringLiteral("1,1"));

  host->entry()->selectAll();
  host->type(QStringLiteral("good"));
  host->enter();
  QCOMPARE(host->grid->GetText(1, 1), QStringLiteral("GOOD-OK"));  // what the handler wrote lands
  QCOMPARE(host->at(), QStringLiteral("1,2"));
}

void TestCtlGrid::emptyEntryValidatesOnlyWithBlankValidation() {
  auto host = openHost(1, [](GridHost& h) {
    h.grid->SetText(1, 1, QStringLiteral("1001"));
    h.grid->SetText(1, 2, QStringLiteral("5.00"));
    h.grid->ValidateBlank(2, true);
  });
  host->start();
  QCOMPARE(host->entry()->text(), QStringLiteral("1001"));  // the cell's text, all selected
  QCOMPARE(host->entry()->selectedText(), QStringLiteral("1001"));
  QTest::keyClick(host->entry(), Qt::Key_Delete);
  host->enter();
  QCOMPARE(host->log.mid(0, 1), QStringList{"AfterValidate 1,1"});
  QCOMPARE(host->grid->GetText(1, 1), QString());

  host->log.clear();
  QTest::keyClick(host->entry(), Qt::Key_Delete);
  host->enter();
  QCOMPARE(host->log.mid(0, 2), (QStringList{"ValidateEntry 1,2", "AfterValidate 1,2"}));
  QCOMPARE(host->grid->GetText(1, 2), QString());
}

void TestCtlGrid::enterCellCancelSkipsCells() {
  auto host = openHost();
  host->onEnterCell = [&](bool& cancel) { cancel = host->grid->Col() == 2; };
  host->start();
  host->type(QStringLiteral("1001"));
  host->enter();
  QCOMPARE(host->log, (QStringList{"ValidateEntry 1,1", "AfterValidate 1,1", "EnterCell 1,2", "EnterCell 1,4",
                                   "EnterCell 1,4", "FocusEntry 1,4"}));
  QCOMPARE(host->at(), QStringLiteral("1,4"));
  QVERIFY(host->editing());

  // Refused when the box is about to open (the second raise for the cell):
  // the cell stays current without a box.
  QString last;
  host->onEnterCell = [&](bool& cancel) {
    cancel = host->at() == last && last == QLatin1String("2,1");
    last = host->at();
  };
  host->enter();
  QCOMPARE(host->at(), QStringLiteral("2,1"));
  QVERIFY(!host->entry()->isVisible());

  // Refusing the last cells of the last row runs the advance into a new row.
  host->onEnterCell = [&](bool& cancel) { cancel = host->grid->Row() == 2 && host->grid->Col() == 4; };
  host->clickCell(2, 2);
  host->type(QStringLiteral("1"));
  host->enter();
  QCOMPARE(host->grid->Rows(), qint16(4));
  QCOMPARE(host->at(), QStringLiteral("3,1"));
  QVERIFY(host->editing());
}

void TestCtlGrid::refusingEveryCellStops() {
  auto host = openHost();
  host->start();
  host->onEnterCell = [](bool& cancel) { cancel = true; };
  host->type(QStringLiteral("1"));
  host->enter();
  // One row added and walked through, then the advance gives up.
  QCOMPARE(host->grid->Rows(), qint16(4));
  QVERIFY(!host->entry()->isVisible());
  QCOMPARE(host->grid->GetText(1, 1), QStringLiteral("1"));
}

void TestCtlGrid::firstEntryIsRefusedOnceWhenOpenedFromCode() {
  auto host = openHost(1, [](GridHost& h) { h.other->setFocus(); });
  QVERIFY(host->other->hasFocus());
  host->grid->ShowEntry(QStringLiteral("ABC"));
  QVERIFY(host->editing());
  QCOMPARE(host->entry()->text(), QStringLiteral("ABC"));
  host->log.clear();
  host->enter();
  QVERIFY(host->log.isEmpty());
  QVERIFY(host->editing());
  QCOMPARE(host->grid->GetText(1, 1), QString());
  host->enter();
  QCOMPARE(host->grid->GetText(1, 1), QStringLiteral("ABC"));
  QCOMPARE(host->at(), QStringLiteral("1,2"));

  // Clicked into first, the grid takes the very first Enter.
  auto clicked = openHost();
  clicked->start();
  clicked->type(QStringLiteral("x"));
  clicked->enter();
  QCOMPARE(clicked->grid->GetText(1, 1), QStringLiteral("X"));
}

void TestCtlGrid::leavingByTabOrClickAcceptsWithoutAdvancing() {
  auto host = openHost();
  host->start();
  host->type(QStringLiteral("abc"));
  QTest::keyClick(host->entry(), Qt::Key_Tab);
  QCOMPARE(host->grid->GetText(1, 1), QStringLiteral("ABC"));
  QCOMPARE(host->at(), QStringLiteral("1,1"));
  QVERIFY(host->other->hasFocus());
  QVERIFY(!host->entry()->isVisible());  // the focus left the control
  QVERIFY(!host->log.contains(QStringLiteral("EnterCell 1,2")));

  host->clickCell(1, 2);
  host->type(QStringLiteral("7"));
  host->clickCell(2, 4);  // a click elsewhere in the grid accepts and opens there
  QCOMPARE(host->grid->GetText(1, 2), QStringLiteral("7.00"));
  QCOMPARE(host->at(), QStringLiteral("2,4"));
  QVERIFY(host->editing());
}

void TestCtlGrid::presetColumnSteersTheAdvance() {
  auto host = openHost();
  host->onAfterValidate = [&] {
    if (host->grid->Col() == 1) host->grid->SetNextColumn(4);
  };
  host->start();
  host->type(QStringLiteral("1001"));
  host->enter();
  QCOMPARE(host->at(), QStringLiteral("1,4"));

  host->onAfterValidate = [&] {
    if (host->grid->Col() == 4) host->grid->SetPrevColumn(3);  // lands on column 2
  };
  host->enter();
  QCOMPARE(host->at(), QStringLiteral("1,2"));

  // A preset made before the box takes the focus is forgotten.
  host->onAfterValidate = nullptr;
  host->grid->SetNextColumn(4);
  host->clickCell(2, 1);
  host->enter();
  QCOMPARE(host->at(), QStringLiteral("2,2"));
}

void TestCtlGrid::browseButtonAndKeys() {
  auto host = openHost();
  host->grid->SetColumnBrowse(1, true);
  host->onBrowse = [&] { host->grid->SetText(host->grid->Row(), 1, QStringLiteral("1001")); };
  host->start();
  QVERIFY(host->button()->isVisible());
  QCOMPARE(host->entry()->geometry().right() + 1, host->button()->geometry().left());
  host->type(QStringLiteral("cash"));
  QTest::mouseClick(host->button(), Qt::LeftButton);
  QCOMPARE(host->log.first(), QStringLiteral("Browse 1,1 [CASH]"));  // typed text still there
  QVERIFY(host->editing());
  QCOMPARE(host->entry()->text(), QStringLiteral("1001"));  // reopened on what the handler wrote

  host->clickCell(1, 2);
  QVERIFY(!host->button()->isVisible());  // not a browse column

  host->log.clear();
  QTest::keyClick(host->entry(), Qt::Key_F1);
  QTest::keyClicks(host->entry(), QStringLiteral("bcBC"));
  QCOMPARE(host->log, QStringList{"KeyDownF1"});  // plain letters are only typed
  QTest::keyClick(host->entry(), Qt::Key_B, Qt::ControlModifier);
  QTest::keyClick(host->entry(), Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(host->log, (QStringList{"KeyDownF1", "KeyDownCtrl1", "KeyDownCtrl2"}));

  // In the grid itself: any key opens the box; Ctrl+B still reaches the host.
  host->entry()->clear();  // the letters typed are no amount
  QTest::keyClick(host->entry(), Qt::Key_Tab);
  host->grid->setFocus();
  QVERIFY(!host->entry()->isVisible());
  host->log.clear();
  QTest::keyClick(host->table(), Qt::Key_B, Qt::ControlModifier);
  QVERIFY(host->editing());
  QCOMPARE(host->log.last(), QStringLiteral("KeyDownCtrl1"));
}

void TestCtlGrid::rowsRemovedInsertedAndNumbered() {
  ctlGrid g;
  g.Cols(3);
  g.Rows(6);
  g.SetText(0, 0, QStringLiteral("#"));
  for (int r = 1; r < 6; ++r) {
    g.SetText(qint16(r), 1, QStringLiteral("A%1").arg(r));
    g.SetText(qint16(r), 2, QStringLiteral("B%1").arg(r));
  }
  g.SetText(0, 1, QStringLiteral("Code"));
  QCOMPARE(rowTexts(&g, 3), (QStringList{"3", "A3", "B3"}));
  QCOMPARE(g.GetText(0, 1), QStringLiteral("Code"));
  QCOMPARE(g.GetText(0, 0), QStringLiteral("#"));  // a heading is never numbered

  g.RemoveRow(2);
  QCOMPARE(g.Rows(), qint16(5));
  QCOMPARE(rowTexts(&g, 2), (QStringList{"2", "A3", "B3"}));
  QCOMPARE(rowTexts(&g, 4), (QStringList{"4", "A5", "B5"}));

  g.RemoveRow(4);  // the last row is emptied, not removed; its label stays
  QCOMPARE(g.Rows(), qint16(5));
  QCOMPARE(rowTexts(&g, 4), (QStringList{"4", "", ""}));

  g.InsertRow(2);  // column 0 does not move and nothing is renumbered
  QCOMPARE(g.Rows(), qint16(6));
  QCOMPARE(rowTexts(&g, 2), (QStringList{"2", "", ""}));
  QCOMPARE(rowTexts(&g, 3), (QStringList{"3", "A3", "B3"}));
  QCOMPARE(rowTexts(&g, 4), (QStringList{"4", "A4", "B4"}));
  QCOMPARE(rowTexts(&g, 5), (QStringList{"", "", ""}));
  g.SetText(5, 1, QStringLiteral("A5"));
  g.InsertRow(6);  // at Rows: an empty row is added after the last
  QCOMPARE(g.Rows(), qint16(7));
  QCOMPARE(rowTexts(&g, 5), (QStringList{"5", "A5", ""}));
  QCOMPARE(rowTexts(&g, 6), (QStringList{"", "", ""}));
  QVERIFY_THROWS_EXCEPTION(AppError, g.InsertRow(8));
  QVERIFY_THROWS_EXCEPTION(AppError, g.InsertRow(0));
  QCOMPARE(g.Rows(), qint16(7));

  // The host's way of emptying a grid: two rows, then the last one emptied.
  g.Rows(2);
  g.RemoveRow(1);
  QCOMPARE(g.Rows(), qint16(2));
  QCOMPARE(rowTexts(&g, 1), (QStringList{"1", "", ""}));

  // Row colours: the fixed row and rows past the end change nothing.
  g.Rows(3);
  g.Row(1);
  g.Col(1);
  g.SetRowBackColor(0, ctlGrid::RGB(255, 0, 0));
  g.SetRowBackColor(3, ctlGrid::RGB(255, 0, 0));
  QCOMPARE(QStringLiteral("%1,%2").arg(g.Row()).arg(g.Col()), QStringLiteral("1,1"));
  g.SetRowBackColor(2, ctlGrid::RGB(255, 255, 0));
  QCOMPARE(QStringLiteral("%1,%2").arg(g.Row()).arg(g.Col()), QStringLiteral("2,2"));
  auto* table = g.findChild<QTableWidget*>(QStringLiteral("grdGrid"));
  QCOMPARE(table->item(1, 0)->background().color(), QColor(255, 255, 0));

  // Headings and row labels in one format string.
  ctlGrid f;
  f.FormatString(QStringLiteral("|<Account|>Amount;|A|B"));
  QCOMPARE(f.Cols(), qint16(3));
  QCOMPARE(f.Rows(), qint16(3));
  QCOMPARE(rowTexts(&f, 0), (QStringList{"", "Account", "Amount"}));
  QCOMPARE(f.GetText(2, 0), QStringLiteral("B"));
  QCOMPARE(f.FormatString(), QStringLiteral("|<Account|>Amount;|A|B"));
}

// A host clearing the grid (Rows cut back to 2, the cells emptied) while the
// entry box is open over a cell closes the box: what it held is gone, and
// the next Enter opens an empty entry instead of writing the old text into
// the new document. Growing the grid leaves an open entry alone.
void TestCtlGrid::clearingTheGridClosesItsEntry() {
  auto h = openHost();
  h->start(1, 2);
  h->type(QStringLiteral("1120"));
  h->enter();
  QCOMPARE(h->grid->GetText(1, 2), QStringLiteral("1,120.00"));
  h->clickCell(1, 2);
  QVERIFY(h->editing());
  QCOMPARE(h->entry()->text(), QStringLiteral("1,120.00"));

  h->grid->Rows(4);  // grown: the entry stays
  QVERIFY(h->editing());
  QCOMPARE(h->entry()->text(), QStringLiteral("1,120.00"));

  h->grid->Rows(2);  // the host's clearing after a save
  for (qint16 c = 1; c < h->grid->Cols(); ++c) h->grid->SetText(1, c, QString());
  QVERIFY(!h->entry()->isVisible());
  QCOMPARE(h->grid->TextEntry(), QString());
  QVERIFY(h->grid->isAncestorOf(QApplication::focusWidget()));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QTRY_VERIFY(h->entry()->isVisible());
  QCOMPARE(h->entry()->text(), QString());
  h->enter();
  QCOMPARE(rowTexts(h->grid, 1), (QStringList{"1", "", "", "", ""}));
}

// With TabAdvances on, Tab accepts the cell and moves to the next unlocked
// one as Enter does, down to the next row; from the grid's last cell it
// leaves the grid, adding no row. Off, Tab leaves the grid at once.
void TestCtlGrid::tabMovesCellByCellWhenAsked() {
  auto h = openHost(1, [](GridHost& host) { host.grid->TabAdvances(true); });
  h->start(1, 1);
  h->type(QStringLiteral("a1"));
  QTest::keyClick(h->entry(), Qt::Key_Tab);
  QCOMPARE(h->at(), QStringLiteral("1,2"));
  QVERIFY(h->editing());
  QCOMPARE(h->grid->GetText(1, 1), QStringLiteral("A1"));
  h->type(QStringLiteral("5"));
  QTest::keyClick(h->entry(), Qt::Key_Tab);
  QCOMPARE(h->at(), QStringLiteral("1,4"));  // over the locked column
  QTest::keyClick(h->entry(), Qt::Key_Tab);
  QCOMPARE(h->at(), QStringLiteral("2,1"));
  QVERIFY(h->editing());
  h->clickCell(2, 4);
  QTest::keyClick(h->entry(), Qt::Key_Tab);
  QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(h->other));
  QCOMPARE(h->grid->Rows(), qint16(3));
  QCOMPARE(h->grid->GetText(1, 2), QStringLiteral("5.00"));

  h->grid->TabAdvances(false);
  h->clickCell(1, 1);
  QTest::keyClick(h->entry(), Qt::Key_Tab);
  QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(h->other));
}

// Labels and cells written over a long grid reach what the view paints,
// each write telling the view once; a label rewritten with its own text
// tells it nothing.
void TestCtlGrid::rowLabelsAndCellsShowWhatIsWritten() {
  ctlGrid g;
  g.Cols(3);
  g.Rows(3001);
  auto* model = g.findChild<QTableWidget*>(QStringLiteral("grdGrid"))->model();
  QSignalSpy labels(model, &QAbstractItemModel::headerDataChanged);
  QSignalSpy cells(model, &QAbstractItemModel::dataChanged);
  for (int r = 1; r <= 3000; ++r) {
    g.SetText(qint16(r), 0, r % 2 ? QStringLiteral("*") : QString());
    g.SetText(qint16(r), 2, QString::number(r));
  }
  QCOMPARE(labels.size(), 3000);
  QCOMPARE(cells.size(), 3000);
  QCOMPARE(model->headerData(2998, Qt::Vertical).toString(), QStringLiteral("*"));
  QCOMPARE(model->headerData(2999, Qt::Vertical).toString(), QString());
  QCOMPARE(model->data(model->index(2999, 1)).toString(), QStringLiteral("3000"));
  QCOMPARE(g.GetText(2999, 0), QStringLiteral("*"));
  g.SetText(2999, 0, QStringLiteral("*"));
  QCOMPARE(labels.size(), 3000);
  g.SetText(2999, 0, QStringLiteral("+"));
  g.SetText(2999, 2, QStringLiteral("x"));
  QCOMPARE(labels.size(), 3001);
  QCOMPARE(labels.last().at(1).toInt(), 2998);
  QCOMPARE(model->headerData(2998, Qt::Vertical).toString(), QStringLiteral("+"));
  QCOMPARE(rowTexts(&g, 2999), (QStringList{"+", "", "x"}));
  QCOMPARE(cells.size(), 3001);

  // Rows added get empty labels, never the view's own numbers, in one notice.
  labels.clear();
  g.Rows(3011);
  QCOMPARE(labels.size(), 1);
  QCOMPARE(labels.first().at(1).toInt(), 3000);
  QCOMPARE(labels.first().at(2).toInt(), 3009);
  QCOMPARE(model->headerData(3009, Qt::Vertical).toString(), QString());
}

void TestCtlGrid::indexesOutsideTheGridAreErrors() {
  ctlGrid g;
  g.Cols(4);
  g.Rows(3);
  QVERIFY_THROWS_EXCEPTION(AppError, g.SetColumnLock(4, true));
  QVERIFY_THROWS_EXCEPTION(AppError, g.SetColumnFilter(-1, 2));
  QVERIFY_THROWS_EXCEPTION(AppError, g.SetColumnBrowse(9, true));
  QVERIFY_THROWS_EXCEPTION(AppError, g.ValidateBlank(4, true));
  QVERIFY_THROWS_EXCEPTION(AppError, (void)g.GetText(3, 1));
  QVERIFY_THROWS_EXCEPTION(AppError, g.SetText(1, 4, QStringLiteral("x")));
  QVERIFY_THROWS_EXCEPTION(AppError, g.SetColWidth(4, 100));
  QVERIFY_THROWS_EXCEPTION(AppError, g.Rows(1));
  g.SetColWidth(2, 1500);
  QCOMPARE(g.GetColWidth(2), qint16(1500));
  g.SetColWidth(0, 0);
  QCOMPARE(g.GetColWidth(0), qint16(0));
}

void TestCtlGrid::enabledScrollAndTooltip() {
  auto host = openHost();
  host->grid->Rows(60);
  host->grid->SetText(2, 1, QStringLiteral("CASH IN BANK - LANDBANK"));
  host->start();
  QVERIFY(host->editing());
  host->table()->verticalScrollBar()->setValue(10);
  QVERIFY(!host->entry()->isVisible());
  QVERIFY(!host->grid->RowIsVisible(1));
  host->table()->verticalScrollBar()->setValue(0);
  QVERIFY(host->grid->RowIsVisible(1));

  const QRect r = host->table()->visualRect(host->table()->model()->index(1, 0));
  QTest::mouseMove(host->table()->viewport(), r.center());
  QCOMPARE(host->table()->toolTip(), QStringLiteral("CASH IN BANK - LANDBANK"));

  host->grid->Enabled(false);
  QVERIFY(!host->grid->Enabled());
  QVERIFY(!host->table()->isEnabled() && !host->entry()->isEnabled() && !host->button()->isEnabled());
  host->grid->Enabled(true);
  QVERIFY(host->table()->isEnabled() && host->entry()->isEnabled() && host->button()->isEnabled());
}

void TestCtlGrid::scrollingWhileTypingAcceptsTheEntryFirst_data() {
  QTest::addColumn<bool>("wheel");
  QTest::addColumn<bool>("refuse");
  QTest::newRow("scroll bar, accepted") << false << false;
  QTest::newRow("scroll bar, refused") << false << true;
  QTest::newRow("wheel, accepted") << true << false;
  QTest::newRow("wheel, refused") << true << true;
}

// Scrolling is no way around the host's check: the entry is validated and
// written, or refused and kept in the box with the grid where it was.
void TestCtlGrid::scrollingWhileTypingAcceptsTheEntryFirst() {
  QFETCH(bool, wheel);
  QFETCH(bool, refuse);
  auto host = openHost();
  host->grid->Rows(60);
  host->onValidate = [&](bool& cancel) { cancel = refuse; };
  host->start(2, 1);
  QVERIFY(host->editing());
  host->type(QStringLiteral("cash"));
  QScrollBar* bar = host->table()->verticalScrollBar();
  if (wheel) {
    QWidget* vp = host->table()->viewport();
    const QPointF at = vp->rect().center();
    QWheelEvent e(at, vp->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(vp, &e);
  } else {
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  }
  if (refuse) {
    QCOMPARE(host->log, QStringList{"ValidateEntry 2,1"});
    QCOMPARE(bar->value(), 0);
    QVERIFY(host->editing());
    QCOMPARE(host->entry()->text(), QStringLiteral("CASH"));
    QCOMPARE(host->grid->GetText(2, 1), QString());
  } else {
    QCOMPARE(host->log, (QStringList{"ValidateEntry 2,1", "AfterValidate 2,1"}));
    QVERIFY(bar->value() > 0);
    QVERIFY(!host->entry()->isVisible());
    QCOMPARE(host->grid->GetText(2, 1), QStringLiteral("CASH"));
    QCOMPARE(host->at(), QStringLiteral("2,1"));  // no advance
  }
}

void TestCtlGrid::whatIsTypedReplacesTheCell_data() {
  QTest::addColumn<QString>("opening");
  QTest::newRow("double-click") << "double-click";
  QTest::newRow("double-click from another cell") << "double-click from another cell";
  QTest::newRow("click") << "click";
  QTest::newRow("arrow key") << "arrow key";
  QTest::newRow("Enter in the cell before") << "Enter";
}

// However the entry box opens on an amount ("0.00"), by the mouse or a key,
// it holds the cell's whole text selected: 1000 typed is 1,000.00, never
// 0.1000 (a double-click once selected the digits after the point only).
void TestCtlGrid::whatIsTypedReplacesTheCell() {
  QFETCH(QString, opening);
  auto host = openHost();
  host->grid->SetText(2, 2, QStringLiteral("0.00"));
  if (opening == QLatin1String("double-click")) {
    orv::test::clickCellOnScreen(host->grid, 2, 2, true);
  } else if (opening == QLatin1String("double-click from another cell")) {
    host->start(1, 1);
    host->type(QStringLiteral("cash"));
    orv::test::clickCellOnScreen(host->grid, 2, 2, true);
    QCOMPARE(host->grid->GetText(1, 1), QStringLiteral("CASH"));
  } else if (opening == QLatin1String("click")) {
    orv::test::clickCellOnScreen(host->grid, 2, 2);
  } else if (opening == QLatin1String("arrow key")) {
    host->start(1, 2);
    QTest::keyClick(host->entry(), Qt::Key_Tab);  // out of the box, then back to the grid
    host->table()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(host->table(), Qt::Key_Down);
  } else {
    host->grid->SetText(2, 1, QStringLiteral("CASH"));
    host->start(2, 1);
    host->enter();
  }
  QVERIFY(host->editing());
  QCOMPARE(host->at(), QStringLiteral("2,2"));
  QCOMPARE(host->entry()->selectedText(), QStringLiteral("0.00"));
  host->type(QStringLiteral("1000"));
  host->enter();
  QCOMPARE(host->grid->GetText(2, 2), QStringLiteral("1,000.00"));
}

ORV_TEST_CLASS(TestCtlGrid)
#include "tst_ctlGrid.moc"
