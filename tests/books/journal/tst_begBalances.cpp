#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <thread>

#include "FormDriver.h"
#include "LockWait.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "TestMain.h"
#include "app/module1.h"
#include "books/journal/BalanceSave.h"
#include "books/journal/frmBegBalancePeriod.h"
#include "books/journal/frmBegBalanceYear.h"
#include "books/journal/data/BegBalances.h"
#include "platform/db/Procedures.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Clock.h"
#include "ui/ctlGrid.h"
#include "ui/dialogs/DialogSupport.h"

using namespace orv;
using books::journal::frmBegBalancePeriod;
using books::journal::frmBegBalanceYear;
using forms::vbNo;
using forms::vbOK;
using forms::vbYes;
using test::ScriptedPrompts;
using test::TestDatabase;

namespace {

const QString kNotTally = QStringLiteral("Total Debit and and Total Credit do not tally!");

// The demo hospital with one of the two windows open, driven as the
// accountant drives it.
template <class F>
struct BegBalancesFixture {
  TestDatabase db{TestDatabase::Demo};
  ScriptedPrompts prompts;
  ScriptedPrompts::Scope scope{prompts};

  BegBalancesFixture() {
    db::setDBConnection(&db.conn());
    runtime::setToday(TestDatabase::demoDate());
    app::ResetGlobalVariables();
    auto& f = forms::instance<F>();
    f.Show();
    QApplication::setActiveWindow(f.window());
    if (!QTest::qWaitForWindowActive(f.window())) qWarning("The window did not become active");
  }
  ~BegBalancesFixture() {
    auto& f = forms::instance<F>();
    if (f.IsLoaded()) {
      prompts.answer(vbYes);  // "Changes will not be saved! Do you wish to close?"
      f.Unload();
    }
    runtime::setToday(std::nullopt);
    db::setDBConnection(nullptr);
  }
  bool open() const { return forms::instance<F>().IsLoaded(); }
  template <class W = QWidget>
  W* ctl(const char* name) {
    return forms::instance<F>().template control<W>(QString::fromLatin1(name));
  }
  ui::ctlGrid* grid() { return ctl<ui::ctlGrid>("grdAccounts"); }
  // Types into a field and leaves it with Tab (its check runs).
  void fill(const char* field, const QString& text) {
    auto* e = ctl<QLineEdit>(field);
    e->setFocus(Qt::OtherFocusReason);
    e->selectAll();
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Tab);
  }
  void month(const QDate& d) {
    auto* e = ctl<QDateEdit>("dtpPeriod");
    e->setFocus(Qt::OtherFocusReason);
    e->setDate(d);
    QTest::keyClick(e, Qt::Key_Tab);
  }
  // Types into a grid cell and accepts it with Enter.
  void cell(int row, int col, const QString& text) {
    ui::ctlGrid* g = grid();
    if (auto* table = g->findChild<QWidget*>(QStringLiteral("grdGrid")); table && !g->isAncestorOf(QApplication::focusWidget()))
      table->setFocus(Qt::TabFocusReason);
    if (g->Rows() <= row) g->Rows(qint16(row + 1));  // the user's Enter past the last line adds one
    g->Row(qint16(row));
    g->Col(qint16(col));
    g->ShowEntry();
    auto* entry = g->findChild<QLineEdit*>(QStringLiteral("txtEntry"));
    entry->selectAll();
    QTest::keyClicks(entry, text);
    QTest::keyClick(entry, Qt::Key_Return);
  }
  // Lines of (code, debit, credit) from row 1 on; the year grid's amounts
  // are in columns 3 and 4, the period grid's in 4 and 5.
  void lines(const QList<QStringList>& rows, int debitCol) {
    int r = 0;
    for (const QStringList& l : rows) {
      ++r;
      if (!l[0].isEmpty()) cell(r, 1, l[0]);
      if (!l[1].isEmpty()) cell(r, debitCol, l[1]);
      if (!l[2].isEmpty()) cell(r, debitCol + 1, l[2]);
    }
  }
  void click(const char* button) { QTest::mouseClick(ctl<QPushButton>(button), Qt::LeftButton); }
  QString text(int row, int col) { return grid()->GetText(qint16(row), qint16(col)); }
};

// A stored set, "account:debit:credit" per row, in account order.
QStringList yearSet(db::Connection& c, const QString& year) {
  QStringList out;
  auto rs = c.OpenRecordset(
      QStringLiteral("SELECT Acct, Debit, Credit FROM BegBalance WHERE Year = ? AND Code = '' ORDER BY Acct"),
      db::Params{year});
  for (; !rs.Eof(); rs.MoveNext())
    out << QStringLiteral("%1:%2:%3").arg(rs.Text(0), rs.Money(1).format(), rs.Money(2).format());
  return out;
}

QStringList periodRows(db::Connection& c) {
  QStringList out;
  auto rs = c.OpenRecordset(QStringLiteral("SELECT Year, Period, BatchType, Acct, Dept, Debit, Credit FROM BEGBALDT "
                                           "ORDER BY Period, BatchType, Acct, Dept"));
  for (; !rs.Eof(); rs.MoveNext())
    out << QStringLiteral("%1 %2 %3 %4/%5 %6 %7")
               .arg(rs.Text(0), rs.Text(1), rs.Text(2), rs.Text(3), rs.Text(4), rs.Money(5).format(),
                    rs.Money(6).format());
  return out;
}

void insertPeriodRow(db::Connection& c, const char* period, const char* book, const char* acct, const char* dept,
                     int debit, int credit) {
  c.Execute(QStringLiteral("INSERT INTO BEGBALDT (Year, Period, BatchType, Acct, Dept, Debit, Credit) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?)"),
            db::Params{QString::fromLatin1(period).left(4), QString::fromLatin1(period), QString::fromLatin1(book),
                       QString::fromLatin1(acct), QString::fromLatin1(dept), db::Params::money(Currency(debit)),
                       db::Params::money(Currency(credit))});
}

// The procedures a yearly save calls, on one connection: the whole set.
void saveYear(db::Connection& c, const QString& year, const QList<std::pair<const char*, int>>& debitsThenCredit) {
  c.Call(QStringLiteral("sp_Init_BegBalance"), {year, QString()});
  Currency total;
  for (const auto& [acct, amount] : debitsThenCredit) {
    c.Call(QStringLiteral("sp_Insert_BegBalance"),
           {year, QString::fromLatin1(acct), QVariant::fromValue(Currency(amount)), QVariant::fromValue(Currency()),
            QString()});
    total += Currency(amount);
  }
  c.Call(QStringLiteral("sp_Insert_BegBalance"),
         {year, QStringLiteral("3010"), QVariant::fromValue(Currency()), QVariant::fromValue(total), QString()});
}

// Another clerk's save of a set, as the windows save it: loaded on its own
// connection, the amounts of some accounts changed ("account" → debit,
// credit), saved.
void otherClerkSaves(db::Connection& b, const database::RecordPlace& set, books::journal::begbal::SetSave save,
                     const QMap<QString, std::pair<int, int>>& changed) {
  using books::journal::begbal::BalanceLine;
  save.loaded = database::LoadedRecord::read(b, {set});
  QList<BalanceLine> lines;
  const bool byDept = set.columns.contains(QStringLiteral("Dept"));
  db::Recordset rs = b.OpenRecordset(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ? ORDER BY Acct")
                                         .arg(set.columns.join(u','), set.table, set.keyColumns[0], set.keyColumns[1]),
                                     db::Params(set.keys));
  QStringList accounts;
  for (qint16 row = 1; !rs.Eof(); rs.MoveNext(), ++row) {
    const QString acct = rs.Text(QStringLiteral("Acct"));
    database::BalanceTotals amounts{rs.Money(QStringLiteral("Debit")), rs.Money(QStringLiteral("Credit"))};
    if (changed.contains(acct))
      amounts = {Currency(changed[acct].first), Currency(changed[acct].second)};
    accounts << acct + (byDept ? u'|' + rs.Text(QStringLiteral("Dept")) : QString());
    lines << BalanceLine{row, amounts};
  }
  const auto lineArgs = save.lineArgs;
  save.lineArgs = [&](qint16 row, const database::BalanceTotals& amounts) {
    QVariantList args = lineArgs(row, amounts);
    const QStringList key = accounts[row - 1].split(u'|');
    for (int i = 0; i < args.size(); ++i)
      if (args[i].toString() == QLatin1String("?acct")) args[i] = key[0];
      else if (args[i].toString() == QLatin1String("?dept")) args[i] = key.value(1);
    return args;
  };
  books::journal::begbal::saveBalanceSet(b, save, lines);
}

}  // namespace

class TestBegBalances : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void yearSaveReplacesTheSet();
  void yearSaveRefused_data();
  void yearSaveRefused();
  void yearMustHaveFourDigits_data();
  void yearMustHaveFourDigits();
  void yearReloadsOnlyWhenChanged();
  void failedInsertKeepsTheOldSet();
  void laterYearRefusesEnteredBalances();
  void savedYearMakesItsForwardingDue();
  void bothSavesCheckTheAccount_data();
  void bothSavesCheckTheAccount();
  void twoSavesOfOneYearLeaveOneWholeSet();
  void twoFirstYearsAtOnceLeaveOne();
  void periodSaveReplacesOnlyItsBookAndMonth();
  void periodBookAndDepartment();
  void periodMonthChangeAsksOverEdits();
  void amountsKeptToTheCentavo_data();
  void amountsKeptToTheCentavo();
  void storedPastTheCentavoIsShownAndRefused();
  void saveStopsAtARefusedCell_data();
  void saveStopsAtARefusedCell();
  void yearSavedByAnotherClerkIsRefused();
  void periodSavedByAnotherClerkIsRefused();
};

// A opens 2026, B saves 500.00 more on 1010 and on 1079, A changes 1071 and
// 3020 and saves: refused, A's lines kept, B's set stays. Opened again, A
// sees B's lines, and A's change then goes through.
void TestBegBalances::yearSavedByAnotherClerkIsRefused() {
  BegBalancesFixture<frmBegBalanceYear> f;
  auto& c = f.db.conn();
  const QString year = QStringLiteral("2026");
  f.fill("txtYear", year);
  QCOMPARE(f.text(6, 1), QStringLiteral("1071"));
  QCOMPARE(f.text(12, 1), QStringLiteral("3020"));

  auto b = f.db.openAnother();
  otherClerkSaves(*b, database::begBalanceYearRecord(year),
                  {{}, QStringLiteral("sp_Init_BegBalance"), {year, QString()}, QStringLiteral("sp_Insert_BegBalance"),
                   [&](qint16, const database::BalanceTotals& l) {
                     return QVariantList{year, QStringLiteral("?acct"), QVariant::fromValue(l.debit),
                                         QVariant::fromValue(l.credit), QString()};
                   },
                   [&](db::Connection& conn) { return database::storedYearTotals(conn, year); }},
                  {{QStringLiteral("1010"), {200500, 0}}, {QStringLiteral("1079"), {0, 3000500}}});
  const QStringList byB = yearSet(c, year);
  QVERIFY(byB.contains(QStringLiteral("1010:200500.00:0.00")));

  f.cell(6, 3, QStringLiteral("15000100"));
  f.cell(12, 4, QStringLiteral("5920100"));
  f.prompts.answer(vbOK);
  f.click("cmdOption0");
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("This record was changed by another user. Ignore and open "
                                                            "the year again to see the changes.")});
  QVERIFY(f.open());
  QCOMPARE(f.text(6, 3), QStringLiteral("15,000,100.00"));
  QCOMPARE(f.text(12, 4), QStringLiteral("5,920,100.00"));
  QCOMPARE(yearSet(c, year), byB);

  f.prompts.clear();
  f.prompts.answer(vbYes);  // "Changes will be ignored! Do you wish to ignore?"
  f.click("cmdOption1");
  f.fill("txtYear", year);
  QCOMPARE(f.text(1, 3), QStringLiteral("200,500.00"));
  f.cell(6, 3, QStringLiteral("15000100"));
  f.cell(12, 4, QStringLiteral("5920100"));
  f.prompts.answer(vbOK);
  f.click("cmdOption0");
  QCOMPARE(f.prompts.messages().last(), QStringLiteral("Data for the period 2026 successfully saved."));
  const QStringList both = yearSet(c, year);
  for (const char* line : {"1010:200500.00:0.00", "1079:0.00:3000500.00", "1071:15000100.00:0.00", "3020:0.00:5920100.00"})
    QVERIFY2(both.contains(QLatin1String(line)), line);
}

// The same for one book's month: B's lines stay, A's save is refused with
// A's typing kept.
void TestBegBalances::periodSavedByAnotherClerkIsRefused() {
  BegBalancesFixture<frmBegBalancePeriod> f;
  auto& c = f.db.conn();
  insertPeriodRow(c, "202603", "AP", "1050", "", 500, 0);
  insertPeriodRow(c, "202603", "AP", "1071", "", 100, 0);
  insertPeriodRow(c, "202603", "AP", "2010", "", 0, 500);
  insertPeriodRow(c, "202603", "AP", "3020", "", 0, 100);
  f.month(QDate(2026, 3, 1));
  f.fill("txtBook", QStringLiteral("AP"));
  QCOMPARE(f.text(2, 1), QStringLiteral("1071"));

  auto b = f.db.openAnother();
  const QString book = QStringLiteral("AP"), period = QStringLiteral("202603");
  otherClerkSaves(*b, database::begBalancePeriodRecord(book, period),
                  {{}, QStringLiteral("sp_Init_BegBalDT"), {book, period}, QStringLiteral("sp_Insert_BegBalDT"),
                   [&](qint16, const database::BalanceTotals& l) {
                     return QVariantList{book, period, QStringLiteral("?acct"), QStringLiteral("?dept"),
                                         QVariant::fromValue(l.debit), QVariant::fromValue(l.credit)};
                   },
                   [&](db::Connection& conn) { return database::storedPeriodTotals(conn, book, period); }},
                  {{QStringLiteral("1050"), {1000, 0}}, {QStringLiteral("2010"), {0, 1000}}});
  const QStringList byB = periodRows(c);
  QVERIFY(byB.contains(QStringLiteral("2026 202603 AP 1050/ 1000.00 0.00")));

  f.cell(2, 4, QStringLiteral("150"));
  f.cell(4, 5, QStringLiteral("150"));
  f.prompts.answer(vbOK);
  f.click("cmdOption0");
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("This record was changed by another user. Ignore and open "
                                                            "the book again to see the changes.")});
  QVERIFY(f.open());
  QCOMPARE(f.text(2, 4), QStringLiteral("150.00"));
  QCOMPARE(periodRows(c), byB);
}

// A balanced set over a year that has one: afterwards the year holds exactly
// the grid's lines with an amount; a line set to zero is gone.
void TestBegBalances::yearSaveReplacesTheSet() {
  BegBalancesFixture<frmBegBalanceYear> f;
  f.fill("txtYear", QStringLiteral("2026"));
  QCOMPARE(f.text(1, 1), QStringLiteral("1010"));
  QCOMPARE(f.text(1, 2), QStringLiteral("Cash on Hand - Cashier"));
  QCOMPARE(f.ctl<QLineEdit>("txtDebits")->text(), QStringLiteral("20,200,000.00"));
  QCOMPARE(f.ctl<QLineEdit>("txtDifference")->text(), QStringLiteral("0.00"));
  f.cell(1, 3, QStringLiteral("0"));           // 1010 no longer
  f.cell(2, 3, QStringLiteral("2700000"));     // 1021 takes it
  QCOMPARE(f.ctl<QLineEdit>("txtDebits")->text(), QStringLiteral("20,200,000.00"));
  f.prompts.answer(vbOK);
  f.click("cmdOption0");
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Data for the period 2026 successfully saved.")});
  QVERIFY(!f.open());
  const QStringList set = yearSet(f.db.conn(), QStringLiteral("2026"));
  QCOMPARE(set.size(), 11);
  QVERIFY(!set.join(u',').contains(QStringLiteral("1010:")));
  QVERIFY(set.contains(QStringLiteral("1021:2700000.00:0.00")));
  const auto t = database::storedYearTotals(f.db.conn(), QStringLiteral("2026"));
  QCOMPARE(t.debit, Currency(20200000));
  QCOMPARE(t.credit, Currency(20200000));
}

void TestBegBalances::yearSaveRefused_data() {
  QTest::addColumn<QList<QStringList>>("rows");
  QTest::addColumn<QString>("message");
  using L = QList<QStringList>;
  QTest::newRow("not tallying") << L{{"1010", "1000", ""}, {"2010", "", "999.99"}} << kNotTally;
  QTest::newRow("credit total zero") << L{{"1010", "1000", ""}} << kNotTally;
  QTest::newRow("nothing") << L{} << QStringLiteral("There is nothing to save.");
  QTest::newRow("amount without account")
      << L{{"1010", "100", ""}, {"", "", "100"}} << QStringLiteral("Please enter an account for line #2.");
  QTest::newRow("repeated account") << L{{"1010", "100", ""}, {"2010", "", "150"}, {"1010", "50", ""}}
                                    << QStringLiteral("Line #3 repeats the account of line #1.");
  QTest::newRow("negative") << L{{"1010", "-100", ""}, {"2010", "", "-100"}}
                            << QStringLiteral("Amounts must not be negative (line #1).");
}

// Each refusal names its reason, writes nothing and keeps the lines.
void TestBegBalances::yearSaveRefused() {
  QFETCH(QList<QStringList>, rows);
  QFETCH(QString, message);
  BegBalancesFixture<frmBegBalanceYear> f;
  f.fill("txtYear", QStringLiteral("2027"));
  f.lines(rows, 3);
  f.prompts.answer(vbOK);
  f.click("cmdOption0");
  QVERIFY2(f.prompts.messages() == QStringList{message}, qPrintable(f.prompts.messages().join(u'|')));
  QVERIFY(f.open());
  QVERIFY(yearSet(f.db.conn(), QStringLiteral("2027")).isEmpty());
  if (!rows.isEmpty()) QCOMPARE(f.text(1, 1), rows[0][0]);
}

void TestBegBalances::yearMustHaveFourDigits_data() {
  QTest::addColumn<QString>("year");
  QTest::newRow("empty") << QString();
  QTest::newRow("two digits") << QStringLiteral("24");
  QTest::newRow("letter") << QStringLiteral("20a4");
}

void TestBegBalances::yearMustHaveFourDigits() {
  QFETCH(QString, year);
  BegBalancesFixture<frmBegBalanceYear> f;
  f.lines({{"1010", "100", ""}, {"2010", "", "100"}}, 3);
  auto* box = f.ctl<QLineEdit>("txtYear");
  box->setFocus();
  QTest::keyClicks(box, year);
  f.prompts.answer(vbOK);
  f.click("cmdOption0");
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Please enter a four-digit year.")});
  QVERIFY(f.open());
  QCOMPARE(QApplication::focusWidget(), box);
  QCOMPARE(f.db->Scalar(QStringLiteral("SELECT COUNT(*) FROM BegBalance")).toInt(), 12);
}

// The year loads when it changes; over edits the user is asked first, No
// putting the year back and keeping the edits. The same year again reloads
// nothing.
void TestBegBalances::yearReloadsOnlyWhenChanged() {
  BegBalancesFixture<frmBegBalanceYear> f;
  f.fill("txtYear", QStringLiteral("2026"));
  f.cell(1, 3, QStringLiteral("60000"));
  f.fill("txtYear", QStringLiteral("2026"));
  QVERIFY(f.prompts.seen().isEmpty());
  QCOMPARE(f.text(1, 3), QStringLiteral("60,000.00"));

  f.prompts.answer(vbNo);
  f.fill("txtYear", QStringLiteral("2027"));
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Changes will be ignored! Do you wish to ignore?")});
  QCOMPARE(f.prompts.last().title, QStringLiteral("Warning!"));
  QCOMPARE(f.ctl<QLineEdit>("txtYear")->text(), QStringLiteral("2026"));
  QCOMPARE(f.text(1, 3), QStringLiteral("60,000.00"));

  f.prompts.clear();
  f.prompts.answer(vbYes);
  f.fill("txtYear", QStringLiteral("2027"));
  QCOMPARE(f.prompts.seen().size(), 1);
  QCOMPARE(f.text(1, 1), QString());
  QCOMPARE(f.ctl<QLineEdit>("txtDebits")->text(), QStringLiteral("0.00"));

  // Without edits another year loads without a question.
  f.prompts.clear();
  f.fill("txtYear", QStringLiteral("2026"));
  QVERIFY(f.prompts.seen().isEmpty());
  QCOMPARE(f.text(1, 1), QStringLiteral("1010"));
}

// An error on the third insert rolls the whole save back: the clear too.
void TestBegBalances::failedInsertKeepsTheOldSet() {
  BegBalancesFixture<frmBegBalanceYear> f;
  const QStringList before = yearSet(f.db.conn(), QStringLiteral("2026"));
  const db::Procedure original = *db::ProcedureRegistry::find(QStringLiteral("sp_Insert_BegBalance"));
  int calls = 0;
  db::ProcedureRegistry::add(QStringLiteral("sp_Insert_BegBalance"),
                             [&](db::Connection& c, const QVariantList& args) {
                               if (++calls == 3) throw AppError(1, QStringLiteral("test"), QStringLiteral("Disk full"));
                               return original(c, args);
                             });
  f.fill("txtYear", QStringLiteral("2026"));
  f.cell(1, 3, QStringLiteral("0"));
  f.cell(2, 3, QStringLiteral("2700000"));
  f.prompts.answer(vbOK);
  f.click("cmdOption0");
  db::ProcedureRegistry::add(QStringLiteral("sp_Insert_BegBalance"), original);
  QCOMPARE(f.prompts.seen().size(), 1);
  QCOMPARE(f.prompts.last().title, QStringLiteral("Application Error"));
  QVERIFY2(f.prompts.last().text.startsWith(QStringLiteral("Disk full\r\nin Orvanta.frmBegBalanceYear.SaveRoutine ")),
           qPrintable(f.prompts.last().text));
  QVERIFY(f.open());
  QCOMPARE(f.text(2, 3), QStringLiteral("2,700,000.00"));
  QCOMPARE(yearSet(f.db.conn(), QStringLiteral("2026")), before);
}

// The first year kept (the demo's 2026, the earliest with entered
// balances) takes them whatever the ledger holds before it; a later year,
// whose opening is forwarded, is refused with a plain message, and nothing
// is stored for it.
void TestBegBalances::laterYearRefusesEnteredBalances() {
  {
    BegBalancesFixture<frmBegBalanceYear> f;
    f.db->Execute(QStringLiteral(
        "INSERT INTO GL (Period, BatchType, Code, Debit, Credit) VALUES ('202512', 'JV', '1010', 0, 0)"));
    f.fill("txtYear", QStringLiteral("2026"));
    f.cell(1, 3, QStringLiteral("0"));
    f.cell(2, 3, QStringLiteral("2700000"));
    f.prompts.answer(vbOK);
    f.click("cmdOption0");
    QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Data for the period 2026 successfully saved.")});
    QVERIFY(yearSet(f.db.conn(), QStringLiteral("2026")).contains(QStringLiteral("1021:2700000.00:0.00")));
  }

  BegBalancesFixture<frmBegBalanceYear> g;
  g.fill("txtYear", QStringLiteral("2027"));
  g.lines({{"1010", "200", ""}, {"3010", "", "200"}}, 3);
  g.prompts.answer(vbOK);
  g.click("cmdOption0");
  QCOMPARE(g.prompts.messages(), QStringList{QStringLiteral(
                                     "Beginning balances of 2027 are forwarded from 2026; correct them with a journal "
                                     "voucher.")});
  QCOMPARE(g.prompts.last().icon(), int(forms::vbExclamation));
  QVERIFY(g.open());
  QCOMPARE(g.text(1, 1), QStringLiteral("1010"));
  QVERIFY(yearSet(g.db.conn(), QStringLiteral("2027")).isEmpty());
}

// The first year kept opens on its entered balances: once its opening (and
// a later year's) was forwarded, a save of the set leaves the forwardings
// due until they run again; a refused save marks nothing.
void TestBegBalances::savedYearMakesItsForwardingDue() {
  BegBalancesFixture<frmBegBalanceYear> f;
  db::Connection& c = f.db.conn();
  c.Call(QStringLiteral("sp_YearEndClose"), {QStringLiteral("2027"), QStringLiteral("3020")});
  c.Call(QStringLiteral("sp_PostForwardedBal"), {QStringLiteral("2027")});
  const auto due = [&] {
    QStringList out;
    for (auto r = c.OpenRecordset(QStringLiteral("SELECT Year FROM YearForwardState WHERE Due <> 0 ORDER BY Year"));
         !r.Eof(); r.MoveNext())
      out << r.Text(0).trimmed();
    return out;
  };
  QCOMPARE(due(), QStringList());
  f.fill("txtYear", QStringLiteral("2026"));
  f.cell(1, 3, QStringLiteral("0"));
  f.cell(2, 3, QStringLiteral("2700000"));
  f.prompts.answer(vbOK);
  f.click("cmdOption0");
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Data for the period 2026 successfully saved.")});
  QCOMPARE(due(), (QStringList{QStringLiteral("2026"), QStringLiteral("2027")}));
  c.Call(QStringLiteral("sp_PostForwardedBal"), {QStringLiteral("2026")});
  c.Call(QStringLiteral("sp_PostForwardedBal"), {QStringLiteral("2027")});
  QCOMPARE(due(), QStringList());
  QCOMPARE(c.OpenRecordset(QStringLiteral("SELECT SUM(Debit) FROM GL WHERE BatchType = 'FB' AND Period = '202601' AND "
                                           "Code = '1021'"))
               .Money(0),
           Currency(2700000));

  // A refused save marks nothing.
  bool refused = false;
  try {
    db::Transaction t(c);
    c.Call(QStringLiteral("sp_Init_BegBalance"), {QStringLiteral("2025"), QString()});
    t.commit();
  } catch (const AppError& e) {
    refused = e.isRefusal();
  }
  QVERIFY(refused);
  QCOMPARE(due(), QStringList());
}

void TestBegBalances::bothSavesCheckTheAccount_data() {
  QTest::addColumn<bool>("byPeriod");
  QTest::addColumn<QString>("account");
  QTest::addColumn<QString>("message");
  for (const bool byPeriod : {false, true}) {
    const char* window = byPeriod ? "period" : "year";
    QTest::addRow("%s: not on file", window) << byPeriod << "9999" << "Account 9999 is not on file.";
    QTest::addRow("%s: master account", window)
        << byPeriod << "1020" << "Account 1020 is a master account; it takes no balance.";
  }
}

// A stored line whose account is gone or a master account: both saves
// refuse it with the same message, write nothing and keep the window open.
void TestBegBalances::bothSavesCheckTheAccount() {
  QFETCH(bool, byPeriod);
  QFETCH(QString, account);
  QFETCH(QString, message);
  auto run = [&](auto& f, auto load, int debitCol, auto stored) {
    const QStringList before = stored(f.db.conn());
    load(f);
    QCOMPARE(f.text(2, 1), account);  // after 1010's credit
    f.prompts.answer(vbOK);
    f.click("cmdOption0");
    QVERIFY2(f.prompts.messages() == QStringList{message}, qPrintable(f.prompts.messages().join(u'|')));
    QCOMPARE(f.prompts.last().icon(), int(forms::vbExclamation));
    QVERIFY(f.open());
    QCOMPARE(f.text(2, debitCol), QStringLiteral("50.00"));
    QCOMPARE(stored(f.db.conn()), before);
  };
  if (byPeriod) {
    BegBalancesFixture<frmBegBalancePeriod> f;
    insertPeriodRow(f.db.conn(), "202603", "JV", qPrintable(account), "", 50, 0);
    insertPeriodRow(f.db.conn(), "202603", "JV", "1010", "", 0, 50);
    run(f, [](auto& x) { x.fill("txtBook", QStringLiteral("JV")); }, 4, [](db::Connection& c) { return periodRows(c); });
  } else {
    // The demo's first year kept, its set replaced by one with the account.
    BegBalancesFixture<frmBegBalanceYear> f;
    f.db->Execute(QStringLiteral("DELETE FROM BegBalance WHERE Year = '2026'"));
    f.db->Execute(QStringLiteral("INSERT INTO BegBalance (Year, Acct, Code, Debit, Credit) VALUES "
                                 "('2026', ?, '', ?, 0), ('2026', '1010', '', 0, ?)"),
                  db::Params{account, db::Params::money(Currency(50)), db::Params::money(Currency(50))});
    run(f, [](auto& x) { x.fill("txtYear", QStringLiteral("2026")); }, 3,
        [](db::Connection& c) { return yearSet(c, QStringLiteral("2026")); });
  }
}

// A second user saving the same year while the first one's save is open
// waits for it, then replaces the whole set: never a mix of the two.
void TestBegBalances::twoSavesOfOneYearLeaveOneWholeSet() {
  TestDatabase db;
  db->Execute(QStringLiteral("INSERT INTO ACCTCODE (Code, Description) VALUES ('1010', 'Cash'), ('1021', 'Bank'), "
                             "('1030', 'Receivables'), ('1050', 'Inventory'), ('3010', 'Capital')"));
  auto& c = db.conn();
  c.BeginTrans();
  saveYear(c, QStringLiteral("2026"), {{"1010", 100}, {"1021", 200}});
  std::thread second([&] {
    auto other = db.openAnother();
    db::Transaction t(*other);
    saveYear(*other, QStringLiteral("2026"), {{"1030", 300}, {"1050", 400}});
    t.commit();
  });
  const bool secondWaited = test::waitUntilBlocked(db);
  c.CommitTrans();
  second.join();
  QVERIFY2(secondWaited, "the second save did not wait for the first");
  QCOMPARE(yearSet(c, QStringLiteral("2026")),
           (QStringList{QStringLiteral("1030:300.00:0.00"), QStringLiteral("1050:400.00:0.00"),
                        QStringLiteral("3010:0.00:700.00")}));
}

// Two users entering the first balances of two years at once: the second
// waits for the first, then finds its year after the first year kept and is
// refused; one year keeps entered balances.
void TestBegBalances::twoFirstYearsAtOnceLeaveOne() {
  TestDatabase db;
  db->Execute(QStringLiteral("INSERT INTO ACCTCODE (Code, Description) VALUES ('1010', 'Cash'), ('3010', 'Capital')"));
  auto& c = db.conn();
  c.BeginTrans();
  saveYear(c, QStringLiteral("2026"), {{"1010", 100}});
  QString refused;
  std::thread second([&] {
    auto other = db.openAnother();
    try {
      db::Transaction t(*other);
      saveYear(*other, QStringLiteral("2027"), {{"1010", 300}});
      t.commit();
    } catch (const AppError& e) {
      refused = e.description();
    }
  });
  const bool secondWaited = test::waitUntilBlocked(db);
  c.CommitTrans();
  second.join();
  QVERIFY2(secondWaited, "the second save did not wait for the first");
  QCOMPARE(refused, QStringLiteral("Beginning balances of 2027 are forwarded from 2026; correct them with a journal "
                                   "voucher."));
  QCOMPARE(c.Scalar(QStringLiteral("SELECT COUNT(DISTINCT Year) FROM BegBalance")).toInt(), 1);
}

// Saving one book's month replaces that book's rows of that month only.
void TestBegBalances::periodSaveReplacesOnlyItsBookAndMonth() {
  BegBalancesFixture<frmBegBalancePeriod> f;
  auto& c = f.db.conn();
  insertPeriodRow(c, "202603", "AP", "1050", "", 500, 0);
  insertPeriodRow(c, "202603", "AP", "2010", "", 0, 500);
  insertPeriodRow(c, "202603", "JV", "1010", "", 70, 0);
  insertPeriodRow(c, "202603", "JV", "3010", "", 0, 70);
  insertPeriodRow(c, "202602", "AP", "1050", "", 90, 0);
  insertPeriodRow(c, "202602", "AP", "2010", "", 0, 90);
  f.month(QDate(2026, 3, 1));
  f.fill("txtBook", QStringLiteral(" ap "));
  QCOMPARE(f.ctl<QLineEdit>("txtBook")->text(), QStringLiteral("AP"));
  QCOMPARE(f.text(1, 1), QStringLiteral("1050"));
  QCOMPARE(f.text(1, 3), QStringLiteral("Inventory - Medicines"));
  QCOMPARE(f.text(2, 5), QStringLiteral("500.00"));
  f.cell(3, 1, QStringLiteral("6110"));  // needs a department
  f.cell(3, 2, QStringLiteral("adm"));
  QCOMPARE(f.text(3, 3), QStringLiteral("Electricity - ADMINISTRATION"));
  f.cell(3, 4, QStringLiteral("25.5"));
  f.cell(2, 5, QStringLiteral("525.5"));
  f.prompts.answer(vbOK);
  f.click("cmdOption0");
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Data for the period 202603 successfully saved.")});
  QVERIFY(!f.open());
  QCOMPARE(periodRows(c), (QStringList{
                              QStringLiteral("2026 202602 AP 1050/ 90.00 0.00"),
                              QStringLiteral("2026 202602 AP 2010/ 0.00 90.00"),
                              QStringLiteral("2026 202603 AP 1050/ 500.00 0.00"),
                              QStringLiteral("2026 202603 AP 2010/ 0.00 525.50"),
                              QStringLiteral("2026 202603 AP 6110/ADM 25.50 0.00"),
                              QStringLiteral("2026 202603 JV 1010/ 70.00 0.00"),
                              QStringLiteral("2026 202603 JV 3010/ 0.00 70.00"),
                          }));
}

// The book must be one of the five; an account that needs a department
// gets the batch's message (a loaded line's department opens once its code
// is entered again); the same account and department twice is refused.
void TestBegBalances::periodBookAndDepartment() {
  BegBalancesFixture<frmBegBalancePeriod> f;
  insertPeriodRow(f.db.conn(), "202603", "JV", "6110", "", 100, 0);
  insertPeriodRow(f.db.conn(), "202603", "JV", "2010", "", 0, 100);
  const QStringList before = periodRows(f.db.conn());
  f.prompts.answer(vbOK);
  f.fill("txtBook", QStringLiteral("GL"));
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Please enter AP, CD, CR, AR, or JV.")});
  QCOMPARE(QApplication::focusWidget(), f.ctl("txtBook"));

  f.prompts.clear();
  f.fill("txtBook", QStringLiteral("JV"));
  QCOMPARE(f.text(2, 1), QStringLiteral("6110"));
  f.prompts.answer(vbOK);
  f.click("cmdOption0");
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Please select a department for account 6110.")});

  f.prompts.clear();
  f.cell(2, 1, QStringLiteral("6110"));
  f.cell(2, 2, QStringLiteral("ADM"));
  f.cell(3, 1, QStringLiteral("2010"));
  f.cell(3, 5, QStringLiteral("5"));
  f.prompts.answer(vbOK);
  f.click("cmdOption0");
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Line #3 repeats the account of line #1.")});
  QCOMPARE(periodRows(f.db.conn()), before);
}

// A new month reloads the book; over edits the user is asked, and No puts
// the month back with the edits kept.
void TestBegBalances::periodMonthChangeAsksOverEdits() {
  BegBalancesFixture<frmBegBalancePeriod> f;
  insertPeriodRow(f.db.conn(), "202604", "AP", "1050", "", 40, 0);
  f.fill("txtBook", QStringLiteral("AP"));
  f.cell(1, 1, QStringLiteral("1050"));
  f.cell(1, 4, QStringLiteral("10"));
  f.prompts.answer(vbNo);
  f.month(QDate(2026, 4, 1));
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Changes will be ignored! Do you wish to ignore?")});
  QCOMPARE(f.ctl<QDateEdit>("dtpPeriod")->date(), QDate(2026, 3, 15));
  QCOMPARE(f.text(1, 4), QStringLiteral("10.00"));

  f.prompts.clear();
  f.prompts.answer(vbYes);
  f.month(QDate(2026, 4, 1));
  QCOMPARE(f.text(1, 4), QStringLiteral("40.00"));
  QCOMPARE(f.ctl<QLineEdit>("txtDebits")->text(), QStringLiteral("40.00"));
}

namespace {
// Types an amount on a line of account 1010 of an empty set; answers the
// refusal and gives what the line's amount cells hold afterwards.
template <class F>
QStringList typeAmount(const char* field, const QString& key, int debitCol, int column, const QString& typed,
                       QStringList& messages) {
  BegBalancesFixture<F> f;
  f.fill(field, key);
  f.cell(1, 1, QStringLiteral("1010"));
  f.prompts.answer(vbOK);
  f.cell(1, debitCol + column, typed);
  messages = f.prompts.messages();
  return {f.text(1, debitCol), f.text(1, debitCol + 1)};
}
}  // namespace

void TestBegBalances::amountsKeptToTheCentavo_data() {
  QTest::addColumn<bool>("byPeriod");
  QTest::addColumn<int>("column");  // 0 debit, 1 credit
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("refusal");
  const QString centavo = QStringLiteral(" has more than two decimals; amounts are kept to the centavo.");
  QTest::newRow("period, third decimal") << true << 0 << "100.555" << "Debit: 100.555" + centavo;
  QTest::newRow("period, past the limit")
      << true << 1 << "1000000000000" << moneyRefusal(QStringLiteral("Credit"), Currency::fromUnits(1000000000000LL));
  QTest::newRow("year, third decimal") << false << 1 << "0.001" << "Credit: 0.001" + centavo;
  QTest::newRow("year, past the limit")
      << false << 0 << "1000000000000" << moneyRefusal(QStringLiteral("Debit"), Currency::fromUnits(1000000000000LL));
}

// Both windows take amounts as a journal batch does: past the centavo or the
// money limit the entry is refused, naming the column, and the cell keeps
// what it had.
void TestBegBalances::amountsKeptToTheCentavo() {
  QFETCH(bool, byPeriod);
  QFETCH(int, column);
  QFETCH(QString, typed);
  QFETCH(QString, refusal);
  QStringList messages;
  const QStringList cells =
      byPeriod ? typeAmount<frmBegBalancePeriod>("txtBook", QStringLiteral("JV"), 4, column, typed, messages)
               : typeAmount<frmBegBalanceYear>("txtYear", QStringLiteral("2027"), 3, column, typed, messages);
  QCOMPARE(messages, QStringList{refusal});
  QCOMPARE(cells, (QStringList{QString(), QString()}));
}

void TestBegBalances::saveStopsAtARefusedCell_data() {
  QTest::addColumn<bool>("byPeriod");
  QTest::addColumn<bool>("byKey");  // Alt+S, else a click on Save
  QTest::newRow("period, clicked") << true << false;
  QTest::newRow("period, Alt+S") << true << true;
  QTest::newRow("year, clicked") << false << false;
  QTest::newRow("year, Alt+S") << false << true;
}

// Save with a refused amount still in the cell: the refusal once, the cell
// still being typed with what was typed, nothing saved, the window open.
void TestBegBalances::saveStopsAtARefusedCell() {
  QFETCH(bool, byPeriod);
  QFETCH(bool, byKey);
  auto run = [&](auto& f, const char* field, const QString& key, int debitCol, auto stored) {
    const QStringList before = stored(f.db.conn());
    f.fill(field, key);
    f.lines({{"1010", "100", ""}, {"3010", "", "100"}}, debitCol);
    ui::ctlGrid* g = f.grid();
    g->Row(1);
    g->Col(qint16(debitCol));
    g->ShowEntry();
    auto* entry = g->template findChild<QLineEdit*>(QStringLiteral("txtEntry"));
    entry->selectAll();
    QTest::keyClicks(entry, QStringLiteral("100.555"));
    f.prompts.answer(vbOK);
    auto* save = f.template ctl<QPushButton>("cmdOption0");
    if (byKey) QTest::keyClick(entry, Qt::Key_S, Qt::AltModifier);
    else QTest::mouseClick(save, Qt::LeftButton);
    QVERIFY(!save->isDown());  // no press waits to come
    QCOMPARE(f.prompts.messages(),
             QStringList{QStringLiteral("Debit: 100.555 has more than two decimals; amounts are kept to the centavo.")});
    QVERIFY(f.open());
    QVERIFY(entry->isVisible() && entry->hasFocus());
    QCOMPARE(entry->text(), QStringLiteral("100.555"));
    QCOMPARE(f.text(1, debitCol), QStringLiteral("100.00"));
    QCOMPARE(stored(f.db.conn()), before);
  };
  if (byPeriod) {
    BegBalancesFixture<frmBegBalancePeriod> f;
    run(f, "txtBook", QStringLiteral("JV"), 4, [](db::Connection& c) { return periodRows(c); });
  } else {
    BegBalancesFixture<frmBegBalanceYear> f;
    run(f, "txtYear", QStringLiteral("2027"), 3, [](db::Connection& c) { return yearSet(c, QStringLiteral("2027")); });
  }
}

// A set stored past the centavo before the windows refused it shows its
// decimals, and saving it unchanged is refused: nothing is rounded unseen.
void TestBegBalances::storedPastTheCentavoIsShownAndRefused() {
  BegBalancesFixture<frmBegBalancePeriod> f;
  auto& c = f.db.conn();
  for (const char* acct : {"1010", "3010"})
    c.Execute(QStringLiteral("INSERT INTO BEGBALDT (Year, Period, BatchType, Acct, Dept, Debit, Credit) "
                             "VALUES ('2026', '202603', 'JV', ?, '', ?, ?)"),
              db::Params{QString::fromLatin1(acct),
                         db::Params::money(acct[0] == '1' ? Currency::fromRaw(1005550) : Currency()),
                         db::Params::money(acct[0] == '1' ? Currency() : Currency::fromRaw(1005550))});
  const QStringList before = periodRows(c);
  f.fill("txtBook", QStringLiteral("JV"));
  QCOMPARE(f.text(1, 4), QStringLiteral("100.555"));
  f.prompts.answer(vbOK);
  f.click("cmdOption0");
  QCOMPARE(f.prompts.messages(),
           QStringList{QStringLiteral("Debit of account 1010: 100.555 has more than two decimals; amounts are kept to "
                                      "the centavo.")});
  QVERIFY(f.open());
  QCOMPARE(periodRows(c), before);
}

ORV_TEST_CLASS(TestBegBalances)
#include "tst_begBalances.moc"
