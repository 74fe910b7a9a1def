/*
 * Looks up one bank check by its typed number and sets or removes its clearing date. Leaving the
 * number box runs txtCheckNo_Validate, which fills the read-only boxes, stores the check in
 * checkId_ and shown_, locks the number and enables one of the two action buttons. Both buttons
 * end in Act, which calls clearCheck and then empties the form through ClearForm for the next
 * number. ClearingDate, BankID and AcctCode must be set before the form loads, because Form_Load
 * and the look-up read them.
 */
#include "bank/recon/frmCheckClear.h"

#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "bank/CheckClearing.h"
#include "platform/db/Connection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fit.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"
#include "platform/forms/modLayout.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/ErrorNumbers.h"

namespace orv::bank {
namespace {

// A null or invalid date becomes an empty text. txtCheckNo_Validate relies on this when it takes
// an empty release date box to mean that the check was not released.
QString checkClearShortDate(const QVariant& v) {
  return v.isNull() || !v.isValid() ? QString() : dates::shownDate(v.toDate());
}

}  // namespace

void frmCheckClear::buildControls(QWidget* w) {
  // The form can be built again for a new window, so pointers to earlier controls are dropped
  // first.
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Clear Check"));
  auto* top = new QVBoxLayout(w);
  auto* head = new QFormLayout;
  ui_.txtCheckNo = forms::NewControl<QLineEdit>(w, "txtCheckNo");
  ui_.txtAccount1 = forms::NewControl<QLineEdit>(w, "txtAccount1");
  ui_.lblDate = forms::NewControl<QLabel>(w, "lblDate");
  head->addRow(QStringLiteral("Check No."), ui_.txtCheckNo);
  head->addRow(QStringLiteral("Account"), ui_.txtAccount1);
  head->addRow(ui_.lblDate);
  top->addLayout(head);
  auto* body = new QHBoxLayout;
  auto* frame = new QGroupBox(QStringLiteral("Check Information"), w);
  auto* info = new QFormLayout(frame);
  // The pointer is taken by reference, so each call sets the matching member of ui_ as well as
  // adding the row.
  const auto box = [&](QLineEdit*& b, const char* name, const char* label) {
    b = forms::NewControl<QLineEdit>(frame, name);
    info->addRow(QString::fromLatin1(label), b);
  };
  box(ui_.txtCVNo1, "txtCVNo1", "CV No.");
  box(ui_.txtAPVNo, "txtAPVNo", "APV No");
  box(ui_.txtPayee, "txtPayee", "Payee");
  box(ui_.txtDate, "txtDate", "Chk Date");
  box(ui_.txtAmount, "txtAmount", "Amount");
  box(ui_.txtORDate, "txtORDate", "Release Date");
  box(ui_.txtORNo, "txtORNo", "Reference No.");
  box(ui_.txtReceivedby, "txtReceivedby", "Received by");
  box(ui_.txtCleared, "txtCleared", "Date Cleared");
  body->addWidget(frame, 1);
  auto* buttons = new QVBoxLayout;
  ui_.cmdClear = forms::NewButton(w, "cmdClear", QStringLiteral("[F1] C&lear Check"));
  ui_.cmdCancel = forms::NewButton(w, "cmdCancel", QStringLiteral("[F2] C&ancel Clear"));
  ui_.cmdIgnore = forms::NewButton(w, "cmdIgnore", QStringLiteral("[F3] &Ignore"));
  ui_.cmdClose = forms::NewButton(w, "cmdClose", QStringLiteral("[F12] &Close"));
  for (QPushButton* b : {ui_.cmdClear, ui_.cmdCancel, ui_.cmdIgnore, ui_.cmdClose}) {
    // In a dialog, Enter would press an auto-default button. Here Enter has to move on from the
    // check number and start the look-up instead.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  buttons->addStretch();
  body->addLayout(buttons);
  top->addLayout(body);

  forms::EnterMovesOn(ui_.txtCheckNo);
  ui_.validation = new forms::FocusValidation(w, name());
  ui_.validation->onValidate(ui_.txtCheckNo, [this](bool& cancel) { txtCheckNo_Validate(cancel); });
  // Ignore and Close skip the check number's validation. Otherwise a number that is refused would
  // hold the focus and the user could neither start over nor leave.
  ui_.validation->setCausesValidation(ui_.cmdIgnore, false);
  ui_.validation->setCausesValidation(ui_.cmdClose, false);
  on(ui_.cmdClear, &QPushButton::clicked, QStringLiteral("cmdClear_Click"), [this] { cmdClear_Click(); });
  on(ui_.cmdCancel, &QPushButton::clicked, QStringLiteral("cmdCancel_Click"), [this] { cmdCancel_Click(); });
  on(ui_.cmdIgnore, &QPushButton::clicked, QStringLiteral("cmdIgnore_Click"), [this] { ClearForm(); });
  on(ui_.cmdClose, &QPushButton::clicked, QStringLiteral("cmdClose_Click"), [this] { Unload(); });
  // The File menu carries the function keys; each acts only while its
  // button is enabled, without running the look-up first (the focus stays).
  auto* bar = forms::NewControl<QMenuBar>(w, "mnuBar");
  QMenu* file = bar->addMenu(QStringLiteral("File"));
  file->setObjectName(QStringLiteral("mnuFile"));
  struct FileEntry {
    const char* name;
    const char* caption;
    Qt::Key key;
    QPushButton* button;
  };
  const FileEntry entries[] = {{"mnuF1", "Clear", Qt::Key_F1, ui_.cmdClear},
                               {"mnuF2", "Cancel", Qt::Key_F2, ui_.cmdCancel},
                               {"mnuF3", "Ignore", Qt::Key_F3, ui_.cmdIgnore},
                               {"mnuF12", "Close", Qt::Key_F12, ui_.cmdClose}};
  for (const FileEntry& e : entries) {
    QAction* a = file->addAction(QString::fromLatin1(e.caption));
    a->setObjectName(QString::fromLatin1(e.name));
    a->setShortcut(QKeySequence(e.key));
    a->setShortcutContext(Qt::WindowShortcut);
    // The action is added to the window as well as to the menu, so that its key belongs to the
    // window and does not depend on the menu alone.
    w->addAction(a);
    // The lambda outlives this loop and the entries array, so it captures a copy of the button
    // pointer, not the entry.
    QPushButton* button = e.button;
    on(a, &QAction::triggered, QString::fromLatin1(e.name) + QStringLiteral("_Click"), [button] {
      if (button->isEnabled()) button->click();
    });
  }
  top->setMenuBar(bar);
  forms::FitForNames({ui_.txtPayee, ui_.txtAccount1, ui_.txtAPVNo});
}

void frmCheckClear::Form_Load() {
  const QDate clearing = dates::parseDate(ClearingDate.trimmed());
  // If the date cannot be parsed, the caller's text is shown as it came.
  ui_.lblDate->setText(QStringLiteral("Clearing Date: ") + (clearing.isValid() ? dates::shownDate(clearing) : ClearingDate));
  ui_.txtAccount1->setText(AcctCode);
  forms::LockTextBox(ui_.txtAccount1, true);
  for (QLineEdit* b : {ui_.txtCVNo1, ui_.txtAPVNo, ui_.txtPayee, ui_.txtDate, ui_.txtAmount, ui_.txtORDate, ui_.txtORNo,
                       ui_.txtReceivedby, ui_.txtCleared})
    forms::LockTextBox(b, true);
  // Runs last, so the form opens with both actions disabled, no check held and the cursor in the
  // number box.
  ClearForm();
}

// Returns the form to its state before a look-up. Form_Load, the Ignore button and both outcomes
// of Act use it. The account box is left alone because it holds for the whole session of the form.
void frmCheckClear::ClearForm() {
  for (QLineEdit* b : {ui_.txtCheckNo, ui_.txtCVNo1, ui_.txtAPVNo, ui_.txtPayee, ui_.txtDate, ui_.txtAmount,
                       ui_.txtORDate, ui_.txtORNo, ui_.txtReceivedby, ui_.txtCleared})
    b->clear();
  ui_.cmdClear->setEnabled(false);
  ui_.cmdCancel->setEnabled(false);
  forms::LockTextBox(ui_.txtCheckNo, false);
  // An invalid checkId_ means that no check is held, and Act does nothing then. It is reset
  // together with unlocking the number box, so an editable number never goes with a check found
  // earlier.
  checkId_ = QVariant();
  shown_ = QVariant();
  ui_.txtCheckNo->setFocus();
}

void frmCheckClear::txtCheckNo_Validate(bool& cancel) {
  // A locked box means its check was already accepted, so moving the focus must not look it up
  // again. An empty box may be left freely.
  if (ui_.txtCheckNo->isReadOnly() || ui_.txtCheckNo->text().trimmed().isEmpty()) return;
  const db::Recordset rs = lookUpCheck(db::DBConnection(), BankID.trimmed().toLongLong(), ui_.txtCheckNo->text());
  if (rs.Eof()) {
    forms::MsgBox(QStringLiteral("Check Number does not exist! Please enter another."), forms::vbExclamation);
    // Setting cancel keeps the focus in the number box, so the user can correct the number.
    cancel = true;
    return;
  }
  if (rs.Int(QStringLiteral("Cancelled")) != 0) {
    forms::MsgBox(QStringLiteral("Check is cancelled."), forms::vbInformation);
    cancel = true;
    return;
  }
  // The boxes are filled before the remaining refusals, so the details of a voided or unreleased
  // check can be read while its number stays editable.
  ui_.txtPayee->setText(rs.Text(QStringLiteral("Payee")));
  ui_.txtAmount->setText(rs.Money(QStringLiteral("Amount")).format(QStringLiteral("#,##0.00")));
  ui_.txtDate->setText(checkClearShortDate(rs.Value(QStringLiteral("CHKDATE"))));
  ui_.txtCVNo1->setText(rs.Text(QStringLiteral("CVNo")));
  ui_.txtCleared->setText(checkClearShortDate(rs.Value(QStringLiteral("Date_Cleared"))));
  ui_.txtORNo->setText(rs.Text(QStringLiteral("ORNo")));
  ui_.txtORDate->setText(checkClearShortDate(rs.Value(QStringLiteral("ORDate"))));
  ui_.txtReceivedby->setText(rs.Text(QStringLiteral("Receivedby")));
  ui_.txtAPVNo->setText(rs.Text(QStringLiteral("APVoucher")));
  ui_.cmdClear->setEnabled(false);
  ui_.cmdCancel->setEnabled(false);
  if (!rs.IsNull(QStringLiteral("Date_Adjusted"))) {
    forms::MsgBox(QStringLiteral("Check was voided or staled on %1.")
                      .arg(checkClearShortDate(rs.Value(QStringLiteral("Date_Adjusted")))),
                  forms::vbInformation);
    cancel = true;
    return;
  }
  // A manual check (no voucher) was never released through the program.
  const bool manual = rs.Text(QStringLiteral("CVNo")).isEmpty();
  // With a CV number and no release date the check is refused. With neither, it counts as a manual
  // check and passes.
  if (!manual && ui_.txtORDate->text().trimmed().isEmpty()) {
    forms::MsgBox(QStringLiteral("Check not yet released. Only released checks can be cleared."), forms::vbInformation);
    cancel = true;
    return;
  }
  // The check is accepted only from here on; each refusal above returns before checkId_ is set.
  checkId_ = rs.Value(QStringLiteral("CheckID"));
  // The stored value is kept, not the formatted text, because Act hands it to clearCheck along
  // with the new date.
  shown_ = rs.Value(QStringLiteral("Date_Cleared"));
  // Locking the number keeps the text on screen and checkId_ about the same check until ClearForm.
  forms::LockTextBox(ui_.txtCheckNo, true);
  // Exactly one action is offered: an uncleared check can be cleared, and a cleared one can only
  // have its clearing taken back.
  const bool cleared = !shown_.isNull() && shown_.isValid();
  ui_.cmdClear->setEnabled(!cleared);
  ui_.cmdCancel->setEnabled(cleared);
}

// Shared by both actions: a date clears the check, a null value takes its clearing off.
void frmCheckClear::Act(const QVariant& date) {
  if (!checkId_.isValid()) return;
  try {
    clearCheck(db::DBConnection(), checkId_.toLongLong(), date, shown_);
  } catch (const AppError& e) {
    // Only errors with this number carry a message for the user here. Others go on to the caller.
    if (e.number() != kRethrowNumber) throw;
    forms::MsgBox(e.description(), forms::vbExclamation);
    // After a refusal the details on screen may no longer hold, so the check has to be looked up
    // again before another try.
    ClearForm();
    return;
  }
  forms::MsgBox(QStringLiteral("Update complete."), forms::vbInformation);
  ClearForm();
}

void frmCheckClear::cmdClear_Click() {
  const QDate date = QDate::fromString(ClearingDate.trimmed(), Qt::ISODate);
  if (!date.isValid()) return;  // never a clearing without a date
  Act(date);
}

// Passes no date, which removes the clearing; shown_ still goes along as the date the user saw.
void frmCheckClear::cmdCancel_Click() { Act(QVariant()); }

}  // namespace orv::bank
