#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <source_location>

#include "platform/runtime/AppError.h"

namespace orv::forms {

// ---------------------------------------------------------------- errors

// Ends the program: thrown by EndProgram and caught by main().
struct ProgramEnd {
  int code = 0;
};

// While the program starts (before the main window is up) an error in a
// form handler ends the program; afterwards the handler is abandoned and the
// program goes on.
bool startingUp();
void setStartingUp(bool on);

// Ends the program. While starting up it unwinds to main(); from a handler
// of a modal form the modal forms close first and the outermost ShowModal
// unwinds once its event loop has returned (nothing is ever thrown through
// Qt's event loop). Later it asks the event loop to quit and abandons the
// current handler.
[[noreturn]] void EndProgram(int code = 0);

// The text of the "Application Error" box: the description, a line break,
// "in Orvanta.<form>.<handler> " and "at line N".
QString applicationErrorText(const QString& description, const QString& form, const QString& handler, int line);
// Shows that box (exclamation icon, title "Application Error").
void ShowApplicationError(const QString& description, const QString& form, const QString& handler, int line);

// The box for an error nothing else caught (start-up failures).
void ShowFatalError(const AppError& e);

// Runs one event handler. An AppError or any other exception is shown in the
// "Application Error" box naming the form, the handler and the line; any
// transaction the handler left open on the program's connection is rolled
// back. While starting up the program then ends (EndProgram(1)); afterwards
// the handler is simply abandoned. A refusal (AppError::isRefusal) is shown
// as a plain exclamation message, as a form's own validation messages are.
// Returns false when the handler failed.
bool RunHandler(const QString& form, const QString& handler, const std::function<void()>& body,
                std::source_location where = std::source_location::current());

// ---------------------------------------------------------------- forms

// A form used through its single instance: the object (with the fields that
// the form keeps between showings) lives for the whole run, while its window
// and controls are built anew each time it is shown and destroyed when it
// closes. A form keeps typed pointers to its controls in one private struct,
//   struct Controls { QLineEdit* txtUserID = nullptr; ... };  Controls ui_;
// reset (ui_ = {}) and filled in buildControls(), where each control is
// created with its name as objectName (forms::NewControl, forms::NewButton);
// it wires every handler through on() and resets what it needs in
// Form_Load(). The form's own code uses ui_ and never looks a control up by
// name: control<>() is for tests. frmUserSettings is a small example.
class Form {
 public:
  explicit Form(QString name);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const QString& name() const { return name_; }

  // Shows the form and waits until it closes. For a dialog window the
  // result is QDialog's (Accepted / Rejected; the close box rejects).
  int ShowModal(QWidget* parent = nullptr);
  // Shows the form without waiting. A form already shown comes to the
  // front instead, restored when minimised; a child window of the frame
  // becomes the frame's active child window.
  void Show(QWidget* parent = nullptr);
  // Closes the window (its Form_QueryUnload may refuse).
  void Unload();

  bool IsLoaded() const { return !window_.isNull(); }
  QWidget* window() const { return window_.data(); }
  // A control of the shown window by its name; nullptr when absent (for
  // tests: the form itself uses its typed pointers).
  template <class W = QWidget>
  W* control(const QString& name) const {
    return window_ ? window_->findChild<W*>(name) : nullptr;
  }

 protected:
  // True while the program itself unloads the form (Unload()), false when the
  // user closes it (the close box, Esc): a question before dropping typed
  // work belongs to the user's way out only.
  bool UnloadingByCode() const { return unloadingByCode_; }
  // The window: a QDialog unless overridden (the frame window, MDI children).
  virtual QWidget* createWindow(QWidget* parent);
  virtual void buildControls(QWidget* window) = 0;
  // Runs after the controls are built, before the window shows, as the
  // handler named by loadHandlerName() ("Form_Load"; "MDIForm_Load" for the
  // frame window).
  virtual void Form_Load() {}
  virtual QString loadHandlerName() const { return QStringLiteral("Form_Load"); }
  // The window is about to close; set cancel to keep it open.
  virtual void Form_QueryUnload(bool& cancel) { (void)cancel; }
  // The window has closed; its controls are about to go.
  virtual void Form_Unload() {}

  // Connects a signal to a handler of this form, run through RunHandler
  // under the handler's name ("cmdSave_Click").
  template <class Sender, class Signal, class Fn>
  void on(Sender* sender, Signal signal, const QString& handler, Fn fn,
          std::source_location where = std::source_location::current()) {
    QObject::connect(sender, signal, window_ ? static_cast<QObject*>(window_.data()) : sender,
                     [this, handler, fn, where](auto&&...) { RunHandler(name_, handler, fn, where); });
  }

  // What a failed handler does with the answer of its event: Cancel sets it
  // (a failed validation keeps the entry where it is); KeepAnswer leaves it
  // as the handler had set it when it failed.
  enum OnError { Cancel, KeepAnswer };

  // Connects an event that takes its answer back through a bool ("Cancel":
  // the entry grid's ValidateEntry and EnterCell) to a handler of this form
  // that sets it, run through RunHandler under the handler's name.
  template <class Sender, class Owner, class Fn>
  void on(Sender* sender, void (Owner::*signal)(bool&), const QString& handler, Fn fn, OnError onError = Cancel,
          std::source_location where = std::source_location::current()) {
    QObject::connect(sender, signal, window_ ? static_cast<QObject*>(window_.data()) : sender,
                     [this, handler, fn, onError, where](bool& cancel) {
                       bool answer = cancel;
                       const bool ran = RunHandler(name_, handler, [&] { fn(answer); }, where);
                       cancel = (ran || onError == KeepAnswer) ? answer : true;
                     });
  }

 private:
  class Watcher;
  QWidget* load(QWidget* parent);

  QString name_;
  QPointer<QWidget> window_;
  bool unloadingByCode_ = false;
};

// The single instance of a form class, created on first use and kept for
// the whole run.
template <class T>
T& instance() {
  static T* form = new T();
  return *form;
}

}  // namespace orv::forms
