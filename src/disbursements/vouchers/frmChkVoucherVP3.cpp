/*
 * Shows a stored check voucher with its journal and, when PaidVouchers_ is set, its payee's
 * payables, and saves which payables it pays. Form_Load sets up the lists, clears the form and
 * calls LoadCV, which reads the header first because the payables are looked up by the payee on
 * the form. Ticks and new amounts change only cells of the payables list; its amount-to-pay column
 * feeds both the total shown and the links saved. Saving runs the checks, hands the links to
 * relinkCheckVoucher and closes the window only if that succeeds.
 */
#include "disbursements/vouchers/frmChkVoucherVP3.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/clsParameters.h"
#include "app/module1.h"
#include "disbursements/CheckVoucherRelink.h"
#include "disbursements/CheckVouchers.h"
#include "disbursements/vouchers/CheckVoucherLists.h"
#include "masters/payees/clsAPType.h"
#include "payables/VoucherLines.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/Prompts.h"
#include "platform/forms/modLayout.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/DateText.h"
#include "ui/ctlGrid.h"

namespace orv::disbursements {

using app::DBConnection;
using app::FormatAmount;
using app::Parameters;
using app::Value;
using forms::MsgBox;
using forms::vbExclamation;
using forms::vbInformation;

namespace {

// Tab indexes, in the order in which buildControls adds the pages.
enum VP3Page : int { vp3Vouchers = 0, vp3Journal };
// Columns of the payables list.
enum VP3VoucherCol : int {
  // v3Count is the number of columns, so a column added before it also needs a heading and a width
  // in InitGrdVoucher. v3APV and v3Acct are hidden there and carry the payable's number and
  // account to SaveVoucher.
  v3Check = 0, v3APV, v3Invoice, v3APVDate, v3DueDate, v3Orig, v3Balance, v3ToPay, v3After, v3Acct, v3Count
};

// Whole pixels for a measure in twips; the integer division drops any remainder.
int vp3Pixels(int twips) { return twips / ui::ctlGrid::kTwipsPerPixel; }

// Held while the form itself changes the payables list, so that the itemChanged handler ignores
// those changes. It counts rather than sets a flag, so scopes may nest: two of them take the
// counter to 2, and the handler answers again only at 0. The destructor lowers it on an early
// return or an exception too.
struct VP3Quiet {
  explicit VP3Quiet(int& n) : n_(n) { ++n_; }
  ~VP3Quiet() { --n_; }
  int& n_;
};

}  // namespace

frmChkVoucherVP3::frmChkVoucherVP3() : Form(QStringLiteral("frmChkVoucherVP3")) {}

void frmChkVoucherVP3::buildControls(QWidget* w) {
  // Drops the pointers to an earlier window's controls before the new ones are filled in.
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Disbursement Voucher"));
  w->resize(vp3Pixels(13725), vp3Pixels(7245));
  auto* outer = new QVBoxLayout(w);
  ui_.lblTransType = addCVBanner(w, outer);

  // The header, "Check Voucher".
  auto* frame = forms::NewControl<QWidget>(w, "fraCV");
  auto* header = new QGridLayout(frame);
  outer->addWidget(frame);
  auto field = [&](const QString& caption, const char* name, int row, int col) {
    header->addWidget(new QLabel(caption, frame), row, col);
    auto* e = forms::NewControl<QLineEdit>(frame, name);
    header->addWidget(e, row, col + 1);
    return e;
  };
  ui_.txtCVNO = field(QStringLiteral("CV No."), "txtCVNO", 0, 0);
  header->addWidget(new QLabel(QStringLiteral("CV Date"), frame), 0, 2);
  ui_.dtpCVDate = forms::NewDatePicker(frame, "dtpCVDate", QStringLiteral("MM/dd/yyyy"));
  header->addWidget(ui_.dtpCVDate, 0, 3);
  ui_.txtVendorID = field(QStringLiteral("Vendor ID"), "txtVendorID", 1, 0);
  ui_.txtCVPayee = field(QStringLiteral("Payee"), "txtCVPayee", 1, 2);
  ui_.txtCVAmount = field(QStringLiteral("CV Amount"), "txtCVAmount", 2, 0);
  ui_.txtCVAmount->setAlignment(Qt::AlignRight);
  header->addWidget(new QLabel(QStringLiteral("Category"), frame), 2, 2);
  auto* category = new QHBoxLayout;
  ui_.txtCategoryID = forms::NewControl<QLineEdit>(frame, "txtCategoryID");
  ui_.txtCategoryID->setMaximumWidth(60);
  ui_.txtCategory = forms::NewControl<QLineEdit>(frame, "txtCategory");
  category->addWidget(ui_.txtCategoryID);
  category->addWidget(ui_.txtCategory, 1);
  header->addLayout(category, 2, 3);
  header->addWidget(new QLabel(QStringLiteral("Particulars"), frame), 3, 0);
  ui_.txtCVParticular = forms::NewControl<QPlainTextEdit>(frame, "txtCVParticular");
  ui_.txtCVParticular->setFixedHeight(48);
  header->addWidget(ui_.txtCVParticular, 3, 1, 1, 3);

  // The two pages.
  ui_.tabVoucher = forms::NewControl<QTabWidget>(w, "tabVoucher");
  outer->addWidget(ui_.tabVoucher, 1);
  {
    auto* page = new QWidget(ui_.tabVoucher);
    auto* v = new QVBoxLayout(page);
    ui_.fraVoucher = forms::NewControl<QWidget>(page, "fraVoucher");
    auto* fv = new QVBoxLayout(ui_.fraVoucher);
    fv->setContentsMargins(0, 0, 0, 0);
    ui_.lvwVoucher = forms::NewControl<QTreeWidget>(ui_.fraVoucher, "lvwVoucher");
    ui_.lvwVoucher->setRootIsDecorated(false);
    ui_.lvwVoucher->setAllColumnsShowFocus(true);
    fv->addWidget(ui_.lvwVoucher, 1);
    auto* amount = new QHBoxLayout;
    amount->addStretch();
    ui_.txtAmountAP = forms::NewControl<QLineEdit>(ui_.fraVoucher, "txtAmountAP");
    ui_.txtAmountAP->setAlignment(Qt::AlignRight);
    ui_.txtAmountAP->setMaximumWidth(140);
    // Locked because RefreshVoucherTotals computes this total from the list.
    forms::LockTextBox(ui_.txtAmountAP, true);
    amount->addWidget(ui_.txtAmountAP);
    fv->addLayout(amount);
    v->addWidget(ui_.fraVoucher, 1);
    ui_.cmdChangeAmount = forms::NewButton(page, "cmdChangeAmount", QStringLiteral("Change amount to pay"));
    v->addWidget(ui_.cmdChangeAmount, 0, Qt::AlignLeft);
    ui_.tabVoucher->addTab(page, QStringLiteral("AP Vouchers To Pay"));
  }
  {
    auto* page = new QWidget(ui_.tabVoucher);
    auto* v = new QVBoxLayout(page);
    auto* fra = forms::NewControl<QWidget>(page, "fraAccounts");
    auto* fv = new QVBoxLayout(fra);
    fv->setContentsMargins(0, 0, 0, 0);
    ui_.lvwAccounts = forms::NewControl<QTreeWidget>(fra, "lvwAccounts");
    ui_.lvwAccounts->setRootIsDecorated(false);
    fv->addWidget(ui_.lvwAccounts);
    v->addWidget(fra, 1);
    ui_.tabVoucher->addTab(page, QStringLiteral("Journal Entries"));
  }
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  ui_.cmdOption0 = forms::NewButton(w, "cmdOption0", QStringLiteral("&Save"));
  ui_.cmdOption2 = forms::NewButton(w, "cmdOption2", QStringLiteral("&Close"));
  buttons->addWidget(ui_.cmdOption0);
  buttons->addWidget(ui_.cmdOption2);
  outer->addLayout(buttons);

  // Enter moves on in the header; the payee code is typed in capitals.
  for (QWidget* f : std::initializer_list<QWidget*>{ui_.txtVendorID, ui_.txtCVPayee, ui_.txtCVAmount,
                                                   ui_.txtCategoryID})
    forms::EnterMovesOn(f);
  if (app::sw_wDirect == QLatin1String("0")) forms::EnterMovesOn(ui_.txtCVParticular);
  // textEdited fires for typing only, not for setText, so the correction does not call this
  // handler again. setText moves the cursor to the end, hence the saved position: without it, a
  // letter typed in the middle of a code would throw the cursor to the end.
  QObject::connect(ui_.txtVendorID, &QLineEdit::textEdited, w, [this](const QString& typed) {
    if (typed == typed.toUpper()) return;
    const int at = ui_.txtVendorID->cursorPosition();
    ui_.txtVendorID->setText(typed.toUpper());
    ui_.txtVendorID->setCursorPosition(at);
  });
  // itemChanged reports a change of any cell, not just a tick. The handler writes cells itself, so
  // without the quiet_ test it would set itself off again.
  QObject::connect(ui_.lvwVoucher, &QTreeWidget::itemChanged, w, [this](QTreeWidgetItem* item) {
    if (quiet_) return;
    forms::RunHandler(name(), QStringLiteral("lvwVoucher_ItemCheck"), [&] { lvwVoucher_ItemCheck(item); });
  });
  on(ui_.cmdChangeAmount, &QPushButton::clicked, QStringLiteral("cmdChangeAmount_Click"),
     [this] { cmdChangeAmount_Click(); });
  on(ui_.txtCVAmount, &QLineEdit::editingFinished, QStringLiteral("txtCVAmount_LostFocus"),
     [this] { txtCVAmount_LostFocus(); });
  on(ui_.cmdOption0, &QPushButton::clicked, QStringLiteral("cmdOption0_Click"), [this] { SaveVoucherAndValidate(); });
  on(ui_.cmdOption2, &QPushButton::clicked, QStringLiteral("cmdOption2_Click"), [this] { Unload(); });
}

void frmChkVoucherVP3::Form_Load() {
  // Comes first because LoadCV and the save read switches such as UsePrintCVNo from these
  // parameters.
  Parameters().LoadParameters();
  InitGrdVoucher();
  InitGrdAccounts();
  ui_.dtpCVDate->setDate(runtime::today());
  storedCVNo_.clear();
  rowVersion_ = 0;
  // Must be reset here: LoadVouchersToPay returns early when the payee has no rows and then leaves
  // this value as it is.
  vouchersLoaded_ = false;
  Clear_Values(false);
  ui_.txtCVAmount->setText(FormatAmount(Currency()));
  ui_.lblTransType->setText(QStringLiteral("Edit Voucher"));
  ui_.txtCVNO->setEnabled(false);
  ui_.txtCVNO->setText(CVNo_);
  LoadCV();
  QTabWidget* t = ui_.tabVoucher;
  if (PaidVouchers_) {
    // The page to show is enabled and made current before the other is disabled, since Qt moves to
    // another page by itself when the current one is disabled.
    t->setTabEnabled(vp3Journal, true);
    t->setCurrentIndex(vp3Journal);
    t->setTabEnabled(vp3Vouchers, false);
  } else {
    t->setTabEnabled(vp3Vouchers, true);
    t->setCurrentIndex(vp3Vouchers);
    t->setTabEnabled(vp3Journal, false);
  }
}

// Empties the payee, amount, particulars and payables; keepJournal spares the journal lines. The
// payables frame stays disabled until LoadVouchersToPay finds rows to show.
void frmChkVoucherVP3::Clear_Values(bool keepJournal) {
  VP3Quiet q(quiet_);
  for (QLineEdit* e : {ui_.txtVendorID, ui_.txtCVAmount, ui_.txtCVPayee}) e->clear();
  ui_.txtCVParticular->clear();
  ui_.lvwVoucher->clear();
  if (!keepJournal) ui_.lvwAccounts->clear();
  ui_.fraVoucher->setEnabled(false);
  forms::LockTextBox(ui_.txtVendorID, false);
  QTabWidget* t = ui_.tabVoucher;
  t->setCurrentIndex(t->isTabEnabled(vp3Journal) ? vp3Journal : vp3Vouchers);
  forms::LockTextBox(ui_.txtCVAmount, true);
}

void frmChkVoucherVP3::InitGrdVoucher() {
  QTreeWidget* l = ui_.lvwVoucher;
  l->clear();
  l->setColumnCount(v3Count);
  l->setHeaderLabels({QString(), QStringLiteral("APV No."), QStringLiteral("Invoice"), QStringLiteral("APV Date"),
                      QStringLiteral("Due Date"), QStringLiteral("Orig. Amount"), QStringLiteral("APV Balance"),
                      QStringLiteral("Amount to pay"), QStringLiteral("Balance"), QStringLiteral("AP Acct")});
  // One width in twips for each column, in the order of VP3VoucherCol. The loop runs to v3Count,
  // so a shorter array would be read past its end. A 0 marks a column hidden below, whose width is
  // left alone.
  const int widths[] = {300, 0, 1400, 1300, 1300, 1500, 1500, 1500, 1600, 0};
  for (int c = 0; c < v3Count; ++c)
    if (widths[c] > 0) l->setColumnWidth(c, vp3Pixels(widths[c]));
  l->setColumnHidden(v3APV, true);
  l->setColumnHidden(v3Acct, true);
}

// The journal's columns come from a shared helper; the save checks read them by the cj indexes, so
// the two must agree.
void frmChkVoucherVP3::InitGrdAccounts() { initCVJournalList(ui_.lvwAccounts); }

void frmChkVoucherVP3::LoadCV() {
  clsCheckVoucher q(DBConnection());
  const std::optional<clsCDB> head = q.GetVoucherByNumber(CVNo_);
  if (head) {
    // The stored number is kept apart from the box, which may show the print number instead.
    // Saving goes by this one, together with the row version read at the same time.
    storedCVNo_ = head->CVNo.trimmed();
    rowVersion_ = head->RowVersion;
    ui_.txtCVNO->setText(Parameters().UsePrintCVNo() ? head->PrintCVNo : head->CVNo);
    // A voucher without a valid date leaves the picker on today's date, as Form_Load set it.
    if (head->CV_Date.isValid()) ui_.dtpCVDate->setDate(head->CV_Date);
    ui_.txtCVAmount->setText(FormatAmount(head->CVAmt));
    ui_.txtCVParticular->setPlainText(head->Particular);
    ui_.txtCVPayee->setText(head->Payee);
    ui_.txtVendorID->setText(head->VendorID);
    // Category 0 is none.
    ui_.txtCategoryID->setText(head->APType != 0 ? QString::number(head->APType) : QString());
  }
  // The name is looked up from the code; a code that is not found stays in its box with an empty
  // name beside it.
  if (!ui_.txtCategoryID->text().isEmpty()) {
    masters::clsAPType type;
    type.Search(ui_.txtCategoryID->text());
    ui_.txtCategory->setText(type.Found() ? type.Description() : QString());
  }
  // Has to follow the header, because the lookup reads the payee code from txtVendorID.
  if (PaidVouchers_) {
    int count = 0;
    LoadVouchersToPay(CVNo_, count);
  }
  ui_.lvwAccounts->clear();
  // If no header was found, the details are still asked for by the number the form was opened
  // with.
  for (const clsCDBDT& d : q.GetVoucherDetails(head ? head->CVNo : CVNo_)) addStoredCVJournalLine(ui_.lvwAccounts, d);
  RefreshVoucherTotals();
}

// The payee's payables with what this voucher pays on each (the balance is
// the one before this voucher, so a voucher it pays in full still shows).
void frmChkVoucherVP3::LoadVouchersToPay(const QString& cvNo, int& count) {
  VP3Quiet q(quiet_);
  const auto rs = DBConnection().Call(QStringLiteral("sp_Load_VouchersToPay"),
                                      {app::ATrim(ui_.txtVendorID->text()), cvNo.trimmed()});
  ui_.lvwVoucher->clear();
  count = 0;
  if (rs.Eof()) {
    ui_.fraVoucher->setEnabled(false);
    return;
  }
  ui_.fraVoucher->setEnabled(true);
  for (auto r = rs; !r.Eof(); r.MoveNext()) {
    const Currency balance = r.Money(QStringLiteral("APVBalance"));
    // Payables with nothing left to pay are neither listed nor counted. If no others are left,
    // vouchersLoaded_ ends up false and the save is refused.
    if (balance.isZero()) continue;
    ++count;
    auto* item = new QTreeWidgetItem(ui_.lvwVoucher);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Qt draws the box only once a check state is set. Rows start unticked even when the voucher
    // already pays on them; their amount to pay is filled in below.
    item->setCheckState(v3Check, Qt::Unchecked);
    item->setText(v3APV, r.Text(QStringLiteral("APVoucher")).trimmed());
    item->setText(v3Invoice, r.Text(QStringLiteral("Invoice")));
    const QDate apvDate = r.Value(QStringLiteral("APVDate")).toDate();
    const QDate dueDate = r.Value(QStringLiteral("DueDate")).toDate();
    item->setText(v3APVDate, apvDate.isValid() ? dates::shownDate(apvDate) : QString());
    item->setText(v3DueDate, dueDate.isValid() ? dates::shownDate(dueDate) : QString());
    item->setText(v3Orig, FormatAmount(r.Money(QStringLiteral("APVAmount"))));
    item->setText(v3Balance, FormatAmount(balance));
    const Currency paid = r.Money(QStringLiteral("AmtToPay"));
    // With a balance of 5,000.00 and 2,000.00 paid by this voucher, the row shows 2,000.00 to pay
    // and 3,000.00 left. Without a payment both cells stay blank.
    if (paid > Currency()) {
      item->setText(v3ToPay, FormatAmount(paid));
      item->setText(v3After, FormatAmount(balance - paid));
    }
    QString acct = r.Text(QStringLiteral("Acct")).trimmed();
    // A payable without an account of its own takes the general APAcct, so that its link has an
    // account when saved.
    item->setText(v3Acct, acct.isEmpty() ? app::APAcct : acct);
  }
  vouchersLoaded_ = count > 0;
}

// Ticking a row with no amount pays its whole balance; an amount already there is kept. Unticking
// clears the amount and shows the full balance as left. So a row of 1,000.00 with 400.00 to pay,
// unticked and ticked again, pays 1,000.00: the 400.00 is not remembered.
void frmChkVoucherVP3::lvwVoucher_ItemCheck(QTreeWidgetItem* item) {
  VP3Quiet q(quiet_);
  if (item->checkState(v3Check) == Qt::Checked) {
    if (Value(item->text(v3ToPay)).isZero()) {
      item->setText(v3ToPay, item->text(v3Balance));
      item->setText(v3After, QString());
    }
  } else {
    item->setText(v3ToPay, QString());
    item->setText(v3After, item->text(v3Balance));
  }
  RefreshVoucherTotals();
}

// A new amount for the selected, ticked row: of the balance's sign and no
// more than it. Cancel or an empty answer changes nothing.
void frmChkVoucherVP3::cmdChangeAmount_Click() {
  QTreeWidgetItem* item = ui_.lvwVoucher->currentItem();
  if (!item || item->checkState(v3Check) != Qt::Checked) return;
  {
    // Quiet only while the row's cells may be rewritten; the total is refreshed after the scope
    // has ended.
    VP3Quiet q(quiet_);
    if (!askCVAmountToPay(item, v3ToPay, v3Balance, v3After)) return;
  }
  RefreshVoucherTotals();
}

void frmChkVoucherVP3::RefreshVoucherTotals() { ui_.txtAmountAP->setText(FormatAmount(RecomputeAPVAmt())); }

// Adds up the amounts to pay whatever the ticks say, just as SaveVoucher picks its rows, so the
// total agrees with the links sent. A blank cell counts as zero: 1,500.00, blank and 250.00 give
// 1,750.00.
Currency frmChkVoucherVP3::RecomputeAPVAmt() const {
  Currency total;
  for (int i = 0; i < ui_.lvwVoucher->topLevelItemCount(); ++i)
    total += Value(ui_.lvwVoucher->topLevelItem(i)->text(v3ToPay));
  return total;
}

// Text that does not parse as an amount becomes zero, which the first check of the save then
// refuses.
void frmChkVoucherVP3::txtCVAmount_LostFocus() {
  if (!payables::ParseAmount(ui_.txtCVAmount->text().trimmed(), true))
    ui_.txtCVAmount->setText(FormatAmount(Currency()));
}

// The checks in order; the first that fails refuses the save.
void frmChkVoucherVP3::SaveVoucherAndValidate() {
  if (Value(ui_.txtCVAmount->text()) <= Currency()) {
    MsgBox(QStringLiteral("The CV amount must be greater than zero."), vbExclamation);
    return;
  }
  // Without loaded payables the link list would be empty, so the save stops before
  // relinkCheckVoucher is called.
  if (!PaidVouchers_ || !vouchersLoaded_) {
    MsgBox(QStringLiteral("There are no AP vouchers to relink."), vbExclamation);
    return;
  }
  QTreeWidget* j = ui_.lvwAccounts;
  // Only a line that carries an amount needs an account; an empty line passes. Lines are numbered
  // from 1 in the message, so a third line with a debit of 250.00 and no account is reported as
  // line #3.
  for (int i = 0; i < j->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* line = j->topLevelItem(i);
    if (line->text(cjCode).trimmed().isEmpty() &&
        (!Value(line->text(cjDebit)).isZero() || !Value(line->text(cjCredit)).isZero())) {
      MsgBox(QStringLiteral("Please enter an account for line #%1.").arg(i + 1), vbInformation);
      return;
    }
  }
  if (Parameters().EnablePayableTypeEntryInAP() && ui_.txtCategoryID->text().trimmed().isEmpty()) {
    MsgBox(QStringLiteral("Please select a category."), vbExclamation);
    return;
  }
  Currency debit, credit;
  for (int i = 0; i < j->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* line = j->topLevelItem(i);
    // A line whose subsidiary column holds 1 must name a department. The same loop adds up both
    // sides, so the totals are compared only once no department is missing.
    if (line->text(cjSubsidiary).trimmed() == QLatin1String("1") && line->text(cjDept).trimmed().isEmpty()) {
      MsgBox(QStringLiteral("Please select a department for account %1.").arg(line->text(cjCode).trimmed()),
             vbInformation);
      return;
    }
    debit += Value(line->text(cjDebit));
    credit += Value(line->text(cjCredit));
  }
  // The comparison allows no tolerance: a debit of 1,000.00 passes against credits of 900.00 and
  // 100.00, but not against 999.99 in all.
  if (debit != credit) {
    MsgBox(QStringLiteral("Total Debit and and Total Credit do not tally!"), vbExclamation);
    return;
  }
  // After a refusal the window stays open with its entries, so the clerk can correct them and save
  // again.
  if (SaveVoucher()) Unload();
}

// The rows with an amount to pay, ticked or not, become the voucher's links.
bool frmChkVoucherVP3::SaveVoucher() {
  // Only the number, the row version and the links are handed over; the journal was checked above
  // but is not part of the request.
  CheckVoucherRelink r;
  r.cvNo = storedCVNo_;
  r.rowVersion = rowVersion_;
  for (int i = 0; i < ui_.lvwVoucher->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = ui_.lvwVoucher->topLevelItem(i);
    const Currency amount = Value(row->text(v3ToPay));
    // A row with no amount gives no link, so clearing an amount leaves that payable out of the
    // list sent.
    if (amount.isZero()) continue;
    r.links << CheckVoucherPayment{row->text(v3APV), amount, row->text(v3Acct)};
  }
  try {
    relinkCheckVoucher(DBConnection(), r);
  } catch (const CheckVoucherRefusal& refusal) {
    MsgBox(refusal.text, refusal.notice ? vbInformation : vbExclamation);
    return false;
  }
  // Names the number in the box, which is the print number when UsePrintCVNo is on, not
  // necessarily the stored one.
  MsgBox(QStringLiteral("Voucher successfully saved as %1.").arg(ui_.txtCVNO->text()), vbInformation);
  return true;
}

}  // namespace orv::disbursements
