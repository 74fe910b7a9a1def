#pragma once
#include <QString>
#include <QStringList>

#include "books/journal/BatchLists.h"
#include "platform/forms/Form.h"

class QBoxLayout;
class QTreeWidget;
class QTreeWidgetItem;

namespace orv::books::journal {

// The window the batch list and the posting checklist share: "List of
// Vouchers", resizable without minimize and maximize buttons, covering the
// main window when it opens, with the list `lvwList` above a row of buttons
// that the form adds. The list's columns: "Batch" (the display number),
// the hidden "Key" ("K" + batch number: the row's identity), "Batch Date"
// ("yyyy-MM-dd") and "Particulars". A click on a heading sorts by that
// column's text; one order flag, shared by the columns, flips at each click,
// and the order holds through reloads until the window closes.
class BatchListForm : public forms::Form {
 public:
  enum Column { colBatch, colKey, colBatchDate, colParticulars, kColumns };

 protected:
  explicit BatchListForm(QString name);

  // Builds the window and the list; the form adds its buttons to the row
  // returned, from left to right.
  QBoxLayout* buildList(QWidget* window, bool checkBoxes);
  void Form_Load() override;

  // Empties and fills the list, rows unticked, in the kept order.
  void Load_List(BatchListKind kind, const QString& period = QString());
  QTreeWidget* list() const { return base_.lvwList; }
  // The batch number of a row: its key without the "K", at most 100
  // characters.
  static QString batchOf(const QTreeWidgetItem* row);
  // The highlighted row; nullptr when the list is empty.
  QTreeWidgetItem* highlighted() const;
  QStringList tickedBatches() const;

 private:
  void lvwList_ColumnClick(int column);
  void applySort();

  struct Controls {
    QTreeWidget* lvwList = nullptr;
  };
  Controls base_;
  int clickedColumn_ = -1;
  int sortColumn_ = -1;
  bool descending_ = true;  // the first click sorts ascending
};

}  // namespace orv::books::journal
