/*
 * Drives the cost center window as a user would, by clicks and keys, and then checks the messages
 * shown, the boxes and grids, and the rows in the database. CostCenterWindowFixture supplies the
 * demo database, the scripted prompts and the form, and takes the form down again after each test.
 * Answers to message boxes have to be queued before the click or key that brings the box up. The
 * tests on competing users open a second connection and write through it at a chosen moment, after
 * the window has read its data and before it saves.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

#include "CalendarTestSupport.h"
#include "FormDriver.h"
#include "LookupTestSupport.h"
#include "ReportUiSupport.h"
#include "TestDb.h"
#include "TestMain.h"
#include "app/module1.h"
#include "masters/calendar/frmBuildCstCtr.h"
#include "platform/reports/Layout.h"
#include "platform/reports/Report.h"
#include "ui/ctlGrid.h"
#include "ui/modReports.h"

using namespace orv;
using db::Params;
using masters::frmBuildCstCtr;

namespace {

// Positions of the tabs in tabAcct, counted from 0. A plain enum, so the values pass as the int
// that chooseTab takes; they have to follow the order of the tabs in the window.
enum Tab { kList = 0, kEdit = 1, kRates = 2, kCompany = 3 };

const QString kComplete = QStringLiteral("Please complete the data before saving.");
const QString kUpdated = QStringLiteral("Code updated.");
const QString kRatesSaved = QStringLiteral("Expense rates are successfully saved!");

// The window over the demo hospital's twelve cost centers, whose rates
// come to 100 % for each utility.
struct CostCenterWindowFixture {
  // Members are built in this order and destroyed in reverse, so the database and the prompts
  // outlive the scope that refers to them.
  test::TestDatabase db{test::TestDatabase::Demo};
  test::PromptsWithAction prompts;
  test::ScriptedPrompts::Scope scope{prompts};
  // The form is a single instance shared by all tests, which is why the destructor has to unload
  // it: otherwise the next test would meet this one's entries.
  frmBuildCstCtr& form = forms::instance<frmBuildCstCtr>();
  QWidget* w = nullptr;

  // The window is given no connection of its own here; it works through the global one, which
  // therefore has to be set before show().
  CostCenterWindowFixture() { db::setDBConnection(&db.conn()); }
  ~CostCenterWindowFixture() {
    // A test that ends in the edit tab with changes is asked whether to
    // drop them: yes, so the window goes with its test.
    prompts.answer(forms::vbYes);
    // The form goes first, while its connection and the scripted answer are still there; the
    // report follows, and only then is the global connection cleared.
    if (form.IsLoaded()) form.Unload();
    ui::ReleaseCurrentReport();
    db::setDBConnection(nullptr);
  }
  // Sets w, which is null until then. The finders below search under w, so show() has to come
  // before them.
  void show() { w = test::showActive(form); }

  QLineEdit* box(const char* name) const { return test::find<QLineEdit>(w, QString::fromLatin1(name)); }
  QPushButton* button(const char* name) const { return test::find<QPushButton>(w, QString::fromLatin1(name)); }
  QTreeWidget* list() const { return test::find<QTreeWidget>(w, QStringLiteral("lvwList")); }
  ui::ctlGrid* grid() const { return test::find<ui::ctlGrid>(w, QStringLiteral("grd")); }
  int tab() const { return w->findChild<QTabWidget*>(QStringLiteral("tabAcct"))->currentIndex(); }

  // Matches the code in the second column of the list. QFAIL leaves only this helper: the test is
  // marked as failed, but its next lines still run.
  void select(const QString& code) {
    for (int i = 0; i < list()->topLevelItemCount(); ++i)
      if (list()->topLevelItem(i)->text(1) == code) {
        list()->setCurrentItem(list()->topLevelItem(i));
        return;
      }
    QFAIL(qPrintable(QStringLiteral("No cost center %1 in the list of %2").arg(code).arg(list()->topLevelItemCount())));
  }
  // The edit tab has to be in front before its add button can be clicked.
  void add() {
    test::chooseTab(w, kEdit);
    test::click(button("cmdOption(1)"));
  }
  // Tab moves the focus away, and leaving the box is what sets off its checks, such as the change
  // to capitals and the search for duplicates.
  void typeAndLeave(const char* name, const QString& text) {
    test::typeInto(box(name), text);
    QTest::keyClick(box(name), Qt::Key_Tab);
  }
  QString description(const QString& code) {
    return db->Scalar(QStringLiteral("SELECT Description FROM CSTCTR WHERE CstCtr = ?"), Params{code}).toString();
  }
  // Types into a rate cell as a user: a click on it, the text over what it
  // held, Enter.
  void typeRate(int row, int col, const QString& text) {
    auto* table = grid()->findChild<QTableWidget*>(QStringLiteral("grdGrid"));
    // ctlGrid counts rows and columns from 1, the table inside it from 0, so row 1, column 3 of
    // the grid is the table's cell 0, 2.
    const QRect r = table->visualRect(table->model()->index(row - 1, col - 1));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, r.center());
    auto* entry = grid()->findChild<QLineEdit*>(QStringLiteral("txtEntry"));
    // The entry box lies over the cell once it is clicked, which may take a few turns of the event
    // loop, so this waits for it.
    QTRY_VERIFY(entry->isVisible());
    entry->selectAll();
    // keyClicks with an empty text would press nothing and leave the old rate, so a blank is made
    // by deleting the selection.
    if (text.isEmpty())
      QTest::keyClick(entry, Qt::Key_Delete);
    else
      QTest::keyClicks(entry, text);
    QTest::keyClick(entry, Qt::Key_Return);
  }
  // Gives the row counted from 1, ready for typeRate and GetText, or -1 when the code is not in
  // the grid.
  int rowOf(const QString& code) const {
    for (qint16 r = 1; r < grid()->Rows(); ++r)
      if (grid()->GetText(r, 1) == code) return r;
    return -1;
  }
  // Reads the stored rates, not those on screen. The order is that of the grid, whose rates start
  // in column 3: entry 0 is Water (column 3), entry 1 Telephone (4), entry 3 Laundry (6).
  QStringList rates(const QString& code) {
    const db::Recordset rs = db->OpenRecordset(
        QStringLiteral("SELECT Water, Telephone, Electric, Laundry, Security, Gas FROM CSTCTR WHERE CstCtr = ?"),
        Params{code});
    QStringList out;
    for (int i = 0; i < 6; ++i) out << rs.Money(i).toString();
    return out;
  }
};

}  // namespace

class TestCostCenterWindow : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void editorSaves();
  void racingUsers();
  void renamedMeanwhile();
  void deleteRefusedWhenUsed();
  void badRates_data();
  void badRates();
  void ratesOffHundred();
  void companyRated();
  void companyTaggedMeanwhile();
  void report();
};

// Save needs both boxes; a new code is stored in capitals and the editor
// empties; an edit replaces the description and returns to the list.
void TestCostCenterWindow::editorSaves() {
  CostCenterWindowFixture f;
  f.show();
  f.add();
  f.prompts.answer(forms::vbOK);
  test::click(f.button("cmdOpt(0)"));
  // Comparing the whole list of messages also proves that nothing else was shown up to here.
  QCOMPARE(f.prompts.messages(), QStringList{kComplete});

  f.typeAndLeave("txtCode", QStringLiteral("xr1"));
  QCOMPARE(f.box("txtCode")->text(), QStringLiteral("XR1"));
  f.typeAndLeave("txtDescription", QStringLiteral("X-Ray Annex"));
  f.prompts.answer(forms::vbOK);
  test::click(f.button("cmdOpt(0)"));
  QCOMPARE(f.prompts.last().text, kUpdated);
  QCOMPARE(f.description(QStringLiteral("XR1")), QStringLiteral("X-Ray Annex"));
  QCOMPARE(f.tab(), int(kList));
  QVERIFY(f.box("txtCode")->text().isEmpty());

  f.add();
  // The answer is queued before the typing, because the duplicate message comes as the box is
  // left, not at Save.
  f.prompts.answer(forms::vbOK);
  f.typeAndLeave("txtCode", QStringLiteral("adm"));
  QCOMPARE(f.prompts.last().text, QStringLiteral("'ADM' already exists. Please select another code."));
  QVERIFY(f.box("txtCode")->hasFocus());
  f.prompts.answer(forms::vbYes);  // leave the typed code
  test::click(f.button("cmdOpt(1)"));

  f.select(QStringLiteral("ADM"));
  // Opening the edit tab with a row selected loads that cost center, and its code can then no
  // longer be typed over.
  test::chooseTab(f.w, kEdit);
  QCOMPARE(f.box("txtDescription")->text(), QStringLiteral("ADMINISTRATION"));
  QVERIFY(f.box("txtCode")->isReadOnly());
  f.typeAndLeave("txtDescription", QStringLiteral("ADMINISTRATIVE OFFICES"));
  f.prompts.answer(forms::vbOK);
  test::click(f.button("cmdOpt(0)"));
  QCOMPARE(f.description(QStringLiteral("ADM")), QStringLiteral("ADMINISTRATIVE OFFICES"));
  QCOMPARE(f.tab(), int(kList));
  // The demo's twelve and XR1. Neither the refused ADM nor the edited one has added a row.
  QCOMPARE(f.db->Scalar(QStringLiteral("SELECT count(*) FROM CSTCTR")).toInt(), 13);
  ORV_VERIFY_PROMPTS(f.prompts);
}

// The same new code saved meanwhile by another user is refused with the
// window's duplicate message; a cost center another user deleted is not
// created again.
void TestCostCenterWindow::racingUsers() {
  CostCenterWindowFixture f;
  f.show();
  // A second connection to the same database plays the other user.
  auto other = f.db.openAnother();
  f.add();
  f.typeAndLeave("txtCode", QStringLiteral("ZZ"));
  f.typeAndLeave("txtDescription", QStringLiteral("MINE"));
  // The other user's row arrives after the code box was left, when ZZ was still free, so only the
  // save itself can notice the duplicate.
  other->Call(QStringLiteral("sp_Update_CstCtr"), {QStringLiteral("ZZ"), QStringLiteral("THEIRS"), QString()});
  f.prompts.answer(forms::vbOK);
  test::click(f.button("cmdOpt(0)"));
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("'ZZ' already exists. Please select another code.")});
  QCOMPARE(f.description(QStringLiteral("ZZ")), QStringLiteral("THEIRS"));
  // Cancel asks whether to drop the entry that was refused.
  f.prompts.answer(forms::vbYes);
  test::click(f.button("cmdOpt(1)"));

  f.select(QStringLiteral("BILL"));
  test::chooseTab(f.w, kEdit);
  f.typeAndLeave("txtDescription", QStringLiteral("BILLING"));
  // The row goes after the window has loaded it. A save that adds whatever it does not find would
  // bring BILL back.
  other->Execute(QStringLiteral("DELETE FROM CSTCTR WHERE CstCtr = 'BILL'"));
  f.prompts.answer(forms::vbOK);
  test::click(f.button("cmdOpt(0)"));
  QCOMPARE(f.prompts.last().text, QStringLiteral("Cost center 'BILL' was deleted by another user; it was not saved."));
  QVERIFY(!f.db->Scalar(QStringLiteral("SELECT 1 FROM CSTCTR WHERE CstCtr = 'BILL'")).isValid());
  ORV_VERIFY_PROMPTS(f.prompts);
}

// A cost center opened, renamed by another user, saved: refused, nothing
// written, the entry kept; Cancel and open it again shows their name, and
// the save then goes through.
void TestCostCenterWindow::renamedMeanwhile() {
  CostCenterWindowFixture f;
  f.show();
  auto other = f.db.openAnother();
  f.select(QStringLiteral("LAB"));
  test::chooseTab(f.w, kEdit);
  f.typeAndLeave("txtDescription", QStringLiteral("CLINICAL LABORATORY"));
  // This has to come after the edit tab has loaded LAB: the window then holds the old description,
  // and the save can tell that the row has changed since.
  other->Call(QStringLiteral("sp_Update_CstCtr"),
              {QStringLiteral("LAB"), QStringLiteral("LABORATORY SERVICES"), QStringLiteral("EDIT")});
  f.prompts.answer(forms::vbOK);
  test::click(f.button("cmdOpt(0)"));
  QCOMPARE(f.prompts.last().text, QStringLiteral("This record was changed by another user. Cancel to see the changes."));
  QCOMPARE(f.description(QStringLiteral("LAB")), QStringLiteral("LABORATORY SERVICES"));
  // The user's own text stays in the box after the refusal, so it is not lost before Cancel.
  QCOMPARE(f.box("txtDescription")->text(), QStringLiteral("CLINICAL LABORATORY"));
  f.prompts.answer(forms::vbYes);
  test::click(f.button("cmdOpt(1)"));
  // Selecting and opening it again reads the row afresh. The same text that was refused before is
  // now saved, because the window starts from the other user's name.
  f.select(QStringLiteral("LAB"));
  test::chooseTab(f.w, kEdit);
  QCOMPARE(f.box("txtDescription")->text(), QStringLiteral("LABORATORY SERVICES"));
  f.typeAndLeave("txtDescription", QStringLiteral("CLINICAL LABORATORY"));
  f.prompts.answer(forms::vbOK);
  test::click(f.button("cmdOpt(0)"));
  QCOMPARE(f.description(QStringLiteral("LAB")), QStringLiteral("CLINICAL LABORATORY"));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// A used cost center stays; a free one goes after Yes, unless another user
// uses it while the question is up.
void TestCostCenterWindow::deleteRefusedWhenUsed() {
  CostCenterWindowFixture f;
  // Both rows are added before show(), so the list already has them when it is first filled.
  f.db->Execute(QStringLiteral("INSERT INTO CSTCTR (CstCtr, Description) VALUES ('U1', 'USED'), ('F1', 'FREE')"));
  test::putCode(f.db.conn(), QStringLiteral("GL"), QStringLiteral("Dept"), QStringLiteral("U1"));
  f.show();
  const auto del = [&](const QString& code) {
    f.select(code);
    test::click(f.button("cmdOption(2)"));
  };
  // One OK is enough here: a code already in use is refused at once, without the question whether
  // to delete it.
  f.prompts.answer(forms::vbOK);
  del(QStringLiteral("U1"));
  QCOMPARE(f.prompts.last().text, QStringLiteral("Cannot delete Code U1 because it was used."));

  auto other = f.db.openAnother();
  // The new use appears while the question is up, after the first check found F1 free. Only a
  // second check after the Yes can catch it. The action runs once, so the later attempt is
  // undisturbed.
  f.prompts.during(QStringLiteral("Cost center : F1"),
                   [&] { test::putCode(*other, QStringLiteral("APDT"), QStringLiteral("Dept"), QStringLiteral("F1")); });
  // The answers are used in order: Yes for the question, OK for the refusal that follows it.
  f.prompts.answer(forms::vbYes).answer(forms::vbOK);
  del(QStringLiteral("F1"));
  // mid(1) skips the refusal of U1, which is still first in the list.
  QCOMPARE(f.prompts.messages().mid(1),
           (QStringList{QStringLiteral("Cost center : F1 will be permanently deleted from the list. Are you sure you "
                                       "want to do this?"),
                        QStringLiteral("Cannot delete Code F1 because it was used.")}));
  // With its only use gone, F1 is free again, and the same steps now delete it.
  other->Execute(QStringLiteral("DELETE FROM APDT"));
  f.prompts.answer(forms::vbYes);
  del(QStringLiteral("F1"));
  QVERIFY(!f.db->Scalar(QStringLiteral("SELECT 1 FROM CSTCTR WHERE CstCtr = 'F1'")).isValid());
  QVERIFY(f.db->Scalar(QStringLiteral("SELECT 1 FROM CSTCTR WHERE CstCtr = 'U1'")).isValid());
  ORV_VERIFY_PROMPTS(f.prompts);
}

void TestCostCenterWindow::badRates_data() {
  QTest::addColumn<QString>("typed");
  // Each text fails in its own way: no number, below 0, above 100, five decimals, and a comma in
  // place of the point.
  for (const char* t : {"abc", "-1", "150", "12.34567", "1,5"}) QTest::newRow(t) << QString::fromLatin1(t);
}

// A rate that is no number from 0 to 100 with at most 4 decimals is refused
// as its cell is left, naming the utility; the cell keeps its rate, and
// Save with the refused text still in the cell goes nowhere: nothing is
// written, not even the rows before it.
void TestCostCenterWindow::badRates() {
  QFETCH(QString, typed);
  CostCenterWindowFixture f;
  f.show();
  test::chooseTab(f.w, kRates);
  const QStringList before = f.rates(QStringLiteral("LAB"));
  // A good rate is typed first and not saved: Water of ADM goes from 5 to 6 on screen. If Save
  // wrote the good rows before meeting the bad one, the 6 would turn up in the database.
  f.typeRate(f.rowOf(QStringLiteral("ADM")), 3, QStringLiteral("6"));
  const QString was = f.grid()->GetText(qint16(f.rowOf(QStringLiteral("LAB"))), 4);
  const QString refusal =
      QStringLiteral("Telephone: %1 is not a rate from 0 to 100 with at most four decimals.").arg(typed);
  f.prompts.answer(forms::vbOK);
  f.typeRate(f.rowOf(QStringLiteral("LAB")), 4, typed);
  QCOMPARE(f.prompts.messages(), QStringList{refusal});
  QCOMPARE(f.grid()->GetText(qint16(f.rowOf(QStringLiteral("LAB"))), 4), was);
  f.prompts.answer(forms::vbOK);
  // Clicking Save leaves the cell once more, so the same refusal comes a second time and the save
  // stops there.
  test::click(f.button("cmdSaveRates"));
  QCOMPARE(f.prompts.messages(), (QStringList{refusal, refusal}));
  // Water is the first rate, and it is still the 5 of the demo data, not the 6 typed above.
  QCOMPARE(f.rates(QStringLiteral("ADM")).first(), QStringLiteral("5"));
  QCOMPARE(f.rates(QStringLiteral("LAB")), before);
  ORV_VERIFY_PROMPTS(f.prompts);
}

// Totals are exact sums; a utility off 100 % asks (No saves nothing, Yes
// saves every row); a blank rate is 0.
void TestCostCenterWindow::ratesOffHundred() {
  CostCenterWindowFixture f;
  f.show();
  test::chooseTab(f.w, kRates);
  QCOMPARE(f.box("txtWater")->text(), QStringLiteral("100.00"));
  f.typeRate(f.rowOf(QStringLiteral("ADM")), 3, QString());           // water 5 → blank
  f.typeRate(f.rowOf(QStringLiteral("BILL")), 3, QStringLiteral("4.9999"));  // water 0 → 4.9999
  f.typeRate(f.rowOf(QStringLiteral("LAB")), 6, QStringLiteral("6"));  // laundry 5 → 6
  // 100 - 5 + 4.9999 = 99.9999. The total shows four decimals when it needs them and is not
  // rounded to 100.00.
  QCOMPARE(f.box("txtWater")->text(), QStringLiteral("99.9999"));
  // 100 - 5 + 6 = 101.00, so one utility is now below 100 and another above.
  QCOMPARE(f.box("txtLaundry")->text(), QStringLiteral("101.00"));
  // Both directions count as off, and the utilities that still add up to 100 are not named.
  const QString question = QStringLiteral("The rates of Water, Laundry do not add up to 100%. Save anyway?");
  f.prompts.answer(forms::vbNo);
  test::click(f.button("cmdSaveRates"));
  QCOMPARE(f.prompts.last().text, question);
  // vbDefaultButton2 makes No the default, so a hasty Enter does not save.
  QCOMPARE(f.prompts.last().style, forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2);
  QCOMPARE(f.rates(QStringLiteral("ADM")).first(), QStringLiteral("5"));
  f.prompts.answer(forms::vbYes).answer(forms::vbOK);
  test::click(f.button("cmdSaveRates"));
  QCOMPARE(f.prompts.messages().mid(1), (QStringList{question, kRatesSaved}));
  // The cell left blank is stored as 0.
  QCOMPARE(f.rates(QStringLiteral("ADM")).first(), QStringLiteral("0"));
  QCOMPARE(f.rates(QStringLiteral("BILL")).first(), QStringLiteral("4.9999"));
  // Entry 3 is Laundry, the rate typed in grid column 6.
  QCOMPARE(f.rates(QStringLiteral("LAB")).at(3), QStringLiteral("6"));
  QCOMPARE(f.tab(), int(kRates));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// Tagging needs a payee picked with "..."; the message follows the update.
// Untagging asks first.
void TestCostCenterWindow::companyRated() {
  CostCenterWindowFixture f;
  f.show();
  test::chooseTab(f.w, kCompany);
  f.prompts.answer(forms::vbOK);
  test::click(f.button("cmdSaveCompanyRated"));
  QCOMPARE(f.prompts.last().text, QStringLiteral("Please choose the company first (\"...\")."));

  // Takes a payee without a tag, whether Null or empty, so that the tag found later can only come
  // from this window.
  const db::Recordset payee =
      f.db->OpenRecordset(QStringLiteral("SELECT VendorID, Company FROM VEND WHERE COALESCE(costCenterTag, '') = '' "
                                         "ORDER BY Company LIMIT 1"));
  test::PickListSeen seen;
  // Has to be set up before the click on cmdCompany, because the pick list opens during that click
  // and needs its answer there.
  test::answerPickList(seen, test::PickAnswer::Select, payee.Text(1));
  test::click(f.button("cmdCompany"));
  QVERIFY(seen.shown);
  QCOMPARE(f.box("txtID")->text(), payee.Text(0));
  test::click(f.w->findChild<QRadioButton*>(QStringLiteral("Option1(2)")));
  f.prompts.answer(forms::vbOK);
  test::click(f.button("cmdSaveCompanyRated"));
  QCOMPARE(f.prompts.last().text, QStringLiteral("List of Company with Rates are successfully updated."));
  // Joins both tag columns with a bar, so one comparison covers the pair and a payee without a tag
  // reads as "|".
  const auto tag = [&] {
    const db::Recordset rs = f.db->OpenRecordset(
        QStringLiteral("SELECT costCenterTag, CostCenterTagName FROM VEND WHERE VendorID = ?"), Params{payee.Text(0)});
    return rs.Text(0) + u'|' + rs.Text(1);
  };
  // The second option stores its number followed by a blank, together with the name of the
  // utility.
  QCOMPARE(tag(), QStringLiteral("2 |TELEPHONE"));
  // The grid lists the tagged payees, this one among them.
  auto* rated = test::find<QTableWidget>(f.w, QStringLiteral("grdRated"));
  // Looks up the payee's ID in the second column. This is a plain table counted from 0, unlike the
  // rates grid, so row 0 is a valid result and -1 means not listed.
  const auto rowOf = [&] {
    for (int r = 0; r < rated->rowCount(); ++r)
      if (rated->item(r, 1)->text() == payee.Text(0)) return r;
    return -1;
  };
  const int tagged = rated->rowCount();
  // The condition <> '' also leaves out Null tags, so this counts the tagged payees only.
  QCOMPARE(tagged, f.db->Scalar(QStringLiteral("SELECT count(*) FROM VEND WHERE costCenterTag <> ''")).toInt());
  QVERIFY(rowOf() >= 0);
  QCOMPARE(rated->item(rowOf(), 4)->text(), QStringLiteral("TELEPHONE"));

  // The untag button works on the current row, so the payee has to be selected first.
  rated->setCurrentCell(rowOf(), 1);
  f.prompts.answer(forms::vbNo);
  test::click(f.button("cmdOption(2)"));
  QCOMPARE(tag(), QStringLiteral("2 |TELEPHONE"));
  f.prompts.answer(forms::vbYes).answer(forms::vbOK);
  test::click(f.button("cmdOption(2)"));
  QCOMPARE(f.prompts.last().text, payee.Text(1) + QStringLiteral(" was untagged."));
  QCOMPARE(tag(), QStringLiteral("|"));
  // The grid is filled again after the untag: one row less, and this payee is no longer in it.
  QCOMPARE(rated->rowCount(), tagged - 1);
  QCOMPARE(rowOf(), -1);
  ORV_VERIFY_PROMPTS(f.prompts);
}

// Another clerk tags the company picked on the "Company Rated" tab, then
// the grid's company is untagged by another clerk: each save over their
// change is refused and writes nothing.
void TestCostCenterWindow::companyTaggedMeanwhile() {
  CostCenterWindowFixture f;
  // The first payee gets a tag before the window opens and serves the untag; the second stays
  // untagged until it has been picked and serves the save.
  const db::Recordset payees =
      f.db->OpenRecordset(QStringLiteral("SELECT VendorID, Company FROM VEND WHERE COALESCE(costCenterTag, '') = '' "
                                         "ORDER BY Company LIMIT 2"));
  const QString tagged = payees.Rows()[0].value(0).toString();
  const QString picked = payees.Rows()[1].value(0).toString();
  auto other = f.db.openAnother();
  // Writes the tag straight to the table on the connection it is given, so it can play either this
  // side or the other clerk.
  const auto tags = [&](db::Connection& c, const QString& id, const char* tag, const char* name) {
    c.Execute(QStringLiteral("UPDATE VEND SET costCenterTag = ?, CostCenterTagName = ? WHERE VendorID = ?"),
              Params{QString::fromLatin1(tag), QString::fromLatin1(name), id});
  };
  const auto tag = [&](const QString& id) {
    const db::Recordset rs = f.db->OpenRecordset(
        QStringLiteral("SELECT costCenterTag, CostCenterTagName FROM VEND WHERE VendorID = ?"), Params{id});
    return rs.Text(0) + u'|' + rs.Text(1);
  };
  // Done before show(), so the grid lists this payee with LAUNDRY.
  tags(f.db.conn(), tagged, "4 ", "LAUNDRY");
  f.show();
  test::chooseTab(f.w, kCompany);

  // The grid's company retagged by another clerk: the untag is refused.
  auto* rated = test::find<QTableWidget>(f.w, QStringLiteral("grdRated"));
  int row = -1;
  for (int r = 0; r < rated->rowCount(); ++r)
    if (rated->item(r, 1)->text() == tagged) row = r;
  QVERIFY(row >= 0);
  // The grid still shows LAUNDRY while the table now says TELEPHONE. An untag that did not compare
  // the two would wipe out the other clerk's tag.
  tags(*other, tagged, "2 ", "TELEPHONE");
  rated->setCurrentCell(row, 1);
  // The question still comes first, since the window notices the change only when it writes; the
  // OK is for the refusal.
  f.prompts.answer(forms::vbYes).answer(forms::vbOK);
  test::click(f.button("cmdOption(2)"));
  QCOMPARE(f.prompts.last().text, QStringLiteral("This record was changed by another user. Cancel to see the changes."));
  QCOMPARE(tag(tagged), QStringLiteral("2 |TELEPHONE"));

  // The company picked tagged by another clerk: the save is refused, the
  // pick kept.
  test::PickListSeen seen;
  test::answerPickList(seen, test::PickAnswer::Select, payees.Rows()[1].value(1).toString());
  test::click(f.button("cmdCompany"));
  QCOMPARE(f.box("txtID")->text(), picked);
  // The payee had no tag when it was picked, so the save must not overwrite the one it has now.
  tags(*other, picked, "4 ", "LAUNDRY");
  test::click(f.w->findChild<QRadioButton*>(QStringLiteral("Option1(2)")));
  f.prompts.answer(forms::vbOK);
  test::click(f.button("cmdSaveCompanyRated"));
  QCOMPARE(f.prompts.last().text, QStringLiteral("This record was changed by another user. Cancel to see the changes."));
  QCOMPARE(tag(picked), QStringLiteral("4 |LAUNDRY"));
  QCOMPARE(f.box("txtID")->text(), picked);
  ORV_VERIFY_PROMPTS(f.prompts);
}

// The demo's cost-center list: twelve rows, each utility totalling 100.00.
void TestCostCenterWindow::report() {
  CostCenterWindowFixture f;
  ui::ReportContext context;
  // ORV_REPORTS_DIR is set when the tests are built and tells the window where its reports are.
  context.applicationFolder = QStringLiteral(ORV_REPORTS_DIR);
  ui::setReportContext(context);
  // Company and Address1 are globals that the window hands to the report as its first two
  // parameters, checked below.
  app::Company = QStringLiteral("St. Raphael General Hospital");
  app::Address1 = QStringLiteral("Main Street");
  f.show();
  QString caption, text;
  QVariantList values;
  bool shown = false;
  // Set up before the click, since the viewer opens during it. The results are copied into local
  // variables there and checked only after the viewer has gone.
  test::whenViewerShown(
      [&](QDialog& v) {
        caption = v.windowTitle();
        reports::Report* r = ui::CurrentReport();
        for (int i = 0; i < r->parameterCount(); ++i) values << r->parameterValue(i);
        // Lays out the report the window has just prepared, on the fixture's connection, to get
        // its text page by page.
        const reports::Document doc = reports::layoutReport(*r, f.db.conn());
        for (int p = 0; p < doc.pageCount(); ++p) text += doc.pageText(p);
      },
      &shown);
  test::click(f.button("cmdOption(3)"));
  // If the viewer never came up, the checks below would only see empty variables, so this one
  // comes first.
  QVERIFY(shown);
  QCOMPARE(caption, QStringLiteral("Cost Centers"));
  QCOMPARE(values.size(), 3);
  QCOMPARE(values.at(0).toString(), app::Company);
  QCOMPARE(values.at(1).toString(), app::Address1);
  QVERIFY(values.at(2).toString().isEmpty());
  QVERIFY2(text.contains(QStringLiteral("12 | cost centers | Total")), qPrintable(text));
  // One total for each of the six utilities. Counting exactly six also shows that 100.00 appears
  // nowhere else in the report.
  QCOMPARE(text.count(QStringLiteral("100.00")), 6);
  // The report context is global and the fixture does not reset it, so the test puts back an empty
  // one itself.
  ui::setReportContext(ui::ReportContext());
  ORV_VERIFY_PROMPTS(f.prompts);
}

ORV_TEST_CLASS(TestCostCenterWindow)
#include "tst_costCenterWindow.moc"
