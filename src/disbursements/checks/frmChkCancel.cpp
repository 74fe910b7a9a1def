/*
 * Finds a check by its number, shows its details and cancels it through a stored procedure once a
 * reason is given and confirmed. The typed number and the search button both end in
 * txtCheckNum_Validate, which stores the check's ID and amount after the refusal tests have
 * passed. The cancel button works from that stored ID and does nothing but return to the number
 * box while it is 0.
 */
#include "disbursements/checks/frmChkCancel.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "app/module1.h"
#include "disbursements/checks/CheckFormParts.h"
#include "disbursements/checks/clsSearchCheck.h"
#include "disbursements/checks/data/Checks.h"
#include "platform/db/Connection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/ErrorNumbers.h"

namespace orv::disbursements {

void frmChkCancel::buildControls(QWidget* w) {
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Check Cancellation"));
  auto* top = new QVBoxLayout(w);
  top->addWidget(new QLabel(QStringLiteral("Check Cancellation"), w));
  auto* numberRow = new QHBoxLayout;
  numberRow->addWidget(new QLabel(QStringLiteral("Check No."), w));
  ui_.txtCheckNum = forms::NewControl<QLineEdit>(w, "txtCheckNum");
  ui_.cmdCHKfind = forms::NewButton(w, "cmdCHKfind", QStringLiteral("..."));
  numberRow->addWidget(ui_.txtCheckNum, 1);
  numberRow->addWidget(ui_.cmdCHKfind);
  top->addLayout(numberRow);
  // Captions and boxes pair by position, so both lists must keep the same order.
  top->addWidget(addCheckInformation(w,
                                     {{&ui_.txtCVNO, "txtCVNO"},
                                      {&ui_.txtAPVNo, "txtAPVNo"},
                                      {&ui_.txtPayee, "txtPayee"},
                                      {&ui_.txtDate, "txtDate"},
                                      {&ui_.txtAmount, "txtAmount"}},
                                     {"CV No.", "APV No", "Payee", "Chk Date", "Amount"}));
  auto* reasonFrame = new QGroupBox(QStringLiteral("Reason for Cancellation"), w);
  auto* reasonLayout = new QVBoxLayout(reasonFrame);
  ui_.txtReason = forms::NewControl<QPlainTextEdit>(reasonFrame, "txtReason");
  reasonLayout->addWidget(ui_.txtReason);
  top->addWidget(reasonFrame);
  auto* buttons = new QHBoxLayout;
  ui_.cmdCancelCheck = forms::NewButton(w, "cmdOption(0)", QStringLiteral("&Cancel Check"));
  ui_.cmdClose = forms::NewButton(w, "cmdOption(1)", QStringLiteral("C&lose"));
  buttons->addStretch();
  // Enter in the number box is meant to move on; an auto-default button of a dialog could be
  // pressed by it instead.
  for (QPushButton* b : {ui_.cmdCHKfind, ui_.cmdCancelCheck, ui_.cmdClose}) b->setAutoDefault(false);
  buttons->addWidget(ui_.cmdCancelCheck);
  buttons->addWidget(ui_.cmdClose);
  top->addLayout(buttons);

  // Enter in the number goes on to the reason, looking the check up.
  QWidget::setTabOrder(ui_.txtCheckNum, ui_.txtReason);
  // A plain text edit inserts a tab character by default; this lets Tab leave the box.
  ui_.txtReason->setTabChangesFocus(true);
  forms::EnterMovesOn(ui_.txtCheckNum);
  ui_.validation = new forms::FocusValidation(w, name());
  ui_.validation->onValidate(ui_.txtCheckNum, [this](bool& cancel) { txtCheckNum_Validate(cancel); });
  // Close and the search button must stay usable while the typed number is unknown, since a
  // refused number otherwise keeps the focus.
  ui_.validation->setCausesValidation(ui_.cmdClose, false);
  ui_.validation->setCausesValidation(ui_.cmdCHKfind, false);
  on(ui_.cmdCHKfind, &QPushButton::clicked, QStringLiteral("cmdCHKfind_Click"), [this] { cmdCHKfind_Click(); });
  on(ui_.cmdCancelCheck, &QPushButton::clicked, QStringLiteral("cmdOption_Click"), [this] { cmdCancelCheck_Click(); });
  on(ui_.cmdClose, &QPushButton::clicked, QStringLiteral("cmdOption_Click"), [this] { Unload(); });
  auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), w);
  QObject::connect(esc, &QShortcut::activated, ui_.cmdClose, &QPushButton::click);
}

void frmChkCancel::Form_Load() {
  for (QLineEdit* b : {ui_.txtCheckNum, ui_.txtCVNO, ui_.txtAPVNo, ui_.txtPayee, ui_.txtDate, ui_.txtAmount}) b->clear();
  ui_.txtReason->clear();
  // 0 means no check is chosen, so the cancel button cannot act until a look-up succeeds.
  checkID_ = 0;
  amount_.clear();
  ui_.txtCheckNum->setFocus();
}

// Text set by code does not pass through the focus validation, so the look-up is called directly.
// Its cancel answer is not needed, as the focus is already on the number box.
void frmChkCancel::cmdCHKfind_Click() {
  ui_.txtCheckNum->setText(clsSearchCheck().ListChecks());
  ui_.txtCheckNum->setFocus();
  bool cancel = false;
  txtCheckNum_Validate(cancel);
}

void frmChkCancel::txtCheckNum_Validate(bool& cancel) {
  const QString typed = ui_.txtCheckNum->text();
  if (typed.trimmed().isEmpty()) return;
  // Cleared before the look-up, so a number that is unknown or refused leaves no earlier check to
  // be cancelled.
  checkID_ = 0;
  clsSearchCheck look;
  const QString missing = QStringLiteral("The check number does not exist. Please enter another.");
  if (!look.Validate(typed)) {
    forms::MsgBox(missing, forms::vbExclamation);
    cancel = true;
    return;
  }
  db::Connection& c = db::DBConnection();
  const db::Recordset rs = c.OpenRecordset(
      QStringLiteral("SELECT Posted, Cancelled, Payee, Amount, ChkDate, CVNo FROM CHECKS WHERE CheckID = ?"),
      db::Params{look.CheckID});
  // A check that may not be cancelled is refused here, before the reason
  // is typed; the save tests again.
  const QString refusal = rs.Eof() ? missing : database::checkCancelRefusal(c, look.CheckID);
  // An empty text means the check may be cancelled. A check whose row is not found gets the "does
  // not exist" message, and checkCancelRefusal is not asked about it.
  if (!refusal.isEmpty()) {
    forms::MsgBox(refusal, forms::vbExclamation);
    cancel = true;
    return;
  }
  ui_.txtPayee->setText(rs.Text(2));
  ui_.txtAmount->setText(rs.Money(3).format(QStringLiteral("#,##0.00")));
  // Kept apart from the displayed text because the procedure gets it without thousands separators:
  // 1234.5 shows as "1,234.50" and is stored as "1234.50".
  amount_ = rs.Money(3).format(QStringLiteral("0.00"));
  ui_.txtDate->setText(rs.IsNull(4) ? QString() : dates::shownDate(rs.Date(4)));
  ui_.txtCVNO->setText(rs.Text(5));
  ui_.txtAPVNo->setText(checkVoucherPays(c, rs.Text(5), QStringLiteral("; ")));
  // Stored after the refusals have returned, so a nonzero ID belongs to a check that passed them.
  checkID_ = look.CheckID;
  // The box takes the number as the look-up holds it; cmdCancelCheck_Click sends this text along
  // with the ID.
  ui_.txtCheckNum->setText(look.CheckNo);
}

void frmChkCancel::cmdCancelCheck_Click() {
  // Acts only on the check the look-up found.
  if (checkID_ == 0) {
    ui_.txtCheckNum->setFocus();
    return;
  }
  // Fewer than 5 characters by CountChars is refused: 4 stops here, 5 goes on. The window stays
  // open for a longer reason.
  if (app::CountChars(ui_.txtReason->toPlainText()) < 5) {
    forms::MsgBox(QStringLiteral("Please input a valid reason for canceling the check."), forms::vbExclamation);
    return;
  }
  if (forms::MsgBox(QStringLiteral("Are you sure you want to cancel the check?"), forms::vbYesNo + forms::vbQuestion,
                    QStringLiteral("Warning")) == forms::vbYes) {
    try {
      // The arguments go by position and as text, so their order must stay that of the procedure:
      // check number, voucher, payables vouchers, amount, user, reason, check ID.
      db::DBConnection().Call(QStringLiteral("sp_CancelCheck"),
                              {ui_.txtCheckNum->text().trimmed(), ui_.txtCVNO->text(), ui_.txtAPVNo->text(), amount_,
                               app::UserCode, ui_.txtReason->toPlainText(), QString::number(checkID_)});
      forms::MsgBox(QStringLiteral("Cancellation is successful."), forms::vbInformation);
    } catch (const AppError& e) {
      // A refusal raised by the procedure is shown in its own words. Another error is thrown on
      // unchanged, which also skips the Unload below.
      if (!isRefusalNumber(e.number())) throw;
      forms::MsgBox(e.description(), forms::vbExclamation);
    }
  }
  // Closes the window after a success, after a refusal by the procedure and after an answer other
  // than Yes. The early returns above leave it open.
  Unload();
}

}  // namespace orv::disbursements
