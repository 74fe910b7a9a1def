#pragma once
#include <QString>

#include "database/LoadedRecord.h"
#include "platform/forms/Form.h"

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace orv::forms {
class FocusValidation;
}

namespace orv::ledger::periods {

// "File Maintenance" › "Equity": the capital stock's par value and the
// authorized, issued, subscribed and treasury shares of one report year.
// The figures unlock with Edit and are saved as a whole through
// sp_Update_Equity; a successful save closes the window.
class frmBuildEquity : public forms::Form {
 public:
  frmBuildEquity();

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  QString year() const;
  void txtReportYear_Validate(bool& cancel);
  void figure_Validate(QLineEdit* field, bool& cancel);
  static QString figureRefusal(const QLineEdit* field);
  void cmdEdit_Click();
  void cmdSave_Click();

  struct Controls {
    forms::FocusValidation* validation = nullptr;
    QLineEdit* txtReportYear = nullptr;
    QPushButton* cmdEdit = nullptr;
    QGroupBox* fraInfo = nullptr;
    QLineEdit* txtCapitalStock = nullptr;
    QLineEdit* txtAuthorized = nullptr;
    QLineEdit* txtIssued = nullptr;
    QLineEdit* txtSubscribed = nullptr;
    QLineEdit* txtTreasury = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;
  } ui_;
  bool edited_ = false;  // Edit unlocked the figures
  database::LoadedRecord loaded_;  // the year's figures as shown; Save compares
};

}  // namespace orv::ledger::periods
