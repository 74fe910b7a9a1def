#pragma once
#include <QString>

#include "ui/dialogs/SelectionDialog.h"

class QLineEdit;

namespace orv::ui::dialogs {

// A year of four digits. The caller sets the task, shows the window
// (ShowModal) and reads Valid and Year; Year changes only on OK. Task 1
// prints the comparative departmental income and expense report for the
// year typed and stays open for another year.
class frmSelectYear : public SelectionDialog {
 public:
  frmSelectYear() : SelectionDialog(QStringLiteral("frmSelectYear")) {}
  void Task(int task) { task_ = task; }
  bool Valid() const { return result_; }
  QString Year() const { return year_; }

 protected:
  void buildControls(QWidget* w) override;
  void Form_Load() override;

 private:
  void cmdOK_Click();
  void printComparative();
  struct Controls {
    QLineEdit* txtYear = nullptr;
    OptionButtons cmdOption;
  } ui_;
  int task_ = 0;
  QString year_;
};

}  // namespace orv::ui::dialogs
