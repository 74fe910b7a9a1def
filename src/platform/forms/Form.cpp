#include "platform/forms/Form.h"

#include "platform/forms/Fit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <optional>
#include <utility>

#include "platform/db/Connection.h"
#include "platform/forms/Prompts.h"
#include "platform/forms/modLayout.h"

namespace orv::forms {
namespace {
bool g_startingUp = false;

// The windows of the forms now shown modally, innermost last, and the
// program's end waiting for their event loops to return.
QList<QPointer<QWidget>> g_modal;
std::optional<int> g_pendingEnd;

// Ends the program while it starts up. Outside any modal form this unwinds
// to main() at once. Inside one, an exception must not pass through Qt's
// event loop: every modal form is closed instead, and ShowModal unwinds
// once its loop has returned.
void endWhileStartingUp(int code) {
  if (g_modal.isEmpty()) throw ProgramEnd{code};
  g_pendingEnd = code;
  for (const QPointer<QWidget>& w : g_modal) {
    if (!w) continue;
    if (auto* dialog = qobject_cast<QDialog*>(w.data())) dialog->done(QDialog::Rejected);
    else w->deleteLater();
  }
}

// Unwinds the program's end that a closed modal form was waiting for.
void unwindPendingEnd() {
  if (!g_pendingEnd) return;
  const int code = *g_pendingEnd;
  g_pendingEnd.reset();
  throw ProgramEnd{code};
}

// Brings a shown window to the front: a child window of the frame becomes
// the active one (the sub-window, not the form inside it, is what the frame
// stacks), a minimised one is restored.
void bringForward(QWidget* w) {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
    w->show();
    if (sub->isMinimized() || !sub->isVisible()) sub->showNormal();
    if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
    sub->raise();
    return;
  }
  if (w->isMinimized()) w->showNormal();
  else w->show();
  w->raise();
  w->activateWindow();
}

// Brings a child window of the frame forward once the frame is active
// again: one opened while a dialog still had the focus (a dialog just
// closed, the window manager not yet giving the frame back its focus) would
// otherwise go behind the child the frame then makes active again.
class ForwardWhenActive : public QObject {
 public:
  ForwardWhenActive(QWidget* frame, QWidget* child) : QObject(frame), child_(child) {
    frame->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::WindowActivate) return false;
    watched->removeEventFilter(this);
    // After the frame has activated the child it had active.
    QTimer::singleShot(0, this, [this] {
      if (child_ && child_->isVisible()) bringForward(child_);
      deleteLater();
    });
    return false;
  }

 private:
  QPointer<QWidget> child_;
};
}  // namespace

bool startingUp() { return g_startingUp; }
void setStartingUp(bool on) { g_startingUp = on; }

void EndProgram(int code) {
  if (!g_startingUp) QCoreApplication::exit(code);
  throw ProgramEnd{code};
}

QString applicationErrorText(const QString& description, const QString& form, const QString& handler, int line) {
  return description + QStringLiteral("\r\nin ") + AppError::location(form, handler) + QStringLiteral(" at line ") +
         QString::number(line);
}

void ShowApplicationError(const QString& description, const QString& form, const QString& handler, int line) {
  MsgBox(applicationErrorText(description, form, handler, line), vbExclamation,
         QStringLiteral("Application Error"));
}

void ShowFatalError(const AppError& e) {
  MsgBox(QStringLiteral("Run-time error '%1':\r\n\r\n%2").arg(e.number()).arg(e.description()), vbCritical);
}

bool RunHandler(const QString& form, const QString& handler, const std::function<void()>& body,
                std::source_location where) {
  const int level = db::hasDBConnection() ? db::DBConnection().TransactionLevel() : 0;
  try {
    body();
    return true;
  } catch (const ProgramEnd& end) {
    if (g_startingUp) endWhileStartingUp(end.code);
    return false;
  } catch (...) {
    const AppError e = currentError();
    // Whatever the handler left open is undone before the user is told.
    try {
      if (db::hasDBConnection())
        while (db::DBConnection().TransactionLevel() > level) db::DBConnection().RollbackTrans();
    } catch (...) {
    }
    // A refusal met anywhere in the handler (a month closed, a number
    // taken, a row changed by another user meanwhile) is the user's
    // message, as the form's own checks show theirs; so is a lost
    // connection (its statement went to the error output).
    if (e.isPlainMessage() && !g_startingUp) {
      MsgBox(e.description(), vbExclamation);
      return false;
    }
    ShowApplicationError(e.description(), form, handler, int(where.line()));
    if (g_startingUp) endWhileStartingUp(1);
    return false;
  }
}

// Lives as the window's first child: asks the form before the window closes,
// and tells it when the window goes (while its controls still exist).
class Form::Watcher : public QObject {
 public:
  Watcher(Form* form, QWidget* window) : QObject(window), form_(form) { window->installEventFilter(this); }
  ~Watcher() override {
    RunHandler(form_->name(), QStringLiteral("Form_Unload"), [this] { form_->Form_Unload(); });
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Shown for the first time, its controls at their real sizes: the
    // columns and the window grow to show what it holds, and the window
    // keeps to its frame or its screen.
    if (watched == parent() && event->type() == QEvent::Show && !shown_) {
      shown_ = true;
      auto* window = static_cast<QWidget*>(parent());
      FitWindowContents(window);
      KeepChildInside(window);
      // A dialog or pick list that no code placed opens over the window
      // that opens it, never at the screen's corner.
      if (window->isWindow() && !window->testAttribute(Qt::WA_Moved)) PlaceOverOpener(window);
      KeepWindowOnScreen(window);
      KeepFramedWindowInRoom(window);
    }
    if (watched == parent() && event->type() == QEvent::Close) {
      bool cancel = false;
      RunHandler(form_->name(), QStringLiteral("Form_QueryUnload"), [&] { form_->Form_QueryUnload(cancel); });
      if (cancel) {
        event->ignore();
        return true;
      }
    }
    return false;
  }

 private:
  Form* form_;
  bool shown_ = false;
};

Form::Form(QString name) : name_(std::move(name)) {}

Form::~Form() { delete window_.data(); }

namespace {

// A form's dialog window. Esc that no button of the window takes (a cancel
// button answers it through its shortcut before it gets here) closes the
// window as its close box does: the form's Form_QueryUnload is asked first,
// so a window holding unsaved work asks its own question.
class FormDialog : public QDialog {
 public:
  using QDialog::QDialog;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Escape && !(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
      e->accept();
      close();
      return;
    }
    QDialog::keyPressEvent(e);
  }
};

}  // namespace

QWidget* Form::createWindow(QWidget* parent) { return new FormDialog(parent); }

QWidget* Form::load(QWidget* parent) {
  if (window_) Unload();
  delete window_.data();
  QWidget* w = createWindow(parent);
  // The size a form gives its window when it makes it (a book window's).
  const QSize designed = w->testAttribute(Qt::WA_Resized) ? w->size() : QSize();
  w->setObjectName(name_);
  window_ = w;
  new Watcher(this, w);
  buildControls(w);
  // A child window of the frame is added before its controls exist: it
  // takes their size now, before its Form_Load places it.
  FitChildWindow(w, designed);
  bool ok = RunHandler(name_, loadHandlerName(), [this] { Form_Load(); });
  if (!ok && window_) {
    delete window_.data();
    return nullptr;
  }
  // What Form_Load filled in shows whole: columns, lists and the title.
  if (window_) {
    FitWindowContents(window_);
    KeepChildInside(window_);
  }
  return window_.data();
}

int Form::ShowModal(QWidget* parent) {
  if (!parent) parent = QApplication::activeWindow();
  QWidget* w = load(parent);
  if (!w) {
    unwindPendingEnd();
    return QDialog::Rejected;
  }
  int result = QDialog::Rejected;
  g_modal.append(w);
  if (auto* dialog = qobject_cast<QDialog*>(w)) {
    result = dialog->exec();
  } else {
    w->setWindowModality(Qt::ApplicationModal);
    w->setAttribute(Qt::WA_DeleteOnClose);
    QEventLoop loop;
    QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    w->show();
    loop.exec();
  }
  g_modal.removeLast();
  delete window_.data();
  unwindPendingEnd();
  return result;
}

void Form::Show(QWidget* parent) {
  QWidget* w = window_;
  if (!w) {
    w = load(parent);
    if (!w) return;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    // The frame places a new child window as it is shown: keep it in view.
    KeepChildInside(w);
  }
  // A window just opened, or an open one shown again, is the one in front,
  // the active one; also once a dialog that brought it has let the frame
  // be active again.
  bringForward(w);
  if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()); sub && !sub->isActiveWindow())
    new ForwardWhenActive(sub->window(), w);
}

void Form::Unload() {
  if (!window_) return;
  const bool was = std::exchange(unloadingByCode_, true);
  const bool closed = window_->close();
  unloadingByCode_ = was;
  if (closed && window_) delete window_.data();
}

}  // namespace orv::forms
