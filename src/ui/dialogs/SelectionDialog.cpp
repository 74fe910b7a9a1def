#include "ui/dialogs/SelectionDialog.h"

#include <QBoxLayout>
#include <QDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "platform/forms/FocusValidation.h"
#include "platform/forms/Controls.h"
#include "platform/forms/SendKeys.h"
#include "ui/dialogs/DialogSupport.h"

namespace orv::ui::dialogs {

bool SelectionDialog::showForResult() {
  result_ = false;
  ShowModal();
  return result_;
}

void SelectionDialog::closeWithOk() {
  result_ = true;
  if (auto* d = qobject_cast<QDialog*>(window())) d->accept();
}

void SelectionDialog::closeWithCancel() {
  result_ = false;
  if (auto* d = qobject_cast<QDialog*>(window())) d->reject();
}

QList<QPushButton*> SelectionDialog::addButtonRow(QWidget* w, QBoxLayout* layout,
                                                  const QList<QPair<int, QString>>& buttons) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  QList<QPushButton*> made;
  for (const auto& [index, caption] : buttons) {
    QPushButton* b = NewOptionButton(w, index, caption);
    row->addWidget(b);
    made << b;
  }
  layout->addLayout(row);
  return made;
}

forms::FocusValidation& SelectionDialog::validation(QWidget* w) {
  if (!validation_ || validation_->parent() != w) validation_ = new forms::FocusValidation(w, name());
  return *validation_;
}

void SelectionDialog::noValidation(QWidget* w, QWidget* control) { validation(w).setCausesValidation(control, false); }

void SelectionDialog::addBankRow(QWidget* w, QFormLayout* fields, QLineEdit*& txtBank, QPushButton*& cmdCashInBank) {
  auto* row = new QHBoxLayout;
  txtBank = new QLineEdit(w);
  txtBank->setObjectName(QStringLiteral("txtBank"));
  txtBank->setReadOnly(true);
  cmdCashInBank = forms::NewButton(w, "cmdCashInBank", QStringLiteral("..."));
  row->addWidget(txtBank);
  row->addWidget(cmdCashInBank);
  fields->addRow(QStringLiteral("Bank Acct"), row);
  QLineEdit* box = txtBank;
  on(cmdCashInBank, &QPushButton::clicked, QStringLiteral("cmdCashInBank_Click"), [this, box] { PickBank(bank_, box); });
  noValidation(w, cmdCashInBank);
  // Enter moves on; in the empty box it first opens the list (the browse
  // button it moves to does not check the box), and stays when nothing is
  // picked.
  QPushButton* browse = cmdCashInBank;
  on(box, &QLineEdit::returnPressed, QStringLiteral("txtBank_KeyPress"), [this, box, browse] {
    if (!box->text().isEmpty()) forms::SendKeys(QStringLiteral("{Tab}"));
    else if (PickBank(bank_, box)) browse->setFocus(Qt::TabFocusReason);  // the list had the keyboard meanwhile
  });
  validation(w).onValidate(box, [this, box](bool& cancel) {
    if (box->text().isEmpty() && !PickBank(bank_, box)) cancel = true;
  });
}

}  // namespace orv::ui::dialogs
