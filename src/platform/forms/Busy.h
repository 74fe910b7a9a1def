#pragma once
#include <QString>
#include <memory>

class QProgressDialog;

namespace orv::forms {

// The hourglass for as long as the object lives; nests.
class Hourglass {
 public:
  Hourglass();
  ~Hourglass();
  Hourglass(const Hourglass&) = delete;
  Hourglass& operator=(const Hourglass&) = delete;
};

// A progress dialog for long work: shown after a short delay, advanced by
// the work itself, which asks canceled() between steps when it can stop.
// Gone when the object goes.
class Progress {
 public:
  Progress(const QString& caption, const QString& label, int maximum, bool cancellable = false);
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  void setLabel(const QString& label);
  void setMaximum(int maximum);
  // Moves the bar and lets the window repaint.
  void setValue(int value);
  void step() { setValue(value() + 1); }
  int value() const;
  bool canceled() const;
  QProgressDialog* dialog() const { return dialog_.get(); }

 private:
  std::unique_ptr<QProgressDialog> dialog_;
};

// From now on a statement that waits longer than a moment for the write
// lock another program holds on the database shows that it waits, and for
// how long, in a progress window whose Cancel stops the wait (the save then
// fails as when the wait runs out: nothing saved, the user told plainly).
// The window goes when the statement waits no more.
void tellDatabaseLockWaits();

}  // namespace orv::forms
