#pragma once
#include <QString>
#include <functional>

namespace orv::ledger::periods {

// Runs a month's closing (`work`, one procedure call) under a progress
// dialog titled `caption` whose text names `what` (the book and the month)
// and the step the closing is at. "Cancel" stops the closing between two
// steps, before its commit: nothing is kept, the clerk is told so, and the
// result is false. Any other error goes on to the caller.
bool runWithClosingProgress(const QString& caption, const QString& what, const std::function<void()>& work);

}  // namespace orv::ledger::periods
