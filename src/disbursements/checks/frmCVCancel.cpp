/*
 * Looks up one check voucher, shows its details read-only and cancels it through a stored
 * procedure after a yes/no question. Typed or picked, the number goes through
 * txtAPVoucher_Validate, which refuses unfit vouchers, fills the boxes and sets found_.
 * cmdOk_Click works from found_ and not from the text in the number box. Clear_Values empties
 * found_ together with the boxes, so what is shown and what can be cancelled stay in step.
 */
#include "disbursements/checks/frmCVCancel.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "app/modPeriods.h"
#include "disbursements/CheckVouchers.h"
#include "platform/runtime/DateText.h"
#include "platform/db/Connection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/ErrorNumbers.h"

namespace orv::disbursements {

void frmCVCancel::buildControls(QWidget* w) {
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Check Voucher Cancellation"));
  auto* top = new QVBoxLayout(w);
  top->addWidget(new QLabel(QStringLiteral("Check Voucher Cancellation"), w));
  auto* numberRow = new QHBoxLayout;
  numberRow->addWidget(new QLabel(QStringLiteral("CV No."), w));
  ui_.txtAPVoucher = forms::NewControl<QLineEdit>(w, "txtAPVoucher");
  ui_.cmdCVfind = forms::NewButton(w, "cmdCVfind", QStringLiteral("..."));
  numberRow->addWidget(ui_.txtAPVoucher, 1);
  numberRow->addWidget(ui_.cmdCVfind);
  top->addLayout(numberRow);
  auto* info = new QGroupBox(QStringLiteral("CV Information"), w);
  auto* form = new QFormLayout(info);
  // Each entry pairs the address of a ui_ pointer with the control's object name. One index walks
  // this array and labels, so both must keep the same order and length.
  const std::pair<QLineEdit**, const char*> boxes[] = {
      {&ui_.txtChkNo, "txtChkNo"}, {&ui_.txtPayee, "txtPayee"}, {&ui_.txtDate, "txtDate"}, {&ui_.txtAmount, "txtAmount"}};
  const char* labels[] = {"Check No", "Payee", "Date", "Amount"};
  for (size_t i = 0; i < std::size(boxes); ++i) {
    auto* b = forms::NewControl<QLineEdit>(info, boxes[i].second);
    b->setReadOnly(true);
    form->addRow(QString::fromLatin1(labels[i]), b);
    *boxes[i].first = b;
  }
  ui_.txtParticular = forms::NewControl<QPlainTextEdit>(info, "txtParticular");
  ui_.txtParticular->setReadOnly(true);
  form->addRow(QStringLiteral("Particulars"), ui_.txtParticular);
  top->addWidget(info);
  auto* buttons = new QHBoxLayout;
  ui_.cmdOk = forms::NewButton(w, "cmdOption(0)", QStringLiteral("&Ok"));
  ui_.cmdExit = forms::NewButton(w, "cmdOption(1)", QStringLiteral("E&xit"));
  for (QPushButton* b : {ui_.cmdCVfind, ui_.cmdOk, ui_.cmdExit}) b->setAutoDefault(false);
  buttons->addStretch();
  buttons->addWidget(ui_.cmdOk);
  buttons->addWidget(ui_.cmdExit);
  top->addLayout(buttons);

  QWidget::setTabOrder(ui_.txtAPVoucher, ui_.cmdOk);
  forms::EnterMovesOn(ui_.txtAPVoucher);
  ui_.validation = new forms::FocusValidation(w, name());
  ui_.validation->onValidate(ui_.txtAPVoucher, [this](bool& cancel) { txtAPVoucher_Validate(cancel); });
  ui_.validation->setCausesValidation(ui_.cmdExit, false);
  on(ui_.cmdCVfind, &QPushButton::clicked, QStringLiteral("cmdCVfind_Click"), [this] { cmdCVfind_Click(); });
  on(ui_.cmdOk, &QPushButton::clicked, QStringLiteral("cmdOption_Click"), [this] { cmdOk_Click(); });
  on(ui_.cmdExit, &QPushButton::clicked, QStringLiteral("cmdOption_Click"), [this] { Unload(); });
  auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), w);
  QObject::connect(esc, &QShortcut::activated, ui_.cmdExit, &QPushButton::click);
}

void frmCVCancel::Form_Load() {
  ui_.txtAPVoucher->clear();
  Clear_Values();
  ui_.cmdOk->setEnabled(true);
  ui_.txtAPVoucher->setFocus();
}

// Leaves the typed number and the enabled state of Ok alone. After a closed month Ok therefore
// stays disabled until a look-up finds a voucher in an open month or the form loads again.
void frmCVCancel::Clear_Values() {
  for (QLineEdit* b : {ui_.txtChkNo, ui_.txtPayee, ui_.txtDate, ui_.txtAmount}) b->clear();
  ui_.txtParticular->clear();
  found_.clear();
}

void frmCVCancel::cmdCVfind_Click() {
  ui_.txtAPVoucher->setText(clsCheckVoucher().ListCVs());
  ui_.txtAPVoucher->setFocus();
  bool cancel = false;
  // Setting the text from code is not a move out of the box, so the check is called directly. Its
  // cancel result is dropped because focus was just put in the box.
  txtAPVoucher_Validate(cancel);
}

void frmCVCancel::txtAPVoucher_Validate(bool& cancel) {
  const QString typed = ui_.txtAPVoucher->text().trimmed();
  if (typed.isEmpty()) {
    Clear_Values();
    return;
  }
  db::Connection& c = db::DBConnection();
  const db::Recordset rs = c.OpenRecordset(
      QStringLiteral("SELECT CVNo, Posted, Cancelled, Payee, CVAmt, CVDate, Particular FROM CDB WHERE CVNo = ?"),
      db::Params{typed});
  // The order matters: Eof comes first because the other tests read the row. A null date is
  // refused because the month test further down needs a date.
  QString refusal;
  if (rs.Eof())
    refusal = QStringLiteral("CV Number does not exist! Please enter another.");
  else if (rs.Int(1) != 0)
    refusal = QStringLiteral("CV number was already posted! Please enter another.");
  else if (rs.Int(2) != 0)
    refusal = QStringLiteral("CV number was already cancelled! Please enter another.");
  else if (rs.IsNull(5))
    refusal = QStringLiteral("CV %1 has no date; it cannot be cancelled.").arg(typed);
  if (!refusal.isEmpty()) {
    forms::MsgBox(refusal, forms::vbExclamation);
    Clear_Values();
    cancel = true;
    return;
  }
  // Clearing first keeps an earlier voucher's check number from staying when this one has no
  // check. It also leaves found_ empty should a later call throw.
  Clear_Values();
  const QDate date = rs.Date(5);
  ui_.txtPayee->setText(rs.Text(3));
  ui_.txtAmount->setText(rs.Money(4).format(QStringLiteral("#,##0.00")));
  ui_.txtDate->setText(date.isValid() ? dates::shownDate(date) : QString());
  ui_.txtParticular->setPlainText(rs.Text(6));
  // A voucher can have several checks, and the first row is the one shown. With CheckID 11 at
  // Cancelled 1 and CheckID 12 at Cancelled 0, the box gets the number of 12.
  const db::Recordset check = c.OpenRecordset(
      QStringLiteral("SELECT CheckNo FROM CHECKS WHERE CVNo = ? ORDER BY Cancelled, CheckID"), db::Params{typed});
  if (!check.Eof()) ui_.txtChkNo->setText(check.Text(0));
  // The month is passed as year and month digits, so 15 March 2024 asks about 202403. A closed
  // month is not a refusal: the voucher stays on view and cancel stays unset.
  if (!app::IsBookOpen(QStringLiteral("CD"), date.toString(QStringLiteral("yyyyMM")))) {
    forms::MsgBox(QStringLiteral("This month is already closed."), forms::vbInformation);
    ui_.cmdOk->setEnabled(false);
  } else {
    ui_.cmdOk->setEnabled(true);
  }
  // Set last, once the details are filled in, and from the row's own CVNo rather than the typed
  // text.
  found_ = rs.Text(0).trimmed();
}

void frmCVCancel::cmdOk_Click() {
  // Acts only on the voucher the look-up found since the last cancellation.
  if (found_.isEmpty()) {
    ui_.txtAPVoucher->setFocus();
    return;
  }
  if (forms::MsgBox(QStringLiteral("Are you sure you want to cancel the Check Voucher?"),
                    forms::vbYesNo + forms::vbQuestion, QStringLiteral("Warning")) != forms::vbYes)
    return;
  try {
    db::DBConnection().Call(QStringLiteral("sp_CancelChkVoucher"), {found_});
  } catch (const AppError& e) {
    // A refusal is shown as a message and found_ is kept, so Ok can be tried again on the same
    // voucher. Other errors go on to the caller.
    if (!isRefusalNumber(e.number())) throw;
    forms::MsgBox(e.description(), forms::vbExclamation);
    return;
  }
  forms::MsgBox(QStringLiteral("Cancellation Successful!"), forms::vbInformation);
  Clear_Values();
}

}  // namespace orv::disbursements
