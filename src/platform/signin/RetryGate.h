#pragma once
#include <QString>
#include <functional>

#include "platform/db/Connection.h"

namespace orv::signin {

// Guards a secret typed in a window (the sign-in, the administrator
// prompt): after five failed tries in a row the next try waits 30 seconds,
// and so does each try after a further failure. A success starts the count
// again. The tries are kept in the hospital's database (table
// SIGNINFAILURES, each with its time), one count per kind and subject (a
// user ID, the hospital), so that the wait holds across restarts of the
// program and across its copies on other machines.
class RetryGate {
 public:
  static constexpr int kFailuresBeforeWait = 5;
  static constexpr int kDefaultDelayMs = 30000;
  // The kinds of secret: a user's sign-in, the hospital's administrator code.
  static constexpr const char* kSignIn = "SIGNIN";
  static constexpr const char* kAdminCode = "ADMINCODE";

  RetryGate(db::Connection& c, QString kind, QString subject);

  // Whether a try now must wait, and how long still.
  bool waiting() const { return msLeft() > 0; }
  qint64 msLeft() const;
  // The wait still to come in whole seconds, rounded up.
  int secondsLeft() const;
  // "Too many failed attempts. Please wait N seconds before the next try."
  QString waitMessage() const;
  // Counts a failed try; true when it starts a wait.
  bool failed();
  void succeeded();
  // The failed tries counted now.
  int failures() const;

  // The clock (milliseconds since 1970 UTC) and the length of the wait;
  // tests replace them so that they need not sleep. nullptr restores the
  // system clock.
  static void setClock(std::function<qint64()> now);
  static void setDelayMs(int ms);
  static int delayMs();

 private:
  db::Connection& c_;
  QString kind_, subject_;
};

}  // namespace orv::signin
