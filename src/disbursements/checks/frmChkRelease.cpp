/*
 * Takes a check from look-up to release: a bank is picked, a number is entered, and leaving the
 * number box runs the query whose result LoadCV tests and shows. The steps share bankID_, which
 * narrows the query, and checkID_, which stays 0 until LoadCV accepts a check and without which
 * Save does nothing. LoadCV also keeps the release data as displayed in shown_, and a direct
 * release passes it on beside the edited values. After a save, a refusal or Ignore, Clear_Form
 * drops the check but keeps the bank, ready for the next number.
 */
#include "disbursements/checks/frmChkRelease.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "app/clsParameters.h"
#include "app/module1.h"
#include "bank/clsBank.h"
#include "database/Numbering.h"
#include "disbursements/checks/CheckFormParts.h"
#include "disbursements/checks/CheckRelease.h"
#include "disbursements/checks/clsSearchCheck.h"
#include "disbursements/checks/data/Checks.h"
#include "platform/db/Connection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fit.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/ErrorNumbers.h"

namespace orv::disbursements {
namespace {

QString chkReleaseShortDate(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }

}  // namespace

void frmChkRelease::buildControls(QWidget* w) {
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Check Release to Cashier"));
  auto* top = new QVBoxLayout(w);
  ui_.lblCaption = forms::NewControl<QLabel>(w, "lblCaption");
  top->addWidget(ui_.lblCaption);
  auto* head = new QFormLayout;
  auto* bankRow = new QHBoxLayout;
  ui_.txtBank = forms::NewControl<QLineEdit>(w, "txtBank");
  ui_.cmdCashInBank = forms::NewButton(w, "cmdCashInBank", QStringLiteral("..."));
  ui_.cmdCashInBank->setAutoDefault(false);
  bankRow->addWidget(ui_.txtBank, 1);
  bankRow->addWidget(ui_.cmdCashInBank);
  head->addRow(QStringLiteral("Bank Acct :"), bankRow);
  ui_.txtCheckNum = forms::NewControl<QLineEdit>(w, "txtCheckNum");
  head->addRow(QStringLiteral("Check No.  :"), ui_.txtCheckNum);
  top->addLayout(head);

  // The helper receives the addresses of the ui_ pointers and sets them, since nothing else here
  // creates these five boxes. Names and labels pair up by position, so both lists must keep the
  // same order.
  top->addWidget(addCheckInformation(w,
                                     {{&ui_.txtAPVNo, "txtAPVNo"},
                                      {&ui_.txtPayee, "txtPayee"},
                                      {&ui_.txtCheckDate, "txtCheckDate"},
                                      {&ui_.txtAmount, "txtAmount"},
                                      {&ui_.txtDatePrepared, "txtDatePrepared"}},
                                     {"APV No", "Payee", "Chk Date", "Amount", "Date Prepared"}));

  ui_.fraRelease = forms::NewControl<QGroupBox>(w, "fraRelease");
  ui_.fraRelease->setTitle(QStringLiteral("Release Information"));
  auto* rel = new QFormLayout(ui_.fraRelease);
  ui_.txtORNo = forms::NewControl<QLineEdit>(ui_.fraRelease, "txtORNo");
  rel->addRow(QStringLiteral("Reference No."), ui_.txtORNo);
  auto* dateRow = new QHBoxLayout;
  ui_.chkORDate = forms::NewControl<QCheckBox>(ui_.fraRelease, "chkORDate");
  ui_.dtpORDate = forms::NewDatePicker(ui_.fraRelease, "dtpORDate", QStringLiteral("MM/dd/yyyy"));
  dateRow->addWidget(ui_.chkORDate);
  dateRow->addWidget(ui_.dtpORDate, 1);
  rel->addRow(QStringLiteral("Release Date"), dateRow);
  ui_.txtReceivedby = forms::NewControl<QLineEdit>(ui_.fraRelease, "txtReceivedby");
  rel->addRow(QStringLiteral("Received by"), ui_.txtReceivedby);
  top->addWidget(ui_.fraRelease);
  // The signal comes only when the tick changes, so Clear_Form and LoadCV also set the picker's
  // enabled state themselves.
  QObject::connect(ui_.chkORDate, &QCheckBox::toggled, ui_.dtpORDate, &QWidget::setEnabled);
  // textEdited comes from the user's typing and not from setText, so the handler does not call
  // itself. setText moves the cursor to the end; without putting it back, a letter inserted in
  // mid-name would lose its place.
  QObject::connect(ui_.txtReceivedby, &QLineEdit::textEdited, ui_.txtReceivedby, [b = ui_.txtReceivedby](const QString& t) {
    const int pos = b->cursorPosition();
    b->setText(t.toUpper());
    b->setCursorPosition(pos);
  });

  auto* buttons = new QHBoxLayout;
  ui_.cmdClose = forms::NewButton(w, "cmdClose", QStringLiteral("&Close"));
  ui_.cmdIgnore = forms::NewButton(w, "cmdIgnore", QStringLiteral("&Ignore"));
  ui_.cmdSave = forms::NewButton(w, "cmdSave", QStringLiteral("&Save"));
  buttons->addStretch();
  for (QPushButton* b : {ui_.cmdClose, ui_.cmdIgnore, ui_.cmdSave}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  top->addLayout(buttons);

  forms::EnterMovesOn(ui_.txtBank);
  forms::EnterMovesOn(ui_.txtCheckNum);
  // The proposed number is selected whenever the box is entered, so that a
  // number typed replaces it.
  forms::WholeTextOnEntry(ui_.txtCheckNum);
  forms::EnterMovesOn(ui_.txtORNo);
  forms::EnterMovesOn(ui_.txtReceivedby);
  ui_.validation = new forms::FocusValidation(w, name());
  ui_.validation->onValidate(ui_.txtBank, [this](bool& cancel) { txtBank_Validate(cancel); });
  ui_.validation->onValidate(ui_.txtCheckNum, [this](bool& cancel) { txtCheckNum_Validate(cancel); });
  // These three must work while a box is refused: a validation that sets cancel holds the focus,
  // and the user could otherwise not close, clear or pick a bank.
  ui_.validation->setCausesValidation(ui_.cmdClose, false);
  ui_.validation->setCausesValidation(ui_.cmdIgnore, false);
  ui_.validation->setCausesValidation(ui_.cmdCashInBank, false);
  on(ui_.cmdCashInBank, &QPushButton::clicked, QStringLiteral("cmdCashInBank_Click"), [this] { cmdCashInBank_Click(); });
  on(ui_.cmdSave, &QPushButton::clicked, QStringLiteral("cmdSave_Click"), [this] { cmdSave_Click(); });
  on(ui_.cmdIgnore, &QPushButton::clicked, QStringLiteral("cmdIgnore_Click"), [this] {
    Clear_Form();
    ui_.txtCheckNum->setFocus();
  });
  on(ui_.cmdClose, &QPushButton::clicked, QStringLiteral("cmdClose_Click"), [this] { Unload(); });
  auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), w);
  QObject::connect(esc, &QShortcut::activated, ui_.cmdClose, &QPushButton::click);
  forms::FitForNames({ui_.txtBank});
}

// Starts with no bank and no check, then lets the release setting decide the caption and the
// release frame. Without direct release the frame is disabled, so its boxes are shown but cannot
// be edited.
void frmChkRelease::Form_Load() {
  ui_.txtBank->setReadOnly(true);
  ui_.txtBank->clear();
  bankID_ = 0;
  bankChosen_ = false;
  cvNo_.clear();
  Clear_Form();
  app::Parameters().LoadParameters();
  const bool direct = app::Parameters().IsDirectCheckRelease();
  const QString caption = direct ? QStringLiteral("Check Release") : QStringLiteral("Check Release to Cashier");
  ui_.lblCaption->setText(caption);
  window()->setWindowTitle(caption);
  ui_.fraRelease->setEnabled(direct);
  ui_.txtBank->setFocus();
}

// Forgets the check and keeps the bank, so the next number is looked up in the same account.
// shown_ and cvNo_ may keep old values because LoadCV replaces both before it sets checkID_ again.
void frmChkRelease::Clear_Form() {
  for (QLineEdit* b : {ui_.txtCheckNum, ui_.txtORNo, ui_.txtPayee, ui_.txtAmount, ui_.txtAPVNo, ui_.txtReceivedby,
                       ui_.txtCheckDate, ui_.txtDatePrepared})
    b->clear();
  ui_.dtpORDate->setDate(runtime::today());
  ui_.chkORDate->setChecked(false);
  ui_.dtpORDate->setEnabled(false);
  checkID_ = 0;
}

void frmChkRelease::cmdCashInBank_Click() {
  bank::clsBank look;
  if (!look.Validate(QString())) {
    ui_.txtBank->setFocus();
    return;
  }
  ui_.txtBank->setText(look.Description());
  bankID_ = int(look.BankID());
  bankChosen_ = true;
  // Comes before the number is proposed, because it empties the number box too.
  Clear_Form();
  // Proposes the number before CheckNum(), but not below zero: 1501 gives 1500, while 0 gives 0
  // and not -1.
  const qint64 proposed = std::max<qint64>(0, qint64(look.CheckNum()) - 1);
  ui_.txtCheckNum->setText(database::formatNumber(proposed, app::CheckNoFormat));
  ui_.txtCheckNum->setFocus();
}

// The box is read-only, so an empty one means that no bank was picked. The look-up then opens at
// once, and the focus is held only if it too ends without a bank.
void frmChkRelease::txtBank_Validate(bool& cancel) {
  if (!ui_.txtBank->text().trimmed().isEmpty()) return;
  cmdCashInBank_Click();
  if (!bankChosen_) cancel = true;
}

// Turns the typed number into a CheckID. One match is taken as it is, none is reported and holds
// the focus, and several open a look-up in which the user picks one. A blank box passes without a
// search, so the user can leave it.
void frmChkRelease::txtCheckNum_Validate(bool& cancel) {
  const QString typed = ui_.txtCheckNum->text();
  if (typed.trimmed().isEmpty()) return;
  db::Connection& c = db::DBConnection();
  const db::Recordset rs = c.OpenRecordset(
      QStringLiteral("SELECT CheckID, CVNo FROM CHECKS WHERE CheckNo = ? AND BankID = ? ORDER BY CheckID"),
      db::Params{typed, bankID_});
  qint64 found = 0;
  if (rs.RecordCount() == 1) {
    found = rs.Int(0);
  } else if (rs.RecordCount() == 0) {
    forms::MsgBox(QStringLiteral("Check is not found on file."), forms::vbInformation);
    cancel = true;
    return;
  } else {
    // The look-up gets the number alone, without the bank; LoadCV then takes the bank from the
    // check picked.
    clsSearchCheck look;
    if (!look.Validate(typed)) {
      cancel = true;
      return;
    }
    found = look.CheckID;
  }
  if (!LoadCV(found)) cancel = true;
}

// Shows the check; false when it may not be released (it stays unfound).
bool frmChkRelease::LoadCV(qint64 checkID) {
  db::Connection& c = db::DBConnection();
  const db::Recordset rs = c.OpenRecordset(
      QStringLiteral("SELECT Cancelled, Payee, Amount, CHKDATE, BankID, Date_Prepared, ORNo, ORDate, Receivedby, "
                     "CVNo, CheckNo, Date_Adjusted, Batch FROM ChecksAll WHERE CheckID = ?"),
      db::Params{checkID});
  // This and the two refusals below set checkID_ to 0, so Save cannot act on a check shown
  // earlier.
  if (rs.Eof()) {
    checkID_ = 0;
    return false;
  }
  if (rs.Int(QStringLiteral("Cancelled")) != 0) {
    forms::MsgBox(QStringLiteral("Check number was already cancelled! Please enter another."), forms::vbExclamation);
    checkID_ = 0;
    return false;
  }
  // Either sign is enough: a check with no adjustment date but with a batch is refused as well. A
  // batch of blanks counts as none.
  if (!rs.IsNull(QStringLiteral("Date_Adjusted")) || !rs.Text(QStringLiteral("Batch")).trimmed().isEmpty()) {
    forms::MsgBox(QStringLiteral("Check %1 was already adjusted by %2.")
                      .arg(rs.Text(QStringLiteral("CheckNo")).trimmed(),
                           database::adjustingDocument(c, database::lockCheck(c, checkID))),
                  forms::vbExclamation);
    checkID_ = 0;
    return false;
  }
  cvNo_ = rs.Text(QStringLiteral("CVNo"));
  ui_.txtPayee->setText(rs.Text(QStringLiteral("Payee")));
  ui_.txtAmount->setText(rs.Money(QStringLiteral("Amount")).format(QStringLiteral("#,##0.00")));
  if (!rs.IsNull(QStringLiteral("CHKDATE"))) ui_.txtCheckDate->setText(chkReleaseShortDate(rs.Date(QStringLiteral("CHKDATE"))));
  if (!rs.IsNull(QStringLiteral("Date_Prepared")))
    ui_.txtDatePrepared->setText(chkReleaseShortDate(rs.Date(QStringLiteral("Date_Prepared"))));
  bankID_ = int(rs.Int(QStringLiteral("BankID")));
  ui_.txtORNo->setText(rs.Text(QStringLiteral("ORNo")));
  ui_.txtReceivedby->setText(rs.Text(QStringLiteral("Receivedby")));
  const QDate orDate = rs.Date(QStringLiteral("ORDate"));
  // The tick stands for a stored date: without a valid one the box is unticked, the picker
  // disabled and its date left as it was.
  ui_.chkORDate->setChecked(orDate.isValid());
  if (orDate.isValid()) ui_.dtpORDate->setDate(orDate);
  ui_.dtpORDate->setEnabled(orDate.isValid());
  // Taken right after loading, before the user can edit the boxes, so that releaseCheck gets the
  // earlier values together with the new ones.
  shown_ = {ui_.txtORNo->text(), orDate, ui_.txtReceivedby->text()};
  const db::Recordset bank =
      c.OpenRecordset(QStringLiteral("SELECT Description FROM BANK WHERE BankID = ?"), db::Params{bankID_});
  if (!bank.Eof()) ui_.txtBank->setText(bank.Text(0));
  ui_.txtAPVNo->setText(checkVoucherPays(c, cvNo_, QStringLiteral(", ")));
  // Set last, once the boxes and shown_ belong to this check, because a nonzero ID is what lets
  // Save proceed.
  checkID_ = checkID;
  return true;
}

void frmChkRelease::cmdSave_Click() {
  app::Parameters().LoadParameters();
  // Save acts only on the check the look-up found.
  if (checkID_ == 0) {
    ui_.txtCheckNum->setFocus();
    return;
  }
  db::Connection& c = db::DBConnection();
  const QString number = ui_.txtCheckNum->text().trimmed();
  try {
    if (app::Parameters().IsDirectCheckRelease()) {
      CheckReceipt receipt;
      receipt.orNo = ui_.txtORNo->text();
      receipt.receivedBy = ui_.txtReceivedby->text();
      // Without the tick orDate keeps its default, so the date standing in the disabled picker is
      // not taken for a release date.
      if (ui_.chkORDate->isChecked()) receipt.orDate = ui_.dtpORDate->date();
      releaseCheck(c, checkID_, receipt, shown_);
      forms::MsgBox(QStringLiteral("Release of check %1 saved.").arg(number), forms::vbInformation);
    } else if (forms::MsgBox(QStringLiteral("Confirm to transfer the handling of checks to the Cashier"),
                             forms::vbYesNo + forms::vbExclamation,
                             QStringLiteral("Check Register Log Book")) == forms::vbYes) {
      handOverCheck(c, checkID_);
      forms::MsgBox(QStringLiteral("Check %1 handed over to the cashier.").arg(number), forms::vbInformation);
    }
  } catch (const AppError& e) {
    // A refusal is told to the user and the form goes on; other errors are thrown again for the
    // caller.
    if (!isRefusalNumber(e.number())) throw;
    forms::MsgBox(e.description(), forms::vbExclamation);
  }
  // Reached after a refusal and after the answer No as well, so another try starts with looking
  // the check up again.
  Clear_Form();
  ui_.txtCheckNum->setFocus();
}

}  // namespace orv::disbursements
