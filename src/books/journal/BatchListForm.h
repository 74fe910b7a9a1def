#pragma once
#include <QString>
#include <QStringList>

#include "books/journal/BatchLists.h"
#include "ui/ChecklistForm.h"

namespace orv::books::journal {

// The list window the batch list and the posting checklist share (see
// ui::ChecklistForm), covering the main window when it opens. The list's
// columns: "Batch" (the display number), the hidden "Key" ("K" + batch
// number: the row's identity), "Batch Date" ("yyyy-MM-dd") and
// "Particulars".
class BatchListForm : public ui::ChecklistForm {
 public:
  enum Column { colBatch, colKey, colBatchDate, colParticulars, kColumns };

 protected:
  explicit BatchListForm(QString name);

  void Form_Load() override;

  // Empties and fills the list, rows unticked, in the kept order.
  void Load_List(BatchListKind kind, const QString& period = QString());
  // The batch number of a row: its key without the "K", at most 100
  // characters.
  QString batchOf(const QTreeWidgetItem* row) const { return keyOf(row); }
  QStringList tickedBatches() const { return tickedKeys(); }
};

}  // namespace orv::books::journal
