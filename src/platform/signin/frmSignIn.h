#pragma once
#include <QDeadlineTimer>

#include "platform/db/Connection.h"
#include "platform/forms/Form.h"

namespace orv::signin {

class clsCurrentUser;

// The sign-in dialog: user ID and password (and the server's password when
// the database server asks for one). A wrong password and an unknown user
// get the same message; after five failures in a row the dialog waits
// before it takes the next try.
class frmSignIn : public forms::Form {
 public:
  explicit frmSignIn(clsCurrentUser& user);

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  void cmdOK_Click();
  void failed(const QString& message);
  bool waiting() const;

  clsCurrentUser& user_;
  int failures_ = 0;
  QDeadlineTimer waitUntil_;
};

// The first start on the embedded demo database: the user chooses the
// password of the demo administrator (and, if wished, of the payables clerk).
class frmDemoPassword : public forms::Form {
 public:
  explicit frmDemoPassword(db::Connection& c);
  static constexpr int kMinimumLength = 8;

 protected:
  void buildControls(QWidget* window) override;

 private:
  void cmdOK_Click();
  db::Connection& conn_;
};

}  // namespace orv::signin
