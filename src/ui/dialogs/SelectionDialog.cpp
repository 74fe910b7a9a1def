/*
 * Runs a modal dialog around one bool and builds the rows of controls that selection forms are put
 * together from. showForResult clears result_, waits in ShowModal and returns what closeWithOk or
 * closeWithCancel left there. The year and bank rows register their checks with one
 * FocusValidation per window, from which Cancel and the browse button are exempted.
 */
#include "ui/dialogs/SelectionDialog.h"

#include <QBoxLayout>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/Fit.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/SendKeys.h"
#include "ui/dialogs/DialogSupport.h"

namespace orv::ui::dialogs {

bool SelectionDialog::showForResult() {
  result_ = false;
  ShowModal();
  return result_;
}

void SelectionDialog::closeWithOk() {
  // Set before accept(), so that the value is in place when ShowModal returns to showForResult. If
  // the window is no QDialog, only the flag changes.
  result_ = true;
  if (auto* d = qobject_cast<QDialog*>(window())) d->accept();
}

void SelectionDialog::closeWithCancel() {
  result_ = false;
  if (auto* d = qobject_cast<QDialog*>(window())) d->reject();
}

SelectionDialog::OptionButtons SelectionDialog::addOptionButtons(QWidget* w, QBoxLayout* layout,
                                                                std::function<void()> onOk, const QString& okCaption,
                                                                const QString& cancelCaption,
                                                                const QString& helpCaption) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  OptionButtons b;
  b.ok = NewOptionButton(w, 0, okCaption);
  b.cancel = NewOptionButton(w, 1, cancelCaption);
  row->addWidget(b.ok);
  row->addWidget(b.cancel);
  if (!helpCaption.isEmpty()) {
    b.help = NewOptionButton(w, 3, helpCaption);
    b.help->setEnabled(false);  // no help to show
    row->addWidget(b.help);
  }
  layout->addLayout(row);
  // Without this, Cancel could not be reached from a box whose check refuses to let the focus go.
  noValidation(w, b.cancel);
  // Clicking OK closes nothing by itself: onOk makes its checks and has to call closeWithOk, else
  // the window stays open.
  on(b.ok, &QPushButton::clicked, QStringLiteral("cmdOption_Click"), std::move(onOk));
  on(b.cancel, &QPushButton::clicked, QStringLiteral("cmdOption_Click"), [this] { closeWithCancel(); });
  return b;
}

QLineEdit* SelectionDialog::addYearBox(QWidget* w, QFormLayout* fields) {
  auto* box = forms::NewControl<QLineEdit>(w, "txtYear");
  forms::EnterMovesOn(box);
  fields->addRow(QStringLiteral("Year"), box);
  // An empty box is refused as well, since it does not hold four digits.
  validation(w).onValidate(box, [box](bool& cancel) { cancel = !YearValid(box); });
  return box;
}

QFormLayout* SelectionDialog::addFrame(QWidget* w, QBoxLayout* layout, const QString& title) {
  auto* frame = new QGroupBox(title, w);
  auto* fields = new QFormLayout(frame);
  layout->addWidget(frame);
  return fields;
}

forms::FocusValidation& SelectionDialog::validation(QWidget* w) {
  // The QPointer turns null once the object is deleted with its window. The parent test covers a
  // new window opened while the former object still exists. Otherwise the same object is returned,
  // so all checks of a window gather in one place.
  if (!validation_ || validation_->parent() != w) validation_ = new forms::FocusValidation(w, name());
  return *validation_;
}

void SelectionDialog::noValidation(QWidget* w, QWidget* control) { validation(w).setCausesValidation(control, false); }

void SelectionDialog::addBankRow(QWidget* w, QFormLayout* fields, QLineEdit*& txtBank, QPushButton*& cmdCashInBank) {
  auto* row = new QHBoxLayout;
  txtBank = new QLineEdit(w);
  txtBank->setObjectName(QStringLiteral("txtBank"));
  // With no typing possible, the handlers below can take an empty box to mean that no bank was
  // picked.
  txtBank->setReadOnly(true);
  // Wide enough for a bank's whole name, not its end.
  forms::FitForNames({txtBank});
  cmdCashInBank = forms::NewButton(w, "cmdCashInBank", QStringLiteral("..."));
  row->addWidget(txtBank);
  row->addWidget(cmdCashInBank);
  fields->addRow(QStringLiteral("Bank Acct"), row);
  // The handlers run long after this call has returned, so they capture a copy of the pointer, not
  // the caller's variable behind the reference.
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
  // A box that already shows a bank lets the focus go without opening the list. An empty one opens
  // it, and the focus moves on only after a pick.
  validation(w).onValidate(box, [this, box](bool& cancel) {
    if (box->text().isEmpty() && !PickBank(bank_, box)) cancel = true;
  });
}

}  // namespace orv::ui::dialogs
