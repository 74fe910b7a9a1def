#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

#include "platform/forms/Prompts.h"

namespace orv::test {

// Answers the program's prompts from a plan, in order, and records each one.
// A prompt nobody planned is recorded as unexpected and answered with Cancel
// (or the only button); verify() fails the test on it.
// Install with a ScriptedPrompts::Scope for the test's duration.
class ScriptedPrompts : public forms::PromptService {
 public:
  struct Planned {
    forms::PromptRecord::Kind kind;
    int answer = forms::vbOK;          // message boxes
    std::optional<QString> text;       // input boxes (nullopt = Cancel), file boxes ("" = Cancel)
    bool accept = true;                // printer prompt
  };

  ScriptedPrompts& answer(int msgBoxResult);           // next message box
  ScriptedPrompts& input(std::optional<QString> text);  // next input box
  ScriptedPrompts& saveAs(const QString& file);         // next Save As box ("" cancels)
  ScriptedPrompts& openFile(const QString& file);
  ScriptedPrompts& printer(bool accept);
  // A standing answer, for boxes known by their words rather than their
  // order: every message box whose text holds `fragment` (every box, for an
  // empty one) is answered `answer` as often as it comes, seen and not
  // unexpected; answer 0 answers it as a box nobody planned is (OK, No or
  // Cancel). A planned answer goes first; the latest standing answer that
  // matches wins. unexpectAll() takes the standing answers back.
  ScriptedPrompts& expect(const QString& fragment, int answer = 0);
  ScriptedPrompts& unexpectAll() {
    standing_.clear();
    return *this;
  }

  const QList<forms::PromptRecord>& seen() const { return seen_; }
  // The texts of the message boxes seen, in order.
  QStringList messages() const;
  const forms::PromptRecord& last() const { return seen_.last(); }
  QStringList unexpected() const { return unexpected_; }
  int remaining() const { return int(plan_.size()); }
  void clear();

  // True when every planned answer was used and no prompt was unplanned;
  // otherwise explains why in `why`.
  bool verify(QString* why = nullptr) const;

  class Scope {
   public:
    explicit Scope(ScriptedPrompts& p) { forms::setPromptService(&p); }
    ~Scope() { forms::setPromptService(nullptr); }
  };

  int messageBox(const forms::PromptRecord& p) override;
  std::optional<QString> inputBox(const forms::PromptRecord& p) override;
  QString saveFileName(const forms::PromptRecord& p) override;
  QString openFileName(const forms::PromptRecord& p) override;
  bool choosePrinter(const forms::PromptRecord& p, QPrinter& printer) override;

 private:
  std::optional<Planned> take(const forms::PromptRecord& p);
  QList<Planned> plan_;
  QList<std::pair<QString, int>> standing_;
  QList<forms::PromptRecord> seen_;
  QStringList unexpected_;
};

}  // namespace orv::test

// Fails the current test when the prompts did not go as planned.
#define ORV_VERIFY_PROMPTS(scripted)          \
  do {                                        \
    QString why_;                             \
    if (!(scripted).verify(&why_)) QFAIL(qPrintable(why_)); \
  } while (0)
