#pragma once
// "Payroll Codes" (Payroll Link Maintenance): three tabs that keep the
// payroll system's links: "Payroll Codes" (each code's account and
// department rule, edited in "Link Details" and saved when marked),
// "Department Codes" (each payroll department's cost center) and "Payable
// Names". Each tab's Save writes only what changed there; leaving a tab or
// changing its search with unsaved edits asks first.
#include <QHash>
#include <QList>
#include <QMap>

#include "hospital/links/PayrollLinks.h"
#include "platform/forms/Form.h"

class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace orv::ui {
class ctlGrid;
}

namespace orv::hospital {

class frmBuildPayroll : public forms::Form {
 public:
  enum Tab { tabCodes = 0, tabDepartments = 1, tabPayables = 2 };

  frmBuildPayroll() : Form(QStringLiteral("frmBuildPayroll")) {}

  // Selects "Payable Names": now when the window is open, else when it
  // next opens. Shows nothing.
  void Show_PayableName_Tab();
  // Whether a code list row is marked as edited since the last save.
  static bool IsMarked(const QTreeWidgetItem* item);

 protected:
  void buildControls(QWidget* w) override;
  void Form_Load() override;

 private:
  void FillGrdPP();
  // Sorts the code list by the header last clicked, in its direction.
  void sortCodes();
  // A fill that finds no rows shows the rows as last filled (edits dropped),
  // except after a save (emptied: the grid then shows one empty row).
  void FillGrdPD(bool emptied = false);
  void FillGrdPN(bool emptied = false);
  void InitgrdPDCode();
  void InitgrdPNCode();
  void tabAcct_Click(int index);
  void searchChanged(int tab);
  void DisplayEntry(QTreeWidgetItem* item);
  void grdPPcode_ColumnClick(int column);
  void txtPsearch_Change();
  void cmdPsave_Click();
  void cmdSavePD_Click();
  void cmdPN_Click();
  void grdPDcode_ValidateEntry(bool& cancel);
  void cmdDelPD_Click();
  void cmdOption_3_Click();
  void setOptionStates();
  bool tabChanged(int tab) const;
  bool confirmDiscard();
  QList<PayableName> payableRows() const;
  QList<DepartmentLink> departmentChanges() const;

  struct Controls {
    QTabWidget* tabAcct = nullptr;
    QTreeWidget* grdPPcode = nullptr;
    QPushButton* cmdPsave = nullptr;
    QPushButton* cmdRemRowCode = nullptr;
    QLineEdit* txtPsearch = nullptr;
    ui::ctlGrid* grdPDcode = nullptr;
    QPushButton* cmdSavePD = nullptr;
    QPushButton* cmdDelPD = nullptr;
    QLineEdit* txtDsearch = nullptr;
    ui::ctlGrid* grdPNcode = nullptr;
    QPushButton* cmdPN = nullptr;
    QPushButton* cmdDelPN = nullptr;
    QLineEdit* txtNsearch = nullptr;
    QPushButton* cmdOption[5] = {};  // &Close, &Add, &Delete, &Print, &Help
  } ui_;
  int shownTab_ = tabCodes;
  int nextTab_ = tabCodes;
  int sortColumn_ = 0;
  int sortOrder_ = 0;  // 0 ascending, 1 descending: every header click flips it
  bool sorted_ = false;  // a header was clicked: the list keeps that order when filled again
  QString searchKept_[3];  // each search text as last filled
  QList<PayableName> payablesLoaded_;
  QMap<QString, QString> departmentsLoaded_;  // pdCode -> cost center as filled
  // The links and names as each grid was filled: a save compares them.
  database::LoadedRecords codesStored_, departmentsStored_, payablesStored_;
  QHash<QString, database::LoadedRecord> savedLinks_;  // by code: the links saved since the grid was filled
  database::LoadedRecord loadedLink(const QString& code) const;
  QList<QStringList> departmentRows_;         // the rows as filled: code, name, cost center, its name
  bool switching_ = false;
};

}  // namespace orv::hospital
