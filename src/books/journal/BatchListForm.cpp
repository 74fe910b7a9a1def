#include "books/journal/BatchListForm.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/frmMain.h"
#include "app/modBooks.h"
#include "app/module1.h"

namespace orv::books::journal {
namespace {
constexpr int kTwipsPerPixel = 15;
}

BatchListForm::BatchListForm(QString name) : Form(std::move(name)) {}

QBoxLayout* BatchListForm::buildList(QWidget* w, bool checkBoxes) {
  base_ = {};
  w->setWindowTitle(QStringLiteral("List of Vouchers"));
  w->setWindowFlags((w->windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) &
                    ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint));
  w->resize(640, 480);
  auto* layout = new QVBoxLayout(w);
  layout->setContentsMargins(120 / kTwipsPerPixel, 120 / kTwipsPerPixel, 270 / kTwipsPerPixel, 8);

  auto* list = base_.lvwList = new QTreeWidget(w);
  list->setObjectName(QStringLiteral("lvwList"));
  list->setColumnCount(kColumns);
  list->setHeaderLabels({QStringLiteral("Batch"), QStringLiteral("Key"), QStringLiteral("Batch Date"),
                         QStringLiteral("Particulars")});
  const int widths[kColumns] = {2500, 0, 1440, 3440};
  for (int c = 0; c < kColumns; ++c) {
    list->setColumnHidden(c, widths[c] == 0);
    if (widths[c] > 0) list->setColumnWidth(c, widths[c] / kTwipsPerPixel);
  }
  list->setRootIsDecorated(false);
  list->setUniformRowHeights(true);
  list->setAllColumnsShowFocus(true);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setProperty("checkBoxes", checkBoxes);
  list->header()->setSectionsClickable(true);
  list->header()->setSortIndicatorShown(false);
  layout->addWidget(list, 1);
  // The clicked column reaches the handler through the form (on() drops the
  // signal's arguments): kept first, then the handler runs.
  QObject::connect(list->header(), &QHeaderView::sectionClicked, w, [this](int c) { clickedColumn_ = c; });
  on(list->header(), &QHeaderView::sectionClicked, QStringLiteral("lvwList_ColumnClick"),
     [this] { lvwList_ColumnClick(clickedColumn_); });

  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  return buttons;
}

void BatchListForm::Form_Load() {
  sortColumn_ = -1;
  descending_ = true;
  // The list covers the main window.
  if (auto& m = forms::instance<app::frmMain>(); m.IsLoaded() && !window()->isMinimized())
    window()->setGeometry(m.window()->geometry());
}

void BatchListForm::Load_List(BatchListKind kind, const QString& period) {
  QTreeWidget* list = base_.lvwList;
  const bool checkBoxes = list->property("checkBoxes").toBool();
  list->clear();
  const BatchListQuery q = batchListQuery(app::BookCode, kind, period);
  const db::Recordset rs = app::DBConnection().OpenRecordset(q.sql, q.params);
  QList<QTreeWidgetItem*> rows;
  rows.reserve(rs.RecordCount());
  const int batch = rs.FieldIndex(QStringLiteral("Batch")), date = rs.FieldIndex(QStringLiteral("BatchDate")),
            particular = rs.FieldIndex(QStringLiteral("Particular")),
            display = rs.FieldIndex(QStringLiteral("DisplayBatch"));
  for (const db::Row& r : rs.Rows()) {
    // Dates read as "yyyy-MM-dd" on both engines; Null as "".
    auto* item = new QTreeWidgetItem(QStringList{db::Recordset::textOf(r[display]),
                                                 QStringLiteral("K") + db::Recordset::textOf(r[batch]),
                                                 db::Recordset::textOf(r[date]).left(10),
                                                 db::Recordset::textOf(r[particular])});
    if (checkBoxes) item->setCheckState(colBatch, Qt::Unchecked);
    rows << item;
  }
  list->addTopLevelItems(rows);
  applySort();
  if (list->topLevelItemCount() > 0) list->setCurrentItem(list->topLevelItem(0));
}

QString BatchListForm::batchOf(const QTreeWidgetItem* row) { return row->text(colKey).mid(1, 100); }

QTreeWidgetItem* BatchListForm::highlighted() const {
  QTreeWidgetItem* row = base_.lvwList->currentItem();
  return row ? row : base_.lvwList->topLevelItem(0);
}

QStringList BatchListForm::tickedBatches() const {
  QStringList out;
  for (int i = 0; i < base_.lvwList->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = base_.lvwList->topLevelItem(i);
    if (row->checkState(colBatch) == Qt::Checked) out << batchOf(row);
  }
  return out;
}

void BatchListForm::lvwList_ColumnClick(int column) {
  sortColumn_ = column;
  descending_ = !descending_;
  applySort();
}

void BatchListForm::applySort() {
  if (sortColumn_ < 0) return;
  const Qt::SortOrder order = descending_ ? Qt::DescendingOrder : Qt::AscendingOrder;
  base_.lvwList->sortItems(sortColumn_, order);
  base_.lvwList->header()->setSortIndicatorShown(true);
  base_.lvwList->header()->setSortIndicator(sortColumn_, order);
}

}  // namespace orv::books::journal
