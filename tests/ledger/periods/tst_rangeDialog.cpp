/*
 * Drives the period-range dialog as a user would and checks its opening state, the values it hands
 * to the report viewer and its payee and account look-ups. Each test builds a RangeDialogFixture,
 * arms a whenModal handler and then opens the dialog, directly, through an A/P window action or
 * through runBookAction. The opening call returns only after the handler has closed the dialog, so
 * the handler has to be armed first; results needed afterwards travel in captured locals. The
 * fixture sets process-wide state such as today's date and the database connection, which its
 * destructor clears.
 */
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include "FormDriver.h"
#include "MainWindowSupport.h"
#include "ReportUiSupport.h"
#include "ShippedReports.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "TestMain.h"
#include "app/clsParameters.h"
#include "app/clsUserAccess.h"
#include "app/frmMain.h"
#include "app/modBooks.h"
#include "app/module1.h"
#include "ledger/PeriodDialogs.h"
#include "ledger/periods/Register.h"
#include "payables/entry/Register.h"
#include "platform/runtime/Clock.h"
#include "ui/BookContext.h"
#include "ui/FormOpeners.h"
#include "ui/modReports.h"

using namespace orv;

namespace {

using RangeShown = test::ViewerShown;


// The demo hospital with distinct current and reporting months, the shipped
// layouts in a report folder of its own, the admin signed in.
struct RangeDialogFixture {
  // Members are built in this order and destroyed in reverse. The scope is made from prompts and
  // so has to stand after it.
  test::TestDatabase db{test::TestDatabase::Demo};
  test::ScriptedPrompts prompts;
  test::ScriptedPrompts::Scope scope{prompts};
  test::ShippedReportFolder folder;

  RangeDialogFixture() {
    // March 2026 lies outside the months set below, so an expected January or February shows that
    // the dialog took its months from SYS and not from the clock.
    runtime::setToday(QDate(2026, 3, 15));
    db::setDBConnection(&db.conn());
    // The months all differ so that a wrong source shows up: February 2026 stands for the A/P
    // book, January 2026 for the check book, October to November 2025 for the reporting range. A
    // dialog opening on December 2025 would have taken GLPeriod. The update comes before
    // LoadParameters so that the parameters are loaded with these months in place.
    db.conn().Execute(QStringLiteral("UPDATE SYS SET APPeriod = '202602', CDBPeriod = '202601', GLPeriod = '202512', "
                                     "rptpdStart = '202510', rptpdEnd = '202511'"));
    app::ResetGlobalVariables();
    app::Parameters().LoadParameters();
    // Company and Address1 come back among the values of each printed report, and WTax as the last
    // value of the alphalist, so they are set after the reset above.
    app::Company = QStringLiteral("HOSP");
    app::Address1 = QStringLiteral("ADDR");
    app::WTax = QStringLiteral("2031");
    app::UserCode = QStringLiteral("E0001");
    app::FixedAssetSource.clear();
  }
  // The body runs before the members are destroyed, so the windows close while the database is
  // still open, and the connection is dropped only after that. Tests that open the dialog directly
  // never show the main window, hence the IsLoaded check.
  ~RangeDialogFixture() {
    runtime::setToday(std::nullopt);
    auto& m = forms::instance<app::frmMain>();
    if (m.IsLoaded()) {
      m.MdiArea()->closeAllSubWindows();
      m.Unload();
    }
    db::setDBConnection(nullptr);
    app::UserAccess.reset();
  }
  // The A/P window open in the frame, as its button opens it.
  QWidget* apWindow() {
    // The rights of UserCode are loaded before the frame is shown and its button clicked;
    // printsTheOptionsReport later requires the chosen menu action to be enabled.
    app::UserAccess = std::make_unique<app::clsUserAccess>();
    app::UserAccess->LoadSettings(app::UserCode);
    auto& m = forms::instance<app::frmMain>();
    m.Show();
    QTest::mouseClick(m.Button(QStringLiteral("cmdAP")), Qt::LeftButton);
    // Set again, since signing in and showing the frame may have changed these globals and the
    // test compares them with the printed values.
    app::Company = QStringLiteral("HOSP");
    app::Address1 = QStringLiteral("ADDR");
    app::WTax = QStringLiteral("2031");
    // The MDI area wraps each form in a QMdiSubWindow, so the form is recognised by the object
    // name of the inner widget. The result is null when no A/P window opened.
    for (QMdiSubWindow* sub : m.MdiArea()->subWindowList())
      if (sub->widget() && sub->widget()->objectName() == QLatin1String("frmAP")) return sub->widget();
    return nullptr;
  }
};

// isVisibleTo asks whether a control would show if the dialog did, so one inside a hidden frame
// counts as hidden. The names come out in the order of this list, separated by spaces, and the
// expected strings in opening_data have to keep that order.
QString rangeVisible(QWidget* w) {
  QStringList out;
  for (const char* name : {"lblRep(2)", "txtEntity", "cmdEntity", "fraAll"})
    if (test::find<QWidget>(w, QString::fromLatin1(name))->isVisibleTo(w)) out << QString::fromLatin1(name);
  return out.join(u' ');
}

// Index 0 is the OK button, which prints and leaves the dialog open; index 1 closes it.
QPushButton* rangeButton(QWidget* w, int i) { return test::find<QPushButton>(w, QStringLiteral("cmdOption(%1)").arg(i)); }
QLineEdit* rangeEntity(QWidget* w) { return test::find<QLineEdit>(w, QStringLiteral("txtEntity")); }

// An invalid date leaves that end at the month the dialog opened with, so a data row can move one
// end alone. The check register row passes only 1 February 2026 as its end and prints January to
// February.
void rangeMonths(QWidget* w, const QDate& start, const QDate& end) {
  if (start.isValid()) test::find<QDateEdit>(w, QStringLiteral("dtpStart"))->setDate(start);
  if (end.isValid()) test::find<QDateEdit>(w, QStringLiteral("dtpEnd"))->setDate(end);
}

}  // namespace

// Qt Test runs initTestCase once, then the private slots in declaration order; a slot with a
// matching _data function runs once for each of its rows.
class TestPeriodRangeDialog : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    ORV_REQUIRE_ENGINE();
    subsystems::register_ledger_periods();
    subsystems::register_payables_entry();
  }
  void opening_data();
  void opening();
  void printsTheOptionsReport_data();
  void printsTheOptionsReport();
  void okTwiceUndefinedAndNothing();
  void payeeLookUps();
  void accountLookUps();
  void payeeNameReadBound();
  void missingLayoutKeepsTheDialog();
};

// The label and editable columns are compared even where the entity field is hidden, so rows
// without lblRep(2) in shown still have to state the text and read-only state of the hidden
// controls.
void TestPeriodRangeDialog::opening_data() {
  QTest::addColumn<int>("option");
  QTest::addColumn<int>("sub");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("frame");
  QTest::addColumn<QDate>("start");
  QTest::addColumn<QDate>("end");
  QTest::addColumn<QString>("shown");
  QTest::addColumn<QString>("label");
  QTest::addColumn<bool>("editable");
  const QString name = QStringLiteral("Name of Report"), range = QStringLiteral("Period Range");
  // The defaults run from the first day of the first month to the last day of the last one,
  // although the fields display only month and year: 202510 to 202511 gives 1 October to 30
  // November 2025.
  const QDate apS(2026, 2, 1), apE(2026, 2, 28), cdS(2026, 1, 1), cdE(2026, 1, 31), rS(2025, 10, 1), rE(2025, 11, 30);
  // Option 8 opens on the A/P month for each sub used here, while the sub picks the controls: 0
  // the choice frame alone, 1 the frame and the payee field, 6 the payee field alone, 10 and 12
  // neither.
  QTest::newRow("8/0 register") << 8 << 0 << name << range << apS << apE << "fraAll" << "Department" << true;
  QTest::newRow("8/1 payee") << 8 << 1 << name << range << apS << apE << "lblRep(2) txtEntity cmdEntity fraAll"
                             << "VendorID" << true;
  QTest::newRow("8/6 invoices") << 8 << 6 << name << range << apS << apE << "lblRep(2) txtEntity cmdEntity" << "VendorID"
                                << true;
  QTest::newRow("8/10 assets") << 8 << 10 << name << range << apS << apE << "" << "Department" << true;
  QTest::newRow("8/12 with payees") << 8 << 12 << name << range << apS << apE << "" << "Department" << true;
  QTest::newRow("35 checks") << 35 << 35 << name << range << cdS << cdE << "lblRep(2) txtEntity cmdEntity" << "VendorID"
                             << true;
  QTest::newRow("40 alphalist") << 40 << 0 << name << range << cdS << cdE << "" << "Department" << false;
  QTest::newRow("7 expenses") << 7 << 0 << name << range << rS << rE << "" << "Department" << false;
  QTest::newRow("5 account") << 5 << 0 << name << range << rS << rE << "lblRep(2) txtEntity cmdEntity" << "Account Code"
                             << true;
  // Option 3 starts a year before the reporting range, so 202510 to 202511 becomes October to
  // November 2024. With sub 2 the field shows with its button but is read-only.
  QTest::newRow("3/2 comparison") << 3 << 2 << "Comparison Period Range" << "Comparison Period" << QDate(2024, 10, 1)
                                  << QDate(2024, 11, 30) << "lblRep(2) txtEntity cmdEntity" << "Department Code" << false;
  QTest::newRow("3/0 comparison") << 3 << 0 << "Comparison Period Range" << "Comparison Period" << QDate(2024, 10, 1)
                                  << QDate(2024, 11, 30) << "" << "Department" << false;
  QTest::newRow("9 batches") << 9 << 0 << "Batch Register" << range << rS << rE << "" << "Department" << false;
  QTest::newRow("1 no browse") << 1 << 0 << name << range << rS << rE << "lblRep(2) txtEntity" << "Department" << false;
}

// Caption, months, fields of each option; a second showing starts again
// from the defaults (months, an empty field, "All").
void TestPeriodRangeDialog::opening() {
  QFETCH(int, option);
  QFETCH(int, sub);
  QFETCH(QString, caption);
  QFETCH(QString, frame);
  QFETCH(QDate, start);
  QFETCH(QDate, end);
  QFETCH(QString, shown);
  QFETCH(QString, label);
  QFETCH(bool, editable);
  RangeDialogFixture f;
  // The first round leaves the balance choice, a typed X and months of 2023 behind. The second
  // passes only if showing the dialog again puts the defaults back.
  for (int round = 0; round < 2; ++round) {
    test::whenModal([&](QWidget* w) {
      QCOMPARE(w->windowTitle(), caption);
      QCOMPARE(test::find<QGroupBox>(w, QStringLiteral("fraPeriod"))->title(), frame);
      QCOMPARE(test::find<QDateEdit>(w, QStringLiteral("dtpStart"))->date(), start);
      QCOMPARE(test::find<QDateEdit>(w, QStringLiteral("dtpEnd"))->date(), end);
      QCOMPARE(test::find<QDateEdit>(w, QStringLiteral("dtpStart"))->displayFormat(), QStringLiteral("MMM yyyy"));
      QCOMPARE(rangeVisible(w), shown);
      QCOMPARE(test::find<QLabel>(w, QStringLiteral("lblRep(2)"))->text(), label);
      QCOMPARE(rangeEntity(w)->isReadOnly(), !editable);
      QVERIFY(rangeEntity(w)->text().isEmpty());
      QVERIFY(!rangeButton(w, 3)->isEnabled());
      // The choice is checked only where its frame shows; clicking optBalance then moves it off
      // the default for the next round.
      if (shown.contains(QLatin1String("fraAll"))) {
        QVERIFY(test::find<QRadioButton>(w, QStringLiteral("optAll"))->isChecked());
        test::click(test::find<QRadioButton>(w, QStringLiteral("optBalance")));
      }
      if (editable && round == 0) rangeEntity(w)->setText(QStringLiteral("X"));
      rangeMonths(w, QDate(2023, 5, 1), QDate(2023, 6, 1));
      // Closing ends the modal call below, which would otherwise not return.
      test::click(rangeButton(w, 1));
    });
    ledger::showPeriodRangeDialog(qint16(option), qint16(sub));
  }
  ORV_VERIFY_PROMPTS(f.prompts);
}

// The values column holds the report parameters in the layout's order. For APVPerVendor.rpt these
// are company, address, range text, payee name, first month, last month, payee code and the
// balance flag. Invalid dates keep the months the dialog opened with.
void TestPeriodRangeDialog::printsTheOptionsReport_data() {
  QTest::addColumn<QString>("entry");  // an AP window entry, an action, or "option/sub"
  QTest::addColumn<QString>("typed");
  QTest::addColumn<bool>("balance");
  QTest::addColumn<QDate>("start");
  QTest::addColumn<QDate>("end");
  QTest::addColumn<QString>("file");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QStringList>("values");
  const QString co = QStringLiteral("HOSP"), ad = QStringLiteral("ADDR");
  const QString feb = QStringLiteral("From Feb 2026 To Feb 2026");
  const QString apv = QStringLiteral("AP Voucher Per Vendor");
  QTest::newRow("register, with balance") << "mnuRegister2" << "" << true << QDate() << QDate() << "APVPerVendor.rpt" << apv
                                          << QStringList{co, ad, feb, "", "202602", "202602", "", "1"};
  // The code is typed in lower case and has to reach the report as S0001, with the name found for
  // it as the heading.
  QTest::newRow("register of a payee") << "mnuRep1" << "s0001" << false << QDate() << QDate() << "APVPerVendor.rpt" << apv
                                       << QStringList{co, ad, feb, "LUZON PHARMA DISTRIBUTORS, INC.", "202602", "202602",
                                                      "S0001", "0"};
  QTest::newRow("register, no payee typed") << "mnuRep1" << "" << false << QDate() << QDate() << "APVPerVendor.rpt" << apv
                                            << QStringList{co, ad, feb, "", "202602", "202602", "", "0"};
  // The months go out as chosen and are not swapped: March to January prints 202603 and then
  // 202601.
  QTest::newRow("invoices, start after end")
      << "mnuRep7" << "S0002" << false << QDate(2026, 3, 1) << QDate(2026, 1, 1) << "APInvoice.rpt" << "AP Invoice"
      << QStringList{co, ad, "From Mar 2026 To Jan 2026", "202603", "202601", "S0002"};
  QTest::newRow("fixed assets of vouchers") << "mnuAsset0" << "" << false << QDate() << QDate() << "FixedAsset.rpt"
                                            << "Fixed Asset Schedule"
                                            << QStringList{co, ad, feb, "202602", "202602", "APV"};
  QTest::newRow("fixed assets with payees") << "frmAP.mnuAsset1" << "" << false << QDate() << QDate()
                                            << "FixedAsset_Vendor.rpt" << "Fixed Asset Schedule with Vendor"
                                            << QStringList{co, ad, feb, "202602", "202602"};
  // Option 8 opens on the AP book's month whichever window passes it.
  QTest::newRow("fixed assets of check vouchers") << "frmCDB.mnuAsset0" << "" << false << QDate() << QDate()
                                                  << "FixedAsset.rpt" << "Fixed Asset Schedule"
                                                  << QStringList{co, ad, feb, "202602", "202602", "CV"};
  // The payee code stands before the months here, while APInvoice.rpt takes it last.
  QTest::newRow("check register") << "frmCDB.mnurpt2" << "S0001" << false << QDate() << QDate(2026, 2, 1)
                                  << "ChkRegisterVendor.rpt" << "Check Register Per Vendor"
                                  << QStringList{co, ad, "From Jan 2026 To Feb 2026", "S0001", "202601", "202602"};
  // This range text counts in days, so the month of January 2026 reads 01 Jan to 31 Jan.
  QTest::newRow("alphalist") << "frmCDB.mnuWTax7" << "" << false << QDate() << QDate() << "WTaxAlphaList.rpt"
                             << "WTax Alphalist Report"
                             << QStringList{co, ad, "From 01 Jan 2026 To 31 Jan 2026", "202601", "202601", "2031"};
  QTest::newRow("departmental expenses") << "7/0" << "" << false << QDate() << QDate() << "GLExpensesReport.rpt"
                                         << "Departmental Expenses Report"
                                         << QStringList{co, ad, "From Oct 2025 To Nov 2025", "202510", "202511", ""};
  // The range text leads here, ahead of company and address, and the typed account comes last.
  QTest::newRow("account detail") << "5/0" << "1050" << false << QDate() << QDate() << "AcctDetail.rpt" << "Account Detail"
                                  << QStringList{"Oct 2025 Through Nov 2025", co, ad, "202510", "202511", "1050"};
}

// Each entry opens the dialog on its option; OK prints its file with the
// values in the layout's order (the register by name), the caption, and
// the dialog stays open. The AP entries are chosen in the AP window.
void TestPeriodRangeDialog::printsTheOptionsReport() {
  QFETCH(QString, entry);
  QFETCH(QString, typed);
  QFETCH(bool, balance);
  QFETCH(QDate, start);
  QFETCH(QDate, end);
  QFETCH(QString, file);
  QFETCH(QString, caption);
  QFETCH(QStringList, values);
  RangeDialogFixture f;
  // Only entries beginning with mnu need the real A/P window. It is opened before the handler is
  // armed, so that the handler is not yet waiting while the frame comes up.
  QWidget* ap = entry.startsWith(QLatin1String("mnu")) ? f.apWindow() : nullptr;
  RangeShown s;
  bool open = false;
  test::whenModal([&](QWidget* w) {
    rangeMonths(w, start, end);
    if (!typed.isEmpty()) test::typeInto(rangeEntity(w), typed);
    if (balance) test::click(test::find<QRadioButton>(w, QStringLiteral("optBalance")));
    // Armed before OK is clicked, because that click starts the printing that fills s.
    test::catchViewer(s);
    test::click(rangeButton(w, 0));
    // Read between OK and the closing click, the only moment that tells whether printing left the
    // dialog open.
    open = w->isVisible();
    test::click(rangeButton(w, 1));
  });
  if (ap) {
    auto* action = ap->findChild<QAction*>(entry);
    QVERIFY(action && action->isEnabled());
    action->trigger();
  } else if (entry.startsWith(QLatin1String("frm"))) {  // a hidden AP entry, the CD window's
    QVERIFY(ui::runBookAction(entry, ui::BookContext{}, nullptr));
  } else {
    // An entry such as 5/0 is split at the slash into option 5 and sub 0.
    ledger::showPeriodRangeDialog(qint16(entry.section(u'/', 0, 0).toInt()), qint16(entry.section(u'/', 1).toInt()));
  }
  QVERIFY(s.shown);
  QVERIFY(open);
  QCOMPARE(s.file, file);
  QCOMPARE(s.caption, caption);
  QCOMPARE(s.values, values);
  ORV_VERIFY_PROMPTS(f.prompts);
}

// OK twice with other months prints twice without reopening; option 6
// answers "Undefined 6" (no icon); 8/2 prints and says nothing.
void TestPeriodRangeDialog::okTwiceUndefinedAndNothing() {
  RangeDialogFixture f;
  QStringList ranges;
  test::whenModal([&](QWidget* w) {
    for (const QDate& month : {QDate(2026, 1, 1), QDate(2025, 12, 1)}) {
      // A fresh record for each month, so the second check of s.shown cannot pass on the first
      // print.
      RangeShown s;
      rangeMonths(w, month, month);
      test::catchViewer(s);
      test::click(rangeButton(w, 0));
      QVERIFY(s.shown);
      // In APInvoice.rpt values 3 and 4 are the first and last month, so January 2026 at both ends
      // gives 202601-202601.
      ranges << s.values.value(3) + u'-' + s.values.value(4);
    }
    test::click(rangeButton(w, 1));
  });
  ledger::showPeriodRangeDialog(8, 6);
  QCOMPARE(ranges, (QStringList{"202601-202601", "202512-202512"}));

  // One answer serves both passes, since only option 6 raises a box.
  f.prompts.answer(forms::vbOK);
  for (const auto& [option, sub] : {std::pair{6, 0}, std::pair{8, 2}}) {
    RangeShown s;
    test::whenModal([&](QWidget* w) {
      test::catchViewer(s);
      test::click(rangeButton(w, 0));
      // Leaves time for a viewer to appear before the dialog closes; without the wait, the check
      // that none was shown could pass too early.
      QTest::qWait(50);
      test::click(rangeButton(w, 1));
    });
    ledger::showPeriodRangeDialog(qint16(option), qint16(sub));
    QVERIFY(!s.shown);
  }
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Undefined 6")});
  QCOMPARE(f.prompts.last().icon(), 0);
  ORV_VERIFY_PROMPTS(f.prompts);
}

// Options 8 and 35: an empty payee field is left without a look-up; an
// unknown code is refused by the payee look-up and keeps the focus; "..."
// looks up the text typed so far.
void TestPeriodRangeDialog::payeeLookUps() {
  RangeDialogFixture f;
  f.prompts.answer(forms::vbOK);
  QString found;
  test::whenModal([&](QWidget* w) {
    QLineEdit* payee = rangeEntity(w);
    // Focus enters and leaves the empty field first. The message list at the end holds a single
    // entry, which proves that this step raised no box.
    payee->setFocus();
    test::find<QDateEdit>(w, QStringLiteral("dtpEnd"))->setFocus();
    QVERIFY(test::find<QDateEdit>(w, QStringLiteral("dtpEnd"))->hasFocus());
    test::typeInto(payee, QStringLiteral("zz9"));
    QCOMPARE(payee->text(), QStringLiteral("ZZ9"));
    // Moving the focus away sets off the look-up of ZZ9. The refusal uses up the scripted answer
    // and puts the focus back in the field.
    test::find<QDateEdit>(w, QStringLiteral("dtpStart"))->setFocus();
    QVERIFY(payee->hasFocus());
    test::typeInto(payee, QStringLiteral("s0002"));
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdEntity")));
    found = payee->text();
    QVERIFY(payee->hasFocus());
    test::click(rangeButton(w, 1));
  });
  ledger::showPeriodRangeDialog(35, 35);
  QCOMPARE(found, QStringLiteral("S0002"));
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Item does not exists: no payee has the code ZZ9.")});
  ORV_VERIFY_PROMPTS(f.prompts);
}

// Option 5: leaving the account field empty runs the account look-up (the
// list closed without a choice keeps the focus there); "..." ignores the
// typed text and lists every account.
void TestPeriodRangeDialog::accountLookUps() {
  RangeDialogFixture f;
  int lists = 0;
  test::whenModal([&](QWidget* w) {
    QLineEdit* account = rangeEntity(w);
    account->setFocus();
    // The list is awaited by name because the range dialog around it is modal as well. The handler
    // is armed before the focus moves, as that move brings the list up.
    test::whenModalNamed(QStringLiteral("frmSearchAcct"), [&](QWidget* list) {
      ++lists;
      test::click(list->findChild<QPushButton*>(QStringLiteral("cmdCancel")));
    });
    test::find<QDateEdit>(w, QStringLiteral("dtpStart"))->setFocus();
    QTRY_COMPARE(lists, 1);
    // The dialog's focus stays in the field (offscreen, no window is active
    // again once the list has closed).
    QCOMPARE(w->focusWidget(), account);
    test::typeInto(account, QStringLiteral("1050"));
    test::whenModalNamed(QStringLiteral("frmSearchAcct"), [&](QWidget* list) {
      ++lists;
      test::click(list->findChild<QPushButton*>(QStringLiteral("cmdCancel")));
    });
    // "1050" is an account: looked up, it would be taken without a list.
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdEntity")));
    // The count has to reach 2, which shows that the button opened the list in spite of the valid
    // code in the field; cancelling then leaves the code as typed.
    QTRY_COMPARE(lists, 2);
    QCOMPARE(account->text(), QStringLiteral("1050"));
    test::click(rangeButton(w, 1));
  });
  ledger::showPeriodRangeDialog(5, 0);
  ORV_VERIFY_PROMPTS(f.prompts);
}

// The heading is the payee's name, read with the code bound: a name with an
// apostrophe prints whole.
void TestPeriodRangeDialog::payeeNameReadBound() {
  RangeDialogFixture f;
  // The doubled quotes are SQL escapes: the stored code is S9'1 and the stored name O'Brien
  // Medical Supply. Pasted into a query's text, that code would end the string literal early.
  f.db->Execute(QStringLiteral("INSERT INTO VEND (VendorID, Company) VALUES ('S9''1', 'O''Brien Medical Supply')"));
  RangeShown s;
  test::whenModal([&](QWidget* w) {
    rangeEntity(w)->setText(QStringLiteral("S9'1"));
    test::catchViewer(s);
    test::click(rangeButton(w, 0));
    test::click(rangeButton(w, 1));
  });
  ledger::showPeriodRangeDialog(8, 1);
  QVERIFY(s.shown);
  // Value 3 of the register is the heading and value 6 the payee code.
  QCOMPARE(s.values.value(3), QStringLiteral("O'Brien Medical Supply"));
  QCOMPARE(s.values.value(6), QStringLiteral("S9'1"));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// A layout missing from the report folders: the error box names the file,
// no viewer opens, and the dialog stays open.
void TestPeriodRangeDialog::missingLayoutKeepsTheDialog() {
  RangeDialogFixture f;
  // Only the fixture's own report folder loses the layout, and the file goes before the dialog
  // opens, so OK is what runs into the gap.
  QFile::remove(f.folder.dir.filePath(QStringLiteral("Reports/APInvoice.rpt")));
  f.prompts.answer(forms::vbOK);
  RangeShown s;
  bool open = false;
  test::whenModal([&](QWidget* w) {
    test::catchViewer(s);
    test::click(rangeButton(w, 0));
    open = w->isVisible();
    test::click(rangeButton(w, 1));
  });
  ledger::showPeriodRangeDialog(8, 6);
  QVERIFY(open);
  QVERIFY(!s.shown);
  QCOMPARE(f.prompts.seen().size(), 1);
  QVERIFY2(f.prompts.seen()[0].text.contains(QLatin1String("APInvoice.rpt")), qPrintable(f.prompts.seen()[0].text));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// The Q_OBJECT class is defined in this .cpp, so the moc output is included right below; without
// it the class would have no meta-object for Qt Test to find its slots.
ORV_TEST_CLASS(TestPeriodRangeDialog)
#include "tst_rangeDialog.moc"
