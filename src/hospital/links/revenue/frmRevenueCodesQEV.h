#pragma once
// The client edition's "Revenue Codes": each revenue code of the hospital
// system linked to one income account, kept in the hospital system's own
// table (tbCoRevenueCode.GLCode). "List &Items" opens the code's items'
// income accounts.
#include <QHash>

#include "database/LoadedRecord.h"
#include "platform/forms/Form.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace orv::forms {
class FocusValidation;
}

namespace orv::hospital {

class frmRevenueCodesQEV : public forms::Form {
 public:
  frmRevenueCodesQEV() : Form(QStringLiteral("frmRevenueCodesQEV")) {}
  const QString& OpenCode() const { return openCode_; }

 protected:
  void buildControls(QWidget* w) override;
  void Form_Load() override;

 private:
  void cmdEdit_Click();
  void txtCode_KeyPress();
  void cmdSearch_Click();
  void cmdSave_Click();
  void cmdIgnore_Click();
  void cmdList_Click();

  struct Controls {
    QTreeWidget* lvwCodes = nullptr;
    QGroupBox* fraOptions = nullptr;
    QLineEdit* txtCode = nullptr;
    QPushButton* cmdSearch = nullptr;
    QLineEdit* txtDesc = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdList = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdIgnore = nullptr;
    QPushButton* cmdClose = nullptr;
    forms::FocusValidation* validation = nullptr;
  } ui_;
  QString openCode_;
  // The income accounts as the list was filled, and those saved since.
  database::LoadedRecords stored_;
  QHash<QString, database::LoadedRecord> saved_;
};

}  // namespace orv::hospital
