/*
 * Handles credit memos that a clerk keys in by hand, from the number in the voucher box to the
 * finished CreditMemoEntry given to the save. Leaving the voucher box looks the number up and sets
 * EntryMode, and the later field checks read that mode to decide whether vendor, terms and date
 * may still supply defaults. loaded_ and rowVersion_ remember which stored memo is on screen, and
 * entryFromForm compares them with the box to tell an edit from a new memo. Window layout and
 * several checks are shared helpers that take this form's controls and column numbers.
 */
#include "payables/processing/frmCreditMemoEntry.h"

#include "payables/processing/CreditMemoForms.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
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
#include "app/modLookups.h"
#include "app/modNumbering.h"
#include "app/modPeriods.h"
#include "app/module1.h"
#include "database/Numbering.h"
#include "ledger/clsPeriod.h"
#include "masters/accounts/clsAccount.h"
#include "masters/payees/clsVendor.h"
#include "payables/VoucherLines.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"
#include "platform/forms/modLayout.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/DateText.h"
#include "ui/ctlGrid.h"

namespace orv::processing {

using app::DBConnection;
using app::FormatAmount;
using forms::MsgBox;
using forms::vbExclamation;
using forms::vbInformation;
using forms::vbNo;
using forms::vbQuestion;
using forms::vbYes;
using forms::vbYesNo;

namespace {

// Columns 2 and 3 exist in the grid, because miCount is 6, but they have no name here and
// InitGridInvoice gives them neither heading nor width. Column 0 is the narrow margin.
enum MemoInvoiceCol : qint16 { miInvoice = 1, miDate = 4, miAmount = 5, miCount = 6 };
// Numbering starts at 1 because column 0 is the margin; maCount is therefore 5, margin included,
// and can go straight to Cols.
enum MemoAccountCol : qint16 { maCode = 1, maDescription, maDebit, maCredit, maCount };
// The account grid shows a few blank lines to fill.
constexpr qint16 kMemoAccountRows = 5;

// Only blanks at the end go: " CM01  " becomes " CM01". Leading blanks and other white space stay,
// which is why the lookup in AP trims the number once more.
QString memoRTrim(QString t) {
  while (t.endsWith(u' ')) t.chop(1);
  return t;
}

// A number typed as digits has six of them (12 is "000012").
QString memoNumberText(const QString& text) {
  // Digits are tested on the trimmed text, but a text that fails the test comes back exactly as
  // typed, blanks included.
  const QString t = text.trimmed();
  // Eighteen digits always fit a 64-bit integer, while nineteen may not, so longer numbers are
  // left as text instead of overflowing in toLongLong. A number with letters, such as "CM000012",
  // also passes through unchanged.
  if (!database::isAllDigits(t) || t.size() > 18) return text;
  return database::formatNumber(t.toLongLong(), QStringLiteral("000000"));
}

}  // namespace

frmCreditMemoEntry::frmCreditMemoEntry() : Form(QStringLiteral("frmCreditMemoEntry")) {}

// ui_ is emptied first so that no pointer from an earlier window is left in it. buildMemoWindow
// must then run before the rest, since it creates the controls that the handlers below are
// attached to.
void frmCreditMemoEntry::buildControls(QWidget* w) {
  ui_ = {};
  w->resize(860, 560);
  const MemoWindowLayout layout = buildMemoWindow(w, ui_);
  QAction* mnuAccount = layout.mnuAccount;
  QAction* mnuVendors = layout.mnuVendors;
  for (QLineEdit* box : {ui_.txtVoucher, ui_.txtReference, ui_.txtVendorID}) memoCodeField(box);
  memoVendorF10(ui_.txtVendorID, name());

  ui_.validation = new forms::FocusValidation(w, name());
  ui_.validation->onValidate(ui_.txtVoucher, [this](bool& c) { txtVoucher_Validate(c); });
  ui_.validation->onValidate(ui_.txtReference, [this](bool& c) { txtReference_Validate(c); });
  ui_.validation->onValidate(ui_.dtpInvDate, [this](bool& c) { dtpInvDate_Validate(c); });
  ui_.validation->onValidate(ui_.txtAmount, [this](bool& c) { txtAmount_Validate(c); });
  ui_.validation->onValidate(ui_.txtVendorID, [this](bool& c) { txtVendorID_Validate(c); });
  // The terms check ignores the cancel flag: it only recalculates the due date and can never hold
  // the clerk in the list.
  ui_.validation->onValidate(ui_.cboTerms, [this](bool&) { cboTerms_Validate(); });
  ui_.validation->onValidate(ui_.dtpDueDate, [this](bool& c) { dtpDueDate_Validate(c); });
  // These two buttons start over and close the window. They skip the field checks, as otherwise a
  // refused value would keep the clerk from abandoning the entry.
  ui_.validation->setCausesValidation(ui_.cmdOption1, false);
  ui_.validation->setCausesValidation(ui_.cmdOption2, false);

  on(ui_.cmdVendID, &QPushButton::clicked, QStringLiteral("cmdVendID_Click"), [this] { cmdVendID_Click(); });
  on(ui_.cmdOption0, &QPushButton::clicked, QStringLiteral("cmdOption0_Click"), [this] { cmdOption0_Click(); });
  on(ui_.cmdOption1, &QPushButton::clicked, QStringLiteral("cmdOption1_Click"), [this] {
    Clear_Values();
    proposeNext();
  });
  on(ui_.cmdOption2, &QPushButton::clicked, QStringLiteral("cmdOption2_Click"), [this] { Unload(); });
  on(mnuAccount, &QAction::triggered, QStringLiteral("mnuAccount_Click"),
     [w] { app::openForm(QStringLiteral("frmBuildAcct"), w); });
  on(mnuVendors, &QAction::triggered, QStringLiteral("mnuVendors_Click"),
     [w] { app::openForm(QStringLiteral("frmBuildVendors"), w); });
  // Tab 0 holds the invoice list, so opening it puts the cursor straight into that grid; the
  // accounts tab leaves the focus where it is.
  on(ui_.tabVoucher, &QTabWidget::currentChanged, QStringLiteral("tabVoucher_Click"), [this] {
    if (ui_.tabVoucher->currentIndex() == 0) ui_.grdInvoice->setFocus();
  });
  on(ui_.grdAccounts, &ui::ctlGrid::FocusEntry, QStringLiteral("grdAccounts_FocusEntry"),
     [this] { grdAccounts_FocusEntry(); });
  on(ui_.grdAccounts, &ui::ctlGrid::ValidateEntry, QStringLiteral("grdAccounts_ValidateEntry"),
     [this](bool& cancel) { grdAccounts_ValidateEntry(cancel); });
  on(ui_.grdInvoice, &ui::ctlGrid::ValidateEntry, QStringLiteral("grdInvoice_ValidateEntry"),
     [this](bool& cancel) { grdInvoice_ValidateEntry(cancel); });
  on(ui_.grdInvoice, &ui::ctlGrid::AfterValidate, QStringLiteral("grdInvoice_AfterValidate"),
     [this] { grdInvoice_AfterValidate(); });
}

// The lists and grids are set up before Clear_Values, because clearing selects item 0 in both
// combo boxes and writes to every column of the grids. proposeNext comes last, since clearing
// would wipe the proposed number.
void frmCreditMemoEntry::Form_Load() {
  app::Parameters().LoadParameters();
  InitGridInvoice();
  InitGrdAccounts();
  InitTerms();
  InitAPType();
  Clear_Values();
  // Supplier invoices are listed on a memo for one client only.
  const bool references = app::Client == QLatin1String("QEV");
  // The enabled state of tab 0 is also what entryFromForm asks before it reads the invoice grid,
  // so a disabled tab means the memo is saved without documents.
  ui_.tabVoucher->setTabEnabled(0, references);
  ui_.tabVoucher->setCurrentIndex(references ? 0 : 1);
  // The next number as a proposal; the save draws it again.
  proposeNext();
}

// Two rows are the heading, row 0, and one blank line to type in.
void frmCreditMemoEntry::InitGridInvoice() {
  ui::ctlGrid* g = ui_.grdInvoice;
  g->Cols(miCount);
  g->Rows(2);
  g->SetColWidth(0, 250);
  g->SetText(0, miInvoice, QStringLiteral("Invoice #"));
  g->SetColWidth(miInvoice, 2000);
  g->SetText(0, miDate, QStringLiteral("Date"));
  g->SetColWidth(miDate, 1800);
  g->SetText(0, miAmount, QStringLiteral("Amount"));
  g->SetColWidth(miAmount, 2000);
  g->SetColumnFilter(miAmount, 2);
}

// A filter of 0 in the table means that no filter is set for that column; the code and description
// columns share one filter and the two amount columns another.
void frmCreditMemoEntry::InitGrdAccounts() {
  ui::ctlGrid* g = ui_.grdAccounts;
  g->Cols(maCount);
  g->Rows(2);
  const struct {
    qint16 col;
    const char* heading;
    qint16 width;
    int filter;
  } cols[] = {{0, "", 0, 0},
              {maCode, "Account Code", 1440, 1},
              {maDescription, "Description", 5490, 1},
              {maDebit, "Debit", 1545, 2},
              {maCredit, "Credit", 1530, 2}};
  for (const auto& c : cols) {
    g->SetText(0, c.col, QString::fromLatin1(c.heading));
    g->SetColWidth(c.col, c.width);
    if (c.filter) g->SetColumnFilter(c.col, c.filter);
  }
  // Amounts to the centavo, as the memo's journal keeps them.
  g->SetMoneyColumn(maDebit);
  g->SetMoneyColumn(maCredit);
}

// TermsList and the combo box are filled in step, so item i of the box is always TermsList[i].
// Both begin with a blank entry of 0 days; with two active terms the box has three items, and
// index 1 is the first one from the table. Adding to one without the other would give memos the
// wrong terms.
void frmCreditMemoEntry::InitTerms() {
  ui_.cboTerms->clear();
  TermsList = {TermsEntry{QString(), QString(), QStringLiteral("0")}};
  ui_.cboTerms->addItem(QString());
  for (auto r = DBConnection().OpenRecordset(
           QStringLiteral("SELECT TermsID, Terms, NoDays FROM TERMS WHERE Status = 'A' ORDER BY TermsID"));
       !r.Eof(); r.MoveNext()) {
    TermsList.append({r.Text(0), r.Text(1), r.Text(2)});
    ui_.cboTerms->addItem(r.Text(1));
  }
  ui_.cboTerms->setCurrentIndex(0);
}

// Same pairing as the terms: APTypeList[i] belongs to item i, and the blank first entry has code
// 0.
void frmCreditMemoEntry::InitAPType() {
  ui_.cboType->clear();
  APTypeList = {APTypeEntry{}};
  ui_.cboType->addItem(QString());
  for (auto r = DBConnection().OpenRecordset(
           QStringLiteral("SELECT Code, Description FROM APTYPE WHERE Status = 'A' ORDER BY Code"));
       !r.Eof(); r.MoveNext()) {
    APTypeList.append({qint16(r.Int(0)), r.Text(1)});
    ui_.cboType->addItem(r.Text(1));
  }
  ui_.cboType->setCurrentIndex(0);
}

// An ID that is not among the active terms selects the blank item. Selecting here does not move
// the due date; a caller that wants that calls cboTerms_Validate afterwards.
void frmCreditMemoEntry::SetTerm(const QString& termsID) {
  int index = 0;
  for (int i = 0; i < TermsList.size(); ++i)
    if (TermsList[i].TermsID == termsID) {
      index = i;
      break;
    }
  ui_.cboTerms->setCurrentIndex(index);
}

// Code 0 matches the blank first entry, and a code that is not in the list ends there too.
void frmCreditMemoEntry::SetType(qint16 code) {
  int index = 0;
  for (int i = 0; i < APTypeList.size(); ++i)
    if (APTypeList[i].Code == code) {
      index = i;
      break;
    }
  ui_.cboType->setCurrentIndex(index);
}

// Resets the edit state together with the screen. If EntryMode, loaded_ and rowVersion_ outlived
// the fields, the next entry could be taken for an edit of the memo shown before.
void frmCreditMemoEntry::Clear_Values() {
  for (QLineEdit* e : {ui_.txtVoucher, ui_.txtReference, ui_.txtVendorID, ui_.txtAmount, ui_.txtPayee}) e->clear();
  ui_.txtDescription->clear();
  EntryMode.clear();
  ui_.lblTransType->clear();
  preview_.clear();
  loaded_.clear();
  rowVersion_ = 0;
  ui_.cboType->setCurrentIndex(0);
  ui_.cboTerms->setCurrentIndex(0);
  ui_.dtpInvDate->setDate(runtime::today());
  ui_.dtpDueDate->setDate(runtime::today());
  // Cutting each grid to two rows drops the old lines, so only row 1 is left to blank out. The
  // account grid then grows to five rows, the heading and four lines.
  for (ui::ctlGrid* g : {ui_.grdInvoice, ui_.grdAccounts}) {
    g->Rows(2);
    for (qint16 c = 0; c < g->Cols(); ++c) g->SetText(1, c, QString());
  }
  ui_.grdAccounts->Rows(kMemoAccountRows);
  ui_.lblTotInvoice->setText(QStringLiteral("0.00"));
}

// The proposal is kept in preview_ as well as in the box, and the save receives both. Putting the
// focus in the box matters: leaving it runs txtVoucher_Validate, and until that has happened
// EntryMode is empty and a vendor brings no type, terms or due date with it.
void frmCreditMemoEntry::proposeNext() {
  preview_ = app::GetNextCreditMemo();
  ui_.txtVoucher->setText(preview_);
  ui_.txtVoucher->setFocus();
}

// ---------------------------------------------------------------- header

void frmCreditMemoEntry::txtVoucher_Validate(bool& cancel) {
  // A blank box is let through and leaves EntryMode as it was. For any other number this check
  // either refuses it, starts a new memo or loads the stored one.
  if (ui_.txtVoucher->text().trimmed().isEmpty()) return;
  ui_.txtVoucher->setText(memoNumberText(ui_.txtVoucher->text()));
  const QString number = memoRTrim(ui_.txtVoucher->text());
  // Passing through the box again while its memo is being edited must not reload it, since that
  // would overwrite the changes already typed.
  if (!number.compare(loaded_, Qt::CaseInsensitive) && EntryMode == QLatin1String("EDIT")) return;
  // Payment is tested first, so a memo with any amount paid is refused before its record is looked
  // at.
  if (!app::GetAPVPaid(number).isZero()) {
    MsgBox(QStringLiteral("Check has been prepared for the Credit Memo Number. You can no longer edit it."),
           vbInformation);
    cancel = true;
    return;
  }
  const auto ap = DBConnection().OpenRecordset(QStringLiteral("SELECT Voucher, Cancelled, Posted FROM AP WHERE Voucher = ?"),
                                               db::Params{number.trimmed()});
  // A number that is not on file starts a new memo. Clearing loaded_ and rowVersion_ cuts the tie
  // to a memo edited before, while vendor, amount and grid lines already on the form stay.
  if (ap.Eof()) {
    EntryMode = QStringLiteral("NEW");
    ui_.lblTransType->setText(QStringLiteral("New Credit Memo"));
    ui_.cboTerms->setCurrentIndex(0);
    ui_.dtpDueDate->setDate(runtime::today());
    loaded_.clear();
    rowVersion_ = 0;
    return;
  }
  // One message is shown at most, in this order: a memo both cancelled and posted is reported as
  // cancelled, and the "CM" prefix is tested only on a record that is neither.
  QString refusal;
  if (ap.Bool(QStringLiteral("Cancelled")))
    refusal = QStringLiteral("Credit Memo number was cancelled! Please enter another.");
  else if (ap.Bool(QStringLiteral("Posted")))
    refusal = QStringLiteral("Credit Memo number was already posted! Please enter another.");
  else if (!ap.Text(0).trimmed().startsWith(QLatin1String("CM")))
    refusal = QStringLiteral("Credit Memo Number must begin with \"CM\".");
  if (!refusal.isEmpty()) {
    MsgBox(refusal, vbExclamation);
    cancel = true;
    return;
  }
  // The full memo is read only now, after the cheaper tests on its AP record. One that came from a
  // return is refused here because its lines belong to that return.
  const auto memo = loadCreditMemo(DBConnection(), number);
  if (memo && !memo->fromReturn.isEmpty()) {
    MsgBox(QStringLiteral("Credit Memo number was made from a return to supplier. Cancel it and credit the return "
                          "again to change it."),
           vbExclamation);
    cancel = true;
    return;
  }
  // The order of the two tests counts: when no memo could be loaded the question is skipped and
  // the focus simply stays in the box. Answering No has the same effect, and nothing on the form
  // has been changed yet.
  if (!memo || MsgBox(QStringLiteral("Credit Memo number already exists. Do you wish to edit?"), vbYesNo + vbQuestion,
                      QStringLiteral("Warning!")) == vbNo) {
    cancel = true;
    return;
  }
  const CreditMemoEntry& e = memo->entry;
  // From here on the form is in edit mode. loaded_ takes the number as stored, and rowVersion_
  // goes back with the save to show which version the clerk started from.
  EntryMode = QStringLiteral("EDIT");
  ui_.lblTransType->setText(QStringLiteral("Edit Voucher"));
  loaded_ = e.voucher;
  rowVersion_ = e.rowVersion;
  ui_.txtReference->setText(e.reference);
  // A memo without a valid date on file leaves the date box as it is.
  if (e.voucherDate.isValid()) ui_.dtpInvDate->setDate(e.voucherDate);
  ui_.txtVendorID->setText(e.vendorID);
  ui_.txtPayee->setText(e.payee);
  ui_.txtAmount->setText(FormatAmount(e.amount));
  ui_.txtDescription->setPlainText(e.particular);
  SetTerm(e.terms ? QString::number(e.terms) : QString());
  SetType(e.apType);
  if (e.dueDate.isValid()) ui_.dtpDueDate->setDate(e.dueDate);
  ui::ctlGrid* g = ui_.grdAccounts;
  g->Rows(2);
  for (qint16 c = 0; c < g->Cols(); ++c) g->SetText(1, c, QString());
  // Room for the heading, all lines and one blank line, but never fewer than five rows: 3 lines
  // give 5 rows, 6 lines give 8.
  g->Rows(qint16(std::max<qsizetype>(kMemoAccountRows, e.lines.size() + 2)));
  qint16 row = 0;
  for (const CreditMemoLine& l : e.lines) {
    if (++row >= g->Rows()) g->Rows(qint16(row + 1));
    g->SetText(row, maCode, l.code);
    g->SetText(row, maDescription, l.description);
    g->SetText(row, maDebit, FormatAmount(l.debit));
    g->SetText(row, maCredit, FormatAmount(l.credit));
  }
  ui::ctlGrid* inv = ui_.grdInvoice;
  inv->Rows(2);
  for (qint16 c = 0; c < inv->Cols(); ++c) inv->SetText(1, c, QString());
  row = 0;
  for (const CreditMemoDocument& d : e.documents) {
    // The invoice grid starts with one free line and grows as needed: the first document goes into
    // row 1, and the second finds row 2 beyond the two rows and extends the grid to three.
    if (++row >= inv->Rows()) inv->Rows(qint16(row + 1));
    inv->SetText(row, miInvoice, d.invoice);
    inv->SetText(row, miDate, d.invDate.isValid() ? dates::shownDate(d.invDate) : QString());
    inv->SetText(row, miAmount, FormatAmount(d.amount));
  }
  if (!e.documents.isEmpty()) DisplayTotInvoice();
}

void frmCreditMemoEntry::txtReference_Validate(bool& cancel) {
  // The reference is the voucher this memo refers to. It is optional, but if given it must exist
  // and not be cancelled.
  if (ui_.txtReference->text().trimmed().isEmpty()) return;
  ui_.txtReference->setText(memoNumberText(ui_.txtReference->text()));
  const auto ap = DBConnection().OpenRecordset(
      QStringLiteral("SELECT VendorID, Payee, Cancelled FROM AP WHERE Voucher = ?"),
      db::Params{ui_.txtReference->text().trimmed()});
  if (ap.Eof()) {
    MsgBox(QStringLiteral("APV Number does not exist! Please enter another."), vbExclamation);
    cancel = true;
    return;
  }
  if (ap.Bool(QStringLiteral("Cancelled"))) {
    MsgBox(QStringLiteral("Voucher number was already cancelled! Please enter another."), vbExclamation);
    cancel = true;
    return;
  }
  // Vendor and payee are taken over from the referenced voucher, replacing what was typed. Type
  // and terms are not; they come from txtVendorID_Validate.
  ui_.txtVendorID->setText(ap.Text(QStringLiteral("VendorID")).trimmed());
  ui_.txtPayee->setText(ap.Text(QStringLiteral("Payee")).trimmed());
}

// A blank amount may be left for now; text that does not parse holds the focus, and a good amount
// is rewritten in the standard format.
void frmCreditMemoEntry::txtAmount_Validate(bool& cancel) {
  const QString text = ui_.txtAmount->text();
  if (text.trimmed().isEmpty()) return;
  const auto amount = payables::ParseAmount(text);
  if (!amount) {
    MsgBox(QStringLiteral("Invalid amount!"), vbExclamation);
    cancel = true;
    return;
  }
  ui_.txtAmount->setText(FormatAmount(*amount));
}

// On success the box gets the ID and company name from the vendor record in place of the typed
// text.
void frmCreditMemoEntry::txtVendorID_Validate(bool& cancel) {
  if (ui_.txtVendorID->text().isEmpty()) return;
  masters::clsVendor vendor;
  if (!vendor.Validate(ui_.txtVendorID->text(), QString())) {
    cancel = true;
    return;
  }
  ui_.txtVendorID->setText(vendor.VendorID());
  ui_.txtPayee->setText(vendor.Company());
  // Only a new memo takes the vendor's defaults, so an edited one keeps the type, terms and due
  // date it was stored with. SetTerm comes before cboTerms_Validate, which reads the selected item
  // to work out the date.
  if (EntryMode == QLatin1String("NEW")) {
    SetType(vendor.APType());
    SetTerm(QString::number(vendor.APTerm()));
    cboTerms_Validate();
  }
}

// The button fills in ID and payee only. Returning the focus to the vendor box means that
// txtVendorID_Validate still runs when the clerk leaves it, and that supplies type and terms.
void frmCreditMemoEntry::cmdVendID_Click() {
  masters::clsVendor vendor;
  if (vendor.Validate(ui_.txtVendorID->text(), QString())) {
    ui_.txtVendorID->setText(vendor.VendorID());
    ui_.txtPayee->setText(vendor.Company());
  }
  ui_.txtVendorID->setFocus();
}

// The memo's month must be open; a new memo's due date follows its date.
void frmCreditMemoEntry::dtpInvDate_Validate(bool& cancel) {
  if (memoDateRefused(ui_)) {
    cancel = true;
    return;
  }
  // The due date is set to the memo date itself, without the days of the terms; cboTerms_Validate
  // adds those when it next runs.
  if (EntryMode == QLatin1String("NEW")) ui_.dtpDueDate->setDate(ui_.dtpInvDate->date());
}

// Counts the days from the memo date: 30 days from 10 March give 9 April. The blank item and a day
// count that is not a number both give 0 days, and an edited memo keeps its stored due date.
void frmCreditMemoEntry::cboTerms_Validate() {
  if (EntryMode != QLatin1String("NEW")) return;
  const int i = ui_.cboTerms->currentIndex();
  const int days = i >= 0 && i < TermsList.size() ? TermsList[i].NoDays.toInt() : 0;
  ui_.dtpDueDate->setDate(ui_.dtpInvDate->date().addDays(days));
}

void frmCreditMemoEntry::dtpDueDate_Validate(bool& cancel) {
  if (memoDueDateRefused(ui_)) cancel = true;
}

// ---------------------------------------------------------------- grids

void frmCreditMemoEntry::grdAccounts_FocusEntry() { offerMemoAmount(ui_, maCode, maDebit); }

// Only the account code is checked here. TextEntry is the text still being typed, so the full code
// is written back there, while the title goes directly into the description cell of the same row.
void frmCreditMemoEntry::grdAccounts_ValidateEntry(bool& cancel) {
  ui::ctlGrid* g = ui_.grdAccounts;
  if (g->Col() != maCode) return;
  masters::clsAccount account;
  if (!account.Validate(g->TextEntry(), QStringLiteral("ALL"))) {
    cancel = true;
    return;
  }
  g->TextEntry(account.AccountCode());
  g->SetText(g->Row(), maDescription, account.AccountTitle());
}

// Each column has its own rule. Blank dates and amounts pass, so a line can be left half filled
// while the clerk moves about in it.
void frmCreditMemoEntry::grdInvoice_ValidateEntry(bool& cancel) {
  ui::ctlGrid* g = ui_.grdInvoice;
  const QString text = g->TextEntry();
  switch (g->Col()) {
    case miInvoice:
      if (memoInvoiceNumberRefused(ui_, text)) cancel = true;
      break;
    case miDate:
      if (!text.trimmed().isEmpty() && !app::ValidDate(text)) cancel = true;
      break;
    case miAmount:
      if (!text.trimmed().isEmpty() && !payables::ParseAmount(text)) {
        MsgBox(QStringLiteral("Invalid amount!"), vbExclamation);
        cancel = true;
      }
      break;
    default:
      break;
  }
}

// The shared helper serves grids with different layouts, so it is told which columns hold the
// number, date and amount.
void frmCreditMemoEntry::grdInvoice_AfterValidate() { memoInvoiceAccepted(ui_, {miInvoice, miDate, miAmount}); }

void frmCreditMemoEntry::DisplayTotInvoice() { displayMemoInvoiceTotal(ui_, {miInvoice, miDate, miAmount}); }

// ---------------------------------------------------------------- saving

bool frmCreditMemoEntry::checkMemo() {
  // The same check serves the supplier form, whose accounts sit in other columns; hence the column
  // numbers.
  return checkMemoWindow(ui_, maCode, maDebit, maCredit);
}

// Reads the screen without judging it, so checkMemo has to come first.
CreditMemoEntry frmCreditMemoEntry::entryFromForm() const {
  CreditMemoEntry e;
  e.voucher = ui_.txtVoucher->text().trimmed();
  e.preview = preview_;
  // An edit needs all three: the mode, a loaded memo and a box that still shows its number, upper
  // or lower case alike. If the number was changed, the entry goes out as new, with row version 0.
  e.edit = EntryMode == QLatin1String("EDIT") && !loaded_.isEmpty() &&
           e.voucher.compare(loaded_, Qt::CaseInsensitive) == 0;
  e.rowVersion = e.edit ? rowVersion_ : 0;
  e.reference = ui_.txtReference->text().trimmed();
  e.vendorID = ui_.txtVendorID->text().trimmed();
  e.payee = ui_.txtPayee->text().trimmed();
  e.particular = ui_.txtDescription->toPlainText().trimmed();
  e.voucherDate = ui_.dtpInvDate->date();
  e.dueDate = ui_.dtpDueDate->date();
  const int t = ui_.cboTerms->currentIndex();
  // Item 0 is the blank one and -1 means nothing is selected; both are saved as 0. The same holds
  // for the type below.
  e.terms = t > 0 && t < TermsList.size() ? qint16(TermsList[t].TermsID.toInt()) : qint16(0);
  const int k = ui_.cboType->currentIndex();
  e.apType = k > 0 && k < APTypeList.size() ? APTypeList[k].Code : qint16(0);
  e.amount = app::Value(ui_.txtAmount->text());
  e.userCode = app::UserCode;
  const ui::ctlGrid* g = ui_.grdAccounts;
  for (qint16 r = 1; r < g->Rows(); ++r)
    e.lines << CreditMemoLine{g->GetText(r, maCode).trimmed(), QString(), g->GetText(r, maDescription).trimmed(),
                              app::Value(g->GetText(r, maDebit)), app::Value(g->GetText(r, maCredit)), r};
  if (ui_.tabVoucher->isTabEnabled(0)) {
    const ui::ctlGrid* inv = ui_.grdInvoice;
    for (qint16 r = 1; r < inv->Rows(); ++r) {
      CreditMemoDocument d;
      d.seqNo = r;
      d.invoice = inv->GetText(r, miInvoice).trimmed();
      d.invDate = dates::parseDate(inv->GetText(r, miDate).trimmed());
      d.amount = app::Value(inv->GetText(r, miAmount));
      e.documents << d;
    }
  }
  return e;
}

void frmCreditMemoEntry::cmdOption0_Click() {
  if (!checkMemo()) return;
  const CreditMemoEntry entry = entryFromForm();
  // Overwriting a stored memo is confirmed once more. After No the entry stays as typed and the
  // cursor goes to the accounts.
  if (entry.edit && MsgBox(QStringLiteral("APVoucher already exists! Do you wish to overwrite?"), vbYesNo + vbQuestion,
                           QStringLiteral("Warning!")) == vbNo) {
    ui_.grdAccounts->setFocus();
    return;
  }
  // A false result leaves everything on screen for another try. Only after a successful save is
  // the form cleared, and the next number is drawn last because Clear_Values empties both the box
  // and preview_.
  if (!saveMemoFromForm(name(), entry)) return;
  Clear_Values();
  proposeNext();
}

}  // namespace orv::processing
