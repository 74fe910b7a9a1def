#include "platform/signin/clsCurrentUser.h"

#include <QDialog>
#include <QFileInfo>

#include "platform/forms/Prompts.h"
#include "platform/signin/PasswordHash.h"
#include "platform/signin/SignInSettings.h"
#include "platform/signin/frmSignIn.h"

namespace orv::signin {
namespace {

// Checked in place of a missing user's hash, so that an unknown user ID
// takes as long to refuse as a wrong password.
const QString& stand_inHash() {
  static const QString hash = hashPassword(QStringLiteral("no such user"));
  return hash;
}

}  // namespace

clsCurrentUser::clsCurrentUser()
    : settingsFile_(SignInSettings::defaultFile()), demoFile_(SignInSettings::defaultDemoDatabase()) {}

clsCurrentUser::~clsCurrentUser() = default;

QString clsCurrentUser::ServerName() const { return info_.serverName(); }

QString clsCurrentUser::ConnectionString() const {
  QString text = QStringLiteral("Server=%1;").arg(ServerName());
  if (info_.engine == db::Engine::SQLite) return text + QStringLiteral("File=%1").arg(info_.file);
  return text + QStringLiteral("Port=%1;Database=%2;User=%3").arg(info_.port).arg(info_.database, info_.user);
}

bool clsCurrentUser::needsServerPassword() const { return !conn_ && info_.engine == db::Engine::PostgreSQL; }

void clsCurrentUser::connect(const QString& serverPassword) {
  if (conn_) return;
  db::ConnectionInfo info = info_;
  info.password = serverPassword;
  conn_ = hospital_.open(info, createOnConnect_);
}

void clsCurrentUser::ShowMain() {
  // A file locked by another program until the user is in is a sign-in
  // refused, not a save.
  const db::SigningIn signingIn;
  connected_ = false;
  conn_.reset();
  employeeCode_.clear();
  employeeName_.clear();
  userID_.clear();
  userRights_.clear();
  try {
    if (!hasHospitalDatabase())
      throw AppError(errInvalidArgument, QStringLiteral("Orvanta.signin.clsCurrentUser"),
                     QStringLiteral("The program has not told the sign-in how to open its database."));
    const SignInSettings::Choice choice = SignInSettings::choose(settingsFile_, demoFile_);
    info_ = choice.info;
    createOnConnect_ = false;
    if (choice.embedded) {
      if (!prepareDemoDatabase()) return;
    } else {
      // PostgreSQL's password file may do; else the dialog asks.
      try {
        connect(QString());
      } catch (const AppError&) {
        if (info_.engine == db::Engine::SQLite) throw;
      }
    }
  } catch (const AppError& e) {
    conn_.reset();
    forms::MsgBox(QStringLiteral("Cannot open the database:\r\n") + e.description(), forms::vbExclamation,
                  QStringLiteral("Sign In"));
    return;
  }
  // A database that can only be read opens for looking; the clerk knows
  // before signing in that nothing can be saved yet.
  if (conn_ && conn_->ReadOnly())
    forms::MsgBox(conn_->ReadOnlyNotice(), forms::vbInformation, QStringLiteral("Sign In"));
  frmSignIn dialog(*this);
  dialog.ShowModal();
  if (!connected_) conn_.reset();
}

// The embedded database: created with the demo hospital on the first start,
// when the user also chooses the administrator's password and the
// administrator code. Only then may its files be made.
bool clsCurrentUser::prepareDemoDatabase() {
  createOnConnect_ = !QFileInfo::exists(info_.file);
  if (createOnConnect_) makePrivateFolder(QFileInfo(info_.file).absolutePath());
  connect(QString());
  createOnConnect_ = false;
  if (hospital_.isEmpty(*conn_)) hospital_.createDemo(*conn_);
  if (userNeedsPassword(*conn_, hospital_.demoAdministrator)) {
    frmDemoPassword first(*conn_, hospital_);
    if (first.ShowModal() != QDialog::Accepted) {
      conn_.reset();
      return false;
    }
  }
  return true;
}

clsCurrentUser::Check clsCurrentUser::checkUser(const QString& userID, const QString& password) {
  const auto rs = conn_->OpenRecordset(
      QStringLiteral("SELECT EmployeeID, LastName, FirstName, PasswordHash, DeptCode, UserRights, Active "
                     "FROM PASSWORD.tbPasswordMain WHERE UserID = ?"),
      db::Params{userID.trimmed()});
  if (rs.Eof()) {
    verifyPassword(stand_inHash(), password);
    return Check::Refused;
  }
  if (!verifyPassword(rs.Text(QStringLiteral("PasswordHash")), password)) return Check::Refused;
  if (!rs.Bool(QStringLiteral("Active")) ||
      (!deptCode_.isEmpty() && rs.Text(QStringLiteral("DeptCode")).trimmed() != deptCode_))
    return Check::NotAllowed;
  employeeCode_ = rs.Text(QStringLiteral("EmployeeID"));
  employeeName_ = QStringList{rs.Text(QStringLiteral("FirstName")).trimmed(), rs.Text(QStringLiteral("LastName")).trimmed()}
                      .join(u' ')
                      .trimmed();
  userID_ = userID.trimmed();
  userRights_ = rs.Text(QStringLiteral("UserRights"));
  return Check::SignedIn;
}

}  // namespace orv::signin
