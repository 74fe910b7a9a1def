#pragma once
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <optional>

#include "database/LoadedRecord.h"
#include "platform/forms/Form.h"

class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

namespace orv::forms {
class FocusValidation;
}

namespace orv::ui {

// The set-up window of a small master file (payable types, payment terms,
// tax codes, periods, fiscal years, cost centers): a "List" tab with a
// search box and a list of the file's records, an edit tab with the record's
// boxes in a frame (the design's caption, "File" unless it says otherwise)
// and "&Save"/"&Cancel" (cmdOpt), and beside the tabs the column of buttons
// cmdOption: "&Close" (0), "&Add" (1), "&Delete" (2), "&Print" (3),
// "&Help" (4), enabled by the tab in front.
//
// The flows every such window shares live here:
// - the list: filled from ListRows(), each row with an "active" or
//   "inactive" picture when the file has a status; a click on a column header
//   sorts by that column and flips the direction; typing in the search box
//   selects the first row whose text begins with it (an empty text leaves
//   the selection, or selects the first row where the design says so);
//   Down in the search box moves on;
// - opening the edit tab loads the selected row (LoadFile) and clears the
//   changed flag; a record so opened is edited, also after Add; leaving
//   it with unsaved changes asks "Changes will be ignored! Do you wish to
//   Cancel?", and No keeps the entry;
// - Add asks "Changes to the previuos record will not be saved!" when the
//   entry was changed, then clears every field (ClearFields) and starts a new
//   record: the code box's tag becomes "NEW" and the box shows the design's
//   new-code text ("NEW", the database giving the code) or is opened for the
//   user to type the code;
// - Save runs CheckFields and Save_Routine; a refusal of the stored procedure
//   is shown as a message and leaves the entry as it is; after a save of a
//   new record a further blank one is prepared, the list is filled again and
//   shown;
// - Cancel drops the entry (every box emptied, no record loaded or being
//   added, as when the window opened), fills the list again and shows it;
// - Enter in a box given to forms::EnterMovesOn moves to the next field; Esc
//   presses "&Close" on the list and "&Cancel" on the edit tab (or nothing
//   there, where the design says so); "&Close", "&Add",
//   "&Cancel" and "&Help" run no leave checks of the box being left.
// Edits of the boxes registered with watchEdits set the changed flag; the
// window's own filling of them does not.
class SetupTabForm : public forms::Form {
 public:
  enum Option { optClose = 0, optAdd = 1, optDelete = 2, optPrint = 3, optHelp = 4 };
  enum Tab { tabList = 0, tabEdit = 1 };

  struct Column {
    QString header;
    int twips = 0;  // 0: the list's default width
  };

  struct Design {
    QString caption;                           // the window's title
    QString heading;                           // the heading label
    QString editTab = QStringLiteral("Edit");  // the edit tab's caption
    QString frameCaption = QStringLiteral("File");  // the edit tab's frame of boxes
    QString searchLabel = QStringLiteral("Search");
    QString codeLabel = QStringLiteral("Code");
    QList<Column> columns;
    // The code box's text for a new record whose code the database gives;
    // empty when the user types the code (the box then opens after Add).
    QString newCodeText = QStringLiteral("NEW");
    bool legend = true;               // the "LEGEND" of the two pictures
    bool hasDelete = true;            // "&Delete" deletes at all
    bool deleteGreyed = false;        // without one, "&Delete" shown greyed (else hidden)
    bool deleteOnList = false;        // "&Delete" enabled while the list is shown
    bool printEnabled = false;        // "&Print" enabled: the window gives it its report
                                      // ("&Help" has no action and stays greyed)
    int initialSortColumn = -1;       // sorted ascending by it when the window opens
    int questionIcon = 48;            // the icon of the two discard questions (vbExclamation)
    bool escapeCancelsEdit = true;    // Esc on the edit tab presses "&Cancel" (else it does nothing)
    bool emptySearchSelectsFirst = false;  // emptying the search box selects the list's first row
    QString listName = QStringLiteral("lvwList");  // the list's control name
  };

  // One row of the list: its column texts, the record's code, and whether it
  // is active (no picture when the file has no status).
  struct ListRow {
    QStringList texts;
    QString code;
    std::optional<bool> active;
    // Other texts of the record the search box finds it by (a description
    // the list does not show).
    QStringList searched = {};
  };

  SetupTabForm(QString name, Design design);

  // Whether the entry shown is a new record: set by Add, cleared by Save,
  // Cancel and by opening a record from the list.
  bool Adding() const { return adding_; }
  bool Changed() const { return changed_; }
  // "EDIT" for a record loaded from the list, "NEW" for one being added.
  QString CodeTag() const { return codeTag_; }
  // The picture key of a list row ("active" / "inactive"), for tests.
  static QString pictureKey(const QTreeWidgetItem* item);
  // The set-up windows shown so far in this run, by name, each with what its
  // save compares: "places", "row version", or "" for nothing. The tests
  // find every set-up window here.
  static const QMap<QString, QString>& windowsShown();

 protected:
  // --- what each window supplies
  // Adds the window's boxes to the edit tab's frame, below the code box.
  virtual void buildEditControls(QWidget* window, QFormLayout* rows) = 0;
  virtual QList<ListRow> ListRows() = 0;
  // Loads the record of the code into the boxes; false when there is none
  // (the boxes then keep what they held).
  virtual bool LoadFile(const QString& code) = 0;
  // What a save of the window compares with what it loaded. Every window
  // names it (there is no default of nothing): the places where the record
  // of a code is stored, with the columns the window writes, read when the
  // record is opened (before LoadFile) and compared by the save (SaveLoaded,
  // or the window's service given SentRecord()); or the record's change
  // counter, read by LoadFile (setRowVersion) and compared by the window's
  // procedure given SentRowVersion(). A window that names neither has
  // nothing loaded, and its save is refused where unloaded saves are.
  struct Compared {
    Compared(std::initializer_list<database::RecordPlace> p) : places(p) {}
    static Compared byRowVersion() {
      Compared c{};
      c.rowVersion = true;
      return c;
    }
    QList<database::RecordPlace> places;
    bool rowVersion = false;
  };
  virtual Compared RecordOf(const QString& code) const = 0;
  // Empties every field for a new record (and sets the defaults of one).
  virtual void ClearFields() = 0;
  // Save's checks and questions; false stops the save.
  virtual bool CheckFields() = 0;
  // The save itself: one stored-procedure call.
  virtual void Save_Routine() = 0;
  // The message shown after a save; empty: none.
  virtual QString SavedMessage() const = 0;
  // The field that takes the focus after Add.
  virtual QWidget* FirstField() const = 0;
  // "&Delete" (only when the design enables it).
  virtual void Delete_Routine() {}
  // Locks or opens the code box of a window whose user types the code
  // (read-only by default).
  virtual void LockCodeBox(bool lock);
  // A tab came to the front, after what the base does for it (a tab added
  // by the window has index 2 on).
  virtual void TabShown(int index) { (void)index; }
  // Adds the window's own controls to the button column, below the buttons.
  virtual void buildSideControls(QWidget* window, QVBoxLayout* side) {
    (void)window;
    (void)side;
  }
  // A list row was made from the index-th row ListRows() gave, before the
  // list is sorted.
  virtual void ListRowAdded(QTreeWidgetItem* item, int index) {
    (void)item;
    (void)index;
  }
  // A click on a column header: sorts by that column and flips the
  // direction, one direction for all columns.
  virtual void lvwList_ColumnClick(int column);
  // After a save: a further new record is prepared when adding, then the
  // list is filled again and shown and the adding flag cleared.
  virtual void AfterSave();

  // --- what the base offers the window
  void Form_Load() override;
  QLineEdit* codeBox() const { return base_.txtCode; }
  QTreeWidget* list() const { return base_.lvwList; }
  QTabWidget* tabs() const { return base_.tabAcct; }
  QPushButton* optionButton(Option o) const { return base_.cmdOption[o]; }
  QVBoxLayout* sideColumn() const { return base_.side; }
  forms::FocusValidation* validation() const { return base_.validation; }
  const Design& design() const { return design_; }
  // Runs a handler ("<control>_GotFocus") each time the control takes the focus.
  void onGotFocus(QWidget* control, std::function<void()> handler);
  // User edits of the control (a text box, a check box) set the changed flag.
  void watchEdits(QWidget* control);
  // While a Filling lives, changes of watched controls are the window's own.
  class Filling {
   public:
    explicit Filling(SetupTabForm& f) : f_(f) { ++f_.filling_; }
    ~Filling() { --f_.filling_; }
    Filling(const Filling&) = delete;
    Filling& operator=(const Filling&) = delete;

   private:
    SetupTabForm& f_;
  };
  void setChanged(bool on) { changed_ = on; }
  void setAdding(bool on) { adding_ = on; }
  // The change counter of the record loaded (its RowVersion): a save gives
  // it back so that a record another user saved meanwhile is refused. After
  // a save of a loaded record it counts that save too.
  void setRowVersion(std::optional<qint64> v) { rowVersion_ = v; }
  // What a save sends: the loaded record's counter, Null for a new record.
  QVariant SentRowVersion() const;
  // The record as opened from the list (none for a new one): a save gives it
  // to its service, which refuses "This record was changed by another user.
  // Cancel to see the changes." when another user saved it since.
  const database::LoadedRecord& SentRecord() const;
  // The save's write in one transaction that first compares SentRecord()
  // with what is stored; a record deleted meanwhile is left to the write,
  // whose procedure refuses it.
  void SaveLoaded(const char* procedure, const std::function<void()>& write);
  // The code of the row selected in the list, empty when none is.
  QString SelectedCode() const;
  // Fills the list again, keeping its sort; no row is selected.
  void UpdateList();
  // Sorts the list by a column, and keeps that sort when it is filled again.
  void SortList(int column, bool descending);
  QLineEdit* searchBox() const { return base_.txtSearch; }
  // Brings a tab to the front, running what changing to it runs.
  void showTab(int index);
  // The Add steps, without the question (Save prepares the next new record).
  void PrepareNew();

 private:
  void buildControls(QWidget* window) final;
  void cmdOption_Click(Option o);
  void cmdAdd_Click();
  void cmdSave_Click();
  void cmdCancel_Click();
  void tabAcct_Click(int index);
  void txtSearch_Change();
  void setOptionStates(bool editTab);
  bool confirmDiscard(const QString& question);

  struct Controls {
    QLabel* lblHeading = nullptr;
    QTabWidget* tabAcct = nullptr;
    QLineEdit* txtSearch = nullptr;
    QTreeWidget* lvwList = nullptr;
    QGroupBox* fraFrame4 = nullptr;
    QLineEdit* txtCode = nullptr;
    QPushButton* cmdOpt[2] = {};
    QPushButton* cmdOption[5] = {};
    QVBoxLayout* side = nullptr;
    forms::FocusValidation* validation = nullptr;
  };
  class Keys;

  Design design_;
  Controls base_;
  QString codeTag_;
  bool adding_ = false;
  bool changed_ = false;
  int filling_ = 0;
  int shownTab_ = tabList;
  bool switching_ = false;
  int sortColumn_ = -1;
  bool descending_ = false;
  int clickedColumn_ = 0;
  std::optional<qint64> rowVersion_;
  database::LoadedRecord loaded_;
};

}  // namespace orv::ui
