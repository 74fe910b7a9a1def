/*
 * Lays out the "Data Entry" window for a credit memo, checks its fields as they are left and hands
 * the finished entry to the save. The window owner calls buildMemoWindow first, since the helpers
 * that take a MemoWindowControls read and write through the pointers it fills in. While the clerk
 * types, the invoice helpers keep the grid total and the memo amount in step, and offerMemoAmount
 * carries that amount into the account entries. Before a save, checkMemoWindow gathers the fields
 * and memoFormRefusal judges them without touching a control. saveMemoFromForm then runs the save
 * and turns its refusals into messages.
 */
#include "payables/processing/CreditMemoForms.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/FormOpeners.h"
#include "app/module1.h"
#include "database/Numbering.h"
#include "ledger/clsPeriod.h"
#include "payables/VoucherLines.h"
#include "platform/runtime/DateText.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "ui/ctlGrid.h"
#include "platform/forms/Form.h"
#include "platform/forms/Prompts.h"

namespace orv::processing {

// Fills `ui` with the controls it makes and returns the places where the caller can add more. No
// button or menu action is connected here, so the caller has to do that through `ui` and the
// returned actions.
MemoWindowLayout buildMemoWindow(QWidget* w, MemoWindowControls& ui, QPushButton* extraButton) {
  MemoWindowLayout out;
  w->setWindowTitle(QStringLiteral("Data Entry"));
  auto* outer = new QHBoxLayout(w);
  auto* menu = new QMenuBar(w);
  QMenu* tools = menu->addMenu(QStringLiteral("&Tools"));
  tools->setObjectName(QStringLiteral("mnuTools"));
  out.mnuAccount = tools->addAction(QStringLiteral("&Account Codes"));
  out.mnuAccount->setObjectName(QStringLiteral("mnuAccount"));
  out.mnuVendors = tools->addAction(QStringLiteral("&Vendors"));
  out.mnuVendors->setObjectName(QStringLiteral("mnuVendors"));
  outer->setMenuBar(menu);
  out.left = new QVBoxLayout;
  outer->addLayout(out.left, 1);

  auto* heading = new QHBoxLayout;
  auto* banner = new QLabel(QStringLiteral("Credit Memo"), w);
  QFont big = banner->font();
  big.setPointSize(big.pointSize() + 4);
  big.setBold(true);
  banner->setFont(big);
  ui.lblTransType = forms::NewControl<QLabel>(w, "lblTransType");
  heading->addWidget(banner);
  heading->addWidget(ui.lblTransType);
  heading->addStretch();
  out.left->addLayout(heading);

  // "CM No." alone, then the fields in two columns, "Particulars" across.
  auto* header = new QGridLayout;
  out.left->addLayout(header);
  // A label goes in `col` and its field in the column after it, so callers pass 0 for the left
  // pair and 2 for the right pair. put("Terms", field, 2, 2) sets the label in column 2 and the
  // field in column 3 of the third row.
  auto put = [&](const char* text, QWidget* field, int row, int col) {
    header->addWidget(new QLabel(QString::fromLatin1(text), w), row, col);
    header->addWidget(field, row, col + 1);
  };
  ui.txtVoucher = forms::NewControl<QLineEdit>(w, "txtVoucher");
  put("CM No.", ui.txtVoucher, 0, 0);
  ui.txtReference = forms::NewControl<QLineEdit>(w, "txtReference");
  put("Voucher No.", ui.txtReference, 1, 0);
  ui.cboType = forms::NewControl<QComboBox>(w, "cboType");
  put("Payable Type", ui.cboType, 1, 2);
  ui.dtpInvDate = forms::NewDatePicker(w, "dtpInvDate", QStringLiteral("MM/dd/yyyy"));
  put("Date", ui.dtpInvDate, 2, 0);
  ui.cboTerms = forms::NewControl<QComboBox>(w, "cboTerms");
  put("Terms", ui.cboTerms, 2, 2);
  ui.txtAmount = forms::NewControl<QLineEdit>(w, "txtAmount");
  ui.txtAmount->setAlignment(Qt::AlignRight);
  put("Amount", ui.txtAmount, 3, 0);
  ui.dtpDueDate = forms::NewDatePicker(w, "dtpDueDate", QStringLiteral("MM/dd/yyyy"));
  put("Due Date", ui.dtpDueDate, 3, 2);
  // The code box and its "..." button share one grid cell through this holder. Without its margins
  // set to zero the box would stand inset from the fields above it.
  auto* vendorBox = new QWidget(w);
  auto* vendor = new QHBoxLayout(vendorBox);
  vendor->setContentsMargins(0, 0, 0, 0);
  ui.txtVendorID = forms::NewControl<QLineEdit>(vendorBox, "txtVendorID");
  ui.cmdVendID = forms::NewButton(vendorBox, "cmdVendID", QStringLiteral("..."));
  ui.cmdVendID->setFixedWidth(28);
  vendor->addWidget(ui.txtVendorID);
  vendor->addWidget(ui.cmdVendID);
  put("Vendor ID", vendorBox, 4, 0);
  ui.txtPayee = forms::NewControl<QLineEdit>(w, "txtPayee");
  put("Payee", ui.txtPayee, 4, 2);
  ui.txtDescription = forms::NewControl<QPlainTextEdit>(w, "txtDescription");
  // Otherwise Tab would type a tab character into the text instead of leaving the field.
  ui.txtDescription->setTabChangesFocus(true);
  ui.txtDescription->setFixedHeight(54);
  header->addWidget(new QLabel(QStringLiteral("Particulars"), w), 5, 0);
  // Spans one row and columns 1 to 3, the full width beside the label.
  header->addWidget(ui.txtDescription, 5, 1, 1, 3);

  ui.tabVoucher = forms::NewControl<QTabWidget>(w, "tabVoucher");
  out.left->addWidget(ui.tabVoucher, 1);
  auto* refs = new QWidget(ui.tabVoucher);
  auto* refsLayout = new QVBoxLayout(refs);
  ui.grdInvoice = forms::NewControl<ui::ctlGrid>(refs, "grdInvoice");
  ui.grdInvoice->TabAdvances(true);  // Tab goes cell by cell, as Enter does
  refsLayout->addWidget(ui.grdInvoice, 1);
  auto* foot = new QHBoxLayout;
  foot->addStretch();
  foot->addWidget(new QLabel(QStringLiteral("  Total Invoices"), refs));
  ui.lblTotInvoice = forms::NewControl<QLabel>(refs, "lblTotInvoice");
  ui.lblTotInvoice->setMinimumWidth(110);
  ui.lblTotInvoice->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  ui.lblTotInvoice->setFrameShape(QFrame::StyledPanel);
  foot->addWidget(ui.lblTotInvoice);
  refsLayout->addLayout(foot);
  ui.tabVoucher->addTab(refs, QStringLiteral("References"));
  auto* accts = new QWidget(ui.tabVoucher);
  auto* acctsLayout = new QVBoxLayout(accts);
  ui.grdAccounts = forms::NewControl<ui::ctlGrid>(accts, "grdAccounts");
  acctsLayout->addWidget(ui.grdAccounts, 1);
  ui.tabVoucher->addTab(accts, QStringLiteral("Account Entries"));

  out.buttons = new QVBoxLayout;
  outer->addLayout(out.buttons);
  ui.cmdOption0 = forms::NewButton(w, "cmdOption0", QStringLiteral("&Save"));
  ui.cmdOption1 = forms::NewButton(w, "cmdOption1", QStringLiteral("&Ignore"));
  ui.cmdOption2 = forms::NewButton(w, "cmdOption2", QStringLiteral("&Close"));
  out.buttons->addWidget(ui.cmdOption0);
  if (extraButton) out.buttons->addWidget(extraButton);
  out.buttons->addWidget(ui.cmdOption1);
  out.buttons->addWidget(ui.cmdOption2);
  out.buttons->addStretch();

  // The controls were made row by row across both columns, while this order goes down the left
  // column first and then down the right. Each pair is linked in turn, so a new field needs its
  // place in this list, after it has been created.
  QWidget* order[] = {ui.txtVoucher, ui.txtReference, ui.dtpInvDate, ui.txtAmount, ui.txtVendorID,
                      ui.cmdVendID,  ui.txtDescription, ui.cboType,  ui.cboTerms,  ui.dtpDueDate,
                      ui.txtPayee,   ui.tabVoucher};
  for (size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
  // txtDescription is not in this list: in a plain text box Enter starts a new line.
  for (QWidget* f : std::initializer_list<QWidget*>{ui.txtVoucher, ui.txtReference, ui.txtAmount, ui.txtVendorID,
                                                    ui.cboType, ui.cboTerms, ui.txtPayee})
    forms::EnterMovesOn(f);
  return out;
}

// textEdited is sent for the clerk's own changes and not for setText, so the setText below does
// not call this handler again. For the same reason a text set by code is not cleaned here.
void memoCodeField(QLineEdit* box) {
  QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& text) {
    QString clean = text.toUpper();
    clean.remove(QLatin1Char('\''));
    if (clean == text) return;
    // setText moves the cursor to the end, so its place is worked out beforehand, less the
    // apostrophes removed to its left. With "A'B" and the cursor at 3, one apostrophe goes and the
    // cursor lands at 2, still behind the B.
    const int cursor = box->cursorPosition() - int(text.left(box->cursorPosition()).count(QLatin1Char('\'')));
    box->setText(clean);
    box->setCursorPosition(cursor);
  });
}

void memoVendorF10(QLineEdit* box, const QString& formName) {
  ui::openFormOnF10(box, QStringLiteral("frmBuildVendors"), formName);
}

// A numeric text is settled by the lookup alone: both of its outcomes return before the length
// test, which therefore applies to the other texts.
bool memoInvoiceNumberRefused(const MemoWindowControls& ui, const QString& text) {
  // Trailing spaces do not count towards the 25 characters, but leading ones do.
  QString trimmedRight = text;
  while (trimmedRight.endsWith(u' ')) trimmedRight.chop(1);
  if (database::isAllDigits(text.trimmed())) {
    QString payee = ui.txtVendorID->text();
    while (payee.endsWith(u' ')) payee.chop(1);
    const auto rs = app::DBConnection().Call(QStringLiteral("sp_Load_Invoice"), {text, payee});
    if (rs.Eof()) return false;
    const QString other = rs.Text(QStringLiteral("APVoucher"));
    // The number found on this very memo is no duplicate, so a loaded memo can be gone through
    // again without a refusal.
    if (other.trimmed().compare(ui.txtVoucher->text().trimmed(), Qt::CaseInsensitive) == 0) return false;
    forms::MsgBox(QStringLiteral("Invoice number was already used by APV ") + other + u'.', forms::vbInformation);
    return true;
  }
  if (trimmedRight.size() <= 25) return false;
  forms::MsgBox(QStringLiteral("Please limit length to 25 chars."), forms::vbInformation);
  return true;
}

// Works on the grid's current cell, so it must run while the accepted cell is still the current
// one. A date already in the row is kept, and the total is renewed whichever column was accepted.
void memoInvoiceAccepted(const MemoWindowControls& ui, const MemoInvoiceColumns& cols) {
  ui::ctlGrid* g = ui.grdInvoice;
  if (g->Col() == cols.invoice && g->GetText(g->Row(), cols.date).trimmed().isEmpty())
    g->SetText(g->Row(), cols.date, dates::shownDate(ui.dtpInvDate->date()));
  displayMemoInvoiceTotal(ui, cols);
}

// Row 0 is the heading, so the sum starts at row 1. An amount that cannot be parsed adds nothing.
// With 100.00 on a numbered row and 50.00 on a row without a number, both the label and the memo
// amount show 100.00, and whatever the amount box held before is replaced.
void displayMemoInvoiceTotal(const MemoWindowControls& ui, const MemoInvoiceColumns& cols) {
  ui::ctlGrid* g = ui.grdInvoice;
  Currency total;
  for (qint16 r = 1; r < g->Rows(); ++r) {
    if (g->GetText(r, cols.invoice).trimmed().isEmpty()) continue;
    if (const auto amount = payables::ParseAmount(g->GetText(r, cols.amount))) total += *amount;
  }
  ui.lblTotInvoice->setText(app::FormatAmount(total));
  ui.txtAmount->setText(app::FormatAmount(total));
}

bool memoDateRefused(const MemoWindowControls& ui) {
  // Only the answer 2 refuses the date; any other answer lets it pass.
  if (ledger::clsPeriod().CheckPeriodDate(ui.dtpInvDate->date(), 0) != 2) return false;
  forms::MsgBox(ledger::clsPeriod::ClosedMessage(ui.dtpInvDate->date(), 0), forms::vbInformation);
  return true;
}

bool memoDueDateRefused(const MemoWindowControls& ui) {
  // A due date equal to the memo date is accepted; one day earlier is refused.
  if (ui.dtpDueDate->date() >= ui.dtpInvDate->date()) return false;
  forms::MsgBox(QStringLiteral("Invalid date. The due date must not be earlier than the voucher date."),
                forms::vbExclamation);
  return true;
}

// The amount goes to the debit side because the saved lines on the payables account must net,
// debit less credit, to the memo amount. The account is compared without regard to case or outer
// spaces, and the cell's earlier content is replaced.
void offerMemoAmount(const MemoWindowControls& ui, qint16 codeCol, qint16 debitCol) {
  ui::ctlGrid* g = ui.grdAccounts;
  if (g->Col() != debitCol) return;
  if (g->GetText(g->Row(), codeCol).trimmed().compare(app::APAcct.trimmed(), Qt::CaseInsensitive) != 0) return;
  g->SetText(g->Row(), debitCol, app::FormatAmount(app::Value(ui.txtAmount->text())));
}

// Only the account of row 1 is read for the blank check, while the debits and credits are summed
// over every row below the heading. A line with an amount but no account therefore counts in the
// totals here, and saveCreditMemo refuses it later.
bool checkMemoWindow(const MemoWindowControls& ui, qint16 codeCol, qint16 debitCol, qint16 creditCol) {
  ui::ctlGrid* g = ui.grdAccounts;
  MemoFormFields fields{ui.txtVoucher->text().trimmed(), g->GetText(1, codeCol).trimmed(),
                        ui.txtVendorID->text().trimmed(), ui.cboType->currentIndex(), ui.cboTerms->currentIndex(),
                        {}, {}};
  for (qint16 r = 1; r < g->Rows(); ++r) {
    fields.debits += app::Value(g->GetText(r, debitCol));
    fields.credits += app::Value(g->GetText(r, creditCol));
  }
  const auto refusal = memoFormRefusal(fields);
  if (!refusal) return true;
  forms::MsgBox(refusal->text, refusal->notice ? forms::vbInformation : forms::vbExclamation);
  // A refusal marked Stay matches neither test, so the focus is left where it was.
  if (refusal->focus == MemoFormRefusal::Accounts) g->setFocus();
  if (refusal->focus == MemoFormRefusal::Vendor) ui.txtVendorID->setFocus();
  return false;
}

// The first failing check wins, so the order of the tests decides which message the clerk sees.
// With both the vendor and the terms missing, the vendor is asked for first.
std::optional<MemoFormRefusal> memoFormRefusal(const MemoFormFields& f) {
  if (f.firstCode.isEmpty() || f.number.isEmpty())
    return MemoFormRefusal{
        QStringLiteral("Please check CM No. and Account Entries! Any one of them should not be blank!"), false,
        MemoFormRefusal::Accounts};
  // The comparison is case-sensitive: "cm000012" is refused here.
  if (!f.number.startsWith(QLatin1String("CM")))
    return MemoFormRefusal{QStringLiteral("Credit Memo Number must begin with \"CM\".")};
  if (f.vendorID.isEmpty())
    return MemoFormRefusal{QStringLiteral("Please enter vendor code."), false, MemoFormRefusal::Vendor};
  // A combo box answers -1 when nothing is selected and 0 for the blank first item, so both count
  // as not chosen.
  if (f.typeIndex <= 0)
    return MemoFormRefusal{QStringLiteral("Select the appropriate Payable Type for this voucher."), true};
  if (f.termsIndex <= 0) return MemoFormRefusal{QStringLiteral("Select the Terms for this voucher."), true};
  if (f.debits != f.credits)
    return MemoFormRefusal{QStringLiteral("Total Debit and and Total Credit do not tally!"), false,
                           MemoFormRefusal::Accounts};
  return std::nullopt;
}

// The refusal is caught inside the handler, so the clerk gets its own message and it does not
// reach RunHandler as an error.
std::optional<QString> saveMemoFromForm(const QString& formName, const CreditMemoEntry& entry) {
  QString saved;
  bool refused = false;
  const bool ran = forms::RunHandler(formName, QStringLiteral("cmdOption0_Click"), [&] {
    try {
      saved = saveCreditMemo(app::DBConnection(), entry);
    } catch (const payables::VoucherRefusal& r) {
      forms::MsgBox(r.text, r.notice ? forms::vbInformation : forms::vbExclamation);
      refused = true;
    }
  });
  // A caught refusal lets the handler end normally, so `ran` alone would not show that nothing was
  // saved.
  if (!ran || refused) return std::nullopt;
  // Shows the number the save returned, which can differ from the proposal on the screen.
  forms::MsgBox(QStringLiteral("Credit memo successfully saved as %1.").arg(saved), forms::vbInformation);
  return saved;
}

}  // namespace orv::processing
