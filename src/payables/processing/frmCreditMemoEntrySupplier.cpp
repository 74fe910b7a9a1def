/*
 * Shows the credit memo for goods returned to a supplier, either built from the return and ready
 * to save, or reloaded with saving switched off. TransType and the matching RecordNumber or
 * MemoNumber must be set before ShowFor, which reads a return before the window opens so that a
 * refusal ends in a message and no window. memo_ keeps what was read: LoadRR displays it,
 * UpdateAccountEntries rebuilds the lines from it, and entryFromForm starts from its entry before
 * laying the screen's values over it.
 */
#include "payables/processing/frmCreditMemoEntrySupplier.h"

#include "payables/processing/CreditMemoForms.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/FormOpeners.h"
#include "app/clsParameters.h"
#include "app/modNumbering.h"
#include "app/module1.h"
#include "ledger/clsPeriod.h"
#include "masters/accounts/clsAccount.h"
#include "masters/accounts/clsCostCenter.h"
#include "masters/payees/clsVendor.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"
#include "platform/forms/modLayout.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/DateText.h"
#include "ui/ctlGrid.h"

namespace orv::processing {

using app::DBConnection;
using app::FormatAmount;
using forms::MsgBox;
using forms::vbExclamation;
using forms::vbInformation;
using forms::vbQuestion;
using forms::vbYes;
using forms::vbYesNo;

namespace {

// The order carries meaning: InitGridInvoice locks everything from siDate on. siRecord and
// siFreeRecord are columns of width 0 that hold record numbers out of sight.
enum SupplierInvoiceCol : qint16 {
  siInvoice = 1, siRR, siPO, siDate, siAmount, siFree, siRecord, siFreeRecord, siDiscount, siVAT, siCount
};
// The columns before saSubsidiary are the clerk's; that one and saTitle have width 0, stay locked
// and hold data about the account. The loops that lock and unlock rely on this order.
enum SupplierAccountCol : qint16 { saCode = 1, saDept, saDescription, saDebit, saCredit, saSubsidiary, saTitle, saCount };

// This text takes item 1 of the type list, right after the blank, so types from the table begin at
// item 2.
const QString kCompoundEntry = QStringLiteral("(COMPOUND ENTRY)");

}  // namespace

frmCreditMemoEntrySupplier::frmCreditMemoEntrySupplier() : Form(QStringLiteral("frmCreditMemoEntrySupplier")) {}

// False means that the window was never shown. True says only that it was, not that a memo was
// saved.
bool frmCreditMemoEntrySupplier::ShowFor(QWidget* parent) {
  // Results of an earlier call are dropped first, so an old return or refusal cannot show up in
  // this one.
  memo_.reset();
  refusal_.clear();
  if (TransType == QLatin1String("NEW")) {
    // A refusal is caught inside the handler and kept in refusal_, to be shown as a plain message
    // afterwards. Any other error is left to RunHandler, and its false result ends the call.
    bool ran = forms::RunHandler(name(), QStringLiteral("LoadRR"), [this] {
      try {
        memo_ = loadReturnMemo(DBConnection(), RecordNumber);
      } catch (const payables::VoucherRefusal& r) {
        refusal_ = r.text;
      }
    });
    if (!ran) return false;
    if (!refusal_.isEmpty()) {
      MsgBox(refusal_, vbExclamation);
      return false;
    }
  }
  ShowModal(parent);
  return true;
}

void frmCreditMemoEntrySupplier::buildControls(QWidget* w) {
  ui_ = {};
  w->resize(940, 600);
  // The extra button has to exist before buildMemoWindow, which receives it as an argument to
  // include in the shared layout.
  ui_.cmdOption3 = forms::NewButton(w, "cmdOption3", QStringLiteral("&Delete Row"));
  const MemoWindowLayout layout = buildMemoWindow(w, ui_, ui_.cmdOption3);
  QAction* mnuAccount = layout.mnuAccount;
  QAction* mnuVendors = layout.mnuVendors;
  auto* totals = new QGroupBox(QStringLiteral("Totals"), w);
  auto* totalsLayout = new QHBoxLayout(totals);
  // The loop works on the addresses of the members, so each new box is stored in ui_ as it is
  // made. The boxes are locked because DisplayDebitCredit is what fills them.
  for (auto [box, name, caption] : {std::tuple{&ui_.txtDebits, "txtDebits", "Debits"},
                                    std::tuple{&ui_.txtCredits, "txtCredits", "Credits"},
                                    std::tuple{&ui_.txtDifference, "txtDifference", "Difference"}}) {
    totalsLayout->addWidget(new QLabel(QString::fromLatin1(caption), totals));
    *box = forms::NewControl<QLineEdit>(totals, name);
    (*box)->setAlignment(Qt::AlignRight);
    forms::LockTextBox(*box, true);
    totalsLayout->addWidget(*box);
  }
  layout.left->addWidget(totals);

  for (QLineEdit* box : {ui_.txtVoucher, ui_.txtVendorID}) memoCodeField(box);
  memoVendorF10(ui_.txtVendorID, name());

  ui_.validation = new forms::FocusValidation(w, name());
  ui_.validation->onValidate(ui_.dtpInvDate, [this](bool& c) { dtpInvDate_Validate(c); });
  ui_.validation->onValidate(ui_.txtVendorID, [this](bool& c) { txtVendorID_Validate(c); });
  ui_.validation->onValidate(ui_.cboTerms, [this](bool&) { cboTerms_Validate(); });
  ui_.validation->onValidate(ui_.dtpDueDate, [this](bool& c) { dtpDueDate_Validate(c); });
  // Starting over, closing and deleting a row must work even while a field holds a value that its
  // check would refuse.
  for (QPushButton* b : {ui_.cmdOption1, ui_.cmdOption2, ui_.cmdOption3}) ui_.validation->setCausesValidation(b, false);

  // Picking a vendor with the button changes ID and payee only; type and terms follow from
  // txtVendorID_Validate.
  on(ui_.cmdVendID, &QPushButton::clicked, QStringLiteral("cmdVendID_Click"), [this] {
    masters::clsVendor vendor;
    if (vendor.Validate(ui_.txtVendorID->text(), QString())) {
      ui_.txtVendorID->setText(vendor.VendorID());
      ui_.txtPayee->setText(vendor.Company());
    }
  });
  on(ui_.cmdOption0, &QPushButton::clicked, QStringLiteral("cmdOption0_Click"), [this] { cmdOption0_Click(); });
  on(ui_.cmdOption1, &QPushButton::clicked, QStringLiteral("cmdOption1_Click"), [this] { cmdOption1_Click(); });
  on(ui_.cmdOption2, &QPushButton::clicked, QStringLiteral("cmdOption2_Click"), [this] { Unload(); });
  on(ui_.cmdOption3, &QPushButton::clicked, QStringLiteral("cmdOption3_Click"), [this] { cmdOption3_Click(); });
  on(mnuAccount, &QAction::triggered, QStringLiteral("mnuAccount_Click"),
     [w] { app::openForm(QStringLiteral("frmBuildAcct"), w); });
  on(mnuVendors, &QAction::triggered, QStringLiteral("mnuVendors_Click"),
     [w] { app::openForm(QStringLiteral("frmBuildVendors"), w); });
  // Only a type the clerk chooses rebuilds the lines; passing through the
  // list, or the form setting it, keeps them.
  on(ui_.cboType, &QComboBox::activated, QStringLiteral("cboType_Click"), [this] {
    // The totals are read from the grid, so they are computed after the lines have been replaced.
    UpdateAccountEntries();
    DisplayDebitCredit();
  });
  on(ui_.grdAccounts, &ui::ctlGrid::FocusEntry, QStringLiteral("grdAccounts_FocusEntry"),
     [this] { grdAccounts_FocusEntry(); });
  on(ui_.grdAccounts, &ui::ctlGrid::ValidateEntry, QStringLiteral("grdAccounts_ValidateEntry"),
     [this](bool& cancel) { grdAccounts_ValidateEntry(cancel); });
  // The totals follow once an entry has been accepted; during validation the cell may still hold
  // its old value.
  on(ui_.grdAccounts, &ui::ctlGrid::AfterValidate, QStringLiteral("grdAccounts_AfterValidate"),
     [this] { DisplayDebitCredit(); });
  on(ui_.grdInvoice, &ui::ctlGrid::ValidateEntry, QStringLiteral("grdInvoice_ValidateEntry"), [this](bool& cancel) {
    // The other columns are let through without a check here; those from the date on are locked
    // anyway.
    if (ui_.grdInvoice->Col() == siInvoice && memoInvoiceNumberRefused(ui_, ui_.grdInvoice->TextEntry())) cancel = true;
  });
  on(ui_.grdInvoice, &ui::ctlGrid::AfterValidate, QStringLiteral("grdInvoice_AfterValidate"),
     [this] { memoInvoiceAccepted(ui_, {siInvoice, siDate, siAmount}); });
}

// Setup and clearing come before any data is shown. For a new memo the number is proposed at the
// end, since Clear_Values empties the voucher box.
void frmCreditMemoEntrySupplier::Form_Load() {
  app::Parameters().LoadParameters();
  InitGridInvoice();
  InitGrdAccounts();
  InitTerms();
  InitAPType();
  Clear_Values();
  if (TransType == QLatin1String("NEW")) {
    LoadRR();
    preview_ = app::GetNextCreditMemo();
    ui_.txtVoucher->setText(preview_);
  } else {
    LoadVoucher();
  }
}

// Invoice, RR and PO number stay open for typing; from the date on the cells show what the return
// says. entryFromForm reads back exactly these three.
void frmCreditMemoEntrySupplier::InitGridInvoice() {
  ui::ctlGrid* g = ui_.grdInvoice;
  g->Cols(siCount);
  g->Rows(2);
  const struct {
    qint16 col;
    const char* heading;
    qint16 width;
  } cols[] = {{0, "", 250},          {siInvoice, "Invoice #", 1600}, {siRR, "RR #", 1600},
              {siPO, "PO #", 1600},  {siDate, "Date", 1600},         {siAmount, "Amount", 1700},
              {siFree, "Free Goods", 1700}, {siRecord, "", 0},       {siFreeRecord, "", 0},
              {siDiscount, "Discount Amount", 1700}, {siVAT, "VAT Amount", 1700}};
  for (const auto& c : cols) {
    g->SetText(0, c.col, QString::fromLatin1(c.heading));
    g->SetColWidth(c.col, c.width);
    g->SetColumnLock(c.col, c.col >= siDate);
  }
  g->SetColumnFilter(siAmount, 2);
}

// The two columns of width 0 are locked as well, so that only code can change the account data
// checkMemo depends on.
void frmCreditMemoEntrySupplier::InitGrdAccounts() {
  ui::ctlGrid* g = ui_.grdAccounts;
  g->Cols(saCount);
  g->Rows(2);
  const struct {
    qint16 col;
    const char* heading;
    qint16 width;
    int filter;
  } cols[] = {{0, "", 0, 0},          {saCode, "Code", 1500, 1},     {saDept, "Dept", 1434, 1},
              {saDescription, "Description", 4000, 1}, {saDebit, "Debit", 1545, 2}, {saCredit, "Credit", 1530, 2},
              {saSubsidiary, "", 0, 0}, {saTitle, "", 0, 0}};
  for (const auto& c : cols) {
    g->SetText(0, c.col, QString::fromLatin1(c.heading));
    g->SetColWidth(c.col, c.width);
    if (c.filter) g->SetColumnFilter(c.col, c.filter);
    g->SetColumnLock(c.col, c.col >= saSubsidiary);
  }
  // Amounts to the centavo, as the memo's journal keeps them.
  g->SetMoneyColumn(saDebit);
  g->SetMoneyColumn(saCredit);
  g->ValidateBlank(saDept, true);
}

// TermsIDs, TermsDays and the combo box share one index, with a blank entry of 0 days in front. A
// row must go into all three or the due date would be counted with another term's days.
void frmCreditMemoEntrySupplier::InitTerms() {
  ui_.cboTerms->clear();
  TermsIDs = {QString()};
  TermsDays = {QStringLiteral("0")};
  ui_.cboTerms->addItem(QString());
  for (auto r = DBConnection().OpenRecordset(
           QStringLiteral("SELECT TermsID, Terms, NoDays FROM TERMS WHERE Status = 'A' ORDER BY TermsID"));
       !r.Eof(); r.MoveNext()) {
    TermsIDs << r.Text(0);
    TermsDays << r.Text(2);
    ui_.cboTerms->addItem(r.Text(1));
  }
}

// The two entries in front stand for the blank and the compound item and keep APTypeList in step
// with the box. Both have code 0, and the first type from the table is APTypeList[2].
void frmCreditMemoEntrySupplier::InitAPType() {
  ui_.cboType->clear();
  APTypeList = {TypeEntry{}, TypeEntry{0, QString()}};
  ui_.cboType->addItem(QString());
  ui_.cboType->addItem(kCompoundEntry);
  for (auto r = DBConnection().OpenRecordset(
           QStringLiteral("SELECT Code, Description FROM APTYPE WHERE Status = 'A' ORDER BY Description"));
       !r.Eof(); r.MoveNext()) {
    APTypeList.append({qint16(r.Int(0)), r.Text(1)});
    ui_.cboType->addItem(r.Text(1));
  }
}

// Not found gives -1, which falls back to the blank item just like index 0.
void frmCreditMemoEntrySupplier::SetTerm(const QString& termsID) {
  const int i = TermsIDs.indexOf(termsID);
  ui_.cboTerms->setCurrentIndex(i > 0 ? i : 0);
}

// Code 0 finds the blank item, never "(COMPOUND ENTRY)".
void frmCreditMemoEntrySupplier::SetType(qint16 code) {
  // The search starts at 2 to pass over the two fixed entries. A code that is not among the active
  // types leaves the blank item selected.
  int index = 0;
  for (int i = 2; i < APTypeList.size() && code; ++i)
    if (APTypeList[i].Code == code) {
      index = i;
      break;
    }
  ui_.cboType->setCurrentIndex(index);
}

// Clears the screen but not memo_, because LoadRR reads it straight afterwards, both on opening
// and when the clerk starts over.
void frmCreditMemoEntrySupplier::Clear_Values() {
  for (QLineEdit* e : {ui_.txtVoucher, ui_.txtVendorID, ui_.txtAmount, ui_.txtPayee, ui_.txtDebits, ui_.txtCredits,
                       ui_.txtDifference})
    e->clear();
  ui_.txtDescription->clear();
  ui_.lblTransType->clear();
  ui_.cboType->setCurrentIndex(0);
  ui_.cboTerms->setCurrentIndex(0);
  ui_.dtpInvDate->setDate(runtime::today());
  ui_.dtpDueDate->setDate(runtime::today());
  ui_.grdInvoice->Rows(2);
  ui_.grdAccounts->Rows(2);
  for (qint16 c = 1; c < saCount; ++c) ui_.grdAccounts->SetText(1, c, QString());
  ui_.lblTotInvoice->setText(QStringLiteral("0.00"));
}

// Does nothing without a loaded return. It expects a form just cleared, since type and terms are
// set only when the return supplies them.
void frmCreditMemoEntrySupplier::LoadRR() {
  if (!memo_) return;
  const ReturnMemo& m = *memo_;
  const CreditMemoEntry& e = m.entry;
  ui_.lblTransType->setText(QStringLiteral("New Credit Memo"));
  // The memo is dated like the return, and that date stays, unless that
  // month is closed: then the clerk dates it.
  const bool open = e.voucherDate.isValid() && ledger::clsPeriod().CheckPeriodDate(e.voucherDate, 0) != 2;
  ui_.dtpInvDate->setDate(open ? e.voucherDate : runtime::today());
  ui_.dtpInvDate->setEnabled(!open);
  ui_.dtpDueDate->setDate(ui_.dtpInvDate->date());
  ui_.txtVendorID->setText(e.vendorID);
  // If the return already fixes the payee, the vendor box and its lookup button are both disabled;
  // leaving the button active would allow another vendor in by that route.
  ui_.txtVendorID->setEnabled(!m.payeeLinked);
  ui_.cmdVendID->setEnabled(!m.payeeLinked);
  ui_.txtPayee->setText(e.payee);
  ui_.txtReference->setText(e.reference);
  // A negative source type means that there is none to take over, and the blank item stays
  // selected.
  if (m.sourceType >= 0) SetType(m.sourceType);
  if (!m.sourceTerms.isEmpty()) SetTerm(m.sourceTerms);
  // value(0) gives an empty document when the list has none, where first() would be an invalid
  // access.
  const CreditMemoDocument d = e.documents.value(0);
  showDocument(d, true);
  ui_.lblTotInvoice->setText(FormatAmount(d.amount));
  showLines(e.lines);
  ui_.txtAmount->setText(FormatAmount(e.amount));
  // Opens the columns from code to credit for the clerk; subsidiary and title keep the lock from
  // InitGrdAccounts.
  for (qint16 c = saCode; c < saSubsidiary; ++c) ui_.grdAccounts->SetColumnLock(c, false);
  DisplayDebitCredit();
}

// The return's row; a reloaded memo leaves discount and VAT empty.
void frmCreditMemoEntrySupplier::showDocument(const CreditMemoDocument& d, bool amounts) {
  // This form shows a single document, always in row 1. Its record numbers go into the columns of
  // width 0.
  ui::ctlGrid* g = ui_.grdInvoice;
  g->SetText(1, siInvoice, d.invoice);
  g->SetText(1, siRR, d.rr);
  g->SetText(1, siPO, d.po);
  g->SetText(1, siDate, d.invDate.isValid() ? dates::shownDate(d.invDate) : QString());
  g->SetText(1, siAmount, FormatAmount(d.amount));
  g->SetText(1, siFree, FormatAmount(d.fgAmount));
  g->SetText(1, siRecord, d.recordNumber);
  g->SetText(1, siFreeRecord, d.fgRecordNumber);
  g->SetText(1, siDiscount, amounts ? FormatAmount(d.discount) : QString());
  g->SetText(1, siVAT, amounts ? FormatAmount(d.vat) : QString());
}

// The mark goes into the margin, column 0, of each line and is blank unless the caller passes one.
void frmCreditMemoEntrySupplier::showLines(const QList<CreditMemoLine>& lines, const QString& mark) {
  ui::ctlGrid* g = ui_.grdAccounts;
  g->Rows(2);
  for (qint16 c = 0; c < saCount; ++c) g->SetText(1, c, QString());
  // Heading, lines and one blank line at the end: 3 lines give 5 rows, with the lines in rows 1 to
  // 3 and row 4 free.
  g->Rows(qint16(lines.size() + 2));
  qint16 row = 0;
  for (const CreditMemoLine& l : lines) {
    ++row;
    // The stored line does not bring the subsidiary setting along, so each account is looked up.
    // If it is not on file both cells stay blank, and checkMemo then asks for no department on
    // that line.
    const auto account = accountOnFile(DBConnection(), l.code);
    g->SetText(row, 0, mark);
    g->SetText(row, saCode, l.code);
    g->SetText(row, saDept, l.dept);
    g->SetText(row, saDescription, l.description);
    // Zero is shown as an empty cell, so a line displays only the side it uses.
    g->SetText(row, saDebit, l.debit.isZero() ? QString() : FormatAmount(l.debit));
    g->SetText(row, saCredit, l.credit.isZero() ? QString() : FormatAmount(l.credit));
    g->SetText(row, saSubsidiary, account ? QString::number(account->subsidiary) : QString());
    g->SetText(row, saTitle, account ? account->title : QString());
  }
  // The free line is wiped explicitly, margin included. Without any lines this is row 1.
  for (qint16 c = 0; c < saCount; ++c) g->SetText(qint16(row + 1), c, QString());
}

// The lines built from the return again, as the clerk asked by choosing a type.
void frmCreditMemoEntrySupplier::UpdateAccountEntries() {
  // A reloaded memo has no memo_, so choosing a type leaves its lines alone. For a return, changes
  // the clerk made to the lines are replaced.
  if (!memo_) return;
  // returnMemoLines also hands back the memo amount through the pointer, and the amount box takes
  // it so that it agrees with the new lines.
  Currency amount;
  showLines(returnMemoLines(DBConnection(), *memo_, &amount));
  ui_.txtAmount->setText(FormatAmount(amount));
}

// The number is shown and locked before the result is examined, so it appears even if no memo was
// found.
void frmCreditMemoEntrySupplier::LoadVoucher() {
  const auto loaded = loadCreditMemo(DBConnection(), MemoNumber);
  ui_.txtVoucher->setText(MemoNumber);
  ui_.txtVoucher->setEnabled(false);
  if (!loaded) return;
  const CreditMemoEntry& e = loaded->entry;
  ui_.lblTransType->setText(QStringLiteral("Edit Voucher"));
  if (e.voucherDate.isValid()) ui_.dtpInvDate->setDate(e.voucherDate);
  ui_.txtVendorID->setText(e.vendorID);
  ui_.txtPayee->setText(e.payee);
  ui_.txtDescription->setPlainText(e.particular);
  ui_.txtReference->setText(e.reference);
  ui_.txtAmount->setText(FormatAmount(-e.amount));
  SetTerm(e.terms ? QString::number(e.terms) : QString());
  SetType(e.apType);
  if (e.dueDate.isValid()) ui_.dtpDueDate->setDate(e.dueDate);
  // Reloaded lines and document are marked "*".
  showLines(e.lines, QStringLiteral("*"));
  if (!e.documents.isEmpty()) {
    // False leaves the discount and VAT cells empty, as opposed to showing them as zero amounts.
    showDocument(e.documents.first(), false);
    ui_.grdInvoice->SetText(1, 0, QStringLiteral("*"));
  }
  DisplayDebitCredit();
  // A memo of a return is changed only by cancelling it.
  ui_.cmdOption0->setEnabled(false);
  ui_.cmdOption3->setEnabled(false);
}

// A row without an account code does not count, even if it holds an amount. The difference is
// debits less credits: 1,000 against 1,120 gives -120, so a negative figure means that the credits
// are larger.
void frmCreditMemoEntrySupplier::DisplayDebitCredit() {
  ui::ctlGrid* g = ui_.grdAccounts;
  Currency debits, credits;
  for (qint16 r = 1; r < g->Rows(); ++r) {
    if (g->GetText(r, saCode).trimmed().isEmpty()) continue;
    debits += app::Value(g->GetText(r, saDebit));
    credits += app::Value(g->GetText(r, saCredit));
  }
  ui_.txtDebits->setText(FormatAmount(debits));
  ui_.txtCredits->setText(FormatAmount(credits));
  ui_.txtDifference->setText(FormatAmount(debits - credits));
}

// ---------------------------------------------------------------- fields

void frmCreditMemoEntrySupplier::dtpInvDate_Validate(bool& cancel) {
  if (memoDateRefused(ui_)) {
    cancel = true;
    return;
  }
  // An accepted memo date always resets the due date to the same day; there is no mode to consider
  // here, unlike in the manual form.
  ui_.dtpDueDate->setDate(ui_.dtpInvDate->date());
}

// A blank vendor passes. An accepted one brings its own type and terms, replacing those taken from
// the return, while the account lines stay as they are.
void frmCreditMemoEntrySupplier::txtVendorID_Validate(bool& cancel) {
  if (ui_.txtVendorID->text().isEmpty()) return;
  masters::clsVendor vendor;
  if (!vendor.Validate(ui_.txtVendorID->text(), QString())) {
    cancel = true;
    return;
  }
  ui_.txtVendorID->setText(vendor.VendorID());
  ui_.txtPayee->setText(vendor.Company());
  SetType(vendor.APType());
  SetTerm(QString::number(vendor.APTerm()));
  // The selection made by SetTerm does not move the due date by itself, so the calculation is
  // called directly, and after it.
  cboTerms_Validate();
}

// Adds the days of the chosen terms to the memo date: 15 days from 20 January give 4 February.
// With the blank item the due date equals the memo date.
void frmCreditMemoEntrySupplier::cboTerms_Validate() {
  const int i = ui_.cboTerms->currentIndex();
  ui_.dtpDueDate->setDate(ui_.dtpInvDate->date().addDays(i > 0 ? TermsDays.value(i).toInt() : 0));
}

void frmCreditMemoEntrySupplier::dtpDueDate_Validate(bool& cancel) {
  if (memoDueDateRefused(ui_)) cancel = true;
}

void frmCreditMemoEntrySupplier::grdAccounts_FocusEntry() { offerMemoAmount(ui_, saCode, saDebit); }

// Checks the account code and the department; entries in other columns pass. The text being typed
// is replaced by the code from the record found.
void frmCreditMemoEntrySupplier::grdAccounts_ValidateEntry(bool& cancel) {
  ui::ctlGrid* g = ui_.grdAccounts;
  const qint16 row = g->Row();
  if (g->Col() == saCode) {
    masters::clsAccount account;
    if (!account.Validate(g->TextEntry(), QStringLiteral("ALL"))) {
      cancel = true;
      return;
    }
    g->TextEntry(account.AccountCode());
    g->SetText(row, saDescription, account.AccountTitle());
    // The setting has to change along with the code, because checkMemo reads it from this cell and
    // would otherwise judge the line by the account that stood there before.
    g->SetText(row, saSubsidiary, QString::number(account.Subsidiary()));
    g->SetText(row, saTitle, account.AccountTitle());
  } else if (g->Col() == saDept && !g->TextEntry().trimmed().isEmpty()) {
    masters::clsCostCenter centre;
    if (!centre.Validate(g->TextEntry())) {
      cancel = true;
      return;
    }
    g->TextEntry(centre.Code());
  }
}

// ---------------------------------------------------------------- buttons

void frmCreditMemoEntrySupplier::cmdOption3_Click() {
  ui::ctlGrid* g = ui_.grdAccounts;
  const qint16 row = g->Row();
  // Row 0 is the heading and cannot be deleted.
  if (row < 1) return;
  if (MsgBox(QStringLiteral("Do you really wish to delete row?"), vbYesNo + vbQuestion, QStringLiteral("Warning!")) !=
      vbYes)
    return;
  // With only the heading and one line left, that line is emptied instead of removed, so that the
  // grid always keeps a row to type in.
  if (g->Rows() <= 2) {
    for (qint16 c = 1; c < saCount; ++c) g->SetText(1, c, QString());
  } else {
    g->RemoveRow(row);
  }
  DisplayDebitCredit();
}

// Ignore loads the return again: the entry starts over from the file.
void frmCreditMemoEntrySupplier::cmdOption1_Click() {
  // The return is read again because it may have changed since the window opened. If it is now
  // refused, the window closes after the message, as there is nothing left to enter.
  try {
    memo_ = loadReturnMemo(DBConnection(), RecordNumber);
  } catch (const payables::VoucherRefusal& r) {
    MsgBox(r.text, vbExclamation);
    Unload();
    return;
  }
  // Clearing comes first, or it would wipe what LoadRR shows; the number is proposed again
  // afterwards because the voucher box was emptied too.
  Clear_Values();
  LoadRR();
  preview_ = app::GetNextCreditMemo();
  ui_.txtVoucher->setText(preview_);
}

// The shared check runs first, and the department rule is applied only to a memo that passed it.
// The first line without its department stops the save with a message naming the account.
bool frmCreditMemoEntrySupplier::checkMemo() {
  if (!checkMemoWindow(ui_, saCode, saDebit, saCredit)) return false;
  ui::ctlGrid* g = ui_.grdAccounts;
  // A line whose account keeps a subsidiary ledger names its department.
  for (qint16 r = 1; r < g->Rows(); ++r) {
    // The cell holds the subsidiary setting as text, and only "1" calls for a department. Rows
    // without a code are passed over, so the free line at the end does no harm.
    if (g->GetText(r, saCode).trimmed().isEmpty() || g->GetText(r, saSubsidiary) != QLatin1String("1")) continue;
    if (!g->GetText(r, saDept).trimmed().isEmpty()) continue;
    MsgBox(QStringLiteral("Please select a department for account ") + g->GetText(r, saCode).trimmed() + u'.',
           vbInformation);
    g->setFocus();
    return false;
  }
  return true;
}

CreditMemoEntry frmCreditMemoEntrySupplier::entryFromForm() const {
  // Starting from the return's own entry carries along whatever the window does not show. Building
  // the entry from the screen alone would lose it.
  CreditMemoEntry e = memo_ ? memo_->entry : CreditMemoEntry{};
  e.voucher = ui_.txtVoucher->text().trimmed();
  e.preview = preview_;
  // This window saves new memos only; one that was reloaded has its Save button disabled in
  // LoadVoucher.
  e.edit = false;
  e.reference = ui_.txtReference->text().trimmed();
  e.vendorID = ui_.txtVendorID->text().trimmed();
  e.payee = ui_.txtPayee->text().trimmed();
  e.particular = ui_.txtDescription->toPlainText().trimmed();
  e.voucherDate = ui_.dtpInvDate->date();
  e.dueDate = ui_.dtpDueDate->date();
  const int t = ui_.cboTerms->currentIndex();
  e.terms = t > 0 ? qint16(TermsIDs.value(t).toInt()) : qint16(0);
  const int k = ui_.cboType->currentIndex();
  // Items 0 and 1, the blank and the compound entry, are no real types and are both saved as 0.
  e.apType = k > 1 && k < APTypeList.size() ? APTypeList[k].Code : qint16(0);
  e.amount = app::Value(ui_.txtAmount->text());
  e.userCode = app::UserCode;
  // The copied entry still has the lines built from the return. They are dropped before the grid
  // is read, or each would be in the memo twice.
  e.lines.clear();
  const ui::ctlGrid* g = ui_.grdAccounts;
  // Blank rows go along as well, and the grid row serves as the line number.
  for (qint16 r = 1; r < g->Rows(); ++r)
    e.lines << CreditMemoLine{g->GetText(r, saCode).trimmed(), g->GetText(r, saDept).trimmed(),
                              g->GetText(r, saDescription).trimmed(), app::Value(g->GetText(r, saDebit)),
                              app::Value(g->GetText(r, saCredit)), r};
  // Only the three columns open to the clerk are read back; date, amounts and record numbers stay
  // as the return gave them.
  if (!e.documents.isEmpty()) {
    CreditMemoDocument& d = e.documents.first();
    d.invoice = ui_.grdInvoice->GetText(1, siInvoice).trimmed();
    d.rr = ui_.grdInvoice->GetText(1, siRR).trimmed();
    d.po = ui_.grdInvoice->GetText(1, siPO).trimmed();
  }
  return e;
}

// A failed check or save returns with the window open and the entry intact. After a successful
// save the window closes, since a return yields one memo and there is no next one to key in.
void frmCreditMemoEntrySupplier::cmdOption0_Click() {
  if (!checkMemo()) return;
  const CreditMemoEntry entry = entryFromForm();
  if (!saveMemoFromForm(name(), entry)) return;
  Unload();
}

}  // namespace orv::processing
