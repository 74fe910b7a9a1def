#pragma once
#include <QString>

#include "ui/dialogs/SelectionDialog.h"

class QDateEdit;
class QPushButton;

namespace orv::ui::dialogs {

// A start and an end date ("yyyy-MM-dd"); with CheckServerDate only dates
// before the server's day pass. An empty or malformed start date shows
// today, an empty or malformed end date the start date.
class frmSelectDate : public SelectionDialog {
 public:
  frmSelectDate() : SelectionDialog(QStringLiteral("frmSelectDate")) {}
  bool ShowDialog(QString& StartDate, QString& EndDate, bool& CheckServerDate);

 protected:
  void buildControls(QWidget* w) override;
  void Form_Load() override;

 private:
  void cmdOption0_Click();
  struct Controls {
    QDateEdit* dtpStartDate = nullptr;
    QDateEdit* dtpEndDate = nullptr;
    QPushButton* cmdOption0 = nullptr;
    QPushButton* cmdOption1 = nullptr;
  } ui_;
  QString startDate_, endDate_;
  bool checkServerDate_ = false;
};

}  // namespace orv::ui::dialogs
