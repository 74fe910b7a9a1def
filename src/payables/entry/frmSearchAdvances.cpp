/*
 * Lets the user choose which of a payee's advances a voucher applies, and how much of each.
 * ShowDialog keeps its inputs in members, Form_Load fills rows_ from the database, and showRow
 * draws one grid row from the entry of rows_ with the same index, so the two must stay in the same
 * order. Clicks and amount changes alter rows_ first, then redraw the row and recompute the total.
 * Only cmdSelect_Click sets chosen_ and ok_, so leaving the window in another way gives the caller
 * nothing.
 */
#include "payables/entry/frmSearchAdvances.h"

#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/clsParameters.h"
#include "app/module1.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Prompts.h"
#include "platform/runtime/DateText.h"

namespace orv::payables {

namespace {

// InitGrid states its column widths in twips and divides by this to get pixels: 1500 twips become
// 100 pixels.
constexpr int kAdvanceTwipsPerPixel = 15;
const QString kCheck = QStringLiteral("\u2714");

// Two decimals, or four when the amount has them.
QString amountText(Currency c) {
  // The raw value counts ten-thousandths, so a remainder below 100 means digits in the third or
  // fourth decimal: 12.50 is 125000 and shows two decimals, 12.3456 is 123456, leaves 56 and shows
  // four.
  return c.format(c.raw() % 100 == 0 ? QStringLiteral("#,##0.00") : QStringLiteral("#,##0.0000"));
}

}  // namespace

frmSearchAdvances::frmSearchAdvances() : Form(QStringLiteral("frmSearchAdvances")) {}

bool frmSearchAdvances::ShowDialog(const QString& VendorID, const QString& Payee, const QString& Voucher,
                                   QList<app::clsDocumentAmount>& advances) {
  // Stored before ShowModal, because Form_Load and LoadAdvancesToApply take them from the members.
  vendorID_ = VendorID;
  payee_ = Payee;
  voucher_ = Voucher;
  // Each showing starts afresh: only its own OK answers.
  ok_ = false;
  chosen_.clear();
  ShowModal();
  // OK with no row marked also counts as an answer: the caller's list is then replaced by an empty
  // one.
  if (ok_) advances = chosen_;
  return ok_;
}

void frmSearchAdvances::buildControls(QWidget* w) {
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Advances"));
  w->resize(760, 380);
  ui_.lblSupplier = forms::NewControl<QLabel>(w, "lblSupplier");
  QFont bold = ui_.lblSupplier->font();
  bold.setBold(true);
  ui_.lblSupplier->setFont(bold);
  ui_.lblSTitle = forms::NewControl<QLabel>(w, "lblSTitle");
  ui_.lblSTitle->setText(QStringLiteral("Advances"));
  ui_.fraDispWinFrame = new QGroupBox(QStringLiteral("Records List"), w);
  ui_.fraDispWinFrame->setObjectName(QStringLiteral("fraDispWinFrame"));
  ui_.grdDispWindow = forms::NewControl<QTableWidget>(ui_.fraDispWinFrame, "grdDispWindow");
  QTableWidget* grid = ui_.grdDispWindow;
  // Cells are for display only. An amount changes through cmdChangeAmount_Click, which checks it
  // and writes rows_ before the grid.
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setTabKeyNavigation(false);
  grid->setWordWrap(true);
  grid->verticalHeader()->setVisible(false);
  (new QVBoxLayout(ui_.fraDispWinFrame))->addWidget(grid);
  ui_.lblAmount = forms::NewControl<QLabel>(w, "lblAmount");
  ui_.lblAmount->setText(QStringLiteral("Amount"));
  ui_.txtAmount = forms::NewControl<QLineEdit>(w, "txtAmount");
  ui_.txtAmount->setReadOnly(true);
  ui_.txtAmount->setAlignment(Qt::AlignRight);
  ui_.cmdSelect = forms::NewButton(w, "cmdSelect", QStringLiteral("&Ok"));
  ui_.cmdCancel = forms::NewButton(w, "cmdCancel", QStringLiteral("&Cancel"));
  ui_.cmdChangeAmount = forms::NewButton(w, "cmdChangeAmount", QStringLiteral("Change Amount"));

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(ui_.lblAmount);
  bottom->addWidget(ui_.txtAmount);
  bottom->addStretch();
  bottom->addWidget(ui_.cmdChangeAmount);
  bottom->addWidget(ui_.cmdSelect);
  bottom->addWidget(ui_.cmdCancel);
  auto* layout = new QVBoxLayout(w);
  layout->addWidget(ui_.lblSupplier);
  layout->addWidget(ui_.lblSTitle);
  layout->addWidget(ui_.fraDispWinFrame, 1);
  layout->addLayout(bottom);

  on(grid, &QTableWidget::cellClicked, QStringLiteral("grdDispWindow_Click"),
     [this] { grdDispWindow_Click(ui_.grdDispWindow->currentRow(), ui_.grdDispWindow->currentColumn()); });
  // A double-click, or Enter, on a line is OK.
  on(grid, &QAbstractItemView::activated, QStringLiteral("grdDispWindow_DblClick"), [this] {
    // This path does not go through the button, so its enabled state has to be tested here.
    if (ui_.cmdSelect->isEnabled()) cmdSelect_Click();
  });
  on(ui_.cmdChangeAmount, &QPushButton::clicked, QStringLiteral("cmdChangeAmount_Click"),
     [this] { cmdChangeAmount_Click(); });
  on(ui_.cmdSelect, &QPushButton::clicked, QStringLiteral("cmdSelect_Click"), [this] { cmdSelect_Click(); });
  // Cancel, Esc and the close box choose nothing.
  on(ui_.cmdCancel, &QPushButton::clicked, QStringLiteral("cmdCancel_Click"), [this] { Unload(); });
}

// The columns must exist before the rows are filled, and the total comes last because advances can
// arrive already marked with an amount.
void frmSearchAdvances::Form_Load() {
  ui_.lblSupplier->setText(payee_);
  ui_.cmdChangeAmount->setEnabled(false);
  InitGrid();
  LoadAdvancesToApply();
  Recompute();
}

void frmSearchAdvances::InitGrid() {
  QTableWidget* grid = ui_.grdDispWindow;
  // This drops the header texts along with the cells, so the headers are set again below.
  grid->clear();
  grid->setColumnCount(kColumns);
  grid->setHorizontalHeaderLabels({QStringLiteral("Mark"), QStringLiteral("*"), QStringLiteral("Chk Voucher"),
                                   QStringLiteral("Chk Date"), QString(), QStringLiteral("Orig Amount"),
                                   QStringLiteral("Balance"), QStringLiteral("Applied"), QStringLiteral("New Balance"),
                                   QStringLiteral("Acct"), QStringLiteral("Particulars")});
  // One width for each entry of Column, in the same order: 0 hides the column, -1 leaves the
  // grid's default width, and a positive number is in twips. A new column needs its entry here and
  // in the header labels.
  const int widths[kColumns] = {300, 0, 1500, -1, 0, -1, -1, -1, 0, 0, 3000};
  for (int c = 0; c < kColumns; ++c) {
    grid->setColumnHidden(c, widths[c] == 0);
    if (widths[c] > 0) grid->setColumnWidth(c, widths[c] / kAdvanceTwipsPerPixel);
  }
}

void frmSearchAdvances::LoadAdvancesToApply() {
  rows_.clear();
  account_ = app::Parameters().AdvancesToSupplierCode();
  db::Recordset rs = app::DBConnection().Call(QStringLiteral("sp_Load_AdvancesToApply"), {vendorID_, voucher_});
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
    Advance a;
    a.balance = rs.Money(QStringLiteral("Balance"));
    const Currency toApply = rs.Money(QStringLiteral("AmountToApply"));
    // An advance with nothing left is still listed when it has an amount to apply, so that the
    // user can see and unmark it.
    if (a.balance.isZero() && toApply.isZero()) continue;
    a.cvNo = rs.Text(QStringLiteral("CVNo"));
    a.displayCVNo = rs.Text(QStringLiteral("DisplayCVNo"));
    a.cvDate = rs.Date(QStringLiteral("CVDate"));
    a.amount = rs.Money(QStringLiteral("Amount"));
    a.marked = !rs.Text(QStringLiteral("Mark")).isEmpty();
    // An amount of zero or less counts as none: applied stays zero and the Applied cell is blank.
    a.hasApplied = toApply > Currency();
    if (a.hasApplied) a.applied = toApply;
    a.particulars = rs.Text(QStringLiteral("Particulars"));
    rows_ << a;
  }
  // No advance: one blank line, which cannot be marked.
  ui_.grdDispWindow->setRowCount(std::max<int>(1, int(rows_.size())));
  // The row count is set first, because QTableWidget does not take an item for a row it does not
  // have.
  for (int r = 0; r < rows_.size(); ++r) showRow(r);
  if (rows_.isEmpty())
    for (int c = 0; c < kColumns; ++c) ui_.grdDispWindow->setItem(0, c, new QTableWidgetItem());
  ui_.grdDispWindow->resizeRowsToContents();
}

// Rebuilds the whole row from rows_. The new balance is worked out here and not stored: a balance
// of 1,000.00 with 250.00 applied gives 750.00, and with nothing applied it is the balance itself.
void frmSearchAdvances::showRow(int r) {
  const Advance& a = rows_[r];
  auto set = [&](int column, const QString& text, bool right = false) {
    // The grid owns the item and deletes the one it replaces, so no pointer to a cell may be kept
    // across a call of showRow.
    auto* item = new QTableWidgetItem(text);
    if (right) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui_.grdDispWindow->setItem(r, column, item);
  };
  set(colMark, a.marked ? kCheck : QString());
  set(colCVNo, a.cvNo);
  set(colDisplayCVNo, a.displayCVNo);
  set(colCVDate, a.cvDate.isValid() ? dates::shownDate(a.cvDate) : QString());
  set(colBlank, QString());
  set(colAmount, amountText(a.amount), true);
  set(colBalance, amountText(a.balance), true);
  set(colApplied, a.hasApplied ? amountText(a.applied) : QString(), true);
  set(colNewBalance, amountText(a.hasApplied ? a.balance - a.applied : a.balance), true);
  set(colAcct, account_);
  set(colParticulars, a.particulars);
}

int frmSearchAdvances::currentAdvance() const {
  const int r = ui_.grdDispWindow->currentRow();
  // With no advances the grid still has row 0, but 0 is not below an empty list's size, so the
  // result is -1.
  return r >= 0 && r < rows_.size() ? r : -1;
}

void frmSearchAdvances::grdDispWindow_Click(int row, int column) {
  // Switched off on each click and on again only for the Applied column, so a click elsewhere
  // withdraws it.
  ui_.cmdChangeAmount->setEnabled(false);
  if (row < 0 || row >= rows_.size()) return;  // the blank line
  if (column == colApplied) ui_.cmdChangeAmount->setEnabled(true);
  if (column == colMark) {
    // The mark is flipped before ItemCheck, which acts on the new state.
    rows_[row].marked = !rows_[row].marked;
    ItemCheck(row);
  }
  Recompute();
}

// Marking applies what is left of the advance, exactly, unless an amount to
// apply is already there; unmarking applies nothing.
void frmSearchAdvances::ItemCheck(int row) {
  Advance& a = rows_[row];
  if (!a.marked) {
    // A changed amount is lost on unmarking. With a balance of 500 and 200 entered, unmarking and
    // marking again applies 500.
    a.hasApplied = false;
    a.applied = Currency();
  } else if (!a.hasApplied || a.applied.isZero()) {
    // Reached only when no amount stands there, so 200 entered before the row was marked stays
    // 200.
    a.hasApplied = true;
    a.applied = a.balance;
  }
  showRow(row);
}

// The total applied: the marked rows only.
void frmSearchAdvances::Recompute() {
  Currency total;
  for (const Advance& a : rows_)
    if (a.marked && a.hasApplied) total += a.applied;
  ui_.txtAmount->setText(amountText(total));
}

// Sets the amount of the current row but does not mark it; an unmarked row's amount stays out of
// the total and of the answer until the row is marked.
void frmSearchAdvances::cmdChangeAmount_Click() {
  const int row = currentAdvance();
  if (row < 0) return;
  Advance& a = rows_[row];
  const std::optional<QString> answer = forms::InputBox(QStringLiteral("Enter new amount:"), QString(),
                                                        a.hasApplied ? amountText(a.applied) : QString());
  if (!answer) return;
  Currency amount;
  try {
    amount = Currency::parse(*answer);
  } catch (...) {
    return;  // not a number: nothing changes
  }
  // Tests the typed text, not the parsed amount, for its number of decimals. "12.34567" captures
  // five digits and is refused, "12.3400" captures four and passes, and "100" does not match at
  // all.
  static const QRegularExpression decimals(QStringLiteral("\\.(\\d*)\\s*$"));
  const QRegularExpressionMatch m = decimals.match(*answer);
  if (amount <= Currency() || (m.hasMatch() && m.captured(1).size() > 4)) {
    forms::MsgBox(QStringLiteral("Amount to apply must be more than zero, with at most four decimals."),
                  forms::vbExclamation);
    return;
  }
  // Applying exactly the balance is allowed.
  if (amount > a.balance) {
    forms::MsgBox(QStringLiteral("Amount to apply must not be greater than the balance ") + amountText(a.balance) +
                  u'.');
    return;
  }
  a.hasApplied = true;
  a.applied = amount;
  showRow(row);
  Recompute();
}

void frmSearchAdvances::cmdSelect_Click() {
  // Collected in a local list, so a refusal at a later row leaves chosen_ and ok_ untouched and
  // the window open.
  QList<app::clsDocumentAmount> chosen;
  for (int r = 0; r < rows_.size(); ++r) {
    const Advance& a = rows_[r];
    if (!a.marked) continue;
    // Checked again here because amounts that came from the database have not passed the check in
    // cmdChangeAmount_Click.
    if (a.applied > a.balance) {
      ui_.grdDispWindow->selectRow(r);
      forms::MsgBox(QStringLiteral("Amount to apply must not be greater than the balance ") + amountText(a.balance) +
                    u'.');
      return;
    }
    chosen << app::clsDocumentAmount{a.cvNo, a.displayCVNo, a.applied};
  }
  chosen_ = chosen;
  // Set before the dialog closes, since ShowDialog reads it as soon as ShowModal returns.
  ok_ = true;
  static_cast<QDialog*>(window())->accept();
}

}  // namespace orv::payables
