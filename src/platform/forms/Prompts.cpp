#include "platform/forms/Prompts.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>

namespace orv::forms {
namespace {

QString g_title = QStringLiteral("Orvanta");

QMessageBox::StandardButton toButton(int answer) {
  switch (answer) {
    case vbOK: return QMessageBox::Ok;
    case vbCancel: return QMessageBox::Cancel;
    case vbAbort: return QMessageBox::Abort;
    case vbRetry: return QMessageBox::Retry;
    case vbIgnore: return QMessageBox::Ignore;
    case vbYes: return QMessageBox::Yes;
    default: return QMessageBox::No;
  }
}

QList<int> answersOf(int buttons) {
  switch (buttons) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
  }
}

// The window a prompt belongs to: the modal window on top, else the active
// one, else the window of the control that has the focus. Without a window
// manager no window may be active; a box without a parent then opens behind
// a modal form, where the clerk never sees it.
QWidget* promptParent() {
  if (QWidget* w = QApplication::activeModalWidget()) return w;
  if (QWidget* w = QApplication::activeWindow()) return w;
  if (QWidget* f = QApplication::focusWidget()) return f->window();
  return nullptr;
}

// Gives the focus back to the control that had it before a prompt, so that a
// refused entry keeps the clerk where the message was raised.
class KeepPromptFocus {
 public:
  // The focused control; without an active window, the control that holds
  // the focus of the prompt's window.
  KeepPromptFocus() : focus_(QApplication::focusWidget()) {
    if (!focus_)
      if (QWidget* w = promptParent()) focus_ = w->focusWidget();
  }
  ~KeepPromptFocus() {
    if (focus_ && focus_->isVisible() && focus_->window()->focusWidget() != focus_)
      focus_->setFocus(Qt::OtherFocusReason);
  }
  KeepPromptFocus(const KeepPromptFocus&) = delete;
  KeepPromptFocus& operator=(const KeepPromptFocus&) = delete;

 private:
  QPointer<QWidget> focus_;
};

class WidgetPrompts : public PromptService {
 public:
  int messageBox(const PromptRecord& p) override {
    const KeepPromptFocus keep;
    QMessageBox box(promptParent());
    box.setWindowTitle(p.title);
    box.setText(p.text);
    switch (p.icon()) {
      case vbCritical: box.setIcon(QMessageBox::Critical); break;
      case vbQuestion: box.setIcon(QMessageBox::Question); break;
      case vbExclamation: box.setIcon(QMessageBox::Warning); break;
      case vbInformation: box.setIcon(QMessageBox::Information); break;
      default: break;
    }
    const QList<int> answers = answersOf(p.buttons());
    for (int a : answers) box.addButton(toButton(a));
    const int def = (p.style & vbDefaultButton3) ? 2 : (p.style & vbDefaultButton2) ? 1 : 0;
    if (def < answers.size()) box.setDefaultButton(toButton(answers[def]));
    // The close box answers Cancel where there is one, else the only button.
    if (answers.contains(vbCancel)) box.setEscapeButton(toButton(vbCancel));
    else if (answers.size() == 1) box.setEscapeButton(toButton(answers[0]));
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (int a : answers)
      if (toButton(a) == clicked) return a;
    return answers.contains(vbCancel) ? vbCancel : answers.last();
  }
  std::optional<QString> inputBox(const PromptRecord& p) override {
    bool ok = false;
    const QString text = QInputDialog::getText(promptParent(), p.title, p.text, QLineEdit::Normal,
                                               p.defaultValue, &ok);
    if (!ok) return std::nullopt;
    return text;
  }
  QString saveFileName(const PromptRecord& p) override {
    return QFileDialog::getSaveFileName(promptParent(), p.title, p.defaultValue, p.filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
  }
  QString openFileName(const PromptRecord& p) override {
    return QFileDialog::getOpenFileName(promptParent(), p.title, p.defaultValue, p.filter);
  }
  bool choosePrinter(const PromptRecord& p, QPrinter& printer) override {
    QPrintDialog dlg(&printer, promptParent());
    dlg.setWindowTitle(p.title.isEmpty() ? QStringLiteral("Print") : p.title);
    return dlg.exec() == QDialog::Accepted;
  }
};

PromptService* g_service = nullptr;

}  // namespace

PromptService& prompts() {
  static WidgetPrompts real;
  return g_service ? *g_service : real;
}

void setPromptService(PromptService* service) { g_service = service; }

QString applicationTitle() { return g_title; }
void setApplicationTitle(const QString& title) { g_title = title; }

int MsgBox(const QString& prompt, int style, const QString& title) {
  PromptRecord p;
  p.kind = PromptRecord::Message;
  p.text = prompt;
  p.style = style;
  p.title = title.isEmpty() ? applicationTitle() : title;
  return prompts().messageBox(p);
}

std::optional<QString> InputBox(const QString& prompt, const QString& title, const QString& defaultValue) {
  PromptRecord p;
  p.kind = PromptRecord::Input;
  p.text = prompt;
  p.title = title.isEmpty() ? applicationTitle() : title;
  p.defaultValue = defaultValue;
  return prompts().inputBox(p);
}

QString SaveAsBox(const QString& title, const QString& proposedFile, const QString& filter) {
  PromptRecord p;
  p.kind = PromptRecord::SaveFile;
  p.title = title;
  // A file proposed without its folder, or none, is offered in the user's
  // documents folder, never the folder the program was started from; in
  // the home folder when there is no documents folder (the box would take
  // the missing folder's name for the file).
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
  p.defaultValue = proposedFile.isEmpty()              ? folder
                   : QDir::isRelativePath(proposedFile) ? QDir(folder).filePath(proposedFile)
                                                        : proposedFile;
  p.filter = filter;
  return prompts().saveFileName(p);
}

QString OpenFileBox(const QString& title, const QString& proposedFile, const QString& filter) {
  PromptRecord p;
  p.kind = PromptRecord::OpenFile;
  p.title = title;
  p.defaultValue = proposedFile;
  p.filter = filter;
  return prompts().openFileName(p);
}

}  // namespace orv::forms
