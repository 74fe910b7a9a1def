#pragma once
#include <QString>

#include "ui/SetupTabForm.h"

class QLineEdit;

namespace orv::masters {

// "Fiscal Years": the first and last day of each fiscal year, for a
// hospital whose books run on fiscal years. Shown modally from the main
// window.
class frmFiscalYear : public ui::SetupTabForm {
 public:
  frmFiscalYear();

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
  QString SavedMessage() const override { return {}; }  // a save shows no message
  QWidget* FirstField() const override;
  void Delete_Routine() override;
  void AfterSave() override;

 private:
  void txtPeriod_Validate(bool& cancel);

  struct Controls {
    QLineEdit* txtStart = nullptr;
    QLineEdit* txtEnd = nullptr;
  } ui_;
};

}  // namespace orv::masters
