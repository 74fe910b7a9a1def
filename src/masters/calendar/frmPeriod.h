#pragma once
#include <QString>

#include "ui/SetupTabForm.h"

class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace orv::masters {

// "Periods": the accounting months, with their first and last day and the
// month's AP voucher counter. Shown modally from the main window.
class frmPeriod : public ui::SetupTabForm {
 public:
  frmPeriod();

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
  QString SavedMessage() const override { return QStringLiteral("Period saved."); }
  QWidget* FirstField() const override;
  void Delete_Routine() override;
  void TabShown(int index) override;
  void AfterSave() override;

 private:
  void ProposeDate(QLineEdit* box, bool lastDay);
  void txtPeriod_Validate(bool& cancel);

  QString sortColumn_ = QStringLiteral("Period");
  bool voucherEdited_ = false;  // the user typed in the voucher box since the period was loaded

  struct Controls {
    QLineEdit* txtStart = nullptr;
    QLineEdit* txtEnd = nullptr;
    QLineEdit* txtAPVoucher = nullptr;
    QGroupBox* fraSorting = nullptr;
    QRadioButton* optSort[2] = {};
  } ui_;
};

}  // namespace orv::masters
