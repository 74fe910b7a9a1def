#include "app/frmAdminCode.h"

#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/modAdminCode.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Prompts.h"
#include "platform/forms/SendKeys.h"

namespace orv::app {

frmAdminCode::frmAdminCode() : Form(QStringLiteral("frmAdminCode")) {}

void frmAdminCode::buildControls(QWidget* w) {
  w->setWindowTitle(QStringLiteral("Administrator Code"));
  auto* layout = new QVBoxLayout(w);
  auto* fields = new QFormLayout;
  QLineEdit* txtNewCode = forms::NewMaskedBox(w, "txtNewCode");
  QLineEdit* txtConfirm = forms::NewMaskedBox(w, "txtConfirm");
  fields->addRow(QStringLiteral("&New code"), txtNewCode);
  fields->addRow(QStringLiteral("&Type it again"), txtConfirm);
  layout->addLayout(fields);
  auto [cmdOK, cmdCancel] = forms::AddOkCancel(w, layout);

  on(txtNewCode, &QLineEdit::returnPressed, QStringLiteral("txtNewCode_KeyPress"),
     [] { forms::SendKeys(QStringLiteral("{Tab}")); });
  on(txtConfirm, &QLineEdit::returnPressed, QStringLiteral("txtConfirm_KeyPress"), [this] { cmdOK_Click(); });
  on(cmdOK, &QPushButton::clicked, QStringLiteral("cmdOK_Click"), [this] { cmdOK_Click(); });
  on(cmdCancel, &QPushButton::clicked, QStringLiteral("cmdCancel_Click"), [this] { Unload(); });
}

void frmAdminCode::Form_Load() { control(QStringLiteral("txtNewCode"))->setFocus(); }

void frmAdminCode::cmdOK_Click() {
  auto* txtNewCode = control<QLineEdit>(QStringLiteral("txtNewCode"));
  auto* txtConfirm = control<QLineEdit>(QStringLiteral("txtConfirm"));
  const QString code = txtNewCode->text();
  if (code.size() < kAdminCodeMinLength) {
    forms::MsgBox(QStringLiteral("The administrator code must have at least %1 characters.").arg(kAdminCodeMinLength),
                  forms::vbExclamation);
    txtNewCode->setFocus();
    return;
  }
  if (txtConfirm->text() != code) {
    forms::MsgBox(QStringLiteral("The two codes typed differ. Please type the new code again."), forms::vbExclamation);
    txtConfirm->clear();
    txtConfirm->setFocus();
    return;
  }
  ChangeAdminCode(code);
  forms::MsgBox(QStringLiteral("The administrator code has been changed."), forms::vbInformation);
  static_cast<QDialog*>(window())->accept();
}

}  // namespace orv::app
