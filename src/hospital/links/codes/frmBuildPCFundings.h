#pragma once
// "Petty Cash Fundings": the petty-cash funds, each with its code (given by
// the save: one above the highest), its description and its output-tax
// account. A double-click on the list loads a fund to update it; Save adds
// or updates; Cancel/New starts a new fund.
#include "database/LoadedRecord.h"
#include "platform/forms/Form.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace orv::forms {
class FocusValidation;
}

namespace orv::hospital {

class frmBuildPCFundings : public forms::Form {
 public:
  frmBuildPCFundings() : Form(QStringLiteral("frmBuildPCFundings")) {}

 protected:
  void buildControls(QWidget* w) override;
  void Form_Load() override;

 private:
  void RefreshGrid();
  void getNextCode();
  void resetNew();
  void grid_DblClick();
  void Command1_Click();
  void showAccount(bool focused);

  struct Controls {
    QLineEdit* txtCode = nullptr;
    QLineEdit* txtDesc = nullptr;
    QLineEdit* txtOTax = nullptr;
    QTableWidget* grid = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* Command2 = nullptr;
    forms::FocusValidation* validation = nullptr;
  } ui_;
  QString accountTag_;  // the bare account code the box stands for
  database::LoadedRecord loaded_;  // the fund opened from the grid; its save compares
};

}  // namespace orv::hospital
