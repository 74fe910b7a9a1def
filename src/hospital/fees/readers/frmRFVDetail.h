#pragma once
#include <QHash>
#include <QString>

#include "hospital/fees/ReadersFeeSave.h"
#include "platform/forms/Form.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace orv::forms {
class FocusValidation;
}

namespace orv::fees {

// "RF Vouchers": the readers' fees of settled patients marked for payment,
// listed unassigned; one reader's fees gathered in the assigned list,
// ticked and saved as a readers'-fee voucher of the reader's payee. A saved
// voucher is called up by its number, fees taken off it, and saved again.
class frmRFVDetail : public forms::Form {
 public:
  frmRFVDetail() : Form(QStringLiteral("frmRFVDetail")) {}

  // The list columns: the item's text, then sub-items 1 to 10.
  enum Column { colPatient, colTrans, colDate, colCode, colDoctor, colReceipt, colAmount, colVoucher, colSC, colVat,
                colTax, colCount };

 protected:
  void buildControls(QWidget* w) override;
  void Form_Load() override;
  void Form_QueryUnload(bool& cancel) override;

 private:
  void InitializeList(QTreeWidget* list);
  QTreeWidgetItem* addLine(QTreeWidget* list, const QString& key, const ReaderFeeLine& line, bool checkable);
  void moveLines(QTreeWidget* from, QTreeWidget* to, bool checkedOnly, const QString& code);
  void cmdRetrieve_Click();
  void cmdLoad_Click();
  void cmdBatch_Click();
  void cmdRemove_Click();
  void chkSelectAll_Click();
  void txtVoucherNum_Validate(bool& cancel);
  void LoadDetails(const QList<ReaderFeeLine>& lines);
  void cmdSave_Click();
  void Clear_Form();
  void showProgress(bool on);
  QString entryState() const;

  struct Controls {
    QLineEdit* txtVoucherNum = nullptr;
    QDateEdit* txtReportDate = nullptr;
    QPushButton *cmdRetrieve = nullptr, *cmdLoad = nullptr;
    QTreeWidget *lvwUnallocated = nullptr, *lvwAllocated = nullptr;
    QLineEdit* txtBatch = nullptr;
    QPushButton *cmdBatch = nullptr, *cmdRemove = nullptr;
    QCheckBox* chkSelectAll = nullptr;
    QPushButton *cmdSave = nullptr, *cmdIgnore = nullptr, *cmdClose = nullptr;
    QProgressBar* pBar = nullptr;
    QLabel* lblNote = nullptr;
    QMenu* mnuUnassigned = nullptr;
    forms::FocusValidation* validation = nullptr;
  } ui_;
  // One counter for the window's life: "U<n>" and "A<n>" never meet again.
  quint32 KeyCounter = 0;
  QHash<QString, ReaderFeeLine> lines_;  // every listed fee, by its line's key
  ReadersFeeEntry calledUp_;             // the numbers of a called-up voucher
  QString acceptedNumber_;               // the voucher number's text last accepted
  QString shownState_;                   // the entry as cleared, saved or called up
};

}  // namespace orv::fees
