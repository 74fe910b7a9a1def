/*
 * Builds a small dialog and turns the clerk's choices into codes held in the form's own fields.
 * Form_Load sets the controls from the EditOnly and DivisionOnly switches, so these must be set
 * before the window is shown. The two buttons store or clear the answers, mark the window as
 * answered and unload it; Form_Unload uses that mark to tell a button from the close box.
 */
#include "disbursements/vouchers/frmChkVoucherSelect.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/forms/Controls.h"

namespace orv::disbursements {

frmChkVoucherSelect::frmChkVoucherSelect() : Form(QStringLiteral("frmChkVoucherSelect")) {}

void frmChkVoucherSelect::buildControls(QWidget* w) {
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Voucher"));
  auto* outer = new QVBoxLayout(w);
  auto* frame = forms::NewControl<QGroupBox>(w, "Frame1");
  outer->addWidget(frame);
  auto* grid = new QGridLayout(frame);
  ui_.Label2 = forms::NewControl<QLabel>(frame, "Label2");
  ui_.Label2->setText(QStringLiteral("Voucher:"));
  grid->addWidget(ui_.Label2, 0, 0);
  ui_.optEdit = forms::NewControl<QRadioButton>(frame, "optEdit");
  ui_.optEdit->setText(QStringLiteral("Edit voucher"));
  grid->addWidget(ui_.optEdit, 0, 1);
  ui_.optNew = forms::NewControl<QRadioButton>(frame, "optNew");
  ui_.optNew->setText(QStringLiteral("Create new voucher"));
  grid->addWidget(ui_.optNew, 1, 1);
  auto* label1 = forms::NewControl<QLabel>(frame, "Label1");
  label1->setText(QStringLiteral("Division:"));
  grid->addWidget(label1, 2, 0);
  ui_.cmbDivision = forms::NewControl<QComboBox>(frame, "cmbDivision");
  grid->addWidget(ui_.cmbDivision, 2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  ui_.OKButton = forms::NewButton(w, "OKButton", QStringLiteral("&Ok"));
  ui_.OKButton->setDefault(true);
  ui_.CancelButton = forms::NewButton(w, "CancelButton", QStringLiteral("&Cancel"));
  buttons->addWidget(ui_.OKButton);
  buttons->addWidget(ui_.CancelButton);
  outer->addLayout(buttons);
  on(ui_.OKButton, &QPushButton::clicked, QStringLiteral("OKButton_Click"), [this] { OKButton_Click(); });
  on(ui_.CancelButton, &QPushButton::clicked, QStringLiteral("CancelButton_Click"), [this] { CancelButton_Click(); });
}

void frmChkVoucherSelect::Form_Load() {
  // Lowered at each opening, so that Form_Unload clears old answers unless a button raises it
  // again.
  answered_ = false;
  ui_.cmbDivision->clear();
  ui_.cmbDivision->addItems({QStringLiteral("HOSPITAL"), QStringLiteral("SCHOOL")});
  // This entry must stay third: OKButton_Click goes by position, 0 giving H, 1 giving S and
  // anything else an empty code.
  if (DivisionOnly_) ui_.cmbDivision->addItem(QStringLiteral("(ALL TRANSACTIONS)"));
  ui_.cmbDivision->setCurrentIndex(0);
  ui_.optNew->setChecked(true);
  if (EditOnly_) {
    ui_.optNew->setEnabled(false);
    ui_.optEdit->setChecked(true);
  }
  if (DivisionOnly_) {
    for (QWidget* c : std::initializer_list<QWidget*>{ui_.optEdit, ui_.optNew, ui_.Label2}) c->setEnabled(false);
  }
}

void frmChkVoucherSelect::OKButton_Click() {
  const int chosen = ui_.cmbDivision->currentIndex();
  Division_ = chosen == 0 ? QStringLiteral("H") : chosen == 1 ? QStringLiteral("S") : QString();
  DivisionName_ = ui_.cmbDivision->currentText();
  // With DivisionOnly this still gives NEW or EDIT from the disabled buttons. TransType is then
  // what tells an OK on all transactions from a Cancel, as both leave Division empty.
  TransType_ = ui_.optNew->isChecked() ? QStringLiteral("NEW") : QStringLiteral("EDIT");
  // Must be set before Unload, or Form_Unload would clear the answers just stored.
  answered_ = true;
  Unload();
}

void frmChkVoucherSelect::CancelButton_Click() {
  Division_.clear();
  TransType_.clear();
  answered_ = true;
  Unload();
}

// The close box answers as Cancel does: no answer of an earlier opening
// stays to be taken for this one's.
void frmChkVoucherSelect::Form_Unload() {
  if (answered_) return;
  Division_.clear();
  TransType_.clear();
}

}  // namespace orv::disbursements
