#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "platform/db/Recordset.h"
#include "ui/SetupTabForm.h"

class QGroupBox;
class QRadioButton;

namespace orv::ui {

// The link set-up window: the records of one kind that another system keeps
// (inventory locations, item classifications, suppliers, fixed-asset
// categories and departments, doctors), each with what this system links it
// to (accounts, a cost center, a payee), and an edit tab on which the links
// of one record are changed and saved, one record a save.
//
// On the set-up window base, with these rules of its own:
// - the list: the first column is the one the search box matches; emptying
//   the search box selects the first row; a click on a column header sorts
//   by it, ascending on the first click (descending where the design has
//   the first click reverse the opening sort) and then the other way round
//   on every click, whichever column; optSort_Click(0) sorts by the second
//   column, any other index by the first, ascending (the window starts so
//   with index 1); Enter in the list opens the edit tab; a row may carry a
//   display-only check box, be drawn ghosted or bold, or show the
//   "inactive" picture;
// - the edit tab: the selected row fills the code, the name and the link
//   fields, and each link's title is looked up; a code that is no longer on
//   file keeps its field, with an empty title, and is sent back as it was
//   unless the user changes it; Esc does nothing there and "&Close" is
//   disabled;
// - a link field looks its code up when the user leaves it after changing
//   it: an account ("ACCT", every class; its "..." opens the account pick
//   list), a cost center ("CSTCTR"; its "..." looks up the field's text) or
//   a payee ("VEND", every class; its "..." only takes the focus, which
//   looks up the field being left); a code the look-up does not take keeps
//   the focus with the look-up's own message; a field the user empties
//   drops its title at once;
// - Add (windows that have it): the code is typed, in capitals, and checked
//   when the user leaves it (NewCodeLeft: by default, a code the window
//   already holds is refused with "'<code>' already exists. Please select
//   another code.");
// - Save refuses an empty code ("Please select a record from the list
//   first.", or after Add "Please enter the code."), then makes the window's
//   one save call with the link's change counter (0 when the record had no
//   link row or is new), shows the window's message, fills the list again
//   and puts the first ten characters of the record's name in the search
//   box (or, where the design says so, what the search box held);
// - the user's edits, never the window's own filling, count as changes:
//   Cancel, Add and leaving the edit tab ask before dropping them.
class LinkSetupForm : public SetupTabForm {
 public:
  enum class LinkKind { Account, CostCenter, Payee };

  struct LinkDesign {
    Design setup;                // caption, heading, tab and label texts, columns, "&Print"/"&Delete"
    int codeColumn = 0;          // the list column holding the record's code
    int descriptionColumn = 1;   // the list column holding its name
    QString descriptionLabel = QStringLiteral("Description");
    QString savedMessage = QStringLiteral("Code updated.");
    bool hasAdd = false;
    bool sortOptions = false;    // the frame "Sorting": optSort(0) "Code", optSort(1) "Desc" (chosen)
    bool clearsAfterSave = false;  // a save empties the code, the name and the first link field
    // After a save the search box holds what it held before (else the first
    // ten characters of the saved record's name).
    bool keepsSearchAfterSave = false;
    // The first header click reverses the order the list opened in (else
    // it sorts ascending): one direction for the list, every click flips it.
    bool headerReversesOpeningSort = false;
  };

  // One record of the list: its column texts (texts beyond the design's
  // columns are kept with the row, unlisted, for LinkLoaded), the change
  // counter of its link row (0 when it has none) and its marks.
  struct LinkRow {
    QStringList texts;
    qint64 rowVersion = 0;
    std::optional<bool> checked;  // a display-only check box, ticked or not
    bool ghosted = false;         // drawn dimmed
    bool bold = false;
    bool inactive = false;        // the "inactive" picture
  };

  // A link field of the edit tab: its code box, "..." button and title box.
  struct LinkField {
    LinkKind kind = LinkKind::Account;
    QWidget* row = nullptr;  // the three together, a row of the frame "File"
    QLineEdit* code = nullptr;
    QPushButton* browse = nullptr;
    QLineEdit* title = nullptr;
    int column = -1;    // the list column filling it, -1 for none
    QString accepted;   // the code as filled or last accepted
  };

  LinkSetupForm(QString name, LinkDesign design);

  // Sorts the list: index 0 by its second column, any other by its first,
  // ascending.
  void optSort_Click(int index);

  // The marks of a list row (for tests).
  static bool isGhosted(const QTreeWidgetItem* item);
  static bool isBold(const QTreeWidgetItem* item);

 protected:
  // --- what each window supplies
  // Adds the window's link fields (addLinkField) and boxes below the name.
  virtual void buildLinkControls(QWidget* window, QFormLayout* rows) = 0;
  virtual QList<LinkRow> LinkRows() = 0;
  // The save: one call sending the fields and the change counter
  // (rowVersion); answers the link row's counter after it.
  virtual qint64 SaveLink(qint64 rowVersion) = 0;
  // The fields were filled from a list row; the window fills its own.
  virtual void LinkLoaded(const QStringList& texts) { (void)texts; }
  // Add empties the window's own boxes.
  virtual void ClearLinkExtras() {}
  // Save's checks beyond the code; false stops the save.
  virtual bool CheckLink() { return true; }
  // The focus leaves the code box while adding (a code was typed).
  virtual void NewCodeLeft(bool& cancel);
  // Whether the window already holds a record of the code (Add's check).
  virtual bool CodeExists(const QString& code) {
    (void)code;
    return false;
  }
  // The title of a linked code, "" when none is on file.
  virtual QString LinkTitle(LinkKind kind, const QString& code);
  // "&Print" where the design enables it (by default it does nothing).
  virtual void Print_Routine() {}

  // --- what the pattern offers the window
  // A link field row in the frame "File": label, code box, "..." button and
  // title box, named as the window's design names them.
  LinkField& addLinkField(QWidget* window, QFormLayout* rows, LinkKind kind, const QString& label,
                          const char* codeName, const char* buttonName, const char* titleName, int column);
  QList<LinkField*> linkFields();
  QLineEdit* descriptionBox() const { return description_; }
  // Puts a code and its title in a field as the window's own filling.
  void setLink(LinkField& field, const QString& code, const QString& title);
  // The code a field holds, without blanks at either end.
  static QString linkCode(const LinkField& field);
  // The rows of a recordset: the named fields as column texts, the counter
  // from RowVersion, the marks set by `marks`.
  static QList<LinkRow> ReadLinkRows(db::Recordset rs, const QStringList& fields,
                                     const std::function<void(const db::Recordset&, LinkRow&)>& marks = {});
  const LinkDesign& linkDesign() const { return link_; }
  // The change counter the fields were loaded with (a window that reads the
  // link itself sets it).
  void setLoadedVersion(qint64 version) { loadedVersion_ = version; }
  // The row chosen in the list, nullptr when none is.
  QTreeWidgetItem* selectedRow() const;
  // The change counter a list row was filled with (0: no link row).
  static qint64 rowVersionOf(const QTreeWidgetItem* item);

  void Form_Load() override;
  void TabShown(int index) override;
  void AfterSave() override;
  void lvwList_ColumnClick(int column) override;
  QString SavedMessage() const override { return link_.savedMessage; }
  QWidget* FirstField() const override;

 private:
  void buildEditControls(QWidget* window, QFormLayout* rows) final;
  void buildSideControls(QWidget* window, QVBoxLayout* side) final;
  QList<ListRow> ListRows() final;
  void ListRowAdded(QTreeWidgetItem* item, int index) final;
  bool LoadFile(const QString& code) final;
  void ClearFields() final;
  bool CheckFields() final;
  void Save_Routine() final;
  void LockCodeBox(bool lock) override;

  void linkValidate(LinkField& field, bool& cancel);
  void linkBrowse(LinkField& field);
  void txtCode_Validate(bool& cancel);

  LinkDesign link_;
  QLineEdit* description_ = nullptr;
  QGroupBox* fraSorting_ = nullptr;
  QRadioButton* optSort_[2] = {};
  QList<std::shared_ptr<LinkField>> fields_;
  QList<LinkRow> rows_;
  qint64 loadedVersion_ = 0;
  QString keptSearch_;
  bool headerDescending_ = true;  // the next header click flips it
};

}  // namespace orv::ui
