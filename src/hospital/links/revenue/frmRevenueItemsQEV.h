#pragma once
// The client edition's items of one revenue code, each with its income
// account (kept in the hospital system's item table). Opened by the
// edition's "Revenue Codes" › "List &Items".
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

class frmRevenueItemsQEV : public forms::Form {
 public:
  frmRevenueItemsQEV() : Form(QStringLiteral("frmRevenueItemsQEV")) {}
  void RevenueID(const QString& v) { revenueID_ = v; }
  void Caption(const QString& v) { caption_ = v; }
  const QString& OpenItem() const { return itemCode_; }

 protected:
  void buildControls(QWidget* w) override;
  void Form_Load() override;

 private:
  void RefreshList();
  void cmdEdit_Click();
  void pickAccount(const QString& text);
  void cmdSave_Click();
  void Command5_Click();

  struct Controls {
    QTreeWidget* lvwItemCodes = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLineEdit* txtCode = nullptr;
    QPushButton* cmdSearch = nullptr;
    QLineEdit* txtDesc = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* Command4 = nullptr;
    forms::FocusValidation* validation = nullptr;
  } ui_;
  QString revenueID_;
  QString caption_ = QStringLiteral("Revenue Items");
  QString itemCode_;
  // The items' income accounts as the list was filled, and those saved since.
  database::LoadedRecords stored_;
  QHash<QString, database::LoadedRecord> saved_;
  int sortColumn_ = 1;
};

}  // namespace orv::hospital
