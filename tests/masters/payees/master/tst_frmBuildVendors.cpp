/*
 * Drives the payee window through real clicks and key strokes against the demo database and checks
 * both what the window shows and what reaches VEND. A test builds a fixture that inserts the
 * payees, suppliers and codes it relies on, queues the answers to the questions it is about to
 * provoke, acts, and then compares the recorded messages, the controls, the list model and the
 * stored rows. An answer has to be queued before the click that needs it, because the click does
 * not return until the question is closed. The window, connection, user rights, form openers,
 * procedures and report context are shared by the whole process, so the tests put back what they
 * change.
 */
#include <QPushButton>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "FormDriver.h"
#include "ReportUiSupport.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VendorFixture.h"
#include "app/FormOpeners.h"
#include "app/clsParameters.h"
#include "app/clsUserAccess.h"
#include "app/module1.h"
#include "masters/payees/master/Register.h"
#include "platform/db/Procedures.h"
#include "masters/payees/master/VendorListModel.h"
#include "masters/payees/master/frmBuildVendors.h"

using namespace orv;
using masters::frmBuildVendors;
using test::click;
using test::ScriptedPrompts;
using test::typeInto;

namespace {

// Compared letter for letter with the recorded question, so a new wording in the window has to be
// repeated here.
const QString kIgnore = QStringLiteral("Changes will be ignored! Do you wish to Cancel?");

// The demo hospital with a few payees of our own, signed in as the
// administrator (every right), and the payee window shown by itself.
struct FrmBuildVendorsFixture {
  // Members are destroyed in reverse order: the scope goes before the prompts it refers to, and
  // the database goes last. The form is held by reference, so it outlives the fixture and has to
  // be unloaded by the destructor.
  test::TestDatabase db{test::TestDatabase::Demo};
  ScriptedPrompts prompts;
  ScriptedPrompts::Scope scope{prompts};
  frmBuildVendors& form = forms::instance<frmBuildVendors>();

  // The connection is set before the parameters and rights are loaded, and the access object
  // exists before LoadSettings is called through it. A test passes another employee, or calls
  // LoadSettings again, to see the window with fewer rights.
  explicit FrmBuildVendorsFixture(const QString& employee = QStringLiteral("E0001")) {
    db::setDBConnection(&db.conn());
    app::Parameters().LoadParameters();
    app::UserAccess = std::make_unique<app::clsUserAccess>();
    app::UserAccess->LoadSettings(employee);
    auto& c = db.conn();
    // SUP-1 gets a link to A9001 below. SUP-2 stays unlinked, which is why linkedSuppliers expects
    // to find it when a new payee is being added.
    c.Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvSupplier (SupplierID, SupplierName, TIN, Address1, Address2,"
                             " ContactPerson, Status) VALUES ('SUP-1', 'ACME WAREHOUSE', '555-666-777', 'Supplier St.',"
                             " 'Pasig', 'Ana', 'A'), ('SUP-2', 'LOOSE SUPPLIER', '', '', '', '', 'I')"));
    // The names put A9001 first by name and the codes put Z9001 first in descending code order,
    // which the sort test relies on. A9001 has type 99 and terms 98, both given inactive rows
    // below, and rates with one, three and four decimals. Z9001 covers the odd cases: a class
    // outside the choices, null addresses, zero rates and Active 0.
    c.Execute(QStringLiteral("INSERT INTO VEND (VendorID, Company, Class, TIN, ADDR1, ADDR2, Contact, APType, APTerm,"
                             " WTXRate, VatRate, INRate, Active) VALUES"
                             " ('A9001', 'AAA ACME SUPPLY', 'A', '111-222-333', 'Own St.', 'Own City', 'Own', 99, 98, ?, ?, ?, 1),"
                             " ('Z9001', 'ZZZ ODD CLASS', 'Z', '', NULL, NULL, NULL, 0, 0, 0, 0, 0, 0)"),
              db::Params{test::amount("12.5"), test::amount("0.125"), test::amount("1.2345")});
    c.Execute(QStringLiteral("INSERT INTO APTYPE (Code, Description, Status) VALUES (99, 'OLD TYPE', 'I')"));
    c.Execute(QStringLiteral("INSERT INTO TERMS (TermsID, Terms, NoDays, Status) VALUES (98, 'OLD TERMS', 5, 'I')"));
    // SUP-9 is not among the suppliers inserted above, so its link produces the empty row that
    // linkedSuppliers looks for. Tests that delete A9001 as an unused payee remove both links
    // first.
    c.Execute(QStringLiteral("INSERT INTO VENDSUPPLIER (SupplierID, VendorID) VALUES ('SUP-1', 'A9001'), ('SUP-9', 'A9001')"));
  }
  // The body runs while the members are still alive, so the window is unloaded with its database
  // and prompts in place. Rights and connection are taken away after that.
  ~FrmBuildVendorsFixture() {
    // Closed as the user would, letting go of what a test left typed.
    ScriptedPrompts closing;
    // Covers the question about unsaved changes. Tests that leave nothing typed do not need this
    // answer.
    closing.answer(forms::vbYes);
    {
      // A nested scope sends the closing question to its own prompts, apart from the messages that
      // the test recorded.
      ScriptedPrompts::Scope answering(closing);
      form.Unload();
    }
    app::UserAccess.reset();
    db::setDBConnection(nullptr);
  }
  // Focus changes and key strokes need an active window, so a test that depends on them calls this
  // first and waits for the activation.
  void show() {
    form.Show();
    QApplication::setActiveWindow(form.window());
    QVERIFY(QTest::qWaitForWindowActive(form.window()));
  }
  // Line edits are the default, so c("txtTIN") needs no type; other controls name theirs, as in
  // c<QPushButton>("cmdOpt_0").
  template <class W = QLineEdit>
  W* c(const char* name) const {
    return form.control<W>(QString::fromLatin1(name));
  }
  QTableView* list() const { return c<QTableView>("lvwVendors"); }
  // The cast holds as long as the model is set on the view directly. With a proxy between them it
  // would be invalid, and view rows could no longer be passed to codeAt as they are.
  masters::VendorListModel* model() const { return static_cast<masters::VendorListModel*>(list()->model()); }
  // The row must be on screen before its rectangle is taken, since a row scrolled out of sight has
  // a rectangle outside the viewport and the click would miss it. Clicking loads the payee into
  // the boxes, whereas a search merely marks its row.
  void clickPayee(const QString& code) {
    const int row = model()->rowOfCode(code);
    QVERIFY(row >= 0);
    const QModelIndex at = model()->index(row, 0);
    list()->scrollTo(at);
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualRect(at).center());
  }
  QString shownCode() const { return c("txtCode")->text(); }
  // Returns the row by value, so a copy taken before a save can be compared with one taken after
  // it. An unknown code gives an empty row.
  db::Row vendRow(const QString& code) {
    return db->OpenRecordset(QStringLiteral("SELECT * FROM VEND WHERE VendorID = ?"), db::Params{code}).Rows().value(0);
  }
};

}  // namespace

class FrmBuildVendorsTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void opensFromTheMenuByRight();
  void searchSelectsWithoutLoadingAndSortFlips();
  void savedUnchangedLeavesTheRowAsItWas();
  void addsANewPayee();
  void rateBoxes_data();
  void rateBoxes();
  void discardQuestions();
  void anotherUsersChange();
  void deleteUnusedOrDeactivateUsed();
  void deleteFailingOtherwise_data();
  void deleteFailingOtherwise();
  void mergeFromTheListReadsItAgain();
  void linkedSuppliers();
  void printsTheList();
};

// The window opens by its name, as the main window's File Maintenance entry
// opens it; without "VEND" it only lists, searches and prints.
void FrmBuildVendorsTest::opensFromTheMenuByRight() {
  FrmBuildVendorsFixture f;
  // openForm finds the window by name, so the openers have to be registered first. The fixture
  // reaches the same window without them, through forms::instance.
  subsystems::register_masters_payees_master();
  QVERIFY(app::openForm(QStringLiteral("frmBuildVendors"), nullptr));
  QVERIFY(f.form.IsLoaded());
  QVERIFY(f.c<QPushButton>("cmdOption_1")->isEnabled());
  // Closed before the user changes, so that the second opening sets the buttons by the rights of
  // E0002.
  f.form.Unload();

  app::UserAccess->LoadSettings(QStringLiteral("E0002"));
  QVERIFY(app::openForm(QStringLiteral("frmBuildVendors"), nullptr));
  // The name is passed as the failure text, so a failing run tells which button was still enabled.
  for (const char* name : {"cmdOption_1", "cmdEditVendor", "cmdOption_2"})
    QVERIFY2(!f.c<QPushButton>(name)->isEnabled(), name);
  QVERIFY(!f.c<QCheckBox>("chkActive")->isEnabled());
  QVERIFY(f.c<QPushButton>("cmdOption_3")->isEnabled());
  // Lower-case "zzz" finds "ZZZ ODD CLASS", so the search ignores case, and it works without the
  // right to edit.
  typeInto(f.c("txtSearch"), QStringLiteral("zzz"));
  QCOMPARE(f.model()->codeAt(f.list()->currentIndex().row()), QStringLiteral("Z9001"));
  // Checks that registration supplied these openers, and removes them again because the registry
  // outlives this test.
  for (const char* name : {"frmBuildVendors", "frmRepVend", "frmSelectWTPeriod", "frmVATReport", "frmVATReportQuarter"}) {
    QVERIFY(app::hasFormOpener(QString::fromLatin1(name)));
    app::unregisterFormOpener(QString::fromLatin1(name));
  }
  ORV_VERIFY_PROMPTS(f.prompts);
}

void FrmBuildVendorsTest::searchSelectsWithoutLoadingAndSortFlips() {
  FrmBuildVendorsFixture f;
  f.show();
  // Codes are read through the model because rows move with the sort. A9001 comes first here
  // thanks to its name, "AAA ACME SUPPLY".
  QCOMPARE(f.model()->codeAt(0), QStringLiteral("A9001"));  // by name
  typeInto(f.c("txtSearch"), QStringLiteral("bureau"));
  QCOMPARE(f.model()->codeAt(f.list()->currentIndex().row()), QStringLiteral("G0001"));
  QCOMPARE(f.shownCode(), QString());  // not loaded
  QHeaderView* header = f.list()->horizontalHeader();
  // Aims five pixels inside the header of column 1, away from the section's edge, where a press
  // would start resizing the column. The position is relative to the viewport, so it also holds
  // when the list is scrolled sideways.
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(1) + 5, 5));
  QCOMPARE(f.model()->codeAt(0), QStringLiteral("Z9001"));  // by code, descending
  // The mark follows the payee and not the row number: G0001 has moved with the new order and is
  // still the current one.
  QCOMPARE(f.model()->codeAt(f.list()->currentIndex().row()), QStringLiteral("G0001"));  // still marked
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(1) + 5, 5));
  QCOMPARE(f.model()->codeAt(0), QStringLiteral("A9001"));
  typeInto(f.c("txtSearch"), QStringLiteral("zzz"));
  QCOMPARE(f.model()->codeAt(f.list()->currentIndex().row()), QStringLiteral("Z9001"));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// A supplier payee shows its own values (the TIN with its hyphens, an
// inactive type and terms as extra entries, rates to four decimals), the
// linked supplier's apart; saved unchanged, its row stays as it was.
void FrmBuildVendorsTest::savedUnchangedLeavesTheRowAsItWas() {
  FrmBuildVendorsFixture f;
  f.show();
  // Taken before the payee is loaded, so whatever loading or saving alters shows up as a
  // difference.
  const db::Row before = f.vendRow(QStringLiteral("A9001"));
  f.clickPayee(QStringLiteral("A9001"));
  QCOMPARE(f.c("txtTIN")->text(), QStringLiteral("111-222-333"));
  QCOMPARE(f.c("txtAddress1")->text(), QStringLiteral("Own St."));
  QCOMPARE(f.c<QComboBox>("cboType")->currentText(), QStringLiteral("OLD TYPE (inactive)"));
  QCOMPARE(f.c<QComboBox>("cboTerm")->currentText(), QStringLiteral("OLD TERMS (inactive)"));
  // Rates get at least two decimals and keep what they have beyond that: 12.5 becomes 12.50, while
  // 0.125 and 1.2345 stay whole. Rounding to two decimals would alter the stored rates on an
  // unchanged save.
  QCOMPARE(f.c("txtWTXRate")->text(), QStringLiteral("12.50"));
  QCOMPARE(f.c("txtVATRate")->text(), QStringLiteral("0.125"));
  QCOMPARE(f.c("txtInRate")->text(), QStringLiteral("1.2345"));
  // The supplier's address appears in the label while txtAddress1 keeps "Own St.", so the save
  // cannot write the supplier's values into the payee.
  QVERIFY(f.c<QLabel>("lblLinked")->text().contains(QStringLiteral("Supplier St.")));
  QVERIFY(f.c<QPushButton>("cmdInventory")->isEnabled());
  click(f.c<QPushButton>("cmdEditVendor"));
  f.prompts.answer(forms::vbOK);
  click(f.c<QPushButton>("cmdOpt_0"));
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Vendor information has been updated.")});
  const db::Row after = f.vendRow(QStringLiteral("A9001"));
  // Pairs column names with values by position, which works because vendRow selects every column
  // in table order.
  const QStringList names = f.db->Columns(QStringLiteral("VEND"));
  for (int i = 0; i < before.size(); ++i)
    if (names.value(i).compare(QStringLiteral("RowVersion"), Qt::CaseInsensitive) != 0)
      QVERIFY2(after[i] == before[i] || after[i].toString() == before[i].toString(), qPrintable(names.value(i)));

  // A class the choices lack is kept too.
  f.clickPayee(QStringLiteral("Z9001"));
  // The entry is made up for display. What gets saved has to be the bare "Z", not this text, and
  // that is read back below.
  QCOMPARE(f.c<QComboBox>("cboClass")->currentText(), QStringLiteral("Z - (not in the list)"));
  QVERIFY(!f.c<QCheckBox>("chkActive")->isChecked());
  click(f.c<QPushButton>("cmdEditVendor"));
  f.prompts.answer(forms::vbOK);
  click(f.c<QPushButton>("cmdOpt_0"));
  QCOMPARE(f.db->Scalar(QStringLiteral("SELECT Class FROM VEND WHERE VendorID = 'Z9001'")).toString(), QStringLiteral("Z"));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// A new payee starts without a class; its name is typed in capitals and
// sent as typed, apostrophe and all; the code comes from the database.
// Enter in the Classification list moves on. After the save, "&Edit Vendor"
// edits the payee just added.
void FrmBuildVendorsTest::addsANewPayee() {
  FrmBuildVendorsFixture f;
  f.show();
  click(f.c<QPushButton>("cmdOption_1"));
  QCOMPARE(f.shownCode(), QStringLiteral("NEW"));
  // Entry 0 stands for no class and is saved as an empty Class, as the row read back below shows.
  QCOMPARE(f.c<QComboBox>("cboClass")->currentIndex(), 0);
  QVERIFY(!f.c<QPushButton>("cmdOption_1")->isEnabled());
  auto* classes = f.c<QComboBox>("cboClass");
  classes->setFocus(Qt::TabFocusReason);
  QTest::keyClick(classes, Qt::Key_Return);
  // Lets a focus change that is still queued take place before it is checked.
  QApplication::processEvents();
  QVERIFY(QApplication::focusWidget() != classes);
  // Leaving the list is not enough: the focus has to land on another control of the same window.
  QVERIFY(f.form.window()->isAncestorOf(QApplication::focusWidget()));
  typeInto(f.c("txtCompany"), QStringLiteral("o'brien & sons"));
  typeInto(f.c("txtTIN"), QStringLiteral("123-456-789"));
  f.prompts.answer(forms::vbOK);
  click(f.c<QPushButton>("cmdOpt_0"));
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Vendor has been added on file.")});
  // The name is bound as a parameter, so its apostrophe needs no escaping. Searching for the
  // capitals proves that the typed "o'brien & sons" was stored in upper case.
  const db::Recordset rs = f.db->OpenRecordset(QStringLiteral("SELECT VendorID, Class, TIN, Active FROM VEND WHERE Company = ?"),
                                               db::Params{QStringLiteral("O'BRIEN & SONS")});
  QCOMPARE(rs.RecordCount(), 1);
  QCOMPARE(rs.Text(QStringLiteral("VendorID")), QStringLiteral("V0001"));
  QCOMPARE(rs.Text(QStringLiteral("Class")), QString());
  QCOMPARE(rs.Text(QStringLiteral("TIN")), QStringLiteral("123-456-789"));
  QVERIFY(rs.Bool(QStringLiteral("Active")));
  QCOMPARE(f.shownCode(), QStringLiteral("NEW"));  // ready for the next one, locked
  QVERIFY(f.c<QPushButton>("cmdOption_1")->isEnabled());
  QVERIFY(f.model()->rowOfCode(QStringLiteral("V0001")) >= 0);

  // The box still reads NEW at this point, so the window has to remember the code it has just been
  // given.
  click(f.c<QPushButton>("cmdEditVendor"));
  QCOMPARE(f.shownCode(), QStringLiteral("V0001"));
  QCOMPARE(f.c("txtCompany")->text(), QStringLiteral("O'BRIEN & SONS"));
  QVERIFY(!f.c("txtTIN")->isReadOnly());
  QVERIFY(f.c<QPushButton>("cmdOpt_0")->isEnabled());
  typeInto(f.c("txtTIN"), QStringLiteral("987-654-321"));
  f.prompts.answer(forms::vbOK);
  click(f.c<QPushButton>("cmdOpt_0"));
  // The second save must update V0001 and not add another payee, hence the other message and the
  // TIN read back by code.
  QCOMPARE(f.prompts.messages().last(), QStringLiteral("Vendor information has been updated."));
  QCOMPARE(f.db->Scalar(QStringLiteral("SELECT TIN FROM VEND WHERE VendorID = 'V0001'")).toString(),
           QStringLiteral("987-654-321"));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// An empty message marks a rate that is accepted. The rows cover text, an empty box, a negative
// rate, one that is too high and one with too many decimals, and then the good values with the
// form in which they are shown.
void FrmBuildVendorsTest::rateBoxes_data() {
  QTest::addColumn<QString>("box");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("shown");
  // Shared by the withholding and VAT boxes; the incentive box has its own wording, so its row
  // spells it out.
  const char* bad = "Invalid Amount!";
  const struct {
    const char* row;
    const char* box;
    const char* typed;
    const char* message;
    const char* shown;
  } cases[] = {
      {"abc", "txtWTXRate", "abc", bad, "abc"},
      {"empty", "txtWTXRate", "", "", ""},
      {"-1", "txtVATRate", "-1", bad, "-1"},
      {"150", "txtWTXRate", "150", bad, "150"},
      {"five decimals", "txtVATRate", "0.12345", bad, "0.12345"},
      {"12", "txtWTXRate", "12", "", "12.00"},
      {"0.125", "txtVATRate", "0.125", "", "0.125"},
      {"incentives", "txtInRate", "x", "Invalid amount.", "x"},
      {"incentives 1.2345", "txtInRate", "1.2345", "", "1.2345"},
  };
  // The first field becomes the row's tag in the test output. The streamed values must keep the
  // order of the addColumn calls above.
  for (const auto& k : cases)
    QTest::newRow(k.row) << QString::fromLatin1(k.box) << QString::fromLatin1(k.typed) << QString::fromLatin1(k.message)
                         << QString::fromLatin1(k.shown);
}

// Leaving a rate box checks it: a bad rate keeps the focus with the box's
// own message; a good one is shown with two to four decimals.
void FrmBuildVendorsTest::rateBoxes() {
  QFETCH(QString, box);
  QFETCH(QString, typed);
  QFETCH(QString, message);
  QFETCH(QString, shown);
  FrmBuildVendorsFixture f;
  f.show();
  // Add unlocks the boxes, so the rate can be typed without loading a payee.
  click(f.c<QPushButton>("cmdOption_1"));
  QLineEdit* rate = f.form.control<QLineEdit>(box);
  typeInto(rate, typed);
  // An answer is queued just for the rows that expect a message, since a good rate must pass
  // without a question.
  if (!message.isEmpty()) f.prompts.answer(forms::vbOK);
  // Moving to the company box is what sets off the check. The events are then processed so that a
  // refused rate can take the focus back before it is compared.
  f.c("txtCompany")->setFocus();
  QApplication::processEvents();
  QCOMPARE(f.prompts.messages(), message.isEmpty() ? QStringList() : QStringList{message});
  // A refused rate stays as typed, so the user can correct it; "0.12345" is not cut to four
  // decimals.
  QCOMPARE(rate->text(), shown);
  // Checks both directions at once: the focus is on the rate box exactly when a message was
  // expected.
  QCOMPARE(QApplication::focusWidget() == rate, !message.isEmpty());
  ORV_VERIFY_PROMPTS(f.prompts);
}

// Typed changes are not lost without a question: a click on another payee,
// Close and Add ask first, and No keeps the entry.
void FrmBuildVendorsTest::discardQuestions() {
  FrmBuildVendorsFixture f;
  f.show();
  f.clickPayee(QStringLiteral("A9001"));
  click(f.c<QPushButton>("cmdEditVendor"));
  // Makes the entry differ from the stored contact "Own", without which there would be nothing to
  // ask about.
  typeInto(f.c("txtContact"), QStringLiteral("NEW CONTACT"));
  f.prompts.answer(forms::vbNo);
  f.clickPayee(QStringLiteral("Z9001"));
  QCOMPARE(f.shownCode(), QStringLiteral("A9001"));
  QCOMPARE(f.c("txtContact")->text(), QStringLiteral("NEW CONTACT"));
  f.prompts.answer(forms::vbNo);
  click(f.c<QPushButton>("cmdOption_0"));
  QVERIFY(f.form.IsLoaded());
  f.prompts.answer(forms::vbNo);
  click(f.c<QPushButton>("cmdOption_1"));
  QCOMPARE(f.c("txtContact")->text(), QStringLiteral("NEW CONTACT"));
  // The click on another payee and Close share one wording, while Add has its own. The order of
  // the list shows which action asked which question.
  QCOMPARE(f.prompts.messages(),
           (QStringList{kIgnore, kIgnore, QStringLiteral("Changes to the previuos record will not be saved!")}));
  // Yes drops the entry: the other payee is loaded and the stored contact is still the old one.
  f.prompts.answer(forms::vbYes);
  f.clickPayee(QStringLiteral("Z9001"));
  QCOMPARE(f.shownCode(), QStringLiteral("Z9001"));
  QCOMPARE(f.db->Scalar(QStringLiteral("SELECT Contact FROM VEND WHERE VendorID = 'A9001'")).toString(), QStringLiteral("Own"));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// Two copies of the window on one payee: the later save is refused and
// keeps its entry; a payee removed meanwhile is said to be gone.
void FrmBuildVendorsTest::anotherUsersChange() {
  FrmBuildVendorsFixture f;
  f.show();
  f.clickPayee(QStringLiteral("A9001"));
  click(f.c<QPushButton>("cmdEditVendor"));
  typeInto(f.c("txtContact"), QStringLiteral("MINE"));
  // A second connection plays the other user, whose changes the window knows nothing about until
  // it saves.
  auto other = f.db.openAnother();
  // RowVersion is raised by hand, and that is what the save has to notice. Phone is changed and
  // not Contact, so the refusal does not depend on both users touching the same column.
  other->Execute(QStringLiteral("UPDATE VEND SET Phone = '999', RowVersion = RowVersion + 1 WHERE VendorID = 'A9001'"));
  f.prompts.answer(forms::vbOK);
  click(f.c<QPushButton>("cmdOpt_0"));
  QCOMPARE(f.prompts.messages().value(0), QStringLiteral("This record was changed by another user. Ignore to see the changes."));
  QCOMPARE(f.c("txtContact")->text(), QStringLiteral("MINE"));
  QVERIFY(f.c<QPushButton>("cmdOpt_0")->isEnabled());
  QCOMPARE(f.db->Scalar(QStringLiteral("SELECT Contact FROM VEND WHERE VendorID = 'A9001'")).toString(), QStringLiteral("Own"));
  // The links go before the payee, so no link is left pointing to a missing row.
  other->Execute(QStringLiteral("DELETE FROM VENDSUPPLIER WHERE VendorID = 'A9001'"));
  other->Execute(QStringLiteral("DELETE FROM VEND WHERE VendorID = 'A9001'"));
  // The refused entry is still open, so the same Save button is pressed again. This time the row
  // is missing, which gives a different message and takes the payee off the list.
  f.prompts.answer(forms::vbOK);
  click(f.c<QPushButton>("cmdOpt_0"));
  QCOMPARE(f.prompts.messages().value(1), QStringLiteral("Vendor Code A9001 is no longer on file."));
  QCOMPARE(f.model()->rowOfCode(QStringLiteral("A9001")), -1);
  ORV_VERIFY_PROMPTS(f.prompts);
}

void FrmBuildVendorsTest::deleteUnusedOrDeactivateUsed() {
  FrmBuildVendorsFixture f;
  f.show();
  // One voucher is enough to make Z9001 used, even with an amount of zero.
  f.db->Execute(QStringLiteral("INSERT INTO AP (Voucher, VendorID, Amount) VALUES ('APV-9', 'Z9001', 0)"));
  // While adding, Delete does nothing.
  click(f.c<QPushButton>("cmdOption_1"));
  click(f.c<QPushButton>("cmdOption_2"));
  QCOMPARE(f.prompts.messages(), QStringList());
  // Nothing was typed while adding, so leaving that entry needs no answer and the Yes below goes
  // to the delete question.
  f.clickPayee(QStringLiteral("Z9001"));
  f.prompts.answer(forms::vbYes);
  click(f.c<QPushButton>("cmdOption_2"));
  QCOMPARE(f.prompts.messages().last(),
           QStringLiteral("Cannot delete Code Z9001 because it was used. Would you like to place this code as inactive instead?"));
  QCOMPARE(f.db->Scalar(QStringLiteral("SELECT Active FROM VEND WHERE VendorID = 'Z9001'")).toInt(), 0);

  // Without its supplier links A9001 is unused, so Delete asks the plain question and may remove
  // the row.
  f.db->Execute(QStringLiteral("DELETE FROM VENDSUPPLIER WHERE VendorID = 'A9001'"));
  f.clickPayee(QStringLiteral("A9001"));
  f.prompts.answer(forms::vbNo);
  click(f.c<QPushButton>("cmdOption_2"));
  QCOMPARE(f.prompts.messages().last(), QStringLiteral("Are you sure you want to delete Code A9001?"));
  QCOMPARE(f.prompts.last().title, QStringLiteral("Warning!"));
  QVERIFY(f.model()->rowOfCode(QStringLiteral("A9001")) >= 0);
  // The same question is asked again after the No. Yes removes the payee from the list and empties
  // the code box.
  f.prompts.answer(forms::vbYes);
  click(f.c<QPushButton>("cmdOption_2"));
  QCOMPARE(f.model()->rowOfCode(QStringLiteral("A9001")), -1);
  QCOMPARE(f.shownCode(), QString());
  ORV_VERIFY_PROMPTS(f.prompts);
}

// The delete itself meets something after the question: a use recorded
// meanwhile (its refusal offers the deactivation), another refusal (its
// message), or a failure (the error box). Only the first asks about
// deactivating; the others change nothing.
void FrmBuildVendorsTest::deleteFailingOtherwise_data() {
  QTest::addColumn<int>("kind");  // 0 used meanwhile, 1 another refusal, 2 a failure
  QTest::addColumn<QString>("shown");
  QTest::addColumn<QString>("title");
  QTest::newRow("used meanwhile")
      << 0 << QStringLiteral("Cannot delete Code A9001 because it was used. Would you like to place this code as inactive instead?")
      << QStringLiteral("Orvanta");
  QTest::newRow("another refusal") << 1 << QStringLiteral("The AP book is closed for March 2026 (202603).")
                                   << QStringLiteral("Orvanta");
  // Holds the beginning of the error box's text, which is why the test compares with startsWith.
  QTest::newRow("lost connection")
      << 2 << QStringLiteral("server closed the connection unexpectedly\r\nin Orvanta.frmBuildVendors.cmdOption_2_Click")
      << QStringLiteral("Application Error");
}
void FrmBuildVendorsTest::deleteFailingOtherwise() {
  QFETCH(int, kind);
  QFETCH(QString, shown);
  QFETCH(QString, title);
  FrmBuildVendorsFixture f;
  f.show();
  f.db->Execute(QStringLiteral("DELETE FROM VENDSUPPLIER WHERE VendorID = 'A9001'"));
  const QString name = QStringLiteral("sp_Maintenance_DeleteVendor");
  // Copied before the replacement goes in under the same name. The replacement still calls it when
  // the kind is 0.
  const db::Procedure original = *db::ProcedureRegistry::find(name);
  // Puts the real procedure back however the test ends, including a failed check that returns
  // early. It is declared after the fixture and the copy, so it runs while both still exist and
  // before the variables captured by the replacement go away.
  struct Restore {
    QString name;
    db::Procedure fn;
    ~Restore() { db::ProcedureRegistry::add(name, fn); }
  } restore{name, original};
  db::ProcedureRegistry::add(name, [&](db::Connection& c, const QVariantList& args) -> db::Recordset {
    // The voucher appears after the window has asked its question and before the real delete runs,
    // so the real procedure is the one that finds the payee used and refuses.
    if (kind == 0) {
      c.Execute(QStringLiteral("INSERT INTO AP (Voucher, VendorID, Amount) VALUES ('APV-8', 'A9001', 0)"));
      return original(c, args);
    }
    if (kind == 1)
      throw AppError(errRefused, QStringLiteral("Orvanta.database.sp_Maintenance_DeleteVendor"),
                     QStringLiteral("The AP book is closed for March 2026 (202603)."));
    // The error number makes the difference: errRefused is shown as a plain message, errDatabase
    // as the error box with the place where it happened.
    throw AppError(errDatabase, QStringLiteral("Orvanta.database.sp_Maintenance_DeleteVendor"),
                   QStringLiteral("server closed the connection unexpectedly"));
  });
  f.clickPayee(QStringLiteral("A9001"));
  // The first answer agrees to the delete. The second declines the offered deactivation when the
  // kind is 0, and otherwise closes the message.
  f.prompts.answer(forms::vbYes).answer(kind == 0 ? forms::vbNo : forms::vbOK);
  click(f.c<QPushButton>("cmdOption_2"));
  ORV_VERIFY_PROMPTS(f.prompts);
  QCOMPARE(f.prompts.messages().first(), QStringLiteral("Are you sure you want to delete Code A9001?"));
  QVERIFY2(f.prompts.last().text.startsWith(shown), qPrintable(f.prompts.last().text));
  QCOMPARE(f.prompts.last().title, title);
  // Nothing changed: the payee stays, active, listed and shown.
  QCOMPARE(f.db->Scalar(QStringLiteral("SELECT Active FROM VEND WHERE VendorID = 'A9001'")).toInt(), 1);
  QVERIFY(f.model()->rowOfCode(QStringLiteral("A9001")) >= 0);
  QCOMPARE(f.shownCode(), QStringLiteral("A9001"));
}

// F1 on the list merges; the list is read again when the dialog closes.
void FrmBuildVendorsTest::mergeFromTheListReadsItAgain() {
  FrmBuildVendorsFixture f;
  f.show();
  // Gives the payee that will disappear a voucher, so the test can see it move to A9001.
  f.db->Execute(QStringLiteral("INSERT INTO AP (Voucher, VendorID, Amount) VALUES ('APV-9', 'Z9001', 0)"));
  const int before = f.model()->rowCount();
  // Queued in the order of use: Yes to the merge question, then OK to the closing message.
  f.prompts.answer(forms::vbYes).answer(forms::vbOK);
  // Planned before F1 is pressed, because the key stroke does not return until the dialog is
  // closed.
  test::whenModal([](QWidget* w) {
    typeInto(test::find<QLineEdit>(w, QStringLiteral("txtCode_0")), QStringLiteral("A9001"));
    typeInto(test::find<QLineEdit>(w, QStringLiteral("txtCode_1")), QStringLiteral("Z9001"));
    // Moving the focus away from the second code makes the dialog look up its name, which is
    // checked before merging.
    test::find<QLineEdit>(w, QStringLiteral("txtCode_0"))->setFocus();
    QApplication::processEvents();
    QCOMPARE(test::find<QLineEdit>(w, QStringLiteral("txtCompany_1"))->text(), QStringLiteral("ZZZ ODD CLASS"));
    click(test::find<QPushButton>(w, QStringLiteral("cmdMerge")));
  });
  f.list()->setFocus();
  QTest::keyClick(f.list(), Qt::Key_F1);
  QCOMPARE(f.prompts.messages().value(1), QStringLiteral("CODES MERGED."));
  QVERIFY(f.prompts.messages().value(0).startsWith(QStringLiteral("Merge Z9001 (ZZZ ODD CLASS) into A9001 (AAA ACME SUPPLY)?")));
  // The list is one row shorter without any action by the test, so the window has read it again.
  QCOMPARE(f.model()->rowCount(), before - 1);
  QCOMPARE(f.db->Scalar(QStringLiteral("SELECT VendorID FROM AP WHERE Voucher = 'APV-9'")).toString(), QStringLiteral("A9001"));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// "Link": the payee's suppliers by name, a link to a missing supplier as an
// empty row; for a new payee, the suppliers nobody is linked to.
void FrmBuildVendorsTest::linkedSuppliers() {
  FrmBuildVendorsFixture f;
  f.show();
  QStringList rows;
  // Serves both dialogs, so it clears the rows first. It turns a grid line into text such as "ACME
  // WAREHOUSE|SUP-1|A" and then presses OK, without which the click that opened the dialog would
  // not return.
  const auto read = [&rows](QWidget* w) {
    rows.clear();
    auto* grid = test::find<QTableWidget>(w, QStringLiteral("grdSuppliers"));
    for (int r = 0; r < grid->rowCount(); ++r)
      rows << grid->item(r, 0)->text() + u'|' + grid->item(r, 1)->text() + u'|' + grid->item(r, 2)->text();
    click(test::find<QPushButton>(w, QStringLiteral("OKButton")));
  };
  // A class stored in lower case is the same class: the list's entry, and the link.
  f.db->Execute(QStringLiteral("UPDATE VEND SET Class = 'a' WHERE VendorID = 'A9001'"));
  f.clickPayee(QStringLiteral("A9001"));
  // The stored "a" selects the entry whose data is "A", so the class is matched without regard to
  // case.
  QCOMPARE(f.c<QComboBox>("cboClass")->currentData().toString(), QStringLiteral("A"));
  QVERIFY(f.c<QPushButton>("cmdInventory")->isEnabled());
  test::whenModal(read);
  click(f.c<QPushButton>("cmdInventory"));
  // A9001 has two links: SUP-1 with its details, and SUP-9 as the empty row "||".
  QCOMPARE(rows.size(), 2);
  QVERIFY(rows.contains(QStringLiteral("ACME WAREHOUSE|SUP-1|A")));
  QVERIFY(rows.contains(QStringLiteral("||")));
  click(f.c<QPushButton>("cmdOption_1"));
  test::whenModal(read);
  click(f.c<QPushButton>("cmdInventory"));
  // SUP-2 is offered although it is inactive. SUP-1 is left out because A9001 holds it. The list
  // is searched and not counted, as the demo data may have suppliers of its own.
  QVERIFY(rows.contains(QStringLiteral("LOOSE SUPPLIER|SUP-2|I")));
  QVERIFY(!rows.contains(QStringLiteral("ACME WAREHOUSE|SUP-1|A")));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// "&Print": the payee list with the hospital's name and address and the
// order "VendorID"; a missing layout is said and the window stays.
void FrmBuildVendorsTest::printsTheList() {
  FrmBuildVendorsFixture f;
  QTemporaryDir dir;
  // The folder exists but holds no layout yet, so the first print has to fail with a message
  // naming the file.
  QDir().mkpath(dir.filePath(QStringLiteral("Reports")));
  ui::ReportContext context;
  context.applicationFolder = dir.path();
  ui::setReportContext(context);
  app::Company = QStringLiteral("St. Raphael General Hospital");
  app::Address1 = QStringLiteral("Manila");
  f.show();
  f.prompts.answer(forms::vbOK);
  click(f.c<QPushButton>("cmdOption_3"));
  QVERIFY(f.prompts.messages().value(0).contains(QStringLiteral("Vendors.rpt")));
  QVERIFY(f.form.IsLoaded());
  // With the layout in place the same button succeeds, without reopening the window.
  QFile::copy(QStringLiteral(ORV_REPORTS_DIR "/Vendors.rpt"), dir.filePath(QStringLiteral("Reports/Vendors.rpt")));
  bool shown = false;
  QVariantList values;
  QString caption;
  test::whenViewerShown(
      [&](QDialog& v) {
        caption = v.windowTitle();
        // The values are copied while the viewer is open, because they belong to the current
        // report.
        for (int i = 0; i < ui::CurrentReport()->parameterCount(); ++i) values << ui::CurrentReport()->parameterValue(i);
      },
      &shown);
  click(f.c<QPushButton>("cmdOption_3"));
  // Checked first, since the caption and values stay empty if the viewer never appeared.
  QVERIFY(shown);
  QCOMPARE(caption, QStringLiteral("List of Vendors"));
  QCOMPARE(values, (QVariantList{app::Company, app::Address1, QStringLiteral("VendorID")}));
  // The report and its context are shared by the process, so both are let go before the temporary
  // folder is deleted.
  ui::ReleaseCurrentReport();
  ui::setReportContext(ui::ReportContext());
  ORV_VERIFY_PROMPTS(f.prompts);
}

ORV_TEST_CLASS(FrmBuildVendorsTest)
#include "tst_frmBuildVendors.moc"
