/*
 * Asks which payables voucher a journal line refers to. The caller's properties lie in members,
 * Form_Load copies them into the controls, and the validation of the voucher or vendor field fills
 * in the payee. Only cmdOk_Click writes the controls back to the members and sets valid_, so after
 * any other way out the caller's values are unchanged and Valid is false.
 */
#include "payables/frmVoucher.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/modLookups.h"
#include "app/module1.h"
#include "masters/payees/clsVendor.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"
#include "platform/forms/Text.h"

namespace orv::payables {

frmVoucher::frmVoucher() : Form(QStringLiteral("frmVoucher")) {}

void frmVoucher::buildControls(QWidget* w) {
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Reference Voucher"));
  ui_.lblTitle = forms::NewControl<QLabel>(w, "lblTitle");
  QFont big = ui_.lblTitle->font();
  big.setPointSizeF(big.pointSizeF() * 1.4);
  big.setBold(true);
  ui_.lblTitle->setFont(big);
  ui_.optThis = forms::NewControl<QRadioButton>(w, "optThis");
  ui_.optThis->setText(QStringLiteral("Consider JV as Reference Voucher"));
  ui_.optNone = forms::NewControl<QRadioButton>(w, "optNone");
  ui_.optNone->setText(QStringLiteral("No Reference Voucher"));
  ui_.optSearch = forms::NewControl<QRadioButton>(w, "optSearch");
  ui_.optSearch->setText(QStringLiteral("Search Voucher"));
  ui_.lblInvoiceNo = new QLabel(QStringLiteral("Voucher No."), w);
  ui_.lblInvoiceNo->setObjectName(QStringLiteral("lblInvoiceNo"));
  ui_.txtVoucher = forms::NewControl<QLineEdit>(w, "txtVoucher");
  ui_.lblVendorID = new QLabel(QStringLiteral("Vendor ID"), w);
  ui_.lblVendorID->setObjectName(QStringLiteral("lblVendorID"));
  ui_.txtVendorID = forms::NewControl<QLineEdit>(w, "txtVendorID");
  // Shown as the Part has it, and inert.
  ui_.cmdVendID = forms::NewButton(w, "cmdVendID", QStringLiteral("..."));
  ui_.lblPayee = new QLabel(QStringLiteral("Payee"), w);
  ui_.lblPayee->setObjectName(QStringLiteral("lblPayee"));
  ui_.txtPayee = forms::NewControl<QLineEdit>(w, "txtPayee");
  // The payee is filled by code from the vendor, so the box takes neither typing nor focus.
  ui_.txtPayee->setReadOnly(true);
  ui_.txtPayee->setFocusPolicy(Qt::NoFocus);
  ui_.cmdOk = forms::NewButton(w, "cmdOk", QStringLiteral("&Ok"));
  ui_.cmdCancel = forms::NewButton(w, "cmdCancel", QStringLiteral("&Cancel"));

  auto* fields = new QGridLayout;
  fields->addWidget(ui_.lblInvoiceNo, 0, 0);
  fields->addWidget(ui_.txtVoucher, 0, 1, 1, 2);
  fields->addWidget(ui_.lblVendorID, 1, 0);
  fields->addWidget(ui_.txtVendorID, 1, 1);
  fields->addWidget(ui_.cmdVendID, 1, 2);
  fields->addWidget(ui_.lblPayee, 2, 0);
  fields->addWidget(ui_.txtPayee, 2, 1, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ui_.cmdOk);
  buttons->addWidget(ui_.cmdCancel);
  auto* layout = new QVBoxLayout(w);
  layout->addWidget(ui_.lblTitle);
  layout->addWidget(ui_.optThis);
  layout->addWidget(ui_.optNone);
  layout->addWidget(ui_.optSearch);
  layout->addLayout(fields);
  layout->addLayout(buttons);

  auto* validation = new forms::FocusValidation(w, name());
  // A handler refuses its field by setting cancel to true.
  validation->onValidate(ui_.txtVoucher, [this](bool& cancel) { txtVoucher_Validate(cancel); });
  validation->onValidate(ui_.txtVendorID, [this](bool& cancel) { txtVendorID_Validate(cancel); });
  // Without this, an unknown voucher or vendor in a field would be validated on the way to Cancel
  // and hold the user there.
  validation->setCausesValidation(ui_.cmdCancel, false);

  // Enter moves on to the next field.
  for (QLineEdit* box : {ui_.txtVoucher, ui_.txtVendorID}) forms::EnterMovesOn(box);
  on(ui_.cmdOk, &QPushButton::clicked, QStringLiteral("cmdOk_Click"), [this] { cmdOk_Click(); });
  // Cancel, Esc and the close box: Valid false, the caller's values stand.
  on(ui_.cmdCancel, &QPushButton::clicked, QStringLiteral("cmdCancel_Click"), [this] { Unload(); });
}

void frmVoucher::Form_Load() {
  // Reset on each load, so that a form shown again does not report the OK of an earlier showing.
  valid_ = false;
  ui_.lblTitle->setText(forms::ProperCase(title_));
  // NONE copies no field from the properties, and THIS copies only the vendor. Any other value, an
  // empty one included, is treated as a search and copies the voucher too.
  if (optionSelect_ == QLatin1String("NONE")) {
    ui_.optNone->setChecked(true);
  } else if (optionSelect_ == QLatin1String("THIS")) {
    ui_.optThis->setChecked(true);
    ui_.txtVendorID->setText(vendorID_);
    ui_.txtPayee->setText(app::GetVendorName(vendorID_));
  } else {
    ui_.optSearch->setChecked(true);
    ui_.txtVoucher->setText(voucher_);
    ui_.txtVendorID->setText(vendorID_);
    ui_.txtPayee->setText(app::GetVendorName(vendorID_));
  }
  // Only one client refers a line to its own journal voucher; for the others
  // the option stays as loaded, but cannot be chosen.
  ui_.optThis->setEnabled(app::Client == QLatin1String("GUD"));
  // The journal voucher is itself the reference here, so the vendor is what remains to be entered.
  if (optionSelect_ == QLatin1String("THIS")) ui_.txtVendorID->setFocus(Qt::OtherFocusReason);
}

// An empty field passes and leaves vendor and payee as they are. A number on file overwrites both
// with the voucher's own vendor, even when the user had typed another.
void frmVoucher::txtVoucher_Validate(bool& cancel) {
  const QString number = ui_.txtVoucher->text().trimmed();
  if (number.isEmpty()) return;
  const db::Recordset rs = app::DBConnection().Call(QStringLiteral("sp_Load_AP"), {number});
  if (rs.Eof()) {
    forms::MsgBox(QStringLiteral("Voucher not on file."), forms::vbExclamation);
    // The vendor and payee fields are not touched on this path, so they still show what stood
    // there before the wrong number.
    cancel = true;
    return;
  }
  const QString vendor = rs.Text(QStringLiteral("VendorID"));
  ui_.txtVendorID->setText(vendor);
  ui_.txtPayee->setText(app::GetVendorName(vendor));
}

void frmVoucher::txtVendorID_Validate(bool& cancel) {
  if (ui_.txtVendorID->text().isEmpty()) return;
  masters::clsVendor vendor;
  // An empty ID has passed already, so the vendor is looked up only for text. On refusal the payee
  // box keeps its earlier name.
  if (!vendor.Validate(ui_.txtVendorID->text(), QString())) {
    cancel = true;
    return;
  }
  // The ID is written back as the vendor object holds it, which need not be the way it was typed.
  ui_.txtVendorID->setText(vendor.VendorID());
  ui_.txtPayee->setText(vendor.Company());
}

void frmVoucher::cmdOk_Click() {
  // The three buttons share a parent, and Qt keeps such radio buttons exclusive, so the order of
  // the tests does not matter. THIS is also kept when it was loaded as the choice but its button
  // is disabled.
  if (ui_.optNone->isChecked()) optionSelect_ = QStringLiteral("NONE");
  else if (ui_.optSearch->isChecked()) optionSelect_ = QStringLiteral("SEARCH");
  else if (ui_.optThis->isChecked()) optionSelect_ = QStringLiteral("THIS");
  // Both fields are taken whichever option is chosen, so a caller must look at OptionSelect before
  // using the voucher or the vendor.
  voucher_ = ui_.txtVoucher->text();
  vendorID_ = ui_.txtVendorID->text();
  // Set before accept(), because the caller reads Valid once the modal showing ends.
  valid_ = true;
  static_cast<QDialog*>(window())->accept();
}

}  // namespace orv::payables
