#pragma once
#include "ui/SetupTabForm.h"

class QCheckBox;
class QLineEdit;

namespace orv::masters {

// "Terms": the set-up window of the payment terms (table TERMS), saved
// through sp_Update_Terms. New terms are sent with the code "NEW" and the
// database numbers them. The days are a whole number from 0 to 999.
// "&Delete" stays disabled: terms are retired by clearing "&Active".
class frmBuildTerms : public ui::SetupTabForm {
 public:
  frmBuildTerms();

 protected:
  void buildEditControls(QWidget* window, QFormLayout* rows) override;
  QList<ListRow> ListRows() override;
  // The record's change counter, which its procedure compares.
  Compared RecordOf(const QString&) const override { return Compared::byRowVersion(); }
  bool LoadFile(const QString& code) override;
  void ClearFields() override;
  bool CheckFields() override;
  void Save_Routine() override;
  QString SavedMessage() const override;
  QWidget* FirstField() const override;

 private:
  // Empty passes; otherwise the message of the first rule the text breaks.
  static QString DaysError(const QString& text);
  void txtDays_Validate(bool& cancel);

  struct Controls {
    QLineEdit* txtDescription = nullptr;
    QLineEdit* txtDays = nullptr;
    QCheckBox* chkPDC = nullptr;
    QCheckBox* chkActive = nullptr;
  };
  Controls ui_;
};

}  // namespace orv::masters
