#pragma once
// The items of one revenue code, each linked on its own to an in-patient,
// an out-patient and a cash account, a department and a readers'-fee share
// (an item's row of RevenueCode). Opened by "Revenue Codes" › "List &Items".
#include "hospital/links/revenue/RevenueLinkForm.h"

namespace orv::hospital {

class frmRevenueItems : public RevenueLinkForm {
 public:
  frmRevenueItems() : RevenueLinkForm(QStringLiteral("frmRevenueItems")) {}

  void RevenueID(const QString& v) { revenueID_ = v; }
  void Description(const QString& v) { description_ = v; }
  const QString& Description() const { return description_; }
  // The window's caption (the code's description in proper case).
  void Caption(const QString& v) { caption_ = v; }
  // The item of the open edit, "" when none is open.
  const QString& OpenItem() const { return itemCode_; }

 protected:
  void buildControls(QWidget* w) override;
  void Form_Load() override;
  QString Placeholder(Box box) const override;

 private:
  void RefreshList();
  void cmdEdit_Click();
  void cmdSave_Click();
  void cmdIgnore_Click();
  void cmdPrint_Click();
  void closeEdit();

  struct Controls {
    QLabel* lblSTitle = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdIgnore = nullptr;
  } ui_;
  QString revenueID_;
  QString description_;
  QString caption_ = QStringLiteral("Revenue Items");
  QString itemCode_;
};

}  // namespace orv::hospital
