/*
 * Applies the payables amount of a stored JV batch to AP vouchers. Leaving the batch box loads the
 * batch: its header and account lines for display, its payables amount, and its present
 * application as rows of the vouchers grid. The clerk picks vouchers and amounts there, and Save
 * checks the grid and hands the new lines, together with the state read at load, to
 * saveApplication. batch_ is the shared mark of a loaded batch, changed_ decides whether leaving
 * it asks first, and clearing_ keeps the grid from taking the focus while the form empties itself.
 * Clear_Values resets this state, so it has to run before a batch's values are set.
 */
#include "books/journal/frmJournEntryVP.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/module1.h"
#include "books/journal/PaymentApplication.h"
#include "books/journal/frmBegBalanceLines.h"
#include "books/journal/data/JournalBatches.h"
#include "database/Periods.h"
#include "payables/data/VoucherBalances.h"
#include "masters/accounts/clsAccount.h"
#include "masters/payees/clsVendor.h"
#include "payables/clsVoucher.h"
#include "platform/forms/Busy.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"
#include "platform/forms/modLayout.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/DateText.h"
#include "ui/ctlGrid.h"

namespace orv::books::journal {

using app::APAcct;
using app::DBConnection;
using app::FormatAmount;
using app::Value;
using forms::MsgBox;
using forms::vbExclamation;
using forms::vbYes;

namespace {

// Columns of the vouchers grid.
enum VoucherCol : qint16 {
  // vcCount is the number of columns given to the grid, here 11 (0 to 10), so a new column goes
  // before it and also needs its row in InitGrdVoucher.
  vcVendor = 2, vcVoucher, vcInvoice, vcDate, vcAmount, vcBalance, vcToPay, vcLeft, vcTrade, vcCount
};
// Columns of the batch's lines.
enum AccountCol : qint16 { acCode = 1, acDept, acDescription, acDebit, acCredit, acSubsidiary, acTitle, acCount };

// Shared by loading another batch and by Ignore; closing the window has its own wording.
const QString kIgnore = QStringLiteral("Changes will not be saved. Do you want to ignore the changes?");

// The payee of a voucher: an AP voucher's, else a registry voucher's.
QString payeeOf(db::Connection& c, const QString& voucher) {
  // The registry is asked only when AP gives no valid value. A voucher in neither table yields an
  // empty payee.
  const QVariant v = c.Scalar(QStringLiteral("SELECT VendorID FROM AP WHERE Voucher = ?"), db::Params{voucher});
  if (v.isValid()) return v.toString();
  return c.Scalar(QStringLiteral("SELECT VendorID FROM Vouchers WHERE Voucher = ?"), db::Params{voucher}).toString();
}

// The amount as the save compares and writes it: two decimals, halves to even.
Currency cents(Currency amount) { return amount.rounded(2); }

}  // namespace

frmJournEntryVP::frmJournEntryVP() : Form(QStringLiteral("frmJournEntryVP")) {}

// ---------------------------------------------------------------- controls

void frmJournEntryVP::buildControls(QWidget* w) {
  // Drops the pointers of an earlier window before the new controls are created.
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Journal Voucher"));
  w->resize(940, 560);
  auto* outer = new QVBoxLayout(w);

  auto* heading = new QHBoxLayout;
  ui_.lblTitle = forms::NewControl<QLabel>(w, "lblTitle");
  ui_.lblTitle->setText(QStringLiteral("Journal Voucher"));
  QFont big = ui_.lblTitle->font();
  big.setPointSize(big.pointSize() + 4);
  big.setBold(true);
  ui_.lblTitle->setFont(big);
  ui_.lblTransType = forms::NewControl<QLabel>(w, "lblTransType");
  heading->addWidget(ui_.lblTitle);
  heading->addWidget(ui_.lblTransType);
  heading->addStretch();
  outer->addLayout(heading);

  auto* header = new QGridLayout;
  outer->addLayout(header);
  header->addWidget(new QLabel(QStringLiteral("Batch"), w), 0, 0);
  ui_.txtBatch = forms::NewControl<QLineEdit>(w, "txtBatch");
  header->addWidget(ui_.txtBatch, 0, 1);
  header->addWidget(new QLabel(QStringLiteral("Batch Date"), w), 0, 2);
  ui_.txtBatchDate = forms::NewControl<QLineEdit>(w, "txtBatchDate");
  header->addWidget(ui_.txtBatchDate, 0, 3);
  header->addWidget(new QLabel(QStringLiteral("Amount"), w), 0, 4);
  ui_.txtVPAmount = forms::NewControl<QLineEdit>(w, "txtVPAmount");
  ui_.txtVPAmount->setAlignment(Qt::AlignRight);
  header->addWidget(ui_.txtVPAmount, 0, 5);
  header->addWidget(new QLabel(QStringLiteral("Particulars"), w), 1, 0);
  ui_.txtCVParticular = forms::NewControl<QPlainTextEdit>(w, "txtCVParticular");
  ui_.txtCVParticular->setReadOnly(true);
  ui_.txtCVParticular->setMaximumHeight(60);
  header->addWidget(ui_.txtCVParticular, 1, 1, 1, 5);

  ui_.tabVoucher = forms::NewControl<QTabWidget>(w, "tabVoucher");
  // The pages get their parent when addTab takes them. Their order matters: the rest of the form
  // counts on index 0 for the vouchers and 1 for the account entries.
  auto* page0 = new QWidget;
  auto* page0Layout = new QVBoxLayout(page0);
  ui_.fraVoucher = forms::NewControl<QGroupBox>(page0, "fraVoucher");
  ui_.fraVoucher->setTitle(QStringLiteral("AP Vouchers"));
  auto* fraVoucherLayout = new QVBoxLayout(ui_.fraVoucher);
  ui_.grdVoucher = forms::NewControl<ui::ctlGrid>(ui_.fraVoucher, "grdVoucher");
  fraVoucherLayout->addWidget(ui_.grdVoucher);
  page0Layout->addWidget(ui_.fraVoucher, 1);
  auto* totalRow = new QHBoxLayout;
  totalRow->addStretch();
  totalRow->addWidget(new QLabel(QStringLiteral("Total amount to pay"), page0));
  ui_.txtTotal = forms::NewControl<QLineEdit>(page0, "txtTotal");
  ui_.txtTotal->setAlignment(Qt::AlignRight);
  totalRow->addWidget(ui_.txtTotal);
  page0Layout->addLayout(totalRow);
  ui_.tabVoucher->addTab(page0, QStringLiteral("AP Vouchers To Pay"));
  auto* page1 = new QWidget;
  auto* page1Layout = new QVBoxLayout(page1);
  ui_.fraAccounts = forms::NewControl<QGroupBox>(page1, "fraAccounts");
  ui_.fraAccounts->setTitle(QStringLiteral("Account Entries"));
  auto* fraAccountsLayout = new QVBoxLayout(ui_.fraAccounts);
  ui_.grdAccounts = forms::NewControl<ui::ctlGrid>(ui_.fraAccounts, "grdAccounts");
  fraAccountsLayout->addWidget(ui_.grdAccounts);
  page1Layout->addWidget(ui_.fraAccounts);
  ui_.tabVoucher->addTab(page1, QStringLiteral("Account Entries"));
  outer->addWidget(ui_.tabVoucher, 1);

  auto* buttons = new QHBoxLayout;
  ui_.cmdOption0 = forms::NewButton(w, "cmdOption0", QStringLiteral("&Save"));
  ui_.cmdOption1 = forms::NewButton(w, "cmdOption1", QStringLiteral("&Ignore"));
  ui_.cmdOption2 = forms::NewButton(w, "cmdOption2", QStringLiteral("&Close"));
  ui_.cmdOption3 = forms::NewButton(w, "cmdOption3", QStringLiteral("&Delete Row"));
  buttons->addStretch();
  for (QPushButton* b : {ui_.cmdOption0, ui_.cmdOption1, ui_.cmdOption2, ui_.cmdOption3}) buttons->addWidget(b);
  outer->addLayout(buttons);

  forms::EnterMovesOn(ui_.txtBatch);
  ui_.validation = new forms::FocusValidation(w, name());
  ui_.validation->onValidate(ui_.txtBatch, [this](bool& c) { txtBatch_Validate(c); });
  // Ignore, Close and Delete Row can be pressed while the box holds a number that would be
  // refused. Save is left out of the list, so a number just typed is validated before the save
  // starts.
  for (QPushButton* b : {ui_.cmdOption1, ui_.cmdOption2, ui_.cmdOption3}) ui_.validation->setCausesValidation(b, false);

  on(ui_.cmdOption0, &QPushButton::clicked, QStringLiteral("cmdOption0_Click"), [this] { cmdOption0_Click(); });
  on(ui_.cmdOption1, &QPushButton::clicked, QStringLiteral("cmdOption1_Click"), [this] { cmdOption1_Click(); });
  // Close has no handler of its own: the question about unsaved changes is put by
  // Form_QueryUnload.
  on(ui_.cmdOption2, &QPushButton::clicked, QStringLiteral("cmdOption2_Click"), [this] { Unload(); });
  on(ui_.cmdOption3, &QPushButton::clicked, QStringLiteral("cmdOption3_Click"), [this] { cmdOption3_Click(); });
  // Connected after both pages are added, because the first addTab already emits currentChanged
  // and would run tabVoucher_Click on a form that is still being built.
  on(ui_.tabVoucher, &QTabWidget::currentChanged, QStringLiteral("tabVoucher_Click"), [this] { tabVoucher_Click(); });

  // ValidateEntry comes while the cell still holds its old text and the new one is in TextEntry;
  // AfterValidate comes once the cell is settled. The pair shares cellBefore_ to tell whether the
  // cell changed.
  on(ui_.grdVoucher, &ui::ctlGrid::ValidateEntry, QStringLiteral("grdVoucher_ValidateEntry"),
     [this](bool& cancel) { grdVoucher_ValidateEntry(cancel); });
  on(ui_.grdVoucher, &ui::ctlGrid::AfterValidate, QStringLiteral("grdVoucher_AfterValidate"),
     [this] { grdVoucher_AfterValidate(); });
}

// The grids get their columns first, since Clear_Values walks Cols() to blank them. Clear_Values
// leaves the batch box and the type label alone, so both are cleared here.
void frmJournEntryVP::Form_Load() {
  InitGrdVoucher();
  InitGrdAccounts();
  for (QLineEdit* e : {ui_.txtBatchDate, ui_.txtVPAmount, ui_.txtTotal}) forms::LockTextBox(e, true);
  Clear_Values();
  clearing_ = false;
  ui_.txtBatch->clear();
  ui_.lblTransType->clear();
}

// The clerk types only in Vendor and Amount to pay; the other columns are filled by code. APV No.
// and Trade have no width but still hold values: SaveVoucher takes the voucher number from the
// hidden column.
void frmJournEntryVP::InitGrdVoucher() {
  begbal::initGrid(ui_.grdVoucher, vcCount,
                   {{0, "", 0, 0, true},
                    {1, "*", 0, 0, true},
                    {vcVendor, "Vendor", 1200, 0, false},
                    {vcVoucher, "APV No.", 0, 0, true},
                    {vcInvoice, "Invoice", 1440, 0, true},
                    {vcDate, "APV Date", 1335, 0, true},
                    {vcAmount, "Orig. Amount", 1590, 0, true},
                    {vcBalance, "APV Balance", 1505, 0, true},
                    {vcToPay, "Amount to pay", 1640, 2, false},
                    {vcLeft, "Balance", 1640, 0, true},
                    {vcTrade, "Trade", 0, 0, true}});
  // Amounts: the one typed is refused past the centavo or the money limit.
  for (qint16 c : {vcAmount, vcBalance, vcToPay, vcLeft}) ui_.grdVoucher->SetMoneyColumn(c);
}

// No column is open for typing, so the lines change only through Delete Row. The last two columns
// have no width and keep the account's subsidiary and title.
void frmJournEntryVP::InitGrdAccounts() {
  begbal::initGrid(ui_.grdAccounts, acCount,
                   {{0, "", 0, 0, true},
                    {acCode, "Code", 1500, 0, true},
                    {acDept, "Department", 1000, 0, true},
                    {acDescription, "Description", 3720, 0, true},
                    {acDebit, "Debit", 2010, 0, true},
                    {acCredit, "Credit", 1830, 0, true},
                    {acSubsidiary, "", 0, 0, true},
                    {acTitle, "", 0, 0, true}});
  for (qint16 c : {acDebit, acCredit}) ui_.grdAccounts->SetMoneyColumn(c);
}

// Brings the form back to the state with no batch loaded. The batch box keeps its text, because
// the callers set or clear it themselves.
void frmJournEntryVP::Clear_Values() {
  editMark_.clear();
  changed_ = false;
  ui_.txtBatchDate->clear();
  ui_.txtCVParticular->clear();
  ui_.txtVPAmount->clear();
  ui_.txtTotal->clear();
  for (ui::ctlGrid* g : {ui_.grdVoucher, ui_.grdAccounts}) {
    g->Rows(2);
    for (qint16 c = 0; c < g->Cols(); ++c) g->SetText(1, c, QString());
    g->Row(1);
  }
  // Disabled before the tab is switched: going back to page 0 runs tabVoucher_Click, which would
  // otherwise move the focus into the grid while a new batch is loading.
  ui_.fraVoucher->setEnabled(false);
  ui_.tabVoucher->setCurrentIndex(0);
  payablesAmount_ = {};
  batch_.clear();
  batchDate_ = {};
  rowVersion_ = 0;
  application_.clear();
  clearing_ = false;
}

// ---------------------------------------------------------------- loading

// The batch loads when the box is left with another number: one on file,
// not cancelled, in an open month. Over a loaded batch with vouchers the
// user is asked first; No puts the loaded number back.
void frmJournEntryVP::txtBatch_Validate(bool& cancel) {
  const QString typed = ui_.txtBatch->text().trimmed();
  // Leaving the box with the loaded number still in it, in upper or lower case, must not load the
  // batch again, as that would throw away what was entered since.
  if (typed.isEmpty() || (!batch_.isEmpty() && typed.compare(batch_, Qt::CaseInsensitive) == 0)) return;
  auto& c = DBConnection();
  const auto rs = c.OpenRecordset(
      QStringLiteral("SELECT Batch, Particular, BatchDate, Posted, Cancelled, Period, RowVersion FROM JV WHERE Batch = ?"),
      db::Params{typed});
  // The checks run before anything is cleared. A refused number keeps the focus in the box and
  // leaves the loaded batch and its entries as they were.
  if (rs.Eof()) {
    MsgBox(QStringLiteral("Batch not on file."), vbExclamation);
    cancel = true;
    return;
  }
  if (rs.Int(QStringLiteral("Cancelled")) != 0) {
    MsgBox(QStringLiteral("Batch number was cancelled! Please enter another."), vbExclamation);
    cancel = true;
    return;
  }
  if (!database::isMonthOpen(c, QStringLiteral("JV"), rs.Text(QStringLiteral("Period")))) {
    MsgBox(QStringLiteral("The month of this batch is already closed."), vbExclamation);
    cancel = true;
    return;
  }
  // What counts is changed_, not whether the grid has vouchers: a batch only looked at is replaced
  // without a question. After No the box shows the loaded number again and can be left normally,
  // so cancel stays false.
  if (changed_ &&
      MsgBox(kIgnore, forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2) != vbYes) {
    ui_.txtBatch->setText(batch_);
    return;
  }
  // Has to come before the assignments below, since it wipes batch_, batchDate_, rowVersion_ and
  // the application. The record read above is a local and is still good for use.
  Clear_Values();
  const QString batch = rs.Text(QStringLiteral("Batch"));
  // The number as stored replaces the typed one, so the box and batch_ agree in spelling.
  ui_.txtBatch->setText(batch);
  editMark_ = QStringLiteral("EDIT");
  ui_.lblTransType->setText(QStringLiteral("Edit Voucher"));
  batch_ = batch;
  batchDate_ = rs.Date(QStringLiteral("BatchDate"));
  // Belongs to the header as it was read for the checks above; SaveVoucher passes it on as the
  // version the clerk worked from.
  rowVersion_ = rs.Int(QStringLiteral("RowVersion"));
  LoadJV(batch);
  LoadPayableAmount(batch);
  ui_.txtVPAmount->setText(FormatAmount(payablesAmount_));
  LoadApplication(batch);
  // Vouchers are entered against a payables amount; an application the
  // batch still carries without one can be taken off.
  ui_.fraVoucher->setEnabled(!payablesAmount_.isZero() || hasVoucherRows());
}

void frmJournEntryVP::LoadJV(const QString& batch) {
  auto& c = DBConnection();
  const auto header = c.OpenRecordset(QStringLiteral("SELECT BatchDate, Particular FROM JV WHERE Batch = ?"), db::Params{batch});
  if (!header.Eof()) {
    ui_.txtBatchDate->setText(payables::GeneralDate(header.Value(QStringLiteral("BatchDate"))));
    ui_.txtCVParticular->setPlainText(header.Text(QStringLiteral("Particular")));
  }
  auto rs = c.OpenRecordset(QStringLiteral("SELECT Code, Dept, Description, Debit, Credit FROM JVDT WHERE Batch = ? "
                                           "ORDER BY SeqNo"),
                            db::Params{batch});
  ui::ctlGrid* g = ui_.grdAccounts;
  g->Rows(2);
  for (qint16 col = 0; col < g->Cols(); ++col) g->SetText(1, col, QString());
  masters::clsAccount account;
  qint16 row = 0;
  for (; !rs.Eof(); rs.MoveNext()) {
    if (++row >= g->Rows()) g->Rows(qint16(row + 1));
    // Fields are read by position, 0 for Code up to 4 for Credit, so a change to the SELECT list
    // must be made here too.
    const QString code = rs.Text(0);
    g->SetText(row, acCode, code);
    g->SetText(row, acDept, rs.Text(1));
    g->SetText(row, acDescription, rs.Text(2));
    g->SetText(row, acDebit, FormatAmount(rs.Money(3)));
    g->SetText(row, acCredit, FormatAmount(rs.Money(4)));
    // One account object serves all lines. A code that isn't found still shows its line, with the
    // two hidden columns left empty.
    account.Search(code, QStringLiteral("ALL"));
    g->SetText(row, acSubsidiary, account.Found() ? QString::number(account.Subsidiary()) : QString());
    g->SetText(row, acTitle, account.Found() ? account.AccountTitle() : QString());
  }
  g->Row(1);
}

// The amount can be positive, negative or zero, and SaveVoucher holds each applied line to its
// sign.
void frmJournEntryVP::LoadPayableAmount(const QString& batch) { payablesAmount_ = payablesOf(DBConnection(), batch); }

// The batch's current application, one row per voucher, so that Save
// replaces what the user sees. The batch's own voucher is the remainder,
// not a row.
void frmJournEntryVP::LoadApplication(const QString& batch) {
  auto& c = DBConnection();
  // The application as it stood at load. Editing the grid doesn't touch it; Save sends it along
  // beside the new lines.
  application_ = applicationOf(c, batch);
  // Several links to one voucher become one row: 300.00 and 200.00 show as 500.00, placed where
  // the first of them stood. The series test keeps out links of another book with the same number.
  auto links = c.OpenRecordset(
      QStringLiteral("SELECT APVoucher, CAST(SUM(Amount) AS BIGINT) AS Amount FROM APCDB WHERE CVNo = ? AND CVSeries = 'JV' "
                     "AND APVoucher <> ? GROUP BY APVoucher ORDER BY MIN(SeqNo), APVoucher"),
      db::Params{batch, ownVoucher(batch)});
  ui::ctlGrid* g = ui_.grdVoucher;
  QMap<QString, db::Recordset> lists;  // sp_Load_VouchersToPay per payee
  qint16 row = 0;
  for (; !links.Eof(); links.MoveNext()) {
    const QString voucher = links.Text(0);
    const QString payee = payeeOf(c, voucher);
    // The procedure runs once for each payee, however many of the payee's vouchers the batch pays.
    if (!lists.contains(payee))
      lists.insert(payee, c.Call(QStringLiteral("sp_Load_VouchersToPay"), {payee, QStringLiteral("JV"), batch}));
    if (++row >= g->Rows()) g->Rows(qint16(row + 1));
    g->SetText(row, vcVendor, payee);
    g->SetText(row, vcVoucher, voucher);
    g->SetText(row, vcToPay, FormatAmount(links.Money(1)));
    g->SetText(row, vcTrade, positionOf(c, voucher).trade ? QStringLiteral("Y") : QString());
    db::Recordset& list = lists[payee];
    // The list may have been walked for an earlier voucher of the same payee, so it is rewound. A
    // voucher missing from it keeps blank invoice, date and balances, but its number and amount
    // are already in the row and still count in the total and the save.
    for (list.MoveFirst(); !list.Eof(); list.MoveNext()) {
      if (list.Text(QStringLiteral("APVoucher")).compare(voucher, Qt::CaseInsensitive) != 0) continue;
      g->SetText(row, vcInvoice, list.Text(QStringLiteral("Invoice")));
      g->SetText(row, vcDate, payables::GeneralDate(list.Value(QStringLiteral("APVDate"))));
      g->SetText(row, vcAmount, FormatAmount(list.Money(QStringLiteral("APVAmount"))));
      g->SetText(row, vcBalance, FormatAmount(list.Money(QStringLiteral("APVBalance"))));
      // The balance less what this batch applies: 1,000.00 with 400.00 applied leaves 600.00.
      g->SetText(row, vcLeft, FormatAmount(list.Money(QStringLiteral("APVBalance")) - links.Money(1)));
      break;
    }
  }
  ui_.txtTotal->setText(FormatAmount(RecomputeAPVAmt()));
}

// A voucher number is enough for a row to count, whatever its amount.
bool frmJournEntryVP::hasVoucherRows() const {
  for (qint16 r = 1; r < ui_.grdVoucher->Rows(); ++r)
    if (!ui_.grdVoucher->GetText(r, vcVoucher).trimmed().isEmpty()) return true;
  return false;
}

// Added up afresh from the grid rather than adjusted by differences, so a corrected amount can't
// leave the total behind.
Currency frmJournEntryVP::RecomputeAPVAmt() const {
  Currency total;
  for (qint16 r = 1; r < ui_.grdVoucher->Rows(); ++r) total += Value(ui_.grdVoucher->GetText(r, vcToPay));
  return total;
}

// ---------------------------------------------------------------- vouchers

void frmJournEntryVP::grdVoucher_ValidateEntry(bool& cancel) {
  ui::ctlGrid* g = ui_.grdVoucher;
  // Read before the new entry replaces it, for the comparison in AfterValidate.
  cellBefore_ = g->GetText(g->Row(), g->Col());
  if (g->Col() != vcVendor) return;
  masters::clsVendor vendor;
  if (!vendor.Validate(g->TextEntry(), QString())) return;  // kept as typed
  payables::clsVoucher voucher;
  // An empty result means no voucher was chosen; the entry is refused and the row keeps its
  // earlier values. Otherwise the voucher object holds the chosen one, and the row is filled from
  // it.
  if (voucher.ListUnpaid(vendor.VendorID(), QStringLiteral("JV"), batch_).isEmpty()) {
    cancel = true;
    return;
  }
  const qint16 row = g->Row();
  // The row being edited is skipped, so its own voucher can be chosen again. SaveVoucher repeats
  // the test over the whole grid.
  for (qint16 r = 1; r < g->Rows(); ++r)
    if (r != row && g->GetText(r, vcVoucher).trimmed().compare(voucher.Voucher().trimmed(), Qt::CaseInsensitive) == 0) {
      MsgBox(QStringLiteral("APV %1 is already on line #%2.").arg(voucher.Voucher().trimmed()).arg(r), vbExclamation);
      cancel = true;
      return;
    }
  // Puts the vendor's own ID in place of the typed text, as the entry the cell will take.
  g->TextEntry(vendor.VendorID());
  g->SetText(row, vcVoucher, voucher.Voucher());
  g->SetText(row, vcInvoice, voucher.VoucherInvoice());
  g->SetText(row, vcDate, voucher.VoucherDate());
  g->SetText(row, vcAmount, FormatAmount(voucher.VoucherAmount()));
  g->SetText(row, vcBalance, FormatAmount(voucher.VoucherBalance()));
  g->SetText(row, vcToPay, FormatAmount(voucher.VoucherPaid()));
  g->SetText(row, vcLeft, FormatAmount(voucher.VoucherBalance() - voucher.VoucherPaid()));
  g->SetText(row, vcTrade, positionOf(DBConnection(), voucher.Voucher()).trade ? QStringLiteral("Y") : QString());
}

void frmJournEntryVP::grdVoucher_AfterValidate() {
  ui::ctlGrid* g = ui_.grdVoucher;
  // Typing the same amount over itself isn't a change and won't make closing ask.
  if (g->GetText(g->Row(), g->Col()) != cellBefore_) changed_ = true;
  if (g->Col() != vcToPay) return;
  ui_.txtTotal->setText(FormatAmount(RecomputeAPVAmt()));
  const qint16 row = g->Row();
  // An amount left blank on a line without a voucher ends the voucher entry and moves on to the
  // account entries. Any other line gets its remaining balance: 1,500.00 less 500.00 to pay gives
  // 1,000.00.
  if (g->GetText(row, vcVoucher).trimmed().isEmpty() && g->GetText(row, vcToPay).trimmed().isEmpty())
    ui_.tabVoucher->setCurrentIndex(1);
  else
    g->SetText(row, vcLeft, FormatAmount(Value(g->GetText(row, vcBalance)) - Value(g->GetText(row, vcToPay))));
}

// The grid takes the focus when its tab is shown, but not during clearing, when the cursor belongs
// in the batch box, nor while the frame is disabled.
void frmJournEntryVP::tabVoucher_Click() {
  if (ui_.tabVoucher->currentIndex() == 0 && !clearing_ && ui_.fraVoucher->isEnabled()) ui_.grdVoucher->setFocus();
}

// ---------------------------------------------------------------- buttons

void frmJournEntryVP::cmdOption0_Click() {
  // The totals come from the lines on display, so Delete Row affects them: with 500.00 on each
  // side, removing the credit line gives 500.00 against 0.00 and the save is refused. The lines
  // themselves aren't part of what is saved.
  Currency debit, credit;
  for (qint16 r = 1; r < ui_.grdAccounts->Rows(); ++r) {
    debit += Value(ui_.grdAccounts->GetText(r, acDebit));
    credit += Value(ui_.grdAccounts->GetText(r, acCredit));
  }
  if (debit != credit) {
    MsgBox(QStringLiteral("Total Debit and and Total Credit do not tally!"), vbExclamation);
    return;
  }
  if (batch_.isEmpty()) return;  // nothing loaded: nothing to apply
  clearing_ = true;
  if (SaveVoucher()) clearForNext();
}

// Replaces the batch's application in one save. Nothing is kept after a
// refusal or an error, and the form keeps its contents.
bool frmJournEntryVP::SaveVoucher() {
  auto& c = DBConnection();
  const QString batch = batch_;
  bool refused = false;
  QString saved;
  // There are two ways to fail. A PaymentRefusal is caught inside and shown as a plain message,
  // which sets refused; any other error is left to RunHandler and shows as ran being false.
  const bool ran = forms::RunHandler(name(), QStringLiteral("SaveVoucher"), [&] {
    try {
      // Lives only inside the try block, so the busy state is over before a refusal is shown.
      forms::Hourglass busy;
      // What the grid applies, checked before anything is read.
      QList<ApplicationLine> lines;
      // Maps the voucher number in capitals to its grid line, so ap-1 and AP-1 count as one
      // voucher and the message can name the earlier line.
      QMap<QString, qint16> rowOf;
      ui::ctlGrid* g = ui_.grdVoucher;
      for (qint16 r = 1; r < g->Rows(); ++r) {
        const QString voucher = g->GetText(r, vcVoucher).trimmed();
        const Currency amount = cents(Value(g->GetText(r, vcToPay)));
        // Tested after rounding, so 0.004 counts as nothing. As the save replaces the application,
        // setting a line to zero takes its voucher off the batch; such a line isn't checked for
        // duplicates either.
        if (voucher.isEmpty() || amount.isZero()) continue;
        const QString key = voucher.toUpper();
        if (rowOf.contains(key))
          throw PaymentRefusal{QStringLiteral("APV %1 is already on line #%2.").arg(voucher).arg(rowOf.value(key))};
        rowOf.insert(key, r);
        // With payables of -500.00 a line of -200.00 passes and one of 200.00 is refused. With
        // payables of zero every line that has an amount is refused, so such a batch can only have
        // its application taken off.
        if (payablesAmount_.isZero() || (amount < Currency()) != (payablesAmount_ < Currency()))
          throw PaymentRefusal{QStringLiteral("The amount to pay on APV %1 must have the sign of the batch's payables amount.")
                            .arg(voucher)};
        lines << ApplicationLine{voucher, amount};
      }

      // Carries both sides of the save: the version, payables amount and application as loaded,
      // and the lines that are to replace them.
      ApplicationEntry entry;
      entry.batch = batch;
      entry.rowVersion = rowVersion_;
      entry.payablesAmount = payablesAmount_;
      entry.application = application_;
      entry.batchDate = batchDate_;
      entry.lines = lines;
      saveApplication(c, entry);
      // Built only after saveApplication has returned, so a refused or failed save has no success
      // text to show.
      saved = savedText(entry);
    } catch (const PaymentRefusal& r) {
      MsgBox(r.text, vbExclamation);
      refused = true;
    }
  });
  if (!ran || refused) return false;
  MsgBox(saved, forms::vbInformation);
  return true;
}

// What a save wrote, in the clerk's words: the vouchers paid and what the
// batch's own voucher keeps.
QString frmJournEntryVP::savedText(const ApplicationEntry& e) {
  // For payables of 1,000.00 and lines of 600.00 and 150.00 the text reports 750.00 applied to 2
  // vouchers, with 250.00 left on the batch's own voucher. When nothing is left, that last part is
  // omitted.
  Currency total;
  QStringList vouchers;
  for (const ApplicationLine& l : e.lines) {
    total += l.amount;
    vouchers << l.voucher;
  }
  QString text = QStringLiteral("JV batch %1 saved: ").arg(e.batch);
  if (vouchers.isEmpty())
    text += QStringLiteral("applied to no voucher");
  else
    text += QStringLiteral("%1 applied to %2 %3 (%4)")
                .arg(FormatAmount(total), QString::number(vouchers.size()),
                     vouchers.size() == 1 ? QStringLiteral("voucher") : QStringLiteral("vouchers"),
                     vouchers.join(QStringLiteral(", ")));
  const Currency left = e.payablesAmount - total;
  if (!left.isZero())
    text += QStringLiteral("; %1 left on its own voucher %2").arg(FormatAmount(left), ownVoucher(e.batch));
  return text + u'.';
}

// batch_ is already empty when the cursor lands in the box, so leaving it blank does nothing in
// txtBatch_Validate.
void frmJournEntryVP::clearForNext() {
  Clear_Values();
  ui_.txtBatch->clear();
  ui_.txtBatch->setEnabled(true);
  ui_.txtBatch->setFocus();
}

void frmJournEntryVP::cmdOption1_Click() {
  // The mark is set only by a completed load, so Ignore has no effect on an empty form.
  if (editMark_.isEmpty()) return;
  if (changed_ && MsgBox(kIgnore, forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2) != vbYes) return;
  clearing_ = true;
  clearForNext();
}

// Closing asks only when the clerk changed something since the batch was
// loaded; a batch only looked at closes at once.
void frmJournEntryVP::Form_QueryUnload(bool& cancel) {
  // A finished save has already reset changed_ through Clear_Values, so closing after it doesn't
  // ask. No is the default button, so pressing Enter by habit keeps the window open.
  if (changed_ &&
      MsgBox(QStringLiteral("Changes will not be saved. Do you want to ignore the changes and close this window?"),
             forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2) != vbYes)
    cancel = true;
}

// Removes a shown line of the batch (the display only, and the totals Save
// compares); on the vouchers tab it does nothing.
void frmJournEntryVP::cmdOption3_Click() {
  ui::ctlGrid* g = ui_.grdAccounts;
  // Row 0 is the heading and can't be removed.
  if (ui_.tabVoucher->currentIndex() != 1 || g->Row() < 1) return;
  if (MsgBox(QStringLiteral("Do you really wish to delete row?"), forms::vbYesNo, QStringLiteral("Warning!")) == forms::vbNo)
    return;
  g->RemoveRow(g->Row());
  g->ShowEntry();
  // The removal counts as an unsaved change, so Ignore, Close or loading another batch will ask
  // first.
  changed_ = true;
}

}  // namespace orv::books::journal
