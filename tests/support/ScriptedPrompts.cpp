/*
 * Queues the answers a test plans and hands them out as the program raises its prompts. The
 * planning calls append to one list shared by all kinds of prompt, and each override passes its
 * prompt to `take`, which records it and looks for an answer. Prompts left without one collect as
 * text, which `verify` reports together with the answers still queued.
 */
#include "ScriptedPrompts.h"

namespace orv::test {

using forms::PromptRecord;

ScriptedPrompts& ScriptedPrompts::answer(int a) {
  plan_.append({PromptRecord::Message, a, std::nullopt, true});
  return *this;
}
ScriptedPrompts& ScriptedPrompts::input(std::optional<QString> text) {
  plan_.append({PromptRecord::Input, 0, std::move(text), true});
  return *this;
}
ScriptedPrompts& ScriptedPrompts::saveAs(const QString& file) {
  plan_.append({PromptRecord::SaveFile, 0, file, true});
  return *this;
}
ScriptedPrompts& ScriptedPrompts::openFile(const QString& file) {
  plan_.append({PromptRecord::OpenFile, 0, file, true});
  return *this;
}
ScriptedPrompts& ScriptedPrompts::printer(bool accept) {
  plan_.append({PromptRecord::Printer, 0, std::nullopt, accept});
  return *this;
}

ScriptedPrompts& ScriptedPrompts::expect(const QString& fragment, int answer) {
  standing_.append({fragment, answer});
  return *this;
}

QStringList ScriptedPrompts::messages() const {
  QStringList out;
  for (const auto& p : seen_)
    if (p.kind == PromptRecord::Message) out << p.text;
  return out;
}

void ScriptedPrompts::clear() {
  plan_.clear();
  standing_.clear();
  seen_.clear();
  unexpected_.clear();
}

// Standing answers that never matched are not reported; only planned ones must be used up.
bool ScriptedPrompts::verify(QString* why) const {
  QStringList problems;
  for (const QString& u : unexpected_) problems << QStringLiteral("unplanned prompt: ") + u;
  if (!plan_.isEmpty()) problems << QStringLiteral("%1 planned answer(s) never asked for").arg(plan_.size());
  if (why) *why = problems.join(QStringLiteral("; "));
  return problems.isEmpty();
}

std::optional<ScriptedPrompts::Planned> ScriptedPrompts::take(const PromptRecord& p) {
  seen_.append(p);
  // Only the head of the plan is looked at, and a head of another kind stays put. With input("A")
  // then answer(vbYes) planned, a message box coming first does not get vbYes, and both answers
  // stay queued.
  if (!plan_.isEmpty() && plan_.first().kind == p.kind) return plan_.takeFirst();
  if (p.kind == PromptRecord::Message)
    for (auto s = standing_.crbegin(); s != standing_.crend(); ++s)
      if (p.text.contains(s->first)) return Planned{PromptRecord::Message, s->second, std::nullopt, true};
  // Indexed by the prompt's kind, so the order here must follow the enumerators.
  static const char* kinds[] = {"message", "input", "save as", "open file", "printer"};
  unexpected_ << QStringLiteral("%1 \"%2\" (title \"%3\")").arg(QLatin1String(kinds[p.kind]), p.text, p.title);
  return std::nullopt;
}

int ScriptedPrompts::messageBox(const PromptRecord& p) {
  // A 0 answer, planned or standing, falls through to the defaults below without counting as
  // unexpected: a Yes/No box then gets vbNo.
  if (auto a = take(p); a && a->answer != 0) return a->answer;
  const int buttons = p.buttons();
  if (buttons == forms::vbOKOnly) return forms::vbOK;
  if (buttons == forms::vbYesNo) return forms::vbNo;
  return forms::vbCancel;
}

std::optional<QString> ScriptedPrompts::inputBox(const PromptRecord& p) {
  // A planned Cancel and an unplanned prompt both return nullopt; only `unexpected_` tells them
  // apart.
  if (auto a = take(p)) return a->text;
  return std::nullopt;
}

QString ScriptedPrompts::saveFileName(const PromptRecord& p) {
  if (auto a = take(p)) return a->text.value_or(QString());
  return QString();
}

QString ScriptedPrompts::openFileName(const PromptRecord& p) {
  if (auto a = take(p)) return a->text.value_or(QString());
  return QString();
}

bool ScriptedPrompts::choosePrinter(const PromptRecord& p, QPrinter&) {
  if (auto a = take(p)) return a->accept;
  return false;
}

}  // namespace orv::test
