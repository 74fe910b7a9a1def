#pragma once
// What the revenue code and item link windows share: the list of codes or
// items with its pictures ("open", "close", "inactive", "question"), the
// tabs "Accounts" (in-patient, out-patient and cash accounts and the
// department, each with its "..." and title) and "Readers Fee" (the
// percentage and the fixed amount), their checks when the focus leaves a
// box, and the open edit.
#include <QHash>
#include <QIcon>
#include <QString>
#include <QStringList>

#include "database/LoadedRecord.h"
#include "platform/forms/Form.h"
#include "platform/runtime/Currency.h"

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

namespace orv::hospital {

// The pictures of the revenue lists, by key.
QIcon revenuePicture(const QString& key);
void setRevenuePicture(QTreeWidgetItem* item, const QString& key);
// The key of a row's picture (for tests too).
QString revenuePictureKey(const QTreeWidgetItem* item);
// The list's text of a readers'-fee share: the percentage as a plain number,
// the fixed amount in the number format with grouping and two decimals;
// empty for none.
QString revenuePercentText(const QVariant& stored);
QString revenueFixedText(const QVariant& stored);
// A list with a header, one row per code or item, sorted ascending by one
// column (a header click chooses it; a second click changes nothing).
QTreeWidget* newRevenueList(QWidget* parent, const char* name, const QStringList& headers, const QList<int>& twips);

// The title line of the codes windows: the picture and "Revenue Codes".
void addRevenueTitle(QWidget* w, QVBoxLayout* layout);
// A title box beside a code box: read-only, on the tooltip colour.
void showsTitle(QLineEdit* box);

// The client edition's income account box: an empty box passes; any other
// text is looked up (the look-up's pick list or message), the box and its
// title taking the account found. False when the look-up took none.
bool checkIncomeAccount(QLineEdit* code, QLineEdit* title);

class RevenueLinkForm : public forms::Form {
 public:
  explicit RevenueLinkForm(QString name) : Form(std::move(name)) {}

 protected:
  enum Box { boxInpatient = 0, boxOutpatient = 1, boxCash = 2, boxDept = 3 };

  // The list, the two tabs and the six boxes, below `layout`.
  void buildLinkControls(QWidget* w, QVBoxLayout* layout, const char* listName, const QStringList& headers,
                         const QList<int>& twips);
  // The texts a box accepts without a look-up (none: "").
  virtual QString Placeholder(Box box) const = 0;
  // The refusal of a text a box does not take ("" when it takes it).
  virtual QString Refused(Box box, const QString& text) const {
    (void)box;
    (void)text;
    return {};
  }

  // Edit Entry: the boxes take a row's texts, the titles are looked up.
  void fillBoxes(const QString& caption, const QStringList& codes, const QString& percent, const QString& fixed,
                 bool clearTitlesNotFound);
  // Empties the four boxes and their titles (and the shares).
  void clearBoxes(bool shares);
  // The share boxes' check at Save: false (after the message) when one
  // holds what its leave check refuses.
  bool sharesValid();
  // A revenue link of the boxes.
  QString boxText(Box box) const;
  Currency percentValue() const;
  Currency fixedValue() const;
  // The list row whose code (column 0) is the text; nullptr when none.
  QTreeWidgetItem* rowOf(const QString& code) const;

  struct LinkControls {
    QTreeWidget* list = nullptr;
    QTabWidget* tabOptions = nullptr;
    QGroupBox* fraOptions = nullptr;
    QGroupBox* fraOptions2 = nullptr;
    QLineEdit* code[4] = {};
    QPushButton* browse[4] = {};
    QLineEdit* title[4] = {};
    QLineEdit* txtRFAmountPercent = nullptr;
    QLineEdit* txtRFAmountFixed = nullptr;
    forms::FocusValidation* validation = nullptr;
    int sortColumn = 1;
  };
  LinkControls link_;

  // The link rows as the list was filled (read before it), and those this
  // window saved since: a save is given its row's and refused when another
  // user saved the row meanwhile.
  void readStoredLinks();
  database::LoadedRecord loadedLink(const QString& code, const QString& item) const;
  void noteSavedLink(const QString& code, const QString& item, const database::LoadedRecord& saved);

 private:
  void boxValidate(Box box, bool& cancel);
  void browseClick(Box box);
  void percentValidate(bool& cancel);
  void fixedValidate(bool& cancel);
  database::LoadedRecords storedLinks_;
  QHash<QString, database::LoadedRecord> savedLinks_;
};

}  // namespace orv::hospital
