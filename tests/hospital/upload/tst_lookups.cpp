// The billing look-ups no window calls yet, driven through their classes
// and dialogs as a caller and a user would: the official receipt, the
// receipt-item pick list, the patient look-up and its list, and the month
// and patient-type dialog.
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include "FormDriver.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "TestMain.h"
#include "hospital/upload/LookupHooks.h"
#include "hospital/upload/clsOfficialReceipt.h"
#include "hospital/upload/clsPatientSearch.h"
#include "hospital/upload/clsReceiptDetails.h"
#include "hospital/upload/lookups/Register.h"
#include "hospital/upload/lookups/frmPatientList.h"
#include "hospital/upload/lookups/frmReceiptDetails.h"
#include "hospital/upload/lookups/frmSelectMonthPatient.h"
#include "platform/db/Procedures.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/DateText.h"

using namespace orv;
using namespace orv::test;
using hospital::upload::clsOfficialReceipt;
using hospital::upload::clsPatientSearch;
using hospital::upload::clsReceiptDetails;
using hospital::upload::frmPatientList;
using hospital::upload::frmReceiptDetails;
using hospital::upload::frmSelectMonthPatient;

namespace {

// The demo with the look-ups' lists registered, and a few rows of its own:
// receipt "R'1" (Null check and card parts, Null texts, no principal
// receipt, one item with Null amounts), "RNULL" (no total), "RX" (three
// items), and patients "O'NEIL #3" and a discharged one.
struct LookupFixture {
  // Members are destroyed in reverse order, so the database outlives the prompts and is still open
  // while the destructor's body runs.
  TestDatabase db{TestDatabase::Demo};
  ScriptedPrompts prompts;
  // Built from prompts, so it has to be declared after it.
  ScriptedPrompts::Scope scope{prompts};

  LookupFixture() {
    // The tests construct the look-up classes without handing them a connection, so the fixture's
    // own database is made the shared one before anything is retrieved.
    db::setDBConnection(&db.conn());
    subsystems::register_hospital_upload_lookups();
    auto& c = db.conn();
    // Amounts are stored as whole ten-thousandths: 1500000 is 150.00. The check and card columns
    // are left out, so they are Null, and the apostrophe in the number tests that keys travel as
    // data.
    c.Execute(QStringLiteral("INSERT INTO BILLING.tbCashReceipt (ORNo, RefNum, TransDate, Amount, CashAmount, "
                             "PMOAmount, PrintType, DoctorsOR, PrincipalOR) VALUES ('R''1', 'R''1', '2026-03-02', "
                             "1500000, 1500000, 0, 'PF', 'D-9', '')"));
    c.Execute(QStringLiteral("INSERT INTO BILLING.tbCashReceipt (ORNo, Amount, PMOAmount, DoctorsOR) VALUES "
                             "('RNULL', NULL, 0, '')"));
    // Amount, NetAmount and Quantity are left out and so Null; receiptItems expects them to load
    // as zero.
    c.Execute(QStringLiteral("INSERT INTO BILLING.tbCashReceiptDetail (ORNo, LineNo, ExamName, IDNum) VALUES "
                             "('R''1', 1, 'URINALYSIS', '9001')"));
    for (int line = 1; line <= 3; ++line)
      c.Execute(QStringLiteral("INSERT INTO BILLING.tbCashReceiptDetail (ORNo, LineNo, RevenueID, ItemID, ExamName, "
                               "Amount, DiscountType, DiscountAmount, NetAmount, Quantity, IDNum) VALUES ('RX', ?, "
                               "'LAB', ?, ?, ?, 'SC', ?, ?, 20000, '9001')"),
                db::Params{line, QStringLiteral("I%1").arg(line), QStringLiteral("EXAM %1").arg(line),
                           qint64(line) * 12345670, qint64(line) * 10000, qint64(line) * 12345670 - line * 10000});
    // Both patients share a last name, and their first names part at the third letter: "ROB" finds
    // only 9002, while the last name alone finds both. The times 14:05 and 00:10 test the
    // twelve-hour format on either side of noon, and the empty civil status tests its default.
    c.Execute(QStringLiteral("INSERT INTO BILLING.tbPatient (IDNum, HospNum, LastName, FirstName, MiddleName, "
                             "AccountNum, Company, AdmDate, DcrDate, BillingDate, CivilStatus, BirthDate) VALUES "
                             "('9001', 'H9', 'O''NEIL #3', 'ROSE', 'A', NULL, 'ACME', '2026-03-01 14:05:00', "
                             "'2026-03-04 09:30:00', '2026-03-04', '', '1980-02-29'), "
                             "('9002', 'H10', 'O''NEIL #3', 'ROBERTO', '', '', '', '2026-03-02 00:10:00', NULL, "
                             "NULL, '2', NULL)"));
  }
  // The body runs before the members go, so the windows are unloaded while their database still
  // exists.
  ~LookupFixture() {
    // The windows are shared instances that outlive a fixture; one left loaded would carry its
    // list and its answer into the next test. The list's type is spelled out because three
    // different pointer types give the compiler nothing common to deduce.
    for (forms::Form* f : std::initializer_list<forms::Form*>{&forms::instance<frmReceiptDetails>(),
                                                              &forms::instance<frmPatientList>(),
                                                              &forms::instance<frmSelectMonthPatient>()})
      if (f->IsLoaded()) f->Unload();
    // Cleared last, after the windows are unloaded, so that the shared connection does not go on
    // naming a database about to be destroyed.
    db::setDBConnection(nullptr);
  }
  db::Connection& c() { return db.conn(); }
};

QTableWidget* grid(QWidget* w, const char* name) { return find<QTableWidget>(w, QString::fromLatin1(name)); }

// Each row becomes its visible cells joined by bars. Hidden columns are left out, so the items'
// code column never shows in an expected text, and a cell without an item counts as empty: a blank
// row of six columns reads "|||||".
QStringList gridRows(QTableWidget* g) {
  QStringList rows;
  for (int r = 0; r < g->rowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < g->columnCount(); ++c)
      if (!g->isColumnHidden(c)) cells << (g->item(r, c) ? g->item(r, c)->text() : QString());
    rows << cells.join(u'|');
  }
  return rows;
}

// How a receipt-item list showing ends.
enum class ItemsEnd { SelectSecond, SelectNoCurrent, EnterInSearchBox, DoubleClickThird, Cancel, CloseBox };

}  // namespace

// Modal windows block their caller, so each test first hands whenModal the code that will drive
// the window and then makes the call that opens it. A failed check inside such a lambda returns
// only from the lambda, and values needed afterwards are carried out through captured variables.
class TestUploadLookups : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }

  // A demo receipt with its principal receipt's remittance date; a receipt
  // with Null parts and no principal receipt right after it (the earlier
  // remittance date does not stay); one not found; one without a total.
  void officialReceipt() {
    LookupFixture f;
    // MIN makes the choice the same on every run; the join keeps only receipts whose principal
    // receipt has a remittance date, since that date is what is compared below.
    const QString demoOR =
        f.c().Scalar(QStringLiteral("SELECT MIN(r.ORNo) FROM BILLING.tbCashReceipt r JOIN BILLING.tbCashPrincipalOR p "
                                    "ON p.PrincipalOR = r.PrincipalOR WHERE p.RemitDate IS NOT NULL")).toString();
    // With no matching receipt MIN gives Null, which becomes an empty text; the test then stops
    // here instead of failing later on a misleading value.
    QVERIFY(!demoOR.isEmpty());
    const QString remit = dates::isoDate(
        f.c().Scalar(QStringLiteral("SELECT p.RemitDate FROM BILLING.tbCashReceipt r JOIN BILLING.tbCashPrincipalOR p "
                                    "ON p.PrincipalOR = r.PrincipalOR WHERE r.ORNo = ?"), db::Params{demoOR}).toDate());
    clsOfficialReceipt r;
    QVERIFY(!r.ReceiptFound);
    QCOMPARE(r.Amount, Currency());
    // The variant holds only the bare pointer and does not own the object, so the test deletes it
    // itself at the end.
    auto* summary = new QObject;  // a caller's object survives every retrieval
    r.ReceiptSummary = QVariant::fromValue(summary);

    r.RetrieveReceipt(demoOR);
    QVERIFY(r.ReceiptFound);
    QCOMPARE(r.RefNum, demoOR);
    QCOMPARE(r.PrincipalOR, QStringLiteral("P") + demoOR);
    QCOMPARE(r.RemitDate, remit);
    QCOMPARE(r.PaymentCode, QStringLiteral("OR"));
    QVERIFY(r.Amount > Currency());

    // The same object is reused on purpose: a field the second retrieval failed to reset would
    // still show the demo receipt's value.
    r.RetrieveReceipt(QStringLiteral("R'1"));
    QVERIFY(r.ReceiptFound);
    QCOMPARE(r.RefNum, QStringLiteral("R'1"));
    QCOMPARE(r.TransDate, QStringLiteral("2026-03-02"));
    QCOMPARE(r.Amount, Currency::parse(QStringLiteral("150.00")));
    QCOMPARE(r.CheckAmount, Currency());
    QCOMPARE(r.CardAmount, Currency());
    QCOMPARE(r.CheckNum, QString());
    QCOMPARE(r.Bank, QString());
    QCOMPARE(r.PaymentCode, QStringLiteral("PF"));
    QCOMPARE(r.DoctorOR, QStringLiteral("D-9"));
    QCOMPARE(r.PrincipalOR, QString());
    QCOMPARE(r.RemitDate, QString());

    // Fills the fields again first. After "R'1" several were empty already, so only a full receipt
    // followed by a miss proves that the miss clears them.
    r.RetrieveReceipt(demoOR);
    r.RetrieveReceipt(QStringLiteral("NO SUCH"));
    QVERIFY(!r.ReceiptFound);
    for (const QString* s : {&r.RefNum, &r.RemitDate, &r.PrincipalOR, &r.TransDate, &r.UserID, &r.DoctorOR})
      QCOMPARE(*s, QString());
    for (const Currency* m : {&r.Amount, &r.CashAmount, &r.CheckAmount, &r.CardAmount, &r.PMOAmount})
      QCOMPARE(*m, Currency());
    QCOMPARE(r.ReceiptSummary.value<QObject*>(), summary);

    // No total: raised with the class's location; ReceiptFound as it was.
    QString error;
    // If nothing is thrown, error stays empty and the check for the class's location fails, so a
    // missing exception is caught too.
    try {
      r.RetrieveReceipt(QStringLiteral("RNULL"));
    } catch (const AppError& e) {
      error = e.description();
    }
    QVERIFY2(error.contains(QStringLiteral("clsOfficialReceipt.RetrieveReceipt")), qPrintable(error));
    // False is what the "NO SUCH" retrieval left behind.
    QVERIFY(!r.ReceiptFound);
    QCOMPARE(r.ReceiptSummary.value<QObject*>(), summary);
    delete summary;
  }

  // The pick list of a receipt's items, ended each way a user can.
  void receiptItems_data() {
    // Passed as an int because a plain enum would need its own metatype declaration to be a test
    // data column.
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("chosen");  // the exam loaded, "" for none
    QTest::newRow("select the current line") << int(ItemsEnd::SelectSecond) << "EXAM 2";
    // With no current line, Select falls back to the first one.
    QTest::newRow("select on the heading") << int(ItemsEnd::SelectNoCurrent) << "EXAM 1";
    // The second line is current when Enter is pressed, yet the first is expected: Enter in the
    // search box does not follow the current line as Select does.
    QTest::newRow("enter in the search box") << int(ItemsEnd::EnterInSearchBox) << "EXAM 1";
    QTest::newRow("double-click") << int(ItemsEnd::DoubleClickThird) << "EXAM 3";
    QTest::newRow("cancel") << int(ItemsEnd::Cancel) << "";
    QTest::newRow("close box") << int(ItemsEnd::CloseBox) << "";
  }
  void receiptItems() {
    QFETCH(int, end);
    QFETCH(QString, chosen);
    LookupFixture f;
    clsReceiptDetails item;
    // An earlier showing ended with Select: its choice is no answer to this one.
    whenModal([](QWidget* w) { click(find<QPushButton>(w, QStringLiteral("cmdSelect"))); });
    // Gives the object a known earlier item. The cancelled cases below expect exactly this one to
    // be kept, and the accepted ones expect it replaced.
    QVERIFY(item.Validate(QStringLiteral("R'1")));
    QCOMPARE(item.ExamName, QStringLiteral("URINALYSIS"));
    QCOMPARE(item.Amount, Currency());
    QCOMPARE(item.NetAmount, Currency());
    QCOMPARE(item.Quantity, 0.0f);

    bool shown = false;
    whenModal([&](QWidget* w) {
      shown = true;
      // Ending the list may hide the window or delete it; the guarded pointer lets the last check
      // of this lambda accept either.
      QPointer<QWidget> window = w;
      QCOMPARE(w->windowTitle(), QString());
      QTableWidget* g = grid(w, "grdDispWindow");
      QVERIFY(g->isColumnHidden(0));
      QCOMPARE(gridRows(g), (QStringList{"LAB|EXAM 1|1,234.57|1.00|1,233.57", "LAB|EXAM 2|2,469.13|2.00|2,467.13",
                                         "LAB|EXAM 3|3,703.70|3.00|3,700.70"}));
      auto* search = find<QLineEdit>(w, QStringLiteral("txtSearchStr"));
      QCOMPARE(search->text(), QStringLiteral("EXAM 1"));
      // The search box follows the current line: it opened on the first exam and now has to show
      // the second.
      g->setCurrentCell(1, 2);
      QCOMPARE(search->text(), QStringLiteral("EXAM 2"));
      // Typing neither filters the list nor moves the choice.
      QTest::keyClicks(search, QStringLiteral("ZZ"));
      QCOMPARE(g->rowCount(), 3);
      QCOMPARE(g->currentRow(), 1);
      switch (ItemsEnd(end)) {
        case ItemsEnd::SelectSecond: click(find<QPushButton>(w, QStringLiteral("cmdSelect"))); break;
        case ItemsEnd::SelectNoCurrent:
          // Row and column -1 leave the table without a current cell.
          g->setCurrentCell(-1, -1);
          click(find<QPushButton>(w, QStringLiteral("cmdSelect")));
          break;
        case ItemsEnd::EnterInSearchBox: pressEnter(search); break;
        case ItemsEnd::DoubleClickThird: {
          // Row 2, column 2 is the exam name of the third item. The rectangle is in viewport
          // coordinates, so the mouse events go to the viewport and not to the table.
          const QRect cell = g->visualRect(g->model()->index(2, 2));
          // The item view accepts a double click only on the cell that was pressed just before;
          // without this single click it would be taken as a mere press.
          QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
          QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell.center());
          break;
        }
        case ItemsEnd::Cancel: click(find<QPushButton>(w, QStringLiteral("cmdCancel"))); break;
        case ItemsEnd::CloseBox: w->close(); break;
      }
      QVERIFY(window.isNull() || !window->isVisible());
    });
    // Runs the lambda above inside the call: Validate returns only once the list has been ended.
    const bool valid = item.Validate(QStringLiteral("RX"));
    QVERIFY(shown);
    QCOMPARE(valid, !chosen.isEmpty());
    // A list that was cancelled or closed leaves the item loaded earlier untouched.
    QCOMPARE(item.ExamName, chosen.isEmpty() ? QStringLiteral("URINALYSIS") : chosen);
    if (!chosen.isEmpty()) {
      // The exam's last digit is its line number, from which the other values follow: "EXAM 3"
      // gives item I3, a discount of 30000 (3.00) and a net of 37007010.
      const int line = chosen.right(1).toInt();
      QCOMPARE(item.ItemID, QStringLiteral("I%1").arg(line));
      QCOMPARE(item.DiscountType, QStringLiteral("SC"));
      QCOMPARE(item.DiscountAmount, Currency::fromRaw(line * 10000));
      QCOMPARE(item.NetAmount, Currency::fromRaw(qint64(line) * 12345670 - line * 10000));
      // Quantities use the same scale as amounts: the stored 20000 is 2.
      QCOMPARE(item.Quantity, 2.0f);
    }
    QVERIFY(f.prompts.verify());
  }

  // A receipt without items: the message, no list, nothing loaded; the
  // demo's receipts list their exams and discounts.
  void receiptItemsEdges() {
    LookupFixture f;
    clsReceiptDetails item;
    // A marker value: if the failed look-up touched the fields, it would be lost.
    item.ExamName = QStringLiteral("KEPT");
    // Queued before the call, because the message appears while Validate is still running.
    f.prompts.answer(forms::vbOK);
    QVERIFY(!item.Validate(QStringLiteral("NO SUCH'")));
    QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Item does not exists.")});
    QCOMPARE(f.prompts.last().icon(), int(forms::vbExclamation));
    QCOMPARE(item.ExamName, QStringLiteral("KEPT"));

    const QString demoOR = f.c().Scalar(QStringLiteral("SELECT MIN(ORNo) FROM BILLING.tbCashReceiptDetail WHERE "
                                                       "DiscountType = 'SC'")).toString();
    QVERIFY(!demoOR.isEmpty());
    // Enter in the search box takes the first line, so the item checked below is the first one
    // listed for that receipt.
    whenModal([](QWidget* w) { pressEnter(find<QLineEdit>(w, QStringLiteral("txtSearchStr"))); });
    QVERIFY(item.Validate(demoOR));
    QVERIFY(!item.ExamName.isEmpty());
    QCOMPARE(item.DiscountType, QStringLiteral("SC"));
    QCOMPARE(item.Amount - item.DiscountAmount, item.NetAmount);
    QVERIFY(item.DiscountAmount > Currency());

    // A cell of the amount columns that is no number stays as it is.
    db::ProcedureRegistry::add(QStringLiteral("test_ReceiptItemTexts"), [](db::Connection&, const QVariantList& a) {
      return db::Recordset({"Code", "B", "Text", "D", "E", "F"},
                           {db::Row{QStringLiteral("7"), QString(), a.value(0), QStringLiteral("N/A"),
                                    QStringLiteral("1234.5"), QStringLiteral("-")}});
    });
    auto& list = forms::instance<frmReceiptDetails>();
    // The argument given here is empty. The text set through Criteria has to reach the procedure
    // in its place, apostrophe included.
    list.QueryCall(QStringLiteral("test_ReceiptItemTexts"), {QString()}, 0);
    list.Criteria(QStringLiteral("CRIT'ERIA"));
    whenModal([](QWidget* w) {
      // The hidden code 7 is absent and the empty second column gives the leading bar. 1234.5 is
      // formatted as 1,234.50, while "N/A" and "-" pass through.
      QCOMPARE(gridRows(grid(w, "grdDispWindow")), QStringList{"|CRIT'ERIA|N/A|1,234.50|-"});
      click(find<QPushButton>(w, QStringLiteral("cmdSelect")));
    });
    list.ShowModal();
    QVERIFY(list.Valid());
    // The result comes from the hidden first column, not from a visible cell.
    QCOMPARE(list.ResultCode(), QStringLiteral("7"));
  }

  // An admission number found once: loaded without the list, in its
  // formats.
  void patientExact() {
    LookupFixture f;
    bool listed = false;
    // Replaces the list with a recorder, so a call that wrongly asked for it would set listed
    // instead of opening a window.
    hospital::upload::patientListHook = [&](const hospital::upload::PatientListRequest&) {
      listed = true;
      return hospital::upload::PickAnswer{};
    };
    clsPatientSearch p;
    QVERIFY(p.ValidatePatient(QStringLiteral("9001")));
    QVERIFY(!listed);
    QCOMPARE(p.LastName(), QStringLiteral("O'NEIL #3"));
    // Stored as 2026-03-01 14:05:00 and split into a month-first date and a twelve-hour time. The
    // birth date below keeps its year-first form.
    QCOMPARE(p.AdmDate(), QStringLiteral("03/01/2026"));
    QCOMPARE(p.AdmTime(), QStringLiteral("02:05PM"));
    QCOMPARE(p.DcrDate(), QStringLiteral("03/04/2026"));
    QCOMPARE(p.DcrTime(), QStringLiteral("09:30AM"));
    QCOMPARE(p.BillingDate(), QStringLiteral("03/04/2026"));
    QCOMPARE(p.BirthDate(), QStringLiteral("1980-02-29"));
    // Stored empty, read as "1"; patient 9002, with a stored "2", shows that a given status is
    // kept.
    QCOMPARE(p.CivilStatus(), QStringLiteral("1"));
    QCOMPARE(p.AccountNum(), QString());
    QVERIFY(p.ValidatePatient(QStringLiteral("9002")));
    QCOMPARE(p.AdmTime(), QStringLiteral("12:10AM"));
    // The same object held 9001's discharge and billing dates a moment ago, so empty texts here
    // also prove that they were cleared.
    QCOMPARE(p.DcrDate(), QString());
    QCOMPARE(p.DcrTime(), QString());
    QCOMPARE(p.BillingDate(), QString());
    QCOMPARE(p.CivilStatus(), QStringLiteral("2"));
    // The demo's admissions carry their personal data; one has no civil status.
    QVERIFY(p.ValidatePatient(QStringLiteral("260100")));
    QVERIFY(!p.BirthDate().isEmpty());
    QVERIFY(!p.Town().isEmpty());
    // Leaves out the fixture's own 9001, whose status is blank too; 9002 has one, so the single
    // row counted is the demo's.
    QCOMPARE(f.c().Scalar(QStringLiteral("SELECT COUNT(*) FROM BILLING.tbPatient WHERE COALESCE(CivilStatus, '') = '' "
                                         "AND IDNum NOT IN ('9001')")).toInt(), 1);
    // The recorder refers to a local variable of this test and must not stay installed after it;
    // registering again puts the look-ups' own hooks back.
    subsystems::register_hospital_upload_lookups();
  }

  // A key that is no single admission opens the list on the key as a last
  // name ("#3" and the apostrophe are data); the list's own search.
  void patientList() {
    LookupFixture f;
    clsPatientSearch p;
    bool shown = false;
    whenModal([&](QWidget* w) {
      shown = true;
      QCOMPARE(w->windowTitle(), QStringLiteral("Registered Outpatients"));
      auto* kind = find<QComboBox>(w, QStringLiteral("cmbSearch"));
      auto* search = find<QLineEdit>(w, QStringLiteral("txtSearch"));
      QCOMPARE(kind->currentText(), QStringLiteral("Last Name"));
      QCOMPARE(search->text(), QStringLiteral("O'NEIL #3, ROB"));
      QTableWidget* g = grid(w, "grdTable");
      // The text is split at the comma into a last name and the start of a first name: "ROB"
      // matches ROBERTO and not ROSE.
      QCOMPARE(gridRows(g), QStringList{"9002|H10|O'NEIL #3|ROBERTO||"});
      // Typed in capitals; Enter lists; nothing found leaves one empty line.
      typeInto(search, QStringLiteral("zz"));
      QCOMPARE(search->text(), QStringLiteral("ZZ"));
      pressEnter(search);
      QCOMPARE(gridRows(g), QStringList{"|||||"});
      auto* select = find<QPushButton>(w, QStringLiteral("cmdSelect"));
      QVERIFY(!select->isEnabled());
      // Clicks on the blank line must choose nothing: the window has to stay open, because there
      // is no patient behind that row.
      const QPoint empty = g->visualRect(g->model()->index(0, 0)).center();
      QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, empty);
      QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, empty);
      QVERIFY(w->isVisible());
      typeInto(search, QStringLiteral("o'neil #3"));
      pressEnter(search);
      QCOMPARE(g->rowCount(), 2);
      // Down in the search box moves on to the table and makes its first row current, which in
      // turn enables Select.
      QTest::keyClick(search, Qt::Key_Down);
      QCOMPARE(g->currentRow(), 0);
      QVERIFY(select->isEnabled());
      g->setCurrentCell(1, 0);
      click(select);
    });
    QVERIFY(p.ValidatePatient(QStringLiteral("O'NEIL #3, ROB")));
    QVERIFY(shown);
    QCOMPARE(p.IDNumber(), QStringLiteral("9001"));  // by name: ROBERTO, then ROSE
    QCOMPARE(p.FirstName(), QStringLiteral("ROSE"));

    // Close and the close box: false, the fields as they were.
    for (bool closeBox : {false, true}) {
      whenModal([&](QWidget* w) {
        if (closeBox) w->close();
        else click(find<QPushButton>(w, QStringLiteral("cmdClose")));
      });
      QVERIFY(!p.ValidatePatient(QStringLiteral("NOBODY")));
      QCOMPARE(p.IDNumber(), QStringLiteral("9001"));
      // The showing before this loop ended with a choice; the answer has to be reset for each new
      // showing, or closing the list would pass for a selection.
      QVERIFY(!forms::instance<frmPatientList>().Valid());
    }
    // By admission number in the list.
    whenModal([&](QWidget* w) {
      find<QComboBox>(w, QStringLiteral("cmbSearch"))->setCurrentIndex(1);
      typeInto(find<QLineEdit>(w, QStringLiteral("txtSearch")), QStringLiteral("9002"));
      pressEnter(find<QLineEdit>(w, QStringLiteral("txtSearch")));
      QTableWidget* g = grid(w, "grdTable");
      QCOMPARE(g->rowCount(), 1);
      g->setCurrentCell(0, 0);
      // Return in the table chooses the current row, as Select does.
      QTest::keyClick(g, Qt::Key_Return);
    });
    QVERIFY(p.ValidatePatient(QStringLiteral("X")));
    QCOMPARE(p.IDNumber(), QStringLiteral("9002"));
  }

  // The search text into the procedure's two texts.
  void patientSearchText_data() {
    // The first argument is passed on as given. The text is split at commas and trimmed: "A, B, C"
    // becomes "A" and "B", and the third piece is dropped.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("args");
    QTest::newRow("name and further name") << "SANTOS,   JOSE" << QStringList{"0", "SANTOS", "JOSE"};
    QTest::newRow("last name alone") << "SANTOS" << QStringList{"0", "SANTOS", ""};
    QTest::newRow("three pieces") << "A, B, C" << QStringList{"0", "A", "B"};
    QTest::newRow("placeholders are data") << "#3, #4#1" << QStringList{"0", "#3", "#4#1"};
  }
  void patientSearchText() {
    QFETCH(QString, text);
    QFETCH(QStringList, args);
    // No fixture is needed: spPatientList only builds the call, which is never run.
    auto& list = forms::instance<frmPatientList>();
    list.PatientQuery(QStringLiteral("sp_PatientSearch"));
    const frmPatientList::PatientCall call = list.spPatientList(QStringLiteral("0"), text);
    QCOMPARE(call.procedure, QStringLiteral("sp_PatientSearch"));
    QStringList got;
    for (const QVariant& v : call.args) got << v.toString();
    QCOMPARE(got, args);
  }

  // The month dialog: OK untouched, another month and type, Cancel and the
  // close box.
  void monthDialog() {
    // The dialog starts from today's date, so the clock is pinned to keep the expected dates
    // stable.
    runtime::FixedToday fixed(QDate(2026, 3, 31));
    auto& d = forms::instance<frmSelectMonthPatient>();
    whenModal([](QWidget* w) {
      QCOMPARE(w->windowTitle(), QStringLiteral("Select Report Date"));
      auto* picker = find<QDateEdit>(w, QStringLiteral("dtpReportDate"));
      QCOMPARE(picker->displayFormat(), QStringLiteral("MM/yyyy"));
      QCOMPARE(find<QComboBox>(w, QStringLiteral("cmbPatient"))->currentText(), QStringLiteral("INPATIENT"));
      click(find<QPushButton>(w, QStringLiteral("cmdOption_0")));
    });
    d.ShowModal();
    QVERIFY(d.Valid);
    // The picker shows only month and year, but the answer is a full date with the day kept.
    QCOMPARE(d.ReportDate, QStringLiteral("2026-03-31"));
    QCOMPARE(d.PatientType, QStringLiteral("I"));

    // Day 17 exists in both months, so stepping on to April keeps it; from 31 March the step would
    // end on the 30th.
    runtime::FixedToday midMonth(QDate(2026, 3, 17));
    whenModal([](QWidget* w) {
      auto* picker = find<QDateEdit>(w, QStringLiteral("dtpReportDate"));
      picker->setFocus(Qt::OtherFocusReason);
      // Up steps whichever section is current, so the month is selected explicitly.
      picker->setCurrentSection(QDateTimeEdit::MonthSection);
      QTest::keyClick(picker, Qt::Key_Up);  // the next month
      QTest::keyClick(picker, Qt::Key_Return);
      auto* type = find<QComboBox>(w, QStringLiteral("cmbPatient"));
      // Return in the picker passes the focus on to the patient type; the check retries because
      // focus changes arrive through the event loop.
      QTRY_VERIFY(type->hasFocus());
      type->setCurrentIndex(1);
      click(find<QPushButton>(w, QStringLiteral("cmdOption_0")));
    });
    d.ShowModal();
    QVERIFY(d.Valid);
    QCOMPARE(d.ReportDate, QStringLiteral("2026-04-17"));
    QCOMPARE(d.PatientType, QStringLiteral("O"));

    // Each showing starts again on INPATIENT although the last accepted type was "O". Cancelling
    // clears Valid but leaves the earlier date and type in place, so a caller has to look at Valid
    // before reading them.
    for (bool closeBox : {false, true}) {
      whenModal([&](QWidget* w) {
        QCOMPARE(find<QComboBox>(w, QStringLiteral("cmbPatient"))->currentText(), QStringLiteral("INPATIENT"));
        if (closeBox) w->close();
        else click(find<QPushButton>(w, QStringLiteral("cmdOption_1")));
      });
      d.ShowModal();
      QVERIFY(!d.Valid);
      QCOMPARE(d.ReportDate, QStringLiteral("2026-04-17"));
      QCOMPARE(d.PatientType, QStringLiteral("O"));
    }
  }
};

// The test class is declared in a source file, so the moc output has to be included at the end,
// after the class is complete.
ORV_TEST_CLASS(TestUploadLookups)
#include "tst_lookups.moc"
