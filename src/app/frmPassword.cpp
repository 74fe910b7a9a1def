#include "app/frmPassword.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/FormOpeners.h"
#include "app/frmUserSettings.h"
#include "app/modAdminCode.h"
#include "app/modBooks.h"
#include "app/module1.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"

namespace orv::app {

frmPassword::frmPassword() : Form(QStringLiteral("frmPassword")) {}

void frmPassword::buildControls(QWidget* w) {
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Password Entry"));
  auto* layout = new QVBoxLayout(w);
  ui_.fraPassword = new QGroupBox(QStringLiteral("Password"), w);
  ui_.fraPassword->setObjectName(QStringLiteral("fraPassword"));
  auto* inFrame = new QVBoxLayout(ui_.fraPassword);
  ui_.txtPassword = forms::NewMaskedBox(ui_.fraPassword, "txtPassword");
  inFrame->addWidget(ui_.txtPassword);
  layout->addWidget(ui_.fraPassword);
  std::tie(ui_.cmdOK, ui_.cmdCancel) = forms::AddOkCancel(w, layout);

  auto* validation = new forms::FocusValidation(w, name());
  validation->onValidate(ui_.txtPassword, [this](bool& cancel) { txtPassword_Validate(cancel); });
  validation->setCausesValidation(ui_.cmdCancel, false);

  // Enter presses O&K once the key has been handled: O&K may close the
  // prompt, and the box must not go while its key press is under way.
  on(ui_.txtPassword, &QLineEdit::returnPressed, QStringLiteral("txtPassword_KeyPress"),
     [this] { QMetaObject::invokeMethod(ui_.cmdOK, &QPushButton::click, Qt::QueuedConnection); });
  on(ui_.cmdOK, &QPushButton::clicked, QStringLiteral("cmdOK_Click"), [this] { cmdOK_Click(); });
  // Esc and the close box are Cancel (the dialog rejects).
  on(ui_.cmdCancel, &QPushButton::clicked, QStringLiteral("cmdCancel_Click"), [this] { Unload(); });
}

void frmPassword::Form_Load() {
  acceptedCode_.clear();
  if (!HasAdminCode()) {
    // Nothing to check the code against: the prompt does not open.
    forms::MsgBox(QStringLiteral("No administrator code is set. Ask your administrator to set one."),
                  forms::vbExclamation);
    Unload();
    return;
  }
  ui_.txtPassword->setFocus();
}

void frmPassword::txtPassword_Validate(bool& cancel) {
  const QString code = ui_.txtPassword->text();
  signin::RetryGate gate = AdminCodeGate(DBConnection());
  if (gate.waiting()) {
    forms::MsgBox(gate.waitMessage(), forms::vbExclamation);
  } else if (VerifyAdminCode(code)) {
    gate.succeeded();
    acceptedCode_ = code;
    return;
  } else {
    gate.failed();
    forms::MsgBox(QStringLiteral("Invalid password!"), forms::vbExclamation);
  }
  cancel = true;
  ui_.txtPassword->setFocus();
}

void frmPassword::cmdOK_Click() {
  // Reached with the right code: the box was checked when the focus left
  // it. Enter in the box, or the access key, check it here.
  if (acceptedCode_.isEmpty() || acceptedCode_ != ui_.txtPassword->text()) {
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
