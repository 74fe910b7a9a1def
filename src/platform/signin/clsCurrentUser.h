#pragma once
#include <QString>
#include <memory>

#include "platform/db/Connection.h"
#include "platform/signin/HospitalDatabase.h"
#include "platform/signin/RetryGate.h"

namespace orv::signin {

// The sign-in component: shows the sign-in, checks the user against the
// users of PASSWORD.tbPasswordMain (argon2id hashes), opens the database
// connection named by the user's settings file (or the embedded demo
// database when there is none) and tells who signed in. It owns the open
// connection for the rest of the run. The program hands it what it needs
// of the hospital's database (setHospitalDatabase) before ShowMain.
class clsCurrentUser {
 public:
  clsCurrentUser();
  ~clsCurrentUser();
  clsCurrentUser(const clsCurrentUser&) = delete;
  clsCurrentUser& operator=(const clsCurrentUser&) = delete;

  // The department whose users may sign in ("55": accounting); empty lets
  // every department in.
  QString PasswordDeptCode() const { return deptCode_; }
  void setPasswordDeptCode(const QString& code) { deptCode_ = code; }

  // How to open the hospital's database, create the demo and set the
  // administrator code; handed by the program.
  void setHospitalDatabase(HospitalDatabase hospital) { hospital_ = std::move(hospital); }
  bool hasHospitalDatabase() const { return bool(hospital_.open); }

  // Runs the sign-in and returns when it has ended, successfully or not.
  void ShowMain();

  bool Connected() const { return connected_; }
  // The open connection itself (nullptr until signed in).
  db::Connection* SQLConnection() const { return connected_ ? conn_.get() : nullptr; }
  // "Server=<server>;…" describing that connection, without a password.
  QString ConnectionString() const;

  QString EmployeeCode() const { return employeeCode_; }
  QString EmployeeName() const { return employeeName_; }
  QString ServerName() const;
  // The sign-in name the user typed.
  QString UserID() const { return userID_; }
  // The user's rights letters ("S" …).
  QString UserRights() const { return userRights_; }

  // Where the settings file and the embedded database are; tests point
  // them at their own folders.
  void setSettingsFile(const QString& file) { settingsFile_ = file; }
  void setDemoDatabaseFile(const QString& file) { demoFile_ = file; }

  // --- used by the sign-in dialog
  enum class Check { SignedIn, Refused, NotAllowed };
  // Whether a connection is open, or can be opened without more from the
  // user; false when the dialog must ask for the server's password.
  bool needsServerPassword() const;
  // Opens the connection (once); an error is raised with the engine's text.
  void connect(const QString& serverPassword);
  bool isOpen() const { return conn_ != nullptr; }
  // Checks a user ID and password; on success the members are filled.
  Check checkUser(const QString& userID, const QString& password);
  // The failed tries of a user ID on the open connection.
  RetryGate signInGate(const QString& userID) const {
    return RetryGate(*conn_, QString::fromLatin1(RetryGate::kSignIn), userID.trimmed());
  }
  void finishSignIn() { connected_ = true; }

 private:
  bool prepareDemoDatabase();

  HospitalDatabase hospital_;
  bool createOnConnect_ = false;
  QString deptCode_;
  QString settingsFile_, demoFile_;
  db::ConnectionInfo info_;
  std::unique_ptr<db::Connection> conn_;
  bool connected_ = false;
  QString employeeCode_, employeeName_, userID_, userRights_;
};

}  // namespace orv::signin
