/*
 * Drives a tabbed set-up window through simulated clicks and keys and checks what the user would
 * see: list order, button states, prompts and record contents. A small host form supplies the
 * hooks that the window base needs (building controls, listing, loading, checking and saving) over
 * records held in memory, so a test can compare the window with the data behind it. A fixture ties
 * the form to scripted answers for its message boxes. An answer has to be queued before the action
 * that raises the prompt, because the prompt is raised and answered while that action runs.
 */
#include <QtTest>
#include <QtWidgets>

#include "FormDriver.h"
#include "ScriptedPrompts.h"
#include "SetupWindowDriver.h"
#include "TestMain.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"
#include "platform/runtime/AppError.h"
#include "ui/SetupTabForm.h"

using orv::test::ScriptedPrompts;
using orv::ui::SetupTabForm;
namespace forms = orv::forms;
namespace test = orv::test;

namespace {

struct Record {
  QString code;
  QString description;
  // Defaults to true so the fixture can leave it out of its record lists and name it only for the
  // inactive one.
  bool active = true;
};

// A set-up window over records kept in memory: a description box and an
// "&Active" box; a description holding "!" is refused by the "database", and
// the box txtCheck refuses to be left holding "bad".
class frmSetupHost : public SetupTabForm {
 public:
  // The design is built by a static function because it is needed as an argument to the base
  // constructor, before this object's own members exist.
  frmSetupHost() : SetupTabForm(QStringLiteral("frmSetupHost"), hostDesign()) {}

  QList<Record> records;
  // Counts accepted saves only: a refused save throws before reaching the increment, and one
  // stopped by a check never gets that far.
  int saves = 0;

 protected:
  static Design hostDesign() {
    Design d;
    d.caption = QStringLiteral("Things");
    d.heading = QStringLiteral("Things File Maintenance");
    // The column order here fixes the order of the cell texts in ListRows and the column numbers
    // the tests use: 0 is the description, 1 the code.
    d.columns = {{QStringLiteral("Description"), 3600}, {QStringLiteral("Code"), 800}};
    d.initialSortColumn = 0;
    return d;
  }
  void buildEditControls(QWidget* w, QFormLayout* rows) override {
    // Drops pointers from any earlier build before the new controls are stored.
    ui_ = {};
    ui_.txtDescription = forms::NewControl<QLineEdit>(w, "txtDescription");
    ui_.txtCheck = forms::NewControl<QLineEdit>(w, "txtCheck");
    ui_.chkActive = forms::NewControl<QCheckBox>(w, "chkActive");
    rows->addRow(QStringLiteral("Description"), ui_.txtDescription);
    rows->addRow(QStringLiteral("Check"), ui_.txtCheck);
    rows->addRow(QString(), ui_.chkActive);
    forms::EnterMovesOn(ui_.txtDescription);
    // Each box the user can edit has to be listed here, the tick box as well as the text boxes,
    // for its edits to count towards Changed(), on which the discard questions depend.
    for (QWidget* c : std::initializer_list<QWidget*>{ui_.txtDescription, ui_.txtCheck, ui_.chkActive}) watchEdits(c);
    // Runs when the focus is about to leave txtCheck. Returning with cancel untouched lets the
    // focus go; setting it keeps the focus in the box after the message.
    validation()->onValidate(ui_.txtCheck, [this](bool& cancel) {
      if (ui_.txtCheck->text() != QStringLiteral("bad")) return;
      forms::MsgBox(QStringLiteral("Bad text."), forms::vbExclamation);
      cancel = true;
    });
  }
  QList<ListRow> ListRows() override {
    QList<ListRow> rows;
    // Cell texts come first, in column order, then the code on its own and the active flag, which
    // ends up as the row's picture: record 9 is listed as "Utilities|9|inactive".
    for (const Record& r : records) rows.append({{r.description, r.code}, r.code, r.active});
    return rows;
  }
  // Its records are kept here, not stored: nothing to compare.
  Compared RecordOf(const QString&) const override { return {}; }
  // Fills the controls from the record with this code and returns true; an unknown code returns
  // false and leaves the controls as they were.
  bool LoadFile(const QString& code) override {
    for (const Record& r : records)
      if (r.code == code) {
        ui_.txtDescription->setText(r.description);
        ui_.chkActive->setChecked(r.active);
        return true;
      }
    return false;
  }
  void ClearFields() override {
    ui_.txtDescription->clear();
    ui_.txtCheck->clear();
    // A new entry starts out active, in line with the default in Record.
    ui_.chkActive->setChecked(true);
  }
  bool CheckFields() override {
    // Trims before testing, so a description of spaces alone counts as empty and is refused with
    // the message below.
    if (!ui_.txtDescription->text().trimmed().isEmpty()) return true;
    forms::MsgBox(QStringLiteral("Please complete the data before saving."), forms::vbInformation);
    return false;
  }
  void Save_Routine() override {
    // The refusal is thrown before anything is counted or written, so the records stay exactly as
    // they were.
    if (ui_.txtDescription->text().contains(u'!'))
      throw orv::AppError(orv::errRefused, QStringLiteral("Orvanta.database.sp_Update_Things"),
                          QStringLiteral("Not that one."));
    ++saves;
    Record r{codeBox()->text(), ui_.txtDescription->text(), ui_.chkActive->isChecked()};
    // The code box holds the text "NEW" for an entry being added; any other text is the code of
    // the record being edited.
    if (r.code == QStringLiteral("NEW")) {
      // The new code is the record count plus one: with the fixture's four records the first one
      // added gets "5", although codes 9 and 10 are already in use.
      r.code = QString::number(records.size() + 1);
      records << r;
      return;
    }
    // The edited record is replaced whole and in place, so its position in the list of records
    // does not change.
    for (Record& old : records)
      if (old.code == r.code) old = r;
  }
  QString SavedMessage() const override { return QStringLiteral("Things updated."); }
  QWidget* FirstField() const override { return ui_.txtDescription; }

 private:
  struct Controls {
    QLineEdit* txtDescription = nullptr;
    QLineEdit* txtCheck = nullptr;
    QCheckBox* chkActive = nullptr;
  } ui_;
};

// Member order matters: the prompts and their scope are set up before the form and window, and
// since members are destroyed in reverse, they are still there while the form is unloaded and
// destroyed.
struct SetupTabFormFixture {
  ScriptedPrompts prompts;
  ScriptedPrompts::Scope scope{prompts};
  frmSetupHost form;
  // The records go in while the window is being initialised, before it gets the form, so the list
  // is already filled when a test starts.
  test::SetupWindow window{withRecords(form)};
  ~SetupTabFormFixture() { form.Unload(); }
  static frmSetupHost& withRecords(frmSetupHost& f) {
    // Chosen to tell sort rules apart: "medical supplies" in lower case shows whether case is
    // ignored, and codes 2, 9 and 10 whether codes sort as texts or as numbers.
    f.records = {{"1", "Medicines"}, {"2", "medical supplies"}, {"9", "Utilities", false}, {"10", "Rentals"}};
    return f;
  }

  template <class W = QWidget>
  W* get(const char* name) {
    return test::find<W>(form.window(), QString::fromLatin1(name));
  }
  // The temporary string behind qPrintable lives until the end of the full expression, which
  // covers the lookup.
  QAbstractButton* option(int i) { return get<QPushButton>(qPrintable(QStringLiteral("cmdOption(%1)").arg(i))); }
  QAbstractButton* save() { return get<QPushButton>("cmdOpt(0)"); }
  QAbstractButton* cancel() { return get<QPushButton>("cmdOpt(1)"); }
  QTabWidget* tabs() { return window.tabs(); }
  QTreeWidget* list() { return get<QTreeWidget>("lvwList"); }
  QLineEdit* box(const char* name) { return get<QLineEdit>(name); }
  void clickTab(int index) { window.clickTab(index); }
  void clickHeader(int column) {
    // Mouse events for a header view have to go to its viewport. The point lies 5 pixels inside
    // the left edge of the wanted column.
    QHeaderView* h = list()->header();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(column) + 5, 5));
  }
  // The list as "description|code|picture", in the order shown.
  QStringList rows() {
    QStringList out;
    for (int i = 0; i < list()->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* item = list()->topLevelItem(i);
      out << item->text(0) + u'|' + item->text(1) + u'|' + SetupTabForm::pictureKey(item);
    }
    return out;
  }
  // Gives the code of the selected row, or an empty string when nothing is selected.
  QString selected() {
    const QList<QTreeWidgetItem*> s = list()->selectedItems();
    return s.isEmpty() ? QString() : s.first()->text(1);
  }
  // Opens the record of a code on the edit tab, as the user does.
  void open(const char* description) { window.open(QString::fromLatin1(description)); }
  // One digit for each option button in index order, 1 for enabled: "10000" means that only the
  // first can be pressed.
  QString states() {
    QString s;
    for (int i = 0; i < 5; ++i) s += option(i)->isEnabled() ? u'1' : u'0';
    return s;
  }
};

}  // namespace

// Qt Test runs each private slot as a test and takes the rows for discardQuestions from the slot
// of the same name ending in _data. Each test builds its own fixture, so no records or prompts
// carry over.
class TestSetupTabForm : public QObject {
  Q_OBJECT
 private slots:
  void buttonsFollowTheTab();
  void listSearchAndSort();
  void addAndSave();
  void discardQuestions_data();
  void discardQuestions();
  void refusalKeepsTheEntry();
  void leaveChecks();
  void addThenOpen();
};

// Close, Add, Delete, Print, Help: Close on the list, Add on the edit tab;
// Esc presses Close on the list and Cancel on the edit tab.
void TestSetupTabForm::buttonsFollowTheTab() {
  SetupTabFormFixture f;
  QCOMPARE(f.states(), QStringLiteral("10000"));
  f.clickTab(SetupTabForm::tabEdit);
  QCOMPARE(f.states(), QStringLiteral("01000"));
  QTest::keyClick(f.box("txtDescription"), Qt::Key_Escape);
  // The retrying macros keep the event loop running until the condition holds or time runs out, so
  // the effect of the key need not be immediate.
  QTRY_COMPARE(f.tabs()->currentIndex(), int(SetupTabForm::tabList));
  QVERIFY(f.form.IsLoaded());
  QCOMPARE(f.states(), QStringLiteral("10000"));
  QTest::keyClick(f.box("txtSearch"), Qt::Key_Escape);
  QTRY_VERIFY(!f.form.IsLoaded());
  ORV_VERIFY_PROMPTS(f.prompts);
}

void TestSetupTabForm::listSearchAndSort() {
  SetupTabFormFixture f;
  // Sorted by description as the window opens, without regard to case;
  // pictures by status.
  QCOMPARE(f.rows(), (QStringList{"medical supplies|2|active", "Medicines|1|active", "Rentals|10|active",
                                  "Utilities|9|inactive"}));
  QVERIFY(f.selected().isEmpty());
  test::typeInto(f.box("txtSearch"), QStringLiteral("MEDI"));
  // "medical supplies" and "Medicines" both begin with the text when case is ignored; the first in
  // list order wins, which is code 2.
  QCOMPARE(f.selected(), QStringLiteral("2"));
  test::typeInto(f.box("txtSearch"), QStringLiteral(" medic "));
  // The spaces around the text are ignored: "medic" still fits both rows and picks the upper one.
  QCOMPARE(f.selected(), QStringLiteral("2"));
  test::typeInto(f.box("txtSearch"), QStringLiteral("Medicines"));
  QCOMPARE(f.selected(), QStringLiteral("1"));
  test::typeInto(f.box("txtSearch"), QStringLiteral("xyz"));
  QCOMPARE(f.selected(), QStringLiteral("1"));  // no match: the selection stays

  // A header click sorts by its column and flips the direction; codes sort
  // as texts.
  f.clickHeader(1);
  // Descending as texts: "9", "2", "10", "1". Sorted as numbers, 10 would come first.
  QCOMPARE(f.rows().join(u' '), QStringLiteral("Utilities|9|inactive medical supplies|2|active Rentals|10|active "
                                               "Medicines|1|active"));
  f.clickHeader(1);
  QCOMPARE(f.rows().join(u' '), QStringLiteral("Medicines|1|active Rentals|10|active medical supplies|2|active "
                                               "Utilities|9|inactive"));
  ORV_VERIFY_PROMPTS(f.prompts);
}

void TestSetupTabForm::addAndSave() {
  SetupTabFormFixture f;
  f.open("Utilities");
  QCOMPARE(f.box("txtCode")->text(), QStringLiteral("9"));
  QCOMPARE(f.form.CodeTag(), QStringLiteral("EDIT"));
  QVERIFY(!f.get<QCheckBox>("chkActive")->isChecked());
  QVERIFY(!f.form.Changed());  // the window's own filling is no edit

  test::click(f.option(SetupTabForm::optAdd));
  QCOMPARE(f.form.CodeTag(), QStringLiteral("NEW"));
  QCOMPARE(f.box("txtCode")->text(), QStringLiteral("NEW"));
  QVERIFY(!f.box("txtCode")->isEnabled());
  QVERIFY(f.box("txtDescription")->text().isEmpty());
  QVERIFY(f.get<QCheckBox>("chkActive")->isChecked());
  QVERIFY(f.form.Adding());
  QVERIFY(!f.option(SetupTabForm::optAdd)->isEnabled());
  // Add puts the focus in the control that FirstField returns.
  QCOMPARE(QApplication::focusWidget(), f.box("txtDescription"));

  QTest::keyClicks(f.box("txtDescription"), QStringLiteral("Dietary"));
  f.prompts.answer(forms::vbOK);
  test::click(f.save());
  QCOMPARE(f.prompts.last().text, QStringLiteral("Things updated."));
  QCOMPARE(f.prompts.last().icon(), int(forms::vbInformation));
  QCOMPARE(f.form.records.last().description, QStringLiteral("Dietary"));
  QCOMPARE(f.tabs()->currentIndex(), int(SetupTabForm::tabList));
  // Code 5 comes from the four starting records plus one.
  QVERIFY(f.rows().contains(QStringLiteral("Dietary|5|active")));
  QVERIFY(!f.form.Adding());
  // The edit tab holds a blank new entry for the next record.
  f.clickTab(SetupTabForm::tabEdit);
  QCOMPARE(f.box("txtCode")->text(), QStringLiteral("NEW"));
  QVERIFY(f.box("txtDescription")->text().isEmpty());

  // Editing a loaded record replaces it; blank text is refused first.
  f.clickTab(SetupTabForm::tabList);
  f.open("Rentals");
  test::typeInto(f.box("txtDescription"), QStringLiteral("  "));
  f.prompts.answer(forms::vbOK);
  test::click(f.save());
  QCOMPARE(f.prompts.last().text, QStringLiteral("Please complete the data before saving."));
  test::typeInto(f.box("txtDescription"), QStringLiteral("Rent"));
  f.prompts.answer(forms::vbOK);
  test::click(f.save());
  // Index 3 is still the record with code 10. The size of 5 is the four starting records plus
  // "Dietary", which shows that the edit added none.
  QCOMPARE(f.form.records[3].description, QStringLiteral("Rent"));
  QCOMPARE(f.form.records.size(), 5);
  ORV_VERIFY_PROMPTS(f.prompts);
}

// Every edit sets the changed flag; Add then asks its question, Cancel and
// leaving the edit tab ask Cancel's; No keeps the entry as typed.
void TestSetupTabForm::discardQuestions_data() {
  QTest::addColumn<QString>("edit");
  QTest::addColumn<QString>("leave");
  QTest::addColumn<int>("answer");
  // Two kinds of edit, three ways to leave and two answers give 12 rows, named like "type, add,
  // No".
  for (const char* edit : {"type", "tick"})
    for (const char* leave : {"add", "cancel", "tab"})
      for (int answer : {int(forms::vbNo), int(forms::vbYes)})
        QTest::addRow("%s, %s, %s", edit, leave, answer == forms::vbYes ? "Yes" : "No")
            << QString::fromLatin1(edit) << QString::fromLatin1(leave) << answer;
}

void TestSetupTabForm::discardQuestions() {
  QFETCH(QString, edit);
  QFETCH(QString, leave);
  QFETCH(int, answer);
  SetupTabFormFixture f;
  f.open("Medicines");
  if (edit == QLatin1String("type")) QTest::keyClicks(f.box("txtDescription"), QStringLiteral(" X"));
  else {
    auto* box = f.get<QCheckBox>("chkActive");
    // A check box reacts to clicks on its indicator and label, not on its whole width, so the
    // click goes near the left edge instead of the centre.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
  }
  // Taken after the edit, so that the No case can compare the box with the unsaved text; for a
  // tick it is simply the loaded description.
  const QString typed = f.box("txtDescription")->text();
  QVERIFY(f.form.Changed());

  f.prompts.answer(answer);
  if (leave == QLatin1String("add")) test::click(f.option(SetupTabForm::optAdd));
  else if (leave == QLatin1String("cancel")) test::click(f.cancel());
  else f.clickTab(SetupTabForm::tabList);

  const forms::PromptRecord& q = f.prompts.last();
  QCOMPARE(q.text, leave == QLatin1String("add") ? QStringLiteral("Changes to the previuos record will not be saved!")
                                                 : QStringLiteral("Changes will be ignored! Do you wish to Cancel?"));
  QCOMPARE(q.title, QStringLiteral("Warning"));
  // With Yes and No shown, the second button is No, so the default choice keeps the entry.
  QCOMPARE(q.style, int(forms::vbYesNo | forms::vbExclamation | forms::vbDefaultButton2));
  if (answer == forms::vbNo) {
    QCOMPARE(f.tabs()->currentIndex(), int(SetupTabForm::tabEdit));
    QCOMPARE(f.box("txtDescription")->text(), typed);
    QCOMPARE(f.form.CodeTag(), QStringLiteral("EDIT"));
  } else if (leave == QLatin1String("add")) {
    QCOMPARE(f.form.CodeTag(), QStringLiteral("NEW"));
    QVERIFY(f.box("txtDescription")->text().isEmpty());
  } else {
    QCOMPARE(f.tabs()->currentIndex(), int(SetupTabForm::tabList));
  }
  // Neither answer may save anything: the count stays 0 and the stored description is unchanged in
  // all rows.
  QCOMPARE(f.form.saves, 0);
  QCOMPARE(f.form.records[0].description, QStringLiteral("Medicines"));
  ORV_VERIFY_PROMPTS(f.prompts);
}

void TestSetupTabForm::refusalKeepsTheEntry() {
  SetupTabFormFixture f;
  f.open("Medicines");
  test::typeInto(f.box("txtDescription"), QStringLiteral("Medicines!"));
  f.prompts.answer(forms::vbOK);
  test::click(f.save());
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Not that one.")});
  QCOMPARE(f.prompts.last().icon(), int(forms::vbExclamation));
  QCOMPARE(f.tabs()->currentIndex(), int(SetupTabForm::tabEdit));
  QCOMPARE(f.box("txtDescription")->text(), QStringLiteral("Medicines!"));
  // The changed flag survives the refusal, so the entry still counts as unsaved.
  QVERIFY(f.form.Changed());
  QCOMPARE(f.form.records[0].description, QStringLiteral("Medicines"));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// Close, Cancel and Help leave without the leave check of the box; Save and
// Add check it first.
void TestSetupTabForm::leaveChecks() {
  SetupTabFormFixture f;
  f.open("Medicines");
  // Enter in the description moves on to the next box.
  f.box("txtDescription")->setFocus();
  test::pressEnter(f.box("txtDescription"));
  QTRY_COMPARE(QApplication::focusWidget(), f.box("txtCheck"));
  QTest::keyClicks(f.box("txtCheck"), QStringLiteral("bad"));
  f.prompts.answer(forms::vbOK);
  test::click(f.save());
  // A single message shows that Save went no further than the leave check.
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Bad text.")});
  QCOMPARE(QApplication::focusWidget(), f.box("txtCheck"));
  QCOMPARE(f.form.saves, 0);
  f.prompts.answer(forms::vbYes);  // Cancel's question: the entry was changed
  test::click(f.cancel());
  // Two messages are "Bad text." from the save and Cancel's question; a leave check on Cancel
  // would have added a third, as the box still holds "bad".
  QCOMPARE(f.prompts.messages().size(), 2);
  QCOMPARE(f.tabs()->currentIndex(), int(SetupTabForm::tabList));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// Add leaves the box being left unchecked (its entry is dropped anyway); a
// record opened from the list after Add is edited, not added.
void TestSetupTabForm::addThenOpen() {
  SetupTabFormFixture f;
  f.open("Medicines");
  f.box("txtCheck")->setFocus();
  QTest::keyClicks(f.box("txtCheck"), QStringLiteral("bad"));
  f.prompts.answer(forms::vbYes);
  test::click(f.option(SetupTabForm::optAdd));
  // The question is the only message: "Bad text." did not appear although the box held "bad" and
  // had the focus.
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Changes to the previuos record will not be saved!")});
  QCOMPARE(f.form.CodeTag(), QStringLiteral("NEW"));
  QVERIFY(f.form.Adding());
  f.clickTab(SetupTabForm::tabList);
  f.open("Rentals");
  QCOMPARE(f.form.CodeTag(), QStringLiteral("EDIT"));
  QVERIFY(!f.form.Adding());
  ORV_VERIFY_PROMPTS(f.prompts);
}

ORV_TEST_CLASS(TestSetupTabForm)
#include "tst_setupTabForm.moc"
