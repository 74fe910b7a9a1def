#include "app/frmPassword.h"

#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/FormOpeners.h"
#include "app/frmUserSettings.h"
#include "app/modAdminCode.h"
#include "app/modBooks.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"

namespace orv::app {

frmPassword::frmPassword() : Form(QStringLiteral("frmPassword")) {}

void frmPassword::buildControls(QWidget* w) {
  w->setWindowTitle(QStringLiteral("Password Entry"));
  auto* layout = new QVBoxLayout(w);
  auto* frame = new QGroupBox(QStringLiteral("Password"), w);
  frame->setObjectName(QStringLiteral("fraPassword"));
  auto* inFrame = new QVBoxLayout(frame);
  QLineEdit* txtPassword = forms::NewMaskedBox(frame, "txtPassword");
  inFrame->addWidget(txtPassword);
  layout->addWidget(frame);

  auto [cmdOK, cmdCancel] = forms::AddOkCancel(w, layout);

  auto* validation = new forms::FocusValidation(w, name());
  validation->onValidate(txtPassword, [this](bool& cancel) { txtPassword_Validate(cancel); });
  validation->setCausesValidation(cmdCancel, false);

  on(txtPassword, &QLineEdit::returnPressed, QStringLiteral("txtPassword_KeyPress"), [this] { cmdOK_Click(); });
  on(cmdOK, &QPushButton::clicked, QStringLiteral("cmdOK_Click"), [this] { cmdOK_Click(); });
  // Esc and the close box are Cancel (the dialog rejects).
  on(cmdCancel, &QPushButton::clicked, QStringLiteral("cmdCancel_Click"), [this] { Unload(); });
}

void frmPassword::Form_Load() {
  acceptedCode_.clear();
  control(QStringLiteral("txtPassword"))->setFocus();
}

void frmPassword::txtPassword_Validate(bool& cancel) {
  auto* box = control<QLineEdit>(QStringLiteral("txtPassword"));
  if (VerifyAdminCode(box->text())) {
    acceptedCode_ = box->text();
    return;
  }
  forms::MsgBox(QStringLiteral("Invalid password!"), forms::vbExclamation);
  cancel = true;
  box->setFocus();
}

void frmPassword::cmdOK_Click() {
  // Reached with the right code: the box was checked when the focus left
  // it. Enter in the box, or the access key, check it here.
  if (acceptedCode_.isEmpty() || acceptedCode_ != control<QLineEdit>(QStringLiteral("txtPassword"))->text()) {
    bool cancel = false;
    txtPassword_Validate(cancel);
    if (cancel) return;
  }
  switch (FormOption) {
    case 1:
      if (!openForm(QStringLiteral("frmHospitalInfo"), window())) return;
      break;
    case 2:
      forms::instance<frmUserSettings>().ShowModal(window());
      break;
    default:
      return;
  }
  Unload();
}

}  // namespace orv::app
