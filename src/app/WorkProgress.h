#pragma once
#include <QString>
#include <functional>

namespace orv::app {

// Runs long work of the data layer (`work`: one call whose steps are named
// through database::WorkSteps, a month's closing or a posting run) under a
// progress dialog titled `caption` whose text names `what` (the book and the
// month, or the documents) and the step the work is at. "Cancel" stops the
// work between two steps, before its commit: nothing is kept, the clerk is
// told `stoppedMessage` (information icon) and the result is false. The
// commit offers no Cancel. Any other error goes on to the caller.
bool runWithWorkProgress(const QString& caption, const QString& what, const QString& stoppedMessage,
                         const std::function<void()>& work);

}  // namespace orv::app
