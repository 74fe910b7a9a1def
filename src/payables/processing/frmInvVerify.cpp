/*
 * Looks up a typed supplier invoice number and shows the invoice beside the header of the AP
 * voucher that carries it. Leaving a box drives the work: the vendor check settles the payee code,
 * and the invoice check reads that code back from its box to narrow the search. The two handlers
 * share nothing but the text in the controls, so the vendor box has to hold the final code before
 * the invoice box is left. Clear_Values returns the window to its blank state on load, after Ok
 * and after a failed search.
 */
#include "payables/processing/frmInvVerify.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/module1.h"
#include "masters/payees/clsVendor.h"
#include "payables/processing/data/ProcessingData.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"

namespace orv::payables {
namespace {
// Puts the caption in col and the box in col + 1, so a row started at column 0 leaves column 2
// onward free, as the vendor row needs for its button and company box.
QLineEdit* invVerifyField(QWidget* parent, QGridLayout* grid, int row, int col, const char* name,
                          const QString& caption, bool readOnly) {
  auto* l = new QLabel(caption, parent);
  auto* e = forms::NewControl<QLineEdit>(parent, name);
  // NoFocus keeps a display box out of both the Tab chain and mouse focus, so the clerk moves
  // between inputs and buttons only.
  if (readOnly) {
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
  }
  grid->addWidget(l, row, col);
  grid->addWidget(e, row, col + 1);
  return e;
}
// An invalid date, as a missing one reads, gives an empty box.
QString invVerifyDate(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : QString(); }
}  // namespace

void frmInvVerify::buildControls(QWidget* w) {
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Invoice Verification"));
  auto* outer = new QVBoxLayout(w);
  outer->addWidget(new QLabel(QStringLiteral("Verify AP Invoice"), w));
  auto* input = new QGridLayout;
  ui_.txtVendorID = invVerifyField(w, input, 0, 0, "txtVendorID", QStringLiteral("Vendor ID"), false);
  ui_.cmdVendor = forms::NewButton(w, "cmdVendor", QStringLiteral("..."));
  input->addWidget(ui_.cmdVendor, 0, 2);
  ui_.txtCompany = forms::NewControl<QLineEdit>(w, "txtCompany");
  ui_.txtCompany->setReadOnly(true);
  ui_.txtCompany->setFocusPolicy(Qt::NoFocus);
  input->addWidget(ui_.txtCompany, 0, 3);
  ui_.txtInvoice = invVerifyField(w, input, 1, 0, "txtInvoice", QStringLiteral("Invoice No."), false);
  outer->addLayout(input);
  auto* frame = forms::NewControl<QGroupBox>(w, "fraDetails");
  frame->setTitle(QStringLiteral("Invoice Details "));
  auto* details = new QGridLayout(frame);
  ui_.txtInvDate = invVerifyField(frame, details, 0, 0, "txtInvDate", QStringLiteral("Invoice Date"), true);
  ui_.txtInvAmount = invVerifyField(frame, details, 1, 0, "txtInvAmount", QStringLiteral("Invoice Amount"), true);
  ui_.txtAPVNo = invVerifyField(frame, details, 2, 0, "txtAPVNo", QStringLiteral("APV No"), true);
  ui_.txtVendor = invVerifyField(frame, details, 3, 0, "txtVendor", QStringLiteral("Vendor"), true);
  ui_.txtAPVDate = invVerifyField(frame, details, 4, 0, "txtAPVDate", QStringLiteral("APV Date"), true);
  ui_.txtAPVAmount = invVerifyField(frame, details, 5, 0, "txtAPVAmount", QStringLiteral("APV Amount"), true);
  ui_.txtInvAmount->setAlignment(Qt::AlignRight);
  ui_.txtAPVAmount->setAlignment(Qt::AlignRight);
  outer->addWidget(frame);
  auto* buttons = new QHBoxLayout;
  ui_.cmdOk = forms::NewButton(w, "cmdOption(0)", QStringLiteral("&Ok"));
  ui_.cmdExit = forms::NewButton(w, "cmdOption(1)", QStringLiteral("E&xit"));
  buttons->addStretch(1);
  buttons->addWidget(ui_.cmdOk);
  buttons->addWidget(ui_.cmdExit);
  outer->addLayout(buttons);
  QWidget::setTabOrder(ui_.txtVendorID, ui_.cmdVendor);
  QWidget::setTabOrder(ui_.cmdVendor, ui_.txtInvoice);
  QWidget::setTabOrder(ui_.txtInvoice, ui_.cmdOk);

  // textEdited fires for typing but not for setText, so the rewrite does not call this handler
  // again. setText moves the cursor to the end, hence the saved position: typing b between A and C
  // gives "AbC" with the cursor at 2, and "ABC" keeps it at 2 instead of 3.
  QObject::connect(ui_.txtVendorID, &QLineEdit::textEdited, ui_.txtVendorID, [e = ui_.txtVendorID](const QString& t) {
    if (t == t.toUpper()) return;
    const int at = e->cursorPosition();
    e->setText(t.toUpper());
    e->setCursorPosition(at);
  });
  forms::EnterMovesOn(ui_.txtVendorID);
  forms::EnterMovesOn(ui_.txtInvoice);
  ui_.validation = new forms::FocusValidation(w, name());
  ui_.validation->onValidate(ui_.txtVendorID, [this](bool& cancel) { txtVendorID_Validate(cancel); });
  ui_.validation->onValidate(ui_.txtInvoice, [this](bool& cancel) { txtInvoice_Validate(cancel); });
  // Exit is exempt from the checks, so a code or number that fails them cannot hold the clerk in
  // the window.
  ui_.validation->setCausesValidation(ui_.cmdExit, false);
  on(ui_.cmdVendor, &QPushButton::clicked, QStringLiteral("cmdVendor_Click"), [this] { cmdVendor_Click(); });
  // Ok searches nothing itself, since the lookup belongs to leaving the invoice box; it blanks the
  // form for the next invoice.
  on(ui_.cmdOk, &QPushButton::clicked, QStringLiteral("cmdOption_Click"), [this] {
    Clear_Values();
    ui_.txtInvoice->setFocus();
  });
  on(ui_.cmdExit, &QPushButton::clicked, QStringLiteral("cmdOption_Click"), [this] { Unload(); });
}

void frmInvVerify::Form_Load() { Clear_Values(); }

// Empties the two inputs as well as the results, so a payee filter does not carry over to the next
// search.
void frmInvVerify::Clear_Values() {
  for (QLineEdit* e : {ui_.txtVendorID, ui_.txtCompany, ui_.txtInvoice, ui_.txtInvDate, ui_.txtInvAmount, ui_.txtAPVNo,
                       ui_.txtVendor, ui_.txtAPVDate, ui_.txtAPVAmount})
    e->clear();
}

// The payee narrows the search; left empty, every payee's invoices count.
void frmInvVerify::txtVendorID_Validate(bool& cancel) {
  const QString code = ui_.txtVendorID->text().trimmed();
  if (code.isEmpty()) {
    ui_.txtCompany->clear();
    return;
  }
  masters::clsVendor vendor;
  // A refused code cancels the move, which keeps the focus in the box with the typed text still
  // there.
  if (!vendor.Validate(code, QString())) {
    cancel = true;
    return;
  }
  // Writes back the code as the vendor record holds it, because the invoice search takes its payee
  // from this box.
  ui_.txtVendorID->setText(vendor.VendorID());
  ui_.txtCompany->setText(vendor.Company());
}

void frmInvVerify::cmdVendor_Click() {
  ui_.txtVendorID->clear();
  masters::clsVendor vendor;
  if (!vendor.Validate(QString(), QString())) return;
  ui_.txtVendorID->setText(vendor.VendorID());
  ui_.txtCompany->setText(vendor.Company());
  // The code and company are filled in before the focus returns, so the check on leaving the box
  // meets a code that was just found.
  ui_.txtVendorID->setFocus();
}

void frmInvVerify::txtInvoice_Validate(bool& cancel) {
  // An empty number is let through without a search, so the clerk can leave the box freely.
  if (ui_.txtInvoice->text().trimmed().isEmpty()) return;
  db::Connection& c = app::DBConnection();
  auto hits = c.Call(QStringLiteral("sp_Load_Invoice"), {ui_.txtInvoice->text(), ui_.txtVendorID->text().trimmed()});
  // A miss clears the payee too, so the next try searches all payees unless one is entered again.
  if (hits.Eof()) {
    forms::MsgBox(QStringLiteral("Invoice not found!"), forms::vbExclamation);
    Clear_Values();
    cancel = true;
    return;
  }
  // A null amount shows as an empty box, which keeps it apart from an invoice of zero.
  ui_.txtInvAmount->setText(hits.IsNull(QStringLiteral("Amount")) ? QString()
                                                                 : app::FormatAmount(hits.Money(QStringLiteral("Amount"))));
  ui_.txtInvDate->setText(invVerifyDate(hits.Date(QStringLiteral("InvDate"))));
  const QString voucher = hits.Text(QStringLiteral("APVoucher"));
  ui_.txtAPVNo->setText(voucher);
  // The voucher number from the invoice row is the only link to the AP header, so the payee,
  // amount and date shown come from the voucher itself and can be compared with the invoice.
  auto ap = c.OpenRecordset(QStringLiteral("SELECT Payee, Amount, VoucherDate FROM AP WHERE Voucher = ?"),
                            db::Params{voucherKey(voucher)});
  // Without a header row these three boxes are blanked, while the invoice's own details and
  // voucher number stay visible.
  ui_.txtVendor->setText(ap.Eof() ? QString() : ap.Text(QStringLiteral("Payee")));
  ui_.txtAPVAmount->setText(ap.Eof() ? QString() : app::FormatAmount(ap.Money(QStringLiteral("Amount"))));
  ui_.txtAPVDate->setText(ap.Eof() ? QString() : invVerifyDate(ap.Date(QStringLiteral("VoucherDate"))));
}

}  // namespace orv::payables
