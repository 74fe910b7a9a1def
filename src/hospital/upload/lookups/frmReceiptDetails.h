#pragma once
#include <QString>
#include <QVariantList>

#include "platform/forms/Form.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace orv::hospital::upload {

// The receipt-item pick list: the items of a receipt, the code hidden, the
// exam name mirrored in the search box (which does not filter), Select
// taking the row chosen. Shown by clsReceiptDetails::Validate through its
// hook; the caller reads Valid and ResultCode after it closes. Every showing
// starts with Valid false and no code: Cancel, Esc and the close box choose
// nothing.
class frmReceiptDetails : public forms::Form {
 public:
  frmReceiptDetails();

  // Held, not shown: the list shows no title.
  void SearchCaption(const QString& caption) { caption_ = caption; }
  // The list's procedure and its values; the value at criteriaArg is
  // replaced by the criteria (all bound).
  void QueryCall(const QString& procedure, const QVariantList& values, int criteriaArg);
  void Criteria(const QString& criteria) { criteria_ = criteria; }
  QString ResultCode() const { return resultCode_; }
  bool Valid() const { return valid_; }

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  void RefreshGrid();
  void cmdSelect_Click();
  void grdDispWindow_RowColChange();
  int topVisibleRow() const;

  struct Controls {
    QLabel* lblHospital = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblSTitle = nullptr;
    QLineEdit* txtSearchStr = nullptr;
    QGroupBox* fraDispWinFrame = nullptr;
    QTableWidget* grdDispWindow = nullptr;
    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdCancel = nullptr;
  } ui_;
  QString caption_;
  QString procedure_;
  QVariantList values_;
  int criteriaArg_ = -1;
  QString criteria_;
  QString resultCode_;
  bool valid_ = false;
};

}  // namespace orv::hospital::upload
