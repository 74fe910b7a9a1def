/*
 * Lists the open credits of the payables account in a read-only grid, filled from
 * sp_List_AP_CreditsToApply. The grid is the only store of the rows: hidden columns keep the
 * source and document that a double-click needs. The double-click hands the document to
 * creditRelinkHook, and a true answer reads the whole list again.
 */
#include "payables/entry/frmApplyCreditsList.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/module1.h"
#include "platform/runtime/DateText.h"

namespace orv::payables {

namespace {
// Column widths are given in twips and divided as integers, so 2540 becomes 169 pixels and 6068
// becomes 404.
constexpr int kTwipsPerPixel = 15;

// Two decimals, or four when the amount has them; Null shows nothing.
QString amountCell(const db::Recordset& rs, const QString& field) {
  // An empty cell means no value; a stored zero still shows as 0.00.
  if (rs.IsNull(field)) return {};
  const Currency c = rs.Money(field);
  // raw() counts ten-thousandths, so a remainder below 100 means digits past the second decimal:
  // 12.50 is 125000 and shows two decimals, 12.3456 is 123456 and shows four.
  return c.format(c.raw() % 100 == 0 ? QStringLiteral("#,##0.00") : QStringLiteral("#,##0.0000"));
}
}  // namespace

frmApplyCreditsList::frmApplyCreditsList() : Form(QStringLiteral("frmApplyCreditsList")) {}

void frmApplyCreditsList::buildControls(QWidget* w) {
  // Drops the pointers to an earlier window's controls before new ones are made.
  ui_ = {};
  w->resize(1000, 420);
  ui_.Toolbar1 = new QToolBar(w);
  ui_.Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
  ui_.cmdPrint = new QToolButton(ui_.Toolbar1);
  ui_.cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
  ui_.cmdPrint->setText(QStringLiteral("Close"));
  ui_.Toolbar1->addWidget(ui_.cmdPrint);
  ui_.lvwList = new QTableWidget(w);
  ui_.lvwList->setObjectName(QStringLiteral("lvwList"));
  QTableWidget* list = ui_.lvwList;
  list->setColumnCount(kColumns);
  list->setHorizontalHeaderLabels({QStringLiteral("LineID"), QStringLiteral("Source"), QStringLiteral("Document"),
                                   QStringLiteral("Check #"), QStringLiteral("Date"), QStringLiteral("Particulars"),
                                   QStringLiteral("Debit"), QStringLiteral("Credit")});
  // In the order of the Column enum. A width of 0 hides the column, but its cells are still filled
  // and read.
  const int widths[kColumns] = {0, 0, 0, 2540, 2540, 6068, 2540, 2540};
  for (int c = 0; c < kColumns; ++c) {
    list->setColumnHidden(c, widths[c] == 0);
    if (widths[c] > 0) list->setColumnWidth(c, widths[c] / kTwipsPerPixel);
  }
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->verticalHeader()->setVisible(false);
  auto* layout = new QVBoxLayout(w);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(ui_.Toolbar1);
  layout->addWidget(list, 1);

  on(list, &QTableWidget::cellDoubleClicked, QStringLiteral("lvwList_DblClick"), [this] { lvwList_DblClick(); });
  // The picture button closes the window; it prints nothing.
  on(ui_.cmdPrint, &QToolButton::clicked, QStringLiteral("cmdPrint_Click"), [this] { Unload(); });
}

void frmApplyCreditsList::Form_Load() {
  // The caption is taken here, so Company must be called before the form loads.
  window()->setWindowTitle(company_);
  LoadList();
}

void frmApplyCreditsList::LoadList() {
  QTableWidget* list = ui_.lvwList;
  // Clears the old rows first, so none of them mix with the new ones on a reload.
  list->setRowCount(0);
  db::Recordset rs = app::DBConnection().Call(QStringLiteral("sp_List_AP_CreditsToApply"), {app::APAcct});
  list->setRowCount(rs.RecordCount());  // at once: a row at a time costs more than the query
  int line = 0;
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
    auto set = [&](int column, const QString& text, bool right = false) {
      auto* item = new QTableWidgetItem(text);
      if (right) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // The table takes ownership of the item. The line must be one of the rows made above, or the
      // text is not shown.
      list->setItem(line, column, item);
    };
    // A date that is not valid leaves its cell blank.
    const QDate date = rs.Date(QStringLiteral("ReportDate"));
    set(colLineID, QString::number(line + 1));
    set(colSource, rs.Text(QStringLiteral("Source")));
    set(colDocument, rs.Text(QStringLiteral("Document")));
    set(colCheck, rs.Text(QStringLiteral("Voucher")));
    set(colDate, date.isValid() ? dates::shownDate(date) : QString());
    set(colParticulars, rs.Text(QStringLiteral("Particulars")));
    set(colDebit, amountCell(rs, QStringLiteral("Debit")), true);
    set(colCredit, amountCell(rs, QStringLiteral("Credit")), true);
    ++line;
  }
}

void frmApplyCreditsList::lvwList_DblClick() {
  const int row = ui_.lvwList->currentRow();
  // The current row is -1 when none is chosen. LoadList fills a row's cells together, so checking
  // one cell is enough for both reads below.
  if (row < 0 || !ui_.lvwList->item(row, colDocument)) return;
  ShowVerify(ui_.lvwList->item(row, colSource)->text(), ui_.lvwList->item(row, colDocument)->text());
}

void frmApplyCreditsList::ShowVerify(const QString& source, const QString& document) {
  (void)source;
  // While nothing fills the hook, a double-click does nothing.
  if (!creditRelinkHook) return;
  // A false answer keeps the list and the chosen row as they are.
  if (creditRelinkHook(document)) LoadList();
}

}  // namespace orv::payables
