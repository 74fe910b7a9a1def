#pragma once
#include <QString>
#include <functional>

namespace orv::signin {

// Guards a secret typed in a window (the sign-in, the administrator
// prompt): after five failed tries in a row the next try waits 30 seconds,
// and so does each try after a further failure. A success starts the count
// again.
class RetryGate {
 public:
  static constexpr int kFailuresBeforeWait = 5;
  static constexpr int kDefaultDelayMs = 30000;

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

  // The clock (milliseconds, never going back) and the length of the wait;
  // tests replace them so that they need not sleep. nullptr restores the
  // steady clock.
  static void setClock(std::function<qint64()> now);
  static void setDelayMs(int ms);
  static int delayMs();

 private:
  int failures_ = 0;
  qint64 until_ = 0;
};

}  // namespace orv::signin
