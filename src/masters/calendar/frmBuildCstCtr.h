#pragma once
#include <QString>

#include "ui/SetupTabForm.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace orv::ui {
class ctlGrid;
}

namespace orv::masters {

// "Cost Centers": the cost centers with their codes and names, each one's
// share of six utilities' expense, and the payees tagged as the company
// that bills a utility. Shown modally from the main window.
class frmBuildCstCtr : public ui::SetupTabForm {
 public:
  frmBuildCstCtr();

 protected:
  void buildEditControls(QWidget* window, QFormLayout* rows) override;
  void Form_Load() override;
  void Form_QueryUnload(bool& cancel) override;
  QList<ListRow> ListRows() override;
  Compared RecordOf(const QString& code) const override;
  bool LoadFile(const QString& code) override;
  void ClearFields() override;
  bool CheckFields() override;
  void Save_Routine() override;
  QString SavedMessage() const override { return QStringLiteral("Code updated."); }
  QWidget* FirstField() const override;
  void Delete_Routine() override;
  void TabShown(int index) override;

 private:
  void buildRateTabs();
  void txtCode_Validate(bool& cancel);
  void CancelTab();
  void init_grid();
  void refresh_Rate();
  void grd_ValidateEntry(bool& cancel);
  void cmdSaveRates_Click();
  void Refresh_grdRated();
  void cmdCompany_Click();
  void cmdSaveCompanyRated_Click();
  void DeleteCostCenter();
  void Untag();
  void Print();

  QString utility_ = QStringLiteral("0");
  database::LoadedRecord rates_;  // the rates grid as filled; its save compares
  database::LoadedRecord picked_;    // the tag of the company picked on the company tab
  database::LoadedRecords tagged_;   // the payees' tags as the company tab's grid was filled

  struct Controls {
    QLineEdit* txtDescription = nullptr;
    ui::ctlGrid* grd = nullptr;
    QLineEdit* totals[6] = {};  // by utility index: txtWater, txtElec, txtTele, txtLaundry, txtSecurity, txtGas
    QPushButton* cmdSaveRates = nullptr;
    QPushButton* cmdCancelRates = nullptr;
    QLineEdit* txtID = nullptr;
    QLineEdit* txtCompany = nullptr;
    QPushButton* cmdCompany = nullptr;
    QRadioButton* Option1[6] = {};
    QTableWidget* grdRated = nullptr;
    QPushButton* cmdSaveCompanyRated = nullptr;
    QPushButton* cmdCancelCompanyRated = nullptr;
  } ui_;
};

}  // namespace orv::masters
