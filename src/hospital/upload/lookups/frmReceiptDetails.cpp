/*
 * Runs a query procedure and lets the user choose one row of its result in a modal dialog.
 * QueryCall and Criteria must be given before the form is shown, because loading puts the criteria
 * among the values, calls the procedure and fills the grid. Moving through the grid copies the
 * current row's text into the search box. Select, Enter and a double-click all end in
 * cmdSelect_Click, which takes the code from the hidden first column, marks the choice valid and
 * accepts the dialog.
 */
#include "hospital/upload/lookups/frmReceiptDetails.h"

#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "hospital/upload/lookups/LookupSupport.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Controls.h"
#include "platform/runtime/Currency.h"

namespace orv::hospital::upload {

namespace {
// Fifteen twips to a pixel holds at 96 pixels per inch (1440 twips make an inch). The divisions
// are whole-number ones, so 4150 twips become 276 pixels.
constexpr int kReceiptItemTwipsPerPixel = 15;
// Widths in twips of the row-header column, then of the list's columns:
// the code (hidden), the second column, the text, three amounts.
const int kReceiptItemTwips[] = {200, 0, 1500, 4150, 1000, 1000, 1000};

// A numeric cell in the system's number format (grouped, two decimals);
// another text as it is.
QString receiptItemAmountText(const QString& text) {
  // The conversion to double only tests whether the text is a number; the amount shown is parsed
  // again as Currency. "1234.5" becomes "1,234.50", while an empty text fails the test and stays
  // empty.
  bool numeric = false;
  text.trimmed().toDouble(&numeric);
  return numeric ? Currency::parse(text.trimmed()).format(QStringLiteral("#,##0.00")) : text;
}
}  // namespace

frmReceiptDetails::frmReceiptDetails() : Form(QStringLiteral("frmReceiptDetails")) {}

// Only stores the call; the procedure runs when the form loads. criteriaArg counts from zero.
void frmReceiptDetails::QueryCall(const QString& procedure, const QVariantList& values, int criteriaArg) {
  procedure_ = procedure;
  values_ = values;
  criteriaArg_ = criteriaArg;
}

void frmReceiptDetails::buildControls(QWidget* w) {
  ui_ = {};
  // The cast is unchecked: the window must be a QDialog, since the handlers end the showing
  // through accept and reject.
  auto* dialog = static_cast<QDialog*>(w);
  w->resize(640, 420);
  ui_.lblHospital = forms::NewControl<QLabel>(w, "lblHospital");
  QFont bold = ui_.lblHospital->font();
  bold.setBold(true);
  ui_.lblHospital->setFont(bold);
  ui_.lblTitle = forms::NewControl<QLabel>(w, "lblTitle");
  ui_.lblSTitle = forms::NewControl<QLabel>(w, "lblSTitle");
  ui_.txtSearchStr = forms::NewControl<QLineEdit>(w, "txtSearchStr");
  ui_.fraDispWinFrame = new QGroupBox(QStringLiteral("Records List"), w);
  ui_.fraDispWinFrame->setObjectName(QStringLiteral("fraDispWinFrame"));
  ui_.grdDispWindow = forms::NewControl<QTableWidget>(ui_.fraDispWinFrame, "grdDispWindow");
  QTableWidget* grid = ui_.grdDispWindow;
  setUpLookupGrid(grid);
  (new QVBoxLayout(ui_.fraDispWinFrame))->addWidget(grid);
  ui_.cmdSelect = forms::NewButton(w, "cmdSelect", QStringLiteral("&Select"));
  ui_.cmdCancel = forms::NewButton(w, "cmdCancel", QStringLiteral("&Cancel"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ui_.cmdSelect);
  buttons->addWidget(ui_.cmdCancel);
  auto* layout = new QVBoxLayout(w);
  layout->addWidget(ui_.lblHospital);
  layout->addWidget(ui_.lblTitle);
  layout->addWidget(ui_.lblSTitle);
  layout->addWidget(ui_.txtSearchStr);
  layout->addWidget(ui_.fraDispWinFrame, 1);
  layout->addLayout(buttons);

  // Down goes to the list at its top visible row; Enter chooses that row.
  // Typing neither filters nor searches.
  new LookupKeyFilter(ui_.txtSearchStr, [this, grid](QKeyEvent* k) {
    if (k->key() == Qt::Key_Down) {
      forms::RunHandler(name(), QStringLiteral("txtSearchStr_KeyDown"), [&] {
        // Column 1 is used because column 0, the code, is hidden.
        if (grid->rowCount() > 0) grid->setCurrentCell(topVisibleRow(), 1);
        grid->setFocus(Qt::OtherFocusReason);
      });
      return true;
    }
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      forms::RunHandler(name(), QStringLiteral("txtSearchStr_KeyPress"), [&] {
        // Select is disabled while the list is empty, so Enter then chooses nothing. The top row
        // has to become current first, as cmdSelect_Click reads the current row.
        if (ui_.cmdSelect->isEnabled()) {
          grid->setCurrentCell(topVisibleRow(), 1);
          cmdSelect_Click();
        }
      });
      return true;
    }
    return false;
  });
  on(grid, &QTableWidget::currentCellChanged, QStringLiteral("grdDispWindow_RowColChange"),
     [this] { grdDispWindow_RowColChange(); });
  // A double-click on a line, and Enter in the list.
  on(grid, &QTableWidget::activated, QStringLiteral("grdDispWindow_DblClick"), [this] {
    if (ui_.cmdSelect->isEnabled()) cmdSelect_Click();
  });
  on(ui_.cmdSelect, &QPushButton::clicked, QStringLiteral("cmdSelect_Click"), [this] { cmdSelect_Click(); });
  on(ui_.cmdCancel, &QPushButton::clicked, QStringLiteral("cmdCancel_Click"), [this, dialog] {
    valid_ = false;
    dialog->reject();
  });
}

void frmReceiptDetails::Form_Load() {
  // Cancel, Esc and the close box end a showing with nothing chosen.
  valid_ = false;
  resultCode_.clear();
  ui_.lblHospital->clear();
  window()->setWindowTitle(QString());
  ui_.lblSTitle->clear();
  ui_.lblTitle->clear();
  // The list is filled before the widths are set, because the loop below runs over the columns the
  // grid has by then.
  RefreshGrid();
  QFont bold = ui_.grdDispWindow->horizontalHeader()->font();
  bold.setBold(true);
  ui_.grdDispWindow->horizontalHeader()->setFont(bold);
  QTableWidget* grid = ui_.grdDispWindow;
  grid->verticalHeader()->setFixedWidth(kReceiptItemTwips[0] / kReceiptItemTwipsPerPixel);
  // The table's first entry belongs to the row header, so column c takes entry c + 1: column 0
  // gets 0 and is hidden, column 1 gets 1500 / 15 = 100 pixels. Columns beyond the table keep
  // their width.
  for (int c = 0; c < grid->columnCount() && c + 1 < int(std::size(kReceiptItemTwips)); ++c) {
    const int width = kReceiptItemTwips[c + 1] / kReceiptItemTwipsPerPixel;
    grid->setColumnHidden(c, width == 0);
    if (width > 0) grid->setColumnWidth(c, width);
  }
  // Making the first row current also brings its text into the search box through
  // grdDispWindow_RowColChange.
  if (grid->rowCount() > 0 && grid->columnCount() > 1) grid->setCurrentCell(0, 1);
  ui_.txtSearchStr->setFocus(Qt::ActiveWindowFocusReason);
}

void frmReceiptDetails::RefreshGrid() {
  // The criteria go into a copy, so values_ stays as the caller gave it. An index outside the
  // list, such as the initial -1, sends the values unchanged.
  QVariantList values = values_;
  if (criteriaArg_ >= 0 && criteriaArg_ < values.size()) values[criteriaArg_] = criteria_;
  const db::Recordset rs = db::DBConnection().Call(procedure_, values);
  // The fourth to sixth columns are amounts when they are numbers.
  fillLookupGrid(ui_.grdDispWindow, rs, 0, [](int c, const QString& text) {
    const bool amount = c >= 3 && c <= 5;
    auto* cell = new QTableWidgetItem(amount ? receiptItemAmountText(text) : text);
    if (amount) cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return cell;
  });
  // The key and double-click handlers test this state before they select.
  ui_.cmdSelect->setEnabled(rs.RecordCount() > 0);
}

// rowAt(0) gives the row at the upper edge of the visible area: with twelve rows scrolled away it
// is row 12. It gives -1 when no row is there, which becomes 0.
int frmReceiptDetails::topVisibleRow() const {
  const int row = ui_.grdDispWindow->rowAt(0);
  return row < 0 ? 0 : row;
}

// Column 2 holds the text. Without a current row or a cell there, the search box is emptied.
void frmReceiptDetails::grdDispWindow_RowColChange() {
  const int row = ui_.grdDispWindow->currentRow();
  const QTableWidgetItem* cell = row < 0 ? nullptr : ui_.grdDispWindow->item(row, 2);
  ui_.txtSearchStr->setText(cell ? cell->text() : QString());
}

void frmReceiptDetails::cmdSelect_Click() {
  QTableWidget* grid = ui_.grdDispWindow;
  // No current line (the heading): the first line.
  int row = grid->currentRow();
  if (row < 0) row = 0;
  const QTableWidgetItem* code = grid->item(row, 0);
  // The code and valid_ are set before accept, so they are ready when the dialog closes and the
  // caller reads them.
  resultCode_ = code ? code->text() : QString();
  valid_ = true;
  static_cast<QDialog*>(window())->accept();
}

}  // namespace orv::hospital::upload
