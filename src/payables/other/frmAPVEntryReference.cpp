/*
 * Shows one existing accounts payable voucher read-only and lets the user edit the list of
 * references kept under it. The voucher number typed in starts the work: validating it reads the
 * voucher and its references, fills the header and grid, and locks the number. The reference lines
 * as read stay in loaded_ while the grid is edited, and saving passes both to saveReferences.
 * loadedVoucher_ is the shared state that tells whether a voucher is open: while it is empty a
 * number can be looked up and Save does nothing. The total label is refreshed from the grid and
 * then read back by the checks, so it must be recomputed before each use.
 */
#include "payables/other/frmAPVEntryReference.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/FormOpeners.h"
#include "app/clsParameters.h"
#include "app/module1.h"
#include "payables/VoucherLines.h"
#include "payables/other/OtherFields.h"
#include "platform/forms/Busy.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"
#include "platform/forms/modLayout.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/DateText.h"
#include "ui/ctlGrid.h"

namespace orv::payables {

using app::DBConnection;
using app::FormatAmount;
using app::Parameters;
using app::Value;
using forms::MsgBox;

namespace {
// Columns start at 1 because column 0 is the narrow margin. rcCount is therefore 8, which counts
// the margin too and can be passed to Cols as it stands. A new column goes before rcCount and
// needs an entry in the table of InitGridInvoice.
enum RefCol : qint16 { rcInvoice = 1, rcRR, rcPO, rcDate, rcAmount, rcSeq, rcWithheld, rcCount };
}  // namespace

frmAPVEntryReference::frmAPVEntryReference() : Form(QStringLiteral("frmAPVEntryReference")) {}

// Builds the widgets and connects them, but fills in no data. Form_Load does that afterwards and
// relies on the pointers stored in ui_.
void frmAPVEntryReference::buildControls(QWidget* w) {
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Data Entry"));
  w->resize(860, 520);
  auto* outer = new QVBoxLayout(w);
  const OtherTools tools = otherToolsMenu(w, outer);
  QAction* accounts = tools.accounts;
  QAction* vendors = tools.vendors;
  auto* title = new QHBoxLayout;
  auto* heading = otherHeading(w, QStringLiteral("Accounts Payable Voucher"));
  ui_.lblTransType = forms::NewControl<QLabel>(w, "lblTransType");
  title->addWidget(heading);
  title->addWidget(ui_.lblTransType);
  title->addStretch();
  outer->addLayout(title);

  auto* body = new QHBoxLayout;
  outer->addLayout(body, 1);
  auto* left = new QVBoxLayout;
  body->addLayout(left, 1);
  auto* header = new QGridLayout;
  left->addLayout(header);
  int at = 0;
  // Places label and field pairs three to a row. The fifth call has at = 4, so its label goes to
  // row 1, column 2 and its field to column 3. labelOut hands back a label that Form_Load has to
  // show or hide with its field.
  auto box = [&](QLineEdit*& e, const char* name, const char* label, QLabel** labelOut = nullptr) {
    auto* l = new QLabel(QString::fromLatin1(label), w);
    if (labelOut) *labelOut = l;
    e = forms::NewControl<QLineEdit>(w, name);
    header->addWidget(l, at / 3, (at % 3) * 2);
    header->addWidget(e, at / 3, (at % 3) * 2 + 1);
    ++at;
  };
  box(ui_.txtVoucher, "txtVoucher", "Voucher No.");
  // The dates, and the type and terms below, are plain line edits despite their prefixes: this
  // form only displays their text, so no picker or list is needed.
  box(ui_.dtpInvDate, "dtpInvDate", "Date");
  box(ui_.txtAmount, "txtAmount", "Amount");
  box(ui_.txtVendorID, "txtVendorID", "Vendor ID");
  box(ui_.txtPayee, "txtPayee", "Payee");
  box(ui_.txtDescription, "txtDescription", "Particulars");
  box(ui_.cboType, "cboType", "Payable Type", &ui_.lblType);
  box(ui_.cboTerms, "cboTerms", "Terms", &ui_.lblTerms);
  box(ui_.dtpDueDate, "dtpDueDate", "Due Date", &ui_.lblDueDate);

  ui_.tabVoucher = forms::NewControl<QTabWidget>(w, "tabVoucher");
  auto* page = new QWidget(ui_.tabVoucher);
  auto* refs = new QVBoxLayout(page);
  ui_.grdInvoice = forms::NewControl<ui::ctlGrid>(page, "grdInvoice");
  ui_.grdInvoice->TabAdvances(true);  // Tab goes cell by cell, as Enter does
  refs->addWidget(ui_.grdInvoice, 1);
  auto* foot = new QHBoxLayout;
  foot->addStretch();
  foot->addWidget(new QLabel(QStringLiteral("  Total Invoices"), page));
  ui_.lblTotInvoice = forms::NewControl<QLabel>(page, "lblTotInvoice");
  ui_.lblTotInvoice->setMinimumWidth(110);
  ui_.lblTotInvoice->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  foot->addWidget(ui_.lblTotInvoice);
  refs->addLayout(foot);
  ui_.tabVoucher->addTab(page, QStringLiteral("&References"));
  left->addWidget(ui_.tabVoucher, 1);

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

  forms::EnterMovesOn(ui_.txtVoucher);
  otherCodeField(ui_.txtVoucher);
  ui::openFormOnF10(ui_.txtVendorID, QStringLiteral("frmBuildVendors"), name());
  ui_.validation = new forms::FocusValidation(w, name());
  ui_.validation->onValidate(ui_.txtVoucher, [this](bool& c) { txtVoucher_Validate(c); });
  // These buttons must work while the voucher number is still blank or wrong, or the user could
  // not leave the form. Save is not in the list, so it keeps causing validation.
  for (QPushButton* b : {ui_.cmdOption1, ui_.cmdOption2, ui_.cmdOption3, ui_.cmdOption4})
    ui_.validation->setCausesValidation(b, false);
  on(ui_.cmdOption0, &QPushButton::clicked, QStringLiteral("cmdOption0_Click"), [this] { cmdOption0_Click(); });
  // Ignore empties the form before unloading and asks nothing; references not yet saved are
  // dropped.
  on(ui_.cmdOption1, &QPushButton::clicked, QStringLiteral("cmdOption1_Click"), [this] {
    Clear_Values();
    Unload();
  });
  on(ui_.cmdOption2, &QPushButton::clicked, QStringLiteral("cmdOption2_Click"), [this] { Unload(); });
  auto* esc = new QAction(w);
  esc->setShortcut(QKeySequence(Qt::Key_Escape));
  // Escape works while the focus is on the window or on a control inside it, and does the same as
  // Close.
  esc->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  w->addAction(esc);
  on(esc, &QAction::triggered, QStringLiteral("cmdOption2_Click"), [this] { Unload(); });
  on(ui_.cmdOption3, &QPushButton::clicked, QStringLiteral("cmdOption3_Click"), [this] { cmdOption3_Click(); });
  on(ui_.cmdOption4, &QPushButton::clicked, QStringLiteral("cmdOption4_Click"), [this] { cmdOption4_Click(); });
  on(accounts, &QAction::triggered, QStringLiteral("mnuAccount_Click"),
     [w] { app::openForm(QStringLiteral("frmBuildAcct"), w); });
  on(vendors, &QAction::triggered, QStringLiteral("mnuVendors_Click"),
     [w] { app::openForm(QStringLiteral("frmBuildVendors"), w); });
  on(ui_.grdInvoice, &ui::ctlGrid::ValidateEntry, QStringLiteral("grdInvoice_ValidateEntry"),
     [this](bool& c) { grdInvoice_ValidateEntry(c); });
  on(ui_.grdInvoice, &ui::ctlGrid::AfterValidate, QStringLiteral("grdInvoice_AfterValidate"),
     [this] { grdInvoice_AfterValidate(); });
}

// The grid needs its columns before Clear_Values blanks the cells of row 1, so InitGridInvoice has
// to run first.
void frmAPVEntryReference::Form_Load() {
  Parameters().LoadParameters();
  const auto& p = Parameters();
  ui_.txtPayee->setEnabled(p.EnablePayeeEditing());
  InitGridInvoice();
  Clear_Values();
  // The header is for display, since only the references are edited here. txtVoucher is left out
  // because the user types the number there; it is locked once a voucher is loaded.
  for (QLineEdit* e : {ui_.txtAmount, ui_.txtVendorID, ui_.dtpInvDate, ui_.txtPayee, ui_.txtDescription,
                       ui_.dtpDueDate, ui_.cboType, ui_.cboTerms})
    forms::LockTextBox(e, true);
  // Each optional field is switched together with its label, so that no caption is left standing
  // alone.
  ui_.lblType->setVisible(p.EnablePayableTypeEntryInAP());
  ui_.cboType->setVisible(p.EnablePayableTypeEntryInAP());
  ui_.lblTerms->setVisible(p.EnableTermsEntryInAP());
  ui_.cboTerms->setVisible(p.EnableTermsEntryInAP());
  ui_.lblDueDate->setVisible(p.EnableDueDateEntryInAP());
  ui_.dtpDueDate->setVisible(p.EnableDueDateEntryInAP());
}

void frmAPVEntryReference::InitGridInvoice() {
  ui::ctlGrid* g = ui_.grdInvoice;
  g->Cols(rcCount);
  // Row 0 holds the headings, so two rows mean one blank line to type in.
  g->Rows(2);
  // The last two columns have zero width. They carry, unseen, the stored line number and the
  // withheld mark of each reference, so both move with the row when others are inserted or
  // removed.
  const struct {
    qint16 col;
    const char* heading;
    qint16 width;
  } cols[] = {{0, "", 250},        {rcInvoice, "Invoice #", 2000}, {rcRR, "RR #", 2000}, {rcPO, "PO #", 2000},
              {rcDate, "Date", 1800}, {rcAmount, "Amount", 2000},  {rcSeq, "", 0},      {rcWithheld, "", 0}};
  for (const auto& c : cols) {
    g->SetText(0, c.col, QString::fromLatin1(c.heading));
    g->SetColWidth(c.col, c.width);
  }
  g->SetColumnFilter(rcAmount, 2);
  g->SetMoneyColumn(rcAmount);
  g->SetColumnLock(rcSeq, true);
  g->SetColumnLock(rcWithheld, true);
}

// Returns the form to the state with no voucher loaded. Emptying loadedVoucher_ lets
// txtVoucher_Validate look up a number again and keeps Save from acting.
void frmAPVEntryReference::Clear_Values() {
  for (QLineEdit* e : {ui_.txtVendorID, ui_.txtDescription, ui_.txtPayee, ui_.cboType, ui_.cboTerms}) e->clear();
  ui_.lblTransType->clear();
  ui_.txtAmount->setText(QStringLiteral("0.00"));
  ui_.dtpInvDate->setText(dates::shownDate(runtime::today()));
  ui_.dtpDueDate->setText(dates::shownDate(runtime::today()));
  ui_.lblTotInvoice->setText(QStringLiteral("0.00"));
  ui::ctlGrid* g = ui_.grdInvoice;
  g->Rows(2);
  g->Row(1);
  // The loop covers the hidden columns too; a line number left behind would make the blank row
  // pass for a stored reference.
  for (qint16 c = 1; c < rcCount; ++c) g->SetText(1, c, QString());
  forms::LockTextBox(ui_.txtVoucher, false);
  loadedVoucher_.clear();
  loaded_.clear();
}

// ---------------------------------------------------------------- loading

void frmAPVEntryReference::txtVoucher_Validate(bool& cancel) {
  // Once a voucher is loaded, a further validation must not read it again, as that would overwrite
  // the edits made in the grid.
  if (!loadedVoucher_.isEmpty()) return;
  const QString voucher = app::ATrim(ui_.txtVoucher->text());
  ui_.txtVoucher->setText(voucher);
  // Terms and type come from subqueries, so a voucher whose code has no match in those tables is
  // still found, with that text empty. An inner join would drop it.
  const auto rs = DBConnection().OpenRecordset(
      QStringLiteral("SELECT a.*, (SELECT Terms FROM TERMS t WHERE t.TermsID = a.TermsID) AS TermsText, "
                     "(SELECT Description FROM APTYPE y WHERE y.Code = a.APType) AS TypeText FROM AP a WHERE a.Voucher = ?"),
      db::Params{voucher});
  if (voucher.isEmpty() || rs.Eof()) {
    MsgBox(QStringLiteral("Voucher not found on file."), forms::vbExclamation);
    cancel = true;
    return;
  }
  // Checked before any field is filled, so a refused voucher leaves nothing of itself on the form.
  if (rs.Bool(QStringLiteral("Cancelled"))) {
    MsgBox(QStringLiteral("Voucher number was cancelled! Please enter another."), forms::vbExclamation);
    cancel = true;
    return;
  }
  ui_.lblTransType->setText(QStringLiteral("Edit Voucher"));
  // A voucher without a date leaves the field as it was, which after Form_Load is today's date.
  if (rs.Date(QStringLiteral("VoucherDate")).isValid())
    ui_.dtpInvDate->setText(dates::shownDate(rs.Date(QStringLiteral("VoucherDate"))));
  ui_.txtVendorID->setText(rs.Text(QStringLiteral("VendorID")));
  ui_.txtPayee->setText(rs.Text(QStringLiteral("Payee")));
  ui_.txtAmount->setText(FormatAmount(rs.Money(QStringLiteral("Amount"))));
  ui_.txtDescription->setText(rs.Text(QStringLiteral("Particular")));
  ui_.cboTerms->setText(rs.Text(QStringLiteral("TermsText")));
  ui_.cboType->setText(rs.Text(QStringLiteral("TypeText")));
  if (rs.Date(QStringLiteral("DueDate")).isValid())
    ui_.dtpDueDate->setText(dates::shownDate(rs.Date(QStringLiteral("DueDate"))));
  // This copy stays as read while the grid changes. Saving needs it beside the edited rows, so
  // edits must not be written back into it.
  loaded_ = readReferences(DBConnection(), voucher);
  ui::ctlGrid* g = ui_.grdInvoice;
  g->Rows(2);
  g->Row(1);
  qint16 row = 0;
  for (const StoredReference& r : loaded_) {
    ++row;
    // Rows counts the heading. The first reference fits the two rows set above; the second has row
    // = 2, which is not below 2, so the grid grows to three.
    if (row >= g->Rows()) g->Rows(qint16(row + 1));
    g->SetText(row, rcInvoice, r.invoice);
    g->SetText(row, rcRR, r.rr);
    g->SetText(row, rcPO, r.po);
    g->SetText(row, rcDate, r.invDate.isValid() ? dates::shownDate(r.invDate) : QString());
    g->SetText(row, rcAmount, FormatAmount(r.amount));
    g->SetText(row, rcSeq, QString::number(r.seqNo));
    g->SetText(row, rcWithheld, r.withheld ? QStringLiteral("W") : QString());
  }
  DisplayTotInvoice();
  // Set only after everything has been read and shown. If a step above throws, the name stays
  // empty and Save cannot write a half-loaded voucher.
  loadedVoucher_ = voucher;
  forms::LockTextBox(ui_.txtVoucher, true);
}

// ---------------------------------------------------------------- cells

// Whether another voucher of the payee carries the number, as the user
// answers it: true refuses the cell.
bool frmAPVEntryReference::numberUsedElsewhere(const char* procedure, const QString& number, const QString& what,
                                               bool ask) {
  // The search is limited to the vendor shown in the header, so the same number under another
  // vendor is no conflict.
  auto rs = DBConnection().Call(QString::fromLatin1(procedure), {number, otherRTrim(ui_.txtVendorID->text())});
  for (; !rs.Eof(); rs.MoveNext()) {
    const QString other = rs.Text(QStringLiteral("APVoucher")).trimmed();
    // The voucher being edited may carry the number itself. Without this skip, entering one of its
    // own invoices again would be reported as a duplicate.
    if (other.compare(loadedVoucher_, Qt::CaseInsensitive) == 0) continue;
    // The first other voucher found decides the result, so the user is asked at most once. Yes
    // gives false and the cell is accepted; any other answer refuses it.
    if (ask)
      return MsgBox(what + QStringLiteral(" number was already used by APV ") + other +
                        QStringLiteral(". Do you wish to accept the same number?"),
                    forms::vbYesNo + forms::vbQuestion, QStringLiteral("Warning!")) != forms::vbYes;
    MsgBox(what + QStringLiteral(" number was already used by APV ") + other + QStringLiteral("."), forms::vbInformation);
    return true;
  }
  return false;
}

// Checks the text being entered by the rules of its column; setting cancel refuses it. Blank text
// passes in all columns, and the RR column has no check of its own.
void frmAPVEntryReference::grdInvoice_ValidateEntry(bool& cancel) {
  ui::ctlGrid* g = ui_.grdInvoice;
  const QString text = g->TextEntry();
  const QString trimmed = text.trimmed();
  switch (g->Col()) {
    case rcInvoice:
    case rcPO: {
      const bool invoice = g->Col() == rcInvoice;
      // Only numeric entries are looked up on other vouchers. Other text, such as a remark, is
      // just checked for length.
      if (!trimmed.isEmpty() && otherIsNumeric(trimmed)) {
        // A number longer than the column is refused, not cut.
        if (invoice && otherRTrim(text).size() > 40) {
          MsgBox(QStringLiteral("Please limit length to 40 chars."), forms::vbInformation);
          cancel = true;
          return;
        }
        if (invoice) Parameters().LoadParameters();  // the switch as it is now
        // For an invoice the setting decides whether a duplicate may be accepted on a question or
        // is refused outright. For a PO the user is always asked.
        cancel = invoice ? numberUsedElsewhere("sp_Load_Invoice", text, QStringLiteral("Invoice"),
                                               Parameters().EnableDuplicateInvoiceInAPVEntry())
                         : numberUsedElsewhere("sp_Load_PO", text, QStringLiteral("PO"), true);
      } else if (otherRTrim(text).size() > 25) {
        MsgBox(QStringLiteral("Please limit length to 25 chars."), forms::vbInformation);
        cancel = true;
      }
      return;
    }
    case rcDate:
      // The date must both parse and pass ValidDate. The message here covers only text that does
      // not parse; a date refused by ValidDate alone gets none from this form.
      if (!trimmed.isEmpty() && (!dates::parseDate(trimmed).isValid() || !app::ValidDate(trimmed))) {
        if (!dates::parseDate(trimmed).isValid()) MsgBox(QStringLiteral("Invalid date!"), forms::vbExclamation);
        cancel = true;
      }
      return;
    case rcAmount:
      if (!trimmed.isEmpty() && !ParseAmount(trimmed, true)) {
        MsgBox(QStringLiteral("Invalid amount!"), forms::vbExclamation);
        cancel = true;
      }
      return;
    default:
      return;
  }
}

void frmAPVEntryReference::grdInvoice_AfterValidate() {
  ui::ctlGrid* g = ui_.grdInvoice;
  const qint16 row = g->Row();
  // An empty date marks a line just begun. Once it is filled in, correcting the invoice number
  // later does not replace the date or amount on that line.
  if (g->Col() == rcInvoice && g->GetText(row, rcDate).isEmpty()) {
    g->SetText(row, rcDate, ui_.dtpInvDate->text());
    // The lines below take this row's amount off the label to get the sum of the other rows, so
    // the label has to match the grid first.
    DisplayTotInvoice();
    const Currency amount = Value(ui_.txtAmount->text());
    const Currency total = Value(ui_.lblTotInvoice->text()) - Value(g->GetText(row, rcAmount));
    g->SetText(row, rcAmount, FormatAmount(amount - total > Currency() ? amount : Currency()));
  }
  // Runs for every column, since the amount may have been typed by the user or filled in just
  // above.
  DisplayTotInvoice();
}

// Adds up the amount column from row 1, past the headings. The label it writes is also where the
// save check reads the total.
void frmAPVEntryReference::DisplayTotInvoice() {
  Currency total;
  for (qint16 r = 1; r < ui_.grdInvoice->Rows(); ++r) total += Value(ui_.grdInvoice->GetText(r, rcAmount));
  ui_.lblTotInvoice->setText(FormatAmount(total));
}

// ---------------------------------------------------------------- buttons

void frmAPVEntryReference::cmdOption3_Click() {
  ui::ctlGrid* g = ui_.grdInvoice;
  const qint16 row = g->Row();
  // Row 0 is the heading and cannot be deleted.
  if (row < 1) return;
  if (MsgBox(QStringLiteral("Do you really wish to delete row?"), forms::vbYesNo + forms::vbQuestion,
             QStringLiteral("Warning!")) != forms::vbYes)
    return;
  // A reference with tax withheld has to stay. The hidden mark set at loading is what identifies
  // it, and the message names its stored line number.
  if (!g->GetText(row, rcWithheld).isEmpty()) {
    MsgBox(QStringLiteral("Line #%1 has tax withheld; change it on the voucher itself.").arg(g->GetText(row, rcSeq)),
           forms::vbExclamation);
    return;
  }
  // Only the grid changes here. The line remains in loaded_, and the deletion reaches the database
  // no sooner than Save.
  g->RemoveRow(row);
  DisplayTotInvoice();
}

void frmAPVEntryReference::cmdOption4_Click() {
  ui::ctlGrid* g = ui_.grdInvoice;
  // The lower bound of 1 keeps the new row below the headings when the current row is 0.
  g->InsertRow(std::max<qint16>(1, g->Row()));
}

// Saves the references; the window closes only once they are saved.
void frmAPVEntryReference::cmdOption0_Click() {
  if (loadedVoucher_.isEmpty()) return;
  Parameters().LoadParameters();
  DisplayTotInvoice();
  const Currency total = Value(ui_.lblTotInvoice->text());
  // The amounts must match the voucher unless they come to zero, which allows references listed
  // without amounts. For a voucher of 1,000.00, rows of 600.00 and 400.00 pass, 600.00 and 300.00
  // are refused, and rows with no amounts pass.
  if (!total.isZero() && total != Value(ui_.txtAmount->text())) {
    MsgBox(QStringLiteral("The total of invoices must be equal to the amount of the AP Voucher."), forms::vbCritical);
    return;
  }
  ui::ctlGrid* g = ui_.grdInvoice;
  QList<ReferenceRow> rows;
  for (qint16 r = 1; r < g->Rows(); ++r) {
    const QString invoice = g->GetText(r, rcInvoice);
    const QString rr = g->GetText(r, rcRR);
    const QString po = g->GetText(r, rcPO);
    // A row added in the grid has no line number, and toInt gives 0 for blank text. Zero therefore
    // means new, and anything else points to a stored reference.
    const int loadedSeq = g->GetText(r, rcSeq).toInt();
    const Currency amount = Value(g->GetText(r, rcAmount));
    // A stored document stays, with or without a number; so does a new row
    // with an amount, which the total above counted.
    if (invoice.trimmed().isEmpty() && rr.trimmed().isEmpty() && po.trimmed().isEmpty() && !loadedSeq &&
        amount.isZero())
      continue;
    // The grid row r goes along with the stored number, because the two differ once rows have been
    // inserted or removed.
    rows << ReferenceRow{r, loadedSeq, invoice, rr, po, dates::parseDate(g->GetText(r, rcDate).trimmed()), amount};
  }
  // A refusal is caught inside the handler, which then ends normally, so ran alone would not show
  // it. Both flags are tested before success is reported, and after a failure the form stays open
  // with its entries.
  bool refused = false;
  const bool ran = forms::RunHandler(name(), QStringLiteral("Save_Routine"), [&] {
    forms::Hourglass busy;
    try {
      saveReferences(DBConnection(), loadedVoucher_, loaded_, rows);
    } catch (const VoucherRefusal& r) {
      refused = true;
      MsgBox(r.text, r.notice ? forms::vbInformation : forms::vbExclamation);
    }
  });
  if (!ran || refused) return;
  MsgBox(QStringLiteral("Voucher successfully saved as %1.").arg(loadedVoucher_), forms::vbInformation);
  Unload();
}

}  // namespace orv::payables
