/*
 * Runs the dialog that reverses a posted voucher through a JV batch, or shows such a reversal once
 * it is recorded. Loading resets the controls and, when BatchNum finds a voucher in AP, fills them
 * from AP, JV and JVDT and locks them. Otherwise, leaving the voucher number calls readAdjustable,
 * which supplies the payee, amount and lines shown for approval. The save hands the number, date
 * and description to adjustVoucher, not the lines on screen. While recorded_ is true, both
 * validation and saving return at once.
 */
#include "payables/processing/frmAPAdjust.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/modPeriods.h"
#include "app/module1.h"
#include "payables/processing/VoucherAdjustment.h"
#include "payables/processing/data/ProcessingData.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/Fit.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"
#include "platform/runtime/AppError.h"

namespace orv::payables {
namespace {
// The date field is both written and parsed with this format: cmdAdjust_Click reads back the text
// that txtVoucher_Validate put there. Using different formats in the two places could give an
// invalid date.
const QString kAdjustDateFormat = QStringLiteral("MM/dd/yyyy");

// Puts the caption in column col and its field in col + 1, so callers pass 0 for the left pair and
// 2 for the right. The label's name is derived from the field's: name + 3 skips "txt", so
// "txtTerms" gets "lblTerms". A name must therefore have at least three characters.
QLineEdit* adjustField(QWidget* parent, QGridLayout* grid, int row, int col, const char* name, const QString& caption,
                       bool locked = true) {
  auto* label = forms::NewControl<QLabel>(parent, (QByteArray("lbl") + (name + 3)).constData());
  label->setText(caption);
  auto* e = forms::NewControl<QLineEdit>(parent, name);
  e->setReadOnly(locked);
  grid->addWidget(label, row, col);
  grid->addWidget(e, row, col + 1);
  return e;
}
}  // namespace

void frmAPAdjust::buildControls(QWidget* w) {
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Voucher Adjustment"));
  auto* outer = new QVBoxLayout(w);
  auto* top = new QHBoxLayout;
  ui_.lblTransType = forms::NewControl<QLabel>(w, "lblTransType");
  ui_.lblTransType->setText(QStringLiteral("Batch Entry"));
  top->addWidget(ui_.lblTransType);
  top->addStretch(1);
  top->addWidget(new QLabel(QStringLiteral("Batch #"), w));
  ui_.lblBatchNum = forms::NewControl<QLabel>(w, "lblBatchNum");
  ui_.lblBatchNum->setText(QStringLiteral("-"));
  top->addWidget(ui_.lblBatchNum);
  outer->addLayout(top);

  auto* header = new QGridLayout;
  ui_.txtVoucher = adjustField(w, header, 0, 0, "txtVoucher", QStringLiteral("Voucher No"), false);
  ui_.txtInvDate = adjustField(w, header, 0, 2, "txtInvDate", QStringLiteral("Date"));
  ui_.txtVendorID = adjustField(w, header, 1, 0, "txtVendorID", QStringLiteral("Vendor ID"));
  ui_.txtDueDate = adjustField(w, header, 1, 2, "txtDueDate", QStringLiteral("Due Date"));
  ui_.txtPayee = adjustField(w, header, 2, 0, "txtPayee", QStringLiteral("Payee"));
  ui_.txtType = adjustField(w, header, 2, 2, "txtType", QStringLiteral("Payable Type"));
  ui_.txtAmount = adjustField(w, header, 3, 0, "txtAmount", QStringLiteral("Amount"));
  ui_.txtTerms = adjustField(w, header, 3, 2, "txtTerms", QStringLiteral("Terms"));
  // adjustField returns the field but not its label, so the label is fetched by the name derived
  // there. Form_Load needs it to hide the caption together with the field.
  ui_.lblTerms = w->findChild<QLabel*>(QStringLiteral("lblTerms"));
  ui_.txtDescription = adjustField(w, header, 4, 0, "txtDescription", QStringLiteral("Particulars"), false);
  ui_.txtAmount->setAlignment(Qt::AlignRight);
  outer->addLayout(header);

  ui_.grdAccounts = forms::NewControl<QTableWidget>(w, "grdAccounts");
  ui_.grdAccounts->setColumnCount(4);
  ui_.grdAccounts->setHorizontalHeaderLabels({"Account Code", "Description", "Debit", "Credit"});
  ui_.grdAccounts->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ui_.grdAccounts->verticalHeader()->setVisible(false);
  outer->addWidget(ui_.grdAccounts, 1);

  auto* buttons = new QHBoxLayout;
  ui_.cmdUnpost = forms::NewButton(w, "cmdUnpost", QStringLiteral("&Unpost Adjustment"));
  ui_.cmdUnpost->setVisible(false);
  ui_.cmdAdjust = forms::NewButton(w, "cmdAdjust", QStringLiteral("&Adjust Voucher"));
  ui_.cmdClose = forms::NewButton(w, "cmdClose", QStringLiteral("&Close"));
  buttons->addWidget(ui_.cmdUnpost);
  buttons->addStretch(1);
  buttons->addWidget(ui_.cmdAdjust);
  buttons->addWidget(ui_.cmdClose);
  outer->addLayout(buttons);
  w->resize(680, 440);

  // Capitals as typed; an apostrophe is data (the number is bound).
  QObject::connect(ui_.txtVoucher, &QLineEdit::textEdited, ui_.txtVoucher, [e = ui_.txtVoucher](const QString& t) {
    // setText does not emit textEdited, so this handler does not call itself. It does move the
    // cursor to the end, which is why the position is put back: a "b" typed inside "AC" gives
    // "AbC" with the cursor at 2, and it stays at 2 in "ABC".
    if (t == t.toUpper()) return;
    const int at = e->cursorPosition();
    e->setText(t.toUpper());
    e->setCursorPosition(at);
  });
  for (QLineEdit* e : {ui_.txtVoucher, ui_.txtAmount, ui_.txtDescription, ui_.txtTerms, ui_.txtPayee, ui_.txtVendorID})
    forms::EnterMovesOn(e);
  ui_.validation = new forms::FocusValidation(w, name());
  ui_.validation->onValidate(ui_.txtVoucher, [this](bool& cancel) { txtVoucher_Validate(cancel); });
  // A refused number holds the focus in its field. Close is exempt from that test, so the user can
  // still leave by the button or by Escape.
  ui_.validation->setCausesValidation(ui_.cmdClose, false);
  ui_.cmdClose->setShortcut(QKeySequence(Qt::Key_Escape));
  on(ui_.cmdAdjust, &QPushButton::clicked, QStringLiteral("cmdAdjust_Click"), [this] { cmdAdjust_Click(); });
  on(ui_.cmdClose, &QPushButton::clicked, QStringLiteral("cmdClose_Click"), [this] { Unload(); });
}

// The terms are still filled by the load and by validation; they are just not displayed.
void frmAPAdjust::Form_Load() {
  Clear_Values();
  ui_.txtTerms->setVisible(false);
  if (ui_.lblTerms) ui_.lblTerms->setVisible(false);
}

// Brings the form to the state of a new adjustment, then lets LoadGrid turn it into the read-only
// view if the batch already has one. LoadGrid must come last, since the steps before it empty the
// fields and enable the controls that it fills and locks.
void frmAPAdjust::Clear_Values() {
  clearVoucher();
  ui_.txtVoucher->clear();
  ui_.txtVoucher->setEnabled(true);
  ui_.cmdAdjust->setEnabled(true);
  // A new adjustment's batch is numbered by its save, which names it.
  ui_.lblBatchNum->setText(BatchNum.trimmed().isEmpty() ? QStringLiteral("(NEW)") : BatchNum);
  recorded_ = false;
  // An invalid month fails the load: "Period «…» is not valid."
  periodEnd_ = app::GetPeriodEndDate(BatchPeriod).toString(QStringLiteral("yyyy-MM-dd"));
  LoadGrid();
}

// Empties what a voucher filled: fields and lines (one empty line left).
void frmAPAdjust::clearVoucher() {
  for (QLineEdit* e : {ui_.txtInvDate, ui_.txtTerms, ui_.txtVendorID, ui_.txtAmount, ui_.txtDescription, ui_.txtPayee})
    e->clear();
  // Shrinking to one row drops the earlier voucher's lines. Row 0 gets fresh empty items, which
  // the table owns, and its blank account code is what cmdAdjust_Click takes to mean that no
  // voucher was loaded.
  ui_.grdAccounts->setRowCount(1);
  for (int col = 0; col < 4; ++col) ui_.grdAccounts->setItem(0, col, new QTableWidgetItem);
}

// Writes one line and adds a row when needed. After clearVoucher row 0 already exists, so with
// three lines the first reuses it and the next two extend the table to rows 1 and 2.
void frmAPAdjust::gridLine(int row, const QString& code, const QString& description, const QString& debit,
                           const QString& credit) {
  if (row >= ui_.grdAccounts->rowCount()) ui_.grdAccounts->setRowCount(row + 1);
  const QStringList cells{code, description, debit, credit};
  for (int col = 0; col < 4; ++col) {
    auto* item = new QTableWidgetItem(cells[col]);
    // Columns 2 and 3 hold the debit and credit amounts, aligned right so that their digits line
    // up.
    if (col >= 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui_.grdAccounts->setItem(row, col, item);
  }
}

// The adjustment already recorded by the batch, read-only: it cannot be
// saved a second time.
void frmAPAdjust::LoadGrid() {
  const QString batch = BatchNum.trimmed();
  if (batch.isEmpty()) return;
  db::Connection& c = app::DBConnection();
  auto a = c.OpenRecordset(QStringLiteral("SELECT Voucher, VendorID, Payee, Amount, Terms FROM AP WHERE BATCH = ?"),
                           db::Params{batch});
  // A batch without a voucher in AP leaves recorded_ false and the controls enabled, so the form
  // still takes a new number.
  if (a.Eof()) return;
  ui_.txtVoucher->setText(a.Text(QStringLiteral("Voucher")));
  ui_.txtVendorID->setText(a.Text(QStringLiteral("VendorID")));
  ui_.txtPayee->setText(a.Text(QStringLiteral("Payee")));
  ui_.txtAmount->setText(app::FormatAmount(a.Money(QStringLiteral("Amount"))));
  ui_.txtTerms->setText(a.Text(QStringLiteral("Terms")));
  auto h = c.OpenRecordset(QStringLiteral("SELECT Particular, BatchDate FROM JV WHERE Batch = ?"), db::Params{batch});
  // The JV header is optional here: without it the description and date stay empty, and the
  // voucher and its lines are shown all the same.
  if (!h.Eof()) {
    ui_.txtDescription->setText(h.Text(QStringLiteral("Particular")));
    const QDate d = h.Date(QStringLiteral("BatchDate"));
    ui_.txtInvDate->setText(d.isValid() ? d.toString(kAdjustDateFormat) : QString());
  }
  int row = 0;
  for (auto l = c.OpenRecordset(QStringLiteral("SELECT Code, Description, Debit, Credit FROM JVDT WHERE Batch = ? "
                                               "ORDER BY SeqNo"),
                                db::Params{batch});
       !l.Eof(); l.MoveNext())
    gridLine(row++, l.Text(0), l.Text(1), app::FormatAmount(l.Money(QStringLiteral("Debit"))),
             app::FormatAmount(l.Money(QStringLiteral("Credit"))));
  forms::FitColumns(ui_.grdAccounts);
  // From here on the form is a view. The controls are locked for the user, and recorded_ stops the
  // handlers themselves should they still be called.
  ui_.txtVoucher->setEnabled(false);
  ui_.txtDescription->setReadOnly(true);
  ui_.cmdAdjust->setEnabled(false);
  recorded_ = true;
}

// Refusals keep the focus in the number; nothing of an earlier voucher
// stays in the fields or the lines.
void frmAPAdjust::txtVoucher_Validate(bool& cancel) {
  // Without this return, clearVoucher below would wipe the recorded adjustment on display.
  if (recorded_) return;
  clearVoucher();
  const QString typed = ui_.txtVoucher->text();
  // The date comes from the server, not the workstation. The same day is given to readAdjustable,
  // shown in the date field and later passed to the save.
  const QDate today = app::ServerDate().date();
  AdjustableVoucher v;
  try {
    v = readAdjustable(app::DBConnection(), typed, today);
  } catch (const AppError& err) {
    // Refusals are answers meant for the user. Any other error goes on to the caller.
    if (!err.isRefusal()) throw;
    // The icon depends partly on the wording: a number not on file, or a text starting with
    // "Voucher was", gets the exclamation mark and other refusals the information sign. Rewording
    // those messages can change the icon.
    const bool grave = err.number() == errNotOnFile || err.description().startsWith(QLatin1String("Voucher was"));
    forms::MsgBox(err.description(), grave ? forms::vbExclamation : forms::vbInformation);
    cancel = true;
    return;
  }
  ui_.txtVendorID->setText(v.vendorID);
  ui_.txtPayee->setText(v.payee);
  ui_.txtAmount->setText(app::FormatAmount(v.amount));
  // The number is trimmed for the description, so " V100 " gives "ADJUSTMENT OF VOUCHER # V100".
  // The field stays editable, and the save takes whatever text it then holds.
  ui_.txtDescription->setText(QStringLiteral("ADJUSTMENT OF VOUCHER # ") + voucherKey(typed));
  ui_.txtTerms->setText(v.terms);
  ui_.txtInvDate->setText(today.toString(kAdjustDateFormat));
  int row = 0;
  for (const AdjustingLine& l : v.lines)
    gridLine(row++, l.code, l.description, app::FormatAmount(l.debit), app::FormatAmount(l.credit));
  // The lines shown whole: the columns widen to them, and the window with.
  forms::FitColumns(ui_.grdAccounts);
}

// Saves, names the batch the save numbered (in "Batch #" and in the
// answer, by the number the JV book shows) and closes. A refusal (the
// voucher changed meanwhile, a closed JV month, no lines) is told and
// closes too; an error leaves the form open.
void frmAPAdjust::cmdAdjust_Click() {
  if (recorded_) return;
  const QString voucher = voucherKey(ui_.txtVoucher->text());
  // The first account code stands for the whole grid: if it is blank, no lines were proposed. The
  // message is followed by closing the form, so the user starts again from an empty one.
  const QTableWidgetItem* first = ui_.grdAccounts->item(0, 0);
  if (voucher.isEmpty() || !first || first->text().trimmed().isEmpty()) {
    forms::MsgBox(QStringLiteral("Please check Voucher No. and Account Entries! Any one of them should not be blank!"),
                  forms::vbOKOnly);
    Unload();
    return;
  }
  const QDate date = QDate::fromString(ui_.txtInvDate->text(), kAdjustDateFormat);
  try {
    // The grid is not passed on, so changing its cells would not change what is saved.
    const AdjustedVoucher done = adjustVoucher(app::DBConnection(), voucher, date, ui_.txtDescription->text(), app::UserCode);
    // The printed number is preferred and the batch's own is the fallback: a blank printed number
    // with batch "120" names "120".
    const QString batch = done.printed.trimmed().isEmpty() ? done.batch.trimmed() : done.printed.trimmed();
    ui_.lblBatchNum->setText(batch);
    forms::MsgBox(QStringLiteral("Voucher %1 is adjusted by JV batch %2.").arg(voucher, batch), forms::vbInformation);
  } catch (const AppError& err) {
    if (!err.isRefusal()) throw;
    forms::MsgBox(err.description(), forms::vbExclamation);
  }
  Unload();
}

}  // namespace orv::payables
