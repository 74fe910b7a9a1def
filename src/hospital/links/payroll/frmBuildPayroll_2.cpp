/*
 * Edits a working copy of one link in a modal dialog and hands it back only on Accept. ShowDialog
 * copies the caller's link into fields_, Form_Load spreads it over the boxes, and cmdAccept_Click
 * gathers the boxes into fields_ again once its checks pass. In between, leaving the account, rule
 * or department box runs its check, and the account's Subsidiary() value sets needsDepartment_,
 * which decides whether rule 0 may stand. The search buttons fill the same boxes through the same
 * master classes, and result_ tells ShowDialog how the dialog ended.
 */
#include "hospital/links/payroll/frmBuildPayroll_2.h"

#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/module1.h"
#include "masters/accounts/clsAccount.h"
#include "masters/accounts/clsCostCenter.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"
#include "platform/forms/modLayout.h"

namespace orv::hospital {
namespace {
// Letters typed into a code box come out in capitals.
void payrollUpperCase(QLineEdit* box) {
  // textEdited fires for typing but not for setText, so writing the capitals back does not call
  // this handler again.
  QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& text) {
    const QString upper = text.toUpper();
    if (upper == text) return;
    // setText moves the cursor to the end; without putting it back, a letter typed in the middle
    // of a code would send the next one to the end.
    const int at = box->cursorPosition();
    box->setText(upper);
    box->setCursorPosition(at);
  });
}
}  // namespace

// The two quoted choices repeat the combo items added in Form_Load, so a change of wording there
// belongs here too.
QString frmBuildPayroll_2::NeedsDepartmentMessage(const QString& title) {
  const QChar open(0xAB), close(0xBB);
  return QStringLiteral("The account ") + open + title + close + QStringLiteral(" needs a department\r\n\r\n") +
         QStringLiteral("Please select either ") + open + QStringLiteral("Use payroll department") + close +
         QStringLiteral(" or ") + open + QStringLiteral("Use specified department") + close + u'.';
}

int frmBuildPayroll_2::ShowDialog(PayrollCodeLink& link, QWidget* parent) {
  fields_ = link;
  // Set before showing, since a dialog closed by the close box or Esc runs no handler here that
  // would set it, and an earlier Accept would otherwise still count.
  result_ = 2;  // the close box and Esc cancel
  ShowModal(parent);
  if (result_ == 1) link = fields_;
  return result_;
}

void frmBuildPayroll_2::buildControls(QWidget* w) {
  // Drops the control pointers of an earlier build before new ones are stored.
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Link Details"));
  ui_.validation = new forms::FocusValidation(w, name());
  auto* layout = new QVBoxLayout(w);
  auto* header = forms::NewControl<QLabel>(w, "lblHeader");
  header->setText(QStringLiteral("Link payroll code to accounting"));
  QFont bold = header->font();
  bold.setBold(true);
  bold.setPointSize(bold.pointSize() + 2);
  header->setFont(bold);
  layout->addWidget(header);
  auto* rows = new QFormLayout;
  // Lays out one labelled row: a short box, an optional button and an optional description that
  // gets three times the box's stretch. The payroll row passes no button.
  const auto pair = [&](const QString& label, QWidget* a, QWidget* b, QWidget* c) {
    auto* row = new QHBoxLayout;
    row->addWidget(a, 1);
    if (b) row->addWidget(b);
    if (c) row->addWidget(c, 3);
    rows->addRow(label, row);
  };
  ui_.txtCode = forms::NewControl<QLineEdit>(w, "txtCode");
  ui_.txtDescription = forms::NewControl<QLineEdit>(w, "txtDescription");
  pair(QStringLiteral("Payroll :"), ui_.txtCode, nullptr, ui_.txtDescription);
  ui_.txtAcct = forms::NewControl<QLineEdit>(w, "txtAcct");
  ui_.cmdSearchAcct = forms::NewButton(w, "cmdSearchAcct", QStringLiteral("..."));
  ui_.txtAcctDesc = forms::NewControl<QLineEdit>(w, "txtAcctDesc");
  pair(QStringLiteral("Accounting :"), ui_.txtAcct, ui_.cmdSearchAcct, ui_.txtAcctDesc);
  ui_.comDepartments = forms::NewControl<QComboBox>(w, "comDepartments");
  rows->addRow(QStringLiteral("With departments?"), ui_.comDepartments);
  ui_.txtDept = forms::NewControl<QLineEdit>(w, "txtDept");
  ui_.cmdSearchDept = forms::NewButton(w, "cmdSearchDept", QStringLiteral("..."));
  ui_.txtDeptDesc = forms::NewControl<QLineEdit>(w, "txtDeptDesc");
  pair(QStringLiteral("Default Dept:"), ui_.txtDept, ui_.cmdSearchDept, ui_.txtDeptDesc);
  layout->addLayout(rows);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  ui_.cmdAccept = forms::NewButton(w, "cmdAccept", QStringLiteral("&Accept"));
  ui_.cmdCancel = forms::NewButton(w, "cmdCancel", QStringLiteral("&Cancel"));
  bottom->addWidget(ui_.cmdAccept);
  bottom->addWidget(ui_.cmdCancel);
  layout->addLayout(bottom);
  for (QPushButton* b : {ui_.cmdSearchAcct, ui_.cmdSearchDept}) {
    b->setMaximumWidth(28);
    // Click focus only: Tab goes from the code box past the search button.
    b->setFocusPolicy(Qt::ClickFocus);
  }
  for (QWidget* f : {static_cast<QWidget*>(ui_.txtCode), static_cast<QWidget*>(ui_.txtDescription),
                     static_cast<QWidget*>(ui_.txtAcct), static_cast<QWidget*>(ui_.txtAcctDesc),
                     static_cast<QWidget*>(ui_.comDepartments), static_cast<QWidget*>(ui_.txtDept),
                     static_cast<QWidget*>(ui_.txtDeptDesc)})
    forms::EnterMovesOn(f);
  payrollUpperCase(ui_.txtAcct);
  payrollUpperCase(ui_.txtDept);

  ui_.validation->onValidate(ui_.txtAcct, [this](bool& cancel) { txtAcct_Validate(cancel); });
  ui_.validation->onValidate(ui_.comDepartments, [this](bool& cancel) { comDepartments_Validate(cancel); });
  ui_.validation->onValidate(ui_.txtDept, [this](bool& cancel) { txtDept_Validate(cancel); });
  // Search and Cancel must work while a box holds an entry that fails its check. Accept is left
  // out of this list.
  for (QWidget* b : {static_cast<QWidget*>(ui_.cmdSearchAcct), static_cast<QWidget*>(ui_.cmdSearchDept),
                     static_cast<QWidget*>(ui_.cmdCancel)})
    ui_.validation->setCausesValidation(b, false);
  on(ui_.cmdSearchAcct, &QPushButton::clicked, QStringLiteral("cmdSearchAcct_Click"), [this] { cmdSearchAcct_Click(); });
  on(ui_.cmdSearchDept, &QPushButton::clicked, QStringLiteral("cmdSearchDept_Click"), [this] { cmdSearchDept_Click(); });
  on(ui_.cmdAccept, &QPushButton::clicked, QStringLiteral("cmdAccept_Click"), [this] { cmdAccept_Click(); });
  // The cast is unchecked: the form's window has to be a QDialog, here and in cmdAccept_Click.
  auto* dialog = static_cast<QDialog*>(w);
  on(ui_.cmdCancel, &QPushButton::clicked, QStringLiteral("cmdCancel_Click"), [this, dialog] {
    result_ = 2;
    dialog->reject();
  });
}

void frmBuildPayroll_2::Form_Load() {
  // While this is set, comDepartments_Validate does nothing, so filling the list cannot raise its
  // message.
  loading_ = true;
  for (QLineEdit* b : {ui_.txtCode, ui_.txtDescription, ui_.txtAcctDesc, ui_.txtDeptDesc}) forms::LockTextBox(b, true);
  ui_.comDepartments->clear();
  ui_.comDepartments->addItems({QStringLiteral("No department"), QStringLiteral("Use payroll department"),
                                QStringLiteral("Use specified department")});
  ui_.comDepartments->setCurrentIndex(0);
  loading_ = false;
  // LoadDefaultValues.
  ui_.txtCode->setText(fields_.code);
  ui_.txtDescription->setText(fields_.description);
  ui_.txtAcct->setText(fields_.account);
  ui_.txtAcctDesc->setText(fields_.accountName);
  ui_.txtDept->setText(fields_.department);
  ui_.txtDeptDesc->setText(fields_.departmentName);
  // The stored rule doubles as the list index, so the order of the items above must stay 0, 1, 2.
  // A rule outside that range, such as 5 or -1, shows as 0.
  ui_.comDepartments->setCurrentIndex(fields_.rule >= 0 && fields_.rule <= 2 ? fields_.rule : 0);
  // The account passed in decides as a retyped one would.
  needsDepartment_ = false;
  // An empty account, or one not on file, leaves needsDepartment_ false.
  if (!fields_.account.trimmed().isEmpty()) {
    masters::clsAccount account;
    account.Search(fields_.account.trimmed(), QStringLiteral("ALL"));
    needsDepartment_ = account.Found() && account.Subsidiary() == 1;
  }
  ui_.txtAcct->setFocus(Qt::OtherFocusReason);
}

// Shared by the typed and the searched account. Only subsidiary 1 calls for a department: with
// rule 1 chosen, taking an account of subsidiary 0 puts the rule back to 0 and locks the list,
// while one of subsidiary 1 unlocks it and keeps rule 1.
void frmBuildPayroll_2::accountTaken(const QString& code, const QString& title, qint16 subsidiary) {
  ui_.txtAcct->setText(code);
  ui_.txtAcctDesc->setText(title);
  if (subsidiary != 1) {
    needsDepartment_ = false;
    ui_.comDepartments->setCurrentIndex(0);
    forms::LockComboBox(ui_.comDepartments, true);
  } else {
    needsDepartment_ = true;
    forms::LockComboBox(ui_.comDepartments, false);
  }
}

void frmBuildPayroll_2::txtAcct_Validate(bool& cancel) {
  if (app::ATrim(ui_.txtAcct->text()).isEmpty()) {
    ui_.txtAcctDesc->clear();
    return;
  }
  masters::clsAccount account;
  if (!account.Validate(ui_.txtAcct->text(), QStringLiteral("ALL"))) {
    cancel = true;
    return;
  }
  // Takes the code from the account found, not the text as typed.
  accountTaken(account.AccountCode(), account.AccountTitle(), account.Subsidiary());
}

void frmBuildPayroll_2::comDepartments_Validate(bool& cancel) {
  if (loading_) return;
  const int rule = ui_.comDepartments->currentIndex();
  if (rule == 0 && needsDepartment_) {
    forms::MsgBox(NeedsDepartmentMessage(ui_.txtAcctDesc->text()), forms::vbInformation);
    cancel = true;
    return;
  }
  // The department box opens for rule 2 alone. This runs when the list is left, not when a choice
  // is made in it.
  forms::LockTextBox(ui_.txtDept, rule != 2);
}

void frmBuildPayroll_2::txtDept_Validate(bool& cancel) {
  if (app::ATrim(ui_.txtDept->text()).isEmpty()) {
    ui_.txtDept->clear();
    ui_.txtDeptDesc->clear();
    return;
  }
  masters::clsCostCenter cc;
  if (!cc.Validate(ui_.txtDept->text())) {
    cancel = true;
    return;
  }
  ui_.txtDept->setText(cc.Code());
  ui_.txtDeptDesc->setText(cc.Description());
}

void frmBuildPayroll_2::cmdSearchAcct_Click() {
  masters::clsAccount account;
  // An empty code starts the lookup without the typed text. If it yields nothing, the boxes and
  // the rule stay as they were.
  if (account.Validate(QString(), QStringLiteral("ALL")))
    accountTaken(account.AccountCode(), account.AccountTitle(), account.Subsidiary());
  ui_.txtAcct->setFocus(Qt::OtherFocusReason);
}

void frmBuildPayroll_2::cmdSearchDept_Click() {
  // The button follows the box's lock, so a department can't be picked while the box is closed to
  // typing.
  if (forms::IsLocked(ui_.txtDept)) return;
  masters::clsCostCenter cc;
  if (cc.Validate(QString())) {
    ui_.txtDept->setText(cc.Code());
    ui_.txtDeptDesc->setText(cc.Description());
  }
  ui_.txtDept->setFocus(Qt::OtherFocusReason);
}

// Accept checks what the boxes' leave checks may not have seen: the account
// on file, a department rule for an account that needs one (also the
// account passed in), and the department of rule 2. An empty account with
// rule 0 is accepted: it removes the link.
void frmBuildPayroll_2::cmdAccept_Click() {
  const QString code = app::ATrim(ui_.txtAcct->text());
  const int rule = ui_.comDepartments->currentIndex();
  if (!code.isEmpty()) {
    masters::clsAccount account;
    account.Search(code, QStringLiteral("ALL"));
    if (!account.Found()) {
      bool cancel = false;
      // Runs the same check as leaving the box. If it succeeds, accountTaken may have changed the
      // code, needsDepartment_ and the rule.
      txtAcct_Validate(cancel);
      if (cancel) {
        ui_.txtAcct->setFocus(Qt::OtherFocusReason);
        return;
      }
    } else {
      needsDepartment_ = account.Subsidiary() == 1;
    }
    // Reads the list again instead of using the rule taken at the top, which accountTaken may have
    // set back to 0 since.
    if (needsDepartment_ && ui_.comDepartments->currentIndex() == 0) {
      forms::MsgBox(NeedsDepartmentMessage(ui_.txtAcctDesc->text()), forms::vbInformation);
      ui_.comDepartments->setFocus(Qt::OtherFocusReason);
      return;
    }
  } else if (rule != 0) {
    forms::MsgBox(QStringLiteral("Please assign the account."), forms::vbExclamation);
    ui_.txtAcct->setFocus(Qt::OtherFocusReason);
    return;
  }
  if (ui_.comDepartments->currentIndex() == 2 && app::ATrim(ui_.txtDept->text()).isEmpty()) {
    forms::MsgBox(QStringLiteral("Please assign the default department."));
    // The box may still be locked, as only leaving the list with rule 2 opens it; unlocked here,
    // it can take the missing code.
    forms::LockTextBox(ui_.txtDept, false);
    ui_.txtDept->setFocus(Qt::OtherFocusReason);
    return;
  }
  // Reached only after every check has passed, so a refused Accept leaves fields_ unchanged.
  fields_.code = ui_.txtCode->text();
  fields_.description = ui_.txtDescription->text();
  fields_.account = ui_.txtAcct->text();
  fields_.accountName = ui_.txtAcctDesc->text();
  fields_.rule = ui_.comDepartments->currentIndex();
  fields_.department = ui_.txtDept->text();
  fields_.departmentName = ui_.txtDeptDesc->text();
  // Set before the dialog closes, because ShowDialog reads it as soon as ShowModal returns and
  // copies fields_ to the caller only for 1.
  result_ = 1;
  static_cast<QDialog*>(window())->accept();
}

}  // namespace orv::hospital
