/*
 * Collects two months, an account and a department, and hands them back as strings. Values travel
 * from ShowDialog's arguments into the members, from there into the boxes in Form_Load, and back
 * the same way through OKButton_Click once OK is pressed. The account governs the department:
 * accountFound sets departmentLocked_ through lockDepartment, and both the department box's check
 * and its browse button read that flag before any department lookup. The browse buttons run the
 * same lookups as the checks on leaving a box.
 */
#include "ui/dialogs/frmSelectPeriodAccountCstCtr.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/forms/Controls.h"
#include "platform/forms/Text.h"
#include "ui/Lookups.h"
#include "platform/forms/Fields.h"
#include "platform/forms/modLayout.h"
#include "ui/dialogs/DialogSupport.h"

namespace orv::ui::dialogs {

namespace {
const QString kMonthShown = QStringLiteral("MMM yyyy");

// A code box with its browse button ("..."), as one row of the form.
QLineEdit* addCodeRow(QWidget* w, QFormLayout* fields, const QString& label, const char* box, const char* button,
                      QPushButton*& browse) {
  auto* row = new QHBoxLayout;
  auto* edit = forms::NewControl<QLineEdit>(w, box);
  browse = forms::NewButton(w, button, QStringLiteral("..."));
  row->addWidget(edit);
  row->addWidget(browse);
  fields->addRow(label, row);
  forms::EnterMovesOn(edit);
  return edit;
}
}  // namespace

int frmSelectPeriodAccountCstCtr::ShowDialog(QString& StartPeriod, QString& EndPeriod, QString& Account,
                                             QString& CostCenter) {
  start_ = StartPeriod;
  end_ = EndPeriod;
  account_ = Account;
  costCenter_ = CostCenter;
  // The members must be filled before this call, because Form_Load reads them while the dialog
  // opens. Only OKButton_Click assigns them afterwards, so copying them back after a cancel
  // returns the caller's own values.
  const bool ok = showForResult();
  StartPeriod = start_;
  EndPeriod = end_;
  Account = account_;
  CostCenter = costCenter_;
  return ok ? 1 : 2;
}

void frmSelectPeriodAccountCstCtr::buildControls(QWidget* w) {
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Report Options"));
  auto* layout = new QVBoxLayout(w);
  auto* fields = new QFormLayout;
  layout->addLayout(fields);
  ui_.dtpStart = forms::NewDatePicker(w, "dtpStart", kMonthShown);
  ui_.dtpEnd = forms::NewDatePicker(w, "dtpEnd", kMonthShown);
  fields->addRow(QStringLiteral("Starting Month:"), ui_.dtpStart);
  fields->addRow(QStringLiteral("Ending Month:"), ui_.dtpEnd);
  ui_.txtAccount = addCodeRow(w, fields, QStringLiteral("Account :"), "txtAccount", "cmdAccount", ui_.cmdAccount);
  ui_.txtCstCtr = addCodeRow(w, fields, QStringLiteral("Department :"), "txtCstCtr", "cmdCstCtr", ui_.cmdCstCtr);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  ui_.OKButton = forms::NewButton(w, "OKButton", QStringLiteral("OK"));
  ui_.CancelButton = forms::NewButton(w, "CancelButton", QStringLiteral("Cancel"));
  buttons->addWidget(ui_.OKButton);
  buttons->addWidget(ui_.CancelButton);
  layout->addLayout(buttons);
  // Cancel has to work while a box holds a code that fails its check, and a browse button has to
  // be reachable to replace such a code.
  for (QWidget* free : {static_cast<QWidget*>(ui_.CancelButton), static_cast<QWidget*>(ui_.cmdAccount),
                        static_cast<QWidget*>(ui_.cmdCstCtr)})
    noValidation(w, free);
  // The browse buttons do not check the boxes, so leaving a box by Tab or
  // Enter goes past them to the next field, which does; they come last.
  const QList<QWidget*> order{ui_.dtpStart,   ui_.dtpEnd,       ui_.txtAccount, ui_.txtCstCtr,
                              ui_.OKButton,   ui_.CancelButton, ui_.cmdAccount, ui_.cmdCstCtr};
  // Each call links one neighbouring pair, so the loop starts at 1 and the eight controls take
  // seven calls.
  for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);

  // An empty account is accepted and empties the department too, but leaves the lock as it was. An
  // account that is not found locks the department and refuses the box.
  validation(w).onValidate(ui_.txtAccount, [this](bool& cancel) {
    if (ui_.txtAccount->text().trimmed().isEmpty()) ui_.txtCstCtr->clear();
    else if (!accountFound()) {
      lockDepartment(true);
      cancel = true;
    }
  });
  // Text in a locked department box is erased instead of looked up, so it cannot hold the user
  // there. Unlocked, only an empty box or a code that is found passes.
  validation(w).onValidate(ui_.txtCstCtr, [this](bool& cancel) {
    if (ui_.txtCstCtr->text().trimmed().isEmpty()) return;
    if (departmentLocked_) ui_.txtCstCtr->clear();
    else cancel = !costCenterFound();
  });
  // The result is ignored here: a failed lookup leaves the account text and the lock unchanged.
  on(ui_.cmdAccount, &QPushButton::clicked, QStringLiteral("cmdAccount_Click"), [this] { accountFound(); });
  on(ui_.cmdCstCtr, &QPushButton::clicked, QStringLiteral("cmdCstCtr_Click"), [this] {
    if (!departmentLocked_) costCenterFound();
  });
  on(ui_.OKButton, &QPushButton::clicked, QStringLiteral("OKButton_Click"), [this] { OKButton_Click(); });
  on(ui_.CancelButton, &QPushButton::clicked, QStringLiteral("CancelButton_Click"), [this] { closeWithCancel(); });
}

void frmSelectPeriodAccountCstCtr::Form_Load() {
  SelectionDialog::Form_Load();
  ui_.dtpStart->setDate(PeriodStartOrThisMonth(start_));
  ui_.dtpEnd->setDate(PeriodStartOrThisMonth(end_));
  ui_.txtAccount->setText(account_);
  ui_.txtCstCtr->setText(costCenter_);
  // The account is not looked up on opening. If it comes without a department, the box stays
  // locked until accountFound succeeds.
  lockDepartment(costCenter_.isEmpty());
  ui_.dtpStart->setFocus();
}

// Change the lock only through here, so that the flag and the box agree. Unlocking keeps the text
// already in the box.
void frmSelectPeriodAccountCstCtr::lockDepartment(bool lock) {
  departmentLocked_ = lock;
  forms::LockTextBox(ui_.txtCstCtr, lock);
  if (lock) ui_.txtCstCtr->clear();  // never another account's department
}

bool frmSelectPeriodAccountCstCtr::accountFound() {
  const LookupAnswer account = ValidateByName(QStringLiteral("ACCT"), ui_.txtAccount->text(), QStringLiteral("ALL"));
  if (!account.found) return false;
  ui_.txtAccount->setText(account.code);
  // Only a Subsidiary value of 1 opens the department box. A missing or non-numeric value converts
  // to 0 and therefore locks it.
  lockDepartment(account.extra.value(QStringLiteral("Subsidiary")).toInt() != 1);
  return true;
}

// Does not test the lock itself, so callers must check departmentLocked_ first, as both do now. On
// failure the typed text stays.
bool frmSelectPeriodAccountCstCtr::costCenterFound() {
  const LookupAnswer costCenter = ValidateByName(QStringLiteral("CSTCTR"), ui_.txtCstCtr->text());
  if (!costCenter.found) return false;
  ui_.txtCstCtr->setText(costCenter.code);
  return true;
}

// Takes the boxes as they stand, without another lookup or a comparison of the months. A start
// date of 15 March 2024 is stored as "202403". The members must be set before closing, since
// ShowDialog copies them out afterwards.
void frmSelectPeriodAccountCstCtr::OKButton_Click() {
  start_ = PeriodOf(ui_.dtpStart->date());
  end_ = PeriodOf(ui_.dtpEnd->date());
  account_ = forms::TrimSpaces(ui_.txtAccount->text());
  costCenter_ = forms::TrimSpaces(ui_.txtCstCtr->text());
  closeWithOk();
}

}  // namespace orv::ui::dialogs
