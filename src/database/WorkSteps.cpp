/*
 * Keeps a stack of watchers for long work and asks them at each announced step whether to go on.
 * Creating a Watch pushes its watcher; destroying one pops the top. A refusal makes step throw,
 * while lastStep ignores the answers.
 */
#include "database/WorkSteps.h"

#include <QList>

#include "platform/runtime/AppError.h"
#include "platform/runtime/ErrorNumbers.h"

namespace orv::database {
namespace {

QList<WorkSteps::Watcher>& workWatchers() {
  static QList<WorkSteps::Watcher> watchers;
  return watchers;
}

bool tellWorkWatchers(const QString& step, int index, int count, bool stoppable) {
  bool goOn = true;
  const QList<WorkSteps::Watcher> watchers = workWatchers();  // a watcher may end a watch
  // Innermost first; the loop runs on after a refusal, so the outer watchers hear of the step too.
  for (auto it = watchers.crbegin(); it != watchers.crend(); ++it)
    if (!(*it)(step, index, count, stoppable)) goOn = false;
  return goOn || !stoppable;
}

}  // namespace

WorkSteps::Watch::Watch(Watcher watcher) { workWatchers().append(std::move(watcher)); }
// Pops the newest watcher, whichever Watch is ending, so Watches must end in reverse order of
// creation.
WorkSteps::Watch::~Watch() { workWatchers().removeLast(); }

void WorkSteps::step(const char* procedure, const QString& step, int index, int count) {
  if (workWatchers().isEmpty()) return;
  if (!tellWorkWatchers(step, index, count, true))
    throw AppError(errRefused, AppError::location(QStringLiteral("database"), QString::fromLatin1(procedure)),
                   kWorkStopped);
}

void WorkSteps::lastStep(const QString& step, int count) {
  if (!workWatchers().isEmpty()) tellWorkWatchers(step, count, count, false);
}

}  // namespace orv::database
