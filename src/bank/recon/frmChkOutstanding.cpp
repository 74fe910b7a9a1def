/*
 * Builds the window for manual checks and runs its entry cycle. As the focus leaves a box, its
 * text is checked and put in its standard form; the look-up of the check number also decides
 * through isNew_ whether the save adds a check or corrects one. Picking a bank sets bankCode_ and
 * glBank_, which the number look-up and the save both use, so the bank comes first. cmdSave_Click
 * gathers the boxes into one ManualCheck, and after a save only the check's boxes are emptied.
 */
#include "bank/recon/frmChkOutstanding.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "app/module1.h"
#include "bank/ManualChecks.h"
#include "bank/clsBank.h"
#include "database/Numbering.h"
#include "platform/db/Connection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/ErrorNumbers.h"

namespace orv::bank {
namespace {

// A typed amount: blanks, commas, a sign and a point; nothing else.
bool outstandingAmountOf(const QString& text, Currency& amount) {
  // Currency::parse reports bad text by throwing. It throws before the assignment, so on false the
  // caller's amount is unchanged.
  try {
    amount = Currency::parse(text);
    return true;
  } catch (const AppError&) {
    return false;
  }
}

}  // namespace

void frmChkOutstanding::buildControls(QWidget* w) {
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Outstanding Checks"));
  // The tab order is the order the controls are made in.
  auto* top = new QHBoxLayout(w);
  auto* left = new QVBoxLayout;
  auto* head = new QFormLayout;
  auto* bankRow = new QHBoxLayout;
  ui_.txtBank = forms::NewControl<QLineEdit>(w, "txtBank");
  ui_.txtBank->setReadOnly(true);
  ui_.cmdCashInBank = forms::NewButton(w, "cmdCashInBank", QStringLiteral("..."));
  // Tab passes over this button; a click still gives it the focus.
  ui_.cmdCashInBank->setFocusPolicy(Qt::ClickFocus);
  bankRow->addWidget(ui_.txtBank, 1);
  bankRow->addWidget(ui_.cmdCashInBank);
  head->addRow(QStringLiteral("Bank Acct"), bankRow);
  ui_.txtCheckNo = forms::NewControl<QLineEdit>(w, "txtCheckNo");
  head->addRow(QStringLiteral("Check No."), ui_.txtCheckNo);
  left->addLayout(head);
  auto* info = new QGroupBox(QStringLiteral("Check Information"), w);
  auto* fields = new QFormLayout(info);
  ui_.txtPayee = forms::NewControl<QLineEdit>(info, "txtPayee");
  ui_.txtDate = forms::NewControl<QLineEdit>(info, "txtDate");
  ui_.txtAmount = forms::NewControl<QLineEdit>(info, "txtAmount");
  fields->addRow(QStringLiteral("Payee"), ui_.txtPayee);
  fields->addRow(QStringLiteral("Chk Date"), ui_.txtDate);
  fields->addRow(QStringLiteral("Amount"), ui_.txtAmount);
  left->addWidget(info);
  top->addLayout(left, 1);
  auto* buttons = new QVBoxLayout;
  ui_.cmdSave = forms::NewButton(w, "cmdOption0", QStringLiteral("&Save"));
  ui_.cmdClose = forms::NewButton(w, "cmdOption1", QStringLiteral("&Close"));
  // In a dialog, Enter would press an auto-default button, while in these boxes Enter moves to the
  // next one.
  for (QPushButton* b : {ui_.cmdCashInBank, ui_.cmdSave, ui_.cmdClose}) b->setAutoDefault(false);
  buttons->addWidget(ui_.cmdSave);
  buttons->addWidget(ui_.cmdClose);
  buttons->addStretch();
  top->addLayout(buttons);

  for (QLineEdit* b : {ui_.txtBank, ui_.txtCheckNo, ui_.txtPayee, ui_.txtDate, ui_.txtAmount}) forms::EnterMovesOn(b);
  // The payee is kept in capitals as it is typed.
  QObject::connect(ui_.txtPayee, &QLineEdit::textEdited, ui_.txtPayee, [b = ui_.txtPayee](const QString& t) {
    // setText moves the cursor to the end, so the position is put back for typing in the middle of
    // a name. It does not emit textEdited, so this handler does not call itself.
    const int pos = b->cursorPosition();
    b->setText(t.toUpper());
    b->setCursorPosition(pos);
  });
  ui_.validation = new forms::FocusValidation(w, name());
  ui_.validation->onValidate(ui_.txtBank, [this](bool& cancel) { txtBank_Validate(cancel); });
  ui_.validation->onValidate(ui_.txtCheckNo, [this](bool& cancel) { txtCheckNo_Validate(cancel); });
  ui_.validation->onValidate(ui_.txtAmount, [this](bool& cancel) { txtAmount_Validate(cancel); });
  ui_.validation->onValidate(ui_.txtDate, [this](bool& cancel) { txtDate_Validate(cancel); });
  // Neither button sets off the check of the box being left. Otherwise a wrong value could hold
  // the user in its box and keep the window from closing or the bank look-up from opening.
  ui_.validation->setCausesValidation(ui_.cmdClose, false);
  ui_.validation->setCausesValidation(ui_.cmdCashInBank, false);
  on(ui_.cmdCashInBank, &QPushButton::clicked, QStringLiteral("cmdCashInBank_Click"), [this] { cmdCashInBank_Click(); });
  on(ui_.cmdSave, &QPushButton::clicked, QStringLiteral("cmdOption_Click"), [this] { cmdSave_Click(); });
  on(ui_.cmdClose, &QPushButton::clicked, QStringLiteral("cmdOption_Click"), [this] { Unload(); });
  auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), w);
  // Escape goes through the button's click, so it runs the same handler as Close.
  QObject::connect(esc, &QShortcut::activated, ui_.cmdClose, &QPushButton::click);
}

void frmChkOutstanding::Form_Load() {
  // TransType is read here, so it must be set before the window loads. With another value no bank
  // can be picked and bankCode_ stays 0.
  const bool manual = TransType == QStringLiteral("MANUAL");
  ui_.txtBank->setEnabled(manual);
  ui_.cmdCashInBank->setEnabled(manual);
  ui_.txtBank->clear();
  bankCode_ = 0;
  glBank_.clear();
  bankPicked_ = false;
  clearCheck();
  ui_.txtBank->setFocus();
}

// The bank is left as it is. A blank check counts as new until txtCheckNo_Validate finds its
// number among the manual checks.
void frmChkOutstanding::clearCheck() {
  for (QLineEdit* b : {ui_.txtCheckNo, ui_.txtPayee, ui_.txtDate, ui_.txtAmount}) b->clear();
  isNew_ = true;
}

void frmChkOutstanding::cmdCashInBank_Click() {
  clsBank look;
  // When the look-up ends without a choice, the bank picked before stays, with its code and GL
  // account.
  if (!look.Validate(QString())) {
    ui_.txtBank->setFocus();
    return;
  }
  ui_.txtBank->setText(look.Description());
  glBank_ = look.AccountCode();
  bankCode_ = int(look.BankID());
  bankPicked_ = true;
  isNew_ = true;  // a number accepted for another bank is looked up again at save
}

void frmChkOutstanding::txtBank_Validate(bool& cancel) {
  // The box is read-only, so text in it comes from a pick and needs no check. Only an empty box
  // opens the look-up, and the focus is held there when no bank has been picked since the window
  // loaded.
  if (!ui_.txtBank->text().isEmpty()) return;
  cmdCashInBank_Click();
  if (!bankPicked_) cancel = true;
}

void frmChkOutstanding::txtCheckNo_Validate(bool& cancel) {
  QString number = ui_.txtCheckNo->text();
  // A number made of digits only is put in CheckNoFormat first, so that the look-up, the box and
  // later the save use the same text. Another number is used as typed.
  if (database::isAllDigits(number)) {
    number = database::formatNumber(number.toLongLong(), app::CheckNoFormat);
    ui_.txtCheckNo->setText(number);
  }
  if (number.isEmpty()) return;
  const ManualCheckLookup found = findManualCheck(db::DBConnection(), bankCode_, number);
  switch (found.kind) {
    case ManualCheckLookup::None:
      isNew_ = true;
      return;
    case ManualCheckLookup::Cancelled:
      forms::MsgBox(kManualCheckCancelled, forms::vbExclamation);
      // Cancelling keeps the focus in the number box, so a refused number cannot be filled in
      // further.
      cancel = true;
      return;
    case ManualCheckLookup::Issued:
      forms::MsgBox(kManualCheckExists, forms::vbInformation);
      cancel = true;
      return;
    case ManualCheckLookup::Manual:
      // From here the save corrects the stored check instead of adding one.
      isNew_ = false;
      ui_.txtPayee->setText(found.payee);
      // An amount stored as Null shows as an empty box, not as 0.00.
      ui_.txtAmount->setText(found.amount.isNull() ? QString() : found.amount.value<Currency>().format(QStringLiteral("#,##0.00")));
      if (found.date.isValid()) ui_.txtDate->setText(dates::shownDate(found.date));
      return;
  }
}

void frmChkOutstanding::txtAmount_Validate(bool& cancel) {
  const QString text = ui_.txtAmount->text();
  if (text.trimmed().isEmpty()) return;
  Currency amount;
  if (!outstandingAmountOf(text, amount)) {
    forms::MsgBox(QStringLiteral("Invalid Amount."), forms::vbExclamation);
    cancel = true;
    return;
  }
  // Typed 1234.5 becomes 1,234.50; the commas are accepted when the box is checked again.
  ui_.txtAmount->setText(amount.format(QStringLiteral("#,##0.00")));
}

void frmChkOutstanding::txtDate_Validate(bool& cancel) {
  const QString text = ui_.txtDate->text().trimmed();
  // An empty date passes, and a valid one stays as typed, since cmdSave_Click parses the text
  // again.
  if (text.isEmpty() || dates::parseDate(text).isValid()) return;
  forms::MsgBox(QStringLiteral("Invalid Date!"));
  cancel = true;
}

void frmChkOutstanding::cmdSave_Click() {
  ManualCheck check;
  check.bankID = bankCode_;
  check.glBank = glBank_;
  check.checkNo = ui_.txtCheckNo->text();
  check.payee = ui_.txtPayee->text().trimmed();
  check.amount = app::Value(ui_.txtAmount->text());
  check.date = dates::parseDate(ui_.txtDate->text().trimmed());
  check.encoder = app::UserCode;
  QStringList told;
  try {
    told = saveManualCheck(db::DBConnection(), check, isNew_);
  } catch (const AppError& e) {
    // Only errors with kRethrowNumber are refusals meant for the user; others go on to the caller.
    // After a refusal the boxes keep their values for correction.
    if (e.number() != kRethrowNumber) throw;
    forms::MsgBox(e.description(), e.description() == kManualCheckExists ? forms::vbInformation : forms::vbExclamation);
    return;
  }
  // The save went through; these are remarks it returned, shown together, one on each line.
  if (!told.isEmpty()) forms::MsgBox(told.join(u'\n'), forms::vbExclamation);
  clearCheck();
  ui_.txtCheckNo->setFocus();
}

}  // namespace orv::bank
