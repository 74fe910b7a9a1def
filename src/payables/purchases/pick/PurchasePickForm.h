#pragma once
#include <QList>
#include <QString>
#include <memory>

#include "payables/purchases/PurchaseHooks.h"
#include "payables/purchases/clsRR.h"
#include "platform/forms/Form.h"

class QAction;
class QHBoxLayout;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace orv::purchases {

// What the two pick lists of pending purchase documents share: the list of
// the last load (keyed rows behind the lines, icons by purchase type, tick
// boxes when the settings allow several documents a voucher), sorting by a
// column (one order for the whole list, flipped at each click; dates and
// amounts by value), the unprocessed-documents report and the hand-over to
// the supplier voucher, whose "&Post" is greyed while nothing receives it.
class PurchasePickForm : public forms::Form {
 public:
  enum Column { colRR, colKey, colLocation, colSupplier, colDocNum, colTransDate, colTotal, colSource, colSupplierID };

 protected:
  PurchasePickForm(QString name, QString title, bool supplierIDColumn);

  void buildControls(QWidget* window) override;
  // The supplier row's boxes.
  virtual void buildSupplierRow(QWidget* window, QHBoxLayout* row) = 0;
  virtual void LoadList(const QString& supplierCode) = 0;
  virtual void LoadSelectedItem() = 0;
  virtual QString supplierBoxText() const = 0;
  // A line was ticked or unticked by the user.
  virtual void lvwHeader_ItemCheck(QTreeWidgetItem*) {}

  void Form_Load() override;
  // Fills the list from the rows (in their order), sorted by "RR #".
  void fillList(const std::shared_ptr<clsRRs>& rows, const QString& source);
  // The rows of the ticked lines in the order shown; with the tick boxes
  // off, the selected line's row.
  PickedDocuments pickedRows(bool ticks) const;
  QList<QTreeWidgetItem*> tickedLines() const;
  std::shared_ptr<clsRR> rowOf(const QTreeWidgetItem* line) const;
  void untick(QTreeWidgetItem* line);
  // Hands the rows to the supplier voucher, then reloads the list.
  void handOver(const PickedDocuments& rows, const QString& source);

  QTreeWidget* list() const { return lvwHeader_; }
  std::shared_ptr<clsRRs> PendingDocuments;

 private:
  void lvwHeader_ColumnClick(int column);
  void cmdPrint_Click();

  QString title_;
  bool supplierIDColumn_;
  bool filling_ = false;
  bool descending_ = false;
  QTreeWidget* lvwHeader_ = nullptr;
  QPushButton* cmdPost_ = nullptr;
  QAction* mnuPost_ = nullptr;
};

}  // namespace orv::purchases
