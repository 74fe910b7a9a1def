/*
 * Enters or edits the header of an AP voucher that has no detail lines yet. Leaving the voucher
 * number looks it up in AP and sets EntryMode to NEW or EDIT. That mode steers the later steps:
 * vendor defaults and the computed due date go into a new header only, while an edited one keeps
 * what was stored. The row version read at the lookup travels with the entry to saveVoucherHeader.
 * A refused number disables Save until a later one is accepted. After a save or Ignore the boxes
 * are emptied, but the payable account stays.
 */
#include "payables/other/frmAPVNum.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/FormOpeners.h"
#include "app/module1.h"
#include "ledger/clsPeriod.h"
#include "masters/accounts/clsAccount.h"
#include "masters/payees/clsVendor.h"
#include "payables/other/OtherPayablesSave.h"
#include "platform/forms/Busy.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"
#include "platform/forms/modLayout.h"

namespace orv::payables {

using app::DBConnection;
using app::FormatAmount;
using forms::MsgBox;

namespace {
// New headers start on the first day of the books' opening balances.
const QDate kHeaderStart(2004, 7, 1);
// Shared by the lookup button and the typed account, which both insist on account type LI.
const QString kLiabilityOnly = QStringLiteral("Only liability accounts can be used for this entry.");
}  // namespace

frmAPVNum::frmAPVNum() : Form(QStringLiteral("frmAPVNum")) {}

void frmAPVNum::buildControls(QWidget* w) {
  // Sets the control pointers back to null before the controls are made, so none is left from an
  // earlier build; GetNextVoucher tests for null.
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Data Entry"));
  auto* outer = new QVBoxLayout(w);
  const OtherTools tools = otherToolsMenu(w, outer);
  QAction* accounts = tools.accounts;
  QAction* vendors = tools.vendors;
  auto* heading = otherHeading(w, QStringLiteral("Accounts Payable Voucher"));
  outer->addWidget(heading);
  ui_.lblTransType = forms::NewControl<QLabel>(w, "lblTransType");
  outer->addWidget(ui_.lblTransType);

  auto* grid = new QGridLayout;
  outer->addLayout(grid);
  int row = 0;
  // Puts a label and its box on the next grid row. The row counter is captured by reference, so
  // the order of the calls below is the order on screen. The optional third widget is the lookup
  // button beside the box.
  auto field = [&](const char* label, QWidget* box, QWidget* extra = nullptr) {
    grid->addWidget(new QLabel(QString::fromLatin1(label), w), row, 0);
    grid->addWidget(box, row, 1);
    if (extra) grid->addWidget(extra, row, 2);
    ++row;
  };
  ui_.txtVoucher = forms::NewControl<QLineEdit>(w, "txtVoucher");
  field("Voucher No.", ui_.txtVoucher);
  ui_.dtpInvDate = forms::NewDatePicker(w, "dtpInvDate", QStringLiteral("MM/dd/yyyy"));
  field("Date", ui_.dtpInvDate);
  ui_.txtAmount = forms::NewControl<QLineEdit>(w, "txtAmount");
  // The user cannot type here. The box shows 0.00 for a new header and the stored amount for an
  // edited one, and Save_Routine reads the amount back from it.
  ui_.txtAmount->setEnabled(false);
  ui_.txtAmount->setAlignment(Qt::AlignRight);
  field("Amount", ui_.txtAmount);
  ui_.txtVendorID = forms::NewControl<QLineEdit>(w, "txtVendorID");
  ui_.cmdVendID = forms::NewButton(w, "cmdVendID", QStringLiteral("..."));
  field("Vendor ID", ui_.txtVendorID, ui_.cmdVendID);
  ui_.txtPayee = forms::NewControl<QLineEdit>(w, "txtPayee");
  ui_.txtPayee->setEnabled(false);
  field("Payee", ui_.txtPayee);
  ui_.txtDescription = forms::NewControl<QPlainTextEdit>(w, "txtDescription");
  // Without this, Tab would put a tab character into the text instead of moving to the next box.
  ui_.txtDescription->setTabChangesFocus(true);
  ui_.txtDescription->setFixedHeight(54);
  field("Particulars", ui_.txtDescription);
  ui_.cboType = forms::NewControl<QComboBox>(w, "cboType");
  field("Payable Type", ui_.cboType);
  ui_.cboTerms = forms::NewControl<QComboBox>(w, "cboTerms");
  field("Terms", ui_.cboTerms);
  ui_.dtpDueDate = forms::NewDatePicker(w, "dtpDueDate", QStringLiteral("MM/dd/yyyy"));
  field("Due Date", ui_.dtpDueDate);
  ui_.txtAPAcct = forms::NewControl<QLineEdit>(w, "txtAPAcct");
  ui_.cmdAPAcct = forms::NewButton(w, "cmdAPAcct", QStringLiteral("..."));
  field("Voucher Payable", ui_.txtAPAcct, ui_.cmdAPAcct);
  ui_.txtAPAcctDesc = forms::NewControl<QLineEdit>(w, "txtAPAcctDesc");
  forms::LockTextBox(ui_.txtAPAcctDesc, true);
  // Keeps the account title out of the tab order; it is filled from the account lookups.
  ui_.txtAPAcctDesc->setFocusPolicy(Qt::NoFocus);
  field("", ui_.txtAPAcctDesc);

  auto* buttons = new QHBoxLayout;
  ui_.cmdOption0 = forms::NewButton(w, "cmdOption0", QStringLiteral("&Save"));
  ui_.cmdOption1 = forms::NewButton(w, "cmdOption1", QStringLiteral("&Ignore"));
  ui_.cmdOption2 = forms::NewButton(w, "cmdOption2", QStringLiteral("&Close"));
  buttons->addStretch();
  for (QPushButton* b : {ui_.cmdOption0, ui_.cmdOption1, ui_.cmdOption2}) buttons->addWidget(b);
  outer->addLayout(buttons);

  // The list type is spelled out because the boxes are of different classes, from which no common
  // pointer type can be deduced.
  for (QWidget* f : std::initializer_list<QWidget*>{ui_.txtVoucher, ui_.txtVendorID, ui_.txtDescription, ui_.txtAPAcct,
                                                    ui_.cboTerms, ui_.cboType})
    forms::EnterMovesOn(f);
  otherCodeField(ui_.txtVoucher);
  otherCodeField(ui_.txtVendorID);
  otherCodeField(ui_.txtAPAcct);
  ui::openFormOnF10(ui_.txtVendorID, QStringLiteral("frmBuildVendors"), name());

  ui_.validation = new forms::FocusValidation(w, name());
  ui_.validation->onValidate(ui_.txtVoucher, [this](bool& c) { txtVoucher_Validate(c); });
  ui_.validation->onValidate(ui_.txtVendorID, [this](bool& c) { txtVendorID_Validate(c); });
  ui_.validation->onValidate(ui_.cboTerms, [this](bool&) { cboTerms_Validate(); });
  ui_.validation->onValidate(ui_.dtpInvDate, [this](bool& c) { dtpInvDate_Validate(c); });
  ui_.validation->onValidate(ui_.dtpDueDate, [this](bool& c) { dtpDueDate_Validate(c); });
  ui_.validation->onValidate(ui_.txtAPAcct, [this](bool& c) { txtAPAcct_Validate(c); });
  // Ignore and Close have to work while a box holds an entry that its check refuses; otherwise the
  // user would have to correct the entry before giving it up.
  ui_.validation->setCausesValidation(ui_.cmdOption1, false);
  ui_.validation->setCausesValidation(ui_.cmdOption2, false);

  on(ui_.cmdVendID, &QPushButton::clicked, QStringLiteral("cmdVendID_Click"), [this] { cmdVendID_Click(); });
  on(ui_.cmdAPAcct, &QPushButton::clicked, QStringLiteral("cmdAPAcct_Click"), [this] { cmdAPAcct_Click(); });
  on(ui_.cmdOption0, &QPushButton::clicked, QStringLiteral("cmdOption0_Click"), [this] { cmdOption0_Click(); });
  on(ui_.cmdOption1, &QPushButton::clicked, QStringLiteral("cmdOption1_Click"), [this] {
    Clear_Values();
    GetNextVoucher();
    ui_.txtVoucher->setFocus();
  });
  on(ui_.cmdOption2, &QPushButton::clicked, QStringLiteral("cmdOption2_Click"), [this] { Unload(); });
  // A choice made by the user moves the due date at once. Terms set by takeVendor do not emit
  // activated, so for them the due date follows when the terms box is left, through the validation
  // registered above.
  on(ui_.cboTerms, &QComboBox::activated, QStringLiteral("cboTerms_Click"), [this] { cboTerms_Validate(); });
  on(accounts, &QAction::triggered, QStringLiteral("mnuAccount_Click"),
     [w] { app::openForm(QStringLiteral("frmBuildAcct"), w); });
  on(vendors, &QAction::triggered, QStringLiteral("mnuVendors_Click"),
     [w] { app::openForm(QStringLiteral("frmBuildVendors"), w); });
}

void frmAPVNum::Form_Load() {
  {
    OtherQuiet q(quiet_);
    ui_.dtpInvDate->setDate(kHeaderStart);
    // Each list is loaded together with its box, and the box's index is later used directly as the
    // list's index. Sorting or filtering one without the other would save the wrong terms or type.
    otherLoadTerms(ui_.cboTerms, TermsList);
    otherLoadTypes(ui_.cboType, TypeList);
  }
  // Runs after the boxes are filled, because it selects their entry 0, and before the account,
  // which it does not touch.
  Clear_Values();
  InitAPAcct(app::APAcct);
  ui_.cmdOption0->setEnabled(true);
}

// This method is public and can be called while there are no controls, hence the test.
void frmAPVNum::GetNextVoucher() {
  if (ui_.txtVoucher) ui_.txtVoucher->clear();
}

// Writes the code into the box first and clears it again when the lookup finds nothing, so no code
// is left standing without its title.
void frmAPVNum::InitAPAcct(const QString& acct) {
  ui_.txtAPAcct->setText(acct);
  masters::clsAccount account;
  account.Search(acct, QStringLiteral("ALL"));
  if (account.Found()) {
    ui_.txtAPAcctDesc->setText(account.AccountTitle());
  } else {
    ui_.txtAPAcct->clear();
    ui_.txtAPAcctDesc->clear();
  }
}

// Resets the form for the next voucher. EntryMode becomes empty, which is neither NEW nor EDIT, so
// the vendor and date steps fill in no defaults until a number has been looked up. The payable
// account is not reset and carries over to the next header.
void frmAPVNum::Clear_Values() {
  OtherQuiet q(quiet_);
  for (QLineEdit* e : {ui_.txtVoucher, ui_.txtVendorID, ui_.txtPayee}) e->clear();
  ui_.txtDescription->clear();
  ui_.txtAmount->setText(QStringLiteral("0.00"));
  EntryMode.clear();
  rowVersion_ = 0;
  ui_.lblTransType->clear();
  // Entry 0 stands for nothing chosen: cmdOption0_Click does not save while either box is on it.
  ui_.cboType->setCurrentIndex(0);
  ui_.cboTerms->setCurrentIndex(0);
  ui_.dtpInvDate->setDate(kHeaderStart);
  ui_.dtpDueDate->setDate(kHeaderStart);
}

// ---------------------------------------------------------------- the number

void frmAPVNum::txtVoucher_Validate(bool& cancel) {
  // Decides whether the number starts a new header, loads a stored one or is refused. An empty box
  // passes without a lookup; cmdOption0_Click stops it at the save.
  const QString typed = ui_.txtVoucher->text();
  if (typed.trimmed().isEmpty()) return;
  const QString number = otherVoucherNumber(typed);
  // Save_Routine takes the number from the box, so the box must hold the converted form that is
  // looked up here, not the text as typed.
  if (number != typed) ui_.txtVoucher->setText(number);
  // Every refusal below disables Save and sets cancel, which holds the user at the number until
  // another one is given.
  auto refuse = [&](const QString& text, int icon) {
    MsgBox(text, icon);
    ui_.cmdOption0->setEnabled(false);
    cancel = true;
  };
  // One query brings the header and, as IsUsed, the number of APDT lines under the same voucher. A
  // count above zero means the voucher is more than a bare header, and it is refused below.
  const auto rs = DBConnection().OpenRecordset(
      QStringLiteral("SELECT a.*, (SELECT COUNT(d.Code) FROM APDT d WHERE d.Voucher = a.Voucher) AS IsUsed "
                     "FROM AP a WHERE a.Voucher = ?"),
      db::Params{otherRTrim(number)});
  if (rs.Eof()) {
    EntryMode = QStringLiteral("NEW");
    ui_.lblTransType->setText(QStringLiteral("New Voucher"));
    rowVersion_ = 0;
    ui_.cmdOption0->setEnabled(true);
    return;
  }
  // The refusals come before the question about editing, so that question is asked only for a
  // header that is not cancelled, not posted and without lines.
  if (rs.Bool(QStringLiteral("Cancelled")))
    return refuse(QStringLiteral("Voucher number was cancelled! Please enter another."), forms::vbExclamation);
  if (rs.Bool(QStringLiteral("Posted")))
    return refuse(QStringLiteral("Voucher number was already posted! Please enter another."), forms::vbExclamation);
  if (rs.Int(QStringLiteral("IsUsed")) > 0)
    return refuse(QStringLiteral("Number is already used for a voucher dated %1.")
                      .arg(rs.Date(QStringLiteral("VoucherDate")).toString(QStringLiteral("MM/dd/yyyy"))),
                  forms::vbInformation);
  if (MsgBox(QStringLiteral("Voucher number already exists. Do you wish to edit?"), forms::vbYesNo + forms::vbQuestion,
             QStringLiteral("Warning!")) != forms::vbYes) {
    ui_.cmdOption0->setEnabled(false);
    cancel = true;
    return;
  }
  OtherQuiet q(quiet_);
  EntryMode = QStringLiteral("EDIT");
  ui_.lblTransType->setText(QStringLiteral("Edit Voucher"));
  // Must come from the same read as the values put into the boxes, since the two go to
  // saveVoucherHeader together.
  rowVersion_ = rs.Int(QStringLiteral("RowVersion"));
  // When the stored date is missing or invalid, the picker keeps the date it already shows.
  if (rs.Date(QStringLiteral("VoucherDate")).isValid()) ui_.dtpInvDate->setDate(rs.Date(QStringLiteral("VoucherDate")));
  ui_.txtVendorID->setText(rs.Text(QStringLiteral("VendorID")));
  ui_.txtPayee->setText(rs.Text(QStringLiteral("Payee")));
  ui_.txtAmount->setText(FormatAmount(rs.Money(QStringLiteral("Amount"))));
  ui_.txtDescription->setPlainText(rs.Text(QStringLiteral("Particular")));
  // Stored ids are turned into box positions here; Save_Routine turns the positions back into ids
  // through the same lists.
  ui_.cboTerms->setCurrentIndex(otherTermsIndex(TermsList, rs.Text(QStringLiteral("TermsID"))));
  ui_.cboType->setCurrentIndex(otherTypeIndex(TypeList, qint16(rs.Int(QStringLiteral("APType")))));
  if (rs.Date(QStringLiteral("DueDate")).isValid()) ui_.dtpDueDate->setDate(rs.Date(QStringLiteral("DueDate")));
  const QString acct = rs.Text(QStringLiteral("Acct")).trimmed();
  // A header stored without an account is shown with the default account instead.
  InitAPAcct(acct.isEmpty() ? app::APAcct : acct);
  ui_.cmdOption0->setEnabled(true);
}

// ---------------------------------------------------------------- payee, dates, account

bool frmAPVNum::takeVendor(const QString& code) {
  // Replaces the typed code with the vendor's own and fills in the payee. If the vendor is not
  // accepted, it returns false before anything on the form has changed, and txtVendorID_Validate
  // turns that into a cancel.
  masters::clsVendor vendor;
  if (!vendor.Validate(code, QString())) return false;
  ui_.txtVendorID->setText(vendor.VendorID());
  ui_.txtPayee->setText(vendor.Company());
  // The vendor's type and terms serve as defaults for a new header. On an edited one they would
  // replace the choice stored with it.
  if (EntryMode == QLatin1String("NEW")) {
    ui_.cboType->setCurrentIndex(otherTypeIndex(TypeList, vendor.APType()));
    ui_.cboTerms->setCurrentIndex(otherTermsIndex(TermsList, QString::number(vendor.APTerm())));
  }
  return true;
}

void frmAPVNum::txtVendorID_Validate(bool& cancel) {
  if (ui_.txtVendorID->text().trimmed().isEmpty()) return;
  if (!takeVendor(ui_.txtVendorID->text())) cancel = true;
}

void frmAPVNum::cmdVendID_Click() {
  masters::clsVendor vendor;
  if (!vendor.Validate(ui_.txtVendorID->text(), QString())) return;
  ui_.txtVendorID->setText(vendor.VendorID());
  ui_.txtPayee->setText(vendor.Company());
  // This button fills in only code and payee. With the focus back in the vendor box, leaving it
  // runs takeVendor, which also brings a new header its type and terms.
  ui_.txtVendorID->setFocus();
}

void frmAPVNum::cboTerms_Validate() {
  // An edited header keeps its stored due date, even when its terms are changed.
  if (EntryMode != QLatin1String("NEW")) return;
  const int index = std::max(0, ui_.cboTerms->currentIndex());
  // The due date is the voucher date plus the days of the terms: 07/01/2004 with NoDays 30 gives
  // 07/31/2004. A position outside the list yields an empty entry whose days read as 0, so the due
  // date then equals the voucher date.
  ui_.dtpDueDate->setDate(ui_.dtpInvDate->date().addDays(TermsList.value(index).NoDays.toInt()));
}

void frmAPVNum::dtpInvDate_Validate(bool& cancel) {
  // The answer 2 stands for a closed period, and a date in one is refused.
  if (ledger::clsPeriod().CheckPeriodDate(ui_.dtpInvDate->date(), 0) == 2) {
    MsgBox(ledger::clsPeriod::ClosedMessage(ui_.dtpInvDate->date(), 0), forms::vbInformation);
    cancel = true;
    return;
  }
  // The due date of a new header starts again at the new voucher date; choosing or leaving the
  // terms afterwards adds their days.
  if (EntryMode == QLatin1String("NEW")) ui_.dtpDueDate->setDate(ui_.dtpInvDate->date());
}

void frmAPVNum::dtpDueDate_Validate(bool& cancel) {
  // Equal dates pass, so a voucher may fall due on its own date.
  if (ui_.dtpDueDate->date() < ui_.dtpInvDate->date()) {
    MsgBox(QStringLiteral("Invalid date. The due date must not be earlier than the voucher date."),
           forms::vbExclamation);
    cancel = true;
  }
}

void frmAPVNum::cmdAPAcct_Click() {
  masters::clsAccount account;
  if (!account.Validate(QString(), QStringLiteral("ALL"))) return;
  // The type is checked before the boxes are written, so a refused choice leaves the former
  // account in place.
  if (account.AccountType() != QLatin1String("LI")) {
    MsgBox(kLiabilityOnly, forms::vbOKOnly);
    return;
  }
  ui_.txtAPAcct->setText(account.AccountCode());
  ui_.txtAPAcctDesc->setText(account.AccountTitle());
}

// A typed account is looked up and must be a liability account too.
void frmAPVNum::txtAPAcct_Validate(bool& cancel) {
  if (ui_.txtAPAcct->text().trimmed().isEmpty()) return;
  masters::clsAccount account;
  if (!account.Validate(ui_.txtAPAcct->text(), QStringLiteral("ALL"))) {
    cancel = true;
    return;
  }
  if (account.AccountType() != QLatin1String("LI")) {
    MsgBox(kLiabilityOnly, forms::vbOKOnly);
    cancel = true;
    return;
  }
  // The code from the lookup replaces the typed text, because Save_Routine takes the account from
  // this box.
  ui_.txtAPAcct->setText(account.AccountCode());
  ui_.txtAPAcctDesc->setText(account.AccountTitle());
}

// ---------------------------------------------------------------- saving

void frmAPVNum::cmdOption0_Click() {
  if (ui_.txtVoucher->text().trimmed().isEmpty()) {
    MsgBox(QStringLiteral("Please enter the voucher number."), forms::vbExclamation);
    ui_.txtVoucher->setFocus();
    return;
  }
  if (ui_.txtVendorID->text().trimmed().isEmpty()) {
    MsgBox(QStringLiteral("Please enter vendor code."), forms::vbExclamation);
    ui_.txtVendorID->setFocus();
    return;
  }
  // Both entry 0 and an empty selection (-1) count as not chosen.
  if (ui_.cboType->currentIndex() <= 0) {
    MsgBox(QStringLiteral("Select the appropriate Payable Type for this voucher."), forms::vbInformation);
    return;
  }
  if (ui_.cboTerms->currentIndex() <= 0) {
    MsgBox(QStringLiteral("Select the Terms for this voucher."), forms::vbInformation);
    return;
  }
  // Only a header loaded for editing is overwritten.
  if (EntryMode == QLatin1String("EDIT") &&
      MsgBox(QStringLiteral("APVoucher already exists! Do you wish to overwrite?"), forms::vbYesNo + forms::vbQuestion,
             QStringLiteral("Warning!")) != forms::vbYes)
    return;
  // After a refusal or an error the entry stays on the form, so the user can correct it and save
  // again.
  if (!Save_Routine()) return;
  Clear_Values();
  GetNextVoucher();
  ui_.txtVoucher->setFocus();
}

bool frmAPVNum::Save_Routine() {
  VoucherHeaderEntry e;
  e.voucher = ui_.txtVoucher->text();
  // An empty mode also counts as new. The save is told to replace a row only when
  // txtVoucher_Validate has loaded that row for editing.
  e.isNew = EntryMode != QLatin1String("EDIT");
  e.rowVersion = rowVersion_;
  e.voucherDate = ui_.dtpInvDate->date();
  e.vendorID = ui_.txtVendorID->text();
  e.payee = ui_.txtPayee->text();
  e.particular = ui_.txtDescription->toPlainText();
  e.amount = app::Value(ui_.txtAmount->text());
  e.terms = qint16(TermsList.value(ui_.cboTerms->currentIndex()).TermsID.toInt());
  e.dueDate = ui_.dtpDueDate->date();
  e.apType = TypeList.value(ui_.cboType->currentIndex()).Code;
  e.account = ui_.txtAPAcct->text().trimmed();
  e.userCode = app::UserCode;
  // The refusal is caught inside the handler, so RunHandler's result alone would not show it. This
  // flag carries it out, and the form is cleared only when neither an error nor a refusal
  // occurred.
  bool refused = false;
  const bool ran = forms::RunHandler(name(), QStringLiteral("Save_Routine"), [&] {
    forms::Hourglass busy;
    try {
      saveVoucherHeader(DBConnection(), e);
    } catch (const VoucherRefusal& r) {
      refused = true;
      MsgBox(r.text, r.notice ? forms::vbInformation : forms::vbExclamation);
    }
  });
  return ran && !refused;
}

}  // namespace orv::payables
