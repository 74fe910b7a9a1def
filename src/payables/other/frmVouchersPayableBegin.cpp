/*
 * Shows a stored voucher's movements up to a cut-off date with a running balance, and lets the
 * user enter its beginning lines below them. Leaving the voucher number fills the header and calls
 * LoadDetails, which fills the grid; changing the cut-off calls it again. The voucher, cut-off and
 * lines as loaded are remembered, and the save works from those rather than from the boxes. Grid
 * entries set edited_, which makes a reload ask before it drops them. A successful save empties
 * the form for the next voucher.
 */
#include "payables/other/frmVouchersPayableBegin.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/module1.h"
#include "payables/VoucherLines.h"
#include "payables/data/VoucherBalances.h"
#include "payables/other/OtherFields.h"
#include "platform/forms/Busy.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/DateText.h"
#include "ui/ctlGrid.h"

namespace orv::payables {

using app::DBConnection;
using app::FormatAmount;
using app::Value;
using forms::MsgBox;

namespace {
// The order is that of the grid's columns, and bcCount, being last, gives their number. A new
// column therefore goes before bcCount and also into the table in InitializeGrid.
enum BeginCol : qint16 { bcMark = 0, bcDate, bcParticulars, bcDebit, bcCredit, bcBalance, bcHidden, bcCount };
// Marks the rows that come from the voucher's other movements. grdAccounts_EnterCell keeps the
// user out of them and cmdSave_Click leaves them out of the save.
const QString kOtherSource = QStringLiteral("*");
}  // namespace

frmVouchersPayableBegin::frmVouchersPayableBegin() : Form(QStringLiteral("frmVouchersPayableBegin")) {}

void frmVouchersPayableBegin::buildControls(QWidget* w) {
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Data Entry"));
  w->resize(820, 520);
  auto* outer = new QVBoxLayout(w);
  auto* heading = otherHeading(w, QStringLiteral("Vouchers Payable"));
  outer->addWidget(heading);
  auto* header = new QGridLayout;
  outer->addLayout(header);
  // Places a label at the given column and its box one to the right, so columns 0 and 2 make two
  // pairs side by side.
  auto add = [&](const char* label, QWidget* box, int row, int col) {
    header->addWidget(new QLabel(QString::fromLatin1(label), w), row, col);
    header->addWidget(box, row, col + 1);
  };
  ui_.txtVoucher = forms::NewControl<QLineEdit>(w, "txtVoucher");
  add("Voucher No.", ui_.txtVoucher, 0, 0);
  ui_.dtpInvDate = forms::NewDatePicker(w, "dtpInvDate", QStringLiteral("MM/dd/yyyy"));
  add("Cut-off Date", ui_.dtpInvDate, 0, 2);
  ui_.txtVendorID = forms::NewControl<QLineEdit>(w, "txtVendorID");
  add("Vendor Code", ui_.txtVendorID, 1, 0);
  ui_.txtPayee = forms::NewControl<QLineEdit>(w, "txtPayee");
  add("Payee", ui_.txtPayee, 1, 2);
  ui_.txtAmount = forms::NewControl<QLineEdit>(w, "txtAmount");
  ui_.txtAmount->setAlignment(Qt::AlignRight);
  add("Amount", ui_.txtAmount, 2, 0);
  ui_.txtParticular = forms::NewControl<QPlainTextEdit>(w, "txtParticular");
  ui_.txtParticular->setFixedHeight(48);
  add("Description", ui_.txtParticular, 2, 2);
  // These boxes only show the stored header; nothing in this form saves them.
  for (QWidget* shown : std::initializer_list<QWidget*>{ui_.txtVendorID, ui_.txtPayee, ui_.txtAmount, ui_.txtParticular})
    shown->setEnabled(false);
  ui_.grdAccounts = forms::NewControl<ui::ctlGrid>(w, "grdAccounts");
  outer->addWidget(ui_.grdAccounts, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  ui_.cmdSave = forms::NewButton(w, "cmdSave", QStringLiteral("Save"));
  ui_.cmdIgnore = forms::NewButton(w, "cmdIgnore", QStringLiteral(" Ignore"));
  ui_.cmdClose = forms::NewButton(w, "cmdClose", QStringLiteral(" Close"));
  for (QPushButton* b : {ui_.cmdSave, ui_.cmdIgnore, ui_.cmdClose}) buttons->addWidget(b);
  outer->addLayout(buttons);

  forms::EnterMovesOn(ui_.txtVoucher);
  otherCodeField(ui_.txtVoucher);
  ui_.validation = new forms::FocusValidation(w, name());
  ui_.validation->onValidate(ui_.txtVoucher, [this](bool& c) { txtVoucher_Validate(c); });
  ui_.validation->onValidate(ui_.dtpInvDate, [this](bool& c) { dtpInvDate_Validate(c); });
  // Ignore and Close can be pressed even while the number or the cut-off would fail its check.
  ui_.validation->setCausesValidation(ui_.cmdIgnore, false);
  ui_.validation->setCausesValidation(ui_.cmdClose, false);
  on(ui_.cmdSave, &QPushButton::clicked, QStringLiteral("cmdSave_Click"), [this] { cmdSave_Click(); });
  on(ui_.cmdIgnore, &QPushButton::clicked, QStringLiteral("cmdIgnore_Click"), [this] { cmdIgnore_Click(); });
  on(ui_.cmdClose, &QPushButton::clicked, QStringLiteral("cmdClose_Click"), [this] { Unload(); });
  on(ui_.grdAccounts, &ui::ctlGrid::EnterCell, QStringLiteral("grdAccounts_EnterCell"),
     [this](bool& c) { grdAccounts_EnterCell(c); }, KeepAnswer);
  on(ui_.grdAccounts, &ui::ctlGrid::FocusEntry, QStringLiteral("grdAccounts_FocusEntry"),
     [this] { grdAccounts_FocusEntry(); });
  on(ui_.grdAccounts, &ui::ctlGrid::ValidateEntry, QStringLiteral("grdAccounts_ValidateEntry"),
     [this](bool& c) { grdAccounts_ValidateEntry(c); });
  on(ui_.grdAccounts, &ui::ctlGrid::AfterValidate, QStringLiteral("grdAccounts_AfterValidate"),
     [this] { grdAccounts_AfterValidate(); });
}

void frmVouchersPayableBegin::Form_Load() {
  // The cut-off starts at today. Clear_Values does not reset it, so a date the user picks stays
  // for the next voucher.
  ui_.dtpInvDate->setDate(runtime::today());
  // Has to run before Clear_Values, which empties as many columns as the grid has.
  InitializeGrid();
  Clear_Values();
}

void frmVouchersPayableBegin::InitializeGrid() {
  ui::ctlGrid* g = ui_.grdAccounts;
  g->Cols(bcCount);
  g->Rows(2);
  const struct {
    qint16 col;
    const char* heading;
    qint16 width;
    int filter;
  } cols[] = {{bcMark, "", 200, 0},          {bcDate, "Date", 1250, 4},    {bcParticulars, "Particulars", 3750, 0},
              {bcDebit, "Debit", 1500, 2},   {bcCredit, "Credit", 1500, 2}, {bcBalance, "Balance", 1500, 0},
              {bcHidden, "", 0, 0}};
  for (const auto& c : cols) {
    g->SetText(0, c.col, QString::fromLatin1(c.heading));
    g->SetColWidth(c.col, c.width);
    // A filter of 0 in the table means that none is set for the column.
    if (c.filter) g->SetColumnFilter(c.col, c.filter);
  }
  g->SetMoneyColumn(bcDebit);
  g->SetMoneyColumn(bcCredit);
  // The balance is computed by LoadDetails and ShowBalance, so it is not open to typing.
  g->SetColumnLock(bcBalance, true);
  g->SetColumnLock(bcHidden, true);
}

void frmVouchersPayableBegin::Clear_Values() {
  ui::ctlGrid* g = ui_.grdAccounts;
  // Leaves the heading row and one entry row, which is then emptied cell by cell.
  g->Rows(2);
  for (qint16 c = 0; c < g->Cols(); ++c) g->SetText(1, c, QString());
  for (QLineEdit* e : {ui_.txtVendorID, ui_.txtAmount, ui_.txtPayee}) e->clear();
  ui_.txtParticular->clear();
  ui_.dtpInvDate->setEnabled(true);
  ui_.cmdSave->setEnabled(false);
  ui_.cmdIgnore->setEnabled(false);
  // With no voucher loaded, the cut-off check and cmdSave_Click return at once, and entering the
  // same number again loads it afresh.
  loadedVoucher_.clear();
  loadedCutOff_ = {};
  loadedLines_.clear();
  edited_ = false;
}

// ---------------------------------------------------------------- loading

void frmVouchersPayableBegin::txtVoucher_Validate(bool& cancel) {
  const QString voucher = ui_.txtVoucher->text().trimmed();
  if (voucher.isEmpty()) return;
  // Leaving the box with nothing changed must not reload, or the lines edited so far would be
  // lost.
  if (voucher == loadedVoucher_ && ui_.dtpInvDate->date() == loadedCutOff_) return;
  // Asked before the query, so that a No leaves the header, the grid and the edits as they are.
  if (!confirmIgnore()) {
    cancel = true;
    return;
  }
  // A cancelled voucher is filtered out here and is therefore reported as not found.
  const auto rs = DBConnection().OpenRecordset(
      QStringLiteral("SELECT VendorID, Payee, Particular, Amount FROM AP WHERE Voucher = ? AND Cancelled = 0"),
      db::Params{voucher});
  if (rs.Eof()) {
    ui_.cmdSave->setEnabled(false);
    ui_.cmdIgnore->setEnabled(false);
    MsgBox(QStringLiteral("Voucher is not found on file."), forms::vbInformation);
    cancel = true;
    return;
  }
  ui_.txtVendorID->setText(rs.Text(QStringLiteral("VendorID")));
  ui_.txtPayee->setText(rs.Text(QStringLiteral("Payee")));
  ui_.txtParticular->setPlainText(rs.Text(QStringLiteral("Particular")));
  ui_.txtAmount->setText(FormatAmount(rs.Money(QStringLiteral("Amount"))));
  // Must be set before LoadDetails, which reads the voucher number from this field.
  loadedVoucher_ = voucher;
  LoadDetails();
  ui_.cmdSave->setEnabled(true);
  ui_.cmdIgnore->setEnabled(true);
}

// A changed cut-off reloads the lines for it (after the question when the
// lines were edited; No puts the cut-off back).
void frmVouchersPayableBegin::dtpInvDate_Validate(bool& cancel) {
  // Before a voucher is loaded, the cut-off can be changed freely, as there are no lines to
  // reload.
  if (loadedVoucher_.isEmpty() || ui_.dtpInvDate->date() == loadedCutOff_) return;
  if (!confirmIgnore()) {
    // The date has to go back because the grid still shows the lines of the former cut-off.
    ui_.dtpInvDate->setDate(loadedCutOff_);
    cancel = true;
    return;
  }
  LoadDetails();
}

// The voucher's other movements up to the cut-off ("*"), then its "BB"
// lines, each by date, with the running balance; one empty row below them
// shows the balance.
void frmVouchersPayableBegin::LoadDetails() {
  ui::ctlGrid* g = ui_.grdAccounts;
  const QDate cutOff = ui_.dtpInvDate->date();
  const db::Recordset movements = database::voucherMovements(DBConnection(), loadedVoucher_, cutOff);
  // The lines as stored are kept unchanged while the grid is edited; cmdSave_Click hands both sets
  // to saveBeginningLines.
  loadedLines_ = readBeginningLines(DBConnection(), loadedVoucher_, cutOff);
  // The grid is sized once (each resize walks every row), emptied, then filled.
  g->Rows(2);
  for (qint16 c = 0; c < g->Cols(); ++c) g->SetText(1, c, QString());
  // The extra two rows are the heading and the empty row at the end. With 3 movements and 2
  // beginning lines the grid gets 7 rows: row 0 for headings, rows 1 to 5 for lines and row 6
  // empty.
  g->Rows(qint16(movements.RecordCount() + loadedLines_.size() + 2));
  qint16 row = 0;
  // The balance as the grid's own texts give it (ShowBalance): amounts to the cent.
  Currency balance;
  // Most lines leave one side zero: its text is made once.
  const QString zero = FormatAmount(Currency());
  auto amount = [&](Currency a) { return a.isZero() ? zero : FormatAmount(a); };
  auto put = [&](const QString& mark, const QDate& date, const QString& particulars, Currency debit, Currency credit) {
    ++row;
    if (!mark.isEmpty()) g->SetText(row, bcMark, mark);
    g->SetText(row, bcDate, dates::shownDate(date));
    g->SetText(row, bcParticulars, particulars);
    g->SetText(row, bcDebit, amount(debit));
    g->SetText(row, bcCredit, amount(credit));
    // Credits raise the balance and debits lower it: a credit of 1,000.00 and then a debit of
    // 400.00 show 1,000.00 and 600.00. Rounding each amount first matters: two credits of 10.004
    // give 20.00, as the shown texts do, while their unrounded sum would show 20.01.
    balance += credit.rounded(2) - debit.rounded(2);
    g->SetText(row, bcBalance, FormatAmount(balance));
  };
  // Walks a copy, because the recordset is const and MoveNext changes its position.
  for (auto m = movements; !m.Eof(); m.MoveNext())
    put(kOtherSource, m.Date(QStringLiteral("ReportDate")), m.Text(QStringLiteral("Particulars")),
        m.Money(QStringLiteral("Debit")), m.Money(QStringLiteral("Credit")));
  for (const StoredBeginningLine& l : loadedLines_) put(QString(), l.date, l.particulars, l.debit, l.credit);
  for (qint16 c = 0; c < g->Cols(); ++c) g->SetText(qint16(row + 1), c, QString());
  g->SetText(qint16(row + 1), bcBalance, FormatAmount(balance));
  // Puts the cursor on the date of the empty row, ready for a new line.
  g->Row(qint16(row + 1));
  g->Col(bcDate);
  // Records which cut-off the grid now stands for; both validations compare with it, and the save
  // uses it.
  loadedCutOff_ = cutOff;
  edited_ = false;
}

// Recomputes the balance of every row from the texts in the grid, movements included, because a
// change in one row shifts all balances below it.
void frmVouchersPayableBegin::ShowBalance() {
  ui::ctlGrid* g = ui_.grdAccounts;
  Currency balance;
  for (qint16 r = 1; r < g->Rows(); ++r) {
    balance += Value(g->GetText(r, bcCredit)) - Value(g->GetText(r, bcDebit));
    g->SetText(r, bcBalance, FormatAmount(balance));
  }
}

// ---------------------------------------------------------------- the grid

void frmVouchersPayableBegin::grdAccounts_EnterCell(bool& cancel) {
  // Movements are shown for the balance only, so their cells refuse entry.
  if (ui_.grdAccounts->GetText(ui_.grdAccounts->Row(), bcMark) == kOtherSource) cancel = true;
}

void frmVouchersPayableBegin::grdAccounts_FocusEntry() {
  ui::ctlGrid* g = ui_.grdAccounts;
  const qint16 row = g->Row();
  // An empty date is offered as the cut-off date, and empty particulars get a standard text from
  // row 2 on. Text already there is kept. These defaults alone do not make a line, since
  // cmdSave_Click skips rows without an amount.
  if (g->Col() == bcDate && g->GetText(row, bcDate).isEmpty())
    g->SetText(row, bcDate, dates::shownDate(ui_.dtpInvDate->date()));
  else if (g->Col() == bcParticulars && row != 1 && g->GetText(row, bcParticulars).isEmpty())
    g->SetText(row, bcParticulars, QStringLiteral("BEGINNING BALANCE"));
}

void frmVouchersPayableBegin::grdAccounts_ValidateEntry(bool& cancel) {
  ui::ctlGrid* g = ui_.grdAccounts;
  // Checks the text still being entered, before it is accepted, and not the cell's present
  // content.
  const QString text = g->TextEntry().trimmed();
  if (g->Col() == bcDebit || g->Col() == bcCredit) {
    if (!ParseAmount(text)) {
      MsgBox(QStringLiteral("Invalid entry."), forms::vbExclamation);
      cancel = true;
    }
  } else if (g->Col() == bcDate) {
    const QDate d = dates::parseDate(text);
    if (!d.isValid()) {
      MsgBox(QStringLiteral("Invalid date."), forms::vbExclamation);
      // A date equal to the cut-off passes. A later one is refused, because LoadDetails reads
      // lines only up to the cut-off and would not show it again.
      cancel = true;
    } else if (d > ui_.dtpInvDate->date()) {
      MsgBox(QStringLiteral("Report date must not be greater than the cut-off date."), forms::vbInformation);
      cancel = true;
    }
  }
}

void frmVouchersPayableBegin::grdAccounts_AfterValidate() {
  edited_ = true;
  ui::ctlGrid* g = ui_.grdAccounts;
  // One empty row stays below the last line, for the next line and the balance.
  const qint16 last = qint16(g->Rows() - 1);
  // With 7 rows the last is row 6; an entry there grows the grid to 8 rows, and row 7 becomes the
  // new empty one.
  if (g->Row() == last && !g->GetText(last, g->Col()).isEmpty()) g->Rows(qint16(last + 2));
  // Dates and particulars do not affect the balance, but a newly added row needs it shown, so
  // growth also triggers the recount.
  if (g->Col() == bcDebit || g->Col() == bcCredit || g->Rows() > last + 1) ShowBalance();
}

// ---------------------------------------------------------------- buttons

bool frmVouchersPayableBegin::confirmIgnore() {
  // Without edits there is no question. No is the default button, so pressing Enter by habit keeps
  // the changes.
  return !edited_ ||
         MsgBox(QStringLiteral("Changes will not be saved. Do you want to ignore the changes?"),
                forms::vbYesNo + forms::vbExclamation + forms::vbDefaultButton2) == forms::vbYes;
}

void frmVouchersPayableBegin::cmdIgnore_Click() {
  // Unlike confirmIgnore, this asks even when nothing was edited, as it also clears the loaded
  // voucher.
  if (MsgBox(QStringLiteral("Changes will not be saved. Do you want to ignore the changes?"),
             forms::vbYesNo + forms::vbExclamation + forms::vbDefaultButton2) != forms::vbYes)
    return;
  Clear_Values();
  ui_.txtVoucher->setFocus();
}

// Saves the lines for the cut-off they were loaded for; the number in its
// box reloads them when it is left.
void frmVouchersPayableBegin::cmdSave_Click() {
  if (loadedVoucher_.isEmpty()) return;
  ui::ctlGrid* g = ui_.grdAccounts;
  QList<BeginningLine> lines;
  for (qint16 r = 1; r < g->Rows(); ++r) {
    if (g->GetText(r, bcMark) == kOtherSource) continue;
    // The grid row number goes along with each line.
    BeginningLine l{r, dates::parseDate(g->GetText(r, bcDate)), g->GetText(r, bcParticulars),
                    Value(g->GetText(r, bcDebit)), Value(g->GetText(r, bcCredit))};
    // Drops the empty last row and any row that holds only default texts. A stored line whose
    // amounts were both set to zero is left out of the new set as well.
    if (l.debit.isZero() && l.credit.isZero()) continue;
    // Tested after the amounts, so the empty last row cannot stop the save. One invalid date ends
    // the method before anything is written.
    if (!l.date.isValid()) {
      MsgBox(QStringLiteral("Invalid date."), forms::vbExclamation);
      return;
    }
    lines << l;
  }
  bool refused = false;
  const bool ran = forms::RunHandler(name(), QStringLiteral("cmdSave_Click"), [&] {
    forms::Hourglass busy;
    try {
      // The voucher and cut-off are those of the last load, to which the grid's rows belong, not
      // what the boxes may show by now.
      saveBeginningLines(DBConnection(), loadedVoucher_, loadedCutOff_, app::APAcct, loadedLines_, lines);
    } catch (const VoucherRefusal& r) {
      refused = true;
      MsgBox(r.text, r.notice ? forms::vbInformation : forms::vbExclamation);
    }
  });
  // After an error or a refusal the grid and its edits stay, so the user can correct them and save
  // again.
  if (!ran || refused) return;
  Clear_Values();
  ui_.txtVoucher->setFocus();
}

}  // namespace orv::payables
