#include "platform/signin/frmSignIn.h"

#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "database/Demo.h"
#include "platform/forms/Prompts.h"
#include "platform/forms/Controls.h"
#include "platform/forms/SendKeys.h"
#include "platform/signin/PasswordHash.h"
#include "platform/signin/clsCurrentUser.h"

namespace orv::signin {
namespace {

const QString kTitle = QStringLiteral("Sign In");

QLineEdit* lineEdit(QWidget* parent, const char* name, bool secret) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  if (secret) e->setEchoMode(QLineEdit::Password);
  return e;
}


}  // namespace

// ---------------------------------------------------------------- frmSignIn

frmSignIn::frmSignIn(clsCurrentUser& user) : Form(QStringLiteral("frmSignIn")), user_(user) {}

void frmSignIn::buildControls(QWidget* w) {
  w->setWindowTitle(kTitle);
  auto* layout = new QVBoxLayout(w);
  auto* server = new QLabel(w);
  server->setObjectName(QStringLiteral("lblServer"));
  layout->addWidget(server);
  auto* fields = new QFormLayout;
  fields->setObjectName(QStringLiteral("fraFields"));
  auto* txtUserID = lineEdit(w, "txtUserID", false);
  auto* txtPassword = lineEdit(w, "txtPassword", true);
  auto* txtServerPassword = lineEdit(w, "txtServerPassword", true);
  fields->addRow(QStringLiteral("&User ID:"), txtUserID);
  fields->addRow(QStringLiteral("&Password:"), txtPassword);
  fields->addRow(QStringLiteral("&Server password:"), txtServerPassword);
  layout->addLayout(fields);
  auto* wait = new QLabel(w);
  wait->setObjectName(QStringLiteral("lblWait"));
  layout->addWidget(wait);
  auto [cmdOK, cmdCancel] = forms::AddOkCancel(w, layout, QStringLiteral("OK"), QStringLiteral("Cancel"));

  // Enter moves on to the next field; in the last field it signs in.
  on(txtUserID, &QLineEdit::returnPressed, QStringLiteral("txtUserID_KeyPress"),
     [] { forms::SendKeys(QStringLiteral("{Tab}")); });
  on(txtPassword, &QLineEdit::returnPressed, QStringLiteral("txtPassword_KeyPress"), [this] {
    if (control(QStringLiteral("txtServerPassword"))->isVisible()) forms::SendKeys(QStringLiteral("{Tab}"));
    else cmdOK_Click();
  });
  on(txtServerPassword, &QLineEdit::returnPressed, QStringLiteral("txtServerPassword_KeyPress"),
     [this] { cmdOK_Click(); });
  on(cmdOK, &QPushButton::clicked, QStringLiteral("cmdOK_Click"), [this] { cmdOK_Click(); });
  on(cmdCancel, &QPushButton::clicked, QStringLiteral("cmdCancel_Click"),
     [w] { static_cast<QDialog*>(w)->reject(); });
}

void frmSignIn::Form_Load() {
  failures_ = 0;
  waitUntil_ = QDeadlineTimer();
  control<QLabel>(QStringLiteral("lblServer"))->setText(QStringLiteral("Server: %1").arg(user_.ServerName()));
  const bool askServer = user_.needsServerPassword();
  window()->findChild<QFormLayout*>(QStringLiteral("fraFields"))
      ->setRowVisible(control(QStringLiteral("txtServerPassword")), askServer);
  control(QStringLiteral("txtUserID"))->setFocus();
}

bool frmSignIn::waiting() const { return failures_ >= clsCurrentUser::kFailuresBeforeWait && !waitUntil_.hasExpired(); }

void frmSignIn::failed(const QString& message) {
  ++failures_;
  auto* txtPassword = control<QLineEdit>(QStringLiteral("txtPassword"));
  txtPassword->clear();
  forms::MsgBox(message, forms::vbExclamation, kTitle);
  if (failures_ >= clsCurrentUser::kFailuresBeforeWait) {
    const int delay = clsCurrentUser::retryDelayMs();
    waitUntil_ = QDeadlineTimer(delay);
    auto* cmdOK = control(QStringLiteral("cmdOK"));
    auto* lblWait = control<QLabel>(QStringLiteral("lblWait"));
    cmdOK->setEnabled(false);
    lblWait->setText(QStringLiteral("Too many failed attempts. Please wait %1 seconds before the next try.")
                         .arg((delay + 999) / 1000));
    QTimer::singleShot(delay, cmdOK, [cmdOK, lblWait] {
      cmdOK->setEnabled(true);
      lblWait->clear();
    });
  }
  txtPassword->setFocus();
}

void frmSignIn::cmdOK_Click() {
  if (waiting()) return;
  auto* txtServerPassword = control<QLineEdit>(QStringLiteral("txtServerPassword"));
  if (!user_.isOpen()) {
    try {
      user_.connect(txtServerPassword->text());
    } catch (const AppError& e) {
      txtServerPassword->clear();
      forms::MsgBox(QStringLiteral("Cannot open the database:\r\n") + e.description(), forms::vbExclamation, kTitle);
      return;
    }
    txtServerPassword->clear();
  }
  const QString userID = control<QLineEdit>(QStringLiteral("txtUserID"))->text();
  const QString password = control<QLineEdit>(QStringLiteral("txtPassword"))->text();
  switch (user_.checkUser(userID, password)) {
    case clsCurrentUser::Check::SignedIn:
      user_.finishSignIn();
      static_cast<QDialog*>(window())->accept();
      return;
    case clsCurrentUser::Check::Refused:
      failed(QStringLiteral("The user ID or password is incorrect."));
      return;
    case clsCurrentUser::Check::NotAllowed:
      failed(QStringLiteral("This user may not sign in to the accounting program."));
      return;
  }
}

// ---------------------------------------------------------------- frmDemoPassword

frmDemoPassword::frmDemoPassword(db::Connection& c) : Form(QStringLiteral("frmDemoPassword")), conn_(c) {}

void frmDemoPassword::buildControls(QWidget* w) {
  w->setWindowTitle(QStringLiteral("Orvanta - First Start"));
  auto* layout = new QVBoxLayout(w);
  auto* info = new QLabel(
      QStringLiteral("A demo hospital has been created for you to try Orvanta.\n"
                     "Choose the password of its administrator (user ID %1).\n"
                     "The payables clerk (user ID %2) gets a password only if you give one.")
          .arg(QString::fromLatin1(database::demo::kDemoAdminUserID),
               QString::fromLatin1(database::demo::kDemoClerkUserID)),
      w);
  info->setObjectName(QStringLiteral("lblInfo"));
  layout->addWidget(info);
  auto* fields = new QFormLayout;
  auto* txtPassword = lineEdit(w, "txtPassword", true);
  auto* txtConfirm = lineEdit(w, "txtConfirm", true);
  auto* txtClerkPassword = lineEdit(w, "txtClerkPassword", true);
  fields->addRow(QStringLiteral("Administrator &password:"), txtPassword);
  fields->addRow(QStringLiteral("&Confirm password:"), txtConfirm);
  fields->addRow(QStringLiteral("Payables &clerk's password:"), txtClerkPassword);
  layout->addLayout(fields);
  auto [cmdOK, cmdCancel] = forms::AddOkCancel(w, layout, QStringLiteral("OK"), QStringLiteral("Cancel"));
  for (auto* e : {txtPassword, txtConfirm})
    on(e, &QLineEdit::returnPressed, e->objectName() + QStringLiteral("_KeyPress"),
       [] { forms::SendKeys(QStringLiteral("{Tab}")); });
  on(txtClerkPassword, &QLineEdit::returnPressed, QStringLiteral("txtClerkPassword_KeyPress"),
     [this] { cmdOK_Click(); });
  on(cmdOK, &QPushButton::clicked, QStringLiteral("cmdOK_Click"), [this] { cmdOK_Click(); });
  on(cmdCancel, &QPushButton::clicked, QStringLiteral("cmdCancel_Click"),
     [w] { static_cast<QDialog*>(w)->reject(); });
}

void frmDemoPassword::cmdOK_Click() {
  auto* txtPassword = control<QLineEdit>(QStringLiteral("txtPassword"));
  auto* txtConfirm = control<QLineEdit>(QStringLiteral("txtConfirm"));
  auto* txtClerkPassword = control<QLineEdit>(QStringLiteral("txtClerkPassword"));
  const QString tooShort = QStringLiteral("A password must have at least %1 characters.").arg(kMinimumLength);
  if (txtPassword->text().size() < kMinimumLength) {
    forms::MsgBox(tooShort, forms::vbExclamation);
    txtPassword->setFocus();
    return;
  }
  if (txtConfirm->text() != txtPassword->text()) {
    forms::MsgBox(QStringLiteral("The two passwords do not match."), forms::vbExclamation);
    txtConfirm->clear();
    txtConfirm->setFocus();
    return;
  }
  if (!txtClerkPassword->text().isEmpty() && txtClerkPassword->text().size() < kMinimumLength) {
    forms::MsgBox(tooShort, forms::vbExclamation);
    txtClerkPassword->setFocus();
    return;
  }
  setDemoPasswords(conn_, txtPassword->text(), txtClerkPassword->text());
  static_cast<QDialog*>(window())->accept();
}

}  // namespace orv::signin
