/*
 * Asks for a new administrator code twice and has it changed. buildControls makes the two masked
 * boxes and leads both OK and Enter in the second box to cmdOK_Click, which checks the length,
 * then that both entries match, before it hands the code to ChangeAdminCode.
 */
#include "app/frmAdminCode.h"

#include <QDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/modAdminCode.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/Prompts.h"

namespace orv::app {

frmAdminCode::frmAdminCode() : Form(QStringLiteral("frmAdminCode")) {}

void frmAdminCode::buildControls(QWidget* w) {
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Administrator Code"));
  auto* layout = new QVBoxLayout(w);
  auto* fields = new QFormLayout;
  ui_.txtNewCode = forms::NewMaskedBox(w, "txtNewCode");
  ui_.txtConfirm = forms::NewMaskedBox(w, "txtConfirm");
  fields->addRow(QStringLiteral("&New code"), ui_.txtNewCode);
  fields->addRow(QStringLiteral("&Type it again"), ui_.txtConfirm);
  layout->addLayout(fields);
  std::tie(ui_.cmdOK, ui_.cmdCancel) = forms::AddOkCancel(w, layout);

  forms::EnterMovesOn(ui_.txtNewCode);
  on(ui_.txtConfirm, &QLineEdit::returnPressed, QStringLiteral("txtConfirm_KeyPress"), [this] { cmdOK_Click(); });
  on(ui_.cmdOK, &QPushButton::clicked, QStringLiteral("cmdOK_Click"), [this] { cmdOK_Click(); });
  on(ui_.cmdCancel, &QPushButton::clicked, QStringLiteral("cmdCancel_Click"), [this] { Unload(); });
}

void frmAdminCode::Form_Load() { ui_.txtNewCode->setFocus(); }

void frmAdminCode::cmdOK_Click() {
  const QString code = ui_.txtNewCode->text();
  // The length is checked before the match, so a code that is too short is reported as such even
  // when both boxes agree. The first box keeps its text, while a mismatch clears the second.
  if (code.size() < kAdminCodeMinLength) {
    forms::MsgBox(QStringLiteral("The administrator code must have at least %1 characters.").arg(kAdminCodeMinLength),
                  forms::vbExclamation);
    ui_.txtNewCode->setFocus();
    return;
  }
  if (ui_.txtConfirm->text() != code) {
    forms::MsgBox(QStringLiteral("The two codes typed differ. Please type the new code again."), forms::vbExclamation);
    ui_.txtConfirm->clear();
    ui_.txtConfirm->setFocus();
    return;
  }
  ChangeAdminCode(code);
  forms::MsgBox(QStringLiteral("The administrator code has been changed."), forms::vbInformation);
  // The cast relies on this form's window being a QDialog; accept() ends it after the message.
  static_cast<QDialog*>(window())->accept();
}

}  // namespace orv::app
