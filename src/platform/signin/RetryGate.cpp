#include "platform/signin/RetryGate.h"

#include <QElapsedTimer>

namespace orv::signin {
namespace {

int g_delayMs = RetryGate::kDefaultDelayMs;
std::function<qint64()> g_clock;

qint64 now() {
  if (g_clock) return g_clock();
  static QElapsedTimer steady = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return steady.elapsed();
}

}  // namespace

void RetryGate::setClock(std::function<qint64()> clock) { g_clock = std::move(clock); }
void RetryGate::setDelayMs(int ms) { g_delayMs = ms; }
int RetryGate::delayMs() { return g_delayMs; }

qint64 RetryGate::msLeft() const { return failures_ < kFailuresBeforeWait ? 0 : qMax<qint64>(0, until_ - now()); }

int RetryGate::secondsLeft() const { return int((msLeft() + 999) / 1000); }

QString RetryGate::waitMessage() const {
  const int seconds = secondsLeft();
  return QStringLiteral("Too many failed attempts. Please wait %1 %2 before the next try.")
      .arg(seconds)
      .arg(seconds == 1 ? QStringLiteral("second") : QStringLiteral("seconds"));
}

bool RetryGate::failed() {
  if (++failures_ < kFailuresBeforeWait) return false;
  until_ = now() + g_delayMs;
  return true;
}

void RetryGate::succeeded() {
  failures_ = 0;
  until_ = 0;
}

}  // namespace orv::signin
