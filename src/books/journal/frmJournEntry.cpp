/*
 * Enters, edits and removes one batch of the open journal book in a modal window. Add or Edit sets
 * the batch's numbers first, then Form_Load builds the empty grid, fills it for a stored batch and
 * takes a snapshot that later decides whether leaving must be asked. Each validated cell refreshes
 * the totals, and the save repeats its checks over the whole grid before it copies the lines into
 * a BatchEntry for saveBatch. The row version read with the header travels back with a save or
 * removal. The grid's hidden columns carry what a line needs beyond what the clerk sees.
 */
#include "books/journal/frmJournEntry.h"

#include <algorithm>

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/modBooks.h"
#include "app/modLookups.h"
#include "app/modPeriods.h"
#include "app/module1.h"
#include "books/journal/JournalSave.h"
#include "books/journal/data/JournalBatches.h"
#include "database/Periods.h"
#include "masters/accounts/clsAccount.h"
#include "masters/accounts/clsCostCenter.h"
#include "payables/clsVoucher.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/ErrorNumbers.h"
#include "ui/EntryState.h"
#include "ui/ctlGrid.h"

namespace orv::books::journal {

using app::Value;
using forms::MsgBox;
using forms::vbCritical;
using forms::vbExclamation;
using forms::vbInformation;
using forms::vbNo;
using forms::vbQuestion;
using forms::vbYes;
using forms::vbYesNo;

namespace {

// The grid's columns; 0 is the row number.
enum Col : qint16 {
  jcCode = 1,
  jcDept,
  jcVoucher,      // the payables voucher a payables-account line pays
  jcDescription,
  jcDebit,
  jcCredit,
  jcOption,       // the reference option: THIS, NONE or SEARCH
  jcSubCode,      // the payee of a payables-account line
  jcSubsidiary,   // "1": the line needs a department
  // Comes out as 10, the number of columns with the row number column included, so it must stay
  // last.
  jcCount
};

// Held in DisplayBatch while the batch has no number yet; isNew tests for it and the batch label
// shows it.
const QString kNew = QStringLiteral("NEW");
const QString kThis = QStringLiteral("THIS");

// Looks the book up from app::BookCode at each call and throws when there is none, so callers use
// the reference without a test. The window keeps no copy of the code, so that global must not
// change while a batch is open.
const database::JournalBook& openBook() {
  const database::JournalBook* b = database::journalBook(app::BookCode);
  if (!b) throw AppError(kRethrowNumber, QStringLiteral("Orvanta.frmJournEntry"),
                         QStringLiteral("No journal book is open."));
  return *b;
}

bool isJV() { return openBook().Code() == QLatin1String("JV"); }

}  // namespace

frmJournEntry::frmJournEntry() : forms::Form(QStringLiteral("frmJournEntry")) {}
frmJournEntry::~frmJournEntry() = default;

// ---------------------------------------------------------------- public

void frmJournEntry::Add(QWidget* parent) {
  // The numbers of a batch opened earlier are wiped before the window shows, since Form_Load and
  // the save read these fields to tell a new batch from a stored one.
  DisplayBatch = kNew;
  batch_.clear();
  rowVersion_ = 0;
  JVYear.clear();
  JVMonth.clear();
  JVSeries.clear();
  changed_ = false;
  ShowModal(parent);
}

// Returns false, without showing the window, when the batch can't be opened. True means only that
// the window was shown, not that anything was saved; changed_ records that.
bool frmJournEntry::Edit(const QString& batch, QWidget* parent) {
  changed_ = false;
  app::BatchNumber = batch;
  // A negative version means there is no such batch to edit any more, so the clerk is told before
  // an empty window could open.
  if (currentVersion(app::DBConnection(), openBook().Code(), batch) < 0) {
    MsgBox(changedByAnotherUser(batch), vbExclamation);
    return false;
  }
  batch_ = batch.trimmed();
  // A JV batch has a printed number beside its internal one, kept in JV2; in the other books the
  // batch number is also the one shown.
  if (isJV()) GetInternalNumbersJV(DisplayBatch, batch_, JVYear, JVMonth, JVSeries);
  else DisplayBatch = batch_;
  ShowModal(parent);
  return true;
}

// The outputs are cleared first, so a batch without a JV2 row gives four empty strings instead of
// the numbers of the batch before it. shownNumber then falls back to the internal number.
void frmJournEntry::GetInternalNumbersJV(QString& printed, const QString& batch, QString& year, QString& month,
                                         QString& series) {
  printed.clear();
  year.clear();
  month.clear();
  series.clear();
  const auto rs = app::DBConnection().OpenRecordset(
      QStringLiteral("SELECT PrintJVBatch, JVYear, JVMonth, JVSeries FROM JV2 WHERE Batch = ?"),
      db::Params{batch.trimmed()});
  if (rs.Eof()) return;
  printed = rs.Text(0);
  year = rs.Text(1);
  month = rs.Text(2);
  series = rs.Text(3);
}

// ---------------------------------------------------------------- controls

void frmJournEntry::buildControls(QWidget* w) {
  // Drops the pointers to the controls of an earlier window before new ones are made.
  ui_ = {};
  w->resize(820, 520);
  auto* outer = new QHBoxLayout(w);
  auto* left = new QVBoxLayout;
  outer->addLayout(left, 1);

  auto* heading = new QHBoxLayout;
  ui_.lblType = forms::NewControl<QLabel>(w, "lblType");
  ui_.lblType->setText(QStringLiteral("Batch Entry"));
  QFont big = ui_.lblType->font();
  big.setPointSize(big.pointSize() + 4);
  big.setBold(true);
  ui_.lblType->setFont(big);
  heading->addWidget(ui_.lblType);
  heading->addStretch();
  ui_.lblLabel12 = forms::NewControl<QLabel>(w, "lblLabel12");
  ui_.lblLabel12->setText(QStringLiteral("Batch #"));
  ui_.lblLabel14 = forms::NewControl<QLabel>(w, "lblLabel14");
  ui_.lblLabel14->setMinimumWidth(120);
  ui_.lblLabel14->setFrameShape(QFrame::StyledPanel);
  heading->addWidget(ui_.lblLabel12);
  heading->addWidget(ui_.lblLabel14);
  left->addLayout(heading);

  auto* top = new QHBoxLayout;
  auto* batchFrame = new QGroupBox(QStringLiteral("Batch"), w);
  auto* batchBox = new QHBoxLayout(batchFrame);
  batchBox->addWidget(new QLabel(QStringLiteral("Date"), batchFrame));
  // Enter and Tab leave the date for the next field.
  ui_.dtpBatchDate = forms::NewDatePicker(batchFrame, "dtpBatchDate", QStringLiteral("MM/dd/yyyy"));
  batchBox->addWidget(ui_.dtpBatchDate);
  ui_.cboBatchType = forms::NewControl<QComboBox>(batchFrame, "cboBatchType");
  batchBox->addWidget(ui_.cboBatchType);
  top->addWidget(batchFrame);
  auto* particularFrame = new QGroupBox(QStringLiteral("Particulars"), w);
  auto* particularBox = new QHBoxLayout(particularFrame);
  ui_.txtParticular = forms::NewControl<QLineEdit>(particularFrame, "txtParticular");
  particularBox->addWidget(ui_.txtParticular);
  top->addWidget(particularFrame, 1);
  left->addLayout(top);

  ui_.grdAccounts = forms::NewControl<ui::ctlGrid>(w, "grdAccounts");
  left->addWidget(ui_.grdAccounts, 1);

  auto* bottom = new QHBoxLayout;
  auto* accountFrame = new QGroupBox(QStringLiteral("Account Description"), w);
  auto* accountBox = new QHBoxLayout(accountFrame);
  ui_.lblAccount = forms::NewControl<QLabel>(accountFrame, "lblAccount");
  accountBox->addWidget(ui_.lblAccount);
  bottom->addWidget(accountFrame, 1);
  auto* totalsFrame = new QGroupBox(QStringLiteral("Totals"), w);
  auto* totals = new QGridLayout(totalsFrame);
  const char* captions[] = {"Debits", "Credits", "( Debit - Credit )"};
  // Addresses of the ui_ members, so that one loop can create the three labels and store them.
  // With i = 1 it puts the caption Credits in column 1 and the label lblTotals1 below it.
  QLabel** labels[] = {&ui_.lblTotals0, &ui_.lblTotals1, &ui_.lblTotals2};
  const char* names[] = {"lblTotals0", "lblTotals1", "lblTotals2"};
  for (int i = 0; i < 3; ++i) {
    totals->addWidget(new QLabel(QString::fromLatin1(captions[i]), totalsFrame), 0, i);
    *labels[i] = forms::NewControl<QLabel>(totalsFrame, names[i]);
    (*labels[i])->setMinimumWidth(110);
    (*labels[i])->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    (*labels[i])->setFrameShape(QFrame::StyledPanel);
    totals->addWidget(*labels[i], 1, i);
  }
  bottom->addWidget(totalsFrame);
  left->addLayout(bottom);

  auto* buttons = new QVBoxLayout;
  outer->addLayout(buttons);
  ui_.cmdOption0 = forms::NewButton(w, "cmdOption0", QStringLiteral("&Save Batch"));
  ui_.cmdOption6 = forms::NewButton(w, "cmdOption6", QStringLiteral("Delete &Batch"));
  ui_.cmdOption2 = forms::NewButton(w, "cmdOption2", QStringLiteral("&Add Row"));
  ui_.cmdOption3 = forms::NewButton(w, "cmdOption3", QStringLiteral("&Delete Row"));
  ui_.cmdOption1 = forms::NewButton(w, "cmdOption1", QStringLiteral("&Close"));
  for (QPushButton* b : {ui_.cmdOption0, ui_.cmdOption6, ui_.cmdOption2, ui_.cmdOption3, ui_.cmdOption1})
    buttons->addWidget(b);
  buttons->addStretch();

  QWidget::setTabOrder(ui_.dtpBatchDate, ui_.cboBatchType);
  QWidget::setTabOrder(ui_.cboBatchType, ui_.txtParticular);
  QWidget::setTabOrder(ui_.txtParticular, ui_.grdAccounts);
  forms::EnterMovesOn(ui_.txtParticular);

  ui_.validation = new forms::FocusValidation(w, name());
  ui_.validation->onValidate(ui_.dtpBatchDate, [this](bool& c) { dtpBatchDate_Validate(c); });
  // Close does not set off the date check; otherwise a date in a closed month would hold the clerk
  // in the field with no way to leave.
  ui_.validation->setCausesValidation(ui_.cmdOption1, false);

  on(ui_.cmdOption0, &QPushButton::clicked, QStringLiteral("cmdOption0_Click"), [this] { cmdOption0_Click(); });
  on(ui_.cmdOption6, &QPushButton::clicked, QStringLiteral("cmdOption6_Click"), [this] { cmdOption6_Click(); });
  on(ui_.cmdOption1, &QPushButton::clicked, QStringLiteral("cmdOption1_Click"), [this] { cmdOption1_Click(); });
  on(ui_.cmdOption2, &QPushButton::clicked, QStringLiteral("cmdOption2_Click"), [this] { cmdOption2_Click(); });
  on(ui_.cmdOption3, &QPushButton::clicked, QStringLiteral("cmdOption3_Click"), [this] { cmdOption3_Click(); });

  // A failed validation keeps the entry where it is.
  on(ui_.grdAccounts, &ui::ctlGrid::ValidateEntry, QStringLiteral("grdAccounts_ValidateEntry"),
     [this](bool& cancel) { grdAccounts_ValidateEntry(cancel); });
  on(ui_.grdAccounts, &ui::ctlGrid::EnterCell, QStringLiteral("grdAccounts_EnterCell"),
     [this](bool& cancel) { grdAccounts_EnterCell(cancel); }, KeepAnswer);
  on(ui_.grdAccounts, &ui::ctlGrid::AfterValidate, QStringLiteral("grdAccounts_AfterValidate"),
     [this] { grdAccounts_AfterValidate(); });
  on(ui_.grdAccounts, &ui::ctlGrid::Browse, QStringLiteral("grdAccounts_Browse"), [this] { grdAccounts_Browse(); });
}

// ---------------------------------------------------------------- opening

void frmJournEntry::Form_Load() {
  // Cleared on each load, because a save, removal or confirmed exit leaves it true and the next
  // batch would then close without a question.
  leaving_ = false;
  const database::JournalBook& book = openBook();
  // Not every book's detail table need have this column. Without it the payee from the voucher
  // dialog is neither kept in the grid nor sent with the save.
  hasSubCode_ = app::DBConnection().ColumnExists(book.Detail(), QStringLiteral("SUBCODE"));
  InitGrdAccounts();
  ui_.cboBatchType->hide();
  ui_.cmdOption6->setText(QStringLiteral("Delete &Batch"));
  dailyTable_ = book.Daily();
  if (isJV()) {
    ui_.cmdOption6->setText(QStringLiteral("Cancel &Batch"));
    InitBatchTypes();
  }
  // Today is the date of a new batch; LoadVoucher replaces it with the stored date when the header
  // has one.
  ui_.dtpBatchDate->setDate(runtime::today());
  ui_.lblLabel14->setText(shownNumber());
  window()->setWindowTitle(app::BookTitle);
  ClearValues();
  debitTotal_ = creditTotal_ = Currency();
  // A batch that is not saved yet has nothing to cancel or delete.
  ui_.cmdOption6->setEnabled(!isNew());
  if (!isNew()) {
    LoadVoucher();
    DisplayDebitCredit();
    DisplayAccounts();
  }
  // Must come last: the snapshot has to hold the batch as loaded, or an untouched batch would
  // count as changed when the clerk leaves.
  shownState_ = entryState();
}

void frmJournEntry::Form_Unload() {}

// Esc and the close box leave the batch only as Close does: asked first.
void frmJournEntry::Form_QueryUnload(bool& cancel) {
  // An exit already confirmed, saved or started by code is not asked about a second time.
  if (leaving_ || UnloadingByCode()) return;
  if (askToLeave()) leaving_ = true;
  else cancel = true;
}

// Joins the particulars, date, type and grid into one text that can be compared. An input added to
// the window must be listed here too, or a change to it would be lost on exit without a question.
QString frmJournEntry::entryState() const {
  return ui::EntryState({ui_.txtParticular, ui_.dtpBatchDate, ui_.cboBatchType, ui_.grdAccounts});
}

// Asks only when the batch differs from what was opened (a new batch:
// empty); No, the default, keeps it.
bool frmJournEntry::askToLeave() {
  if (entryState() == shownState_) return true;
  if (MsgBox(QStringLiteral("Changes will be ignored! Do you really wish to Exit?"),
             vbYesNo | vbQuestion | forms::vbDefaultButton2, QStringLiteral("Warning")) == vbYes)
    return true;
  ui_.grdAccounts->setFocus();
  return false;
}

// Either sign is enough: the NEW marker that Add sets, or no internal number. A JV batch whose
// printed number is empty still counts as stored, because batch_ is filled.
bool frmJournEntry::isNew() const { return DisplayBatch == kNew || batch_.isEmpty(); }

QString frmJournEntry::shownNumber() const { return DisplayBatch.isEmpty() ? batch_ : DisplayBatch; }

void frmJournEntry::InitGrdAccounts() {
  ui::ctlGrid* g = ui_.grdAccounts;
  g->Cols(jcCount);
  // Shrinks the grid to the heading and one line, removes that line with its contents, then sets
  // two rows again so that one empty line is there to type in.
  g->Rows(2);
  g->RemoveRow(1);
  g->Rows(2);
  // Columns of width 0 are not for the clerk: the voucher, option, payee and subsidiary flag are
  // filled by the validation and by LoadVoucher.
  const struct {
    qint16 col;
    const char* heading;
    qint16 width;
  } cols[] = {{0, "", 250},          {jcCode, "Code", 1300},    {jcDept, "Dept.", 1000},
              {jcVoucher, "Voucher", 0}, {jcDescription, "Description", 4420}, {jcDebit, "Debit", 1500},
              {jcCredit, "Credit", 1500}, {jcOption, "", 0},   {jcSubCode, "", 0}, {jcSubsidiary, "", 0}};
  for (const auto& c : cols) {
    g->SetText(0, c.col, QString::fromLatin1(c.heading));
    g->SetColWidth(c.col, c.width);
  }
  for (qint16 c : {jcCode, jcDept, jcDescription}) g->SetColumnFilter(c, 1);
  for (qint16 c : {jcDebit, jcCredit}) {
    g->SetColumnFilter(c, 2);
    g->SetMoneyColumn(c);
  }
  g->SetColumnBrowse(jcCode, true);
  // Locks the columns that code fills, which leaves code, department, debit and credit open for
  // typing.
  for (qint16 c = 1; c < jcCount; ++c)
    g->SetColumnLock(c, c == jcVoucher || c == jcDescription || c == jcOption || c == jcSubCode || c == jcSubsidiary);
  g->ValidateBlank(jcDept, true);
}

// Leaves the date and the batch type alone, since Form_Load has already set both by the time it
// calls this.
void frmJournEntry::ClearValues() {
  ui_.txtParticular->clear();
  ui_.grdAccounts->Rows(2);
  ui_.grdAccounts->RemoveRow(1);
  ui_.lblAccount->clear();
  for (QLabel* l : {ui_.lblTotals0, ui_.lblTotals1, ui_.lblTotals2}) l->clear();
}

// The order of the items is fixed by SetBatchType and GetBatchType, which use positions 0 and 1.
// Only the JV book fills and shows the list.
void frmJournEntry::InitBatchTypes() {
  ui_.cboBatchType->clear();
  ui_.cboBatchType->addItem(QStringLiteral("GENERAL JOURNAL"));
  ui_.cboBatchType->addItem(QStringLiteral("YEAR END ADJUSTMENT"));
  ui_.cboBatchType->show();
  ui_.cboBatchType->setCurrentIndex(0);
}

// Only YE, in upper or lower case and with blanks around it, selects the year end item. Other
// values, an empty type included, fall back to the general journal.
void frmJournEntry::SetBatchType(const QString& type) {
  ui_.cboBatchType->setCurrentIndex(type.trimmed().compare(QLatin1String("YE"), Qt::CaseInsensitive) == 0 ? 1 : 0);
}

// The reverse of SetBatchType. In the AR and CR books the list has no items, so the index is -1
// and the type sent with the save is empty.
QString frmJournEntry::GetBatchType() const {
  switch (ui_.cboBatchType->currentIndex()) {
    case 0: return QStringLiteral("JV");
    case 1: return QStringLiteral("YE");
    default: return QString();
  }
}

QString frmJournEntry::GetPeriod() const { return app::GetPeriod(ui_.dtpBatchDate->date()); }

// The batch's lines, then its header (also for a batch without lines).
void frmJournEntry::LoadVoucher() {
  auto& c = app::DBConnection();
  const database::JournalBook& book = openBook();
  ui::ctlGrid* g = ui_.grdAccounts;
  g->Rows(2);
  g->Row(1);
  auto rs = c.Call(QStringLiteral("sp_Load_BatchDT"), {book.Code(), batch_});
  masters::clsAccount account;
  for (qint16 row = 1; !rs.Eof(); rs.MoveNext(), ++row) {
    if (row >= g->Rows()) g->Rows(qint16(row + 1));
    const QString code = rs.Text(QStringLiteral("Code"));
    g->SetText(row, jcCode, code);
    g->SetText(row, jcDept, rs.Text(QStringLiteral("Dept")));
    g->SetText(row, jcDescription, rs.Text(QStringLiteral("Description")));
    g->SetText(row, jcVoucher, rs.Text(QStringLiteral("Voucher")));
    g->SetText(row, jcSubCode, rs.Text(QStringLiteral("SubCode")));
    // A null amount leaves the cell blank, while a stored zero is shown as a formatted amount.
    g->SetText(row, jcDebit,
               rs.IsNull(QStringLiteral("Debit")) ? QString() : app::FormatAmount(rs.Money(QStringLiteral("Debit"))));
    g->SetText(row, jcCredit,
               rs.IsNull(QStringLiteral("Credit")) ? QString() : app::FormatAmount(rs.Money(QStringLiteral("Credit"))));
    // The flag is read from the account as it stands now and not from the stored line, so a change
    // to the account applies when an old batch is opened.
    account.Search(code, QStringLiteral("ALL"));
    g->SetText(row, jcSubsidiary, account.Found() ? QString::number(account.Subsidiary()) : QString());
    // A payables line that refers to the batch's own voucher re-opens with
    // that option, so that checking it again does not look the voucher up
    // among the payables vouchers.
    const QString voucher = rs.Text(QStringLiteral("Voucher")).trimmed();
    if (code.trimmed().compare(app::APAcct.trimmed(), Qt::CaseInsensitive) == 0 &&
        voucher.compare(database::ownVoucher(book, batch_), Qt::CaseInsensitive) == 0)
      g->SetText(row, jcOption, kThis);
  }
  const auto header = c.OpenRecordset(
      QStringLiteral("SELECT Particular, BatchType, BatchDate, RowVersion FROM %1 WHERE Batch = ?").arg(book.Header()),
      db::Params{batch_});
  QString type;
  if (!header.Eof()) {
    ui_.txtParticular->setText(header.Text(0));
    type = header.Text(1);
    if (!header.IsNull(2)) ui_.dtpBatchDate->setDate(header.Value(2).toDate());
    // Kept for saveBatch and removeBatch, which receive it as the version this window was loaded
    // from.
    rowVersion_ = header.Value(3).toLongLong();
  }
  if (isJV()) SetBatchType(type);
}

// ---------------------------------------------------------------- lines

void frmJournEntry::DisplayDebitCredit() {
  ui::ctlGrid* g = ui_.grdAccounts;
  debitTotal_ = creditTotal_ = Currency();
  for (qint16 r = 1; r < g->Rows(); ++r) {
    // Lines without an account are left out of the totals, just as the save leaves them out of the
    // batch.
    if (g->GetText(r, jcCode).trimmed().isEmpty()) continue;
    debitTotal_ += Value(g->GetText(r, jcDebit));
    creditTotal_ += Value(g->GetText(r, jcCredit));
  }
  ui_.lblTotals0->setText(app::FormatAmount(debitTotal_));
  ui_.lblTotals1->setText(app::FormatAmount(creditTotal_));
  // Negative when credits are larger: debits of 1,000 against credits of 1,200 give -200. The
  // batch can be saved only at zero.
  ui_.lblTotals2->setText(app::FormatAmount(debitTotal_ - creditTotal_));
}

void frmJournEntry::DisplayAccounts() {
  ui_.lblAccount->setText(ui_.grdAccounts->GetText(ui_.grdAccounts->Row(), jcDescription));
}

// Sets the flag again for each line whose account is found. The save calls it first because a code
// picked through the browse brings only its title, and the department check relies on the flag.
void frmJournEntry::FillSubsidiaryColumn() {
  ui::ctlGrid* g = ui_.grdAccounts;
  masters::clsAccount account;
  for (qint16 r = 1; r < g->Rows(); ++r) {
    account.Search(g->GetText(r, jcCode), QStringLiteral("ALL"));
    if (account.Found()) g->SetText(r, jcSubsidiary, QString::number(account.Subsidiary()));
  }
}

// Checks the cell being left, while its new text is still in TextEntry and not yet in the grid.
// Only the code and department columns are checked; setting cancel keeps the clerk in the cell.
void frmJournEntry::grdAccounts_ValidateEntry(bool& cancel) {
  ui::ctlGrid* g = ui_.grdAccounts;
  const qint16 row = g->Row();
  if (g->Col() == jcCode) {
    masters::clsAccount account;
    if (!account.Validate(g->TextEntry(), QStringLiteral("ALL"))) {
      cancel = true;
      return;
    }
    // What the line held, for a reference-voucher dialog closed with Cancel.
    const QString before[] = {g->GetText(row, jcCode), g->GetText(row, jcDescription),
                              g->GetText(row, jcSubsidiary)};
    // The account's own code replaces the typed text, so the cell holds the code as the account
    // list has it.
    g->TextEntry(account.AccountCode());
    g->SetText(row, jcDescription, account.AccountTitle());
    g->SetText(row, jcSubsidiary, QString::number(account.Subsidiary()));
    if (account.AccountCode().compare(app::APAcct.trimmed(), Qt::CaseInsensitive) != 0) return;
    // A line on the payables account names the voucher it pays. "THIS" is
    // kept as a marker: the save makes the batch's own voucher of it, under
    // the number the batch has then.
    const QString option = g->GetText(row, jcOption);
    // A line marked THIS has no fixed voucher yet, so the dialog opens with a blank number and the
    // option alone says what was chosen.
    const QString voucher = option == kThis ? QString() : g->GetText(row, jcVoucher);
    payables::clsVoucher v;
    if (!v.InputVoucherInfo(voucher, g->GetText(row, jcSubCode), app::GetAcctName(account.AccountCode()), option)) {
      // Cancel leaves the line as it was: the code typed is dropped and the
      // grid moves on, so the clerk is never held in the cell.
      g->TextEntry(before[0]);
      g->SetText(row, jcDescription, before[1]);
      g->SetText(row, jcSubsidiary, before[2]);
      return;
    }
    // For THIS the voucher cell is left blank and only the option marks the line; other choices
    // store the voucher number itself.
    g->SetText(row, jcVoucher, v.VoucherOption() == kThis ? QString() : v.Voucher().trimmed());
    if (hasSubCode_) g->SetText(row, jcSubCode, v.VendorID());
    if (!v.VendorID().trimmed().isEmpty())
      g->SetText(row, jcDescription,
                 app::GetAcctName(account.AccountCode()) + QStringLiteral(" - ") + app::GetVendorName(v.VendorID()));
    g->SetText(row, jcOption, v.VoucherOption());
  } else if (g->Col() == jcDept) {
    // An account whose flag is not 1 takes no department, so nothing is checked.
    if (Value(g->GetText(row, jcSubsidiary)) != Currency(1)) return;
    masters::clsCostCenter centre;
    if (!centre.Validate(g->TextEntry())) {
      cancel = true;
      return;
    }
    g->TextEntry(centre.Code());
    // The description is built again from both account and department, replacing the plain account
    // title.
    g->SetText(row, jcDescription, app::GetAcctName(g->GetText(row, jcCode), centre.Code()));
  }
}

// Offers the account list by validating an empty code. A dialog closed without a choice leaves the
// line untouched.
void frmJournEntry::grdAccounts_Browse() {
  ui::ctlGrid* g = ui_.grdAccounts;
  if (g->Col() != jcCode) return;
  masters::clsAccount account;
  if (!account.Validate(QString(), QStringLiteral("ALL"))) return;
  g->SetText(g->Row(), jcCode, account.AccountCode());
  g->SetText(g->Row(), jcDescription, account.AccountTitle());
}

// Refuses the department cell on lines whose account needs none, so the clerk can't type a
// department there.
void frmJournEntry::grdAccounts_EnterCell(bool& cancel) {
  ui::ctlGrid* g = ui_.grdAccounts;
  if (g->Col() == jcDept && Value(g->GetText(g->Row(), jcSubsidiary)) != Currency(1)) cancel = true;
}

void frmJournEntry::grdAccounts_AfterValidate() {
  DisplayDebitCredit();
  DisplayAccounts();
}

// The date decides the period, so a date in a closed month is refused at once. The save makes the
// same check again, since a new batch can be saved on its default date without this field being
// visited.
void frmJournEntry::dtpBatchDate_Validate(bool& cancel) {
  if (app::IsBookOpen(openBook().Code(), GetPeriod())) return;
  MsgBox(database::closedMonthMessage(openBook().Code(), GetPeriod()), vbInformation);
  cancel = true;
}

// ---------------------------------------------------------------- buttons

void frmJournEntry::cmdOption1_Click() {
  if (!askToLeave()) return;
  leaving_ = true;
  Unload();
}

// An empty line below the line in hand (the first line when none is), which
// becomes the line in hand: the lines typed keep their order.
void frmJournEntry::cmdOption2_Click() {
  ui::ctlGrid* g = ui_.grdAccounts;
  // Limited to the row count, so below the last line this appends: in a grid of 4 rows with row 3
  // in hand, the new line becomes row 4. With the heading or no row in hand it becomes row 1.
  const qint16 below = g->Row() < 1 ? qint16(1) : qint16(std::min<int>(g->Row() + 1, g->Rows()));
  g->InsertRow(below);
  g->Row(below);
}

void frmJournEntry::cmdOption3_Click() {
  if (MsgBox(QStringLiteral("Are you sure you want to delete this row ?"), vbYesNo | vbQuestion,
             QStringLiteral(" Warning")) != vbYes)
    return;
  ui_.grdAccounts->RemoveRow(ui_.grdAccounts->Row());
  // Another line may now be the one in hand and the sums have changed, so both displays are worked
  // out again.
  DisplayAccounts();
  DisplayDebitCredit();
}

// The save checks, in order; the first that fails says why and saves nothing.
void frmJournEntry::cmdOption0_Click() {
  ui::ctlGrid* g = ui_.grdAccounts;
  FillSubsidiaryColumn();
  if (!app::IsBookOpen(openBook().Code(), GetPeriod())) {
    MsgBox(database::closedMonthMessage(openBook().Code(), GetPeriod()), vbInformation);
    return;
  }
  // An amount without an account would vanish unseen, because the totals and the save both skip
  // such lines. A debit of 500 on a line with no code therefore stops the save here.
  for (qint16 r = 1; r < g->Rows(); ++r)
    if (g->GetText(r, jcCode).trimmed().isEmpty() &&
        (!Value(g->GetText(r, jcCredit)).isZero() || !Value(g->GetText(r, jcDebit)).isZero())) {
      MsgBox(QStringLiteral("Please enter an account for line #%1.").arg(r), vbInformation);
      return;
    }
  // Works the totals out from the grid now, so the comparison does not rest on figures from an
  // earlier edit.
  DisplayDebitCredit();
  if (debitTotal_ != creditTotal_) {
    MsgBox(QStringLiteral("Debit Total must be equal to Credit Total "), vbCritical, QStringLiteral("Warning"));
    g->setFocus();
    return;
  }
  for (qint16 r = 1; r < g->Rows(); ++r)
    if (Value(g->GetText(r, jcSubsidiary)) == Currency(1) && g->GetText(r, jcDept).trimmed().isEmpty()) {
      MsgBox(QStringLiteral("Please select a department for account %1.").arg(g->GetText(r, jcCode)), vbInformation);
      return;
    }
  // The JV application writes the same payables links as the batch's lines;
  // a void's batch keeps them.
  if (isJV() && !isNew())
    if (const QString question = applicationQuestion(app::DBConnection(), batch_);
        !question.isEmpty() && MsgBox(question, vbYesNo | vbQuestion | forms::vbDefaultButton2) != vbYes)
      return;
  Save_Routine();
}

// Called once the checks have passed. Copies the window into a BatchEntry, has it saved, and
// closes only on success.
void frmJournEntry::Save_Routine() {
  ui::ctlGrid* g = ui_.grdAccounts;
  const bool jv = isJV();
  BatchEntry e;
  e.book = openBook().Code();
  // An empty number tells saveBatch that the batch is new; the number it then has comes back in
  // the result.
  e.batch = isNew() ? QString() : batch_;
  e.display = shownNumber();
  e.rowVersion = rowVersion_;
  e.batchDate = ui_.dtpBatchDate->date();
  e.batchType = GetBatchType();
  e.particular = ui_.txtParticular->text();
  e.userCode = app::UserCode;
  // Only a stored JV batch has these numbers to hand back. For a new one DisplayBatch still holds
  // the NEW marker, which must not be sent as a printed number.
  if (jv && !isNew()) {
    e.printed = DisplayBatch;
    e.year = JVYear;
    e.month = JVMonth;
    e.series = JVSeries;
  }
  for (qint16 r = 1; r < g->Rows(); ++r) {
    const QString code = g->GetText(r, jcCode).trimmed();
    // Skips blank lines, so gaps in the grid do not become lines of the batch.
    if (code.isEmpty()) continue;
    database::BatchLine l;
    l.code = code;
    l.dept = g->GetText(r, jcDept);
    l.description = g->GetText(r, jcDescription);
    l.debit = Value(g->GetText(r, jcDebit));
    l.credit = Value(g->GetText(r, jcCredit));
    if (hasSubCode_) l.subCode = g->GetText(r, jcSubCode);
    l.isPayables = code.compare(app::APAcct.trimmed(), Qt::CaseInsensitive) == 0;
    // A line marked THIS goes out with an empty voucher, since a new batch has no number at this
    // point from which its own voucher could be made.
    l.voucher = g->GetText(r, jcOption) == kThis ? QString() : g->GetText(r, jcVoucher);
    e.lines << l;
  }
  SavedBatch saved;
  // A refusal shows its text and returns before any field is changed, so the window stays open
  // with the entry intact and the clerk can try again.
  try {
    saved = saveBatch(app::DBConnection(), e);
  } catch (const BatchRefusal& refusal) {
    MsgBox(refusal.text, vbExclamation);
    return;
  }
  // Takes over the numbers that the save returned, which for a new batch are its first.
  app::BatchNumber = saved.batch;
  batch_ = saved.batch;
  if (jv) {
    DisplayBatch = saved.printed;
    JVYear = saved.year;
    JVMonth = saved.month;
    JVSeries = saved.series;
  }
  changed_ = true;
  leaving_ = true;
  Unload();
  // Shown after the window has closed, so the text is made from local values and not from the
  // controls.
  MsgBox(QStringLiteral("Batch %1 is successfully saved.").arg(jv ? saved.printed : saved.batch), vbInformation);
}

// Removes the stored batch after a confirmation that says cancel in the JV book and delete in the
// others.
void frmJournEntry::cmdOption6_Click() {
  if (isNew()) return;
  const bool jv = isJV();
  const QString verb = jv ? QStringLiteral("cancel") : QStringLiteral("delete");
  if (MsgBox(QStringLiteral("Are you sure you want to %1 this batch ?").arg(verb), vbYesNo | vbQuestion,
             QStringLiteral("Warning")) != vbYes)
    return;
  // Only the book, the numbers and the row version are sent; unsaved edits in the grid play no
  // part in a removal.
  BatchEntry e;
  e.book = openBook().Code();
  e.batch = batch_;
  e.display = shownNumber();
  e.rowVersion = rowVersion_;
  try {
    removeBatch(app::DBConnection(), e);
  } catch (const BatchRefusal& refusal) {
    MsgBox(refusal.text, vbExclamation);
    return;
  }
  // Reached only when removeBatch did not refuse. Setting leaving_ before Unload lets the window
  // close without asking about edits to a batch that is gone.
  changed_ = true;
  leaving_ = true;
  Unload();
}

}  // namespace orv::books::journal
