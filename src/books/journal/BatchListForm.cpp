/*
 * Fills the list shared by the batch windows. Load_List has batchListQuery build the query for the
 * current book, turns each record into an unticked row and hands all rows to fillList at once.
 * Each row carries a hidden key made from the batch number, by which ticked rows are found again.
 */
#include "books/journal/BatchListForm.h"

#include <QTreeWidget>

#include "app/frmMain.h"
#include "app/modBooks.h"
#include "app/module1.h"

namespace orv::books::journal {
namespace {
// The order must match the Column enum and the cells given to newRow. Width 0 hides the key.
constexpr ui::ChecklistColumn kBatchListColumns[] = {
    {"Batch", 2500}, {"Key", 0}, {"Batch Date", 1440, false, true}, {"Particulars", 3440}};
}

BatchListForm::BatchListForm(QString name)
    : ChecklistForm(std::move(name), kBatchListColumns, colKey) {}

void BatchListForm::Form_Load() {
  resetSort();
  // The list covers the main window.
  if (auto& m = forms::instance<app::frmMain>(); m.IsLoaded() && !window()->isMinimized())
    window()->setGeometry(m.window()->geometry());
}

void BatchListForm::Load_List(BatchListKind kind, const QString& period) {
  const BatchListQuery q = batchListQuery(app::BookCode, kind, period);
  const db::Recordset rs = app::DBConnection().OpenRecordset(q.sql, q.params);
  QList<QTreeWidgetItem*> rows;
  rows.reserve(rs.RecordCount());
  // Both numbers are needed: a voucher printed as 12-0005 with batch 881 shows 12-0005 but has the
  // key K881.
  const int batch = rs.FieldIndex(QStringLiteral("Batch")), date = rs.FieldIndex(QStringLiteral("BatchDate")),
            particular = rs.FieldIndex(QStringLiteral("Particular")),
            display = rs.FieldIndex(QStringLiteral("DisplayBatch"));
  for (const db::Row& r : rs.Rows()) {
    // Dates read as "yyyy-MM-dd" on both engines; Null as "".
    rows << newRow({db::Recordset::textOf(r[display]), rowKey(db::Recordset::textOf(r[batch])),
                    db::Recordset::textOf(r[date]).left(10), db::Recordset::textOf(r[particular])});
  }
  fillList(rows);
}

}  // namespace orv::books::journal
