#include "platform/forms/Form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>

#include "platform/db/Connection.h"
#include "platform/forms/Prompts.h"

namespace orv::forms {
namespace {
bool g_startingUp = false;
}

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
  } catch (const ProgramEnd&) {
    if (g_startingUp) throw;
    return false;
  } catch (...) {
    const AppError e = currentError();
    // Whatever the handler left open is undone before the user is told.
    try {
      if (db::hasDBConnection())
        while (db::DBConnection().TransactionLevel() > level) db::DBConnection().RollbackTrans();
    } catch (...) {
    }
    ShowApplicationError(e.description(), form, handler, int(where.line()));
    if (g_startingUp) EndProgram(1);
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
};

Form::Form(QString name) : name_(std::move(name)) {}

Form::~Form() { delete window_.data(); }

QWidget* Form::createWindow(QWidget* parent) { return new QDialog(parent); }

QWidget* Form::load(QWidget* parent) {
  if (window_) Unload();
  delete window_.data();
  QWidget* w = createWindow(parent);
  w->setObjectName(name_);
  window_ = w;
  new Watcher(this, w);
  buildControls(w);
  bool ok = RunHandler(name_, loadHandlerName(), [this] { Form_Load(); });
  if (!ok && window_) {
    delete window_.data();
    return nullptr;
  }
  return window_.data();
}

int Form::ShowModal(QWidget* parent) {
  if (!parent) parent = QApplication::activeWindow();
  QWidget* w = load(parent);
  if (!w) return QDialog::Rejected;
  int result = QDialog::Rejected;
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
  delete window_.data();
  return result;
}

void Form::Show(QWidget* parent) {
  if (window_) {
    window_->show();
    window_->raise();
    window_->activateWindow();
    return;
  }
  QWidget* w = load(parent);
  if (!w) return;
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->show();
}

void Form::Unload() {
  if (!window_) return;
  if (window_->close() && window_) delete window_.data();
}

}  // namespace orv::forms
