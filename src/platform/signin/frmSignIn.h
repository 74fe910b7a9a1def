#pragma once
#include "platform/db/Connection.h"
#include "platform/forms/Form.h"
#include "platform/signin/RetryGate.h"

class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orv::signin {

class clsCurrentUser;
struct HospitalDatabase;

// The sign-in dialog: user ID and password (and the server's password when
// the database server asks for one). A wrong password and an unknown user
// get the same message; after five failures in a row for one user ID the
// dialog waits before it takes the next try for it (counted in the
// database, so a restart does not start the count again).
class frmSignIn : public forms::Form {
 public:
  explicit frmSignIn(clsCurrentUser& user);

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  void cmdOK_Click();
  void failed(const QString& message, RetryGate& gate);
  // OK stays greyed, with the wait shown, until the wait is over.
  void showWait(const RetryGate& gate);

  struct Controls {
    QLabel* lblServer = nullptr;
    QFormLayout* fraFields = nullptr;
    QLineEdit* txtUserID = nullptr;
    QLineEdit* txtPassword = nullptr;
    QLineEdit* txtServerPassword = nullptr;
    QLabel* lblWait = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
  };
  Controls ui_;
  clsCurrentUser& user_;
};

// The first start on the embedded demo database: the user chooses the
// password of the demo administrator (and, if wished, of the payables
// clerk) and the hospital's administrator code.
class frmDemoPassword : public forms::Form {
 public:
  frmDemoPassword(db::Connection& c, const HospitalDatabase& hospital);

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  void cmdOK_Click();
  // The secret in `box` is long enough and typed alike in `again` (when
  // given); else the message says which and the focus goes back.
  bool checked(QLineEdit* box, QLineEdit* again, const QString& tooShort, const QString& differ);

  struct Controls {
    QLabel* lblInfo = nullptr;
    QLineEdit* txtPassword = nullptr;
    QLineEdit* txtConfirm = nullptr;
    QLineEdit* txtClerkPassword = nullptr;
    QLineEdit* txtAdminCode = nullptr;
    QLineEdit* txtAdminCodeConfirm = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
  };
  Controls ui_;
  db::Connection& conn_;
  const HospitalDatabase& hospital_;
};

}  // namespace orv::signin
