/*
 * Drives the entry window for vouchers that pay off open items of one account and payee. The user
 * first locks that pair; then a voucher number is accepted, which decides through EntryMode
 * whether the entry starts as new or is loaded from the file. Amounts typed against the open items
 * add up to the voucher amount, and their total also feeds the default journal lines of a new
 * voucher. Saving runs checkVoucher over the boxes and grids, copies them into an
 * OtherVoucherEntry and hands that to saveOtherVoucher, after which the window is cleared and the
 * next number proposed. While code fills the controls, an OtherQuiet on quiet_ keeps the change
 * handlers from marking the entry as edited.
 */
#include "payables/other/frmAPOthers.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/FormOpeners.h"
#include "app/modLookups.h"
#include "app/modNumbering.h"
#include "app/module1.h"
#include "ledger/clsPeriod.h"
#include "masters/accounts/clsAccount.h"
#include "masters/payees/clsVendor.h"
#include "payables/VoucherLines.h"
#include "payables/other/OtherFields.h"
#include "payables/VoucherSave.h"
#include "payables/other/OtherPayablesSave.h"
#include "platform/forms/Busy.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/DateText.h"
#include "ui/AmountEntry.h"
#include "ui/ctlGrid.h"

namespace orv::payables {

using app::APAcct;
using app::DBConnection;
using app::FormatAmount;
using app::Value;
using forms::MsgBox;

namespace {

// Columns of the open-items list and of the journal lines.
enum OthersItemCol : qint16 { ocRef = 1, ocDate, ocOrig, ocBalance, ocPay, ocLeft, ocType, ocNum, ocCount };
// Both enums start at 1 because column 0 is a zero-width column with no heading. The last name is
// the column count including that one, so ocCount is 9 and olCount is 5, and a new column has to
// go in before it.
enum OthersLineCol : qint16 { olCode = 1, olDescription, olDebit, olCredit, olCount };

const QString kOthersWarning = QStringLiteral("Warning!");

}  // namespace

frmAPOthers::frmAPOthers() : Form(QStringLiteral("frmAPOthers")) {}

// ---------------------------------------------------------------- controls

void frmAPOthers::buildControls(QWidget* w) {
  // Starts from null pointers, so nothing left from before this call is used while the controls
  // are made; GetNextVoucher tests two of them for null.
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Data Entry"));
  w->resize(900, 600);
  auto* outer = new QVBoxLayout(w);
  const OtherTools tools = otherToolsMenu(w, outer);
  QAction* accounts = tools.accounts;
  QAction* vendors = tools.vendors;

  auto* pair = new QHBoxLayout;
  auto* pairLabel = forms::NewControl<QLabel>(w, "lblAccounts");
  pairLabel->setText(QStringLiteral("Account / Payee :"));
  pair->addWidget(pairLabel);
  ui_.cboAccounts = forms::NewControl<QComboBox>(w, "cboAccounts");
  ui_.cmdLock = forms::NewButton(w, "cmdLock", QStringLiteral("..."));
  ui_.cmdLock->setFixedWidth(28);
  ui_.lblFormName = forms::NewControl<QLabel>(w, "lblFormName");
  ui_.lblTransType = forms::NewControl<QLabel>(w, "lblTransType");
  pair->addWidget(ui_.cboAccounts, 2);
  pair->addWidget(ui_.cmdLock);
  pair->addWidget(ui_.lblFormName, 2);
  pair->addWidget(ui_.lblTransType, 1);
  outer->addLayout(pair);

  auto* body = new QHBoxLayout;
  outer->addLayout(body, 1);
  auto* left = new QVBoxLayout;
  body->addLayout(left, 1);
  // The header boxes sit in fraInvoice and the two grids in fraEntry so that cmdLock_Click and
  // Clear_Values can switch each group on or off with one call. The pair list and the buttons stay
  // outside both and remain usable while the frames are off.
  ui_.fraInvoice = forms::NewControl<QWidget>(w, "fraInvoice");
  left->addWidget(ui_.fraInvoice);
  auto* header = new QGridLayout(ui_.fraInvoice);
  QWidget* f = ui_.fraInvoice;
  auto label = [&](const char* text, int row, int col) { header->addWidget(new QLabel(QString::fromLatin1(text), f), row, col); };
  label("Voucher No.", 0, 0);
  ui_.txtVoucher = forms::NewControl<QLineEdit>(f, "txtVoucher");
  header->addWidget(ui_.txtVoucher, 0, 1);
  label("Date", 0, 2);
  ui_.dtpInvDate = forms::NewDatePicker(f, "dtpInvDate", QStringLiteral("MM/dd/yyyy"));
  header->addWidget(ui_.dtpInvDate, 0, 3);
  label("Vendor ID", 1, 0);
  auto* vendor = new QHBoxLayout;
  ui_.txtVendorID = forms::NewControl<QLineEdit>(f, "txtVendorID");
  ui_.cmdVendID = forms::NewButton(f, "cmdVendID", QStringLiteral("..."));
  ui_.cmdVendID->setFixedWidth(28);
  vendor->addWidget(ui_.txtVendorID);
  vendor->addWidget(ui_.cmdVendID);
  header->addLayout(vendor, 1, 1);
  label("Payee", 1, 2);
  ui_.txtPayee = forms::NewControl<QLineEdit>(f, "txtPayee");
  header->addWidget(ui_.txtPayee, 1, 3);
  label("Amount", 2, 0);
  ui_.txtAmount = forms::NewControl<QLineEdit>(f, "txtAmount");
  ui_.txtAmount->setAlignment(Qt::AlignRight);
  header->addWidget(ui_.txtAmount, 2, 1);
  label("Particulars", 2, 2);
  ui_.txtDescription = forms::NewControl<QLineEdit>(f, "txtDescription");
  header->addWidget(ui_.txtDescription, 2, 3);
  label("Terms", 3, 0);
  ui_.cboTerms = forms::NewControl<QComboBox>(f, "cboTerms");
  header->addWidget(ui_.cboTerms, 3, 1);
  label("Due Date", 3, 2);
  ui_.dtpDueDate = forms::NewDatePicker(f, "dtpDueDate", QStringLiteral("MM/dd/yyyy"));
  header->addWidget(ui_.dtpDueDate, 3, 3);
  label("Payable Type", 4, 0);
  ui_.cboType = forms::NewControl<QComboBox>(f, "cboType");
  header->addWidget(ui_.cboType, 4, 1);
  // The journal's totals, in their own frame.
  auto* fraTotals = new QGroupBox(QStringLiteral("Totals"), f);
  fraTotals->setObjectName(QStringLiteral("fraTotals"));
  auto* totals = new QHBoxLayout(fraTotals);
  ui_.txtDebits = forms::NewControl<QLineEdit>(fraTotals, "txtDebits");
  ui_.txtCredits = forms::NewControl<QLineEdit>(fraTotals, "txtCredits");
  ui_.txtDifference = forms::NewControl<QLineEdit>(fraTotals, "txtDifference");
  // These boxes are read-only because DisplayDebitCredit works them out from the journal lines.
  for (auto [box, text] : {std::pair{ui_.txtDebits, "Debits"}, std::pair{ui_.txtCredits, "Credits"},
                           std::pair{ui_.txtDifference, "Difference"}}) {
    totals->addWidget(new QLabel(QString::fromLatin1(text), fraTotals));
    box->setAlignment(Qt::AlignRight);
    box->setReadOnly(true);
    totals->addWidget(box);
  }
  header->addWidget(fraTotals, 5, 0, 1, 4);

  ui_.fraEntry = forms::NewControl<QWidget>(w, "fraEntry");
  left->addWidget(ui_.fraEntry, 1);
  auto* entry = new QVBoxLayout(ui_.fraEntry);
  ui_.tabVoucher = forms::NewControl<QTabWidget>(ui_.fraEntry, "tabVoucher");
  ui_.grdVoucher = forms::NewControl<ui::ctlGrid>(ui_.tabVoucher, "grdVoucher");
  ui_.tabVoucher->addTab(ui_.grdVoucher, QStringLiteral("References"));
  ui_.grdAccounts = forms::NewControl<ui::ctlGrid>(ui_.tabVoucher, "grdAccounts");
  // The order of the pages matters: this one has index 1, which tabVoucher_Click and
  // cmdOption3_Click test for, and the buttons go back to the references at index 0.
  ui_.tabVoucher->addTab(ui_.grdAccounts, QStringLiteral("Account Entries"));
  entry->addWidget(ui_.tabVoucher, 1);
  auto* foot = new QHBoxLayout;
  foot->addStretch();
  foot->addWidget(new QLabel(QStringLiteral("Total"), ui_.fraEntry));
  ui_.lblTotInvoice = forms::NewControl<QLabel>(ui_.fraEntry, "lblTotInvoice");
  ui_.lblTotInvoice->setMinimumWidth(110);
  ui_.lblTotInvoice->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  ui_.lblTotInvoice->setFrameShape(QFrame::StyledPanel);
  foot->addWidget(ui_.lblTotInvoice);
  entry->addLayout(foot);

  auto* buttons = new QVBoxLayout;
  body->addLayout(buttons);
  ui_.cmdOption0 = forms::NewButton(w, "cmdOption0", QStringLiteral("&Save"));
  ui_.cmdOption1 = forms::NewButton(w, "cmdOption1", QStringLiteral("&Ignore"));
  ui_.cmdOption2 = forms::NewButton(w, "cmdOption2", QStringLiteral("&Close"));
  ui_.cmdOption3 = forms::NewButton(w, "cmdOption3", QStringLiteral("&Delete Row"));
  ui_.cmdOption4 = forms::NewButton(w, "cmdOption4", QStringLiteral("&Add Row"));
  for (QPushButton* b : {ui_.cmdOption0, ui_.cmdOption1, ui_.cmdOption2, ui_.cmdOption3, ui_.cmdOption4})
    buttons->addWidget(b);
  buttons->addStretch();

  QWidget* order[] = {ui_.txtVoucher, ui_.dtpInvDate, ui_.txtVendorID, ui_.cmdVendID, ui_.txtPayee, ui_.txtAmount,
                      ui_.txtDescription, ui_.cboTerms, ui_.dtpDueDate, ui_.cboType, ui_.tabVoucher};
  // Links each control to the one before it, so a field placed elsewhere in the array moves in the
  // Tab order with no other change.
  for (size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);

  // Keys: Enter moves on; the number and the payee code are typed in
  // capitals without apostrophes; F10 in the payee code opens the payees.
  for (QWidget* field : std::initializer_list<QWidget*>{ui_.txtVoucher, ui_.txtVendorID, ui_.txtPayee, ui_.txtAmount,
                                                        ui_.txtDescription, ui_.cboTerms, ui_.cboType})
    forms::EnterMovesOn(field);
  otherCodeField(ui_.txtVoucher);
  otherCodeField(ui_.txtVendorID);
  ui::openFormOnF10(ui_.txtVendorID, QStringLiteral("frmBuildVendors"), name());
  // Enter in the pair list locks the pair chosen.
  otherOnEnter(ui_.cboAccounts, [this] {
    forms::RunHandler(name(), QStringLiteral("cboAccounts_KeyDown"), [this] {
      // With nothing chosen Enter does nothing, where a click on the button would bring the
      // message in cmdLock_Click.
      if (ui_.cboAccounts->currentIndex() >= 0) cmdLock_Click();
    });
  });

  // Validation on leaving a field; "&Close", "&Ignore", "&Delete Row" and
  // "&Add Row" cause none.
  ui_.validation = new forms::FocusValidation(w, name());
  ui_.validation->onValidate(ui_.txtVoucher, [this](bool& c) { txtVoucher_Validate(c); });
  ui_.validation->onValidate(ui_.dtpInvDate, [this](bool& c) { dtpInvDate_Validate(c); });
  ui_.validation->onValidate(ui_.dtpDueDate, [this](bool& c) { dtpDueDate_Validate(c); });
  ui_.validation->onValidate(ui_.cboTerms, [this](bool&) { cboTerms_Validate(); });
  ui_.validation->onValidate(ui_.txtAmount, [this](bool& c) { txtAmount_Validate(c); });
  ui::AmountBox(ui_.txtAmount, QStringLiteral("Amount"));
  // cmdOption0 is left out of this list on purpose of the rule above: going to "&Save" still
  // validates the field being left.
  for (QPushButton* b : {ui_.cmdOption1, ui_.cmdOption2, ui_.cmdOption3, ui_.cmdOption4})
    ui_.validation->setCausesValidation(b, false);

  on(ui_.cmdLock, &QPushButton::clicked, QStringLiteral("cmdLock_Click"), [this] { cmdLock_Click(); });
  on(ui_.cmdVendID, &QPushButton::clicked, QStringLiteral("cmdVendID_Click"), [this] { cmdVendID_Click(); });
  on(ui_.cmdOption0, &QPushButton::clicked, QStringLiteral("cmdOption0_Click"), [this] { cmdOption0_Click(); });
  on(ui_.cmdOption1, &QPushButton::clicked, QStringLiteral("cmdOption1_Click"), [this] { cmdOption1_Click(); });
  on(ui_.cmdOption2, &QPushButton::clicked, QStringLiteral("cmdOption2_Click"), [this] { cmdOption2_Click(); });
  on(ui_.cmdOption3, &QPushButton::clicked, QStringLiteral("cmdOption3_Click"), [this] { cmdOption3_Click(); });
  on(ui_.cmdOption4, &QPushButton::clicked, QStringLiteral("cmdOption4_Click"), [this] { cmdOption4_Click(); });
  on(accounts, &QAction::triggered, QStringLiteral("mnuAccount_Click"),
     [w] { app::openForm(QStringLiteral("frmBuildAcct"), w); });
  on(vendors, &QAction::triggered, QStringLiteral("mnuVendors_Click"),
     [w] { app::openForm(QStringLiteral("frmBuildVendors"), w); });
  // The signal also comes when code calls setCurrentIndex(0) after a save; tabVoucher_Click
  // returns at once for that page.
  on(ui_.tabVoucher, &QTabWidget::currentChanged, QStringLiteral("tabVoucher_Click"), [this] { tabVoucher_Click(); });
  // Qt emits activated for a choice by the user and not for setCurrentIndex, so SetTerm does not
  // come through here. The due date is worked out at once instead of waiting for the field to be
  // left.
  on(ui_.cboTerms, &QComboBox::activated, QStringLiteral("cboTerms_Click"), [this] {
    edited();
    cboTerms_Validate();
  });
  on(ui_.cboType, &QComboBox::activated, QStringLiteral("cboType_Click"), [this] { edited(); });
  // textEdited comes from typing and not from setText, so code that fills a box on the user's
  // behalf, as cmdVendID_Click does, has to call edited() itself.
  for (QLineEdit* e : {ui_.txtVoucher, ui_.txtVendorID, ui_.txtPayee, ui_.txtAmount, ui_.txtDescription})
    on(e, &QLineEdit::textEdited, QStringLiteral("Change"), [this] { edited(); });
  // Unlike textEdited, dateChanged is also emitted for setDate from code. Each setDate on these
  // pickers therefore needs an OtherQuiet in scope, or the entry would count as edited when it is
  // merely loaded or cleared.
  for (QDateEdit* d : {ui_.dtpInvDate, ui_.dtpDueDate})
    on(d, &QDateEdit::dateChanged, QStringLiteral("Change"), [this] { edited(); });

  on(ui_.grdVoucher, &ui::ctlGrid::FocusEntry, QStringLiteral("grdVoucher_FocusEntry"), [this] { grdVoucher_FocusEntry(); });
  on(ui_.grdVoucher, &ui::ctlGrid::ValidateEntry, QStringLiteral("grdVoucher_ValidateEntry"),
     [this](bool& c) { grdVoucher_ValidateEntry(c); });
  on(ui_.grdVoucher, &ui::ctlGrid::AfterValidate, QStringLiteral("grdVoucher_AfterValidate"),
     [this] { grdVoucher_AfterValidate(); });
  on(ui_.grdAccounts, &ui::ctlGrid::FocusEntry, QStringLiteral("grdAccounts_FocusEntry"),
     [this] { grdAccounts_FocusEntry(); });
  on(ui_.grdAccounts, &ui::ctlGrid::ValidateEntry, QStringLiteral("grdAccounts_ValidateEntry"),
     [this](bool& c) { grdAccounts_ValidateEntry(c); });
  on(ui_.grdAccounts, &ui::ctlGrid::AfterValidate, QStringLiteral("grdAccounts_AfterValidate"),
     [this] { grdAccounts_AfterValidate(); });
}

// ---------------------------------------------------------------- opening and clearing

void frmAPOthers::Form_Load() {
  // The lists and grids have to be set up before Clear_Values, which selects entry 0 of the terms
  // and types and blanks grid cells by column.
  InitList();
  InitGridVoucher();
  InitGrdAccounts();
  {
    OtherQuiet q(quiet_);
    ui_.dtpInvDate->setDate(app::ServerDate().date());
  }
  InitTerms();
  InitAPType();
  Clear_Values();
  // The next number is proposed at once, as after a save.
  GetNextVoucher();
  // Set last, so that nothing done while opening makes the window ask about changes when it is
  // closed untouched.
  IsDirty = false;
}

void frmAPOthers::Form_QueryUnload(bool& cancel) {
  // The close box and Esc ask as "&Close" does.
  if (!confirmIgnore()) cancel = true;
}

void frmAPOthers::edited() {
  // Changes that arrive while an OtherQuiet is in scope come from code, not from the user. IsDirty
  // is what confirmIgnore looks at before it asks.
  if (!quiet_) IsDirty = true;
}

void frmAPOthers::InitList() {
  const auto rs = DBConnection().Call(QStringLiteral("sp_Load_AcctVend"), {});
  OtherQuiet q(quiet_);
  // The combo, PairAccounts and PairVendors are parallel: entry n of each belongs to the same
  // pair, and cmdLock_Click reads both lists by the combo's index. They have to be cleared and
  // filled together, in the same order.
  ui_.cboAccounts->clear();
  PairAccounts.clear();
  PairVendors.clear();
  for (auto r = rs; !r.Eof(); r.MoveNext()) {
    ui_.cboAccounts->addItem(r.Text(QStringLiteral("Description")));
    PairAccounts << r.Text(QStringLiteral("Acct"));
    PairVendors << r.Text(QStringLiteral("VendorID"));
  }
  // Adding items to an empty combo selects the first one; -1 undoes that, so a pair has to be
  // chosen before it can be locked.
  ui_.cboAccounts->setCurrentIndex(-1);
}

void frmAPOthers::InitGridVoucher() {
  ui::ctlGrid* g = ui_.grdVoucher;
  g->Cols(ocCount);
  g->Rows(2);
  // The two last columns have no width: they carry each item's type and number for Save_Routine
  // without showing them. Row 0 holds the headings, so Rows(2) leaves one line for entry.
  const struct {
    qint16 col;
    const char* heading;
    qint16 width;
  } cols[] = {{0, "", 0},          {ocRef, "APV No.", 1530}, {ocDate, "APV Date", 1500},
              {ocOrig, "Orig. Amount", 1500}, {ocBalance, "APV Balance", 1500}, {ocPay, "Amount to Pay", 1500},
              {ocLeft, "Balance", 1500}, {ocType, "", 0}, {ocNum, "", 0}};
  for (const auto& c : cols) {
    g->SetText(0, c.col, QString::fromLatin1(c.heading));
    g->SetColWidth(c.col, c.width);
    // Of the columns with a heading, "Amount to Pay" alone stays open for typing; the others show
    // what LoadReferences or grdVoucher_AfterValidate puts there.
    g->SetColumnLock(c.col, c.col != ocPay && c.col != 0);
  }
  g->SetColumnFilter(ocPay, 2);
  g->SetMoneyColumn(ocPay);
}

void frmAPOthers::InitGrdAccounts() {
  ui::ctlGrid* g = ui_.grdAccounts;
  g->Cols(olCount);
  g->Rows(2);
  const struct {
    qint16 col;
    const char* heading;
    qint16 width;
    int filter;
  } cols[] = {{0, "", 0, 0}, {olCode, "Account Code", 1440, 1}, {olDescription, "Description", 5490, 1},
              {olDebit, "Debit", 1545, 2}, {olCredit, "Credit", 1530, 2}};
  for (const auto& c : cols) {
    g->SetText(0, c.col, QString::fromLatin1(c.heading));
    g->SetColWidth(c.col, c.width);
    // A filter of 0 in the table means that no filter is set for that column.
    if (c.filter) g->SetColumnFilter(c.col, c.filter);
  }
  g->SetMoneyColumn(olDebit);
  g->SetMoneyColumn(olCredit);
}

void frmAPOthers::InitTerms() {
  OtherQuiet q(quiet_);
  otherLoadTerms(ui_.cboTerms, TermsList);
}

void frmAPOthers::InitAPType() {
  OtherQuiet q(quiet_);
  otherLoadTypes(ui_.cboType, TypeList);
}

void frmAPOthers::SetTerm(const QString& termsID) {
  // The index found in TermsList is used directly in the combo, so both must keep the same order;
  // dueDateFromTerms and Save_Routine go the other way, from the combo's index to TermsList.
  // SetType relies on the same match with TypeList.
  OtherQuiet q(quiet_);
  ui_.cboTerms->setCurrentIndex(otherTermsIndex(TermsList, termsID));
}

void frmAPOthers::SetType(qint16 code) {
  OtherQuiet q(quiet_);
  ui_.cboType->setCurrentIndex(otherTypeIndex(TypeList, code));
}

void frmAPOthers::emptyGrid(ui::ctlGrid* g) {
  // Cuts the grid down to the headings and one line, then blanks that line cell by cell, since it
  // may still hold an earlier entry. The headings in row 0 are not touched.
  g->Rows(2);
  g->Row(1);
  for (qint16 c = 0; c < g->Cols(); ++c) g->SetText(1, c, QString());
}

void frmAPOthers::Clear_Values() {
  // Brings the window back to the state before a pair is locked: both frames off, the pair list
  // open, no number accepted. The choice in the pair list is kept, so the same pair can be locked
  // again without looking it up.
  OtherQuiet q(quiet_);
  ui_.fraInvoice->setEnabled(false);
  ui_.fraEntry->setEnabled(false);
  ui_.txtVoucher->clear();
  ui_.txtAmount->setText(QStringLiteral("0.00"));
  ui_.txtDescription->clear();
  IsDirty = false;
  // An empty EntryMode means that no number has been accepted yet. Together with the empty
  // acceptedNumber_ it makes txtVoucher_Validate look up the next number in full, even when it is
  // the one just used.
  EntryMode.clear();
  acceptedNumber_.clear();
  rowVersion_ = 0;
  ui_.lblTransType->clear();
  // Entry 0 of the types and of the terms counts as no choice: checkVoucher refuses a voucher on
  // which either is left there. LoadVendor normally replaces both with the payee's own.
  ui_.cboType->setCurrentIndex(0);
  ui_.cboTerms->setCurrentIndex(0);
  ui_.dtpInvDate->setDate(runtime::today());
  ui_.dtpDueDate->setDate(runtime::today());
  ui_.lblTotInvoice->setText(QStringLiteral("0.00"));
  ui_.txtDebits->clear();
  ui_.txtCredits->clear();
  ui_.txtDifference->clear();
  TotalDebits = {};
  TotalCredits = {};
  emptyGrid(ui_.grdAccounts);
  emptyGrid(ui_.grdVoucher);
  // Gives three empty lines under the headings, of which tabVoucher_Click fills the first two for
  // a new voucher.
  ui_.grdAccounts->Rows(4);
  ui_.cboAccounts->setEnabled(true);
}

// ---------------------------------------------------------------- the pair and the payee

void frmAPOthers::cmdLock_Click() {
  // Locking fixes the account for the whole entry: LoadReferences lists the open items of
  // LockedAccount, and the save receives it as the voucher's account. The bound is checked against
  // PairAccounts as well as for -1, because the index is used on the lists next.
  const int index = ui_.cboAccounts->currentIndex();
  if (index < 0 || index >= PairAccounts.size()) {
    MsgBox(QStringLiteral("There is no Account Specified!"), forms::vbCritical, QStringLiteral("MESSAGE"));
    return;
  }
  // The locked pair has to be set before LoadVendor, which takes the payee from LockedVendorID
  // rather than from a parameter.
  LockedVendorID = PairVendors[index];
  LockedAccount = PairAccounts[index];
  LoadVendor();
  ui_.lblFormName->setText(app::GetAcctName(LockedAccount, QString()));
  ui_.fraInvoice->setEnabled(true);
  ui_.fraEntry->setEnabled(true);
  // Switching the list off keeps the pair shown in step with the one locked; Clear_Values opens it
  // again.
  ui_.cboAccounts->setEnabled(false);
  ui_.txtVoucher->setFocus();
}

void frmAPOthers::LoadVendor() {
  masters::clsVendor vendor;
  // When the payee is not accepted, the code, name, type, terms and due date all stay as they
  // were.
  if (!vendor.Validate(LockedVendorID, QString())) return;
  OtherQuiet q(quiet_);
  ui_.txtVendorID->setText(vendor.VendorID());
  ui_.txtPayee->setText(vendor.Company());
  // A voucher not loaded from the file takes the payee's payable type and
  // terms, and the due date its terms give.
  if (EntryMode != QLatin1String("EDIT")) {
    SetType(vendor.APType());
    SetTerm(QString::number(vendor.APTerm()));
    // Has to follow SetTerm, because it reads the days by the combo's current index.
    dueDateFromTerms();
  }
}

void frmAPOthers::cmdVendID_Click() {
  masters::clsVendor vendor;
  if (!vendor.Validate(ui_.txtVendorID->text(), QString())) return;
  ui_.txtVendorID->setText(vendor.VendorID());
  ui_.txtPayee->setText(vendor.Company());
  // setText does not emit textEdited, so the change is marked here. The type and terms are left
  // alone: only locking the pair takes them from the payee.
  edited();
  ui_.txtVendorID->setFocus();
}

// ---------------------------------------------------------------- the number

void frmAPOthers::txtVoucher_Validate(bool& cancel) {
  // Accepts a number in stages: it is put in its standard form, refused if already paid, then
  // looked up in AP. A number not found starts a new voucher; one found must pass
  // otherNumberRefusal and the user's consent before it is loaded. Setting cancel refuses the
  // number and leaves EntryMode and the accepted number unchanged.
  QString text = ui_.txtVoucher->text();
  // A blank box may be left freely; checkVoucher refuses it at the save.
  if (text.trimmed().isEmpty()) return;
  const QString number = otherVoucherNumber(text);
  if (number != text) {
    OtherQuiet q(quiet_);
    ui_.txtVoucher->setText(number);
  }
  // The same number accepted again loads nothing anew.
  if (!EntryMode.isEmpty() && number == acceptedNumber_) return;
  // Tested before the voucher is looked up, so one with a payment against it is never offered for
  // editing. The message names the paying document.
  if (!app::GetAPVPaid(number).isZero()) {
    MsgBox(payables::paidEditRefusalText(database::payingDocument(DBConnection(), otherRTrim(number))),
           forms::vbInformation);
    cancel = true;
    return;
  }
  // The account compared is the liability in OthersAcct when there is one, else Acct. With
  // OthersAcct empty and Acct "2010" the query gives "2010"; with OthersAcct "2150" it gives
  // "2150" whatever Acct holds. LockedAccount is a liability too, so comparing it with Acct alone
  // would fail for vouchers that keep the two apart.
  const auto rs = DBConnection().OpenRecordset(
      QStringLiteral("SELECT Cancelled, Posted, Others, COALESCE(NULLIF(OthersAcct, ''), Acct) AS Acct, RowVersion "
                     "FROM AP WHERE Voucher = ?"),
      db::Params{otherRTrim(number)});
  if (rs.Eof()) {
    EntryMode = QStringLiteral("NEW");
    ui_.lblTransType->setText(QStringLiteral("New Voucher"));
    rowVersion_ = 0;
  } else {
    const QString refusal = otherNumberRefusal(rs, LockedAccount);
    if (!refusal.isEmpty()) {
      // The icon depends on how the refusal's text begins, so a change of that wording in
      // otherNumberRefusal also changes the icon shown here.
      MsgBox(refusal, refusal.startsWith(QLatin1String("Voucher number was")) ? forms::vbExclamation
                                                                              : forms::vbInformation);
      cancel = true;
      return;
    }
    if (MsgBox(QStringLiteral("Voucher number already exists. Do you wish to edit?"), forms::vbYesNo + forms::vbQuestion,
               kOthersWarning) != forms::vbYes) {
      cancel = true;
      return;
    }
    loadVoucher(number);
  }
  // Recorded only once the number has been taken. A number refused or declined above is therefore
  // checked again in full when the field is next left.
  acceptedNumber_ = number;
  // Runs for new and loaded vouchers alike, after loadVoucher, since the procedure it calls takes
  // the number in the box as well as the account.
  LoadReferences();
}

void frmAPOthers::loadVoucher(const QString& voucher) {
  // Covers the whole load, including the date pickers, so a voucher just loaded does not count as
  // edited.
  OtherQuiet q(quiet_);
  const auto rs = DBConnection().OpenRecordset(
      QStringLiteral("SELECT VoucherDate, VendorID, Payee, Particular, Amount, TermsID, APType, DueDate, RowVersion "
                     "FROM AP WHERE Voucher = ?"),
      db::Params{otherRTrim(voucher)});
  EntryMode = QStringLiteral("EDIT");
  ui_.lblTransType->setText(QStringLiteral("Edit Voucher"));
  // The version the row had when it was read; Save_Routine passes it on with the entry. A new
  // voucher carries 0.
  rowVersion_ = rs.Int(QStringLiteral("RowVersion"));
  // A missing date is skipped, and the picker keeps the date it shows.
  if (rs.Date(QStringLiteral("VoucherDate")).isValid()) ui_.dtpInvDate->setDate(rs.Date(QStringLiteral("VoucherDate")));
  ui_.txtVendorID->setText(rs.Text(QStringLiteral("VendorID")));
  ui_.txtPayee->setText(rs.Text(QStringLiteral("Payee")));
  ui_.txtDescription->setText(rs.Text(QStringLiteral("Particular")));
  ui_.txtAmount->setText(FormatAmount(rs.Money(QStringLiteral("Amount"))));
  SetTerm(rs.Text(QStringLiteral("TermsID")));
  SetType(qint16(rs.Int(QStringLiteral("APType"))));
  if (rs.Date(QStringLiteral("DueDate")).isValid()) ui_.dtpDueDate->setDate(rs.Date(QStringLiteral("DueDate")));
  auto lines = DBConnection().OpenRecordset(
      QStringLiteral("SELECT Code AS AccountCode, Description, Debit, Credit FROM APDT WHERE Voucher = ? ORDER BY SeqNo"),
      db::Params{voucher.trimmed()});
  ui::ctlGrid* g = ui_.grdAccounts;
  if (lines.Eof()) {
    g->Rows(2);
    g->Row(1);
    return;
  }
  // Drops the lines of a voucher loaded before; otherwise a longer earlier journal would leave its
  // last lines below the new ones.
  emptyGrid(g);
  for (qint16 row = 1; !lines.Eof(); lines.MoveNext(), ++row) {
    // Rows counts the headings too, so row 2 needs Rows to be 3: with Rows at 2, the second line
    // read grows the grid by one before its cells are set.
    if (row >= g->Rows()) g->Rows(qint16(row + 1));
    g->SetText(row, olCode, lines.Text(QStringLiteral("AccountCode")));
    g->SetText(row, olDescription, lines.Text(QStringLiteral("Description")));
    g->SetText(row, olDebit, FormatAmount(lines.Money(QStringLiteral("Debit"))));
    g->SetText(row, olCredit, FormatAmount(lines.Money(QStringLiteral("Credit"))));
  }
  DisplayDebitCredit();
}

// The open items of the locked account as this voucher sees them; the list
// is emptied first, so a number changed again shows only its own items.
void frmAPOthers::LoadReferences() {
  const auto rs = DBConnection().Call(QStringLiteral("sp_Load_AP_Others"), {ui_.txtVoucher->text(), LockedAccount});
  ui::ctlGrid* g = ui_.grdVoucher;
  emptyGrid(g);
  qint16 row = 1;
  for (auto r = rs; !r.Eof(); r.MoveNext(), ++row) {
    if (row >= g->Rows()) g->Rows(qint16(row + 1));
    const QString type = r.Text(QStringLiteral("BatchType"));
    const QString num = r.Text(QStringLiteral("BatchNum"));
    // Shown as one text, so type "AP" and number "000123" read "AP 000123". The two parts are also
    // stored on their own in the zero-width columns, which spares the save from splitting the text
    // again.
    g->SetText(row, ocRef, type + QLatin1Char(' ') + num);
    g->SetText(row, ocDate, dates::shownDate(r.Date(QStringLiteral("BatchDate"))));
    g->SetText(row, ocOrig, FormatAmount(r.Money(QStringLiteral("O"))));
    g->SetText(row, ocBalance, FormatAmount(r.Money(QStringLiteral("a"))));
    // Nothing paid yet leaves the cell empty, for the first item's default.
    const Currency paid = r.Money(QStringLiteral("p"));
    g->SetText(row, ocPay, paid.isZero() ? QString() : FormatAmount(paid));
    g->SetText(row, ocLeft, FormatAmount(r.Money(QStringLiteral("B"))));
    g->SetText(row, ocType, type);
    g->SetText(row, ocNum, num);
  }
}

// ---------------------------------------------------------------- header fields

void frmAPOthers::dtpInvDate_Validate(bool& cancel) {
  // A result of 2 is the one refused here, with the message for a closed period, and the focus
  // stays on the date.
  if (ledger::clsPeriod().CheckPeriodDate(ui_.dtpInvDate->date(), 0) == 2) {
    MsgBox(ledger::clsPeriod::ClosedMessage(ui_.dtpInvDate->date(), 0), forms::vbInformation);
    cancel = true;
    return;
  }
  // A new voucher's due date moves to the voucher date, so it cannot be left earlier than that
  // date by the change. The terms' days are added separately by dueDateFromTerms. A loaded voucher
  // keeps its due date.
  if (EntryMode == QLatin1String("NEW")) {
    OtherQuiet q(quiet_);
    ui_.dtpDueDate->setDate(ui_.dtpInvDate->date());
  }
}

void frmAPOthers::dtpDueDate_Validate(bool& cancel) {
  // The same day passes, as terms of zero days need.
  if (ui_.dtpDueDate->date() < ui_.dtpInvDate->date()) {
    MsgBox(QStringLiteral("Invalid date. The due date must not be earlier than the voucher date."),
           forms::vbExclamation);
    cancel = true;
  }
}

void frmAPOthers::cboTerms_Validate() {
  // A loaded voucher keeps its stored due date even when its terms are changed; before a number is
  // accepted nothing is worked out here either.
  if (EntryMode != QLatin1String("NEW")) return;
  dueDateFromTerms();
}

// The voucher date plus the chosen terms' days (none: the date itself).
void frmAPOthers::dueDateFromTerms() {
  // No selection (-1) is read as entry 0, and an index past the list or a text that is no number
  // gives 0 days. A voucher of 03/15 on terms of "30" falls due on 04/14.
  const int index = std::max(0, ui_.cboTerms->currentIndex());
  const int days = index < TermsList.size() ? TermsList[index].NoDays.toInt() : 0;
  OtherQuiet q(quiet_);
  ui_.dtpDueDate->setDate(ui_.dtpInvDate->date().addDays(days));
}

void frmAPOthers::txtAmount_Validate(bool& cancel) {
  if (!ui::AmountBoxTakes(ui_.txtAmount)) {
    cancel = true;
    return;
  }
  const QString text = ui_.txtAmount->text();
  // Blank is let through here so that the user can move about; checkVoucher refuses a blank or
  // zero amount.
  if (text.trimmed().isEmpty()) return;
  const auto amount = ParseAmount(text, true);
  if (!amount) {
    MsgBox(QStringLiteral("Invalid amount!"), forms::vbExclamation);
    cancel = true;
    return;
  }
  OtherQuiet q(quiet_);
  // Writes the parsed amount back in the standard form, so the box shows what was understood from
  // the typing.
  ui_.txtAmount->setText(FormatAmount(*amount));
}

// ---------------------------------------------------------------- the open items

void frmAPOthers::grdVoucher_FocusEntry() {
  ui::ctlGrid* g = ui_.grdVoucher;
  // Proposes paying the first item in full, and only while its cell is blank, so an amount typed
  // or loaded is kept. LoadReferences leaves unpaid cells blank for this test. The other items get
  // no default.
  if (g->Col() == ocPay && g->Row() == 1 && g->GetText(1, ocPay).isEmpty())
    g->SetText(1, ocPay, Value(g->GetText(1, ocBalance)).format(QStringLiteral("0.00")));
}

void frmAPOthers::grdVoucher_ValidateEntry(bool& cancel) {
  ui::ctlGrid* g = ui_.grdVoucher;
  // A blank amount is accepted and means that nothing is paid on that item.
  if (g->Col() != ocPay || g->TextEntry().trimmed().isEmpty()) return;
  if (!ParseAmount(g->TextEntry(), true)) {
    MsgBox(QStringLiteral("Invalid amount!"), forms::vbExclamation);
    cancel = true;
  }
}

void frmAPOthers::grdVoucher_AfterValidate() {
  ui::ctlGrid* g = ui_.grdVoucher;
  const qint16 row = g->Row();
  // With a balance of 1,000.00 and 400.00 to pay, the line shows 600.00 left. The total over all
  // the lines then goes into both the label and the Amount box, replacing an amount typed there,
  // since checkVoucher wants the two equal whenever items are paid.
  g->SetText(row, ocLeft, FormatAmount(Value(g->GetText(row, ocBalance)) - Value(g->GetText(row, ocPay))));
  const Currency total = ComputeTotalVouchers();
  OtherQuiet q(quiet_);
  ui_.lblTotInvoice->setText(FormatAmount(total));
  ui_.txtAmount->setText(FormatAmount(total));
  // Set directly rather than through edited(), which would ignore it while the OtherQuiet above is
  // in scope.
  IsDirty = true;
}

Currency frmAPOthers::ComputeTotalVouchers() const {
  Currency total;
  // Starts at row 1, past the headings. The sum is taken from the cells each time, so it also
  // covers amounts that LoadReferences put there.
  for (qint16 r = 1; r < ui_.grdVoucher->Rows(); ++r) total += Value(ui_.grdVoucher->GetText(r, ocPay));
  return total;
}

// ---------------------------------------------------------------- the journal lines

void frmAPOthers::grdAccounts_FocusEntry() {
  // Fills in defaults as a cell is entered, before the user types: the account's name, the voucher
  // amount as the first line's debit, and the voucher amount as the credit of the payables
  // account.
  ui::ctlGrid* g = ui_.grdAccounts;
  const qint16 row = g->Row();
  const QString code = g->GetText(row, olCode).trimmed();
  switch (g->Col()) {
    case olDescription:
      if (!code.isEmpty()) g->SetText(row, olDescription, app::GetAcctName(code, QString()));
      break;
    case olDebit:
      // Applies to the first line alone and only while it is blank, so a debit already entered is
      // kept.
      if (row == 1 && g->GetText(row, olDebit).isEmpty())
        g->SetText(row, olDebit, FormatAmount(Value(ui_.txtAmount->text())));
      break;
    case olCredit:
      // There is no test for a blank cell here: the credit is set to the voucher amount each time
      // the cell is entered, so it follows an amount changed since. Other accounts get no credit
      // by default.
      if (code == APAcct) g->SetText(row, olCredit, FormatAmount(Value(ui_.txtAmount->text())));
      break;
    default:
      break;
  }
}

void frmAPOthers::grdAccounts_ValidateEntry(bool& cancel) {
  ui::ctlGrid* g = ui_.grdAccounts;
  if (g->Col() == olCode) {
    masters::clsAccount account;
    if (!account.Validate(g->TextEntry(), QStringLiteral("ALL"))) {
      cancel = true;
      return;
    }
    // Replaces what was typed with the code as the account holds it. This matters beyond looks,
    // because grdAccounts_FocusEntry and APVAcctAmount compare codes with APAcct exactly.
    g->TextEntry(account.AccountCode());
    g->SetText(g->Row(), olDescription, account.AccountTitle());
  } else if ((g->Col() == olDebit || g->Col() == olCredit) && !g->TextEntry().trimmed().isEmpty() &&
             !ParseAmount(g->TextEntry(), true)) {
    MsgBox(QStringLiteral("Invalid amount!"), forms::vbExclamation);
    cancel = true;
  }
}

void frmAPOthers::grdAccounts_AfterValidate() {
  IsDirty = true;
  if (ui_.grdAccounts->Col() == olDebit || ui_.grdAccounts->Col() == olCredit) DisplayDebitCredit();
}

// The default lines of a new voucher, rewritten each time the page is shown:
// the locked account debited and the payables account credited with the
// total to pay.
void frmAPOthers::tabVoucher_Click() {
  if (ui_.tabVoucher->currentIndex() != 1) return;
  ui::ctlGrid* g = ui_.grdAccounts;
  if (EntryMode == QLatin1String("NEW")) {
    const QString total = FormatAmount(ComputeTotalVouchers());
    // The headings and two lines need three rows; a grid that is already longer is not cut.
    if (g->Rows() < 3) g->Rows(3);
    g->SetText(1, olCode, LockedAccount);
    g->SetText(1, olDescription, app::GetAcctName(LockedAccount, QString()));
    g->SetText(1, olDebit, total);
    g->SetText(1, olCredit, QString());
    g->SetText(2, olCode, APAcct);
    g->SetText(2, olDescription, app::GetAcctName(APAcct, QString()));
    g->SetText(2, olDebit, QString());
    g->SetText(2, olCredit, total);
  }
  // The page took the focus already when it was shown, its entry box open
  // on the current cell as it read then: it opens again on what it reads now.
  if (g->isAncestorOf(QApplication::focusWidget())) {
    // Row 0 and column 0 are headings, on which no entry box is opened.
    if (g->Row() >= 1 && g->Col() >= 1) g->ShowEntry();
  } else {
    g->setFocus();
  }
}

void frmAPOthers::DisplayDebitCredit() {
  // Sums the lines afresh, leaving out those without an account. The difference is debits less
  // credits: 1,000.00 against 900.00 shows 100.00, and it turns negative when the credits are
  // larger.
  TotalDebits = {};
  TotalCredits = {};
  ui::ctlGrid* g = ui_.grdAccounts;
  for (qint16 r = 1; r < g->Rows(); ++r) {
    if (g->GetText(r, olCode).trimmed().isEmpty()) continue;
    TotalDebits += Value(g->GetText(r, olDebit));
    TotalCredits += Value(g->GetText(r, olCredit));
  }
  ui_.txtDebits->setText(FormatAmount(TotalDebits));
  ui_.txtCredits->setText(FormatAmount(TotalCredits));
  ui_.txtDifference->setText(FormatAmount(TotalDebits - TotalCredits));
}

Currency frmAPOthers::APVAcctAmount() const {
  // Credits less debits over the lines on the payables account, which may be more than one: a
  // credit of 1,000.00 and a debit of 100.00 give 900.00. checkVoucher compares this with the
  // voucher amount.
  Currency net;
  ui::ctlGrid* g = ui_.grdAccounts;
  for (qint16 r = 1; r < g->Rows(); ++r)
    if (g->GetText(r, olCode) == APAcct) net += Value(g->GetText(r, olCredit)) - Value(g->GetText(r, olDebit));
  return net;
}

// ---------------------------------------------------------------- numbering

void frmAPOthers::GetNextVoucher() {
  // A number is proposed for these two settings alone; for others the box is left for the user to
  // fill.
  if (app::sw_APVNo != QLatin1String("0") && app::sw_APVNo != QLatin1String("1")) return;
  // The number depends on the date in the picker, so that has to be set first. It is kept in
  // proposed_ so that Save_Routine can tell whether the user left it unchanged.
  proposed_ = app::GetNewAPNoByDate(ui_.dtpInvDate ? ui_.dtpInvDate->date() : runtime::today());
  if (ui_.txtVoucher) {
    OtherQuiet q(quiet_);
    ui_.txtVoucher->setText(proposed_);
  }
}

// ---------------------------------------------------------------- buttons

void frmAPOthers::cmdOption0_Click() {
  // A number still in its box has not been accepted yet.
  if (EntryMode.isEmpty() && ui_.fraInvoice->isEnabled() && !ui_.txtVoucher->text().trimmed().isEmpty()) {
    // Accepting the number sets EntryMode and rowVersion_, which the save reads; with EntryMode
    // still empty an existing voucher would be passed on as new. When no pair is locked this is
    // skipped, and checkVoucher stops at the blank first journal line.
    bool cancel = false;
    txtVoucher_Validate(cancel);
    if (cancel) return;
  }
  if (!checkVoucher()) return;
  // Asked after the checks, so the user confirms an overwrite only for an entry that has passed
  // them.
  if (EntryMode == QLatin1String("EDIT") &&
      MsgBox(QStringLiteral("APVoucher already exists! Do you wish to overwrite?"), forms::vbYesNo + forms::vbQuestion,
             kOthersWarning) != forms::vbYes) {
    ui_.grdAccounts->setFocus();
    return;
  }
  if (!Save_Routine()) return;
  // Clearing comes first because it empties the number box and sets the date from which
  // GetNextVoucher takes its number. After a failed save none of this runs, and the entry stays
  // for correction.
  Clear_Values();
  GetNextVoucher();
  ui_.tabVoucher->setCurrentIndex(0);
}

// The save's checks in their order; the first that fails is told.
bool frmAPOthers::checkVoucher() {
  ui::ctlGrid* g = ui_.grdAccounts;
  // Always returns false, so each check can tell its message, place the focus and end the method
  // in one statement. A null focus leaves it where it is.
  auto refuse = [](const QString& text, int icon, QWidget* focus) {
    MsgBox(text, icon);
    if (focus) focus->setFocus();
    return false;
  };
  // An amount on a line without an account would be dropped by the save.
  for (qint16 r = 1; r < g->Rows(); ++r)
    if (g->GetText(r, olCode).trimmed().isEmpty() &&
        (!Value(g->GetText(r, olDebit)).isZero() || !Value(g->GetText(r, olCredit)).isZero()))
      return refuse(QStringLiteral("Please enter an account for line #%1.").arg(r), forms::vbExclamation, g);
  // The first journal line must have an account, since an entry without one has no journal to
  // save.
  if (g->GetText(1, olCode).trimmed().isEmpty() || ui_.txtVoucher->text().trimmed().isEmpty())
    return refuse(QStringLiteral("Please check the Voucher Number and Account Entries! Any one of them should not be "
                                 "blank!"),
                  forms::vbExclamation, g);
  if (!otherIsNumeric(ui_.txtVoucher->text()))
    return refuse(QStringLiteral("Invalid Voucher Number. "), forms::vbExclamation, ui_.txtVoucher);
  if (ui_.txtAmount->text().trimmed().isEmpty() || Value(ui_.txtAmount->text()).isZero())
    return refuse(QStringLiteral("Please enter Voucher Amount."), forms::vbExclamation, ui_.txtAmount);
  if (ui_.txtVendorID->text().trimmed().isEmpty())
    return refuse(QStringLiteral("Please enter vendor code."), forms::vbExclamation, ui_.txtVendorID);
  // The total to pay as the list holds it now (a load does not refresh it).
  const Currency total = ComputeTotalVouchers();
  ui_.lblTotInvoice->setText(FormatAmount(total));
  const Currency amount = Value(ui_.txtAmount->text());
  // A total of zero passes, which allows a voucher that pays no listed item. Once something is
  // paid the two must agree: 900.00 to pay against an amount of 1,000.00 is refused.
  if (!total.isZero() && total != amount)
    return refuse(QStringLiteral("The total of invoices must be equal to the amount of the AP Voucher."),
                  forms::vbCritical, nullptr);
  // The net credit on the payables account has to be the voucher amount, even if the journal
  // balances. With an amount of 1,000.00, a credit of 900.00 there and 100.00 on another account
  // is refused.
  if (amount != APVAcctAmount())
    return refuse(QStringLiteral("The Account ") + APAcct + QStringLiteral(" must be equal to Voucher Amount."),
                  forms::vbExclamation, nullptr);
  if (ui_.cboType->currentIndex() <= 0)
    return refuse(QStringLiteral("Select the appropriate Payable Type for this voucher."), forms::vbInformation, nullptr);
  if (ui_.cboTerms->currentIndex() <= 0)
    return refuse(QStringLiteral("Select the Terms for this voucher."), forms::vbInformation, nullptr);
  // Added up from the grid itself rather than taken from TotalDebits and TotalCredits, which hold
  // the sums of the last DisplayDebitCredit. Lines without an account need no test here, because
  // the first check has already refused any that carry an amount.
  Currency debits, credits;
  for (qint16 r = 1; r < g->Rows(); ++r) {
    debits += Value(g->GetText(r, olDebit));
    credits += Value(g->GetText(r, olCredit));
  }
  if (debits != credits)
    return refuse(QStringLiteral("Total Debit and and Total Credit do not tally!"), forms::vbExclamation, g);
  return true;
}

// Hands the voucher to its save. True once committed; after a refusal or an
// error nothing is written and the entry stays as it was.
bool frmAPOthers::Save_Routine() {
  OtherVoucherEntry e;
  e.voucher = ui_.txtVoucher->text();
  e.isNew = EntryMode != QLatin1String("EDIT");
  // True only for a new voucher whose number is still exactly the one proposed; a number the user
  // typed over it is passed on as the user's own.
  e.proposed = e.isNew && !proposed_.isEmpty() && e.voucher == proposed_;
  e.rowVersion = rowVersion_;
  e.voucherDate = ui_.dtpInvDate->date();
  e.vendorID = ui_.txtVendorID->text();
  e.payee = ui_.txtPayee->text();
  e.particular = ui_.txtDescription->text();
  e.amount = Value(ui_.txtAmount->text());
  // value() gives a default entry for an index outside the list instead of failing. checkVoucher
  // has already refused an index of 0 or less, for the type below as well.
  e.terms = qint16(TermsList.value(ui_.cboTerms->currentIndex()).TermsID.toInt());
  e.dueDate = ui_.dtpDueDate->date();
  e.apType = TypeList.value(ui_.cboType->currentIndex()).Code;
  e.account = LockedAccount;
  e.userCode = app::UserCode;
  // Blank lines are passed on too, each with its grid row as its number, so the numbers match what
  // the user sees.
  for (qint16 r = 1; r < ui_.grdAccounts->Rows(); ++r)
    e.lines << OtherJournalLine{r, ui_.grdAccounts->GetText(r, olCode).trimmed(),
                                ui_.grdAccounts->GetText(r, olDescription), Value(ui_.grdAccounts->GetText(r, olDebit)),
                                Value(ui_.grdAccounts->GetText(r, olCredit))};
  ui::ctlGrid* items = ui_.grdVoucher;
  for (qint16 r = 1; r < items->Rows(); ++r)
    e.items << OtherItemPaid{r, items->GetText(r, ocRef), items->GetText(r, ocType), items->GetText(r, ocNum),
                             dates::parseDate(items->GetText(r, ocDate)), Value(items->GetText(r, ocPay))};
  // The list's rows up to its last item, header row included (a row the
  // grid added below the items is none of them).
  e.itemRows = 1;
  // An item's row is known by its type, which a row added by the grid does not have. Items in rows
  // 1 to 3 give 4; with no items the value stays at 1, for the headings alone.
  for (qint16 r = 1; r < items->Rows(); ++r)
    if (!items->GetText(r, ocType).isEmpty()) e.itemRows = r + 1;

  QString saved;
  bool refused = false;
  // A refusal is caught inside the handler and told in its own words, so RunHandler does not take
  // it for an error; refused then carries it out. Other failures are left to RunHandler and show
  // as ran being false. Both have to be tested before the voucher is reported as saved.
  const bool ran = forms::RunHandler(name(), QStringLiteral("Save_Routine"), [&] {
    forms::Hourglass busy;
    try {
      saved = saveOtherVoucher(DBConnection(), e);
    } catch (const VoucherRefusal& r) {
      refused = true;
      MsgBox(r.text, r.notice ? forms::vbInformation : forms::vbExclamation);
    }
  });
  if (!ran || refused) return false;
  // Shows the number the save returned rather than the one in the box.
  MsgBox(QStringLiteral("Voucher successfully saved as %1.").arg(saved), forms::vbInformation);
  return true;
}

bool frmAPOthers::confirmIgnore() {
  // True means go ahead. Nothing is asked when nothing was changed, and the second button, No, is
  // the default, so a hasty Enter keeps the entry.
  return !IsDirty || MsgBox(QStringLiteral("Changes will be ignored! Do you wish to proceed?"),
                            forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2, kOthersWarning) ==
                                forms::vbYes;
}

// No returns to the entry as it was.
void frmAPOthers::cmdOption1_Click() {
  if (!confirmIgnore()) return;
  // The number is proposed after the clearing, which empties its box and resets the date it
  // depends on.
  Clear_Values();
  GetNextVoucher();
  ui_.tabVoucher->setCurrentIndex(0);
}

// Asks nothing itself: the question comes from Form_QueryUnload, so the user is not asked twice.
void frmAPOthers::cmdOption2_Click() { Unload(); }

void frmAPOthers::cmdOption3_Click() {
  ui::ctlGrid* g = ui_.grdAccounts;
  // Rows are deleted from the journal alone, and only while its page is shown; the test on the row
  // protects the headings.
  if (ui_.tabVoucher->currentIndex() != 1 || g->Row() < 1) return;
  if (MsgBox(QStringLiteral("Do you really wish to delete row?"), forms::vbYesNo + forms::vbQuestion, kOthersWarning) !=
      forms::vbYes)
    return;
  g->RemoveRow(g->Row());
  // The removed line's amounts have to leave the totals at once, since no cell is validated here
  // to bring them up to date.
  DisplayDebitCredit();
  IsDirty = true;
}

void frmAPOthers::cmdOption4_Click() {
  ui::ctlGrid* g = ui_.grdAccounts;
  // Inserts at the current row but never above row 1, so the headings stay on top: a current row
  // of 0 gives 1. A blank line adds nothing, so the totals need no refresh.
  g->InsertRow(std::max<qint16>(1, g->Row()));
  IsDirty = true;
}

}  // namespace orv::payables
