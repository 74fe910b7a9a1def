#pragma once
#include "ui/SetupTabForm.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace orv::masters {

// "Tax Account Codes": the set-up window of the withholding-tax codes (table
// WTAXCODE), saved through sp_Update_TaxAcctCode by named parameters. The
// user types a new code after "&Add"; a code that exists, even one another
// user added meanwhile, is refused. There is no "&Delete". The account boxes
// show only while the hospital uses several tax codes (EnableMultipleTaxCodes);
// otherwise a save leaves the code's account as it is.
class frmTaxAccountCode : public ui::SetupTabForm {
 public:
  frmTaxAccountCode();

 protected:
  void Form_Load() override;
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
  void LockCodeBox(bool lock) override;

 private:
  void txtCode_Validate(bool& cancel);
  void txtPercent_Validate(bool& cancel);
  void txtGLCode_Validate(bool& cancel);
  void cmdGL_Click();
  void txtDescription_Change();

  struct Controls {
    QPlainTextEdit* txtDescription = nullptr;
    QLineEdit* txtPercent = nullptr;
    QWidget* fraGL = nullptr;  // the GL code box, its button and the title
    QLineEdit* txtGLCode = nullptr;
    QPushButton* cmdGL = nullptr;
    QLineEdit* txtGLDesc = nullptr;
    QLabel* lblDefault = nullptr;
    QFormLayout* rows = nullptr;
  };
  Controls ui_;
  bool glShown_ = false;
  int descriptionSize_ = 0;  // the procedure's declared size of a description
};

}  // namespace orv::masters
