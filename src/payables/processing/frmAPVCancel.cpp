/*
 * Cancels an unposted AP voucher or credit memo after showing what it is. ShowDialog sets the
 * mode, which picks the wording and the number rules. Validation turns the number in the field
 * into the AP key, keeps it in resolved_ and fills the details; the pick button fills the field
 * and then runs the same validation. O&k sends resolved_, not the typed text, to sp_APVCancel, so
 * a number must be validated before it can be cancelled.
 */
#include "payables/processing/frmAPVCancel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/clsParameters.h"
#include "app/modLookups.h"
#include "app/modNumbering.h"
#include "app/modPeriods.h"
#include "app/module1.h"
#include "payables/clsAPVoucher.h"
#include "payables/processing/data/ProcessingData.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"
#include "platform/runtime/AppError.h"

namespace orv::payables {
namespace {
// Adds a caption and a display field in one grid row. The field takes no focus, so Tab and Enter
// pass over it. The label's name replaces "txt" by "lbl", as in "txtPayee" and "lblPayee". The
// label itself is handed back on request, for a caption that depends on the mode.
QLineEdit* apvCancelField(QWidget* parent, QGridLayout* grid, int row, const char* name, const QString& caption,
                          QLabel** label = nullptr) {
  auto* l = forms::NewControl<QLabel>(parent, (QByteArray("lbl") + (name + 3)).constData());
  l->setText(caption);
  auto* e = forms::NewControl<QLineEdit>(parent, name);
  e->setReadOnly(true);
  e->setFocusPolicy(Qt::NoFocus);
  grid->addWidget(l, row, 0);
  grid->addWidget(e, row, 1);
  if (label) *label = l;
  return e;
}
}  // namespace

// The mode has to be stored before ShowModal, because Form_Load chooses the captions and the
// starting text by it. The result is false in every case and says nothing about whether a
// cancellation took place.
bool frmAPVCancel::ShowDialog(int mode, QWidget* parent) {
  mode_ = mode;
  ShowModal(parent);
  return false;
}

// The document's name as the messages use it. Any mode other than 1 is worded as a voucher.
QString frmAPVCancel::noun() const {
  return mode_ == 1 ? QStringLiteral("Credit Memo Number") : QStringLiteral("AP Voucher Number");
}

void frmAPVCancel::buildControls(QWidget* w) {
  ui_ = {};
  auto* outer = new QVBoxLayout(w);
  auto* banner = forms::NewControl<QLabel>(w, "lblBanner");
  banner->setText(QStringLiteral("AP Voucher Cancellation"));
  outer->addWidget(banner);
  auto* numberRow = new QHBoxLayout;
  ui_.lblVoucher = forms::NewControl<QLabel>(w, "lblVoucher");
  ui_.txtAPVoucher = forms::NewControl<QLineEdit>(w, "txtAPVoucher");
  ui_.cmdAPVfind = forms::NewButton(w, "cmdAPVfind", QStringLiteral("..."));
  numberRow->addWidget(ui_.lblVoucher);
  numberRow->addWidget(ui_.txtAPVoucher, 1);
  numberRow->addWidget(ui_.cmdAPVfind);
  outer->addLayout(numberRow);
  ui_.fraVoucher = forms::NewControl<QGroupBox>(w, "fraVoucher");
  auto* grid = new QGridLayout(ui_.fraVoucher);
  ui_.txtVendorID = apvCancelField(ui_.fraVoucher, grid, 0, "txtVendorID", QStringLiteral("Vendor ID"));
  ui_.txtPayee = apvCancelField(ui_.fraVoucher, grid, 1, "txtPayee", QStringLiteral("Payee"));
  ui_.txtParticular = apvCancelField(ui_.fraVoucher, grid, 2, "txtParticular", QStringLiteral("Particulars"));
  // The caption is left empty here because it differs by mode; Form_Load sets it through
  // lblCMDate. The helper would name the label "lblDate", hence the new object name on the next
  // line.
  ui_.txtDate = apvCancelField(ui_.fraVoucher, grid, 3, "txtDate", QString(), &ui_.lblCMDate);
  ui_.lblCMDate->setObjectName(QStringLiteral("lblCMDate"));
  ui_.txtAmount = apvCancelField(ui_.fraVoucher, grid, 4, "txtAmount", QStringLiteral("Amount"));
  ui_.txtAmount->setAlignment(Qt::AlignRight);
  outer->addWidget(ui_.fraVoucher);
  auto* buttons = new QHBoxLayout;
  ui_.cmdOk = forms::NewButton(w, "cmdOption(0)", QStringLiteral("O&k"));
  ui_.cmdClose = forms::NewButton(w, "cmdOption(1)", QStringLiteral("&Close"));
  buttons->addStretch(1);
  buttons->addWidget(ui_.cmdOk);
  buttons->addWidget(ui_.cmdClose);
  outer->addLayout(buttons);

  // Letters typed become capitals; Enter moves on, so the number is tested.
  QObject::connect(ui_.txtAPVoucher, &QLineEdit::textEdited, ui_.txtAPVoucher, [e = ui_.txtAPVoucher](const QString& text) {
    // Capitals matter beyond looks: the test for "CM" is case-sensitive, so "cm12" passes because
    // it has become "CM12". setText does not emit textEdited, so there is no recursion, but it
    // moves the cursor, which is therefore restored.
    if (text == text.toUpper()) return;
    const int at = e->cursorPosition();
    e->setText(text.toUpper());
    e->setCursorPosition(at);
  });
  forms::EnterMovesOn(ui_.txtAPVoucher);
  ui_.validation = new forms::FocusValidation(w, name());
  ui_.validation->onValidate(ui_.txtAPVoucher, [this](bool& cancel) { txtAPVoucher_Validate(cancel); });
  // Close skips the number's test, so a refused number cannot keep the user in the dialog.
  ui_.validation->setCausesValidation(ui_.cmdClose, false);
  ui_.cmdClose->setShortcut(QKeySequence(Qt::Key_Escape));

  on(ui_.cmdAPVfind, &QPushButton::clicked, QStringLiteral("cmdAPVfind_Click"), [this] { cmdAPVfind_Click(); });
  on(ui_.cmdOk, &QPushButton::clicked, QStringLiteral("cmdOption_Click"), [this] { cmdOk_Click(); });
  on(ui_.cmdClose, &QPushButton::clicked, QStringLiteral("cmdOption_Click"), [this] { Unload(); });
}

void frmAPVCancel::Form_Load() {
  const bool memo = mode_ == 1;
  window()->setWindowTitle(memo ? QStringLiteral("Credit Memo Cancellation") : QStringLiteral("AP Voucher Cancellation"));
  ui_.lblVoucher->setText(memo ? QStringLiteral("CM No.  :") : QStringLiteral("APV No.  :"));
  ui_.fraVoucher->setTitle(memo ? QStringLiteral("Credit Memo Information") : QStringLiteral("APV Information"));
  ui_.lblCMDate->setText(memo ? QStringLiteral("CM Date  :") : QStringLiteral("APV Date  :"));
  // A memo number must begin with "CM", so the field starts with it and the user types the rest.
  ui_.txtAPVoucher->setText(memo ? QStringLiteral("CM") : QString());
  // The key and the pick belong to one showing of the dialog. Left over from an earlier one, they
  // could stand for a number that is no longer in the field.
  resolved_.clear();
  pickedKey_.clear();
  pickedText_.clear();
}

// Empties the number as well as the details, but leaves resolved_ as it is. cmdOk_Click therefore
// looks at the field too before it trusts the key.
void frmAPVCancel::clearItems() {
  for (QLineEdit* e : {ui_.txtAPVoucher, ui_.txtVendorID, ui_.txtPayee, ui_.txtParticular, ui_.txtDate, ui_.txtAmount})
    e->clear();
}

// Refusals keep the focus in the number; a closed month only disables "O&k".
void frmAPVCancel::txtAPVoucher_Validate(bool& cancel) {
  const QString typed = voucherKey(ui_.txtAPVoucher->text());
  // An empty number is let go without a message, so the user can move to the pick button or
  // elsewhere.
  if (typed.isEmpty()) return;
  if (mode_ == 1 && !typed.startsWith(QLatin1String("CM"))) {
    forms::MsgBox(QStringLiteral("Credit Memo Number must begin with ''CM''."), forms::vbExclamation);
    cancel = true;
    return;
  }
  resolved_ = typed;
  // A picked voucher keeps its own key while the field shows the number the pick put there. If
  // voucher "1005" has no printed number, the field shows "1005" and the key is "1005", with no
  // lookup among printed numbers. Once the text is edited to "1006" the match fails and the number
  // is resolved as typed.
  if (!pickedKey_.isEmpty() && typed == pickedText_) {
    resolved_ = pickedKey_;
  } else if (mode_ == 0 && app::Parameters().UsePrintVoucher()) {
    QString year, month, series;
    app::GetInternalNumbersAP(typed, resolved_, year, month, series);
  }
  db::Connection& c = app::DBConnection();
  auto rs = c.OpenRecordset(QStringLiteral("SELECT VendorID, Payee, Particular, Amount, VoucherDate, Period, Posted, "
                                           "Cancelled FROM AP WHERE Voucher = ?"),
                            db::Params{resolved_});
  // A refusal empties the form and sets cancel, so the next number is typed into a blank field.
  auto refuse = [&](const QString& text) {
    forms::MsgBox(text, forms::vbExclamation);
    clearItems();
    cancel = true;
  };
  // This test comes first because the flags below can be read only from a row that exists. Posted
  // is tested before Cancelled, so a voucher with both flags is reported as posted.
  if (resolved_.isEmpty() || rs.Eof()) return refuse(noun() + QStringLiteral(" does not exist! Please enter another."));
  if (rs.Bool(QStringLiteral("Posted"))) return refuse(noun() + QStringLiteral(" was already posted! Please enter another."));
  if (rs.Bool(QStringLiteral("Cancelled")))
    return refuse(noun() + QStringLiteral(" was cancelled! Please enter another."));
  const QDate date = rs.Date(QStringLiteral("VoucherDate"));
  const QString period = rs.Text(QStringLiteral("Period"));
  ui_.txtVendorID->setText(rs.Text(QStringLiteral("VendorID")));
  ui_.txtPayee->setText(rs.Text(QStringLiteral("Payee")));
  ui_.txtParticular->setText(rs.Text(QStringLiteral("Particular")));
  ui_.txtAmount->setText(app::FormatAmount(rs.Money(QStringLiteral("Amount"))));
  ui_.txtDate->setText(date.isValid() ? date.toString(QStringLiteral("MM/dd/yyyy")) : QString());
  if (!app::GetAPVPaid(resolved_).isZero()) {
    forms::MsgBox(QStringLiteral("Check has been prepared for the %1. You can no longer cancel it.").arg(noun()),
                  forms::vbInformation);
    clearItems();
    cancel = true;
  }
  // The month is the voucher's period (the date may be empty).
  if (!app::IsBookOpen(QStringLiteral("AP"), period)) {
    forms::MsgBox(QStringLiteral("This month is already closed."), forms::vbInformation);
    ui_.cmdOk->setEnabled(false);
  } else {
    // Enables the button again after a voucher of a closed month, or after a successful
    // cancellation, had disabled it.
    ui_.cmdOk->setEnabled(true);
  }
}

// The pick list answers the voucher's own number; with printed numbers on,
// the field shows the printed one (the own number when it has none), and
// either stands for the voucher picked.
void frmAPVCancel::cmdAPVfind_Click() {
  clsAPVoucher list;
  const QString picked = voucherKey(list.ListAPs());
  QString shown = picked;
  // The former pick is forgotten before the new one is known. When the mode or the parameters do
  // not use printed numbers, both stay empty and validation takes the field's text as the key.
  pickedKey_.clear();
  pickedText_.clear();
  if (!picked.isEmpty() && mode_ == 0 && app::Parameters().UsePrintVoucher()) {
    // The left join keeps a voucher that has no AP2 row, and COALESCE turns its missing printed
    // number into an empty text. Such a voucher is then shown by its own number.
    const db::Recordset rs = app::DBConnection().OpenRecordset(
        QStringLiteral("SELECT COALESCE(b.PrintVoucher, '') FROM AP a LEFT JOIN AP2 b ON b.Voucher = a.Voucher "
                       "WHERE a.Voucher = ?"),
        db::Params{picked});
    if (!rs.Eof()) {
      const QString printed = voucherKey(rs.Text(0));
      if (!printed.isEmpty()) shown = printed;
      pickedKey_ = picked;
      pickedText_ = shown;
    }
  }
  ui_.txtAPVoucher->setText(shown);
  ui_.txtAPVoucher->setFocus();
  // Validation is called directly so that the details appear at once after the pick. Its cancel
  // answer is not needed, since the focus has just been set to the number.
  bool cancel = false;
  txtAPVoucher_Validate(cancel);
}

// The procedure tests everything again under the voucher's lock; its
// refusal is said as the dialog's message and nothing is written.
void frmAPVCancel::cmdOk_Click() {
  // Both tests are needed: a refusal empties the field but can leave a key in resolved_, while a
  // number not yet validated has text but may have no key.
  if (voucherKey(ui_.txtAPVoucher->text()).isEmpty() || resolved_.isEmpty()) return;
  if (forms::MsgBox(QStringLiteral("Are you sure you want to cancel the %1?").arg(noun()),
                    forms::vbYesNo | forms::vbQuestion, QStringLiteral("Warning")) != forms::vbYes)
    return;
  try {
    // The key goes to the procedure, so a printed number on screen still cancels the voucher it
    // stands for.
    app::DBConnection().Call(QStringLiteral("sp_APVCancel"), {resolved_, app::UserCode});
  } catch (const AppError& err) {
    // After a refusal the button stays enabled and the details remain. Errors of other kinds are
    // passed on.
    if (!err.isRefusal()) throw;
    forms::MsgBox(err.description(), forms::vbExclamation);
    return;
  }
  forms::MsgBox(QStringLiteral("Cancellation Successful!"), forms::vbInformation);
  // The voucher on display is now cancelled; disabling the button prevents a second request for
  // it.
  ui_.cmdOk->setEnabled(false);
}

}  // namespace orv::payables
