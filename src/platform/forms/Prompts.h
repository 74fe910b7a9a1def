#pragma once
#include <QString>
#include <QStringList>
#include <optional>

class QPrinter;
class QWidget;

namespace orv::forms {

// Message box styles, combined as the program always did: buttons + icon +
// default button (vbYesNo + vbQuestion + vbDefaultButton2).
enum MsgBoxStyle : int {
  vbOKOnly = 0,
  vbOKCancel = 1,
  vbAbortRetryIgnore = 2,
  vbYesNoCancel = 3,
  vbYesNo = 4,
  vbRetryCancel = 5,
  vbCritical = 16,
  vbQuestion = 32,
  vbExclamation = 48,
  vbInformation = 64,
  vbDefaultButton1 = 0,
  vbDefaultButton2 = 256,
  vbDefaultButton3 = 512,
};

enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// One prompt as the user sees it.
struct PromptRecord {
  enum Kind { Message, Input, SaveFile, OpenFile, Printer } kind = Message;
  QString text;   // the message or input prompt
  QString title;
  int style = 0;  // message boxes: buttons + icon + default button
  QString defaultValue;  // input boxes: proposed text; file boxes: proposed file
  QString filter;        // file boxes

  int buttons() const { return style & 7; }
  int icon() const { return style & 112; }
};

// Every message box, input box, file box and printer prompt of the program
// goes through this one service, so that tests can answer them.
class PromptService {
 public:
  virtual ~PromptService() = default;
  virtual int messageBox(const PromptRecord& p) = 0;
  // The text typed, or nullopt when the user cancelled.
  virtual std::optional<QString> inputBox(const PromptRecord& p) = 0;
  // The chosen file, or an empty text when the user cancelled.
  virtual QString saveFileName(const PromptRecord& p) = 0;
  virtual QString openFileName(const PromptRecord& p) = 0;
  // Lets the user choose a printer; false when cancelled.
  virtual bool choosePrinter(const PromptRecord& p, QPrinter& printer) = 0;
};

// The service in force (real dialogs unless a test installed its own).
PromptService& prompts();
// Installs a service (not owned); nullptr restores the real dialogs.
void setPromptService(PromptService* service);

// The title message boxes carry when the caller names none.
QString applicationTitle();
void setApplicationTitle(const QString& title);

// The familiar calls.
int MsgBox(const QString& prompt, int style = vbOKOnly, const QString& title = QString());
std::optional<QString> InputBox(const QString& prompt, const QString& title = QString(),
                                const QString& defaultValue = QString());
QString SaveAsBox(const QString& title, const QString& proposedFile, const QString& filter);
QString OpenFileBox(const QString& title, const QString& proposedFile, const QString& filter);

}  // namespace orv::forms
