/*
 * Runs two dialogs: the sign-in itself, and the first start's choice of the demo hospital's
 * passwords and administrator code. In the sign-in, cmdOK_Click leads each try through fixed
 * steps: open the connection if there is none, ask the RetryGate of the typed user ID, then check
 * the password. Success clears the failures and marks the user as connected before the dialog
 * closes; a refusal is counted and may lock OK for a while. The first-start dialog checks its
 * fields and then writes them in one transaction.
 */
#include "platform/signin/frmSignIn.h"

#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/Prompts.h"
#include "platform/forms/SendKeys.h"
#include "platform/signin/HospitalDatabase.h"
#include "platform/signin/PasswordHash.h"
#include "platform/signin/clsCurrentUser.h"

namespace orv::signin {
namespace {

const QString kTitle = QStringLiteral("Sign In");

QLineEdit* NewTextBox(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  return e;
}

QLabel* NewLabel(QWidget* parent, const char* name, const QString& text = QString()) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QString::fromLatin1(name));
  return l;
}

void moveOn() { forms::SendKeys(QStringLiteral("{Tab}")); }

}  // namespace

// ---------------------------------------------------------------- frmSignIn

frmSignIn::frmSignIn(clsCurrentUser& user) : Form(QStringLiteral("frmSignIn")), user_(user) {}

void frmSignIn::buildControls(QWidget* w) {
  ui_ = {};
  w->setWindowTitle(kTitle);
  auto* layout = new QVBoxLayout(w);
  ui_.lblServer = NewLabel(w, "lblServer");
  layout->addWidget(ui_.lblServer);
  ui_.fraFields = new QFormLayout;
  ui_.fraFields->setObjectName(QStringLiteral("fraFields"));
  ui_.txtUserID = NewTextBox(w, "txtUserID");
  ui_.txtPassword = forms::NewMaskedBox(w, "txtPassword");
  ui_.txtServerPassword = forms::NewMaskedBox(w, "txtServerPassword");
  ui_.fraFields->addRow(QStringLiteral("&User ID:"), ui_.txtUserID);
  ui_.fraFields->addRow(QStringLiteral("&Password:"), ui_.txtPassword);
  ui_.fraFields->addRow(QStringLiteral("&Server password:"), ui_.txtServerPassword);
  layout->addLayout(ui_.fraFields);
  ui_.lblWait = NewLabel(w, "lblWait");
  layout->addWidget(ui_.lblWait);
  std::tie(ui_.cmdOK, ui_.cmdCancel) = forms::AddOkCancel(w, layout, QStringLiteral("OK"), QStringLiteral("Cancel"));

  // Enter moves on to the next field; in the last field it signs in.
  forms::EnterMovesOn(ui_.txtUserID);
  // The password is the last field only while the server password's row is hidden. That is asked
  // at each Enter, because Form_Load sets the row's visibility after the controls are built.
  on(ui_.txtPassword, &QLineEdit::returnPressed, QStringLiteral("txtPassword_KeyPress"), [this] {
    if (ui_.txtServerPassword->isVisible()) moveOn();
    else cmdOK_Click();
  });
  on(ui_.txtServerPassword, &QLineEdit::returnPressed, QStringLiteral("txtServerPassword_KeyPress"),
     [this] { cmdOK_Click(); });
  on(ui_.cmdOK, &QPushButton::clicked, QStringLiteral("cmdOK_Click"), [this] { cmdOK_Click(); });
  on(ui_.cmdCancel, &QPushButton::clicked, QStringLiteral("cmdCancel_Click"),
     [w] { static_cast<QDialog*>(w)->reject(); });
}

void frmSignIn::Form_Load() {
  ui_.lblServer->setText(QStringLiteral("Server: %1").arg(user_.ServerName()));
  // Shown only for PostgreSQL when ShowMain could not connect without a password; with SQLite the
  // row stays hidden.
  ui_.fraFields->setRowVisible(ui_.txtServerPassword, user_.needsServerPassword());
  ui_.txtUserID->setFocus();
}

void frmSignIn::failed(const QString& message, RetryGate& gate) {
  ui_.txtPassword->clear();
  forms::MsgBox(message, forms::vbExclamation, kTitle);
  // True from the fifth failure on. The count stays after a wait has passed, so a sixth failure
  // starts a new wait at once.
  if (gate.failed()) showWait(gate);
  ui_.txtPassword->setFocus();
}

// Locks OK for the whole dialog, whichever user ID is typed next. The text is set once and does
// not count down.
void frmSignIn::showWait(const RetryGate& gate) {
  ui_.cmdOK->setEnabled(false);
  ui_.lblWait->setText(gate.waitMessage());
  // The exact milliseconds are used here, while the message rounds up: 29400 ms left reads as 30
  // seconds. The button is the timer's context, so nothing runs once the button is gone, and the
  // lambda holds a copy of the control pointers instead of the form.
  QTimer::singleShot(int(gate.msLeft()), ui_.cmdOK, [c = ui_] {
    c.cmdOK->setEnabled(true);
    c.lblWait->clear();
  });
}

void frmSignIn::cmdOK_Click() {
  // Enter in a field calls this method directly, so a disabled button alone would not stop a try.
  if (!ui_.cmdOK->isEnabled()) return;  // a wait is under way
  if (!user_.isOpen()) {
    try {
      // After a failure there is still no connection, so the next OK tries again with a newly
      // typed password. Such a failure is not counted: the count is kept in the database that
      // could not be opened.
      user_.connect(ui_.txtServerPassword->text());
    } catch (const AppError& e) {
      ui_.txtServerPassword->clear();
      forms::MsgBox(QStringLiteral("Cannot open the database:\r\n") + e.description(), forms::vbExclamation, kTitle);
      return;
    }
    ui_.txtServerPassword->clear();
  }
  // Must come after the connection is open, since the gate reads its count through it. The ID is
  // trimmed here as in checkUser, so "ab" and " ab " share one count.
  RetryGate gate = user_.signInGate(ui_.txtUserID->text());
  // Leaves before the password is checked and without counting a failure, so a try made during the
  // wait does not lengthen it.
  if (gate.waiting()) {
    // Tries of this user ID, here or on another machine, still wait.
    ui_.txtPassword->clear();
    showWait(gate);
    ui_.txtPassword->setFocus();
    return;
  }
  switch (user_.checkUser(ui_.txtUserID->text(), ui_.txtPassword->text())) {
    case clsCurrentUser::Check::SignedIn:
      // Forgets the earlier failures, so that the next mistyped password is the first of five
      // again.
      gate.succeeded();
      // Must come before the dialog closes: ShowMain drops the connection when it finds the user
      // not marked as connected.
      user_.finishSignIn();
      static_cast<QDialog*>(window())->accept();
      return;
    // One answer for every refusal: it tells nobody whether the password
    // of a user who may not sign in was right.
    case clsCurrentUser::Check::Refused:
    // A right password of a user who may not sign in counts as a failure too; otherwise the wait
    // would give away what the message hides.
    case clsCurrentUser::Check::NotAllowed:
      failed(QStringLiteral("The user ID or password is incorrect, or this user may not sign in."), gate);
      return;
  }
}

// ---------------------------------------------------------------- frmDemoPassword

frmDemoPassword::frmDemoPassword(db::Connection& c, const HospitalDatabase& hospital)
    : Form(QStringLiteral("frmDemoPassword")), conn_(c), hospital_(hospital) {}

void frmDemoPassword::buildControls(QWidget* w) {
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Orvanta - First Start"));
  auto* layout = new QVBoxLayout(w);
  ui_.lblInfo = NewLabel(
      w, "lblInfo",
      QStringLiteral("A demo hospital has been created for you to try Orvanta.\n"
                     "Choose the password of its administrator (user ID %1).\n"
                     "The payables clerk (user ID %2) gets a password only if you give one.\n"
                     "Choose also the administrator code, which guards the settings and the users' rights.\n"
                     "Each password and the administrator code must have at least %3 characters.")
          .arg(hospital_.demoAdministrator, hospital_.demoClerk)
          .arg(hospital_.minimumSecretLength));
  layout->addWidget(ui_.lblInfo);
  auto* fields = new QFormLayout;
  ui_.txtPassword = forms::NewMaskedBox(w, "txtPassword");
  ui_.txtConfirm = forms::NewMaskedBox(w, "txtConfirm");
  ui_.txtClerkPassword = forms::NewMaskedBox(w, "txtClerkPassword");
  ui_.txtAdminCode = forms::NewMaskedBox(w, "txtAdminCode");
  ui_.txtAdminCodeConfirm = forms::NewMaskedBox(w, "txtAdminCodeConfirm");
  fields->addRow(QStringLiteral("Administrator &password:"), ui_.txtPassword);
  fields->addRow(QStringLiteral("&Confirm password:"), ui_.txtConfirm);
  fields->addRow(QStringLiteral("Payables c&lerk's password:"), ui_.txtClerkPassword);
  fields->addRow(QStringLiteral("A&dministrator code:"), ui_.txtAdminCode);
  fields->addRow(QStringLiteral("Con&firm code:"), ui_.txtAdminCodeConfirm);
  layout->addLayout(fields);
  std::tie(ui_.cmdOK, ui_.cmdCancel) = forms::AddOkCancel(w, layout, QStringLiteral("OK"), QStringLiteral("Cancel"));
  // The fifth box is left out because Enter there submits the dialog instead.
  for (QLineEdit* e : {ui_.txtPassword, ui_.txtConfirm, ui_.txtClerkPassword, ui_.txtAdminCode})
    forms::EnterMovesOn(e);
  on(ui_.txtAdminCodeConfirm, &QLineEdit::returnPressed, QStringLiteral("txtAdminCodeConfirm_KeyPress"),
     [this] { cmdOK_Click(); });
  on(ui_.cmdOK, &QPushButton::clicked, QStringLiteral("cmdOK_Click"), [this] { cmdOK_Click(); });
  // Nothing has been written yet at this point. prepareDemoDatabase then closes the connection,
  // and as the administrator still has no password, the next start asks again.
  on(ui_.cmdCancel, &QPushButton::clicked, QStringLiteral("cmdCancel_Click"),
     [w] { static_cast<QDialog*>(w)->reject(); });
}

void frmDemoPassword::Form_Load() { ui_.txtPassword->setFocus(); }

// Reports at most one problem and puts the focus where it can be mended. With a minimum of 8, a
// text of 7 is refused before the two boxes are compared. A null second box means there is nothing
// to confirm, as for the clerk's password.
bool frmDemoPassword::checked(QLineEdit* box, QLineEdit* again, const QString& tooShort, const QString& differ) {
  if (box->text().size() < hospital_.minimumSecretLength) {
    forms::MsgBox(tooShort.arg(hospital_.minimumSecretLength), forms::vbExclamation);
    box->setFocus();
    return false;
  }
  if (again && again->text() != box->text()) {
    forms::MsgBox(differ, forms::vbExclamation);
    again->clear();
    again->setFocus();
    return false;
  }
  return true;
}

void frmDemoPassword::cmdOK_Click() {
  const QString passwordTooShort = QStringLiteral("A password must have at least %1 characters.");
  const QString passwordsDiffer = QStringLiteral("The two passwords do not match.");
  // The checks stop at the first that fails, so one click shows one message. An empty clerk's
  // password skips its check, and the clerk's row is then left as it is.
  if (!checked(ui_.txtPassword, ui_.txtConfirm, passwordTooShort, passwordsDiffer) ||
      (!ui_.txtClerkPassword->text().isEmpty() &&
       !checked(ui_.txtClerkPassword, nullptr, passwordTooShort, passwordsDiffer)) ||
      !checked(ui_.txtAdminCode, ui_.txtAdminCodeConfirm,
               QStringLiteral("The administrator code must have at least %1 characters."),
               QStringLiteral("The two administrator codes do not match.")))
    return;
  // The passwords and the administrator code belong together. The administrator's missing password
  // is what brings this dialog up, so if it were stored without the code, the dialog would not
  // come back to ask for the code.
  db::Transaction tx(conn_);
  setUserPassword(conn_, hospital_.demoAdministrator, ui_.txtPassword->text());
  if (!ui_.txtClerkPassword->text().isEmpty())
    setUserPassword(conn_, hospital_.demoClerk, ui_.txtClerkPassword->text());
  hospital_.setAdminCode(conn_, ui_.txtAdminCode->text());
  tx.commit();
  // Comes after the commit, because prepareDemoDatabase takes an accepted dialog to mean that the
  // sign-in can go ahead on this same connection.
  static_cast<QDialog*>(window())->accept();
}

}  // namespace orv::signin
