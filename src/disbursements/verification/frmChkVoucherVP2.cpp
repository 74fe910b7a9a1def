/*
 * Lets a user change which AP vouchers a stored check voucher pays, and its payee. The caller sets
 * the mode and, outside manual mode, the voucher number before the form loads, since Form_Load
 * reads both. CVNO_Validate is the gate: it loads the voucher, decides whether it may be changed
 * and enables the controls. Amounts typed in the voucher grid stay on screen until
 * cmdOption0_Click passes them through SaveVoucher to relinkCheckVoucher. TransType_ is empty
 * while no editable load has happened, and readOnly_ holds the reason for a refusal; saving needs
 * the first filled and the second empty.
 */
#include "disbursements/verification/frmChkVoucherVP2.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/module1.h"
#include "database/Periods.h"
#include "disbursements/AmountToPay.h"
#include "disbursements/CheckVoucherRelink.h"
#include "disbursements/CheckVouchers.h"
#include "masters/accounts/clsAccount.h"
#include "masters/payees/clsVendor.h"
#include "payables/VoucherLines.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"
#include "platform/forms/modLayout.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/DateText.h"
#include "ui/ctlGrid.h"

namespace orv::disbursements {

using app::DBConnection;
using app::FormatAmount;
using app::Value;
using forms::MsgBox;

namespace {

// The values are the tab indexes, so they must follow the order of the addTab calls in
// buildControls.
enum VP2Page : int { vp2Vouchers = 0, vp2Accounts };

}  // namespace

frmChkVoucherVP2::frmChkVoucherVP2() : Form(QStringLiteral("frmChkVoucherVP2")) {}

void frmChkVoucherVP2::buildControls(QWidget* w) {
  // Drops the pointers to controls of an earlier build before new ones are made.
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Check Voucher"));
  w->resize(900, 560);
  auto* outer = new QVBoxLayout(w);
  ui_.lblTransType = forms::NewControl<QLabel>(w, "lblTransType");
  outer->addWidget(ui_.lblTransType, 0, Qt::AlignRight);

  auto* frame = forms::NewControl<QWidget>(w, "fraCV");
  auto* header = new QGridLayout(frame);
  outer->addWidget(frame);
  // A field takes two grid columns, the caption in col and the box in col + 1. Payee at column 3
  // therefore has its box in column 4, and column 2 of that row is free for the vendor button.
  auto field = [&](const QString& caption, const char* name, int row, int col) {
    header->addWidget(new QLabel(caption, frame), row, col);
    auto* e = forms::NewControl<QLineEdit>(frame, name);
    header->addWidget(e, row, col + 1);
    return e;
  };
  ui_.txtCVNO = field(QStringLiteral("CV No."), "txtCVNO", 0, 0);
  ui_.txtCVDate = field(QStringLiteral("CV Date"), "txtCVDate", 0, 2);
  ui_.txtVendorID = field(QStringLiteral("Vendor ID"), "txtVendorID", 1, 0);
  ui_.cmdVend = forms::NewButton(frame, "cmdVend", QStringLiteral("..."));
  header->addWidget(ui_.cmdVend, 1, 2);
  ui_.txtCVPayee = field(QStringLiteral("Payee"), "txtCVPayee", 1, 3);
  ui_.txtCVAmount = field(QStringLiteral("Amount"), "txtCVAmount", 2, 0);
  ui_.txtVPAmount = forms::NewControl<QLineEdit>(frame, "txtVPAmount");
  header->addWidget(ui_.txtVPAmount, 2, 2);
  ui_.txtCheck = field(QStringLiteral("Check No"), "txtCheck", 2, 3);
  // The particulars take the rest of their row: they explain the voucher.
  header->addWidget(new QLabel(QStringLiteral("Particulars"), frame), 3, 0);
  ui_.txtCVParticular = forms::NewControl<QLineEdit>(frame, "txtCVParticular");
  header->addWidget(ui_.txtCVParticular, 3, 1, 1, 4);
  for (QLineEdit* e : {ui_.txtCVAmount, ui_.txtVPAmount}) e->setAlignment(Qt::AlignRight);

  ui_.tabVoucher = forms::NewControl<QTabWidget>(w, "tabVoucher");
  outer->addWidget(ui_.tabVoucher, 1);
  {
    auto* page = new QWidget(ui_.tabVoucher);
    auto* v = new QVBoxLayout(page);
    ui_.fraVoucher = forms::NewControl<QWidget>(page, "fraVoucher");
    auto* fv = new QVBoxLayout(ui_.fraVoucher);
    fv->addWidget(new QLabel(QStringLiteral("AP Vouchers"), ui_.fraVoucher));
    ui_.grdVoucher = forms::NewControl<ui::ctlGrid>(ui_.fraVoucher, "grdVoucher");
    fv->addWidget(ui_.grdVoucher, 1);
    auto* total = new QHBoxLayout;
    total->addStretch();
    total->addWidget(new QLabel(QStringLiteral("Total amount to pay"), ui_.fraVoucher));
    ui_.txtTotal = forms::NewControl<QLineEdit>(ui_.fraVoucher, "txtTotal");
    ui_.txtTotal->setAlignment(Qt::AlignRight);
    ui_.txtTotal->setMaximumWidth(140);
    // Locked because the figure is always worked out from the grid by RecomputeAPVAmt.
    forms::LockTextBox(ui_.txtTotal, true);
    total->addWidget(ui_.txtTotal);
    fv->addLayout(total);
    v->addWidget(ui_.fraVoucher, 1);
    ui_.tabVoucher->addTab(page, QStringLiteral("AP Vouchers To Pay"));
  }
  {
    auto* page = new QWidget(ui_.tabVoucher);
    auto* v = new QVBoxLayout(page);
    auto* fra = forms::NewControl<QWidget>(page, "fraAccounts");
    auto* fv = new QVBoxLayout(fra);
    ui_.grdAccounts = forms::NewControl<ui::ctlGrid>(fra, "grdAccounts");
    fv->addWidget(ui_.grdAccounts, 1);
    v->addWidget(fra, 1);
    ui_.tabVoucher->addTab(page, QStringLiteral("Account Entries"));
  }
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  ui_.cmdOption0 = forms::NewButton(w, "cmdOption0", QStringLiteral("&Save"));
  ui_.cmdOption1 = forms::NewButton(w, "cmdOption1", QStringLiteral("&Ignore"));
  ui_.cmdOption2 = forms::NewButton(w, "cmdOption2", QStringLiteral("&Close"));
  ui_.cmdOption3 = forms::NewButton(w, "cmdOption3", QStringLiteral("&Delete Row"));
  for (QPushButton* b : {ui_.cmdOption0, ui_.cmdOption1, ui_.cmdOption2, ui_.cmdOption3}) buttons->addWidget(b);
  outer->addLayout(buttons);

  ui_.validation = new forms::FocusValidation(w, name());
  ui_.validation->onValidate(ui_.txtCVNO, [this](bool& cancel) {
    // Only a number typed in manual mode is validated on leaving the box.
    if (IsManualEntry_ && TransType_.isEmpty() && !ui_.txtCVNO->isReadOnly()) cancel = CVNO_Validate();
  });
  // Ignore and Close must work while the box holds a refused number; if they set off validation,
  // the user could not get out of it.
  for (QPushButton* b : {ui_.cmdOption1, ui_.cmdOption2}) ui_.validation->setCausesValidation(b, false);
  // Enter accepts the typed number (the boxes after it are locked, so Tab
  // alone might land on a button that does not validate).
  on(ui_.txtCVNO, &QLineEdit::returnPressed, QStringLiteral("txtCVNo_KeyPress"), [this] {
    // validateActive runs the check registered above. The focus moves on only when a voucher was
    // really loaded, which TransType_ shows.
    if (ui_.validation->validateActive() && !TransType_.isEmpty()) ui_.tabVoucher->setFocus();
  });

  // F1 in the number, in manual mode: the pending check vouchers to pick from.
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), ui_.txtCVNO, nullptr, nullptr, Qt::WidgetShortcut);
  on(f1, &QShortcut::activated, QStringLiteral("txtCVNo_KeyDown"), [this] { txtCVNo_KeyDown(); });

  // ValidateEntry comes before the typed text is accepted and can refuse it; AfterValidate then
  // works from the text in the cell.
  on(ui_.grdVoucher, &ui::ctlGrid::ValidateEntry, QStringLiteral("grdVoucher_ValidateEntry"),
     [this](bool& cancel) { grdVoucher_ValidateEntry(cancel); });
  on(ui_.grdVoucher, &ui::ctlGrid::AfterValidate, QStringLiteral("grdVoucher_AfterValidate"),
     [this] { grdVoucher_AfterValidate(); });
  on(ui_.tabVoucher, &QTabWidget::currentChanged, QStringLiteral("tabVoucher_Click"), [this] {
    // Clear_Values also switches to this tab. The flag keeps that switch from taking the focus
    // into the grid when readyForNumber wants it in the number box.
    if (ui_.tabVoucher->currentIndex() == vp2Vouchers && !SuppressVoucherTab_ && ui_.fraVoucher->isEnabled()) ui_.grdVoucher->setFocus();
  });
  on(ui_.cmdVend, &QPushButton::clicked, QStringLiteral("cmdVend_Click"), [this] { cmdVend_Click(); });
  on(ui_.cmdOption0, &QPushButton::clicked, QStringLiteral("cmdOption0_Click"), [this] { cmdOption0_Click(); });
  on(ui_.cmdOption1, &QPushButton::clicked, QStringLiteral("cmdOption1_Click"), [this] { cmdOption1_Click(); });
  // Closes without asking. IsSaved_ stays false, so the payables list that opened the form knows
  // that nothing was saved.
  on(ui_.cmdOption2, &QPushButton::clicked, QStringLiteral("cmdOption2_Click"), [this] { Unload(); });
  on(ui_.cmdOption3, &QPushButton::clicked, QStringLiteral("cmdOption3_Click"), [this] { cmdOption3_Click(); });
}

// Resets the results and the grids, then sets the locks for the mode. Outside manual mode it loads
// the caller's voucher at once.
void frmChkVoucherVP2::Form_Load() {
  // The caller reads this after the form has closed, so a result from an earlier showing must not
  // remain.
  IsSaved_ = false;
  InitGrdVoucher();
  InitGrdAccounts();
  // Stands until LoadCV puts the voucher's own date here.
  ui_.txtCVDate->setText(dates::shownDate(runtime::today()));
  Clear_Values();
  SuppressVoucherTab_ = false;
  ui_.txtCVNO->clear();
  ui_.cmdOption1->setVisible(IsManualEntry_);
  forms::LockTextBox(ui_.txtCVNO, !IsManualEntry_);
  for (QLineEdit* e : {ui_.txtCVDate, ui_.txtVendorID, ui_.txtCVPayee, ui_.txtCVAmount, ui_.txtVPAmount, ui_.txtCheck,
                       ui_.txtCVParticular})
    forms::LockTextBox(e, true);
  if (!IsManualEntry_) {
    ui_.txtCVNO->setText(CVNo_);
    // The result is not needed, as there is no box to hold the focus in. A number not on file
    // leaves the form as Clear_Values set it, with Save disabled.
    CVNO_Validate();
  }
}

// Columns of width 0 are hidden but still carry data: SaveVoucher reads the account from vcAcct.
// The amount to pay is the one column left unlocked.
void frmChkVoucherVP2::InitGrdVoucher() {
  ui::ctlGrid* g = ui_.grdVoucher;
  if (g->Cols() != vcCount) g->Cols(vcCount);
  const struct {
    qint16 col;
    const char* heading;
    qint16 width;
  } cols[] = {{vcNone, "", 0},           {vcKind, "*", 300},          {vcAPV, "APV No.", 1440},
              {vcInvoice, "Invoice", 0}, {vcAPVDate, "APV Date", 1335}, {vcOrig, "Orig. Amount", 1590},
              {vcBalance, "APV Balance", 1505}, {vcToPay, "Amount to pay", 1640}, {vcAfter, "Balance", 1640},
              {vcTrade, "Trade", 0},     {vcAcct, "", 0}};
  for (const auto& c : cols) {
    g->SetText(0, c.col, QString::fromLatin1(c.heading));
    g->SetColWidth(c.col, c.width);
    g->SetColumnLock(c.col, c.col != vcToPay);
  }
  // Signed: a credit of the payee (a negative balance) is paid negative.
  g->SetColumnFilter(vcToPay, 2);
  for (qint16 c : {vcOrig, vcBalance, vcToPay, vcAfter}) g->SetMoneyColumn(c);
}

// The journal is for reading and for the tally check, so its columns are all locked. The two
// hidden ones take the account's subsidiary and title.
void frmChkVoucherVP2::InitGrdAccounts() {
  ui::ctlGrid* g = ui_.grdAccounts;
  if (g->Cols() != acCount) g->Cols(acCount);
  const struct {
    qint16 col;
    const char* heading;
    qint16 width;
  } cols[] = {{acNone, "", 0},         {acCode, "Code", 1500},      {acDept, "Department", 1000},
              {acDescription, "Description", 3720}, {acDebit, "Debit", 2010}, {acCredit, "Credit", 1830},
              {acSubsidiary, "", 0},   {acTitle, "", 0}};
  for (const auto& c : cols) {
    g->SetText(0, c.col, QString::fromLatin1(c.heading));
    g->SetColWidth(c.col, c.width);
    g->SetColumnLock(c.col, true);
  }
  for (qint16 c : {acDebit, acCredit}) g->SetMoneyColumn(c);
}

// Leaves the heading and one blank row. The loaders rely on this: their first record goes into row
// 1, and the grid grows from the second on, when row 2 makes it Rows(3). Row 1 is blanked by hand
// so that no old text stays in it.
void frmChkVoucherVP2::emptyGrid(ui::ctlGrid* g) {
  g->Rows(2);
  g->Row(1);
  for (qint16 c = 0; c < g->Cols(); ++c) g->SetText(1, c, QString());
}

// Returns the form to the state with no voucher loaded. The stored number, vendor and row version
// go together, because SaveVoucher sends them as one voucher's identity.
void frmChkVoucherVP2::Clear_Values() {
  TransType_.clear();
  storedCVNo_.clear();
  storedVendorID_.clear();
  rowVersion_ = 0;
  readOnly_.clear();
  ui_.lblTransType->clear();
  for (QLineEdit* e :
       {ui_.txtVendorID, ui_.txtCVNO, ui_.txtCVAmount, ui_.txtVPAmount, ui_.txtCVParticular, ui_.txtCVPayee})
    e->clear();
  emptyGrid(ui_.grdVoucher);
  emptyGrid(ui_.grdAccounts);
  // These stay off until a voucher is loaded; CVNO_Validate and LoadVouchers turn them on again.
  ui_.fraVoucher->setEnabled(false);
  ui_.cmdVend->setEnabled(false);
  ui_.cmdOption0->setEnabled(false);
  ui_.tabVoucher->setCurrentIndex(vp2Vouchers);
  // Must follow the tab switch above, whose signal reaches the tab handler at once and is still to
  // be suppressed there.
  SuppressVoucherTab_ = false;
}

// True refuses the number (manual mode keeps the focus in the box).
// Only a number still to be typed takes a pick: a loaded check voucher keeps
// its number until Ignore.
void frmChkVoucherVP2::txtCVNo_KeyDown() {
  if (!IsManualEntry_ || ui_.txtCVNO->isReadOnly()) return;
  clsCheckVoucher vouchers;
  const QString picked = vouchers.ListPending();
  // Fills in the text only. The voucher is loaded when the number is validated, on Enter or on
  // leaving the box.
  if (!picked.isEmpty()) ui_.txtCVNO->setText(picked);
}

// Loads the voucher named in the box and sets what may be done with it. A number not on file is
// refused without a message. A cancelled one is refused in manual mode, but shown as view only
// when a caller asked for it.
bool frmChkVoucherVP2::CVNO_Validate() {
  const QString cv = ui_.txtCVNO->text().trimmed();
  const auto rs = DBConnection().OpenRecordset(QStringLiteral("SELECT Cancelled FROM CDB WHERE CVNo = ?"), db::Params{cv});
  if (rs.Eof()) return true;
  if (rs.Value(0).toInt() != 0) {
    if (IsManualEntry_) {
      MsgBox(QStringLiteral("CV Number was cancelled! Please enter another."));
      return true;
    }
    ui_.txtCVParticular->setText(QStringLiteral("** CANCELLED **"));
    ui_.lblTransType->setText(QStringLiteral("View Only: Cancelled"));
    // TransType_ is still empty here, so cmdOption0_Click does nothing for a cancelled voucher.
    return false;
  }
  // Marks a voucher as loaded. From here the number box is not validated again, which would reload
  // the voucher over amounts already typed.
  TransType_ = QStringLiteral("EDIT");
  LoadCV(cv);
  LoadPayableAmount(cv);
  ui_.txtVPAmount->setText(FormatAmount(PayableAmount_));
  // Comes after LoadCV because loading enables the voucher frame when the payee has rows; a
  // read-only voucher must have it disabled again below.
  readOnly_ = readOnlyReason(cv);
  const bool live = readOnly_.isEmpty();
  ui_.lblTransType->setText(live ? QStringLiteral("Edit Voucher") : QStringLiteral("View Only: ") + readOnly_);
  if (!live) ui_.fraVoucher->setEnabled(false);
  ui_.cmdVend->setEnabled(live);
  ui_.cmdOption0->setEnabled(live);
  // Keeps the number in the box the same as the loaded voucher until readyForNumber unlocks it.
  if (IsManualEntry_) forms::LockTextBox(ui_.txtCVNO, true);
  return false;
}

// Why a stored voucher may not be relinked, in the order the relinking
// itself refuses: empty when it may.
QString frmChkVoucherVP2::readOnlyReason(const QString& cvNo) const {
  // The first reason found is returned and shown after "View Only: ", so a voucher both cancelled
  // and posted reads as cancelled.
  db::Connection& c = DBConnection();
  const auto rs =
      c.OpenRecordset(QStringLiteral("SELECT Period, Posted, Cancelled FROM CDB WHERE CVNo = ?"), db::Params{cvNo});
  if (rs.Eof()) return QStringLiteral("Not on file");
  if (rs.Value(2).toInt() != 0) return QStringLiteral("Cancelled");
  if (rs.Value(1).toInt() != 0) return QStringLiteral("Posted");
  // A single uncancelled check with an adjustment date is enough to close the voucher to changes.
  if (c.Scalar(QStringLiteral("SELECT 1 FROM CHECKS WHERE CVNo = ? AND Cancelled = 0 AND Date_Adjusted IS NOT NULL"),
               db::Params{cvNo})
          .isValid())
    return QStringLiteral("Check voided or staled");
  if (!database::isMonthOpen(c, QStringLiteral("CD"), rs.Text(0).trimmed())) return QStringLiteral("Month closed");
  return {};
}

// Shows the head, the latest check, the payables and the journal. If the head can't be read, the
// stored values stay empty.
void frmChkVoucherVP2::LoadCV(const QString& cvNo) {
  db::Connection& c = DBConnection();
  clsCheckVoucher q(c);
  if (const std::optional<clsCDB> head = q.GetVoucherByNumber(cvNo)) {
    storedCVNo_ = head->CVNo.trimmed();
    // Kept from the same read as the figures on screen, so that the save can tell whether the
    // voucher changed since.
    rowVersion_ = head->RowVersion;
    storedVendorID_ = head->VendorID.trimmed();
    ui_.txtCVDate->setText(head->CV_Date.isValid() ? dates::shownDate(head->CV_Date) : QString());
    ui_.txtCVAmount->setText(FormatAmount(head->CVAmt));
    ui_.txtCVParticular->setText(head->Particular);
    ui_.txtCVPayee->setText(head->Payee);
    ui_.txtVendorID->setText(head->VendorID.trimmed());
  }
  // The newest check comes first, and its number is the one shown when several are uncancelled.
  const auto check = c.OpenRecordset(
      QStringLiteral("SELECT CheckNo FROM CHECKS WHERE CVNo = ? AND Cancelled = 0 ORDER BY CheckID DESC"),
      db::Params{cvNo});
  ui_.txtCheck->setText(check.Eof() ? QString() : check.Text(0).trimmed());
  // Must follow the head, because it takes the vendor and voucher number from the text boxes.
  LoadVouchers();

  ui::ctlGrid* g = ui_.grdAccounts;
  emptyGrid(g);
  qint16 row = 0;
  for (const clsCDBDT& d : q.GetVoucherDetails(cvNo)) {
    ++row;
    if (row >= g->Rows()) g->Rows(qint16(row + 1));
    g->SetText(row, acCode, d.Code.trimmed());
    g->SetText(row, acDept, d.Dept.trimmed());
    g->SetText(row, acDescription, d.Description);
    g->SetText(row, acDebit, FormatAmount(d.Debit));
    g->SetText(row, acCredit, FormatAmount(d.Credit));
    // An account that isn't found leaves the hidden cells blank; the line is still shown and still
    // counts in the tally.
    masters::clsAccount account;
    account.Search(d.Code.trimmed(), QStringLiteral("ALL"));
    g->SetText(row, acSubsidiary, account.Found() ? QString::number(account.Subsidiary()) : QString());
    g->SetText(row, acTitle, account.Found() ? account.AccountTitle() : QString());
  }
}

// The payee's payables with the balance before this voucher and what it
// pays on each; a voucher it pays in full still shows.
void frmChkVoucherVP2::LoadVouchers() {
  ui::ctlGrid* g = ui_.grdVoucher;
  emptyGrid(g);
  // The voucher's own number goes along so that the amounts it already pays come back with the
  // payee's payables.
  const auto rs = DBConnection().Call(QStringLiteral("sp_Load_VouchersToPay"),
                                      {ui_.txtVendorID->text().trimmed(), ui_.txtCVNO->text().trimmed()});
  ui_.fraVoucher->setEnabled(!rs.Eof());
  qint16 row = 0;
  for (auto r = rs; !r.Eof(); r.MoveNext()) {
    const Currency balance = r.Money(QStringLiteral("APVBalance"));
    // The balance is the one before this voucher, so a payable this voucher settles is not zero
    // here and stays in the list.
    if (balance.isZero()) continue;
    ++row;
    if (row >= g->Rows()) g->Rows(qint16(row + 1));
    g->SetText(row, vcAPV, r.Text(QStringLiteral("APVoucher")).trimmed());
    g->SetText(row, vcInvoice, r.Text(QStringLiteral("Invoice")));
    const QDate date = r.Value(QStringLiteral("APVDate")).toDate();
    g->SetText(row, vcAPVDate, date.isValid() ? dates::shownDate(date) : QString());
    g->SetText(row, vcOrig, FormatAmount(r.Money(QStringLiteral("APVAmount"))));
    g->SetText(row, vcBalance, FormatAmount(balance));
    const Currency paid = r.Money(QStringLiteral("AmtToPay"));
    // With a balance of 1,500.00 and 500.00 paid, the last column shows 1,000.00. A payable this
    // voucher doesn't pay leaves both cells blank.
    if (!paid.isZero()) {
      g->SetText(row, vcToPay, FormatAmount(paid));
      g->SetText(row, vcAfter, FormatAmount(balance - paid));
    }
    // No trade flag counts as trade.
    const QVariant trade = r.Value(QStringLiteral("Trade"));
    const bool isTrade = trade.isNull() || trade.toInt() != 0;
    g->SetText(row, vcTrade, isTrade ? QStringLiteral("Y") : QStringLiteral("N"));
    g->SetText(row, vcKind, isTrade ? QStringLiteral("T") : QStringLiteral("NT"));
    // The payables account of the voucher; none given: by its trade flag.
    const QString acct = r.Text(QStringLiteral("Acct")).trimmed();
    // SaveVoucher sends this account with the payment, so it has to be filled even though the
    // column is hidden.
    g->SetText(row, vcAcct, !acct.isEmpty() ? acct : isTrade ? app::APAcct.trimmed() : app::apnontrade.trimmed());
  }
  g->Row(1);
  ui_.txtTotal->setText(FormatAmount(RecomputeAPVAmt()));
}

// Nets the voucher's journal lines on the APAcct account: debits of 1,000.00 and a credit of
// 200.00 give 800.00. The outer COALESCE turns the Null sum of a voucher without such lines into
// 0. The figure is for display and is not compared with the total to pay.
void frmChkVoucherVP2::LoadPayableAmount(const QString& cvNo) {
  const auto rs = DBConnection().OpenRecordset(
      QStringLiteral("SELECT COALESCE(SUM(COALESCE(Debit, 0) - COALESCE(Credit, 0)), 0) FROM CDBDT "
                     "WHERE CVNo = ? AND Code = ?"),
      db::Params{cvNo, app::APAcct.trimmed()});
  PayableAmount_ = rs.Eof() ? Currency() : rs.Money(0);
}

Currency frmChkVoucherVP2::RecomputeAPVAmt() const {
  Currency total;
  for (qint16 r = 1; r < ui_.grdVoucher->Rows(); ++r) total += Value(ui_.grdVoucher->GetText(r, vcToPay));
  return total;
}

// An amount to pay: a number of the balance's sign, no larger than it.
void frmChkVoucherVP2::grdVoucher_ValidateEntry(bool& cancel) {
  // Works on TextEntry, the text being typed, as the cell does not hold it yet. The balance is
  // passed with its sign, since credits are paid negative.
  ui::ctlGrid* g = ui_.grdVoucher;
  if (g->Col() != vcToPay) return;
  const QString text = g->TextEntry().trimmed();
  // Clearing the amount is allowed and means that this payable is not paid.
  if (text.isEmpty()) return;
  QString refusal;
  const std::optional<Currency> amount = amountToPay(text, Value(g->GetText(g->Row(), vcBalance)), refusal);
  if (!amount) {
    MsgBox(refusal);
    cancel = true;
    return;
  }
  // Puts the accepted amount back in the common format, the one the loader uses for stored
  // payments.
  g->TextEntry(FormatAmount(*amount));
}

// Refreshes the total first, so that it is right even when the blank-row case below leaves early.
void frmChkVoucherVP2::grdVoucher_AfterValidate() {
  ui::ctlGrid* g = ui_.grdVoucher;
  if (g->Col() != vcToPay) return;
  ui_.txtTotal->setText(FormatAmount(RecomputeAPVAmt()));
  const qint16 row = g->Row();
  // Leaving a blank row without an amount means the user is done with the list, so the form moves
  // on to the journal.
  if (g->GetText(row, vcAPV).isEmpty() && g->GetText(row, vcToPay).isEmpty()) {
    ui_.tabVoucher->setCurrentIndex(vp2Accounts);
    return;
  }
  g->SetText(row, vcAfter, FormatAmount(Value(g->GetText(row, vcBalance)) - Value(g->GetText(row, vcToPay))));
}

// A new payee: its vouchers replace the list (what the voucher paid the
// old payee is no longer offered).
void frmChkVoucherVP2::cmdVend_Click() {
  // When no vendor is chosen, nothing changes. Otherwise LoadVouchers empties the grid, and
  // amounts typed so far are lost. storedVendorID_ keeps the old payee, which is how SaveVoucher
  // notices the change.
  masters::clsVendor vendor;
  if (!vendor.Validate(QString(), QString())) return;
  ui_.txtVendorID->setText(vendor.VendorID().trimmed());
  ui_.txtCVPayee->setText(vendor.Company());
  LoadVouchers();
}

// Checks the tally, saves, then either closes for the caller or gets ready for the next number.
void frmChkVoucherVP2::cmdOption0_Click() {
  // Tests the state itself as well as relying on the disabled button.
  if (TransType_.isEmpty() || !readOnly_.isEmpty()) return;
  Currency debit, credit;
  for (qint16 r = 1; r < ui_.grdAccounts->Rows(); ++r) {
    debit += Value(ui_.grdAccounts->GetText(r, acDebit));
    credit += Value(ui_.grdAccounts->GetText(r, acCredit));
  }
  // Adds up the lines still in the grid, so a line removed with Delete Row counts here as gone.
  if (debit != credit) {
    MsgBox(QStringLiteral("Total Debit and and Total Credit do not tally!"), forms::vbExclamation);
    return;
  }
  // Set before saving because the reset that follows switches tabs. A refused save clears it
  // again, since the user stays on the voucher and the tabs should behave as usual.
  SuppressVoucherTab_ = true;
  if (!SaveVoucher()) {
    SuppressVoucherTab_ = false;
    return;
  }
  if (!IsManualEntry_) {
    // Set before Unload, so that the caller finds it when ShowModal returns.
    IsSaved_ = true;
    Unload();
    return;
  }
  readyForNumber();
}

// Gathers the request from the grid and hands it over. A refusal is shown and gives false, with
// the form left as it was so the user can correct it; other exceptions pass to the caller.
bool frmChkVoucherVP2::SaveVoucher() {
  CheckVoucherRelink r;
  r.cvNo = storedCVNo_;
  // The version read at load time, not a fresh one: reading it again here would hide a save made
  // by another user in between.
  r.rowVersion = rowVersion_;
  const QString vendor = ui_.txtVendorID->text().trimmed();
  // Set only when the payee differs from the stored one, so an unchanged payee is not sent as a
  // change.
  if (vendor != storedVendorID_) r.newVendorID = vendor;
  for (qint16 row = 1; row < ui_.grdVoucher->Rows(); ++row) {
    const Currency amount = Value(ui_.grdVoucher->GetText(row, vcToPay));
    // Rows without an amount make no link. This also skips the blank row of an empty list.
    if (amount.isZero()) continue;
    r.links << CheckVoucherPayment{ui_.grdVoucher->GetText(row, vcAPV), amount, ui_.grdVoucher->GetText(row, vcAcct)};
  }
  try {
    relinkCheckVoucher(DBConnection(), r);
  } catch (const CheckVoucherRefusal& refusal) {
    // The refusal itself says whether it is a notice or a warning, and that picks the icon.
    MsgBox(refusal.text, refusal.notice ? forms::vbInformation : forms::vbExclamation);
    return false;
  }
  return true;
}

// Clearing comes first: it empties TransType_, without which a newly typed number would not be
// validated. The box is unlocked before it takes the focus.
void frmChkVoucherVP2::readyForNumber() {
  Clear_Values();
  ui_.txtCVNO->clear();
  forms::LockTextBox(ui_.txtCVNO, false);
  ui_.txtCVNO->setFocus();
}

// Drops the loaded voucher and its typed amounts after a question whose default answer is No. With
// nothing loaded there is nothing to ask about.
void frmChkVoucherVP2::cmdOption1_Click() {
  if (TransType_.isEmpty()) return;
  if (MsgBox(QStringLiteral("Changes will not be saved. Do you want to ignore the changes?"),
             forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2) != forms::vbYes)
    return;
  // Keeps the tab switch in Clear_Values from moving the focus to the grid.
  SuppressVoucherTab_ = true;
  readyForNumber();
}

// Removes a journal line from the tally only: the journal is never saved
// here.
void frmChkVoucherVP2::cmdOption3_Click() {
  ui::ctlGrid* g = ui_.grdAccounts;
  // Works only while the journal tab is in front, and never on the heading, row 0.
  if (ui_.tabVoucher->currentIndex() != vp2Accounts || g->Row() < 1) return;
  if (MsgBox(QStringLiteral("Do you really wish to delete row?"), forms::vbYesNo, QStringLiteral("Warning!")) ==
      forms::vbNo)
    return;
  // Changes the sums that Save compares: taking a 500.00 debit out of a journal that tallied makes
  // Save refuse until the voucher is loaded again or the credits are brought down to match.
  g->RemoveRow(g->Row());
}

}  // namespace orv::disbursements
