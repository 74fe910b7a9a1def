#pragma once
#include <QString>
#include <functional>

namespace orv::database {

// Long work of the data layer (a month's closing, a posting run) names its
// steps as it goes, so that the window that started it can show them. A
// watcher may stop the work between two steps: the step then raises the
// refusal kWorkStopped, the work's transaction rolls back and nothing is
// kept. Work without a watcher runs as before.
//
// Watchers nest (the innermost is asked first); each lives as long as its
// Watch. Used on the user-interface thread only.
class WorkSteps {
 public:
  // step: what is being done now; index: 1 to count. stoppable: whether the
  // work may still stop here (false for the last step, which commits).
  // Returns false to stop the work.
  using Watcher = std::function<bool(const QString& step, int index, int count, bool stoppable)>;

  class Watch {
   public:
    explicit Watch(Watcher watcher);
    ~Watch();
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;
  };

  // Tells the watchers the step about to run; raises the refusal
  // kWorkStopped (located at the procedure) when one of them stops the work.
  static void step(const char* procedure, const QString& step, int index, int count);
  // The last step (the commit): told, never stopped.
  static void lastStep(const QString& step, int count);
};

inline const QString kWorkStopped = QStringLiteral("Stopped by the user. Nothing was changed.");

}  // namespace orv::database
